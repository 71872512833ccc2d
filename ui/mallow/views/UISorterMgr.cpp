/*
 * Turns the list of open views into canvas orders, sibling indices and 3D depths. Adding, removing
 * or raising a view changes the list or a flag and then runs the full sort, in which each view's
 * result is the starting value for the next. The sorted order stays in the list and is the basis
 * of the next sort. Entries are raw pointers that the sort dereferences, so a view must be
 * unlisted before it is destroyed.
 */
#include "ui/mallow/views/UISorterMgr.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "ui/mallow/views/SorterTag.h"
#include "ui/mallow/views/UIBase.h"

#include <algorithm>

namespace MallowFramework {

UISorterMgr::UISorterMgr(int minSortIndex, int maxSortIndex) : minSortIndex(minSortIndex), maxSortIndex(maxSortIndex) {}

bool UISorterMgr::IsContainSorter(const UIBase* ui, int& index) const
{
    for (size_t i = 0; i < list_.size(); ++i) {
        if (list_[i].ui == ui) {
            index = static_cast<int>(i);
            return true;
        }
    }
    index = -1;
    return false;
}

void UISorterMgr::AddPanel(UIBase* ui)
{
    if (ui == nullptr) {
        engine::Log::Warning("添加到UISortMgr中的ui不能为空！");
        return;
    }
    int index = -1;
    if (IsContainSorter(ui, index)) {
        engine::Log::Warning(engine::Format("{0}已经在uiSortList中添加过了！", ui->Name));
        return;
    }
    // Appended last, the view lands above others of its own depth layer, but still below those of
    // higher layers.
    list_.push_back(UISorter{ui, false, 0});
    ReSortPanels();
}

void UISorterMgr::RemovePanel(UIBase* ui)
{
    if (ui == nullptr) {
        engine::Log::Warning("UISortMgr中待移除的ui不能为空！");
        return;
    }
    int index = -1;
    if (!IsContainSorter(ui, index)) {
        engine::Log::Warning(engine::Format("UISortMgr中不包含 {0},移除UI面板失败！", ui->Name));
        return;
    }
    list_.erase(list_.begin() + index);
    ReSortPanels();
}

// Compares pointers without reading the view, so it suits one already being torn down. The other
// views keep their orders until the next sort.
void UISorterMgr::Forget(const UIBase* ui)
{
    std::erase_if(list_, [ui](const UISorter& s) { return s.ui == ui; });
}

void UISorterMgr::MovePanelToTop(UIBase* ui)
{
    int index = -1;
    if (ui == nullptr || !IsContainSorter(ui, index)) {
        engine::Log::Warning(engine::Format("UISortMgr中不包含 {0},MoveToTop-UI面板失败！", ui ? ui->Name : ""));
        return;
    }
    list_[static_cast<size_t>(index)].moveTop = true;
    ReSortPanels();
}

void UISorterMgr::ReSortPanels()
{
    for (size_t i = 0; i < list_.size(); ++i) {
        list_[i].index = static_cast<int>(i);
    }
    std::stable_sort(list_.begin(), list_.end(), [](const UISorter& a, const UISorter& b) {
        if (a.ui->uiDepthLayer != b.ui->uiDepthLayer) {
            return a.ui->uiDepthLayer < b.ui->uiDepthLayer;
        }
        // Unflagged views sort first. With A, B, C in one layer and A flagged, the result is B, C,
        // A.
        if (a.moveTop != b.moveTop) {
            return !a.moveTop;
        }
        return a.index < b.index;
    });
    int s = minSortIndex;
    int t = -1;
    float z = 0.0f;
    for (UISorter& entry : list_) {
        // The flag serves one sort; afterwards the list position alone keeps the view raised.
        entry.moveTop = false;
        engine::GameObject* panel = entry.ui->Panel();
        s = SortIndexSetter(panel, std::min(maxSortIndex, s));
        t = SortTagIndexSetter(panel, t);
        if (is3DHigher) {
            z = SortTag3DSetter(panel, z, true);
        }
    }
    if (!is3DHigher) {
        for (auto it = list_.rbegin(); it != list_.rend(); ++it) {
            z = SortTag3DSetter(it->ui->Panel(), z, false);
        }
    }
}

int UISorterMgr::SortIndexSetter(engine::GameObject* panel, int sortIndex)
{
    if (panel == nullptr) {
        engine::Log::Warning("参与排序的ui不能为空！");
        return 0;
    }
    std::vector<engine::Canvas*> canvases = panel->GetComponentsInChildren<engine::Canvas>(true);
    // Sorting by current order keeps the canvases' relation within the view. From 1, canvases at
    // 0, 5 and 5 become 1, 3 and 5, and 9 is returned for the next view.
    std::stable_sort(canvases.begin(), canvases.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        return a->SortingOrder() < b->SortingOrder();
    });
    int next = sortIndex;
    for (engine::Canvas* canvas : canvases) {
        canvas->SetSortingOrder(next);
        next += 2;
    }
    return next + 2;
}

int UISorterMgr::SortTagIndexSetter(engine::GameObject* panel, int sortIndex)
{
    if (panel == nullptr) {
        engine::Log::Warning("参与排序的ui不能为空！");
        return 0;
    }
    SorterTag* tag = panel->GetComponent<SorterTag>();
    if (tag == nullptr) {
        return sortIndex;
    }
    tag->SetSorter(sortIndex + 1);
    // Answers the index the tag reports, not the one requested, so the next view continues from
    // the panel's real place.
    return tag->GetSorter();
}

float UISorterMgr::SortTag3DSetter(engine::GameObject* model, float z, bool isHigher)
{
    if (model == nullptr) {
        return 0.0f;
    }
    SorterTag* tag = model->GetComponent<SorterTag>();
    // Hidden or untagged views take up no depth and pass z on unchanged.
    if (!model->ActiveSelf() || tag == nullptr) {
        return z;
    }
    const float d = static_cast<float>(tag->Space3D);
    // Here the view takes z itself and its step moves the next one: steps 10 then 20 from 0 give
    // depths 0 and 10, and 30 is returned. The other direction subtracts the view's own step
    // first, giving -10 and -30.
    if (!isHigher) {
        tag->SetSpace3D(z);
        return z + d;
    }
    if (z == 0.0f && d <= 0.0f) {
        return 0.0f;
    }
    z -= d;
    tag->SetSpace3D(z);
    return z;
}

} // namespace MallowFramework
