// The main page's counters, the gold-for-advert button, the badges, the shortcut buttons and the main-task, military,
// battle-pass and treasure-box rows.

#include "screens/lobby/main/UIMainPage.h"

#include "core/events/EventDispatcher.h"
#include "core/update/Extension.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "game/config/BattleConfigMgr.h"
#include "game/config/ConstantConfig.h"
#include "game/config/MilitaryConfigMgr.h"
#include "game/config/QuestConfigTaskMgr.h"
#include "game/flow/GameCtrl.h"
#include "game/flow/IAAMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/KeyValueResolver.h"
#include "game/services/Analytics.h"
#include "game/services/NetworkClock.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/FxPrefabPath.h"
#include "platform/assets/GameAudio.h"
#include "platform/assets/TexturePath.h"
#include "platform/audio/AudioCtrl.h"
#include "screens/lobby/UIBagPop.h"
#include "screens/lobby/battle/UIGainRewardWindow.h"
#include "screens/lobby/battle/UISettingWindow.h"
#include "screens/lobby/main/MainPageTexts.h"
#include "screens/lobby/main/MainPageWidgets.h"
#include "screens/lobby/main/UIMainPageBoxItem.h"
#include "screens/lobby/reddot/RedDotItem.h"
#include "screens/progression/shop/UISignInWindow.h"
#include "screens/progression/shop/UITrunWindow.h"
#include "screens/progression/tasks/UIBattleWindow.h"
#include "screens/progression/tasks/UIRankWindow.h"
#include "screens/progression/tasks/UITaskRewardItem.h"
#include "screens/progression/tasks/UITaskWindow.h"
#include "screens/progression/weapons/UIWeaponWindow_New.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/countdown/DownTimeText.h"
#include "ui/effects/UIFxCtrl.h"
#include "ui/effects/UIFxFingerClick.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <algorithm>
#include <cmath>

