#pragma once

#include "core/numbers/Long2.h"
#include "core/types/GameTypes.h"
#include "core/update/TimerEvent.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Coroutine.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/events/EventData.h"
#include "screens/lobby/main/MainPageDownToggleType.h"
#include "ui/panels/UIPage.h"

#include <any>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
class HorizontalLayoutGroup;
class Image;
class Material;
class Prefab;
class RawImage;
class RectTransform;
class Slider;
class PointerEventData;
class Toggle;
class Transform;
} // namespace engine
class DownTimeText;
class MyButton;
class MyTMP;
class ScrollRectEx;
namespace UIFramework {
class RedDotItem;
}

namespace Tarnwood {

class BaseEventArgs;
class UIFxFingerClick;
class UIMainPageBoxItem;
class UIMainPageMapItem;
class UIOfferTaskWindow;
class UIRankPanel;
class UIShopWindow;
class UITaskRewardItem;
class UIWeaponWindow_New;
class ViewPlayerController;
class WeaponData;
struct StageConfig;

/// The lobby's one full-screen page (template "Prefabs/UI/UIMainPage/UIMainPage"), opened every time the lobby is
/// entered. Top: the military rank, the money and gold counters, settings, the battle-pass row, the gold-for-advert
/// button and the main task. Middle: the chosen chapter's map and its stage list (the centred cell is the selected
/// stage), the 3D role and weapon images and the shortcut buttons. Bottom: the treasure-box slots and a bar of five
/// tabs (Store, Weapon, Play, Special Ops, Rank) whose panels are made under `_allPanelGo` on first use and then only
/// shown and hidden; the Play tab, while on, is the start button. The page also runs the lobby's tutorial steps.
///
/// Events are subscribed when the page is created and dropped when it is destroyed, with its timers. Main thread
/// only.
class UIMainPage : public UIPage
{
public:
    /// Seconds between the bottom bar's re-layouts after a tab change, and how many.
    static constexpr float kRelayoutInterval = 0.05f;
    static constexpr int kRelayoutCount = 6;
    /// Seconds before the map marker moves onto the selected stage.
    static constexpr float kMarkerDelay = 0.1f;
    /// Seconds (unscaled) before the play finger shows once armed.
    static constexpr float kPlayFingerDelay = 3.0f;
    /// Seconds (unscaled) before the Special Ops window opens during the tutorial.
    static constexpr float kNewModeDelay = 0.7f;
    /// The advert placement of the gold button.
    static constexpr const char* kGainGoldPlacement = "MainPageGainGold";

    // --- bottom tabs and panels ---
    engine::Ref<engine::Toggle> _storeToggle;
    engine::Ref<engine::Toggle> _weaponToggle;
    engine::Ref<engine::Toggle> _playToggle;
    engine::Ref<engine::Toggle> _jujiToggle;
    engine::Ref<engine::Toggle> _rankToggle;
    engine::Ref<engine::HorizontalLayoutGroup> _downBtnsLayout;
    /// The parent of the tab panels.
    engine::Ref<engine::Transform> _allPanelGo;
    /// The tab panels' templates.
    std::shared_ptr<engine::Prefab> _shopPanel;
    std::shared_ptr<engine::Prefab> _weaponPanel;
    std::shared_ptr<engine::Prefab> _offerTaskPanel;
    std::shared_ptr<engine::Prefab> _rankPanel;
    /// The part of the play view shown only past the shop's level.
    engine::Ref<engine::GameObject> _fightGo;
    /// The controls shown only past the shop's level.
    engine::Ref<engine::GameObject> _allGo;
    /// Locks of the Store, Weapon, Special Ops and Rank tabs, and their labels.
    engine::Ref<engine::GameObject> _shopLock;
    engine::Ref<engine::GameObject> _weaponLock;
    engine::Ref<engine::GameObject> _snipeLock;
    engine::Ref<engine::GameObject> _lockLock;
    engine::Ref<MyTMP> _shopLockText;
    engine::Ref<MyTMP> _weaponLockText;
    engine::Ref<MyTMP> _snipeLockText;
    engine::Ref<MyTMP> _rankLockText;

