/*
 * Runs the wheel window from one locked sequence: a tap on the free or advert button leads to
 * StartSpin, which draws the slot, Rotate turns the wheel to it, and RotateFinish hands out the
 * reward, records the slot and redraws the window. The counters come from PlayerMgr and decide
 * which spin button shows. _isRun is the lock: StartSpin sets it and PlayTrunLoopAnim clears it,
 * so the idle turning and the enabled buttons return together. _weightId carries the drawn slot
 * between the steps, which lets OnDestroy settle a spin that was cut short.
 */
#include "screens/progression/shop/UITrunWindow.h"

#include "core/events/EventDispatcher.h"
#include "core/numbers/Long2Tools.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Slider.h"
#include "game/config/ConstantConfig.h"
#include "game/config/ConstantMgr.h"
#include "game/config/TrunConfigMgr.h"
#include "game/flow/IAAMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/KeyValueResolver.h"
#include "game/services/Analytics.h"
#include "platform/assets/AssetLoader.h"
#include "screens/lobby/ScreenText.h"
#include "screens/lobby/WindowBackKey.h"
#include "screens/lobby/battle/RewardCells.h"
#include "screens/lobby/battle/UIGainRewardWindow.h"
#include "screens/progression/shop/UITrunItem.h"
#include "ui/animations/EffectAnimations.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <cmath>