namespace Tarnwood {

namespace {

/// Seconds the money counter counts a change down.
constexpr float kMoneyCountDown = 0.5f;
/// Coin images of a battle reward's flight.
constexpr int kFlightImages = 7;
/// The colours of the main task's progress text: met, not met.
constexpr const char* kTaskMetColor = "#7CCD36";
constexpr const char* kTaskOpenColor = "#DF2222";
/// The sign-in day whose claim ends the second sign-in marker.
constexpr int kSecondSignInDay = 2;
/// The badges' rocking: degrees and seconds each way.
constexpr float kWobbleAngle = 8.0f;
constexpr float kWobbleTime = 0.8f;

// Gives null when there is no UI controller, so a caller that fills the window tests the result
// first. `hideCurrent` is the one flag a caller chooses; the other two are fixed at false.
template <class T> T* OpenWindow(std::string_view path, const std::any& arg, bool hideCurrent)
{
    UIController* ui = UIController::Instance();
    return ui != nullptr ? ui->OpenWindow<T>(path, arg, false, hideCurrent, false) : nullptr;
}

// Passes null through, so a widget that is not set becomes a null rectangle instead of a failed
// call.
engine::RectTransform* RectOf(engine::Component* component)
{
    return component != nullptr ? component->GetGameObject()->GetRectTransform() : nullptr;
}

// `sequence` is the caller's own handle, taken by reference so that the next call can stop what
// this one started. The target swings to -8 degrees in 0.8 s, then across to +8 in another 0.8 s,
// and the endless yoyo plays both legs backwards before starting again.
void Rock(engine::Transform* target, engine::tween::Sequence& sequence)
{
    // Killed before the null test: a second call never leaves two sequences turning one target,
    // and a call without a target still ends the old rocking.
    sequence.Kill();
    if (target == nullptr) {
        return;
    }
    using namespace engine::tween;
    sequence = Sequence::Create();
    sequence.Append(LocalRotate(target, engine::Vector3(0.0f, 0.0f, -kWobbleAngle), kWobbleTime).SetEase(Ease::Linear))
        .Append(LocalRotate(target, engine::Vector3(0.0f, 0.0f, kWobbleAngle), kWobbleTime).SetEase(Ease::Linear))
        .SetLoops(-1, LoopType::Yoyo)
        .SetTarget(target);
}

} // namespace

// Skips a badge that is not set, so the event handlers below can name their badges without testing
// each one.
void UIMainPage::CheckDot(const engine::Ref<UIFramework::RedDotItem>& dot)
{
    if (UIFramework::RedDotItem* item = dot.Get()) {
        item->Check();
    }
}

// --- counters ---

void UIMainPage::UpdateGold(const BaseEventArgs&)
{
    if (MyTMP* text = _goldText.Get()) {
        text->SetText(MainPageTexts::Counter(PlayerMgr::Instance().Gold()));
    }
    // This badge is checked again on gold and on money changes alike; both counters' handlers end
    // with it.
    CheckDot(_weaponDotItem2);
}

// Writes the plain balance at once. A running count-down is killed first, as its next step would
// write over the text.
void UIMainPage::UpdateMoney()
{
    _moneyTween.Kill();
    if (MyTMP* text = _moneyText.Get()) {
        text->SetText(MainPageTexts::Counter(PlayerMgr::Instance().Money()));
    }
}

void UIMainPage::UpdateMoney(const BaseEventArgs& args)
{
    // The kind of argument picks the display. An amount starts the count-down with that change,
    // and a plain `BaseEventArgs` writes the balance directly. The `typeid` test matches the exact
    // class, so an event carrying some other payload leaves the text alone; the badge is checked
    // in every case.
    if (const auto* change = dynamic_cast<const EventArgsOne<Foundation::Long2>*>(&args)) {
        StartMoneyCountDown(static_cast<float>(MainPageTexts::IntValue(change->param1, 0)));
    } else if (typeid(args) == typeid(BaseEventArgs)) {
        UpdateMoney();
    }
    CheckDot(_weaponDotItem2);
}

// Shows the balance together with a change that shrinks to 0 within half a second. The sign is
// kept, so a loss counts up towards 0 just as a gain counts down.
void UIMainPage::StartMoneyCountDown(float change)
{
    _moneyTween.Kill();
    MyTMP* text = _moneyText.Get();
    if (text == nullptr) {
        return;
    }
    // A change of at most 1 either way is not animated. A change of 0 therefore means "show the
    // plain balance", which `PlayCoinEffect` relies on when its coins are done.
    if (std::fabs(change) <= 1.0f) {
        UpdateMoney();
        return;
    }
    text->SetText(MainPageTexts::MoneyChange(PlayerMgr::Instance().Money(), change));
    // The tween can outlive the label, so the callback holds a reference it can test rather than
    // the raw pointer.
    const engine::Ref<MyTMP> label(text);
    _moneyTween =
        engine::tween::Value(change, 0.0f, kMoneyCountDown, [label](float v) {
            MyTMP* l = label.Get();
            if (l == nullptr) {
                return;
            }
            // Read anew at each step, so a balance that changes during the count is shown with its
            // current value.
            const Foundation::Long2 balance = PlayerMgr::Instance().Money();
            // The same limit of 1 as above. With a change of 200, the text carries the shrinking
            // amount until it reaches 1 and then turns into the plain counter, so no leftover
            // change stays on screen.
            l->SetText(std::fabs(v) <= 1.0f ? MainPageTexts::Counter(balance) : MainPageTexts::MoneyChange(balance, v));
        }).SetTarget(this);
}

void UIMainPage::OnAddMoneyClick()
{
    // The stage must be above the required level, not equal to it: with a requirement of 5, stage
    // 5 gets the click sound alone and stage 6 also jumps to the shop.
    if (PlayerMgr::Instance().CurrentStageNum() > MainPageTexts::Constants().unlockShopRequireLevel) {
        EventDispatcher::Instance().TriggerEvent(
            EventArgsOne<GoodsType>(EnumEventType::Event_MainPage_JumpShopGoods, GoodsType::Money));
    }
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::Button_Click_Big, false, 1.0f);
}

