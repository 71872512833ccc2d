/*
 * Drives the battle HUD from two sources: one-off events from the dispatcher and value changes in
 * the game model. Awake hooks up the buttons and dispatcher events for the page's whole life,
 * while InitPage redraws everything for one battle and attaches the model listeners that Hide
 * takes away again. Model callbacks mostly re-read the model and pass both numbers to a small text
 * writer, so initial drawing and later updates share the same code. Wave and success tips share a
 * single sequence, and the health bar, hint finger and scope button have a tween of their own.
 * Handlers are registered with a raw pointer to the page, so whatever is added must be removed
 * before it goes.
 */
#include "screens/lobby/battle/UIGamePage.h"

#include "battle/player/PlayerCharacterController.h"
#include "battle/player/PlayerCtrl.h"
#include "battle/view/fx/UIAttackFxCtrl.h"
#include "core/events/EventDispatcher.h"
#include "core/input/InputManager.h"
#include "core/numbers/Long2Tools.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Slider.h"
#include "game/config/ConstantMgr.h"
#include "game/config/SnipeStageMgr.h"
#include "game/config/StageMgr.h"
#include "game/config/rows/SnipeStageConfig.h"
#include "game/config/rows/WeaponConfig.h"
#include "game/flow/GameCtrl.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "game/rules/WeaponData.h"
#include "platform/assets/GameAudio.h"
#include "platform/audio/AudioCtrl.h"
#include "screens/lobby/GuideCtrl.h"
#include "screens/lobby/ScreenText.h"
#include "screens/lobby/WindowBackKey.h"
#include "screens/lobby/battle/SnipeGuideCtrl.h"
#include "screens/lobby/battle/UIBossSlider.h"
#include "screens/lobby/battle/UISettingWindow.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <algorithm>
#include <cmath>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIGamePage, UIPage>("Tarnwood.UIGamePage");

/// The scope button's attention pulse: how far it grows and how long one swell takes.
constexpr float kMirrorPulseScale = 1.15f;
constexpr float kMirrorPulseTime = 0.5f;

using engine::tween::Ease;

// Accepts an empty reference and does nothing, so a layout may leave out a part. For a component
// the whole owning object is switched, which takes its children with it.
template <class T> void SetActive(const engine::Ref<T>& ref, bool active)
{
    if (T* c = ref.Get()) {
        // The branch is chosen at compile time, so the GetGameObject call is not instantiated for
        // a GameObject reference.
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            c->SetActive(active);
        } else {
            c->GetGameObject()->SetActive(active);
        }
    }
}

/// Sets the alpha of a tip image and of the labels on it, which fade with it.
void SetAlpha(engine::Image* image, float alpha)
{
    if (image == nullptr) {
        return;
    }
    // Starts from the present colour and replaces the alpha alone, so the image and each label
    // keep their own tint.
    engine::Color c = image->GetColor();
    c.a = alpha;
    image->SetColor(c);
    for (MyTMP* label : image->GetGameObject()->GetComponentsInChildren<MyTMP>(true)) {
        engine::Color lc = label->GetColor();
        lc.a = alpha;
        label->SetColor(lc);
    }
}

// The tween writes through SetAlpha, not straight to the image, which is what carries the labels
// along. It starts from the image's alpha at that time. The image must not be null, and the
// callers test for that first.
engine::tween::Tween Fade(engine::Image* image, float to, float duration)
{
    return engine::tween::To(
        image, [](engine::Image& i) { return i.GetColor().a; }, [](engine::Image& i, float a) { SetAlpha(&i, a); }, to,
        duration);
}

/// The health bar's colour: green when full, through amber, to red when empty.
engine::Color HealthColor(float share)
{
    const engine::Color full(0.239f, 0.839f, 0.549f, 1.0f);  // #3DD68C
    const engine::Color half(1.0f, 0.69f, 0.125f, 1.0f);     // #FFB020
    const engine::Color empty(0.898f, 0.282f, 0.302f, 1.0f); // #E5484D
    // The share can fall below 0 when health does, because InitBloodSlider caps it at the top but
    // not at the bottom.
    const float t = std::clamp(share, 0.0f, 1.0f);
    // Two straight blends that meet at amber. A share of 0.75 gives (0.75 - 0.5) * 2 = 0.5,
    // halfway from amber to green; 0.25 gives 0.25 * 2 = 0.5, halfway from red to amber.
    return t >= 0.5f ? engine::Color::Lerp(half, full, (t - 0.5f) * 2.0f) : engine::Color::Lerp(empty, half, t * 2.0f);
}

// One row of the subscription table. Awake and OnDestroy both walk the same table, so a row added
// there is subscribed and unsubscribed without further code.
struct PageEvent
{
    EnumEventType type;
    void (UIGamePage::*handler)(const BaseEventArgs&);
};