namespace Tarnwood {

namespace {

// Kept for its side effect: initialising this constant at program start registers the component
// under the given name.
const auto kRegistration = engine::RegisterComponent<UITrunWindow, UIWindow>("Tarnwood.UITrunWindow");

constexpr const char* kSpinsLeftColour = "#83FF66";
constexpr const char* kNoSpinsLeftColour = "#FF2222";

void Bind(const engine::Ref<MyButton>& button, UITrunWindow* window, void (UITrunWindow::*method)())
{
    if (MyButton* b = button.Get()) {
        b->onClick.Add(engine::Action<>(window, method));
    }
}

void ShowIf(engine::GameObject* go, bool show)
{
    if (go != nullptr) {
        go->SetActive(show);
    }
}

std::string BonusReward()
{
    const auto& constants = ConstantMgr::Config();
    return constants != nullptr ? constants->trun3TimesReward : std::string();
}

// Grants without a reward window, for the two cases where none is available: a spin cut short by
// OnDestroy and a reward window that fails to open.
void GrantQuietly(const std::string& content)
{
    std::vector<RewardConfigData> rewards;
    KeyValueResolver::GetRewardConfigDataArray(content, rewards);
    for (const RewardConfigData& reward : rewards) {
        RewardCells::Grant(reward, 1.0f, engine::Vector3::zero, RewardCells::Show::Quietly);
    }
}

// Returns null without a controller or when the window does not open, so callers must test the
// result and choose a fallback.
UIGainRewardWindow* OpenRewardWindow()
{
    UIController* ui = UIController::Instance();
    return ui != nullptr ? ui->OpenWindow<UIGainRewardWindow>(UIPrefabPath::UI_GainRewardWindow.str(), std::any(),
                                                              false, false, false)
                         : nullptr;
}

} // namespace

float UITrunWindow::SpinAngle(int32_t slot, int32_t cycles)
{
    // Slot 2 after 10 turns gives 120 + 3600 + 180 = 3900, which leaves the wheel at 300 degrees.
    return static_cast<float>(slot) * kSlotAngle + static_cast<float>(cycles) * 360.0f + 180.0f;
}

void UITrunWindow::Awake()
{
    OpenAnimation.push_back(std::make_shared<ScaleInOutAnimation>(_bgImgRect.Get(), 0.0f, 1.0f,
                                                                  engine::tween::Ease::Linear, kOpenDuration));
    Bind(_backBtn, this, &UITrunWindow::OnBackBtnClick);
    Bind(_freeBtn, this, &UITrunWindow::OnFreeBtnClick);
    Bind(_adsBtn, this, &UITrunWindow::OnAdsBtnClick);
    Bind(_lastRewardBtn, this, &UITrunWindow::OnLastRewardBtnClick);
    // The listeners added here are removed in OnDestroy with the same object and method; the two
    // lists must stay in step.
    EventDispatcher& events = EventDispatcher::Instance();
    events.AddListener(EnumEventType::Event_Trun_GainCountReward, EventHandler(this, &UITrunWindow::OnCounterChanged));
    events.AddListener(EnumEventType::Event_Fight_GainTrunReward, EventHandler(this, &UITrunWindow::OnCounterChanged));
    PlayTrunLoopAnim();
}

void UITrunWindow::Update()
{
    // The back button is disabled during a spin but the key is not, hence the _isRun test.
    // _isCloseWin stops a second press from closing the window again.
    if (!_isCloseWin && !_isRun && WindowBackKey::Pressed(this)) {
        OnBackBtnClick();
    }
}

void UITrunWindow::OnDestroy()
{
    EventDispatcher& events = EventDispatcher::Instance();
    events.RemoveListener(EnumEventType::Event_Trun_GainCountReward,
                          EventHandler(this, &UITrunWindow::OnCounterChanged));
    events.RemoveListener(EnumEventType::Event_Fight_GainTrunReward,
                          EventHandler(this, &UITrunWindow::OnCounterChanged));
    _idleSpinAnim.Kill();
    _spin.Kill();
    // _isRun still set means RotateFinish has not run for this spin, so granting here cannot pay
    // the reward twice.
    if (_isRun) {
        // The spin was paid for (the free spin or an advert): its slot counts and its reward is granted.
        _isRun = false;
        if (_weightId >= 0 && _weightId < static_cast<int32_t>(_configs.size()) && _configs[_weightId] != nullptr) {
            GrantQuietly(_configs[_weightId]->reward);
            PlayerMgr::Instance().GainTrunIndex(_weightId);
        }
    }
}

void UITrunWindow::InitWindow(const std::any&)
{
    _isRun = false;
    // Nothing else clears this flag, so without the reset the back key would stay ignored if the
    // same window object were opened again.
    _isCloseWin = false;
    const auto& rows = TrunConfigMgr::Instance().ConfigList();
    SetConfigs({rows.begin(), rows.end()});
}

void UITrunWindow::SetConfigs(std::vector<std::shared_ptr<const TrunConfig>> configs)
{
    _configs = std::move(configs);
    // A mismatch is only logged. With fewer rows than faces, InitItemData gives the remaining
    // faces a null row.
    if (_configs.size() != _items.size()) {
        engine::Log::Error("The wheel table has " + std::to_string(_configs.size()) + " rows for the wheel's " +
                           std::to_string(_items.size()) + " slots.");
    }
    InitBtnAcive();
}

// With 6 rows, 0 spins made shows the free button and 6/6; 2 spins show the advert button and 4/6;
// 6 spins show neither button and 0/6 in the second colour.
void UITrunWindow::InitBtnAcive()
{
    const int32_t spins = PlayerMgr::Instance().WatchAdsCount_Trun();
    const int32_t rows = static_cast<int32_t>(_configs.size());
    if (MyTMP* text = _rewardDescText.Get()) {
        text->SetText(engine::Format("{0}:<color={1}>{2}</color>/{3}", ScreenText::Get(kSpinsLeftText),
                                     spins < rows ? kSpinsLeftColour : kNoSpinsLeftColour, rows - spins, rows));
    }
    InitSlider();
    ShowIf(_adsBtn.Get() != nullptr ? _adsBtn->GetGameObject() : nullptr, spins > 0 && spins < rows);
    ShowIf(_freeBtn.Get() != nullptr ? _freeBtn->GetGameObject() : nullptr, spins <= 0);
    InitItemData();
}

void UITrunWindow::InitSlider()
{
    const int32_t count = PlayerMgr::Instance().GainRewardCount_Trun();
    if (engine::Slider* slider = _countSlider.Get()) {
        // The bar's value is the index of the last mark shown: a count of 2 shows marks 0 and 1
        // and sets the bar to 1.
        slider->SetValue(static_cast<float>(count - 1));
    }
    for (size_t i = 0; i < _finishGos.size(); ++i) {
        ShowIf(_finishGos[i].Get(), static_cast<int32_t>(i) < count);
    }
    const RewardConfigData bonus = KeyValueResolver::GetRewardConfigData(BonusReward());
    if (MyTMP* text = _rewardText.Get()) {
        text->SetText(RewardCells::AmountText(bonus));
    }
    if (engine::Image* icon = _rewardIcon.Get()) {
        const std::string path = RewardCells::IconPath(bonus);
        icon->SetSprite(path.empty() ? nullptr : AssetLoader::Load<engine::Sprite>(path));
        // An empty path or a failed load leaves no sprite, and the icon is then disabled instead
        // of drawn empty.
        icon->SetEnabled(icon->GetSprite() != nullptr);
    }
    // Must match the threshold in OnLastRewardBtnClick, or the badge would announce a bonus that a
    // tap refuses.
    ShowIf(_lastRewardBtn_redDot.Get(), count > 2);
}

void UITrunWindow::InitItemData()
{
    for (size_t i = 0; i < _items.size(); ++i) {
        if (UITrunItem* item = _items[i].Get()) {
            item->InitData(i < _configs.size() ? _configs[i] : nullptr);
        }
    }
}

void UITrunWindow::OnCounterChanged(const BaseEventArgs&)
{
    InitSlider();
}

// Puts the window back at rest as well as starting the turning: it releases the spin lock and
// enables the buttons, so it must not be called while a spin is under way.
void UITrunWindow::PlayTrunLoopAnim()
{
    _isRun = false;
    SetButtonsInteractable(true);
    // Ends an earlier idle tween first, so that two of them never turn the wheel at once.
    _idleSpinAnim.Kill();
    if (engine::RectTransform* wheel = _trunRectTrans.Get()) {
        // Each one-second loop adds 10 degrees to where the last one ended, so the wheel goes on
        // from the slot it stopped at and completes a turn in 36 loops. The linear ease keeps the
        // speed even across the loop joints.
        _idleSpinAnim = engine::tween::LocalRotate(wheel, engine::Vector3(0.0f, 0.0f, kIdleDegreesPerSecond), 1.0f,
                                                   engine::tween::RotateMode::LocalAxisAdd)
                            .SetEase(engine::tween::Ease::Linear)
                            .SetLoops(-1, engine::tween::LoopType::Incremental);
    }
}

void UITrunWindow::StopTrunLoopAnim()
{
    _idleSpinAnim.Kill();
}

void UITrunWindow::SetButtonsInteractable(bool interactable)
{
    // _lastRewardBtn is not in this list, so it stays tappable while the wheel turns.
    for (const engine::Ref<MyButton>* button : {&_backBtn, &_adsBtn, &_freeBtn}) {
        if (MyButton* b = button->Get()) {
            b->SetInteractable(interactable);
        }
    }
}

int32_t UITrunWindow::RandomWightId() const
{
    const PlayerMgr& player = PlayerMgr::Instance();
    // Both passes must use the same row test, or the total and the running sum would disagree.
    // With weights 10, 30 and 60 the total is 100, and r = 35 gives sums 10, then 40, so slot 1.
    // If slot 1 is already won, the total is 70 and the same r gives 10, then 70, so slot 2.
    const auto pick = [&](bool skipWon) -> int32_t {
        int64_t total = 0;
        for (size_t i = 0; i < _configs.size(); ++i) {
            const auto& row = _configs[i];
            if (row != nullptr && row->weight > 0 && !(skipWon && player.IsHaveTrunIndex(static_cast<int>(i)))) {
                total += row->weight;
            }
        }
        if (total <= 0) {
            return -1;
        }
        // The total is summed in 64 bits and capped here so that the cast cannot turn it negative.
        const int32_t r = engine::Random::Range(0, static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX)));
        int64_t sum = 0;
        for (size_t i = 0; i < _configs.size(); ++i) {
            const auto& row = _configs[i];
            if (row != nullptr && row->weight > 0 && !(skipWon && player.IsHaveTrunIndex(static_cast<int>(i)))) {
                sum += row->weight;
                // The comparison is strict: a draw equal to the running sum belongs to the next
                // slot, so a weight of 10 covers exactly 0 to 9.
                if (sum > r) {
                    return static_cast<int32_t>(i);
                }
            }
        }
        return -1;
    };
    int32_t slot = pick(true);
    if (slot < 0) {
        slot = pick(false);
    }
    if (slot < 0) {
        engine::Log::Error("The wheel table has no slot with a positive weight; the wheel cannot be spun.");
    }
    return slot;
}

