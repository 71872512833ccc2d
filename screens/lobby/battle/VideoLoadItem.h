#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "game/services/AdvertButtonOverlay.h"

namespace engine {
class Image;
class RectTransform;
} // namespace engine
class MyButton;

namespace Tarnwood {

/// The overlay on every advert-reward button (a child of the button in its template): while no rewarded advert
/// is ready it shows a turning spinner and, for a common button, makes the button unusable; once one is ready it
/// hides and the button works. It also pulses its button to draw the eye. It shows no adverts itself: the
/// button's own handler asks IAAMgr with its placement name. The advert manager tells every registered overlay of
/// readiness changes (IAAMgr::NotifyAll).
class VideoLoadItem : public AdvertButtonOverlay
{
public:
    /// Seconds of one turn of the spinner.
    static constexpr float kSpinTime = 1.0f;
    /// Seconds of each half of the pulse.
    static constexpr float kPulseHalfTime = 0.8f;
    /// The button's scale at the pulse's smallest.
    static constexpr float kPulseScale = 0.8f;
    /// The grey the button's image takes at the pulse's smallest.
    static constexpr float kPulseTint = 0.72f;

    /// The advert button the overlay belongs to (may be empty: the overlay only shows and hides itself).
    engine::Ref<MyButton> _btn;
    /// The spinner.
    engine::Ref<engine::RectTransform> _loadTrans;
    /// Readiness also switches the button's interactable state.
    bool _isCommonBtn = true;
    /// The button pulses.
    bool _isBtnAnim = true;
    /// The pulse also tints the button's image.
    bool _isBtnImgAnim = false;

    /// Takes the button's image (for the tint), registers with the advert manager, starts the spinner and the
    /// pulse, and applies readiness.
    void Awake() override;
    /// Applies readiness.
    void OnEnable() override;
    /// Ends the pulse and unregisters.
    void OnDestroy() override;

    /// Applies readiness: ready when a rewarded advert is loaded or `isLoad`.
    void Check(bool isLoad) override;
    /// Ready: the overlay hides and a common button becomes usable; not ready: the overlay shows and a common
    /// button becomes unusable.
    void ApplyReadiness(bool ready);
    /// Switches the pulse on or off.
    void UpdateBtnAnim(bool isBtnAnim);
    /// Starts the spinner turning (endlessly, on real time).
    void LoadingAnimation();
    /// Applies the pulse: on starts it unless it runs already; off stops it and puts the button back at scale 1
    /// with a white image.
    void VedioBtnAnim();

    /// Whether the pulse runs.
    bool IsPulsing() const { return _sequence.IsActive(); }
    /// The button's image the pulse tints (empty without the tint).
    engine::Image* ButtonImage() const { return _btnImg.Get(); }

    ENGINE_FIELDS_DERIVED(VideoLoadItem, AdvertButtonOverlay, _btn, _loadTrans, _isCommonBtn, _isBtnAnim, _isBtnImgAnim)

private:
    engine::Ref<engine::Image> _btnImg;
    engine::tween::Sequence _sequence;
    engine::tween::Tween _spin;
    bool _applying = false;
};

} // namespace Tarnwood
