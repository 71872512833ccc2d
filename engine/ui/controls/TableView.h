#pragma once

#include "engine/base/EnumNames.h"
#include "engine/base/Event.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/events/EventInterfaces.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Prefab;
class RectTransform;
class ScrollRect;
class TableView;

/// Base of a table view's cells: a component on the root of a cell object. Cells of one kind share a
/// `cellIdentifier`; a cell scrolled out of view is parked and handed out again for the next cell of its kind.
class TableViewCell : public Behaviour
{
public:
    /// The kind of cell, for reuse (cells made from one template share it).
    std::string cellIdentifier;

    /// The data index the cell shows, -1 while parked.
    int DataIndex() const { return dataIndex_; }
    /// The cell's place in the table (equals the data index).
    int CellIndex() const { return cellIndex_; }
    /// Whether the cell is in use (not parked).
    bool Active() const { return active_; }
    /// The table view that owns the cell, or null.
    TableView* Owner() const { return owner_.Get(); }

    /// Called by TableView::RefreshActiveCellViews: show the data again.
    virtual void RefreshCellView() {}

    ENGINE_FIELDS_DERIVED(TableViewCell, Behaviour, cellIdentifier)

private:
    friend class TableView;
    int dataIndex_ = -1;
    int cellIndex_ = -1;
    bool active_ = false;
    Ref<TableView> owner_;
    std::string reuseKey_;
};

/// What a table view asks of its data.
class ITableViewDataSource
{
public:
    virtual ~ITableViewDataSource() = default;
    /// Number of cells.
    virtual int GetNumberOfCells(TableView& tableView) = 0;
    /// The size of cell `dataIndex` along the scrolling axis, canvas units.
    virtual float GetCellViewSize(TableView& tableView, int dataIndex) = 0;
    /// The cell object for `dataIndex`: take one from TableView::GetCellView and fill it.
    virtual TableViewCell* GetCellView(TableView& tableView, int dataIndex, int cellIndex) = 0;
};

/// The axis a table view scrolls along.
enum class TableScrollDirection
{
    Vertical = 0,   // first cell at the top
    Horizontal = 1, // first cell at the left
};
ENGINE_ENUM_NAMES(TableScrollDirection, Vertical, Horizontal)

/// Padding inside a table view's content, canvas units.
struct TablePadding
{
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    ENGINE_FIELDS(TablePadding, left, right, top, bottom)
};

/// A recycling list over a ScrollRect on the same object: it asks its data source how many cells there are and how
/// long each is, sizes the scroll view's content for all of them, and keeps cell objects only for the cells in
/// view (plus `lookAheadBefore` / `lookAheadAfter` units), asking the data source for a cell whenever one comes
/// into view and parking the cells that leave it for reuse by identifier. A list of thousands of rows keeps a
/// screenful of objects.
///
/// The table lays its cells out itself (the content must not have a layout group): along the axis from the start
/// padding, `spacing` apart, stretched across the content between the side paddings. It takes the scroll view's
/// content and fixes its anchors and pivot to the start edge of the viewport. The scroll position is the distance
/// scrolled from the start, 0..ScrollSize().
class TableView : public Behaviour, public IInitializePotentialDragHandler
{
public:
    /// A callback about one cell in use: the cell and its data index.
    using CellCallback = Action<TableViewCell*, int>;

    /// Raised when a cell comes into view (true) or is parked (false).
    Event<TableViewCell*, bool> cellViewVisibilityChanged;
    /// Raised after the scroll position changed, with it.
    Event<float> scrolled;

    /// The data source (a component or another object that outlives the table).
    ITableViewDataSource* DataSource() const;
    /// Sets the data source and reloads.
    void SetDataSource(ITableViewDataSource* source);

    /// A cell from `cellPrefab`: a parked one of its identifier, or a new copy under the content.
    TableViewCell* GetCellView(const std::shared_ptr<Prefab>& cellPrefab);
    /// A cell like `cellTemplate` (a live object, normally inactive): a parked one of its identifier, or a copy.
    TableViewCell* GetCellView(TableViewCell* cellTemplate);

    /// Asks the data source for everything again, parks every cell, and scrolls to `scrollPositionFactor` of the
    /// scroll range (0: the start, 1: the end).
    void ReloadData(float scrollPositionFactor = 0.0f);
    /// Asks the cells in use to show their data again.
    void RefreshActiveCellViews();
    /// Parks every cell.
    void ClearActive();
    /// Destroys every parked cell.
    void ClearRecycled();