void UIMainPage::OnAddGoldClick()
{
    // The same strict test as for money; only the goods type sent with the jump differs.
    if (PlayerMgr::Instance().CurrentStageNum() > MainPageTexts::Constants().unlockShopRequireLevel) {
        EventDispatcher::Instance().TriggerEvent(
            EventArgsOne<GoodsType>(EnumEventType::Event_MainPage_JumpShopGoods, GoodsType::Gold));
    }
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::Button_Click_Big, false, 1.0f);
}

void UIMainPage::InitUIFxRect(engine::RectTransform* battleImg)
{
    if (UIFxCtrl* fx = UIFxCtrl::Instance()) {
        // The fourth rectangle is the given `battleImg` if there is one, otherwise the rank icon.
        fx->InitRect(RectOf(_moneyImg.Get()), RectOf(_goldImg.Get()), nullptr,
                     battleImg != nullptr ? battleImg : RectOf(_militaryIcon.Get()), nullptr);
    }
}

// Plays out the rewards waiting in the game model. Each waits there until its effect's callback
// sets it to zero, or is zeroed at once when there is no effect controller. Money also drives the
// counter; military points have no counter here, so their callback needs no page.
void UIMainPage::PlayCoinEffect()
{
    GameModel& model = GameCtrl::Instance().GameModel();
    UIFxCtrl* fx = UIFxCtrl::Instance();
    engine::RawImage* role = _roleImg.Get();
    // The coins start from the role's picture, or from the page itself if that image is not set.
    const engine::Vector3 from = role != nullptr ? role->GetTransform()->Position() : GetTransform()->Position();
    const engine::Ref<UIMainPage> self(this);
    if (model.ResultReward > Foundation::Long2::zero) {
        // Copied because the model's value may already be zero by the time the counter is started
        // below.
        const Foundation::Long2 reward = model.ResultReward;
        if (fx != nullptr) {
            fx->PlayAddCoinEffect(FxPrefabPath::fx_Coins, from, CoinType::money, engine::Action<>([self] {
                                      // Cleared before the page is tested, so the reward does not
                                      // stay pending when the page is gone by then.
                                      GameCtrl::Instance().GameModel().ResultReward = Foundation::Long2::zero;
                                      if (UIMainPage* page = self.Get()) {
                                          // A change of zero ends any count-down still running and
                                          // writes the plain balance.
                                          page->UpdateMoney(EventArgsOne<Foundation::Long2>(
                                              EnumEventType::Event_Player_Money, Foundation::Long2::zero));
                                      }
                                  }),
                                  nullptr, false, nullptr, kFlightImages);
        } else {
            model.ResultReward = Foundation::Long2::zero;
        }
        // Starts the count-down with the saved amount, whether or not coins are flying.
        UpdateMoney(EventArgsOne<Foundation::Long2>(EnumEventType::Event_Player_Money, reward));
    } else {
        // With no reward waiting, the plain argument makes the counter show the balance without a
        // count-down.
        UpdateMoney(BaseEventArgs(EnumEventType::Event_Player_Money));
    }
    if (model.ResultReward_Militart > Foundation::Long2::zero) {
        if (fx != nullptr) {
            fx->PlayAddCoinEffect(FxPrefabPath::fx_Coins, from, CoinType::militaryPoint, engine::Action<>([] {
                                      GameCtrl::Instance().GameModel().ResultReward_Militart = Foundation::Long2::zero;
                                  }),
                                  nullptr, false, nullptr, kFlightImages);
        } else {
            model.ResultReward_Militart = Foundation::Long2::zero;
        }
    }
}

// --- gold for adverts ---