// Uses the same row test as the fallback draw in RandomWightId, so the buttons can refuse before
// an advert is shown or the window is locked.
bool UITrunWindow::CanSpin() const
{
    for (const auto& row : _configs) {
        if (row != nullptr && row->weight > 0) {
            return true;
        }
    }
    engine::Log::Error("The wheel table has no slot with a positive weight; the wheel cannot be spun.");
    return false;
}

void UITrunWindow::OnFreeBtnClick()
{
    if (_isRun || !CanSpin()) {
        return;
    }
    StartSpin();
}

void UITrunWindow::OnAdsBtnClick()
{
    IAAMgr& adverts = IAAMgr::Instance();
    // CanSpin comes last because it logs an error on failure; the cheaper, ordinary refusals stay
    // silent.
    if (_isRun || !adverts.IsRewardLoaded() || !CanSpin()) {
        return;
    }
    // The advert can outlast the window, so the callback holds a Ref and looks the window up again
    // instead of keeping a raw pointer.
    const engine::Ref<UITrunWindow> self(this);
    adverts.ShowRewardedVideo(
        kAdvertPlacement,
        [self](bool success) {
            UITrunWindow* window = self.Get();
            // _isRun is tested again because a spin may have begun between the request and this
            // callback.
            if (success && window != nullptr && !window->_isRun) {
                window->StartSpin();
            }
        },
        false);
}

