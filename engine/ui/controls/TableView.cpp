#include "engine/ui/controls/TableView.h"

#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Runtime.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/events/EventData.h"

#include <algorithm>
#include <cmath>

namespace engine {

/// Hears taps on a cell of a table view that has click or press callbacks, and tells its table.
class TableViewCellTouch final : public Behaviour, public IPointerClickHandler, public IPointerDownHandler
{
public:
    void OnPointerClick(PointerEventData&) override { Tell(true); }
    void OnPointerDown(PointerEventData&) override { Tell(false); }

private:
    void Tell(bool click)
    {
        TableViewCell* cell = GetComponent<TableViewCell>();
        TableView* table = cell ? cell->Owner() : nullptr;
        if (!table || !cell->Active()) {
            return;
        }
        // Copied: the callback may replace itself.
        TableView::CellCallback callback = click ? table->onCellClick_ : table->onCellPress_;
        if (callback) {
            SafeCall([&] { callback(cell, cell->DataIndex()); });
        }
    }
};

namespace {
const auto kCellTouchRegistration = RegisterComponent<TableViewCellTouch, Behaviour>("engine.TableViewCellTouch");
} // namespace

void TableView::SetOnCellClick(CellCallback callback)
{
    onCellClick_ = std::move(callback);
    SyncCellTouch();
}

void TableView::SetOnCellPress(CellCallback callback)
{
    onCellPress_ = std::move(callback);
    SyncCellTouch();
}

void TableView::SyncCellTouch()
{
    for (const Ref<TableViewCell>& ref : active_) {
        if (TableViewCell* c = ref.Get()) {
            SyncCellTouch(c);
        }
    }
}

void TableView::SyncCellTouch(TableViewCell* cell)
{
    GameObject* go = cell->GetGameObject();
    TableViewCellTouch* relay = go->GetComponent<TableViewCellTouch>();
    if (onCellClick_ || onCellPress_) {
        if (!relay) {
            go->AddComponent<TableViewCellTouch>();
        }
    } else if (relay) {
        Object::DestroyImmediate(relay);
    }
}

ScrollRect* TableView::GetScrollRect() const
{
    return GetComponent<engine::ScrollRect>();
}

RectTransform* TableView::ContentRect() const
{
    const engine::ScrollRect* sr = GetScrollRect();
    return sr ? sr->Content() : nullptr;
}

ITableViewDataSource* TableView::DataSource() const
{
    if (sourceIsObject_ && !sourceObject_.Get()) {
        return nullptr;
    }
    return source_;
}

void TableView::SetDataSource(ITableViewDataSource* source)
{
    source_ = source;
    Object* object = dynamic_cast<Object*>(source);
    sourceIsObject_ = object != nullptr;
    sourceObject_ = object;
    ReloadData();
}

void TableView::Awake()
{
    PrepareContent();
}

void TableView::OnEnable()
{
    if (engine::ScrollRect* sr = GetScrollRect()) {
        sr->onValueChanged.Add(Action<Vector2>(this, &TableView::OnScrollValueChanged));
    }
    RefreshVisible(false);
}

void TableView::OnDisable()
{
    if (engine::ScrollRect* sr = GetScrollRect()) {
        sr->onValueChanged.Remove(Action<Vector2>(this, &TableView::OnScrollValueChanged));
    }
    jump_.Kill();
}

void TableView::OnDestroy()
{
    jump_.Kill();
}

void TableView::OnInitializePotentialDrag(PointerEventData&)
{
    jump_.Kill();
}

void TableView::PrepareContent()
{
    engine::ScrollRect* sr = GetScrollRect();
    RectTransform* content = ContentRect();
    if (!sr || !content) {
        return;
    }
    // The table places the cells from the start edge of the viewport.
    const Vector2 size = content->SizeDelta();
    const Vector2 pos = content->AnchoredPosition();
    if (Vertical()) {
        sr->SetHorizontal(false);
        sr->SetVertical(true);
        content->SetAnchorMin(Vector2(0.0f, 1.0f));
        content->SetAnchorMax(Vector2(1.0f, 1.0f));
        content->SetPivot(Vector2(0.5f, 1.0f));
        content->SetSizeDelta(Vector2(0.0f, size.y));
        content->SetAnchoredPosition(Vector2(0.0f, pos.y));
    } else {
        sr->SetHorizontal(true);
        sr->SetVertical(false);
        content->SetAnchorMin(Vector2(0.0f, 0.0f));
        content->SetAnchorMax(Vector2(0.0f, 1.0f));
        content->SetPivot(Vector2(0.0f, 0.5f));
        content->SetSizeDelta(Vector2(size.x, 0.0f));
        content->SetAnchoredPosition(Vector2(pos.x, 0.0f));
    }
}

void TableView::ResizeContent()
{
    const float start = Vertical() ? padding.top : padding.left;
    const float end = Vertical() ? padding.bottom : padding.right;
    offsets_.resize(sizes_.size());
    float at = start;
    for (size_t i = 0; i < sizes_.size(); ++i) {
        offsets_[i] = at;
        at += sizes_[i] + (i + 1 < sizes_.size() ? spacing : 0.0f);
    }
    contentLength_ = at + end;
    if (RectTransform* content = ContentRect()) {
        if (Vertical()) {
            content->SetSizeDelta(Vector2(content->SizeDelta().x, contentLength_));
        } else {
            content->SetSizeDelta(Vector2(contentLength_, content->SizeDelta().y));
        }
    }
}

float TableView::ScrollRectSize() const
{
    const engine::ScrollRect* sr = GetScrollRect();
    const RectTransform* view = sr ? sr->ViewRect() : nullptr;
    if (!view) {
        return 0.0f;
    }
    const Rect r = view->GetRect();
    return Vertical() ? r.height : r.width;
}

float TableView::ScrollSize() const
{
    return Mathf::Max(0.0f, contentLength_ - ScrollRectSize());
}

float TableView::ScrollPosition() const
{
    const RectTransform* content = ContentRect();
    if (!content) {
        return 0.0f;
    }
    return Vertical() ? content->AnchoredPosition().y : -content->AnchoredPosition().x;
}

void TableView::SetScrollPosition(float position)
{
    RectTransform* content = ContentRect();
    if (!content) {
        return;
    }
    position = Mathf::Clamp(position, 0.0f, ScrollSize());
    Vector2 anchored = content->AnchoredPosition();
    if (Vertical()) {
        anchored.y = position;
    } else {
        anchored.x = -position;
    }
    content->SetAnchoredPosition(anchored);
    RefreshVisible(false);
}

float TableView::NormalizedScrollPosition() const
{
    const float size = ScrollSize();
    return size > 0.0f ? Mathf::Clamp01(ScrollPosition() / size) : 0.0f;
}

float TableView::CellStart(int dataIndex) const
{
    if (dataIndex < 0 || dataIndex >= NumberOfCells()) {
        return 0.0f;
    }
    return offsets_[static_cast<size_t>(dataIndex)];
}

TableViewCell* TableView::GetCellViewAtDataIndex(int dataIndex) const
{
    for (const Ref<TableViewCell>& ref : active_) {
        if (TableViewCell* c = ref.Get(); c && c->dataIndex_ == dataIndex) {
            return c;
        }
    }
    return nullptr;
}

int TableView::FindCellAt(float position) const
{
    // The last cell that starts at or before the position.
    auto it = std::upper_bound(offsets_.begin(), offsets_.end(), position);
    const int index = static_cast<int>(it - offsets_.begin()) - 1;
    return std::clamp(index, 0, NumberOfCells() - 1);
}

TableViewCell* TableView::TakeRecycled(const std::string& key)
{
    for (auto it = recycled_.begin(); it != recycled_.end();) {
        TableViewCell* c = it->Get();
        if (!c) {
            it = recycled_.erase(it);
            continue;
        }
        if (c->reuseKey_ == key) {
            recycled_.erase(it);
            if (RectTransform* content = ContentRect(); content && c->GetTransform()->Parent() != content) {
                c->GetTransform()->SetParent(content, false);
            }
            c->GetGameObject()->SetActive(true);
            return c;
        }
        ++it;
    }
    return nullptr;
}

TableViewCell* TableView::GetCellView(const std::shared_ptr<Prefab>& cellPrefab)
{
    if (!cellPrefab) {
        Log::Error("TableView '" + Name() + "': GetCellView was given no cell template.");
        return nullptr;
    }
    if (auto known = prefabKeys_.find(cellPrefab.get()); known != prefabKeys_.end()) {
        if (TableViewCell* c = TakeRecycled(known->second)) {
            return c;
        }
    }
    RectTransform* content = ContentRect();
    GameObject* go = Instantiate(cellPrefab, content);
    if (!go) {
        return nullptr;
    }
    TableViewCell* cell = go->GetComponent<TableViewCell>();
    if (!cell) {
        Log::Error("TableView '" + Name() + "': the cell template '" + go->Name() + "' has no TableViewCell.");
        Object::Destroy(go);
        return nullptr;
    }
    std::string key = cell->cellIdentifier.empty()
                          ? "template@" + std::to_string(reinterpret_cast<uintptr_t>(cellPrefab.get()))
                          : cell->cellIdentifier;
    prefabKeys_[cellPrefab.get()] = key;
    cell->reuseKey_ = std::move(key);
    go->SetActive(true);
    return cell;
}

TableViewCell* TableView::GetCellView(TableViewCell* cellTemplate)
{
    if (!cellTemplate) {
        Log::Error("TableView '" + Name() + "': GetCellView was given no cell template.");
        return nullptr;
    }
    std::string key = cellTemplate->cellIdentifier.empty()
                          ? "object@" + std::to_string(reinterpret_cast<uintptr_t>(cellTemplate))
                          : cellTemplate->cellIdentifier;
    if (TableViewCell* c = TakeRecycled(key)) {
        return c;
    }
    TableViewCell* cell = Instantiate(cellTemplate, ContentRect());
    if (!cell) {
        return nullptr;
    }
    cell->reuseKey_ = std::move(key);
    cell->GetGameObject()->SetActive(true);
    return cell;
}

void TableView::PlaceCell(TableViewCell* cell, int dataIndex)
{
    RectTransform* rt = cell->GetGameObject()->GetRectTransform();
    if (!rt) {
        return;
    }
    const float size = sizes_[static_cast<size_t>(dataIndex)];
    const float offset = offsets_[static_cast<size_t>(dataIndex)];
    if (Vertical()) {
        rt->SetAnchorMin(Vector2(0.0f, 1.0f));
        rt->SetAnchorMax(Vector2(1.0f, 1.0f));
        rt->SetPivot(Vector2(0.5f, 1.0f));
        rt->SetSizeDelta(Vector2(-(padding.left + padding.right), size));
        rt->SetAnchoredPosition(Vector2((padding.left - padding.right) * 0.5f, -offset));
    } else {
        rt->SetAnchorMin(Vector2(0.0f, 0.0f));
        rt->SetAnchorMax(Vector2(0.0f, 1.0f));
        rt->SetPivot(Vector2(0.0f, 0.5f));
        rt->SetSizeDelta(Vector2(size, -(padding.top + padding.bottom)));
        rt->SetAnchoredPosition(Vector2(offset, (padding.bottom - padding.top) * 0.5f));
    }
}

void TableView::RecycleCell(TableViewCell* cell)
{
    cell->active_ = false;
    cell->dataIndex_ = -1;
    cell->cellIndex_ = -1;
    cell->GetGameObject()->SetActive(false);
    recycled_.emplace_back(cell);
    cellViewVisibilityChanged.Invoke(cell, false);
}

void TableView::ClearActive()
{
    std::vector<Ref<TableViewCell>> active;
    active.swap(active_);
    for (const Ref<TableViewCell>& ref : active) {
        if (TableViewCell* c = ref.Get()) {
            RecycleCell(c);
        }
    }
    activeStart_ = activeEnd_ = -1;
}

void TableView::ClearRecycled()
{
    for (const Ref<TableViewCell>& ref : recycled_) {
        if (TableViewCell* c = ref.Get()) {
            Object::Destroy(c->GetGameObject());
        }
    }
    recycled_.clear();
}

void TableView::RefreshVisible(bool force)
{
    if (refreshing_ || !IsActiveAndEnabled()) {
        return;
    }
    refreshing_ = true;
    ITableViewDataSource* source = DataSource();
    const int count = NumberOfCells();
    if (!source || count == 0) {
        ClearActive();
        refreshing_ = false;
        return;
    }
    const float position = ScrollPosition();
    const float viewStart = Mathf::Max(0.0f, position - lookAheadBefore);
    const float viewEnd = position + ScrollRectSize() + lookAheadAfter;
    int first = FindCellAt(viewStart);
    // The last cell that starts before the end of the view.
    int last = first;
    while (last + 1 < count && offsets_[static_cast<size_t>(last + 1)] < viewEnd) {
        ++last;
    }

    std::vector<Ref<TableViewCell>> keep;
    std::vector<Ref<TableViewCell>> active;
    active.swap(active_);
    for (const Ref<TableViewCell>& ref : active) {
        TableViewCell* c = ref.Get();
        if (!c) {
            continue;
        }
        if (force || c->dataIndex_ < first || c->dataIndex_ > last || c->dataIndex_ >= count) {
            RecycleCell(c);
        } else {
            keep.push_back(ref);
        }
    }
    active_ = std::move(keep);
    for (int i = first; i <= last; ++i) {
        if (GetCellViewAtDataIndex(i)) {
            continue;
        }
        TableViewCell* cell = nullptr;
        SafeCall([&] { cell = source->GetCellView(*this, i, i); });
        if (!cell) {
            Log::Error("TableView '" + Name() + "': the data source gave no cell for index " + std::to_string(i) + ".");
            continue;
        }
        // The source may hand back a cell made elsewhere: it joins this table.
        std::erase_if(recycled_, [cell](const Ref<TableViewCell>& r) { return !r.Get() || r.Get() == cell; });
        if (!cell->GetGameObject()->ActiveSelf()) {
            cell->GetGameObject()->SetActive(true);
        }
        cell->dataIndex_ = i;
        cell->cellIndex_ = i;
        cell->active_ = true;
        cell->owner_ = this;
        PlaceCell(cell, i);
        active_.emplace_back(cell);
        SyncCellTouch(cell);
        cellViewVisibilityChanged.Invoke(cell, true);
        if (onCellInit_) {
            CellCallback init = onCellInit_;
            SafeCall([&] { init(cell, i); });
        }
    }
    activeStart_ = first;
    activeEnd_ = last;
    refreshing_ = false;
}

void TableView::OnScrollValueChanged(Vector2)
{
    RefreshVisible(false);
    scrolled.Invoke(ScrollPosition());
}

void TableView::ReloadData(float scrollPositionFactor)
{
    jump_.Kill();
    PrepareContent();
    ClearActive();
    sizes_.clear();
    ITableViewDataSource* source = DataSource();
    int count = 0;
    if (source) {
        SafeCall([&] { count = source->GetNumberOfCells(*this); });
        if (count < 0) {
            Log::Error("TableView '" + Name() + "': the data source reported " + std::to_string(count) + " cells.");
            count = 0;
        }
    }
    sizes_.resize(static_cast<size_t>(count), 0.0f);
    bool reported = false;
    for (int i = 0; i < count; ++i) {
        float size = 0.0f;
        SafeCall([&] { size = source->GetCellViewSize(*this, i); });
        if (!std::isfinite(size) || size < 0.0f) {
            if (!reported) {
                Log::Error("TableView '" + Name() + "': cell " + std::to_string(i) + " has the size " +
                           std::to_string(size) + "; it is shown with size 0.");
                reported = true;
            }
            size = 0.0f;
        }
        sizes_[static_cast<size_t>(i)] = size;
    }
    ResizeContent();
    if (engine::ScrollRect* sr = GetScrollRect()) {
        sr->StopMovement();
    }
    RectTransform* content = ContentRect();
    if (content) {
        const float position = Mathf::Clamp01(scrollPositionFactor) * ScrollSize();
        Vector2 anchored = content->AnchoredPosition();
        if (Vertical()) {
            anchored.y = position;
        } else {
            anchored.x = -position;
        }
        content->SetAnchoredPosition(anchored);
    }
    RefreshVisible(true);
}

void TableView::RefreshActiveCellViews()
{
    const std::vector<Ref<TableViewCell>> active = active_;
    for (const Ref<TableViewCell>& ref : active) {
        if (TableViewCell* c = ref.Get()) {
            SafeCall([c] { c->RefreshCellView(); });
        }
    }
}

float TableView::GetScrollPositionForDataIndex(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing)
{
    const int count = NumberOfCells();
    if (count == 0) {
        return 0.0f;
    }
    const int i = std::clamp(dataIndex, 0, count - 1);
    const size_t k = static_cast<size_t>(i);
    float position = offsets_[k] + sizes_[k] * cellOffset - scrollerOffset * ScrollRectSize();
    if (useSpacing) {
        // Keep the gap before the cell (the start padding for the first) in view.
        position -= i > 0 ? spacing : (Vertical() ? padding.top : padding.left);
    }
    return Mathf::Clamp(position, 0.0f, ScrollSize());
}

void TableView::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing,
                                tween::Ease ease, float tweenTime, std::function<void()> onComplete)
{
    jump_.Kill();
    if (engine::ScrollRect* sr = GetScrollRect()) {
        sr->StopMovement();
    }
    const float target = GetScrollPositionForDataIndex(dataIndex, scrollerOffset, cellOffset, useSpacing);
    if (tweenTime <= 0.0f || Mathf::Approximately(target, ScrollPosition())) {
        SetScrollPosition(target);
        if (onComplete) {
            SafeCall(onComplete);
        }
        return;
    }
    jump_ = tween::To(
                this, [](TableView& t) { return t.ScrollPosition(); },
                [](TableView& t, float p) {
                    if (engine::ScrollRect* sr = t.GetScrollRect()) {
                        sr->StopMovement();
                    }
                    t.SetScrollPosition(p);
                },
                target, tweenTime)
                .SetEase(ease)
                .SetUpdate(true);
    if (onComplete) {
        jump_.OnComplete(std::move(onComplete));
    }
}

} // namespace engine