namespace {

// Measured on the network clock. The button's look and its click test both use this figure, so
// they follow the same rule.
double SecondsSinceGoldAdvert()
{
    return (NetworkClock::Now() - PlayerMgr::Instance().MainPageGainGoldAdsTime()).TotalSeconds();
}

} // namespace

// Switches the button between its ready and waiting looks, and calls itself again through the
// countdown's callback. With an interval of 300 s and 120.4 s elapsed, 179.6 s remain, so the
// button waits and the countdown gets 180.
void UIMainPage::InitGainGoldBtn()
{
    const int interval = MainPageTexts::Constants().mainPageAdsGainGoldInterTime;
    const double elapsed = SecondsSinceGoldAdvert();
    const bool ready = elapsed >= static_cast<double>(interval);
    SetShown(_gainGoldBtn_canWatch.Get(), ready);
    SetShown(_gainGoldBtn_notWatch.Get(), !ready);
    DownTimeText* time = _gainGoldBtn_timeText.Get();
    if (time == nullptr) {
        return;
    }
    time->GetGameObject()->SetActive(!ready);
    if (ready) {
        // Drops a countdown left from an earlier waiting state, since its text has just been
        // hidden.
        time->DestoryTimer();
        return;
    }
    const engine::Ref<UIMainPage> self(this);
    // Rounded up so that the countdown does not finish before the interval has passed; rounded
    // down, the callback could come a fraction of a second early and find the button still
    // waiting.
    time->InitTime(static_cast<int>(std::ceil(static_cast<double>(interval) - elapsed)), false,
                   engine::Action<>([self] {
                       if (UIMainPage* page = self.Get()) {
                           page->InitGainGoldBtn();
                       }
                   }));
}

void UIMainPage::StartGoldTimer()
{
    // Ends the previous timer first, so calling this again does not leave two running.
    _goldTimer.ForceEnd();
    const engine::Ref<UIMainPage> self(this);
    _goldTimer = ArcadeFramework::Extension::StartTimer(
        this, 1.0f, 0,
        [self] {
            if (UIMainPage* page = self.Get()) {
                // These badges are checked on the timer as well as by the handlers, so they can
                // change without an event.
                page->CheckDot(page->_gainGoldDotItem);
                page->CheckDot(page->_mainPageDotItem);
                page->CheckDot(page->_shopDotItem);
            }
        },
        nullptr, true);
}

void UIMainPage::OnGainGoldBtnClick()
{
    IAAMgr& adverts = IAAMgr::Instance();
    // The interval is tested again at the click itself, whatever look the button has. Without a
    // loaded advert the click does nothing.
    if (SecondsSinceGoldAdvert() < static_cast<double>(MainPageTexts::Constants().mainPageAdsGainGoldInterTime) ||
        !adverts.IsRewardLoaded()) {
        return;
    }
    const engine::Ref<UIMainPage> self(this);
    adverts.ShowRewardedVideo(
        kGainGoldPlacement, engine::Action<bool>([self](bool success) {
            // An advert that did not succeed gives nothing and leaves the waiting time as it was.
            if (!success) {
                return;
            }
            Analytics::Send("kp_ad_show", "ad_pos", "addgold");
            // Done before the page is tested: the player's gain must not depend on the page still
            // existing when the advert ends. Only the redraw and the reward window need the page.
            PlayerMgr::Instance().WatchAdsMainPageGainGold();
            UIMainPage* page = self.Get();
            if (page == nullptr) {
                return;
            }
            // Comes after the player's record is updated, because the button's state is worked out
            // from the time stored there.
            page->InitGainGoldBtn();
            if (auto* window =
                    OpenWindow<UIGainRewardWindow>(UIPrefabPath::UI_GainRewardWindow.str(), std::any(), false)) {
                const int gold = MainPageTexts::Constants().mainPageAdsGainGoldNum;
                // Gold is described as a reward of type Money whose second field names the coin
                // and whose third is the amount, both as decimal text.
                window->InitRewards({RewardConfigData{
                    RewardTypeEnum::Money, std::to_string(static_cast<int>(CoinType::gold)), std::to_string(gold)}});
            }
            page->CheckDot(page->_gainGoldDotItem);
            page->CheckDot(page->_mainPageDotItem);
        }),
        false);
}

