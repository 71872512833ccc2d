#pragma once

#include "engine/base/Action.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/events/EventInterfaces.h"

#include <cstdint>
#include <vector>

namespace engine {
class RectTransform;
class ScrollRect;
} // namespace engine

/// Horizontal paging over the scroll view beside it: each child of `content` is a page as wide as the view. After a
/// drag the view settles smoothly on the page nearest to where the drag (carried on by `sensitivity` times its own
/// length) would have ended; `OnPageChanged` hears every change of the current page. The scroll view's inertia
/// should be off (the settling does the gliding).
class PageView : public engine::Behaviour, public engine::IBeginDragHandler, public engine::IEndDragHandler
{
public:
    /// The message of a page number outside the pages.
    static constexpr const char* kNoSuchPage = "页码不存在";

    /// The pages' parent (set on the template).
    engine::Ref<engine::RectTransform> content;
    /// Settling speed factor (1 / seconds).
    float smooting = 4.0f;
    /// How far a drag carries on past its end, as a share of its own length.
    float sensitivity = 0.0f;
    /// Called with the new page whenever the current page changes (may be empty).
    engine::Action<int32_t> OnPageChanged;

    /// Finds the scroll view and lays out the pages.
    void Start() override;
    /// Settles towards the target page.
    void Update() override;
    /// A drag begins: settling stops.
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    /// A drag ends: picks the page and starts settling on it.
    void OnEndDrag(engine::PointerEventData& eventData) override;

    /// Sizes the content to the pages and computes each page's normalised position.
    void InitPageList();
    /// Jumps to page `index` at once; logs a warning for a page that does not exist.
    void pageTo(int32_t index);
    /// Makes `index` the current page (without moving).
    void SetPageIndex(int32_t index);

    /// The current page (-1 before the first change).
    int32_t CurrentPageIndex() const { return currentPageIndex; }
    /// Each page's normalised horizontal position.
    const std::vector<float>& PagePositions() const { return posList; }
    /// The normalised position being settled to.
    float TargetHorizontal() const { return targethorizontal; }
    /// Whether the view is at rest (not settling).
    bool IsSettled() const { return stopMove; }

    ENGINE_FIELDS_DERIVED(PageView, engine::Behaviour, content, smooting, sensitivity)

private:
    float Current() const;
    void SetCurrent(float value);
    int32_t NearestPage(float value) const;

    engine::Ref<engine::ScrollRect> rect;
    float targethorizontal = 0.0f;
    bool isDrag = false;
    std::vector<float> posList;
    int32_t currentPageIndex = -1;
    bool stopMove = true;
    float startTime = 0.0f;
    float startDragHorizontal = 0.0f;
};