    // --- stage list, chapter and map ---
    engine::Ref<ScrollRectEx> _lvScrollEx;
    engine::Ref<MyTMP> _chapterText;
    engine::Ref<MyTMP> _lockText;
    engine::Ref<MyTMP> _text_chapter;
    engine::Ref<MyTMP> _text_round;
    engine::Ref<MyTMP> _mapChapterText;
    engine::Ref<MyTMP> _lvTypeText;
    engine::Ref<MyTMP> _lvChapterText;
    engine::Ref<MyButton> _leftBtn;
    engine::Ref<MyButton> _rightBtn;
    engine::Ref<MyButton> _backMission_left;
    engine::Ref<MyButton> _backMission_right;
    std::vector<engine::Ref<UIMainPageMapItem>> _mapItems;
    /// Marks the selected stage on the map.
    engine::Ref<engine::Image> _chooseImg;
    /// The start button (on the Play tab).
    engine::Ref<MyButton> _startBtn;
    /// The treasure-box slots.
    std::vector<engine::Ref<UIMainPageBoxItem>> _items;

    // --- counters ---
    engine::Ref<engine::GameObject> _moneyBg;
    engine::Ref<engine::GameObject> _goldBg;
    engine::Ref<engine::Image> _moneyImg;
    engine::Ref<engine::Image> _goldImg;
    engine::Ref<MyTMP> _moneyText;
    engine::Ref<MyTMP> _goldText;
    engine::Ref<MyButton> _addMoneyBtn;
    engine::Ref<MyButton> _addGoldBtn;

    // --- gold for adverts ---
    engine::Ref<MyButton> _gainGoldBtn;
    engine::Ref<engine::GameObject> _gainGoldBtn_canWatch;
    engine::Ref<engine::GameObject> _gainGoldBtn_notWatch;
    engine::Ref<MyTMP> _gainGoldBtn_costText;
    engine::Ref<DownTimeText> _gainGoldBtn_timeText;

    // --- shortcut buttons ---
    engine::Ref<MyButton> _settingBtn;
    engine::Ref<MyButton> _taskBtn;
    engine::Ref<MyButton> _battleTaskBtn;
    engine::Ref<MyButton> _rankBtn;
    engine::Ref<MyButton> _trunBtn;
    engine::Ref<MyButton> _battleBtn;
    engine::Ref<MyButton> _bagBtn;
    engine::Ref<MyButton> _signInBtn;
    engine::Ref<MyButton> _weaponBtn;

    // --- badges ---
    engine::Ref<UIFramework::RedDotItem> _signInRedDotItem;
    engine::Ref<UIFramework::RedDotItem> _shopDotItem;
    engine::Ref<UIFramework::RedDotItem> _taskDotItem;
    engine::Ref<UIFramework::RedDotItem> _battleDotItem;
    engine::Ref<UIFramework::RedDotItem> _weaponDotItem;
    engine::Ref<UIFramework::RedDotItem> _gainGoldDotItem;
    engine::Ref<UIFramework::RedDotItem> _weaponDotItem2;
    engine::Ref<UIFramework::RedDotItem> _mainPageDotItem;
    engine::Ref<UIFramework::RedDotItem> _jujiDotItem;
    engine::Ref<UIFramework::RedDotItem> _sniperDotItem;
    engine::Ref<UIFramework::RedDotItem> _rankDotItem;
    engine::Ref<UIFramework::RedDotItem> _trunDotItem;
    engine::Ref<UIFramework::RedDotItem> _redDotItem_rankToggle;
    engine::Ref<UIFramework::RedDotItem> _redDotItem_battleTask;
    /// The second sign-in marker (shown while day 2 is unclaimed).
    engine::Ref<engine::Transform> _signInRedDotItem2;

    // --- main-task row ---
    engine::Ref<MyButton> _taskBtn_mainTask;
    engine::Ref<engine::Image> _icon_mainTask;
    engine::Ref<MyTMP> _nameText_mainTask;
    engine::Ref<MyTMP> _progressSliderText_mainTask;
    engine::Ref<engine::Slider> _progressSlider_mainTask;
    engine::Ref<engine::GameObject> _claimGo;
    engine::Ref<UITaskRewardItem> _rewardItem;
    /// The highlight put on the Play tab's image while the main task points at the start button.
    std::shared_ptr<engine::Material> _lightMat;
    engine::Ref<engine::Image> _playToggleOnImg;

    // --- military and battle-pass rows ---
    engine::Ref<engine::Image> _militaryIcon;
    engine::Ref<MyTMP> _militaryText;
    engine::Ref<engine::Slider> _militarySlider;
    engine::Ref<engine::Slider> _progressSlider_battle;
    engine::Ref<MyTMP> _progressText_battle;
    engine::Ref<MyTMP> _curLvText_battle;