// --- badges ---

void UIMainPage::OnShopBadgeEvent(const BaseEventArgs&)
{
    CheckDot(_shopDotItem);
}

void UIMainPage::OnWeaponUpgradeBadgeEvent(const BaseEventArgs&)
{
    CheckDot(_weaponDotItem2);
}

void UIMainPage::OnWeaponUnlockBadgeEvent(const BaseEventArgs&)
{
    CheckDot(_weaponDotItem);
    CheckDot(_weaponDotItem2);
}

void UIMainPage::OnTaskGainReward(const BaseEventArgs&)
{
    CheckDot(_taskDotItem);
    CheckDot(_mainPageDotItem);
    CheckDot(_redDotItem_battleTask);
}

void UIMainPage::OnBattlePointChanged(const BaseEventArgs&)
{
    CheckDot(_battleDotItem);
    CheckDot(_mainPageDotItem);
    CheckDot(_redDotItem_battleTask);
    // The points feed the row's bar and text too, so it is redrawn along with the badges.
    InitBattleInfo();
}

void UIMainPage::OnBattleGainReward(const BaseEventArgs&)
{
    CheckDot(_battleDotItem);
    CheckDot(_mainPageDotItem);
    CheckDot(_redDotItem_battleTask);
}

void UIMainPage::OnMilitaryChanged(const BaseEventArgs&)
{
    // The rank row is redrawn here because its icon, name and bar all derive from the points.
    InitMilitary();
    CheckDot(_battleDotItem);
    CheckDot(_mainPageDotItem);
    CheckDot(_redDotItem_rankToggle);
}

void UIMainPage::OnSignInGainReward(const BaseEventArgs&)
{
    CheckDot(_signInRedDotItem);
    CheckDot(_mainPageDotItem);
    // A claim may be the one that ends the second marker, so its visibility is worked out again.
    RefreshSignInMarker();
}

void UIMainPage::OnRankingGainReward(const BaseEventArgs&)
{
    CheckDot(_rankDotItem);
    CheckDot(_mainPageDotItem);
}

void UIMainPage::OnTrunReward(const BaseEventArgs&)
{
    CheckDot(_trunDotItem);
    CheckDot(_mainPageDotItem);
}

void UIMainPage::CheckBattleTaskRedDot()
{
    CheckDot(_redDotItem_battleTask);
}

void UIMainPage::RefreshSignInMarker()
{
    engine::Transform* marker = _signInRedDotItem2.Get();
    if (marker == nullptr) {
        return;
    }
    const std::vector<int>& claimed = PlayerMgr::Instance().HasGainedSignInDays();
    // Shown as long as day 2 is missing from the claimed days: {1} keeps the marker, {1, 2} hides
    // it.
    const bool shown = std::find(claimed.begin(), claimed.end(), kSecondSignInDay) == claimed.end();
    marker->GetGameObject()->SetActive(shown);
    if (!shown) {
        // A hidden marker needs no rocking. Showing it again does not restart the sequence;
        // `StartBadgeWobbles` does that.
        _signInSeq.Kill();
    }
}

void UIMainPage::StartBadgeWobbles()
{
    // Must come first: the test below reads the active state that this call sets.
    RefreshSignInMarker();
    if (engine::Transform* marker = _signInRedDotItem2.Get();
        marker != nullptr && marker->GetGameObject()->ActiveSelf()) {
        Rock(marker, _signInSeq);
    }
    // Rocked whether or not the badge is showing at the moment.
    if (UIFramework::RedDotItem* weapon = _weaponDotItem.Get()) {
        Rock(weapon->GetTransform(), _weaponDotSeq);
    }
}

