#pragma once

#include "battle/view/fx/ClawDirection.h"
#include "core/base/Singleton.h"
#include "engine/scene/Ref.h"

namespace Tarnwood {

class UIPlayerHitFx_New;

/// Shows the player-hit overlay ("Prefabs/Effect/Fx_UI_PlayerHit") over the UI controller's effect root: one
/// overlay at a time, reused by a hit while it plays, given back to the pool when its background ends. Main thread
/// only.
class UIPlayerHitCtrl : public Singleton<UIPlayerHitCtrl>
{
public:
    /// Plays the overlay for a hit that left `healthRatio` of the player's health; `isClaw` for melee blows, with
    /// `clawDir` where the blow shows (for shots Right or Left, by the side of the shooter).
    void PlayAnim(float healthRatio, bool isClaw, ClawDirection clawDir);

    /// The overlay on screen, or null.
    UIPlayerHitFx_New* HitFx() const { return _hitFx.Get(); }

private:
    engine::Ref<UIPlayerHitFx_New> _hitFx;
};

} // namespace Tarnwood
