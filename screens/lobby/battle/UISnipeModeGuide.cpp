/*
 * Walks the player through two steps of the sniper tutorial, press and release, driven by touch
 * events. Init subscribes and starts the press step; the beginning of a touch swaps it for the
 * release step, and the end of a touch closes the tutorial, calls the stored callback and destroys
 * the overlay. Each step reports its start and end to analytics and marks itself complete in the
 * player record. _listening keeps the subscriptions paired, and _ended stops touches from acting
 * after the finish.
 */
#include "screens/lobby/battle/UISnipeModeGuide.h"

#include "core/events/EventDispatcher.h"
#include "core/input/InputManager.h"
#include "engine/base/Format.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "game/player/PlayerMgr.h"
#include "game/services/Analytics.h"
#include "screens/lobby/ScreenText.h"
#include "screens/lobby/battle/SnipeGuideCtrl.h"
#include "ui/widgets/MyTMP.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UISnipeModeGuide, engine::Behaviour>("Tarnwood.UISnipeModeGuide");

constexpr float kPulseScale = 1.2f;
constexpr float kPulseTime = 0.3f;

using ArcadeFramework::InputManager;

// Accepts null, so hint nodes that the template leaves unset need no check at the calls.
void SetActive(engine::GameObject* go, bool active)
{
    if (go != nullptr) {
        go->SetActive(active);
    }
}

} // namespace

void UISnipeModeGuide::Init(engine::Action<> onEndAction)
{
    _onEndAction = std::move(onEndAction);
    _ended = false;
    // A repeated Init replaces the callback and restarts the press step but does not subscribe
    // again, so one touch is not handled twice.
    if (!_listening) {
        _listening = true;
        if (InputManager* input = InputManager::Instance()) {
            input->OnPlayerTouchBegin().AddListener(
                ArcadeFramework::OnPlayerInputEventHandle(this, &UISnipeModeGuide::OnTouchBegin));
            input->OnPlayerTouchMovePos().AddListener(
                ArcadeFramework::OnPlayerInputEventHandle(this, &UISnipeModeGuide::OnTouchMove));
            input->OnPlayerTouchEnd().AddListener(
                ArcadeFramework::OnPlayerInputEventHandle(this, &UISnipeModeGuide::OnTouchEnd));
        }
        EventDispatcher::Instance().AddListener(EnumEventType::Event_Game_Page_MirrorStateChanged,
                                                EventHandler(this, &UISnipeModeGuide::OnOpenMirror));
    }
    // Clears whatever the template left visible, so that the press step starts with its own marker
    // alone.
    HideAll();
    StartStep_Press();
}

// Reached from both Dispose and OnDestroy. The flag makes the second call do nothing, and an
// overlay destroyed without Dispose still unsubscribes.
void UISnipeModeGuide::RemoveListeners()
{
    if (!_listening) {
        return;
    }
    _listening = false;
    if (InputManager* input = InputManager::Instance()) {
        // The handlers are built anew from the same object and method as in Init; that pair
        // identifies the subscription, so both places must change together.
        input->OnPlayerTouchBegin().RemoveLisener(
            ArcadeFramework::OnPlayerInputEventHandle(this, &UISnipeModeGuide::OnTouchBegin));
        input->OnPlayerTouchMovePos().RemoveLisener(
            ArcadeFramework::OnPlayerInputEventHandle(this, &UISnipeModeGuide::OnTouchMove));
        input->OnPlayerTouchEnd().RemoveLisener(
            ArcadeFramework::OnPlayerInputEventHandle(this, &UISnipeModeGuide::OnTouchEnd));
    }
    EventDispatcher::Instance().RemoveListener(EnumEventType::Event_Game_Page_MirrorStateChanged,
                                               EventHandler(this, &UISnipeModeGuide::OnOpenMirror));
}

void UISnipeModeGuide::Dispose()
{
    RemoveListeners();
    // The pulse loops without end on a marker that goes away with the overlay, so it has to stop
    // before the destruction.
    if (_pulse) {
        _pulse.Kill();
    }
    engine::Object::Destroy(GetGameObject());
}

