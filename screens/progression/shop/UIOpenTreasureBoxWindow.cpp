/*
 * Shows one of the player's chests and lets them start its timer, shorten the wait with an advert,
 * or open it for gold. InitWindow takes the chest and picks the start or the reduce panel by
 * whether its timer runs. Both opening paths draw rewards through Roll before anything is spent,
 * then close this window and hand over to OpenBox. Waiting time and price derive from Elapsed,
 * which uses network time. Alongside this runs a two-step guide: ShowStep schedules a spotlight,
 * EndStep finishes it on a tap, and OnClosing clears up what is left.
 */
#include "screens/progression/shop/UIOpenTreasureBoxWindow.h"

#include "core/update/Extension.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "game/config/ConstantMgr.h"
#include "game/config/TreasureBoxMgr.h"
#include "game/config/UnitConvertMgr.h"
#include "game/flow/IAAMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/TreasureBoxHelper.h"
#include "game/services/Analytics.h"
#include "game/services/NetworkClock.h"
#include "platform/assets/GameAudio.h"
#include "platform/audio/AudioCtrl.h"
#include "screens/lobby/GuideCtrl.h"
#include "screens/lobby/WindowBackKey.h"
#include "screens/progression/shop/ShopHelper.h"
#include "ui/animations/EffectAnimations.h"
#include "ui/controller/UIController.h"
#include "ui/countdown/DownTimeText.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <algorithm>
#include <cmath>

namespace Tarnwood {

using Foundation::Long2;

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIOpenTreasureBoxWindow, UIWindow>("Tarnwood.UIOpenTreasureBoxWindow");

constexpr float kStepMask = 30.0f;

// Skips a button the template does not have; the window then works without that action.
void Bind(const engine::Ref<MyButton>& button, UIOpenTreasureBoxWindow* window,
          void (UIOpenTreasureBoxWindow::*method)())
{
    if (MyButton* b = button.Get()) {
        b->onClick.Add(engine::Action<>(window, method));
    }
}

// Id 0 stands for no text and gives an empty string without a language lookup.
std::string Text(int id)
{
    return id != 0 ? LanguageCtrl::Instance()->GetLanguageById(id) : std::string();
}

} // namespace

void UIOpenTreasureBoxWindow::Awake()
{
    OpenAnimation.push_back(std::make_shared<ScaleInOutAnimation>(
        _bgImgRect.Get(), 0.0f, 1.0f, engine::tween::Ease::OutQuint, UIAnimationSpeed::NORMAL));
    Bind(_closeBtn, this, &UIOpenTreasureBoxWindow::OnCloseBtnClick);
    Bind(_startBtn, this, &UIOpenTreasureBoxWindow::OnStartBtnClick);
    Bind(_adsBtn, this, &UIOpenTreasureBoxWindow::OnAdsBtnClick);
    Bind(_goldGainBtn, this, &UIOpenTreasureBoxWindow::OnGoldGainBtnClick);
    // Guide cleanup hangs on the close event rather than on CloseSelf, so it is not tied to this
    // class's own ways of closing.
    OnClose.Add(engine::Action<>(this, &UIOpenTreasureBoxWindow::OnClosing));
}

void UIOpenTreasureBoxWindow::InitWindow(const std::any& arg)
{
    _isCloseWin = false;
    // Without an argument the chest, the texts and the guide stay as they were; only the closing
    // flag has been cleared.
    if (!arg.has_value()) {
        return;
    }
    // The pointer form of any_cast returns null on a type mismatch instead of throwing. The opener
    // must box exactly a shared_ptr<PlayerTreasureBoxData>; a pointer to const, for example, would
    // not match.
    const auto* box = std::any_cast<std::shared_ptr<PlayerTreasureBoxData>>(&arg);
    _data = box != nullptr ? *box : nullptr;
    _config = nullptr;
    if (_data) {
        const auto& rows = TreasureBoxMgr::Instance().TreasureBoxDic();
        if (rows.ContainsKey(_data->boxType)) {
            _config = rows.At(_data->boxType);
        }
        if (!_config) {
            engine::Log::Error("The box table has no " + engine::EnumToString(_data->boxType) +
                               " row; the box window shows no times.");
        }
        if (MyTMP* name = _nameText.Get()) {
            name->SetText(_config ? Text(_config->nameId) : std::string());
        }
        if (MyTMP* desc = _descText.Get()) {
            desc->SetText(_config ? Text(_config->descId) : std::string());
        }
        if (engine::Image* icon = _icon.Get()) {
            // Gold and silver have their own pictures; every other box type shares the normal one.
            icon->SetSprite(_data->boxType == TreasureBoxType::Gold     ? _goldBoxSp
                            : _data->boxType == TreasureBoxType::Silver ? _silverBoxSp
                                                                        : _normalBoxSp);
        }
        if (engine::GameObject* reduce = _reduceTimeGo.Get()) {
            reduce->SetActive(_data->isBeginTime);
        }
        if (engine::GameObject* start = _startGo.Get()) {
            start->SetActive(!_data->isBeginTime);
        }
        if (_data->isBeginTime) {
            InitReduceData();
        } else {
            InitStartData();
        }
    }
    // Comes after the panels are switched, so the button to be highlighted already has its final
    // visibility.
    InitGuide();
}

