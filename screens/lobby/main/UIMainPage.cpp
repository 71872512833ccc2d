/*
 * Runs the lobby's main page: its tabs and their locks, the chapter's stage list, the map marker
 * and the start of a stage. Awake wires buttons, toggles and events, InitPage fills the page, and
 * AfterPageOpen carries out requests left in the game model. Switching a toggle on shows that
 * tab's panel, and jumps to a tab work by switching its toggle, so they take the same path. Stage
 * displays are worked out afresh from PlayerMgr and StageMgr at each redraw. OnDestroy takes back
 * what Awake registered and ends the timers and tweens.
 */
#include "screens/lobby/main/UIMainPage.h"

#include "core/events/EventDispatcher.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "game/config/ChapterConfigMgr.h"
#include "game/config/ConstantConfig.h"
#include "game/config/OfferConfigMgr.h"
#include "game/config/StageMgr.h"
#include "game/flow/GameCtrl.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "platform/assets/GameAudio.h"
#include "platform/audio/AudioCtrl.h"
#include "screens/lobby/MainPageLink.h"
#include "screens/lobby/UIQuitWindow.h"
#include "screens/lobby/UISniperSubWindow.h"
#include "screens/lobby/WindowBackKey.h"
#include "screens/lobby/battle/UIGainRewardWindow.h"
#include "screens/lobby/main/MainPageStages.h"
#include "screens/lobby/main/MainPageTexts.h"
#include "screens/lobby/main/MainPageWidgets.h"
#include "screens/lobby/main/UIMainPageBoxItem.h"
#include "screens/lobby/main/UIMainPageMapItem.h"
#include "screens/lobby/reddot/RedDotItem.h"
#include "screens/progression/shop/UIShopWindow.h"
#include "screens/progression/tasks/UIMilitaryUpWindow.h"
#include "screens/progression/tasks/UIMilitaryWindow.h"
#include "screens/progression/tasks/UIOfferTaskWindow.h"
#include "screens/progression/tasks/UIRankPanel.h"
#include "screens/progression/tasks/UITaskRewardItem.h"
#include "screens/progression/weapons/UIWeaponWindow_New.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/countdown/DownTimeText.h"
#include "ui/lists/ScrollRectEx.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/tips/TipsCtrl.h"
#include "ui/widgets/EventTriggerListener.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <algorithm>
#include <array>

