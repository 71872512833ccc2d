#pragma once

#include "battle/view/crosshair/CrossHairBase.h"
#include "battle/view/crosshair/SpreadingCrossHair.h"

namespace Tarnwood {

/// The crossbow's crosshair: arms that spread while the view turns and gather when it stops, and a highlight colour
/// while a target is under the centre; it has no shot animation. The arms rest where the template puts them and
/// spread `_offset` further along their up axes.
class NormalCrossHair : public SpreadingCrossHair<CrossHairBase>
{
public:
    void Awake() override;
    void OnDestroy() override;

    /// Shows the crosshair with its arms at rest (nothing when shown); runs `onShowAction`.
    void Show(engine::Action<> onShowAction, const ICrossHairData* data) override;
    /// Hides it, stops the arms and clears the highlight (nothing when hidden); runs `onHideAction`.
    void Hide(engine::Action<> onHideAction) override;
    /// Spreads the arms (not while they spread or are spread).
    void OnMoved() override;
    /// Gathers the arms (not while they gather or are gathered).
    void OnMoveEnd() override;
    /// Colours every image with `_aimedColor`.
    void OnAimed() override;
    /// Colours every image white.
    void OnMissed() override;
    /// Hides the crosshair and gives it back to the pool.
    void Dispose() override;

    ENGINE_FIELDS_DERIVED(NormalCrossHair, CrossHairBase, _offset, _animTime, _aimedColor, _archorArray, _shootImgRoot,
                          _shootImgStayTime)
};

} // namespace Tarnwood
