#pragma once

#include "battle/view/crosshair/SpreadingCrossHair.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"

namespace Tarnwood {

/// The older crosshair, driven without actions: arms that spread and gather like NormalCrossHair's, a highlight
/// colour while aimed, and a shot animation that spreads the arms and gathers them again, each half in half the
/// animation time.
class CrossHair : public SpreadingCrossHair<engine::Behaviour>
{
public:
    void Awake() override;
    void OnDestroy() override;

    /// Shows the crosshair with its arms at rest (nothing when shown).
    void Show();
    /// Hides it, stops the arms and clears the highlight (nothing when hidden).
    void Hide();
    /// Colours every image with `_aimedColor`.
    void OnEnterAimed();
    /// Colours every image white.
    void OnExitAimed();
    /// Spreads the arms.
    void PlayScaleOutAnim();
    /// Gathers the arms.
    void PlayScaleInAnim();
    /// Spreads and gathers the arms once (not while a shot animation runs).
    void PlayShootAnim();
    /// Hides the crosshair and gives it back to the pool.
    void Dispose();

    ENGINE_FIELDS_DERIVED(CrossHair, engine::Behaviour, _offset, _animTime, _aimedColor, _archorArray, _shootImgRoot,
                          _shootImgStayTime)
};

} // namespace Tarnwood