    // --- previews and the tutorial's marks ---
    /// The role's image (tag "RoleTexture"); the coin flights of a battle's reward start there.
    engine::Ref<engine::RawImage> _roleImg;
    /// The weapon's image (tag "WeaponTexture").
    engine::Ref<engine::RawImage> _weaponImg;
    /// Degrees the previews turn for a drag across the whole screen's width.
    float rotateSpeed = 200.0f;
    /// The play finger, which points at the start button.
    engine::Ref<engine::GameObject> _playFingerGo;
    /// The Special Ops tab's icon: the tutorial's target and the end of the new-mode window's flight.
    engine::Ref<engine::Image> _jujiImg;

    /// Binds the buttons, tabs and tap targets, subscribes the page's events and its after-open step.
    void Awake() override;
    /// The back key.
    void Update() override;
    /// Drops the events and stops the timers.
    void OnDestroy() override;
    /// Fills the page on every opening (the argument is not used).
    void InitPage(const std::any& args) override;

    // --- tabs ---
    /// The five tabs' common handler.
    void OnToggleChanged(bool isOn, MainPageDownToggleType type);
    /// Turns the Special Ops tab on.
    void OnJumpSniper();
    /// Turns the Weapon tab on.
    void OnJumpWeaponUpgrade();
    /// Opens the rank-rise window.
    void OnJumpMilitaryUpWindow();
    /// The Special Ops tab.
    engine::Toggle* JujiToggle() const { return _jujiToggle.Get(); }
    /// Destroys every child of `parent`, the last one first.
    static void ClearChilds(engine::Transform* parent);
    /// The tab shown.
    MainPageDownToggleType CurrentWindowType() const { return _currentWindowType; }
    /// A shop jump waits for the end of the frame.
    bool NeedJump() const { return _needJump; }
    /// The tab panels, once made.
    UIShopWindow* ShopGo() const { return _shopGo.Get(); }
    UIWeaponWindow_New* WeaponGo() const { return _weaponGo.Get(); }
    UIOfferTaskWindow* OfferTaskGo() const { return _offerTaskGo.Get(); }
    UIRankPanel* RankGo() const { return _rankGo.Get(); }

    // --- stage list and start ---
    /// Draws the chosen chapter's stage list and centres the selected stage.
    void InitLevel();
    /// Shows each end fade of the stage list only as far as stage cells lie under it, so that a blank end cell
    /// leaves the lobby behind it clear.
    void ShadeListEdges();
    /// Draws the map for stage `curLv`.
    void InitMap(int curLv);
    /// The stage of the centred cell, or null.
    std::shared_ptr<const StageConfig> SelectedStage() const;
    /// The start button: enters the selected stage.
    void OnStartBtnClick();
    /// The start's checks and road for `stage`: a stage beyond the player's progress shows a tip, one the stage
    /// table lacks is logged; otherwise EnterStage. Whether the stage was entered.
    static bool StartStage(const StageConfig& stage);
    /// The start's road into a battle, for any caller that enters a normal stage: the "level" analytics, the stage
    /// selected in the record, the normal mode, the stage's type and id, and the enter-game procedure.
    static void EnterStage(const StageConfig& stage);
    /// Chapter arrows.
    void OnLeftBtnClick();
    void OnRightBtnClick();
    /// Back buttons: return the list to the player's current stage.
    void OnBackMissionClick();

    // --- counters, rows and buttons ---
    /// The gold counter.
    void UpdateGold(const BaseEventArgs& args);
    /// The money counter (with a change: its count-down).
    void UpdateMoney(const BaseEventArgs& args);
    /// The money counter without a change.
    void UpdateMoney();
    /// Draws the gold-for-advert button for the time since its last reward.
    void InitGainGoldBtn();
    /// Restarts the one-second badge timer.
    void StartGoldTimer();
    /// The gold-for-advert press.
    void OnGainGoldBtnClick();
    /// Flies the last battle's rewards into their counters.
    void PlayCoinEffect();
    /// Tells the coin flights where the counters are (`battleImg` for military points, else the rank icon).
    void InitUIFxRect(engine::RectTransform* battleImg);
    /// The main-task row.
    void InitMainTask();
    /// Its press.
    void OnMainTaskBtnClick();
    /// The military row.
    void InitMilitary();
    /// The battle-pass button and row.
    void InitBattleBtn();
    /// The battle-pass row.
    void InitBattleInfo();
    /// Refreshes the battle-pass shortcut's badge.
    void CheckBattleTaskRedDot();
    /// Fills the treasure-box slots.
    void InitBoxItems();
    /// Shortcut buttons.
    void OnSettingBtnClick();
    void OnTaskBtnClick();
    void OnBattleTaskBtnClick();
    void OnRankBtnClick();
    void OnTrunBtnClick();
    void OnBagBtnClick();
    void OnSignInBtnClick();
    void OnWeaponBtnClick();
    void OnBattleBtnClick();
    /// The money and gold add buttons and counters.
    void OnAddMoneyClick();
    void OnAddGoldClick();