constexpr PageEvent kEvents[] = {
    {EnumEventType::Event_Game_Page_Show_Touch_Tips, &UIGamePage::ShowTouchTips},
    {EnumEventType::Event_Game_Page_Play_Head_Shot, &UIGamePage::OnHeadShot},
    {EnumEventType::Event_Game_Page_Play_Body_Shot, &UIGamePage::OnBodyShot},
    {EnumEventType::Event_Game_Page_GrenadeKill, &UIGamePage::OnGrenadeKill},
    {EnumEventType::Event_Game_Page_Show_Next_Wave, &UIGamePage::ShowNextWave},
    {EnumEventType::Event_Game_Page_Show_Mission_Success, &UIGamePage::ShowMissionSuccess},
    {EnumEventType::Event_Game_Page_MirrorStateChanged, &UIGamePage::OnMirrorStateChanged},
    {EnumEventType::Event_Guide_ShowMirrorBtn, &UIGamePage::OnGuideShowMirrorBtn},
};

} // namespace

// Built once, on first use. The 17 points pass through the origin at the start, in the middle and
// at the end, so the right loop leads into the left one and a restarted lap continues without a
// jump. Keep the first and last points equal when changing the shape.
const std::vector<engine::Vector3>& UIGamePage::FingerPath()
{
    static const std::vector<engine::Vector3> path = {
        {0.0f, 0.0f, 0.0f},    {42.5f, 44.0f, 0.0f},    {103.6f, 76.5f, 0.0f},   {157.4f, 46.8f, 0.0f},
        {175.0f, 0.0f, 0.0f},  {157.4f, -46.8f, 0.0f},  {103.6f, -76.5f, 0.0f},  {42.5f, -44.0f, 0.0f},
        {0.0f, 0.0f, 0.0f},    {-42.5f, 44.0f, 0.0f},   {-103.6f, 76.5f, 0.0f},  {-157.4f, 46.8f, 0.0f},
        {-175.0f, 0.0f, 0.0f}, {-157.4f, -46.8f, 0.0f}, {-103.6f, -76.5f, 0.0f}, {-42.5f, -44.0f, 0.0f},
        {0.0f, 0.0f, 0.0f},
    };
    return path;
}

void UIGamePage::Awake()
{
    auto bind = [this](const engine::Ref<MyButton>& button, void (UIGamePage::*method)()) {
        if (MyButton* b = button.Get()) {
            b->onClick.Add(engine::Action<>(this, method));
        }
    };
    bind(_settingBtn, &UIGamePage::OnSettingBtnClick);
    bind(_grenadeBtn, &UIGamePage::OnGrenadeBtnClick);
    bind(_treatBtn, &UIGamePage::OnTreatBtnClick);
    bind(_openMirrorBtn, &UIGamePage::OnOpenMirrorBtnClick);
    // Must be read before any battle can turn the text red, since InitPage restores the colour
    // from this copy.
    if (const MyTMP* bullets = _bulletCurTmp.Get()) {
        _bulletColor = bullets->GetColor();
    }
    EventDispatcher& events = EventDispatcher::Instance();
    for (const PageEvent& e : kEvents) {
        events.AddListener(e.type, EventHandler(this, e.handler));
    }
}

void UIGamePage::OnDestroy()
{
    // The page may be destroyed while the first touch is still awaited, so that listener goes as
    // well. The event handlers are rebuilt from the same object and method pairs that Awake used,
    // which is how the dispatcher can match them. DisposeValueEvent may already have run from
    // Hide; its flag keeps the second call from removing the bindings twice.
    RemoveTouchListener();
    EventDispatcher& events = EventDispatcher::Instance();
    for (const PageEvent& e : kEvents) {
        events.RemoveListener(e.type, EventHandler(this, e.handler));
    }
    DisposeValueEvent();
}

void UIGamePage::Update()
{
    if (!WindowBackKey::KeyDown()) {
        return;
    }
    UIController* ui = UIController::getInstance();
    UIPage* current = ui != nullptr ? ui->CurrentPage() : nullptr;
    // With a window open on the page the key is left to that window. Whether the battle is in a
    // state that allows the settings is checked by the click handler itself.
    if (current != nullptr && current->CurrentWindow() == nullptr) {
        OnSettingBtnClick();
    }
}

