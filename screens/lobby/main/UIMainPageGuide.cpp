// The main page's part of the tutorial: the set-up at every opening, the chain of steps on a step's end, the
// handlers that end steps at the page's controls, the play finger and the Special Ops introduction.

#include "screens/lobby/main/UIMainPage.h"

#include "core/events/EventArgs.h"
#include "core/update/Extension.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Toggle.h"
#include "game/config/ConstantConfig.h"
#include "game/flow/GameCtrl.h"
#include "game/player/PlayerMgr.h"
#include "screens/lobby/GuideCtrl.h"
#include "screens/lobby/UINewGameModelWindow.h"
#include "screens/lobby/main/MainPageTexts.h"
#include "screens/lobby/main/MainPageWidgets.h"
#include "screens/lobby/main/UIMainPageBoxItem.h"
#include "screens/lobby/reddot/RedDotItem.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/widgets/MyButton.h"

namespace Tarnwood {

namespace {

/// Mask sizes: a lobby button, a large button or a box slot.
constexpr float kButtonMask = 20.0f;
constexpr float kLargeMask = 30.0f;
/// Seconds (unscaled) before a step shows after the control is raised or the previous step ended.
constexpr float kStepDelay = 0.1f;
constexpr float kSecondBoxStepDelay = 0.2f;
constexpr float kStartStepDelay = 0.3f;

// Gives null for an unset or vanished component. ShowStep skips a null target, so callers pass the
// result on unchecked.
template <class C> engine::Transform* TransformOf(const engine::Ref<C>& component)
{
    C* c = component.Get();
    return c != nullptr ? c->GetTransform() : nullptr;
}

void Complete(GuideType step)
{
    PlayerMgr::Instance().OverGuideType(step, true);
}

// Without a guide controller no step counts as current, so the handlers below complete none of
// their conditional steps.
bool IsCurrent(GuideType step)
{
    const GuideCtrl* guide = GuideCtrl::Instance();
    return guide != nullptr && guide->CurGuideType() == step;
}

// Only takes the guide's display away. The step itself stays open until the caller passes it to
// Complete.
void EndAt(engine::Transform* raised)
{
    GuideCtrl::LowerControl(raised);
    if (GuideCtrl* guide = GuideCtrl::Instance()) {
        guide->CloseGuideWindow();
    }
}

// Does not raise the target; callers raise the control themselves, or have ShowStepLater do it,
// before the step shows.
void ShowStep(engine::Transform* target, GuideType step, float maskSize)
{
    if (GuideCtrl* guide = GuideCtrl::Instance(); guide != nullptr && target != nullptr) {
        guide->GuideClick(target, step, maskSize, true, {});
    }
}

} // namespace

void UIMainPage::ApplyGuideVisibility()
{
    const ConstantConfig& constants = MainPageTexts::Constants();
    const int stageNum = PlayerMgr::Instance().CurrentStageNum();
    // Both thresholds are strict. With a guideUnlockWeaponStageId of 5, the four buttons stay
    // hidden on stage 5 and appear on stage 6.
    const bool arrows = stageNum > constants.guideUnlockWeaponStageId;
    for (const engine::Ref<MyButton>* button : {&_leftBtn, &_rightBtn, &_addMoneyBtn, &_addGoldBtn}) {
        if (MyButton* b = button->Get()) {
            b->GetGameObject()->SetActive(arrows);
        }
    }
    SetShown(_allGo.Get(), stageNum > constants.unlockShopRequireLevel);
}

// Chooses at most one tutorial part for this opening. The branches are ordered and the first match
// wins: the first game, the weapon upgrade, the first box, then the weapon unlock. Moving a branch
// changes which part a player with several open steps gets.
void UIMainPage::InitGuide()
{
    SetShown(_playFingerGo.Get(), false);
    ApplyGuideVisibility();
    PlayerMgr& player = PlayerMgr::Instance();
    const ConstantConfig& constants = MainPageTexts::Constants();
    // Until step 102 is complete the page only clears the guide and starts the stage. The early
    // return also skips JujiSetup.
    if (!player.IsCompleteGuide(GuideType::ShowFinger_102)) {
        player.ClearGuide();
        // Once per page: a stage that failed to load comes back to this page, which must not start it again.
        if (!_autoStartTried) {
            _autoStartTried = true;
            StartCoroutine(AutoStartLater());
        }
        return;
    }
    if (!player.IsCompleteGuide(GuideType::ClickWeaponUpAttackBtn_105)) {
        // These steps are ended together here instead of being walked through one by one, and the
        // play finger points the way instead.
        for (GuideType step : {GuideType::ClickWeaponUpAttackBtn_105, GuideType::ClickWeaponUpCloseBtn_107,
                               GuideType::ClickStartBtn_108, GuideType::ClickStartBtn_109}) {
            player.OverGuideType(step, false);
        }
        ArmPlayFinger();
    } else if (!player.IsCompleteGuide(GuideType::ClickFirstBox_401) &&
               player.CurrentStageNum() == constants.treasureBoxStartLv) {
        engine::Transform* slot = !_items.empty() ? TransformOf(_items.front()) : nullptr;
        GuideCtrl::RaiseControl(slot);
        // The slot has just been raised, so null is passed as the control to raise and the timer
        // only shows the step.
        ShowStepLater(kStepDelay, nullptr, slot, GuideType::ClickFirstBox_401, kLargeMask);
    } else if (player.IsCompleteGuide(GuideType::ClickUnlockWeaponBtn_204)) {
        // The weapon part is done.
    } else if (player.CurrentStageNum() <= constants.guideUnlockWeaponStageId) {
        ArmPlayFinger();
    } else {
        // Step 204 is still open here, so the whole part starts over from 201, including steps
        // already done. The loop casts each number in between back to GuideType, so the
        // enumerators from 201 to 207 must stay consecutive.
        for (int step = static_cast<int>(GuideType::ClickWeaponBtn_201);
             step <= static_cast<int>(GuideType::ClickStartBtn_207); ++step) {
            player.SetNotComplete(static_cast<GuideType>(step));
        }
        engine::Transform* weapons = TransformOf(_weaponToggle);
        GuideCtrl::RaiseControl(weapons);
        ShowStepLater(kStepDelay, nullptr, weapons, GuideType::ClickWeaponBtn_201, kButtonMask);
    }
    JujiSetup();
}

// The start is put off by a frame so that it happens outside InitGuide, and the procedure is
// checked after the wait because it may have changed meanwhile.
engine::Coroutine UIMainPage::AutoStartLater()
{
    co_await engine::NextFrame();
    // A run that has already left the lobby (a stage entered from the command line) is not sent elsewhere.
    if (GameCtrl::Instance().CurrentProcedure() == GameProcedureState::Main) {
        OnStartBtnClick();
    }
}

void UIMainPage::ShowStepLater(float delay, engine::Transform* raised, engine::Transform* target, GuideType step,
                               float maskSize)
{
    // A single timer holds the waiting step, so asking for another step replaces the one before
    // it.
    _guideTimer.ForceEnd();
    // The controls may be destroyed during the delay, so the callback keeps Refs and looks them up
    // when it fires. A null control to raise simply skips the raising.
    const engine::Ref<engine::Transform> raise(raised);
    const engine::Ref<engine::Transform> at(target);
    _guideTimer = ArcadeFramework::Extension::StartTimer(
        this, delay, 1,
        [raise, at, step, maskSize] {
            if (engine::Transform* r = raise.Get()) {
                GuideCtrl::RaiseControl(r);
            }
            ShowStep(at.Get(), step, maskSize);
        },
        nullptr, true);
}

// Links the steps into chains: 107 to 108 to 109, 205 to 206 to 207, 208 to 209, 402 to 403, and
// 405 to 201. Steps that end without a case here start nothing.
void UIMainPage::OnGuideEnd(const BaseEventArgs& args)
{
    // An event that carries any other payload is ignored.
    const auto* ended = dynamic_cast<const EventArgsOne<GuideType>*>(&args);
    if (ended == nullptr) {
        return;
    }
    PlayerMgr& player = PlayerMgr::Instance();
    engine::Transform* play = TransformOf(_playToggle);
    engine::Transform* start = TransformOf(_startBtn);
    switch (ended->param1) {
    case GuideType::ClickWeaponUpCloseBtn_107:
        if (!player.IsCompleteGuide(GuideType::ClickStartBtn_108)) {
            // The play toggle is the control raised, while the step itself points at the start
            // button. OnStartBtnGuide therefore lowers the toggle, not the button.
            GuideCtrl::RaiseControl(play);
            ShowStep(start, GuideType::ClickStartBtn_108, kButtonMask);
        }
        break;
    case GuideType::ClickStartBtn_108:
        if (!player.IsCompleteGuide(GuideType::ClickStartBtn_109)) {
            // OnPlayToggleClick lowers the play toggle when step 108 ends, so the toggle is handed
            // over to be raised again when the timer fires after 0.3 seconds.
            ShowStepLater(kStartStepDelay, play, start, GuideType::ClickStartBtn_109, kLargeMask);
        }
        break;
    case GuideType::ClickNewWeaponCloseBtn_205:
        if (!player.IsCompleteGuide(GuideType::ClickStartBtn_206)) {
            GuideCtrl::RaiseControl(play);
            ShowStep(start, GuideType::ClickStartBtn_206, kButtonMask);
        }
        break;
    case GuideType::ClickStartBtn_206:
        if (!player.IsCompleteGuide(GuideType::ClickStartBtn_207)) {
            ShowStepLater(kStartStepDelay, play, start, GuideType::ClickStartBtn_207, kLargeMask);
        }
        break;
    case GuideType::CloseNewGameModelWin_208:
        // Unlike the other links, this one does not ask whether the next step is already complete.
        GuideCtrl::RaiseControl(TransformOf(_jujiToggle));
        ShowStep(TransformOf(_jujiImg), GuideType::ClickJujiToggle_209, kButtonMask);
        break;
    case GuideType::ClickStartBoxBtn_402:
        if (!player.IsCompleteGuide(GuideType::ClickFirstBox_403)) {
            engine::Transform* slot = !_items.empty() ? TransformOf(_items.front()) : nullptr;
            GuideCtrl::RaiseControl(slot);
            ShowStepLater(kSecondBoxStepDelay, nullptr, slot, GuideType::ClickFirstBox_403, kLargeMask);
        }
        break;
    case GuideType::ClickBoxRewardCloseBtn_405:
        // Tests 204 rather than 201, the same test InitGuide uses to tell that the weapon part is
        // done.
        if (!player.IsCompleteGuide(GuideType::ClickUnlockWeaponBtn_204)) {
            engine::Transform* weapons = TransformOf(_weaponToggle);
            GuideCtrl::RaiseControl(weapons);
            ShowStepLater(kStepDelay, nullptr, weapons, GuideType::ClickWeaponBtn_201, kButtonMask);
        }
        break;
    default:
        break;
    }
}

void UIMainPage::OnWeaponBtnGuideClick()
{
    // Read before EndAt closes the guide window, so the answer reflects the step that was showing
    // at the press. Step 103 completes on every press, but 201 only if it was the current one.
    const bool weaponStep = IsCurrent(GuideType::ClickWeaponBtn_201);
    EndAt(TransformOf(_weaponToggle));
    Complete(GuideType::ClickWeaponBtn_103);
    if (weaponStep) {
        Complete(GuideType::ClickWeaponBtn_201);
    }
}

void UIMainPage::OnStartBtnGuide()
{
    // Works like the weapon handler: 109 completes on every press, 207 only if it was showing when
    // the button was pressed.
    const bool startStep = IsCurrent(GuideType::ClickStartBtn_207);
    EndAt(TransformOf(_playToggle));
    Complete(GuideType::ClickStartBtn_109);
    if (startStep) {
        Complete(GuideType::ClickStartBtn_207);
    }
}

void UIMainPage::OnPlayToggleClick()
{
    EndAt(TransformOf(_playToggle));
    if (IsCurrent(GuideType::ClickStartBtn_108)) {
        Complete(GuideType::ClickStartBtn_108);
    }
    if (IsCurrent(GuideType::ClickStartBtn_206)) {
        Complete(GuideType::ClickStartBtn_206);
    }
}

void UIMainPage::OnJujiToggleClick()
{
    EndAt(TransformOf(_jujiToggle));
    if (IsCurrent(GuideType::ClickJujiToggle_209)) {
        Complete(GuideType::ClickJujiToggle_209);
        // JujiSetup tests this flag, so setting it stops the new-mode window from being opened
        // again at later openings.
        PlayerMgr::Instance().SetIsShowJujiGuide(true);
    }
}

// Shows the finger only after kPlayFingerDelay. Arming again ends the earlier wait, so the delay
// counts from the latest call.
void UIMainPage::ArmPlayFinger()
{
    _fingerTimer.ForceEnd();
    const engine::Ref<UIMainPage> self(this);
    _fingerTimer = ArcadeFramework::Extension::StartTimer(
        this, kPlayFingerDelay, 1,
        [self] {
            UIMainPage* page = self.Get();
            engine::GameObject* finger = page != nullptr ? page->_playFingerGo.Get() : nullptr;
            if (finger == nullptr) {
                return;
            }
            finger->SetActive(true);
            GuideCtrl::StartFingerBobbing(finger->GetTransform(), page->_fingerSeq);
        },
        nullptr, true);
}

// Both steps are needed: hiding deals with a finger already on screen, ending the timer with one
// that is still waiting.
void UIMainPage::HidePlayFinger()
{
    SetShown(_playFingerGo.Get(), false);
    _fingerTimer.ForceEnd();
}

void UIMainPage::JujiSetup()
{
    GuideCtrl::StartFingerBobbing(TransformOf(_jujiDotItem), _fingerSeq);
    PlayerMgr& player = PlayerMgr::Instance();
    // With an unlockSnipeRequireLevel of 10, stage 10 returns here and stage 11 goes on. The
    // window is then scheduled at each set-up until step 209 has been ended by its toggle.
    if (player.CurrentStageNum() <= MainPageTexts::Constants().unlockSnipeRequireLevel || player.IsShowJujiGuide()) {
        return;
    }
    _newModeTimer.ForceEnd();
    const engine::Ref<UIMainPage> self(this);
    _newModeTimer = ArcadeFramework::Extension::StartTimer(
        this, kNewModeDelay, 1,
        [self] {
            UIMainPage* page = self.Get();
            UIController* ui = UIController::Instance();
            if (page == nullptr || ui == nullptr) {
                return;
            }
            // Looked up when the timer fires, not when it is armed. The window receives a raw
            // engine::Transform pointer, possibly null, and must cast the argument back to that
            // type.
            engine::Transform* target = TransformOf(page->_jujiImg);
            ui->OpenWindow<UINewGameModelWindow>(UIPrefabPath::UI_NewGameModelWindow.str(), std::any(target), false,
                                                 false, false);
        },
        nullptr, true);
}

} // namespace Tarnwood
