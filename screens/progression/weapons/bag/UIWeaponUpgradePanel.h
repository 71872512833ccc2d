#pragma once

#include "core/events/EventDispatcher.h"
#include "core/types/GameTypes.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class RectTransform;
}
class MyButton;

namespace Tarnwood {

class UIWeaponUpgradeWindowItem;

/// The attribute upgrade panel of the older weapon bag window (template
/// "Prefabs/UI/UIWeaponWindow/UIWeaponUpgradePanel"): one row per weapon attribute, Attack first, on a sheet that
/// slides up from below the screen and back down with its back button. The bag window makes it under its lower
/// area on the first upgrade request and keeps it.
class UIWeaponUpgradePanel : public engine::Behaviour
{
public:
    /// Where the sheet waits below the screen, and the seconds of real time a slide takes.
    static constexpr float kHiddenY = -1200.0f;
    static constexpr float kSlideTime = 0.3f;

    /// The sheet that slides.
    engine::Ref<engine::RectTransform> _panelBg;
    /// The rows, in attribute order from Attack.
    std::vector<engine::Ref<UIWeaponUpgradeWindowItem>> _items;
    engine::Ref<MyButton> _backBtn;

    /// Binds the back button and subscribes to the tutorial's end event.
    void Awake() override;
    /// Ends the subscription and the slide.
    void OnDestroy() override;

    /// Looks the weapon up, runs the rows' initialisation (which sets nothing) and slides the sheet up.
    void InitData(int weaponId);
    /// Slides the sheet up from below the screen (out-cubic) or down to it (in-cubic), on real time.
    void DoBgAnim(bool isUp);
    /// Slides the sheet down and ends step 107 at the back button.
    void OnBackBtnClick();
    /// After step 105: step 107 at the back button.
    void OnGuideEnd(const BaseEventArgs& args);
    /// The main quest's hint on the row of `attType`.
    void InitMainTask(WeaponAttType attType);

    /// The running slide.
    const engine::tween::Tween& Slide() const { return _slide; }

    ENGINE_FIELDS_DERIVED(UIWeaponUpgradePanel, engine::Behaviour, _panelBg, _items, _backBtn)

private:
    engine::tween::Tween _slide;
};

/// Ends step 107 at `button`: lowers it, closes the spotlight and completes the step with its end event whether or
/// not it is being shown (shared by the panel and the upgrade window).
void EndCloseStep(MyButton* button);
/// Step 107 at `button` once step 105 has ended and while 107 is not complete.
void PointAtCloseStep(const BaseEventArgs& args, MyButton* button);

} // namespace Tarnwood