// Safe to run again for another battle: it resets what the last one left behind, and the helpers
// that create bindings or tweens guard against doubling them. InitGuide has to come after the
// button panels are set, because it overrides some of them.
void UIGamePage::InitPage(const std::any&)
{
    GameCtrl& game = GameCtrl::Instance();
    const GameModel& model = game.GameModel();
    PlayerMgr& player = PlayerMgr::Instance();

    if (MyTMP* label = _levelTmp.Get()) {
        std::string text;
        switch (game.GameMode()) {
        case GameMode::Snipe:
            if (auto row = SnipeStageMgr::Instance().GetSnipeStageConfig(model.CurrentStageId)) {
                text = ScreenText::Format(kSnipeLabelId, row->chapter, row->level);
            } else {
                // The label is then set to an empty text, which also clears the previous battle's.
                engine::Log::Error(engine::Format("The battle HUD finds no sniper level {0}.", model.CurrentStageId));
            }
            break;
        case GameMode::BountyQuest:
            text = ScreenText::Get(kBountyLabelId);
            break;
        default:
            // The index counts from 0 and the label from 1, so index 0 reads as mission 1.
            text = ScreenText::Format(kNormalLabelId,
                                      StageMgr::Instance().GetStageIndexOfTotalConfig(model.CurrentStageId) + 1);
            break;
        }
        label->SetText(text);
    }

    const std::shared_ptr<WeaponData> weapon = WeaponCtrl::Instance().EquipedWeaponData();
    if (engine::Image* icon = _weaponIcon.Get()) {
        // Without a weapon the sprite is cleared and the icon made transparent, as an image
        // without a sprite could otherwise show as a plain block. The native size is taken after
        // the sprite is set, because it is derived from it.
        icon->SetSprite(weapon != nullptr ? WeaponCtrl::Instance().GetWeaponGameIcon(weapon->WeaponId) : nullptr);
        SetAlpha(icon, weapon != nullptr ? 1.0f : 0.0f);
        if (weapon != nullptr) {
            icon->SetNativeSize();
        }
    }
    if (MyTMP* name = _weaponNameTmp.Get()) {
        name->SetText(weapon != nullptr && weapon->Config != nullptr ? ScreenText::Get(weapon->Config->nameId)
                                                                     : std::string());
    }

    if (engine::Image* head = _headIcon.Get()) {
        head->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    }
    SetActive(touchTipGo, false);
    SetActive(_outofbulletsGo, false);
    // The out-of-ammunition red lasts for one battle.
    if (MyTMP* bullets = _bulletCurTmp.Get()) {
        bullets->SetColor(_bulletColor);
    }
    for (engine::Image* tip : {_tipNext_1.Get(), _tipNext_2.Get(), _tipSuccess.Get()}) {
        if (tip != nullptr) {
            // SetColor reaches the image alone; the SetAlpha after it also brings the labels to 0,
            // so no tip text is left from an earlier battle.
            tip->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
            SetAlpha(tip, 0.0f);
        }
    }
    SetActive(_tipBg, false);

    SetActive(_grenadeBg, game.EnableUseProp(PropType::grenade));
    SetActive(_treatBg, game.EnableUseProp(PropType::treat));
    const bool mirror = game.EnableOpenMirror();
    SetActive(_openMirrorBtn, mirror);
    StartMirrorPulse();
    // A player who has pressed the scope button in the past gets no pulse. It is created and then
    // paused at once, before it has had time to grow.
    if (mirror && player.HasClickMirrorBtn() && _mirrorPulse) {
        _mirrorPulse.Pause();
    }
    UpdateMirrorState(false);

    BindModel();
    // The empty check is off for this first drawing, so a battle that begins at 0/0 does not start
    // with the out-of-ammunition marker. A later change of the magazine count turns the check on.
    SetBulletCurNum(model.MaxBulletNum.Value(), model.CurBulletNum.Value(), false);
    SetCurWaveKillNum(model.CurWaveMaxEnemyNum.Value(), model.CurWaveKillEnemyNum.Value());
    SetCurWave(model.MaxWave.Value(), model.CurWave.Value());
    // The negative maximum asks for the model's own health values.
    InitBloodSlider(-1.0f, -1.0f);
    UpdateGrenadeNumText();
    UpdateTreatNumText();

    InitGuide();
    if (UIBossSlider* boss = _bossSlider.Get()) {
        boss->Init();
    }
}

// The dispatcher events from Awake stay subscribed while the page is hidden; the model listeners
// do not, and the next InitPage attaches them again.
void UIGamePage::Hide()
{
    UIPage::Hide();
    DisposeValueEvent();
}

// The flag makes a second InitPage without a Hide in between harmless; otherwise each change would
// call its handler twice. A listener added here needs its matching Remove in DisposeValueEvent.
// The reserve, MaxBulletNum, has no listener: its number is redrawn when the magazine count
// changes.
void UIGamePage::BindModel()
{
    if (_bound) {
        return;
    }
    _bound = true;
    GameModel& model = GameCtrl::Instance().GameModel();
    model.CurBulletNum.onValueChanged.Add(engine::Action<int>(this, &UIGamePage::OnPlayerBulletNumChanged));
    model.Hp.onValueChanged.Add(engine::Action<float>(this, &UIGamePage::OnPlayerBloodChanged));
    model.CurWaveMaxEnemyNum.onValueChanged.Add(engine::Action<int>(this, &UIGamePage::OnEnemyNumChanged));
    model.CurWaveKillEnemyNum.onValueChanged.Add(engine::Action<int>(this, &UIGamePage::OnEnemyNumChanged));
    model.CurWave.onValueChanged.Add(engine::Action<int>(this, &UIGamePage::OnWaveChanged));
    model.MaxWave.onValueChanged.Add(engine::Action<int>(this, &UIGamePage::OnWaveChanged));
}

