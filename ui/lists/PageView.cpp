/*
 * Snaps a horizontal scroll view to pages. Start finds the scroll view and calls InitPageList to
 * fill posList; OnEndDrag and pageTo index into that list, so it must be rebuilt when pages are
 * added or removed. The end of a drag chooses the target position and clears stopMove, and Update
 * then moves the view until it sets stopMove again. The current page starts at -1, so the first
 * page chosen raises OnPageChanged even if it is page 0.
 */
#include "ui/lists/PageView.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Time.h"
#include "engine/ui/controls/ScrollRect.h"

#include <cmath>

namespace {

const auto kRegistration = engine::RegisterComponent<PageView, engine::Behaviour>("PageView")
                               .Method("InitPageList", &PageView::InitPageList)
                               .Method("pageTo", &PageView::pageTo)
                               .Method("SetPageIndex", &PageView::SetPageIndex);

} // namespace

void PageView::Start()
{
    rect = GetGameObject()->GetComponent<engine::ScrollRect>();
    InitPageList();
}

float PageView::Current() const
{
    engine::ScrollRect* scroll = rect.Get();
    return scroll != nullptr ? scroll->HorizontalNormalizedPosition() : 0.0f;
}

void PageView::SetCurrent(float value)
{
    if (engine::ScrollRect* scroll = rect.Get()) {
        scroll->SetHorizontalNormalizedPosition(value);
    }
}

void PageView::InitPageList()
{
    posList.clear();
    engine::ScrollRect* scroll = rect.Get();
    engine::RectTransform* pages = content.Get();
    engine::RectTransform* view = scroll != nullptr ? scroll->GetGameObject()->GetRectTransform() : nullptr;
    if (pages == nullptr || view == nullptr) {
        return;
    }
    const int n = pages->ChildCount();
    const engine::Rect viewRect = view->GetRect();
    pages->SetSizeDelta(engine::Vector2(viewRect.width * static_cast<float>(n), viewRect.height));
    // Normalised positions run over the hidden width only: 4 pages of 500 hide 1500, which gives
    // 0, 1/3, 2/3 and 1.
    const float hidden = viewRect.width * static_cast<float>(n) - viewRect.width;
    for (int i = 0; i < n; ++i) {
        // A single page has nowhere to scroll: it sits at 0.
        posList.push_back(hidden > 0.0f ? viewRect.width * static_cast<float>(i) / hidden : 0.0f);
    }
}

void PageView::Update()
{
    if (!isDrag && !stopMove) {
        startTime += engine::Time::DeltaTime();
        // Grows to 1 over 1 / smooting seconds (0.25 at 4) and is applied to the distance still
        // left, so the last step lands on the target.
        const float t = engine::Mathf::Clamp01(startTime * smooting);
        const float current = Current();
        SetCurrent(current + (targethorizontal - current) * t);
        if (t >= 1.0f) {
            stopMove = true;
        }
    }
    engine::Log::Info(engine::ToString(Current()));
}

void PageView::OnBeginDrag(engine::PointerEventData&)
{
    isDrag = true;
    startDragHorizontal = Current();
}

int32_t PageView::NearestPage(float value) const
{
    // The strict comparison keeps the lower page on a tie. An empty list also yields 0, so a
    // caller must rule that out before indexing.
    int32_t best = 0;
    for (size_t i = 1; i < posList.size(); ++i) {
        if (std::fabs(posList[i] - value) < std::fabs(posList[static_cast<size_t>(best)] - value)) {
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

void PageView::OnEndDrag(engine::PointerEventData&)
{
    isDrag = false;
    if (posList.empty()) {
        return;
    }
    const float current = Current();
    // With 4 pages, a drag from 0 to 0.15 stays on page 0 at sensitivity 0, but at 1 it counts as
    // 0.3 and picks page 1.
    const float v = engine::Mathf::Clamp01(current + (current - startDragHorizontal) * sensitivity);
    const int32_t page = NearestPage(v);
    if (page != currentPageIndex) {
        currentPageIndex = page;
        engine::InvokeIfSet(OnPageChanged, page);
    }
    // Set even when the page is unchanged, so a short drag glides back.
    targethorizontal = posList[static_cast<size_t>(page)];
    startTime = 0.0f;
    stopMove = false;
}

void PageView::pageTo(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(posList.size())) {
        engine::Log::Warning(kNoSuchPage);
        return;
    }
    SetCurrent(posList[static_cast<size_t>(index)]);
    if (index != currentPageIndex) {
        currentPageIndex = index;
        engine::InvokeIfSet(OnPageChanged, index);
    }
}

void PageView::SetPageIndex(int32_t index)
{
    if (index != currentPageIndex) {
        currentPageIndex = index;
        engine::InvokeIfSet(OnPageChanged, index);
    }
}