    /// Scrolls so that the point `cellOffset` of cell `dataIndex` (0 its start, 1 its end) lies at `scrollerOffset`
    /// of the viewport (0 its start, 1 its end), clamped to the scroll range; with `useSpacing` the gap before the
    /// cell stays in view. With a `tweenTime` above 0 it scrolls there in that many seconds of real time with
    /// `ease`, else at once; `onComplete` runs when it arrives. Stops the scroll view's glide.
    void JumpToDataIndex(int dataIndex, float scrollerOffset = 0.0f, float cellOffset = 0.0f, bool useSpacing = true,
                         tween::Ease ease = tween::Ease::Linear, float tweenTime = 0.0f,
                         std::function<void()> onComplete = {});
    /// The scroll position that JumpToDataIndex would go to (without moving).
    float GetScrollPositionForDataIndex(int dataIndex, float scrollerOffset = 0.0f, float cellOffset = 0.0f,
                                        bool useSpacing = true);

    /// Distance scrolled from the start.
    float ScrollPosition() const;
    /// Scrolls to a distance from the start (clamped) at once.
    void SetScrollPosition(float position);
    /// The scroll position as a fraction of ScrollSize() (0 when nothing scrolls).
    float NormalizedScrollPosition() const;
    /// How far the content can scroll: its length minus the viewport's (0 when it fits).
    float ScrollSize() const;
    /// The viewport's length along the axis.
    float ScrollRectSize() const;
    /// Number of cells (as the data source said at the last reload).
    int NumberOfCells() const { return static_cast<int>(sizes_.size()); }
    /// The start of cell `dataIndex` from the content's start.
    float CellStart(int dataIndex) const;
    /// The cell in use for `dataIndex`, or null when it is not in view.
    TableViewCell* GetCellViewAtDataIndex(int dataIndex) const;
    /// Number of cells in use.
    int ActiveCellCount() const { return static_cast<int>(active_.size()); }
    /// Number of parked cells.
    int RecycledCellCount() const { return static_cast<int>(recycled_.size()); }
    /// The first and last data index in use (-1 when none).
    int StartCellViewIndex() const { return activeStart_; }
    int EndCellViewIndex() const { return activeEnd_; }
    /// The scroll view the table drives.
    engine::ScrollRect* GetScrollRect() const;

    /// The axis.
    TableScrollDirection ScrollDirection() const { return scrollDirection; }
    void SetScrollDirection(TableScrollDirection value) { scrollDirection = value; }
    /// Gap between cells.
    float Spacing() const { return spacing; }
    void SetSpacing(float value) { spacing = value; }
    /// Padding inside the content.
    const TablePadding& Padding() const { return padding; }
    void SetPadding(const TablePadding& value) { padding = value; }

    /// Called when a cell has come into view and been placed, ready to show its data (one callback; setting
    /// another replaces it).
    const CellCallback& OnCellInit() const { return onCellInit_; }
    void SetOnCellInit(CellCallback callback) { onCellInit_ = std::move(callback); }
    /// Called when a cell in use is clicked where none of its own controls takes the click.
    const CellCallback& OnCellClick() const { return onCellClick_; }
    void SetOnCellClick(CellCallback callback);
    /// Called when a finger or the mouse goes down on a cell in use where none of its own controls takes it.
    const CellCallback& OnCellPress() const { return onCellPress_; }
    void SetOnCellPress(CellCallback callback);

    /// A finger on the list stops a running jump.
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    ENGINE_FIELDS_DERIVED(TableView, Behaviour, scrollDirection, spacing, padding, lookAheadBefore, lookAheadAfter)

private:
    bool Vertical() const { return scrollDirection == TableScrollDirection::Vertical; }
    RectTransform* ContentRect() const;
    void PrepareContent();
    void ResizeContent();
    void OnScrollValueChanged(Vector2 position);
    void RefreshVisible(bool force);
    void RecycleCell(TableViewCell* cell);
    void PlaceCell(TableViewCell* cell, int dataIndex);
    TableViewCell* TakeRecycled(const std::string& key);
    int FindCellAt(float position) const;
    // Gives the cells in use a touch relay while a click or press callback is set, and takes it away otherwise
    // (so that without callbacks a tap on a cell reaches what lies above the table as before).
    void SyncCellTouch(TableViewCell* cell);
    void SyncCellTouch();

    friend class TableViewCellTouch;

    TableScrollDirection scrollDirection = TableScrollDirection::Vertical;
    float spacing = 0.0f;
    TablePadding padding;
    float lookAheadBefore = 0.0f;
    float lookAheadAfter = 0.0f;

    ITableViewDataSource* source_ = nullptr;
    Ref<Object> sourceObject_;
    bool sourceIsObject_ = false;
    std::vector<float> sizes_;
    std::vector<float> offsets_; // start of each cell from the content's start
    float contentLength_ = 0.0f;
    std::vector<Ref<TableViewCell>> active_;
    std::vector<Ref<TableViewCell>> recycled_;
    Ref<GameObject> recycledRoot_;
    std::map<const Prefab*, std::string> prefabKeys_;
    int activeStart_ = -1;
    int activeEnd_ = -1;
    bool refreshing_ = false;
    tween::Tween jump_;
    CellCallback onCellInit_;
    CellCallback onCellClick_;
    CellCallback onCellPress_;
};

} // namespace engine