// Can be called repeatedly, and does so when Hide is followed by OnDestroy. The boss bar sits
// outside the flag, so it is disposed on each call, bound or not.
void UIGamePage::DisposeValueEvent()
{
    if (_bound) {
        _bound = false;
        GameModel& model = GameCtrl::Instance().GameModel();
        model.CurBulletNum.onValueChanged.Remove(engine::Action<int>(this, &UIGamePage::OnPlayerBulletNumChanged));
        model.Hp.onValueChanged.Remove(engine::Action<float>(this, &UIGamePage::OnPlayerBloodChanged));
        model.CurWaveMaxEnemyNum.onValueChanged.Remove(engine::Action<int>(this, &UIGamePage::OnEnemyNumChanged));
        model.CurWaveKillEnemyNum.onValueChanged.Remove(engine::Action<int>(this, &UIGamePage::OnEnemyNumChanged));
        model.CurWave.onValueChanged.Remove(engine::Action<int>(this, &UIGamePage::OnWaveChanged));
        model.MaxWave.onValueChanged.Remove(engine::Action<int>(this, &UIGamePage::OnWaveChanged));
    }
    if (UIBossSlider* boss = _bossSlider.Get()) {
        boss->Dispose();
    }
}

void UIGamePage::InitGuide()
{
    PlayerMgr& player = PlayerMgr::Instance();
    GameCtrl& game = GameCtrl::Instance();
    const bool done = player.IsCompleteGuide(GuideType::ShowFinger_102);
    // The slide hint and the main HUD group exclude each other. Until the guide step is passed the
    // HUD stays hidden, and OnFirstTouchBegin makes the swap.
    SetActive(_huaDaoBg, !done);
    SetActive(_allGo, done);
    if (engine::Image* finger = _huaDaoFinger.Get()) {
        if (_fingerTween) {
            // InitPage may come here again while the finger is still circling; without this, two
            // endless tweens would move it at once.
            _fingerTween.Kill();
        }
        finger->GetTransform()->SetLocalPosition(FingerPath().front());
        // Linear easing and a linear path keep the finger moving evenly over the lap's two
        // seconds. SetUpdate(true) runs it on real time, so it goes on when the game time stands
        // still.
        _fingerTween =
            engine::tween::LocalPath(finger->GetTransform(), FingerPath(), kFingerLap, engine::tween::PathType::Linear)
                .SetEase(Ease::Linear)
                .SetLoops(-1, engine::tween::LoopType::Restart)
                .SetUpdate(true);
    }
    // Stages 1 and 2 keep both props away, whatever their type allows.
    const bool propsStage = player.CurrentStageId() > 2;
    // These two writes overrule the ones InitPage made from the prop type alone. On stage 2 the
    // condition is false, so both panels are hidden even where the mode permits the props.
    SetActive(_grenadeBg, propsStage && game.EnableUseProp(PropType::grenade));
    SetActive(_treatBg, propsStage && game.EnableUseProp(PropType::treat));
    // Runs after the panels are switched, since the step needs a button that is active in the
    // hierarchy: with its panel or a parent hidden, there would be nothing to point at.
    // RaiseControl here is undone by LowerControl in OnGrenadeBtnClick.
    if (done && player.CurrentStageId() == 3 && !player.IsCompleteGuide(GuideType::ClickUseGrenadeBtn_106)) {
        if (MyButton* grenade = _grenadeBtn.Get();
            grenade != nullptr && grenade->GetGameObject()->ActiveInHierarchy()) {
            GuideCtrl::RaiseControl(grenade->GetTransform());
            if (GuideCtrl* guide = GuideCtrl::Instance()) {
                guide->GuideClick(grenade->GetTransform(), GuideType::ClickUseGrenadeBtn_106, 20.0f, true, {});
            }
        }
    }
    if (game.GameModel().CurrentStageType == StageType::Snipe && SnipeGuideCtrl::Instance().ShouldStartGuide()) {
        // The sniper tutorial begins without the scope button. It returns through
        // OnGuideShowMirrorBtn when the tutorial's event arrives.
        SetActive(_openMirrorBtn, false);
        SnipeGuideCtrl::Instance().StartGuide();
    }
}

// An existing pulse is kept, so repeated calls do not stack endless tweens on one transform. Yoyo
// plays each half second forwards and then backwards, so a full swell from 1 to 1.15 and back
// takes one second.
void UIGamePage::StartMirrorPulse()
{
    MyButton* button = _openMirrorBtn.Get();
    if (button == nullptr || _mirrorPulse) {
        return;
    }
    engine::Transform* t = button->GetTransform();
    _mirrorPulse = engine::tween::Scale(t, kMirrorPulseScale, kMirrorPulseTime)
                       .SetEase(Ease::InOutSine)
                       .SetLoops(-1, engine::tween::LoopType::Yoyo)
                       .SetUpdate(true);
}

// --- texts ---