// --- shortcut buttons ---

void UIMainPage::OnSettingBtnClick()
{
    // The one shortcut that hands its window an argument.
    OpenWindow<UISettingWindow>(UIPrefabPath::UI_SettingWindow.str(), std::any(true), true);
}

void UIMainPage::OnTaskBtnClick()
{
    OpenWindow<UITaskWindow>(UIPrefabPath::UI_TaskWindow.str(), std::any(), true);
}

void UIMainPage::OnBattleTaskBtnClick()
{
    OpenWindow<UIBattleWindow>(UIPrefabPath::UI_BattleWindow.str(), std::any(), true);
}

void UIMainPage::OnRankBtnClick()
{
    OpenWindow<UIRankWindow>(UIPrefabPath::UI_RankWindow.str(), std::any(), true);
}

void UIMainPage::OnTrunBtnClick()
{
    OpenWindow<UITrunWindow>(UIPrefabPath::UI_TrunWindow.str(), std::any(), true);
}

void UIMainPage::OnBagBtnClick()
{
    OpenWindow<UIBagPop>(UIPrefabPath::UI_BagPop.str(), std::any(), true);
}

void UIMainPage::OnSignInBtnClick()
{
    OpenWindow<UISignInWindow>(UIPrefabPath::UI_SignInWindow.str(), std::any(), true);
}

void UIMainPage::OnWeaponBtnClick()
{
    OnWeaponBtnGuideClick();
    // Unlike the other shortcuts, this one leaves the current window showing.
    OpenWindow<UIWeaponWindow_New>(UIPrefabPath::UI_WeaponWindow.str(), std::any(), false);
}

// Opens no window but switches the rank tab on. Nothing happens at or below the required stage, or
// when the tab is already on.
void UIMainPage::OnBattleBtnClick()
{
    engine::Toggle* rank = _rankToggle.Get();
    if (PlayerMgr::Instance().CurrentStageNum() > MainPageTexts::Constants().unlockRankRequireLevel &&
        rank != nullptr && !rank->IsOn()) {
        rank->SetIsOn(true);
    }
}

// --- main task ---

void UIMainPage::InitMainTask()
{
    PlayerMgr& player = PlayerMgr::Instance();
    const auto row = QuestConfigTaskMgr::Instance().GetMainQuestConfigById(player.MainTaskID());
    if (MyButton* button = _taskBtn_mainTask.Get()) {
        // Without a row for the current task id the button is hidden and the rest keeps its old
        // content; a later call with a row shows it again.
        button->GetGameObject()->SetActive(row != nullptr);
    }
    if (row == nullptr) {
        return;
    }
    if (engine::Image* icon = _icon_mainTask.Get()) {
        icon->SetSprite(AssetLoader::Load<engine::Sprite>(TexturePath::taskPath.str() + row->icon));
    }
    // Copied out so that the text function captures a plain number and does not depend on the row
    // staying alive.
    const int nameId = row->questName;
    MainPageTexts::Show(_nameText_mainTask.Get(), [nameId] { return MainPageTexts::LanguageFormat(nameId, ""); });
    const MainPageTexts::Progress progress = MainPageTexts::MainTask(*row);
    // The text's colour and the claim mark follow the player's own answer, not a comparison of the
    // two progress figures.
    const bool met = player.IsFinishMainTask();
    if (engine::Slider* slider = _progressSlider_mainTask.Get()) {
        // Set without notifying, so a redraw does not look like the user moving the slider.
        slider->SetValueWithoutNotify(MainPageTexts::Fill(progress.current, progress.target));
    }
    if (MyTMP* text = _progressSliderText_mainTask.Get()) {
        text->SetText(MainPageTexts::ProgressText(progress));
        engine::Color color;
        engine::Color::TryParseHtmlString(met ? kTaskMetColor : kTaskOpenColor, color);
        text->SetColor(color);
    }
    SetShown(_claimGo.Get(), met);
    if (UITaskRewardItem* reward = _rewardItem.Get()) {
        reward->InitData(KeyValueResolver::GetRewardConfigData(row->rewardNum));
    }
}