void UIOpenTreasureBoxWindow::Update()
{
    if (!_isCloseWin && WindowBackKey::Pressed(this)) {
        OnCloseBtnClick();
    }
}

void UIOpenTreasureBoxWindow::OnDestroy()
{
    _guideTimer.ForceEnd();
}

void UIOpenTreasureBoxWindow::InitStartData()
{
    if (MyTMP* all = _allTimeText.Get()) {
        // openTime is in seconds and the division drops the rest: 5400 shows 90MIN, 5430 also
        // shows 90MIN.
        all->SetText(engine::Format("{0}MIN", _config ? _config->openTime / 60 : 0));
    }
}

double UIOpenTreasureBoxWindow::Elapsed() const
{
    return _data ? NetworkClock::Now().Subtract(_data->beginTime).TotalSeconds() : 0.0;
}

// Gold needed to finish the wait now. The result is zero once the time is up, and empty when the
// row gives no positive goldTime to divide by. The time test comes first, so a finished box is
// free even without a usable goldTime.
std::optional<Long2> UIOpenTreasureBoxWindow::GoldPrice() const
{
    const int openTime = _config ? _config->openTime : 0;
    const double elapsed = Elapsed();
    if (elapsed >= static_cast<double>(openTime)) {
        return Long2::zero;
    }
    if (!_config || _config->goldTime <= 0) {
        return std::nullopt;
    }
    // Dropping the fraction of elapsed counts a begun second as still to wait, and ceil charges a
    // begun block in full. With openTime 3600, goldTime 600 and 1000.7 seconds elapsed, 2600
    // seconds remain, 2600 / 600 is about 4.33, and the price is 5.
    const int remaining = openTime - static_cast<int>(elapsed);
    return Long2(static_cast<int>(std::ceil(static_cast<float>(remaining) / static_cast<float>(_config->goldTime))));
}

void UIOpenTreasureBoxWindow::InitReduceData()
{
    if (!_data) {
        return;
    }
    const int openTime = _config ? _config->openTime : 0;
    const double elapsed = Elapsed();
    if (DownTimeText* last = _lastTimeText.Get()) {
        if (elapsed >= static_cast<double>(openTime)) {
            // The finished state gets an empty callback, so this call does not schedule another
            // refresh.
            last->InitFormatTime("{0}", 0, {});
        } else {
            // The countdown may end after the window is gone, so the callback holds a Ref and
            // checks it. When it runs, it refreshes the time and the price together.
            const engine::Ref<UIOpenTreasureBoxWindow> self(this);
            last->InitFormatTime("{0}", openTime - static_cast<int>(elapsed), engine::Action<>([self] {
                                     if (UIOpenTreasureBoxWindow* window = self.Get()) {
                                         window->InitReduceData();
                                     }
                                 }));
        }
    }
    if (MyTMP* cost = _costGoldText.Get()) {
        const std::optional<Long2> price = GoldPrice();
        if (!price) {
            engine::Log::Error("The " + engine::EnumToString(_data->boxType) +
                               " box row has no positive goldTime; the box cannot be opened with gold.");
        }
        // A dash marks a missing price, which keeps it distinct from a price of 0.
        cost->SetText(price ? UnitConvertMgr::Instance().GetIntValue(*price, 0) : std::string("-"));
    }
}

bool UIOpenTreasureBoxWindow::Holds() const
{
    // Compares pointers, so the box must be the very object in the player's list; an equal copy
    // does not count as held.
    const auto& boxes = PlayerMgr::Instance().TreasureBoxDatas();
    return _data && std::find(boxes.begin(), boxes.end(), _data) != boxes.end();
}