namespace Tarnwood {

namespace {

// Initialising this constant is what registers the component under its string name; its value is
// not read here.
const auto kRegistration = engine::RegisterComponent<UIMainPage, UIPage>("Tarnwood.UIMainPage");

/// "Chapter {0}", "Clear Chapter {0} to unlock", "Clear the previous missions first!", "Mission {0}".
constexpr int kChapterTextId = 41;
constexpr int kChapterLockTextId = 54;
constexpr int kStageAheadTipId = 67;
constexpr int kMissionTextId = 109;
/// The tips of the locked tabs.
constexpr int kSnipeLockTipId = 184;
constexpr int kRankLockTipId = 185;
constexpr int kShopLockTipId = 644;
constexpr int kWeaponLockTipId = 645;
/// The stage types' names, from Normal on.
constexpr int kStageTypeTextId = 3100;

// Gives an empty text while there is no LanguageCtrl, so callers can use the result unchecked.
std::string Language(int id)
{
    LanguageCtrl* language = LanguageCtrl::Instance();
    return language != nullptr ? language->GetLanguageById(id) : std::string();
}

void ShowTip(const std::string& text)
{
    if (TipsCtrl* tips = TipsCtrl::Instance()) {
        tips->ShowNormalTips(text);
    }
}

} // namespace

// --- creation and lifecycle ---

void UIMainPage::Awake()
{
    // Callbacks kept by other objects hold this Ref instead of `this`, so that one arriving after
    // the page is gone finds it empty and does nothing.
    const engine::Ref<UIMainPage> self(this);
    // A button missing from the template is skipped, which leaves the rest of the page working.
    auto bind = [this](const engine::Ref<MyButton>& button, void (UIMainPage::*method)()) {
        if (MyButton* b = button.Get()) {
            b->onClick.Add(engine::Action<>(this, method));
        }
    };
    bind(_startBtn, &UIMainPage::OnStartBtnClick);
    bind(_leftBtn, &UIMainPage::OnLeftBtnClick);
    bind(_rightBtn, &UIMainPage::OnRightBtnClick);
    bind(_backMission_left, &UIMainPage::OnBackMissionClick);
    bind(_backMission_right, &UIMainPage::OnBackMissionClick);
    bind(_addMoneyBtn, &UIMainPage::OnAddMoneyClick);
    bind(_addGoldBtn, &UIMainPage::OnAddGoldClick);
    bind(_gainGoldBtn, &UIMainPage::OnGainGoldBtnClick);
    bind(_settingBtn, &UIMainPage::OnSettingBtnClick);
    bind(_taskBtn, &UIMainPage::OnTaskBtnClick);
    bind(_battleTaskBtn, &UIMainPage::OnBattleTaskBtnClick);
    bind(_rankBtn, &UIMainPage::OnRankBtnClick);
    bind(_trunBtn, &UIMainPage::OnTrunBtnClick);
    bind(_battleBtn, &UIMainPage::OnBattleBtnClick);
    bind(_bagBtn, &UIMainPage::OnBagBtnClick);
    bind(_signInBtn, &UIMainPage::OnSignInBtnClick);
    bind(_weaponBtn, &UIMainPage::OnWeaponBtnClick);
    bind(_taskBtn_mainTask, &UIMainPage::OnMainTaskBtnClick);

    const std::pair<engine::Ref<engine::Toggle>*, MainPageDownToggleType> tabs[] = {
        {&_storeToggle, MainPageDownToggleType::Store}, {&_weaponToggle, MainPageDownToggleType::Weapon},
        {&_playToggle, MainPageDownToggleType::Play},   {&_jujiToggle, MainPageDownToggleType::Juji},
        {&_rankToggle, MainPageDownToggleType::Rank},
    };
    for (const auto& [toggle, type] : tabs) {
        if (engine::Toggle* t = toggle->Get()) {
            const MainPageDownToggleType tab = type;
            t->onValueChanged.Add(engine::Action<bool>([self, tab](bool isOn) {
                if (UIMainPage* page = self.Get()) {
                    page->OnToggleChanged(isOn, tab);
                }
            }));
        }
    }

    // Gives click handling to plain GameObjects: the backgrounds of the money and gold counters,
    // which act like their add buttons, and the four lock covers, which explain why a tab is
    // closed.
    auto tap = [self](engine::GameObject* go, std::function<void(UIMainPage&)> action) {
        if (go == nullptr) {
            return;
        }
        EventTriggerListener::Get(go)->SetEventHandle(
            EnumTouchEventType::OnClick, OnTouchEventHandle([self, action](engine::GameObject*, engine::BaseEventData&,
                                                                           const std::vector<std::any>&) {
                if (UIMainPage* page = self.Get()) {
                    action(*page);
                }
            }));
    };
    tap(_moneyBg.Get(), [](UIMainPage& page) { page.OnAddMoneyClick(); });
    tap(_goldBg.Get(), [](UIMainPage& page) { page.OnAddGoldClick(); });
    tap(_shopLock.Get(), [](UIMainPage& page) { page.ShowLockTip(MainPageDownToggleType::Store); });
    tap(_weaponLock.Get(), [](UIMainPage& page) { page.ShowLockTip(MainPageDownToggleType::Weapon); });
    tap(_snipeLock.Get(), [](UIMainPage& page) { page.ShowLockTip(MainPageDownToggleType::Juji); });
    tap(_lockLock.Get(), [](UIMainPage& page) { page.ShowLockTip(MainPageDownToggleType::Rank); });

    Subscribe(true);
    ListenToDrag(true);
    AfterOpen.Add(engine::Action<>(this, &UIMainPage::AfterPageOpen));
    // Lets code outside the page pass a military target to InitUIFxRect without knowing the page.
    // InitPage makes the same call with null. OnDestroy uninstalls the link with the same owner.
    MainPageLink::Install(this, [self](engine::RectTransform* militaryTarget) {
        if (UIMainPage* page = self.Get()) {
            page->InitUIFxRect(militaryTarget);
        }
    });
}

// One table serves both adding and removing, so the two cannot drift apart: a new event needs only
// a new row. Removal passes a newly built EventHandler, so it relies on handlers being matched by
// object and method, not by identity.
void UIMainPage::Subscribe(bool on)
{
    EventDispatcher& events = EventDispatcher::Instance();
    using E = EnumEventType;
    // Event_Weapon_Upgrade has two rows on purpose of two handlers, one for the badge and one for
    // the preview, so an event id alone does not identify a row.
    const std::pair<E, void (UIMainPage::*)(const BaseEventArgs&)> table[] = {
        {E::Event_Player_Money, &UIMainPage::UpdateMoney},
        {E::Event_Player_Gold, &UIMainPage::UpdateGold},
        {E::Event_Player_BattlePoint, &UIMainPage::OnBattlePointChanged},
        {E::Event_Player_MilitaryPoint, &UIMainPage::OnMilitaryChanged},
        {E::Event_Player_Key, &UIMainPage::OnShopBadgeEvent},
        {E::Event_Player_KeyAg, &UIMainPage::OnShopBadgeEvent},
        {E::Event_MainPage_JumpShopGoods, &UIMainPage::OnJumpShopGoods},
        {E::Event_MainPage_Open_MilitaryWindow, &UIMainPage::OnOpenMilitaryWindow},
        {E::Event_Watch_Ad_Treasure_Chest, &UIMainPage::OnShopBadgeEvent},
        {E::Event_Watch_Free_Ad_Treasure_Chest, &UIMainPage::OnShopBadgeEvent},
        {E::Event_Shop_GainDailyItemReward, &UIMainPage::OnShopBadgeEvent},
        {E::Event_Weapon_Unlock, &UIMainPage::OnWeaponUnlockBadgeEvent},
        {E::Event_Weapon_Upgrade, &UIMainPage::OnWeaponUpgradeBadgeEvent},
        {E::Event_Weapon_Upgrade, &UIMainPage::OnWeaponUpgradePreview},
        {E::Event_Weapon_Equip, &UIMainPage::OnWeaponShown},
        {E::Event_Weapon_Select, &UIMainPage::OnWeaponShown},
        {E::Event_Weapon_PieceChanged, &UIMainPage::OnWeaponUnlockBadgeEvent},
        {E::Event_Weapon_UpgradeAtt, &UIMainPage::OnWeaponUpgradeBadgeEvent},
        {E::Event_Task_Daily_GainReward, &UIMainPage::OnTaskGainReward},
        {E::Event_Task_Ach_GainReward, &UIMainPage::OnTaskGainReward},
        {E::Event_Task_Main_GainReward, &UIMainPage::OnMainTaskEvent},
        {E::Event_Task_Main_Upgrade, &UIMainPage::OnMainTaskEvent},
        {E::Event_SignIn_GainReward, &UIMainPage::OnSignInGainReward},
        {E::Event_Chapter_Choose, &UIMainPage::OnChapterChoose},
        {E::Event_Battle_GainReward, &UIMainPage::OnBattleGainReward},
        {E::Event_Military_GainReward, &UIMainPage::OnMilitaryChanged},
        {E::Event_Ranking_GainReward, &UIMainPage::OnRankingGainReward},
        {E::Event_ScrollRectEx_OnDragEnd, &UIMainPage::OnScrollDragEnd},
        {E::Event_Guide_End, &UIMainPage::OnGuideEnd},
        {E::Event_Fight_GainTrunReward, &UIMainPage::OnTrunReward},
        {E::Event_Trun_GainCountReward, &UIMainPage::OnTrunReward},
        {E::Event_TreasureBox_GainReward, &UIMainPage::OnBoxGainReward},
    };
    for (const auto& [id, method] : table) {
        if (on) {
            events.AddListener(id, EventHandler(this, method));
        } else {
            events.RemoveListener(id, EventHandler(this, method));
        }
    }
}

// Events are cut off first, so that none reaches the page while its timers and tweens are being
// ended. The base class comes last, after everything that still uses the page's members.
void UIMainPage::OnDestroy()
{
    Subscribe(false);
    ListenToDrag(false);
    StopWeaponAnim();
    MainPageLink::Uninstall(this);
    _goldTimer.ForceEnd();
    _guideTimer.ForceEnd();
    _newModeTimer.ForceEnd();
    HidePlayFinger();
    _fingerSeq.Kill();
    _signInSeq.Kill();
    _weaponDotSeq.Kill();
    _moneyTween.Kill();
    UIPage::OnDestroy();
}

void UIMainPage::Update()
{
    // Has to stay above the early return: the list can scroll on any frame, while the back key is
    // rarely down.
    ShadeListEdges();
    if (!WindowBackKey::KeyDown()) {
        return;
    }
    UIController* ui = UIController::getInstance();
    UIPage* page = ui != nullptr ? ui->CurrentPage() : nullptr;
    // The quit window opens only when the current page has no window open, so a back press meant
    // for an open window does not also ask the player to quit.
    if (page != nullptr && page->CurrentWindow() == nullptr) {
        ui->OpenWindow<UIQuitWindow>(UIPrefabPath::UI_QuitWindow.str(), std::any(), false, false, false);
    }
}

void UIMainPage::InitPage(const std::any&)
{
    // The event handler doubles as the first update of the gold display, so it gets an event made
    // by hand.
    UpdateGold(BaseEventArgs(EnumEventType::Event_Player_Gold));
    CreatRole();
    OnWeaponWindowClose();
    InitLevel();
    InitGuide();
    InitGainGoldBtn();
    StartGoldTimer();
    const std::string gain = std::to_string(MainPageTexts::Constants().mainPageAdsGainGoldNum);
    if (MyTMP* cost = _gainGoldBtn_costText.Get()) {
        cost->SetText("+" + gain);
    }
    StartBadgeWobbles();
    InitUIFxRect(nullptr);
    PlayCoinEffect();
    InitLock();
    InitMainTask();
    InitMilitary();
    InitBoxItems();
    InitBattleBtn();
}

void UIMainPage::AfterPageOpen()
{
    GameModel& model = GameCtrl::Instance().GameModel();
    // Drops all three requests together and before the jump, so that one visit carries out at most
    // one of them and a later visit does not repeat it. The weapon request goes ahead of the
    // sniper one.
    auto clear = [&model] {
        model.NeedOpenWeapon = false;
        model.NeedOpenSniper = false;
        model.NeedOpenMilitary = false;
    };
    if (model.NeedOpenWeapon) {
        clear();
        OnJumpWeaponUpgrade();
    } else if (model.NeedOpenSniper) {
        clear();
        OnJumpSniper();
    } else if (model.NeedOpenMilitary) {
        clear();
    }
    PlayerMgr& player = PlayerMgr::Instance();
    // After a bounty game the player may be owed a reward for the number of bounty tasks finished.
    // The row is found by that count, and without a row nothing is shown or claimed.
    if (GameCtrl::Instance().GameMode() == GameMode::BountyQuest && player.IsHaveOfferCountReward()) {
        if (const auto row = OfferConfigMgr::Instance().GetOfferRewardConfigByCount(player.FinishOfferTaskCount())) {
            UIController* ui = UIController::Instance();
            if (auto* window = ui != nullptr
                                   ? ui->OpenWindow<UIGainRewardWindow>(UIPrefabPath::UI_GainRewardWindow.str(),
                                                                        std::any(), false, false, false)
                                   : nullptr) {
                window->InitRewardContent(row->reward);
            }
            // The claim is made even when the window could not be opened.
            player.GainOfferCountReward();
        }
    }
}

// --- tabs ---

template <class T> T* UIMainPage::ShowPanel(engine::Ref<T>& instance, const std::shared_ptr<engine::Prefab>& prefab)
{
    // The panel is built at the first use of its tab and kept in `instance`; HidePanel only
    // deactivates it, so later visits reuse the same object. An empty Ref leads to a new panel.
    if (instance.Get() == nullptr) {
        // Without a panel container the page itself becomes the parent.
        engine::Transform* parent = _allPanelGo.Get() != nullptr ? _allPanelGo.Get() : GetTransform();
        engine::GameObject* go = prefab != nullptr ? engine::Instantiate(prefab, parent) : nullptr;
        T* panel = go != nullptr ? go->GetComponent<T>() : nullptr;
        if (panel == nullptr) {
            engine::Log::Error(std::string("The main page has no template for its ") + engine::ShortTypeName<T>() +
                               " tab panel.");
            // A prefab that lacks the wanted component has already been instantiated by now, so
            // the stray object is removed again.
            if (go != nullptr) {
                engine::Object::Destroy(go);
            }
            return nullptr;
        }
        go->GetTransform()->SetLocalPosition(engine::Vector3::zero);
        instance = panel;
    }
    T* panel = instance.Get();
    panel->GetGameObject()->SetActive(true);
    return panel;
}

template <class T> void UIMainPage::HidePanel(const engine::Ref<T>& instance)
{
    if (T* panel = instance.Get()) {
        panel->GetGameObject()->SetActive(false);
    }
}

void UIMainPage::OnToggleChanged(bool isOn, MainPageDownToggleType type)
{
    if (isOn) {
        switch (type) {
        case MainPageDownToggleType::Store:
            if (UIShopWindow* shop = ShowPanel(_shopGo, _shopPanel)) {
                shop->Init(std::any());
            }
            break;
        case MainPageDownToggleType::Weapon:
            // When the weapon tab is already the recorded one, nothing is repeated: the return
            // also skips the sound, the relayout and the shop jump below.
            if (_currentWindowType == MainPageDownToggleType::Weapon) {
                return;
            }
            OnWeaponBtnGuideClick();
            if (UIWeaponWindow_New* weapons = ShowPanel(_weaponGo, _weaponPanel)) {
                weapons->Init(std::any());
            }
            break;
        case MainPageDownToggleType::Play:
            OnWeaponWindowClose();
            OnPlayToggleClick();
            // The comparison is the reverse of the shop lock's in InitLock: with a required level
            // of 3 the object stays hidden through stage number 3 and shows from 4.
            SetShown(_fightGo.Get(),
                     PlayerMgr::Instance().CurrentStageNum() > MainPageTexts::Constants().unlockShopRequireLevel);
            break;
        case MainPageDownToggleType::Juji: {
            UIOfferTaskWindow* offers = ShowPanel(_offerTaskGo, _offerTaskPanel);
            // The visit is recorded before the dot is checked, so that the check can take it into
            // account.
            PlayerMgr::Instance().SetIsClickJujiToggle(true);
            CheckDot(_jujiDotItem);
            OnJujiToggleClick();
            if (offers != nullptr) {
                offers->Init();
                // The sniper missions sit above the bounty tasks in the tab's template.
                if (UISniperSubWindow* sniper = offers->GetComponentInChildren<UISniperSubWindow>(true)) {
                    sniper->InitSubWindow();
                }
            }
            break;
        }
        case MainPageDownToggleType::Rank: {
            UIRankPanel* rank = ShowPanel(_rankGo, _rankPanel);
            PlayerMgr::Instance().SetIsClickJujiToggle(true);
            if (rank != nullptr) {
                rank->Init();
            }
            break;
        }
        }
        AudioCtrl::Instance().PlayMultipleSound(GameAudio::tab, false, 1.0f);
        StartCoroutine(RelayoutBar());
    } else {
        switch (type) {
        case MainPageDownToggleType::Store:
            HidePanel(_shopGo);
            break;
        case MainPageDownToggleType::Weapon:
            HidePanel(_weaponGo);
            break;
        case MainPageDownToggleType::Play:
            SetShown(_fightGo.Get(), false);
            break;
        case MainPageDownToggleType::Juji:
            HidePanel(_offerTaskGo);
            break;
        case MainPageDownToggleType::Rank:
            HidePanel(_rankGo);
            break;
        }
    }
    // Started on each change, on or off, but it does nothing unless OnJumpShopGoods has left a
    // jump waiting.
    StartCoroutine(ShopJumpLater());
    _currentWindowType = type;
}

// Rebuilds the bar's layout several times at a fixed interval and once more two frames later, so
// sizes that still change after the tab switch end up laid out too. A rebuild only at the moment
// of the switch would miss them.
engine::Coroutine UIMainPage::RelayoutBar()
{
    auto relayout = [this] {
        if (engine::HorizontalLayoutGroup* bar = _downBtnsLayout.Get()) {
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(bar->GetGameObject()->GetRectTransform());
        }
    };
    for (int i = 0; i < kRelayoutCount; ++i) {
        co_await engine::WaitForSeconds(kRelayoutInterval);
        relayout();
    }
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    relayout();
}

engine::Coroutine UIMainPage::ShopJumpLater()
{
    // The wait lets a shop panel that was created and initialised in this frame settle before it
    // is scrolled.
    co_await engine::WaitForEndOfFrame();
    // A tab switch can start this coroutine twice, once for the tab going off and once for the one
    // coming on. The first to arrive here jumps and clears the flag, and the second finds nothing
    // to do.
    if (_needJump) {
        if (UIShopWindow* shop = _shopGo.Get()) {
            shop->JumpNode(_jumpType);
        }
        // Cleared even without a shop panel, so that a failed jump does not fire at some later tab
        // change.
        _needJump = false;
    }
}

void UIMainPage::OnJumpShopGoods(const BaseEventArgs& args)
{
    // An event that does not carry a GoodsType is ignored before any window is closed.
    const auto* jump = dynamic_cast<const EventArgsOne<GoodsType>*>(&args);
    if (jump == nullptr) {
        return;
    }
    CloseAllWindow();
    // Flag and target are set before the toggle is touched, because switching it on leads through
    // OnToggleChanged to ShopJumpLater, which reads both.
    _needJump = true;
    _jumpType = jump->param1;
    engine::Toggle* store = _storeToggle.Get();
    if (store != nullptr && store->IsOn()) {
        // A store tab that is already on would report no change, and OnToggleChanged would not
        // run, so the jump is started directly.
        StartCoroutine(ShopJumpLater());
    } else if (store != nullptr) {
        store->SetIsOn(true);
    }
}

void UIMainPage::OnOpenMilitaryWindow(const BaseEventArgs&)
{
    CloseAllWindow();
    if (UIController* ui = UIController::Instance()) {
        ui->OpenWindow<UIMilitaryWindow>(UIPrefabPath::UI_MilitaryWindow.str(), std::any(), false, false, false);
    }
}

void UIMainPage::OnJumpSniper()
{
    if (engine::Toggle* toggle = _jujiToggle.Get()) {
        toggle->SetIsOn(true);
    }
}

void UIMainPage::OnJumpWeaponUpgrade()
{
    if (engine::Toggle* toggle = _weaponToggle.Get()) {
        toggle->SetIsOn(true);
    }
}

void UIMainPage::OnJumpMilitaryUpWindow()
{
    if (UIController* ui = UIController::Instance()) {
        ui->OpenWindow<UIMilitaryUpWindow>(UIPrefabPath::UI_MilitaryUpWindow.str(), std::any(), false, false, false);
    }
}

void UIMainPage::ClearChilds(engine::Transform* parent)
{
    if (parent == nullptr) {
        return;
    }
    // Counts down so that the remaining indices stay right even if a destroyed child leaves its
    // parent at once.
    for (int i = parent->ChildCount() - 1; i >= 0; --i) {
        engine::Object::Destroy(parent->GetChild(i)->GetGameObject());
    }
}

// Selects the weapon that suits the player's current stage: the sniper weapon for Snipe, the
// machine gun for Defense and Copter, the ordinary one otherwise. A stage without a row counts as
// Normal. InitPage and the Play tab call it too, with no window closing, so that a weapon picked
// for viewing elsewhere gives way to the one the stage uses.
void UIMainPage::OnWeaponWindowClose()
{
    PlayerMgr& player = PlayerMgr::Instance();
    const auto stage = StageMgr::Instance().GetStageConfig(player.CurrentStageId());
    const StageType type = stage != nullptr ? stage->stageType : StageType::Normal;
    int weaponId = player.EquipWeaponId();
    if (type == StageType::Snipe) {
        weaponId = player.EquipSnipeWeaponId();
    } else if (type == StageType::Defense || type == StageType::Copter) {
        weaponId = player.EquipMachineGunId();
    }
    WeaponCtrl::Instance().OnWeaponSelected(weaponId);
}

// --- locks ---

void UIMainPage::InitLock()
{
    const ConstantConfig& constants = MainPageTexts::Constants();
    const int stageNum = PlayerMgr::Instance().CurrentStageNum();
    const std::pair<engine::Ref<engine::GameObject>*, std::pair<engine::Ref<MyTMP>*, int>> locks[] = {
        {&_shopLock, {&_shopLockText, constants.unlockShopRequireLevel}},
        {&_weaponLock, {&_weaponLockText, constants.unlockWeaponRequireLevel}},
        {&_snipeLock, {&_snipeLockText, constants.unlockSnipeRequireLevel}},
        {&_lockLock, {&_rankLockText, constants.unlockRankRequireLevel}},
    };
    for (const auto& [lock, label] : locks) {
        // The required level itself is still locked: with a level of 5 the cover stays through
        // stage number 5 and goes at 6. The label names 5, the mission to clear.
        SetShown(lock->Get(), label.second >= stageNum);
        const std::string level = std::to_string(label.second);
        MainPageTexts::Show(label.first->Get(),
                            [level] { return MainPageTexts::LanguageFormat(kMissionTextId, level); });
    }
}

// Names the first stage number at which the tab is open, one above the constant, to agree with the
// comparison in InitLock: a level of 5 gives 6. The rank tip carries no number, and the Play tab
// has no lock.
void UIMainPage::ShowLockTip(MainPageDownToggleType type)
{
    const ConstantConfig& constants = MainPageTexts::Constants();
    switch (type) {
    case MainPageDownToggleType::Store:
        ShowTip(MainPageTexts::LanguageFormat(kShopLockTipId, std::to_string(constants.unlockShopRequireLevel + 1)));
        break;
    case MainPageDownToggleType::Weapon:
        ShowTip(
            MainPageTexts::LanguageFormat(kWeaponLockTipId, std::to_string(constants.unlockWeaponRequireLevel + 1)));
        break;
    case MainPageDownToggleType::Juji:
        ShowTip(MainPageTexts::LanguageFormat(kSnipeLockTipId, std::to_string(constants.unlockSnipeRequireLevel + 1)));
        break;
    case MainPageDownToggleType::Rank:
        ShowTip(Language(kRankLockTipId));
        break;
    case MainPageDownToggleType::Play:
        break;
    }
}

// --- stage list, chapter arrows and map ---

void UIMainPage::ShadeListEdges()
{
    ScrollRectEx* list = _lvScrollEx.Get();
    engine::RectTransform* content = list != nullptr ? list->_content.Get() : nullptr;
    // This runs every frame, so a list that is hidden or has no content is left before any work is
    // done.
    if (content == nullptr || !list->GetGameObject()->ActiveInHierarchy()) {
        return;
    }
    // The images are looked up by child name until at least one is found. Either may be missing,
    // and the loop below skips it.
    if (_lvFadeLeft.Get() == nullptr && _lvFadeRight.Get() == nullptr) {
        auto find = [list](const char* name) -> engine::Image* {
            engine::Transform* t = list->GetTransform()->Find(name);
            return t != nullptr ? t->GetGameObject()->GetComponent<engine::Image>() : nullptr;
        };
        _lvFadeLeft = find("FadeLeft");
        _lvFadeRight = find("FadeRight");
    }
    // Cells 1 to count hold the stages; 0 and count + 1 are the blank ends.
    const float step = static_cast<float>(list->cellWidth + list->cellPadiding);
    // World x of the first stage's left edge and, below, of the last stage's right edge; going
    // through the content's transform makes both follow the scrolling. With cells 200 wide, 20
    // apart and 3 stages, the step is 220 and the stages span 220 to 860 in the content's own
    // space.
    const float stagesFrom = content->TransformPoint(engine::Vector3(step, 0.0f, 0.0f)).x;
    const float stagesTo =
        content->TransformPoint(engine::Vector3(step * static_cast<float>(_lvStageCount) + list->cellWidth, 0.0f, 0.0f))
            .x;
    for (engine::Image* fade : {_lvFadeLeft.Get(), _lvFadeRight.Get()}) {
        if (fade == nullptr) {
            continue;
        }
        std::array<engine::Vector3, 4> corners;
        fade->GetGameObject()->GetRectTransform()->GetWorldCorners(corners);
        // Taking the smaller and larger x keeps `from` below `to` even when the image is mirrored
        // by a negative scale.
        const float from = std::min(corners[0].x, corners[2].x);
        const float to = std::max(corners[0].x, corners[2].x);
        // The share of the fade's width that lies over stages becomes its opacity. A fade from 0
        // to 100 with stages starting at 60 gives 40 / 100 = 0.4; one wholly over a blank end
        // gives a negative share, clamped to 0. The test for `to > from` also prevents a division
        // by zero.
        const float covered =
            _lvStageCount > 0 && to > from
                ? std::clamp((std::min(to, stagesTo) - std::max(from, stagesFrom)) / (to - from), 0.0f, 1.0f)
                : 0.0f;
        engine::Color color = fade->GetColor();
        // The colour is written only when the opacity differs, which spares the image a write on
        // frames where nothing has moved.
        if (color.a != covered) {
            color.a = covered;
            fade->SetColor(color);
        }
    }
}

// Redraws all that depends on the chosen chapter: titles, lock text, stage list and map. It runs
// when the page is filled and again on each chapter choice, so it must set both the shown and the
// hidden state of every widget it touches.
void UIMainPage::InitLevel()
{
    PlayerMgr& player = PlayerMgr::Instance();
    const MainPageStages state = MainPageStages::Now();
    const std::string chapter = std::to_string(state.chooseChapter);
    const std::string previous = std::to_string(state.chooseChapter - 1);
    MainPageTexts::Show(_chapterText.Get(),
                        [chapter] { return MainPageTexts::LanguageFormat(kChapterTextId, chapter); });
    MainPageTexts::Show(_lockText.Get(),
                        [previous] { return MainPageTexts::LanguageFormat(kChapterLockTextId, previous); });

    // The list and the title follow the stage with CurrentStageId. This is looked up apart from
    // state.curIndex, which follows CurrentStageNum and can name another stage.
    const int index = StageMgr::Instance().GetStageIndexOfChapterConfig(state.chooseChapter, player.CurrentStageId());
    // ShadeListEdges reads this every frame to find where the stages end.
    _lvStageCount = state.count;
    if (ScrollRectEx* list = _lvScrollEx.Get()) {
        // Built while shown, so that its cells lay out; a chapter not reached hides it afterwards.
        list->GetGameObject()->SetActive(true);
        // Two more cells than stages, for the blank one at each end: 10 stages take 12 cells, and
        // the stage at position 0 sits in cell 1. SelectedStage takes that 1 off again.
        list->viewCount = state.count + 2;
        list->UpdateContne(state.count + 2);
        list->SetToIndex(index, 0);
        // Called by hand, without event data, so that the list goes through the same ending as
        // after a real drag.
        list->OnEndDrag(nullptr);
        list->GetGameObject()->SetActive(state.currentChapter >= state.chooseChapter);
    }
    SetShown(_lockText, state.currentChapter < state.chooseChapter);
    InitMap(player.CurrentStageId());

    const auto chapterRow = ChapterConfigMgr::Instance().GetChapterConfig(state.chooseChapter);
    if (chapterRow == nullptr) {
        engine::Log::Error("The chapter " + chapter + " has no row in the chapter table: its title is hidden.");
    }
    SetShown(_text_round, chapterRow != nullptr);
    SetShown(_text_chapter, chapterRow != nullptr);
    if (chapterRow != nullptr) {
        if (MyTMP* round = _text_round.Get()) {
            // Set directly and not through MainPageTexts::Show, because Show writes with the base
            // SetText while this label needs SetFormatText. The Ref guards against a label that is
            // gone when the action runs again.
            round->SetFontAction(engine::Action<>([ref = engine::Ref<MyTMP>(round), value = chapterRow->round] {
                if (MyTMP* label = ref.Get()) {
                    label->SetFormatText(std::to_string(value));
                }
            }));
        }
        // The chapter's title in the language's own word order, then its progress.
        const std::string uiChapter = std::to_string(chapterRow->uiChapter);
        // The index counts from 0, so index 4 of 20 stages reads (5/20), and an index of -1 reads
        // (0/20).
        const std::string progress = engine::Format(" ({0}/{1})", index + 1, state.count);
        MainPageTexts::Show(_text_chapter.Get(), [uiChapter, progress] {
            return engine::Format("{0}{1}", MainPageTexts::LanguageFormat(kChapterTextId, uiChapter), progress);
        });
    }
}

// `curLv` is a stage id, not a mission number. Only the first map item is filled; without one the
// texts stay as they are and just the marker is started.
void UIMainPage::InitMap(int curLv)
{
    const MainPageStages state = MainPageStages::Now();
    if (!_mapItems.empty()) {
        if (UIMainPageMapItem* map = _mapItems.front().Get()) {
            map->InitData();
        }
        const auto first = StageMgr::Instance().GetFirstStageInChapter(state.chooseChapter);
        // 0 stands for no name; the text below then leaves the name empty instead of asking for a
        // language text.
        const int nameId = first != nullptr ? first->chapterNameId : 0;
        // A chapter left behind reads whole, one not reached yet reads empty.
        int reached = std::clamp(state.curIndex + 1, 0, state.count + 1);
        // curIndex is -1 for any chapter that does not hold the furthest stage, so the clamp alone
        // would show a finished chapter as 0. In the current chapter curIndex 4 of 20 reads 5/20.
        if (state.chooseChapter < state.currentChapter) {
            reached = state.count;
        } else if (state.chooseChapter > state.currentChapter) {
            reached = 0;
        }
        const int count = state.count;
        MainPageTexts::Show(_mapChapterText.Get(), [nameId, reached, count] {
            return engine::Format("{0} <color=#FEEA05>({1}/{2})</color>", nameId != 0 ? Language(nameId) : "", reached,
                                  count);
        });
        // Counts through the whole stage table from 1, unlike the position within the chapter
        // shown above.
        const std::string number = std::to_string(StageMgr::Instance().GetStageIndexOfTotalConfig(curLv) + 1);
        MainPageTexts::Show(_lvChapterText.Get(),
                            [number] { return MainPageTexts::LanguageFormat(kMissionTextId, number); });
    }
    StartMarker(curLv);
}

void UIMainPage::StartMarker(int stageId)
{
    // Only the latest request may move the marker: without the stop, a quick second drag would let
    // the first stage's wait end later and put its marker and texts up in between.
    StopCoroutine(_markerRoutine);
    _markerRoutine = StartCoroutine(MarkerLater(stageId));
}

engine::Coroutine UIMainPage::MarkerLater(int stageId)
{
    // MoveMarker copies an icon's world position once, so it has to run after the map has had time
    // to take its place.
    co_await engine::WaitForSeconds(kMarkerDelay);
    MoveMarker(stageId);
}

void UIMainPage::MoveMarker(int stageId)
{
    const MainPageStages state = MainPageStages::Now();
    const bool reached = state.currentChapter >= state.chooseChapter;
    SetShown(_chooseImg, reached);
    SetShown(_lvTypeText, reached);
    engine::Image* icon = nullptr;
    if (!_mapItems.empty() && _mapItems.front().Get() != nullptr) {
        // Gives the icon of this stage on the map, if there is one; the marker is placed on it
        // below.
        icon = _mapItems.front()->GetCurLvImage(stageId);
    }
    if (engine::Image* marker = _chooseImg.Get()) {
        // Hidden even in a reached chapter, because otherwise the marker would stay on the icon of
        // the stage before.
        if (icon == nullptr) {
            marker->GetGameObject()->SetActive(false);
        } else {
            marker->GetTransform()->SetPosition(icon->GetTransform()->Position());
        }
    }
    const auto stage = StageMgr::Instance().GetStageConfig(stageId);
    if (stage != nullptr) {
        // The type's value is added to the first id, so the language texts must follow the order
        // of StageType: a type with value 2 reads text 3102.
        const int id = kStageTypeTextId + static_cast<int>(stage->stageType);
        MainPageTexts::Show(_lvTypeText.Get(), [id] { return Language(id); });
        // The mission's number beside its type names the same stage.
        const std::string number = std::to_string(StageMgr::Instance().GetStageIndexOfTotalConfig(stageId) + 1);
        MainPageTexts::Show(_lvChapterText.Get(),
                            [number] { return MainPageTexts::LanguageFormat(kMissionTextId, number); });
    }
}

// The stage in the list's current cell, within the chosen chapter. Cell 1 holds position 0, hence
// the 1 taken off. The result may be null, and both callers test for it.
std::shared_ptr<const StageConfig> UIMainPage::SelectedStage() const
{
    const ScrollRectEx* list = _lvScrollEx.Get();
    if (list == nullptr) {
        return nullptr;
    }
    return StageMgr::Instance().GetStageConfigByIndex(PlayerMgr::Instance().ChooseChapter(), list->CurIndex() - 1);
}

void UIMainPage::OnScrollDragEnd(const BaseEventArgs&)
{
    // Both are hidden first, so that neither stays up when no stage is selected.
    SetShown(_backMission_left, false);
    SetShown(_backMission_right, false);
    const auto stage = SelectedStage();
    if (stage == nullptr) {
        return;
    }
    StartMarker(stage->id);
    const int n = StageMgr::Instance().GetStageIndexOfTotalConfig(stage->id) + 1;
    const int current = PlayerMgr::Instance().CurrentStageNum();
    // With the current number at 12, a list resting on mission 9 shows the left button, one on 14
    // the right button, and one on 12 neither. Both buttons lead to OnBackMissionClick.
    SetShown(_backMission_left, n < current);
    SetShown(_backMission_right, n > current);
}

void UIMainPage::OnBackMissionClick()
{
    PlayerMgr& player = PlayerMgr::Instance();
    const StageMgr& stages = StageMgr::Instance();
    const auto current = stages.GetStageConfigByNum(player.CurrentStageNum());
    if (current == nullptr) {
        return;
    }
    // The way back leads to the current stage, in its own chapter: a list showing another chapter comes back to it
    // first.
    if (player.ChooseChapter() != player.CurrentChapter()) {
        player.SetChooseChapter(player.CurrentChapter());
    }
    // Comes after the chapter change because InitLevel, which answers a chapter choice, sets the
    // list by CurrentStageId. The list has to end at the stage of CurrentStageNum instead.
    if (ScrollRectEx* list = _lvScrollEx.Get()) {
        list->SetToIndex(stages.GetStageIndexOfChapterConfig(player.CurrentChapter(), current->id), 0);
        list->OnEndDrag(nullptr);
    }
}

void UIMainPage::OnLeftBtnClick()
{
    PlayerMgr::Instance().ChangeChapter(-1);
}

void UIMainPage::OnRightBtnClick()
{
    PlayerMgr::Instance().ChangeChapter(1);
}

// The redraw hangs on this event, so the arrow handlers only change the chapter in PlayerMgr and
// touch no widgets.
void UIMainPage::OnChapterChoose(const BaseEventArgs&)
{
    InitLevel();
}

// --- start ---

void UIMainPage::OnStartBtnClick()
{
    PlayerMgr& player = PlayerMgr::Instance();
    // Until ShowFinger_102 is complete a press ends the step ClickStartBtn_101; after that
    // OnStartBtnGuide handles it. The guide comes before StartStage, which may leave the lobby.
    if (player.IsCompleteGuide(GuideType::ShowFinger_102)) {
        OnStartBtnGuide();
    } else {
        player.OverGuideType(GuideType::ClickStartBtn_101, true);
    }
    // With no stage in the current cell the press starts nothing.
    if (const auto stage = SelectedStage()) {
        StartStage(*stage);
    }
}

// Returns true once the stage is being entered. Any stage up to the player's furthest may be
// started, so earlier ones can be replayed.
bool UIMainPage::StartStage(const StageConfig& stage)
{
    const int i = StageMgr::Instance().GetStageIndexOfTotalConfig(stage.id);
    // `i` counts from 0 and the stage number from 1: at number 5 the indices 0 to 4 are open and 5
    // brings the tip.
    if (PlayerMgr::Instance().CurrentStageNum() - 1 < i) {
        ShowTip(Language(kStageAheadTipId));
        return false;
    }
    // A negative index passes the test above, so it needs this one of its own.
    if (i < 0) {
        engine::Log::Error("不能进入");
        return false;
    }
    EnterStage(stage);
    return true;
}

// Records the stage with the player and the game before the procedure changes, because EnterGame
// is where the game takes over and it must find the mode, type and id already set.
void UIMainPage::EnterStage(const StageConfig& stage)
{
    PlayerMgr& player = PlayerMgr::Instance();
    player.PlayDataLvs(stage.id);
    player.ChangeStage(stage.id);
    GameCtrl& game = GameCtrl::Instance();
    // Set explicitly because the mode may still be BountyQuest from an earlier game, and
    // AfterPageOpen reads it to decide about the bounty reward.
    game.SetGameMode(GameMode::Normal);
    game.SetCurrentStageTypeAndId(stage.stageType, stage.id);
    game.ChangeProcedure(GameProcedureState::EnterGame);
}

} // namespace Tarnwood