void UISnipeModeGuide::OnDestroy()
{
    RemoveListeners();
}

void UISnipeModeGuide::HideAll()
{
    SetActive(_clickNode.Get(), false);
    SetActive(_slideNode.Get(), false);
    SetActive(_openMirrorNode.Get(), false);
}

void UISnipeModeGuide::StartStep_Press()
{
    SetActive(_clickNode.Get(), true);
    if (MyTMP* text = _text_tips.Get()) {
        text->GetGameObject()->SetActive(true);
        text->SetText(ScreenText::Get(_pressTipsId));
    }
    if (engine::GameObject* marker = _clickNode.Get()) {
        // Grows the marker to 1.2 in 0.3 seconds and shrinks it back in another 0.3, endlessly.
        // SetUpdate(true) keeps it moving when the time scale is 0.
        _pulse = engine::tween::Scale(marker->GetTransform(), kPulseScale, kPulseTime)
                     .SetLoops(-1, engine::tween::LoopType::Yoyo)
                     .SetUpdate(true);
    }
    SetStartEventPoint(GuideType::Snipe_Press_301);
}

void UISnipeModeGuide::EndStep_Press()
{
    SetActive(_clickNode.Get(), false);
    if (_pulse) {
        _pulse.Kill();
    }
    PlayerMgr::Instance().OverGuideType(GuideType::Snipe_Press_301, true);
    SetEndEventPoint(GuideType::Snipe_Press_301);
}

void UISnipeModeGuide::StartStep_Release()
{
    if (MyTMP* text = _text_tips.Get()) {
        // The text object is still active from the press step, so only its words change here.
        text->SetText(ScreenText::Get(_releaseTipsId));
    }
    SetStartEventPoint(GuideType::Snipe_Release_303);
}

void UISnipeModeGuide::EndStep_Release()
{
    if (MyTMP* text = _text_tips.Get()) {
        text->GetGameObject()->SetActive(false);
    }
    PlayerMgr& player = PlayerMgr::Instance();
    player.OverGuideType(GuideType::Snipe_Release_303, true);
    SetEndEventPoint(GuideType::Snipe_Release_303);
    // The tutorial runs once: the last step also completes the step that decides whether it starts.
    player.OverGuideType(GuideType::Snipe_ClickOpenMirrorBtn_304, false);
}

void UISnipeModeGuide::OnTouchBegin(engine::Vector2)
{
    // Nothing happens once the tutorial has ended or the record already holds the release step as
    // complete.
    if (_ended || PlayerMgr::Instance().IsCompleteGuide(GuideType::Snipe_Release_303)) {
        return;
    }
    EndStep_Press();
    StartStep_Release();
}

// Dragging neither advances nor cancels a step: the release step waits for the end of the touch,
// however far the finger moves.
void UISnipeModeGuide::OnTouchMove(engine::Vector2) {}

void UISnipeModeGuide::OnTouchEnd(engine::Vector2)
{
    if (_ended) {
        return;
    }
    // Set first, so a touch event raised by the calls below cannot run the ending again.
    _ended = true;
    EndStep_Release();
    SnipeGuideCtrl::Instance().OnLastStepEnd();
    // The callback is moved out and the member emptied before the call, so it runs once per Init
    // even if it leads back into this object.
    engine::Action<> onEnd = std::move(_onEndAction);
    _onEndAction = {};
    if (onEnd) {
        onEnd();
    }
    EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Guide_ShowMirrorBtn));
    // Comes last because it destroys the overlay that the lines above still use.
    Dispose();
}

void UISnipeModeGuide::OnOpenMirror(const BaseEventArgs&) {}

void UISnipeModeGuide::SetStartEventPoint(GuideType type)
{
    // The cast sends the step as a number in text form, not as the enumerator's name.
    Analytics::Send("guide", "join", engine::Format("{0}", static_cast<int>(type)));
}

void UISnipeModeGuide::SetEndEventPoint(GuideType type)
{
    Analytics::Send("guide", "finish", engine::Format("{0}", static_cast<int>(type)));
}

} // namespace Tarnwood