void UIMainPage::OnMainTaskEvent(const BaseEventArgs&)
{
    InitMainTask();
}

// A finished task is claimed; an unfinished one sends the player to where it can be done, either
// the start button or the weapon tab. Other quest types do nothing beyond hiding the finger.
void UIMainPage::OnMainTaskBtnClick()
{
    HidePlayFinger();
    PlayerMgr& player = PlayerMgr::Instance();
    const auto row = QuestConfigTaskMgr::Instance().GetMainQuestConfigById(player.MainTaskID());
    if (row == nullptr) {
        return;
    }
    if (player.IsFinishMainTask()) {
        // The window is filled from the row fetched above, before the claim is made, so it shows
        // the reward of the task being claimed. The claim goes through even if no window could be
        // opened.
        if (auto* window = OpenWindow<UIGainRewardWindow>(UIPrefabPath::UI_GainRewardWindow.str(), std::any(), false)) {
            window->InitRewardContent(row->rewardNum);
        }
        player.OnTaskGainReward_Main();
        return;
    }
    switch (static_cast<QuestType>(row->questType)) {
    case QuestType::KillEnemy_Ach:
    case QuestType::HeadshotEnemy_Ach:
    case QuestType::PassLv_Ach:
        // A finger that is still there is kept, so repeated clicks do not stack several on the
        // start button.
        if (_fingerClick.Get() == nullptr) {
            UIFxCtrl* fx = UIFxCtrl::Instance();
            MyButton* start = _startBtn.Get();
            if (fx != nullptr && start != nullptr) {
                _fingerClick = fx->PlayFingerClick(FxPrefabPath::fx_UI_FingerClick, start->GetTransform());
            }
            if (engine::Image* tab = _playToggleOnImg.Get()) {
                tab->SetMaterial(_lightMat);
            }
        }
        break;
    case QuestType::UpWeaponAttLv_Main:
    case QuestType::BuyWeapon_Main:
        if (engine::Toggle* weapons = _weaponToggle.Get()) {
            weapons->SetIsOn(true);
        }
        break;
    default:
        break;
    }
}

// --- military and battle pass ---

void UIMainPage::InitMilitary()
{
    PlayerMgr& player = PlayerMgr::Instance();
    _curMilitaryPoint = player.MilitaryPoint();
    const int exp = MainPageTexts::IntValue(_curMilitaryPoint, 9);
    const MilitaryConfigMgr& ranks = MilitaryConfigMgr::Instance();
    const auto config = ranks.GetMilitaryConfigByExp(exp);
    if (config == nullptr) {
        engine::Log::Error("The military table has no rank for " + std::to_string(exp) +
                           " points: the rank row is hidden.");
        SetShown(_militaryIcon.Get() != nullptr ? _militaryIcon->GetGameObject() : nullptr, false);
        return;
    }
    // Undoes the hiding done by an earlier call that found no rank.
    SetShown(_militaryIcon.Get() != nullptr ? _militaryIcon->GetGameObject() : nullptr, true);
    std::shared_ptr<const MilitaryConfig> next;
    // The next rank is one level up. At the highest level, or if that level has no row, the
    // table's last row stands in.
    if (config->lv < ranks.ConfigMaxLv()) {
        next = ranks.GetMilitaryConfigByLv(config->lv + 1);
    }
    if (next == nullptr && !ranks.Configs().empty()) {
        next = ranks.Configs().back();
    }
    if (engine::Image* icon = _militaryIcon.Get()) {
        icon->SetSprite(
            AssetLoader::Load<engine::Sprite>(TexturePath::military.str() + "military_" + std::to_string(config->lv)));
    }
    const int nameId = config->nameId;
    MainPageTexts::Show(_militaryText.Get(), [nameId] { return MainPageTexts::LanguageFormat(nameId, ""); });
    if (engine::Slider* slider = _militarySlider.Get()) {
        // With the current rank starting at 100 points, the next at 300 and the player at 150, the
        // bar is given 50 out of 200. When the last row is the current rank itself, the span is 0.
        const float span = next != nullptr ? static_cast<float>(next->expNum - config->expNum) : 0.0f;
        slider->SetValueWithoutNotify(MainPageTexts::Fill(static_cast<float>(exp - config->expNum), span));
    }
}