void UITrunWindow::StartSpin()
{
    Analytics::Send("kp_ad_show", "ad_pos", "Wheel");
    // The outcome is fixed before the wheel moves; the animation only shows it. A failed draw
    // returns before the lock is set, so the window stays usable.
    _weightId = RandomWightId();
    if (_weightId < 0) {
        return;
    }
    // The lock and the buttons must be set before Rotate: without a wheel Rotate finishes at once
    // and RotateFinish releases both, so setting them afterwards would leave the window locked.
    _isRun = true;
    SetButtonsInteractable(false);
    // The idle tween must end before the spin starts, or both would drive the same rotation.
    StopTrunLoopAnim();
    Rotate();
}

void UITrunWindow::Rotate()
{
    engine::RectTransform* wheel = _trunRectTrans.Get();
    // Without a wheel there is nothing to animate, but the spin still pays out and releases the
    // lock.
    if (wheel == nullptr) {
        RotateFinish();
        return;
    }
    const engine::Ref<UITrunWindow> self(this);
    // The target is an absolute angle, and FastBeyond360 lets the tween run through the full turns
    // instead of taking the short way round.
    _spin = engine::tween::LocalRotate(wheel, engine::Vector3(0.0f, 0.0f, SpinAngle(_weightId, _cyclesNum)), _duration,
                                       engine::tween::RotateMode::FastBeyond360)
                .SetEase(engine::tween::Ease::InOutQuad)
                .OnComplete([self] {
                    UITrunWindow* window = self.Get();
                    if (window == nullptr) {
                        return;
                    }
                    if (engine::RectTransform* t = window->_trunRectTrans.Get()) {
                        const float z = std::fmod(t->LocalEulerAngles().z, 360.0f);
                        // fmod keeps the sign of its input, so -60 is lifted to 300 to stay within
                        // [0, 360).
                        window->_trunAngle = z < 0.0f ? z + 360.0f : z;
                    }
                    window->RotateFinish();
                });
}

void UITrunWindow::RotateFinish()
{
    const int32_t slot = _weightId;
    if (slot >= 0 && slot < static_cast<int32_t>(_configs.size()) && _configs[slot] != nullptr) {
        if (UIGainRewardWindow* window = OpenRewardWindow()) {
            window->InitRewardContent(_configs[slot]->reward);
        } else {
            engine::Log::Error("The reward window could not open; the wheel's reward is granted without it.");
            GrantQuietly(_configs[slot]->reward);
        }
        // Recorded before the redraw below, so that InitBtnAcive reads PlayerMgr with this spin
        // included.
        PlayerMgr::Instance().GainTrunIndex(slot);
    }
    PlayTrunLoopAnim();
    InitBtnAcive();
}

void UITrunWindow::OnLastRewardBtnClick()
{
    // The bonus button is not hidden when no bonus is due, so the count is tested at the tap.
    if (PlayerMgr::Instance().GainRewardCount_Trun() <= 2) {
        return;
    }
    if (UIGainRewardWindow* window = OpenRewardWindow()) {
        window->InitRewardContent(BonusReward());
    } else {
        engine::Log::Error("The reward window could not open; the wheel's bonus stays claimable.");
        // Returning before GainTrunCountReward leaves the claim open for another tap. RotateFinish
        // grants quietly instead, because its spin is already used.
        return;
    }
    PlayerMgr::Instance().GainTrunCountReward();
}

void UITrunWindow::OnBackBtnClick()
{
    // Set before the close request, so that Update ignores the back key from here on.
    _isCloseWin = true;
    if (UIController* ui = UIController::Instance()) {
        ui->CloseWindowByType<UITrunWindow>();
    }
}

} // namespace Tarnwood
