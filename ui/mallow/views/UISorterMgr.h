#pragma once

#include <vector>

namespace engine {
class GameObject;
}

namespace MallowFramework {

class UIBase;

/// One view in the sorting: whether it was asked to the top, and its list position before the last sort.
struct UISorter
{
    UIBase* ui = nullptr;
    bool moveTop = false;
    int index = 0;
};

/// Keeps the canvases of every open view in one sorting order: views sort by depth layer, then those not moved to
/// the top before those moved, then by their place in the list; each view's canvases take consecutive even orders
/// from `minSortIndex`, its panel its place among its siblings, and its 3D depth step.
class UISorterMgr
{
public:
    UISorterMgr(int minSortIndex, int maxSortIndex);
    virtual ~UISorterMgr() = default;

    int minSortIndex = 1;
    int maxSortIndex = 8000;
    /// Whether views higher in the sorting step towards the camera in 3D (else away from it, from the last).
    bool is3DHigher = true;

    /// Orders every canvas below the panel (inactive ones included) by its order, gives them s, s + 2, ... and
    /// answers the next free order + 2; 0 with the warning "参与排序的ui不能为空！" without a panel.
    virtual int SortIndexSetter(engine::GameObject* panel, int sortIndex);
    /// Puts the panel at sibling index t + 1 and answers its actual index; t for a panel without a SorterTag.
    virtual int SortTagIndexSetter(engine::GameObject* panel, int sortIndex);
    /// Sets the panel's 3D depth from z and its tag's step, answering the z for the next view.
    virtual float SortTag3DSetter(engine::GameObject* model, float z, bool isHigher);
    /// Marks the view moved to the top and sorts ("UISortMgr中不包含 {0},MoveToTop-UI面板失败！" when unlisted).
    virtual void MovePanelToTop(UIBase* ui);
    /// Sorts every listed view.
    virtual void ReSortPanels();
    /// Lists the view and sorts (warnings for none and for a view listed already).
    virtual void AddPanel(UIBase* ui);
    /// Unlists the view and sorts (warnings for none and for an unlisted view).
    virtual void RemovePanel(UIBase* ui);

    /// Whether the view is listed, and its list position (-1 when it is not).
    bool IsContainSorter(const UIBase* ui, int& index) const;
    /// The listed views in list order.
    const std::vector<UISorter>& uiSortList() const { return list_; }
    /// Unlists a view that is going away, without sorting or warnings.
    void Forget(const UIBase* ui);

private:
    std::vector<UISorter> list_;
};

} // namespace MallowFramework