void UIMainPage::InitBattleBtn()
{
    // Seconds left of the period that starts at the first login: a period of 1000 s with 400 s
    // gone leaves 600 and shows the button. At exactly 0 it is hidden.
    const double left = static_cast<double>(MainPageTexts::Constants().battleKeepTime) -
                        (NetworkClock::Now() - PlayerMgr::Instance().FirstLoginTime()).TotalSeconds();
    SetShown(_battleTaskBtn.Get() != nullptr ? _battleTaskBtn->GetGameObject() : nullptr, left > 0.0);
    // Must follow the line above: the row's update may hide the button when no level fits, but
    // never shows it, so the other order could undo that hiding.
    InitBattleInfo();
}

void UIMainPage::InitBattleInfo()
{
    const int exp = MainPageTexts::IntValue(PlayerMgr::Instance().BattlePoint(), 0);
    const BattleConfigMgr& levels = BattleConfigMgr::Instance();
    const auto cur = levels.GetBattleConfigByExp(exp);
    if (cur == nullptr) {
        engine::Log::Error("The battle-pass table has no level for " + std::to_string(exp) +
                           " points: the battle-pass row is hidden.");
        SetShown(_battleTaskBtn.Get() != nullptr ? _battleTaskBtn->GetGameObject() : nullptr, false);
        return;
    }
    const auto next = levels.GetBattleConfigByLv(cur->lv + 1);
    MyTMP* level = _curLvText_battle.Get();
    MyTMP* text = _progressText_battle.Get();
    engine::Slider* slider = _progressSlider_battle.Get();
    // Below the top level the row counts within the current step. If this level starts at 100
    // points and the next at 250, a player with 130 sees "30/150", labelled with the level being
    // worked towards, not the one reached.
    if (next != nullptr) {
        const int have = exp - cur->expNum;
        const int need = next->expNum - cur->expNum;
        if (level != nullptr) {
            level->SetText(std::to_string(next->lv));
        }
        if (slider != nullptr) {
            slider->SetValueWithoutNotify(MainPageTexts::Fill(static_cast<float>(have), static_cast<float>(need)));
        }
        if (text != nullptr) {
            text->SetText(std::to_string(have) + "/" + std::to_string(need));
        }
        return;
    }
    // At the top level the label is the level reached, the bar is full and both figures are that
    // level's threshold, so points beyond it are not shown.
    if (level != nullptr) {
        level->SetText(std::to_string(cur->lv));
    }
    if (slider != nullptr) {
        slider->SetValueWithoutNotify(1.0f);
    }
    if (text != nullptr) {
        text->SetText(std::to_string(cur->expNum) + "/" + std::to_string(cur->expNum));
    }
}

// --- treasure boxes ---

void UIMainPage::InitBoxItems()
{
    // A slot's place in the list is its box number. An unset slot is skipped without shifting the
    // rest: with slot 1 missing, slot 2 is still given 2.
    for (size_t i = 0; i < _items.size(); ++i) {
        if (UIMainPageBoxItem* slot = _items[i].Get()) {
            slot->InitData(static_cast<int>(i));
        }
    }
}

void UIMainPage::OnBoxGainReward(const BaseEventArgs&)
{
    // The event's argument is not read, so every slot is redrawn whichever box was claimed.
    InitBoxItems();
}

} // namespace Tarnwood