void UIGamePage::SetBulletCurNum(int total, int cur, bool checkEmpty)
{
    MyTMP* text = _bulletCurTmp.Get();
    if (text == nullptr) {
        return;
    }
    // Both counts must be used up: an empty magazine with 5 in reserve reads "0/5" in the normal
    // colour. The red and the marker are not taken back here but in InitPage.
    if (checkEmpty && total <= 0 && cur <= 0) {
        text->SetColor(engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
        SetActive(_outofbulletsGo, true);
    }
    text->SetText(engine::Format("{0}/{1}", cur, total));
}

// The arguments come maximum first but are printed the other way round: a call with (12, 5) writes
// "5/12". SetCurWave follows the same order.
void UIGamePage::SetCurWaveKillNum(int max, int cur)
{
    if (MyTMP* text = _killNumText.Get()) {
        text->SetText(engine::Format("{0}/{1}", cur, max));
    }
}

void UIGamePage::SetCurWave(int max, int cur)
{
    if (MyTMP* text = _waveNumText.Get()) {
        text->SetText(engine::Format("{0}/{1}", cur, max));
    }
}

// The tween passes fractions, so the shown health is rounded down to a whole number: 79.6 reads as
// 79, and anything from 0 up to 1 reads as 0.
std::string UIGamePage::BloodText(float maxHp, float shownHp)
{
    return engine::Format("{0}/{1}", static_cast<long long>(std::floor(shownHp)), maxHp);
}

void UIGamePage::InitBloodSlider(float maxHp, float curHp)
{
    // In this case the curHp argument is dropped too, so both numbers come from the same source.
    if (maxHp <= 0.0f) {
        const GameModel& model = GameCtrl::Instance().GameModel();
        maxHp = model.MaxHp;
        curHp = model.Hp.Value();
    }
    // Health above the maximum is shown as a full bar, and the text is capped with it.
    const float shown = std::min(curHp, maxHp);
    if (engine::Slider* slider = _bloodSlider.Get()) {
        // The model's maximum may itself be 0; the bar then counts as full instead of dividing by
        // zero. Normally 150 of 200 gives 0.75, which sets both the length and the colour of the
        // fill.
        const float share = maxHp == 0.0f ? 1.0f : shown / maxHp;
        slider->SetValue(share);
        if (engine::RectTransform* fill = slider->FillRect()) {
            if (auto* image = fill->GetGameObject()->GetComponent<engine::Image>()) {
                image->SetColor(HealthColor(share));
            }
        }
    }
    if (MyTMP* text = _bloodTmp.Get()) {
        text->SetText(BloodText(maxHp, shown));
    }
}

// The stock has no listener on this page. InitPage and the grenade button call this, and other
// code that changes the stock while the HUD is open has to do the same. UpdateTreatNumText works
// alike for the medkit.
void UIGamePage::UpdateGrenadeNumText()
{
    if (MyTMP* text = _grenadeNumText.Get()) {
        text->SetText(Long2Tools::ToString(PlayerMgr::Instance().Grenade(), 0));
    }
}

void UIGamePage::UpdateTreatNumText()
{
    if (MyTMP* text = _treatNumText.Get()) {
        text->SetText(Long2Tools::ToString(PlayerMgr::Instance().Treat(), 0));
    }
}

// Exactly one face is meant to be visible, so both are set together. The page starts with the
// closed one and then follows the state event, not the button press.
void UIGamePage::UpdateMirrorState(bool opened)
{
    SetActive(_closedMirrorFg, !opened);
    SetActive(_openedMirrorFg, opened);
}

// --- model ---

void UIGamePage::OnPlayerBulletNumChanged(int)
{
    // The callback's value is ignored because the text needs the reserve as well.
    const GameModel& model = GameCtrl::Instance().GameModel();
    SetBulletCurNum(model.MaxBulletNum.Value(), model.CurBulletNum.Value(), true);
}

// The run starts from what the bar shows, not from the previous model value, so a hit during a
// running change continues without a jump. With a maximum of 200, a bar at 0.6 and a new value of
// 80, it goes from 120 to 80. Without a slider it starts from full health.
void UIGamePage::OnPlayerBloodChanged(float value)
{
    const float maxHp = GameCtrl::Instance().GameModel().MaxHp;
    const engine::Slider* slider = _bloodSlider.Get();
    const float from = maxHp * (slider != nullptr ? slider->Value() : 1.0f);
    // Two live tweens would write different values to the same bar and make it flicker.
    if (_bloodTween) {
        _bloodTween.Kill();
    }
    _bloodTween = engine::tween::Value(from, value, kBloodTweenTime, [this](float hp) {
                      InitBloodSlider(GameCtrl::Instance().GameModel().MaxHp, hp);
                  }).SetTarget(this);
}

void UIGamePage::OnEnemyNumChanged(int)
{
    // Serves two values, the wave's size and its kills. The argument does not tell which one
    // changed, so both are read afresh.
    const GameModel& model = GameCtrl::Instance().GameModel();
    SetCurWaveKillNum(model.CurWaveMaxEnemyNum.Value(), model.CurWaveKillEnemyNum.Value());
}

void UIGamePage::OnWaveChanged(int)
{
    const GameModel& model = GameCtrl::Instance().GameModel();
    SetCurWave(model.MaxWave.Value(), model.CurWave.Value());
}

// --- touch tip and the slide hint ---

void UIGamePage::ShowTouchTips(const BaseEventArgs&)
{
    GameCtrl& game = GameCtrl::Instance();
    const GameModel& model = game.GameModel();
    const auto& constants = ConstantMgr::Config();
    int tipId = 0;
    switch (game.GameMode()) {
    case GameMode::Snipe:
        // Tips appear in chapter 1 alone, up to and including the configured level. A missing row
        // or missing constants mean no tip.
        if (auto row = SnipeStageMgr::Instance().GetSnipeStageConfig(model.CurrentStageId);
            row != nullptr && constants != nullptr && row->chapter == 1 &&
            row->level <= constants->touchTipsSniperLevel) {
            tipId = kSnipeTouchTipId;
        }
        break;
    case GameMode::Normal:
        // The index counts from 0, hence the minus 1. With a limit of 3, indexes 0, 1 and 2 pass,
        // which are the first three stages.
        if (constants != nullptr &&
            StageMgr::Instance().GetStageIndexOfTotalConfig(model.CurrentStageId) <= constants->touchTipsLevel - 1) {
            tipId = kTouchTipId;
        }
        break;
    default:
        break;
    }
    // An id of 0 stands for no tip, as in bounty battles, which take the default branch.
    if (tipId != 0) {
        SetActive(touchTipGo, true);
        if (MyTMP* text = tipTmp.Get()) {
            text->SetText(ScreenText::Get(tipId));
        }
    }
    // The first touch also ends the slide hint of a player who has not passed it, tip or not, so the HUD never stays
    // hidden.
    const bool tipShown = touchTipGo.Get() != nullptr && touchTipGo->ActiveInHierarchy();
    if ((tipShown || !PlayerMgr::Instance().IsCompleteGuide(GuideType::ShowFinger_102)) && !_touchListening) {
        if (ArcadeFramework::InputManager* input = ArcadeFramework::InputManager::Instance()) {
            input->OnPlayerTouchBegin().AddListener(
                ArcadeFramework::OnPlayerInputEventHandle(this, &UIGamePage::OnFirstTouchBegin));
            // Set once the listener is really attached. If there is no input manager yet, the flag
            // stays false and a later tip event can try again.
            _touchListening = true;
        }
    }
}

void UIGamePage::OnFirstTouchBegin(const engine::Vector2&)
{
    PlayerMgr& player = PlayerMgr::Instance();
    const bool tipShown = touchTipGo.Get() != nullptr && touchTipGo->ActiveInHierarchy();
    // The condition is tested again at the touch, because the tip or the guide state may have
    // changed while waiting. Recording the guide step here is what lets InitGuide open later
    // battles with the HUD visible.
    if (tipShown || !player.IsCompleteGuide(GuideType::ShowFinger_102)) {
        if (!player.IsCompleteGuide(GuideType::ShowFinger_102)) {
            player.OverGuideType(GuideType::ShowFinger_102, true);
        }
        SetActive(_huaDaoBg, false);
        SetActive(_allGo, true);
        SetActive(touchTipGo, false);
    }
    // The listener serves a single touch; the next tip event may attach a new one.
    RemoveTouchListener();
}

void UIGamePage::RemoveTouchListener()
{
    if (!_touchListening) {
        return;
    }
    // Cleared before the manager is looked up, so the page stops counting as waiting even when the
    // manager is already gone.
    _touchListening = false;
    if (ArcadeFramework::InputManager* input = ArcadeFramework::InputManager::Instance()) {
        input->OnPlayerTouchBegin().RemoveLisener(
            ArcadeFramework::OnPlayerInputEventHandle(this, &UIGamePage::OnFirstTouchBegin));
    }
}

// --- kills ---

std::vector<QuestType> UIGamePage::WeaponKillQuests(WeaponType type)
{
    // A type without counters of its own yields an empty list, and the loop in CountKill then adds
    // nothing beyond the common tasks.
    switch (type) {
    case WeaponType::Handgun:
        return {QuestType::HandgunKillEnemy_Ach, QuestType::HandgunKillEnemy_Daily};
    case WeaponType::Musket:
        return {QuestType::MusketKillEnemy_Ach, QuestType::MusketKillEnemy_Daily};
    case WeaponType::Sniper:
        return {QuestType::SniperKillEnemy_Ach, QuestType::SniperKillEnemy_Daily};
    case WeaponType::Shotgun:
        return {QuestType::ShotgunKillEnemy_Ach, QuestType::ShotgunKillEnemy_Daily};
    default:
        return {};
    }
}

// Each matching task goes up by one. A head shot with the sniper weapon raises six: two for the
// kill, two for the head shot and two for the weapon. A body shot with a handgun raises four. The
// weapon is the one equipped when the event arrives.
void UIGamePage::CountKill(bool headShot)
{
    PlayerMgr& player = PlayerMgr::Instance();
    player.OnTaskDataChanged(QuestType::KillEnemy_Daily, 1);
    player.OnTaskDataChanged(QuestType::KillEnemy_Ach, 1);
    if (headShot) {
        player.OnTaskDataChanged(QuestType::HeadshotEnemy_Daily, 1);
        player.OnTaskDataChanged(QuestType::HeadshotEnemy_Ach, 1);
    }
    const std::shared_ptr<WeaponData> weapon = WeaponCtrl::Instance().EquipedWeaponData();
    if (weapon != nullptr && weapon->Config != nullptr) {
        for (QuestType quest : WeaponKillQuests(weapon->Config->weaponType)) {
            player.OnTaskDataChanged(quest, 1);
        }
    }
}

// Task progress is counted first and does not depend on the effect nodes, so a layout without them
// still counts the kill. The positions are read at the moment of the shot.
void UIGamePage::OnHeadShot(const BaseEventArgs&)
{
    CountKill(true);
    UIAttackFxCtrl& fx = UIAttackFxCtrl::Instance();
    if (engine::RectTransform* node = _shotFxNode.Get()) {
        fx.OnHeadShot(node->Position());
    }
    if (engine::RectTransform* node = _comboFxNode.Get()) {
        fx.OnShowCombo(node->Position());
    }
}

// Shows the combo but no shot mark, which is kept for head shots.
void UIGamePage::OnBodyShot(const BaseEventArgs&)
{
    CountKill(false);
    if (engine::RectTransform* node = _comboFxNode.Get()) {
        UIAttackFxCtrl::Instance().OnShowCombo(node->Position());
    }
}

void UIGamePage::OnGrenadeKill(const BaseEventArgs&) {}

// --- tips ---

void UIGamePage::ShowNextWave(const BaseEventArgs&)
{
    engine::Image* first = _tipNext_1.Get();
    engine::Image* second = _tipNext_2.Get();
    SetActive(_tipBg, true);
    for (engine::Image* tip : {first, second}) {
        if (tip != nullptr) {
            // An earlier run may have been cut off halfway, so colour, alpha and scale all return
            // to their starting point. The tweens below run towards 1 and need the 0 scale to grow
            // from.
            tip->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
            SetAlpha(tip, 0.0f);
            tip->GetTransform()->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
        }
    }
    // The second image names the coming wave (the model still counts the wave just ended).
    if (MyTMP* text = second != nullptr ? second->GetGameObject()->GetComponentInChildren<MyTMP>(true) : nullptr) {
        const GameModel& model = GameCtrl::Instance().GameModel();
        const int maxWave = model.MaxWave.Value();
        // The cap keeps the number within the total: after wave 2 of 5 the tip names 3 of 5, and
        // after wave 5 it stays at 5 of 5.
        text->SetText(ScreenText::Format(kNextWaveTextId, std::min(model.CurWave.Value() + 1, maxWave), maxWave));
    }
    // The success tip uses the same member, so whichever tip starts last stops the other. Both
    // would otherwise fight over the shared backdrop and could close it too early.
    if (_sequence) {
        _sequence.Kill();
    }
    using namespace engine::tween;
    _sequence = Sequence::Create();
    auto appear = [this](engine::Image* tip) {
        if (tip == nullptr) {
            return;
        }
        // Append places the fade after what is already queued, and Join lets the growth run beside
        // it. The order of the appear calls is therefore the order on screen.
        _sequence.Append(Fade(tip, 1.0f, kTipFadeTime).SetEase(Ease::OutQuint))
            .Join(Scale(tip->GetTransform(), 1.0f, kTipFadeTime).SetEase(Ease::OutQuint));
    };
    appear(first);
    if (first != nullptr) {
        // A fade to the alpha it already has serves as the hold. The first image lasts 0.375 +
        // 0.825 = 1.2 seconds and is hidden before the second begins; the second takes as long, so
        // the whole tip runs 2.4 seconds.
        _sequence.Append(Fade(first, 1.0f, kTipHoldTime)).AppendCallback([this]() {
            SetAlpha(_tipNext_1.Get(), 0.0f);
        });
    }
    appear(second);
    // Queued even when an image is missing, so the backdrop is still closed at the end. The
    // callbacks fetch the image anew from its reference instead of holding a raw pointer across
    // the delay.
    _sequence.AppendInterval(kTipHoldTime)
        .OnComplete([this]() {
            SetAlpha(_tipNext_2.Get(), 0.0f);
            SetActive(_tipBg, false);
        })
        .SetUpdate(true)
        .SetTarget(this);
}

void UIGamePage::ShowMissionSuccess(const BaseEventArgs&)
{
    SetActive(_tipBg, true);
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::missioncompleted.str(), false, 1.0f);
    engine::Image* tip = _tipSuccess.Get();
    if (tip != nullptr) {
        tip->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
        SetAlpha(tip, 0.0f);
        tip->GetTransform()->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
    }
    if (_sequence) {
        _sequence.Kill();
    }
    using namespace engine::tween;
    _sequence = Sequence::Create();
    // The growth ends after 0.2 seconds but the fade needs 0.375, and the hold begins after the
    // longer one. The tip is up for 0.375 + 1.825 = 2.2 seconds; without the image, the backdrop
    // alone stays for 1.825.
    if (tip != nullptr) {
        _sequence.Append(Fade(tip, 1.0f, kTipFadeTime).SetEase(Ease::OutQuint))
            .Join(Scale(tip->GetTransform(), 1.0f, kSuccessScaleTime).SetEase(Ease::OutQuint));
    }
    _sequence.AppendInterval(kSuccessHoldTime)
        .OnComplete([this]() {
            SetAlpha(_tipSuccess.Get(), 0.0f);
            SetActive(_tipBg, false);
        })
        .SetUpdate(true)
        .SetTarget(this);
}

