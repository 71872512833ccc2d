#pragma once

#include "engine/base/Action.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/events/EventInterfaces.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class RectTransform;
class ScrollRect;
} // namespace engine
namespace Foundation {
class TimerEvent;
}
class ScrollRectItem;

/// The direction of a recycling list.
enum class Arrangement : int32_t
{
    Horizontal = 0,
    Vertical = 1,
};
ENGINE_ENUM_NAMES(Arrangement, Horizontal, Vertical)

/// A recycling list on the scroll view beside it: `viewCount` cell objects (the content's first child and copies of
/// it) show a list of `MaxCount` entries, cell i of entry i at GetPosition(i). As the list scrolls, cells that leave
/// the view on one side take the entries coming in on the other (their Index is rewritten), and the content grows one
/// cell at a time as the user scrolls forward.
///
/// With `_isCenter` the list snaps: when a release or a fling comes to rest it glides (1000 units per second) so that
/// a cell sits near the view's centre, records that cell as CurIndex and raises Event_ScrollRectEx_OnDragEnd at the
/// start of the glide.
///
/// Cells are placed by local position, so the content and the cells are anchored at their top-left corners; the
/// content must not stretch along the list's axis (its size there is set by the list).
class ScrollRectEx : public engine::Behaviour, public engine::IEndDragHandler
{
public:
    /// Which way the list runs.
    Arrangement _movement = Arrangement::Horizontal;
    /// Builds itself with 10 entries when it starts.
    bool isInitStar = false;
    /// Gap between two cells.
    int32_t cellPadiding = 5;
    /// Width of a cell (horizontal lists).
    int32_t cellWidth = 500;
    /// Height of a cell (vertical lists).
    int32_t cellHeight = 100;
    /// Number of cell objects.
    int32_t viewCount = 6;
    /// The scroll view's content.
    engine::Ref<engine::RectTransform> _content;
    /// The scroll view.
    engine::Ref<engine::ScrollRect> _scrollRect;
    /// Snap to a cell when scrolling stops.
    bool _isCenter = false;

    /// Builds the list with 10 entries when `isInitStar`.
    void Start() override;
    /// Ends a running glide and its timer.
    void OnDestroy() override;

    /// Rebuilds the list for `count` entries: every cell object but the first goes, then MaxCount = count.
    void UpdateContne(int32_t count);
    /// Number of entries of the list.
    int32_t MaxCount() const { return _maxCount; }
    /// Sets the number of entries: makes the cells (min(viewCount, value) more), sizes the content for viewCount
    /// entries and shows the list from its start.
    void SetMaxCount(int32_t value);
    /// Adds `value` to the number of entries (nothing else changes).
    void AddMaxCount(int32_t value) { _maxCount += value; }
    /// Number of entries the content is sized for.
    int32_t DataCount() const { return _dataCount; }
    /// Sets the number of entries the content is sized for, and sizes it.
    void SetDataCount(int32_t value);
    /// The first entry shown (-1 before the list is shown).
    int32_t CurIndex() const { return _index; }

    /// Appends `n` cell objects: the content's first child, then copies of it.
    void AddItem(int32_t n);
    /// Refreshes the cells from the first entry shown; without `repeat`, or with fewer than viewCount cells, one more
    /// cell is made first (and, without `repeat`, the content's size fitter pauses for 0.05 s).
    void AddItem(bool repeat);
    /// Shows the list from its start: content at (0, 0), the recycling listening to the scroll view, cell i on
    /// entry i.
    void Init();
    /// Cell i on entry i, unless the list already starts at entry 0.
    void InitData();
    /// Cell `index` (when it exists) initialised, owned by this list, on entry `index`.
    void CreateItem(int32_t index);
    /// The recycling step, run by every value change of the scroll view.
    void OnValueChange(engine::Vector2 position);
    /// The snap (only with `_isCenter`); the screens call it with null to centre the entry chosen by SetToIndex.
    void OnEndDrag(engine::PointerEventData* eventData);
    /// The end of a drag on the scroll view.
    void OnEndDrag(engine::PointerEventData& eventData) override { OnEndDrag(&eventData); }

    /// Jumps so that entry `index` - `apartCount` comes first (the last entries stay at the view's end).
    void SetToIndex(int32_t index, int32_t apartCount);
    /// Glides there in `animTime` seconds of real time with `ease`; `callback` (may be empty) at the end.
    void SetIndexAnim(int32_t index, int32_t apartCount, engine::Action<> callback, float animTime,
                      engine::tween::Ease ease);
    /// Glides so that entry `index` comes first, in 1.5 s of game time.
    void SetIndexAnim(int32_t index, engine::Action<> callback);
    /// Re-indexes the cells for the content's position, without changing DataCount or CurIndex.
    void SetItemValueData();
    /// The first cell showing entry `index`, or null.
    ScrollRectItem* GetScrollItemByIndex(int32_t index) const;
    /// Refreshes every cell (its CreateItem).
    void UpdateItem();

    /// The local position of entry i's cell in the content.
    engine::Vector3 GetPosition(int32_t i) const;
    /// Sizes the content for DataCount entries along the list.
    void UpdateTotalWidth();
    /// The entry at the view's start for the content's position.
    int32_t GetPosIndex() const;

    /// The cell objects.
    const std::vector<engine::Ref<ScrollRectItem>>& ItemList() const { return _itemList; }

    ENGINE_FIELDS_DERIVED(ScrollRectEx, engine::Behaviour, _movement, isInitStar, cellPadiding, cellWidth, cellHeight,
                          viewCount, _content, _scrollRect, _isCenter)

private:
    engine::RectTransform* ContentRect() const;
    engine::RectTransform* ViewRect() const;
    void Listen();
    void StopListening();
    engine::Vector2 ClampedTarget(int32_t i) const;
    void SetItemIndices(int32_t first);
    void StartGlide(int32_t index, int32_t apartCount, engine::Action<> callback, float animTime,
                    engine::tween::Ease ease, bool realTime, float timerInterval, int timerCalls);
    void ReIndex(int32_t p);

    int32_t _index = -1;
    std::vector<engine::Ref<ScrollRectItem>> _itemList;
    int32_t _dataCount = 0;
    int32_t _maxCount = 10;
    engine::Vector2 _lastFrameVec = engine::Vector2(-999.0f, -999.0f);
    engine::tween::Tween _snap;
    engine::Vector2 _snapTarget = engine::Vector2(-999.0f, -999.0f);
    engine::tween::Tween _glide;
    std::shared_ptr<Foundation::TimerEvent> _glideTimer;
    bool _reportedNoCell = false;
};