    // --- role and weapon previews ---
    /// Takes the preview's figure and shows the previews in the two images, then UpdateDate.
    void CreatRole();
    /// Shows the selected weapon: in the figure's hands and as the lone weapon, which starts spinning.
    void UpdateDate();
    /// The same as UpdateDate.
    void UpdateWeapon();
    /// Takes the selected weapon's lobby model and starts its spin.
    void CreateWeapon();
    /// Spins the weapon model about its vertical axis, one turn every `weaponRotateTime` seconds, for ever.
    void StartWeaponAnim();
    /// Stops the spin where it is.
    void StopWeaponAnim();
    /// The drag on the UI route: begin, move and end (screen pixels).
    void OnPreviewTouchBegin(engine::Vector2 position);
    void OnPreviewTouchMove(engine::Vector2 position);
    void OnPreviewTouchEnd(engine::Vector2 position);
    /// The figure, the weapon model and the weapon shown, or null.
    ViewPlayerController* ViewPlayer() const;
    engine::Transform* WeaponModel() const { return _weapon.Get(); }
    const std::shared_ptr<WeaponData>& Data() const { return _data; }
    /// The weapon's spin (dead while it stands still).
    const engine::tween::Tween& WeaponAnimTweener() const { return _weaponAnimTweener; }
    /// Where the last drag step ended.
    engine::Vector2 LastMousePosition() const { return lastMousePosition; }

    // --- tutorial ---
    /// The lobby's tutorial on every opening.
    void InitGuide();
    /// The chain of steps on a step's end.
    void OnGuideEnd(const BaseEventArgs& args);
    /// Steps that end at the weapon button or the Weapon tab.
    void OnWeaponBtnGuideClick();
    /// Steps that end at the start button.
    void OnStartBtnGuide();
    /// Steps that end when the Play tab turns on.
    void OnPlayToggleClick();
    /// Steps that end when the Special Ops tab turns on.
    void OnJujiToggleClick();
    /// Shows the play finger after its delay.
    void ArmPlayFinger();
    /// Hides the play finger and stops its timer.
    void HidePlayFinger();

    ENGINE_FIELDS_DERIVED(UIMainPage, UIPage, _storeToggle, _weaponToggle, _playToggle, _jujiToggle, _rankToggle,
                          _downBtnsLayout, _allPanelGo, _shopPanel, _weaponPanel, _offerTaskPanel, _rankPanel, _fightGo,
                          _allGo, _shopLock, _weaponLock, _snipeLock, _lockLock, _shopLockText, _weaponLockText,
                          _snipeLockText, _rankLockText, _lvScrollEx, _chapterText, _lockText, _text_chapter,
                          _text_round, _mapChapterText, _lvTypeText, _lvChapterText, _leftBtn, _rightBtn,
                          _backMission_left, _backMission_right, _mapItems, _chooseImg, _startBtn, _items, _moneyBg,
                          _goldBg, _moneyImg, _goldImg, _moneyText, _goldText, _addMoneyBtn, _addGoldBtn, _gainGoldBtn,
                          _gainGoldBtn_canWatch, _gainGoldBtn_notWatch, _gainGoldBtn_costText, _gainGoldBtn_timeText,
                          _settingBtn, _taskBtn, _battleTaskBtn, _rankBtn, _trunBtn, _battleBtn, _bagBtn, _signInBtn,
                          _weaponBtn, _signInRedDotItem, _shopDotItem, _taskDotItem, _battleDotItem, _weaponDotItem,
                          _gainGoldDotItem, _weaponDotItem2, _mainPageDotItem, _jujiDotItem, _sniperDotItem,
                          _rankDotItem, _trunDotItem, _redDotItem_rankToggle, _redDotItem_battleTask,
                          _signInRedDotItem2, _taskBtn_mainTask, _icon_mainTask, _nameText_mainTask,
                          _progressSliderText_mainTask, _progressSlider_mainTask, _claimGo, _rewardItem, _lightMat,
                          _playToggleOnImg, _militaryIcon, _militaryText, _militarySlider, _progressSlider_battle,
                          _progressText_battle, _curLvText_battle, _roleImg, _weaponImg, rotateSpeed, _playFingerGo,
                          _jujiImg)

private:
    // Events of the page (subscribed in Awake).
    void OnMilitaryChanged(const BaseEventArgs& args);
    void OnBattlePointChanged(const BaseEventArgs& args);
    void OnShopBadgeEvent(const BaseEventArgs& args);
    void OnWeaponUpgradeBadgeEvent(const BaseEventArgs& args);
    void OnWeaponUnlockBadgeEvent(const BaseEventArgs& args);
    void OnTaskGainReward(const BaseEventArgs& args);
    void OnMainTaskEvent(const BaseEventArgs& args);
    void OnSignInGainReward(const BaseEventArgs& args);
    void OnChapterChoose(const BaseEventArgs& args);
    void OnBattleGainReward(const BaseEventArgs& args);
    void OnRankingGainReward(const BaseEventArgs& args);
    void OnTrunReward(const BaseEventArgs& args);
    void OnBoxGainReward(const BaseEventArgs& args);
    void OnScrollDragEnd(const BaseEventArgs& args);
    void OnJumpShopGoods(const BaseEventArgs& args);
    void OnOpenMilitaryWindow(const BaseEventArgs& args);
    void OnWeaponShown(const BaseEventArgs& args);
    void OnWeaponUpgradePreview(const BaseEventArgs& args);
    void Subscribe(bool on);
    void ListenToDrag(bool on);