// --- scope ---

void UIGamePage::OnMirrorStateChanged(const BaseEventArgs& args)
{
    // The state travels as a bool payload. An event of this type with other arguments is ignored
    // and the faces stay as they are.
    if (const auto* state = dynamic_cast<const EventArgsOne<bool>*>(&args)) {
        UpdateMirrorState(state->param1);
    }
}

void UIGamePage::OnGuideShowMirrorBtn(const BaseEventArgs&)
{
    // The permission is asked again, so the event does not bring up the button in a battle without
    // a scope.
    SetActive(_openMirrorBtn, GameCtrl::Instance().EnableOpenMirror());
}

// --- buttons ---

void UIGamePage::OnSettingBtnClick()
{
    // Update calls this for the back key too, so this check covers both ways in.
    if (GameCtrl::Instance().CurrentProcedure() != GameProcedureState::Game) {
        return;
    }
    // The window pauses the battle: a kill's mark or combo still playing would stay frozen over it.
    UIAttackFxCtrl::Instance().ClearShown();
    if (UIController* ui = UIController::Instance()) {
        ui->OpenWindow<UISettingWindow>(UIPrefabPath::UI_SettingWindow.str(), std::any(), false, true, false);
    }
}

// All conditions are tested before anything is spent: the battle must be running, the character
// must be able to throw, and at least one grenade must be left. A press that fails one of them
// changes nothing, the tutorial step included.
void UIGamePage::OnGrenadeBtnClick()
{
    if (GameCtrl::Instance().CurrentProcedure() != GameProcedureState::Game) {
        return;
    }
    PlayerCharacterController* character = PlayerCtrl::Instance().Player();
    if (character == nullptr || !character->EnableUseGrenade()) {
        return;
    }
    PlayerMgr& player = PlayerMgr::Instance();
    if (player.Grenade() < Foundation::Long2(1)) {
        return;
    }
    // Puts back the order that InitGuide may have raised for the tutorial. It runs on each throw,
    // not just the first.
    if (MyButton* grenade = _grenadeBtn.Get()) {
        GuideCtrl::LowerControl(grenade->GetTransform());
    }
    if (!player.IsCompleteGuide(GuideType::ClickUseGrenadeBtn_106)) {
        player.OverGuideType(GuideType::ClickUseGrenadeBtn_106, true);
    }
    if (GuideCtrl* guide = GuideCtrl::Instance()) {
        guide->CloseGuideWindow();
    }
    // The stock has to drop before the text is refreshed, as the text reads it back from the
    // player. The throw event goes last, so its listeners already find the new stock and task
    // progress.
    player.CutProp(PropType::grenade, Foundation::Long2(1));
    UpdateGrenadeNumText();
    player.OnTaskDataChanged(QuestType::UseLeiProp_Daily, 1);
    player.OnTaskDataChanged(QuestType::UseLeiProp_Ach, 1);
    EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_ThrowGrenade));
}

