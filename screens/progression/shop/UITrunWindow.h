#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "game/config/rows/TrunConfig.h"
#include "ui/panels/UIWindow.h"

#include <any>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Slider;
} // namespace engine
class MyButton;
class MyTMP;

namespace Tarnwood {

class BaseEventArgs;
class UITrunItem;

/// The lucky wheel (template "Prefabs/UI/UITrunWindow/UITrunWindow"): six slots, one per row of the wheel table,
/// up to six spins a day (the first free, the others for a rewarded advert). A spin draws a slot by weight among the
/// slots not yet won in the current series, turns the wheel to it and grants its reward through the reward window;
/// every third spin makes the bonus (the constant trun3TimesReward) claimable. Between spins the wheel idles round
/// at 10 degrees a second.
class UITrunWindow : public UIWindow
{
public:
    /// "Spins left".
    static constexpr int32_t kSpinsLeftText = 612;
    /// Degrees a slot spans; slot i meets the pointer at i x 60 + 180.
    static constexpr float kSlotAngle = 60.0f;
    /// Degrees the idle wheel turns a second.
    static constexpr float kIdleDegreesPerSecond = 10.0f;
    /// Seconds of the window's scale-in.
    static constexpr float kOpenDuration = 0.2f;
    /// Placement name of the advert spins.
    static constexpr const char* kAdvertPlacement = "TrunTable";

    engine::Ref<engine::RectTransform> _bgImgRect;
    /// The wheel, turned about its z axis.
    engine::Ref<engine::RectTransform> _trunRectTrans;
    engine::Ref<MyButton> _backBtn;
    engine::Ref<MyButton> _adsBtn;
    engine::Ref<MyButton> _freeBtn;
    /// The bonus every third spin, with its badge.
    engine::Ref<MyButton> _lastRewardBtn;
    engine::Ref<engine::GameObject> _lastRewardBtn_redDot;
    /// The slot faces, in slot order.
    std::vector<engine::Ref<UITrunItem>> _items;
    /// Spins left today.
    engine::Ref<MyTMP> _rewardDescText;
    /// Spins towards the bonus: the bar, one mark per spin, the bonus's icon and amount.
    engine::Ref<engine::Slider> _countSlider;
    std::vector<engine::Ref<engine::GameObject>> _finishGos;
    engine::Ref<engine::Image> _rewardIcon;
    engine::Ref<MyTMP> _rewardText;
    /// Full turns of a spin.
    int32_t _cyclesNum = 10;
    /// Seconds of a spin.
    float _duration = 2.0f;

    /// Adds the scale-in, binds the buttons, listens for the wheel's events and starts the idle turning.
    void Awake() override;
    /// The back key closes the window (not during a spin).
    void Update() override;
    /// A spin still turning is finished at once: its slot is counted and its reward granted.
    void OnDestroy() override;
    /// Takes the table's rows and shows the counters (the argument is ignored).
    void InitWindow(const std::any& arg) override;

    /// The texts, the bonus bar, the spin buttons and the slot faces.
    void InitBtnAcive();
    /// The bonus bar, its marks, its reward and its badge.
    void InitSlider();
    /// The free spin of the day (ignored during a spin).
    void OnFreeBtnClick();
    /// A spin for a rewarded advert (ignored during a spin).
    void OnAdsBtnClick();
    /// Claims the bonus when three spins have been made since the last claim.
    void OnLastRewardBtnClick();
    /// Closes the window.
    void OnBackBtnClick();

    /// A slot drawn by weight among the slots of positive weight not won in this series (among every slot of
    /// positive weight when all of those are won); -1, logged, when no slot has a positive weight.
    int32_t RandomWightId() const;
    /// Replaces the rows the wheel turns (InitWindow takes the wheel table's), then shows them.
    void SetConfigs(std::vector<std::shared_ptr<const TrunConfig>> configs);
    /// The rows the wheel turns, in slot order.
    const std::vector<std::shared_ptr<const TrunConfig>>& Configs() const { return _configs; }
    /// The wheel's angle at which slot `slot` meets the pointer after `cycles` full turns.
    static float SpinAngle(int32_t slot, int32_t cycles);

    /// Whether a spin is under way.
    bool IsRun() const { return _isRun; }
    /// The slot drawn last.
    int32_t WeightId() const { return _weightId; }
    /// The wheel's angle when the last spin ended, in [0, 360).
    float TrunAngle() const { return _trunAngle; }

    ENGINE_FIELDS_DERIVED(UITrunWindow, UIWindow, _bgImgRect, _trunRectTrans, _backBtn, _adsBtn, _freeBtn,
                          _lastRewardBtn, _lastRewardBtn_redDot, _items, _rewardDescText, _countSlider, _finishGos,
                          _rewardIcon, _rewardText, _cyclesNum, _duration)

private:
    bool CanSpin() const;
    void PlayTrunLoopAnim();
    void StopTrunLoopAnim();
    void StartSpin();
    void Rotate();
    void RotateFinish();
    void InitItemData();
    void SetButtonsInteractable(bool interactable);
    void OnCounterChanged(const BaseEventArgs& args);

    std::vector<std::shared_ptr<const TrunConfig>> _configs;
    engine::tween::Tween _idleSpinAnim;
    engine::tween::Tween _spin;
    float _trunAngle = 0.0f;
    bool _isRun = false;
    bool _isCloseWin = false;
    int32_t _weightId = -1;
};

} // namespace Tarnwood