void UIOpenTreasureBoxWindow::OnStartBtnClick()
{
    // Runs before the guards, so a tap ends the guide step even when there is no box to start.
    EndStep(_startBtn.Get(), GuideType::ClickStartBoxBtn_402);
    if (!_data || _isCloseWin) {
        return;
    }
    // A started timer is never started again: that would throw away the time already waited.
    if (Holds() && !_data->isBeginTime) {
        PlayerMgr::Instance().UnlockTreasureBox(_data);
    }
    CloseSelf();
}

void UIOpenTreasureBoxWindow::OnAdsBtnClick()
{
    if (!_data || _isCloseWin || !Holds()) {
        return;
    }
    IAAMgr& adverts = IAAMgr::Instance();
    // Without a loaded advert the tap does nothing, and the window stays as it is.
    if (!adverts.IsRewardLoaded()) {
        return;
    }
    const engine::Ref<UIOpenTreasureBoxWindow> self(this);
    adverts.ShowRewardedVideo(
        "BoxReduceTime",
        [self](bool success) {
            UIOpenTreasureBoxWindow* window = self.Get();
            // Checked again because the video takes time: meanwhile the window may have gone or
            // the box may have left the player's list.
            if (!success || window == nullptr || !window->Holds()) {
                return;
            }
            Analytics::Send("kp_ad_show", "ad_pos", "openboxspeedup");
            // The reduction is applied before Elapsed is read, so an advert that covers the
            // remaining wait opens the box straight away.
            PlayerMgr::Instance().WatchAdsTreasureBox(window->_data,
                                                      ConstantMgr::Config()->treasureBoxWatchAdsReduceTime);
            const int openTime = window->_config ? window->_config->openTime : 0;
            if (window->Elapsed() >= static_cast<double>(openTime)) {
                const std::vector<RewardConfigData> rewards = window->Roll();
                // An empty draw leaves the window open and the box held, and falls through to
                // refreshing the countdown.
                if (!rewards.empty()) {
                    window->CloseSelf();
                    window->OpenBox(rewards);
                    return;
                }
            }
            window->InitReduceData();
        },
        false);
}

void UIOpenTreasureBoxWindow::OnGoldGainBtnClick()
{
    if (_data && !_isCloseWin) {
        PlayerMgr& player = PlayerMgr::Instance();
        // Taken once and used for both the balance check and the charge, so time passing in
        // between cannot make them differ.
        const std::optional<Long2> price = GoldPrice();
        if (!Holds()) {
            engine::Log::Warning("The box window shows a box no longer held; it closes.");
            CloseSelf();
        } else if (!price) {
            engine::Log::Error("The " + engine::EnumToString(_data->boxType) +
                               " box row has no positive goldTime; the gold opening is refused.");
        } else if (player.IsEnoughCoin(CoinType::gold, *price)) {
            // Drawn before the gold is cut, so a draw without rewards costs nothing.
            const std::vector<RewardConfigData> rewards = Roll();
            if (!rewards.empty()) {
                CloseSelf();
                player.CutCoin(CoinType::gold, *price);
                OpenBox(rewards);
            }
        } else {
            // The price goes in whole and the popup subtracts the balance. This window stays open
            // behind it and closes through the callback if the player jumps to the shop; the final
            // true selects the backdrop for a popup over another window.
            const engine::Ref<UIOpenTreasureBoxWindow> self(this);
            ShopHelper::ShowShortage(CoinType::gold, *price, engine::Action<>([self] {
                                         if (UIOpenTreasureBoxWindow* window = self.Get()) {
                                             window->CloseSelf();
                                         }
                                     }),
                                     true);
        }
    }
    // Reached on every path above, so the guide step ends on the tap even if the box was not
    // opened.
    EndStep(_goldGainBtn.Get(), GuideType::ClickGoldGainBoxBtn_404);
}

// Needs a non-null _data, which callers establish through Holds. It changes neither the balance
// nor the held boxes, so callers can still back out on an empty result.
std::vector<RewardConfigData> UIOpenTreasureBoxWindow::Roll() const
{
    std::vector<RewardConfigData> rewards = TreasureBoxHelper::Instance().GetBoxReward(_data->boxType, _data->chapter);
    if (rewards.empty()) {
        engine::Log::Error("The " + engine::EnumToString(_data->boxType) + " box of chapter " +
                           std::to_string(_data->chapter) + " drew no reward; it stays held and nothing is spent.");
    }
    return rewards;
}