// Follows the grenade's sequence of checks, cost, text, tasks and event, but has no tutorial step
// to close.
void UIGamePage::OnTreatBtnClick()
{
    if (GameCtrl::Instance().CurrentProcedure() != GameProcedureState::Game) {
        return;
    }
    PlayerCharacterController* character = PlayerCtrl::Instance().Player();
    if (character == nullptr || !character->EnableUseTreat()) {
        return;
    }
    PlayerMgr& player = PlayerMgr::Instance();
    if (player.Treat() < Foundation::Long2(1)) {
        return;
    }
    player.CutProp(PropType::treat, Foundation::Long2(1));
    UpdateTreatNumText();
    player.OnTaskDataChanged(QuestType::UseBloodProp_Ach, 1);
    player.OnTaskDataChanged(QuestType::UseBloodProp_Daily, 1);
    EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_UseTreat));
}

void UIGamePage::OnOpenMirrorBtnClick()
{
    PlayerMgr& player = PlayerMgr::Instance();
    if (!player.HasClickMirrorBtn()) {
        // The first press is remembered with the player, so InitPage pauses the pulse in later
        // battles as well.
        player.SetHasClickMirrorBtn(true);
        if (_mirrorPulse) {
            _mirrorPulse.Pause();
        }
        if (MyButton* button = _openMirrorBtn.Get()) {
            // Pausing freezes the button wherever the swell happened to be, for example at 1.08,
            // so its normal size is restored by hand.
            button->GetTransform()->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
        }
    }
    // Sent on each press, not just the first. The page asks for the change here and redraws the
    // faces when OnMirrorStateChanged reports the result.
    EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_Page_ClickOpenMirrorBtn));
}

} // namespace Tarnwood
