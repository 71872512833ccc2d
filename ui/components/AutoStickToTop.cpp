/*
 * Measures once where a header starts, then compares its home parent's height with that threshold
 * every frame and swaps the header's parent when the answer changes. Awake leads to the measuring
 * coroutine either directly or through the panel's event, and Update stays idle until the
 * coroutine has finished successfully.
 */
#include "ui/components/AutoStickToTop.h"

#include "engine/base/Vector2.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "ui/panels/UIPanel.h"

namespace UIFramework {

namespace {

const auto kRegistration = engine::RegisterComponent<AutoStickToTop, engine::Behaviour>("UIFramework.AutoStickToTop");

} // namespace

void AutoStickToTop::Awake()
{
    if (UIPanel* panel = releatePanel.Get()) {
        panel->AfterOpen.Add(engine::Action<>(this, &AutoStickToTop::StartSetUp));
        // Remembers the panel actually subscribed to, so OnDestroy unsubscribes from that one even
        // if the public field has changed since.
        _listenedPanel = panel;
        return;
    }
    StartSetUp();
}

void AutoStickToTop::OnDestroy()
{
    if (UIPanel* panel = _listenedPanel.Get()) {
        panel->AfterOpen.Remove(engine::Action<>(this, &AutoStickToTop::StartSetUp));
    }
}

void AutoStickToTop::StartSetUp()
{
    // No measuring is started while the object is inactive in the hierarchy.
    if (GetGameObject()->ActiveInHierarchy()) {
        StartCoroutine(SetUp());
    }
}

engine::Coroutine AutoStickToTop::SetUp()
{
    co_await engine::NextFrame();
    _holder = GetGameObject()->GetRectTransform();
    engine::RectTransform* header = target.Get();
    if (header == nullptr || header->Parent() == nullptr) {
        co_return;
    }
    auto* home = header->Parent()->GetGameObject()->GetRectTransform();
    if (home == nullptr) {
        co_return;
    }
    _homeParent = home;
    // With the header at y 900, its home's anchored y at 0 and a height of 80, the threshold is
    // 900 - 0 - 40 = 860.
    _topY = header->Position().y - home->AnchoredPosition().y - header->GetRect().height * 0.5f;
    _bInit = true;
}

void AutoStickToTop::Update()
{
    engine::RectTransform* header = target.Get();
    engine::RectTransform* holder = _holder.Get();
    engine::RectTransform* home = _homeParent.Get();
    if (!_bInit || header == nullptr || holder == nullptr || home == nullptr) {
        return;
    }
    const bool stick = home->Position().y >= _topY;
    // Reparenting happens only on a change; otherwise the header would be reattached and
    // repositioned every frame.
    if (stick == _bStickToTop) {
        return;
    }
    _bStickToTop = stick;
    header->SetParent(stick ? holder : home, true);
    header->SetAnchoredPosition(engine::Vector2::zero);
}

} // namespace UIFramework