    /// What a screen point lies on: the first UI hit's tag.
    enum class PreviewHit
    {
        None,
        Role,
        Weapon,
    };
    PreviewHit HitTest(engine::Vector2 position);

    void AfterPageOpen();
    void InitLock();
    void ShowLockTip(MainPageDownToggleType type);
    void OnWeaponWindowClose();
    void RefreshSignInMarker();
    void StartBadgeWobbles();
    void CheckDot(const engine::Ref<UIFramework::RedDotItem>& dot);
    void StartMarker(int stageId);
    void MoveMarker(int stageId);
    void ApplyGuideVisibility();
    void JujiSetup();
    void ShowStepLater(float delay, engine::Transform* raised, engine::Transform* target, GuideType step,
                       float maskSize);
    void StartMoneyCountDown(float change);
    template <class T> T* ShowPanel(engine::Ref<T>& instance, const std::shared_ptr<engine::Prefab>& prefab);
    template <class T> static void HidePanel(const engine::Ref<T>& instance);

    engine::Coroutine RelayoutBar();
    engine::Coroutine ShopJumpLater();
    engine::Coroutine MarkerLater(int stageId);
    engine::Coroutine AutoStartLater();

    MainPageDownToggleType _currentWindowType = MainPageDownToggleType::Play;
    bool _needJump = false;
    GoodsType _jumpType = GoodsType::Gold;
    engine::Ref<UIShopWindow> _shopGo;
    engine::Ref<UIWeaponWindow_New> _weaponGo;
    engine::Ref<UIOfferTaskWindow> _offerTaskGo;
    engine::Ref<UIRankPanel> _rankGo;
    Foundation::Long2 _curMilitaryPoint;
    engine::Ref<UIFxFingerClick> _fingerClick;
    ArcadeFramework::TimerEventHandle _goldTimer;
    ArcadeFramework::TimerEventHandle _fingerTimer;
    ArcadeFramework::TimerEventHandle _guideTimer;
    ArcadeFramework::TimerEventHandle _newModeTimer;
    engine::tween::Tween _moneyTween;
    engine::tween::Sequence _fingerSeq;
    engine::tween::Sequence _signInSeq;
    engine::tween::Sequence _weaponDotSeq;
    engine::CoroutineHandle _markerRoutine;
    bool _autoStartTried = false;
    engine::Ref<engine::Image> _lvFadeLeft;
    engine::Ref<engine::Image> _lvFadeRight;
    int _lvStageCount = 0;

    engine::Ref<ViewPlayerController> _viewPlayer;
    engine::Ref<engine::Transform> _weapon;
    std::shared_ptr<WeaponData> _data;
    engine::tween::Tween _weaponAnimTweener;
    engine::Vector2 lastMousePosition;
    std::unique_ptr<engine::PointerEventData> _eventData;
    std::vector<engine::RaycastResult> _results;
};

} // namespace Tarnwood