// Last step of an opening, called with a non-empty draw after any payment. The rewards are handed
// over before the box is removed, and ShowBoxRewards grants them itself if its window cannot open.
void UIOpenTreasureBoxWindow::OpenBox(const std::vector<RewardConfigData>& rewards)
{
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::openChest.str(), false, 1.0f);
    ShopHelper::ShowBoxRewards(rewards, _data->boxType);
    PlayerMgr::Instance().GainRewardTreasureBox(_data);
}

void UIOpenTreasureBoxWindow::InitGuide()
{
    // Refilling the window restarts the guide, and an old timer left running could show a
    // spotlight for the previous step.
    _guideTimer.ForceEnd();
    PlayerMgr& player = PlayerMgr::Instance();
    // One step at most is shown per filling: the gold step has to wait until the start step is
    // complete.
    if (!player.IsCompleteGuide(GuideType::ClickStartBoxBtn_402)) {
        ShowStep(_startBtn.Get(), GuideType::ClickStartBoxBtn_402);
    } else if (!player.IsCompleteGuide(GuideType::ClickGoldGainBoxBtn_404)) {
        ShowStep(_goldGainBtn.Get(), GuideType::ClickGoldGainBoxBtn_404);
    }
}

void UIOpenTreasureBoxWindow::ShowStep(MyButton* button, GuideType step)
{
    if (button == nullptr) {
        return;
    }
    // The button is raised at once, while the spotlight follows after kGuideDelay. OnClosing
    // lowers it again even if the spotlight never appeared.
    GuideCtrl::RaiseControl(button->GetTransform());
    const engine::Ref<UIOpenTreasureBoxWindow> self(this);
    const engine::Ref<MyButton> target(button);
    _guideTimer = ArcadeFramework::Extension::StartTimer(
        this, kGuideDelay, 1,
        [self, target, step] {
            UIOpenTreasureBoxWindow* window = self.Get();
            MyButton* control = target.Get();
            // A spotlight on a hidden button would leave the player nothing to tap.
            if (window == nullptr || window->_isCloseWin || control == nullptr ||
                !control->GetGameObject()->ActiveInHierarchy()) {
                return;
            }
            if (GuideCtrl* guide = GuideCtrl::Instance()) {
                guide->GuideClick(control->GetTransform(), step, kStepMask, true, {});
                // Recorded only when the spotlight was requested, so OnClosing can tell a shown
                // step from one still waiting on the timer.
                window->_stepShown = step;
            }
        },
        nullptr, true);
}

void UIOpenTreasureBoxWindow::EndStep(MyButton* button, GuideType step)
{
    // After the guide is done, ordinary taps on these buttons leave at this point.
    if (PlayerMgr::Instance().IsCompleteGuide(step)) {
        return;
    }
    // A tap can come before the delay is over; the pending spotlight must not appear afterwards.
    _guideTimer.ForceEnd();
    if (_stepShown == step) {
        _stepShown = GuideType::None;
    }
    if (GuideCtrl* guide = GuideCtrl::Instance()) {
        guide->EndStepAt(button != nullptr ? button->GetTransform() : nullptr, step);
    }
}

void UIOpenTreasureBoxWindow::OnClosing()
{
    _guideTimer.ForceEnd();
    // Copied and cleared first, so a repeated call finds None and leaves the guide window alone.
    const GuideType shown = _stepShown;
    _stepShown = GuideType::None;
    // A window that goes while its step is up must not leave the spotlight over the screen.
    GuideCtrl* guide = GuideCtrl::Instance();
    // All conditions together mean the visible spotlight is still this window's unfinished step;
    // one that has moved on to another step is not closed.
    if (shown != GuideType::None && guide != nullptr && guide->CurGuideType() == shown &&
        !PlayerMgr::Instance().IsCompleteGuide(shown)) {
        guide->CloseGuideWindow();
    }
    // Both buttons are lowered because the window does not record which of them ShowStep raised.
    for (MyButton* button : {_startBtn.Get(), _goldGainBtn.Get()}) {
        if (button != nullptr) {
            GuideCtrl::LowerControl(button->GetTransform());
        }
    }
}

void UIOpenTreasureBoxWindow::OnCloseBtnClick()
{
    CloseSelf();
}

void UIOpenTreasureBoxWindow::CloseSelf()
{
    // Set before the controller is asked, so taps, the back key and a delayed spotlight all see
    // the window as closing.
    _isCloseWin = true;
    if (UIController* ui = UIController::getInstance()) {
        ui->CloseWindowByType<UIOpenTreasureBoxWindow>();
    }
}

} // namespace Tarnwood
