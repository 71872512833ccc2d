/*
 * Shows the player-hit overlay and holds on to it while it plays: _hitFx is taken from the pool,
 * laid out and initialised only when empty, replayed while it is set, and recycled and emptied by
 * the overlay's end action.
 */
#include "battle/view/fx/UIPlayerHitCtrl.h"

#include "battle/view/fx/BattleFxPool.h"
#include "battle/view/fx/UIPlayerHitFx_New.h"
#include "engine/base/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "platform/assets/FxPrefabPath.h"
#include "ui/controller/UIController.h"

namespace Tarnwood {

void UIPlayerHitCtrl::PlayAnim(float healthRatio, bool isClaw, ClawDirection clawDir)
{
    if (_hitFx == nullptr) {
        UIController* ui = UIController::Instance();
        UIPlayerHitFx_New* fx = BattleFxPool::Take<UIPlayerHitFx_New>(FxPrefabPath::fx_ui_playerHit,
                                                                      ui != nullptr ? ui->FxRoot() : nullptr);
        if (fx == nullptr) {
            return;
        }
        if (engine::RectTransform* rect = fx->GetGameObject()->GetRectTransform()) {
            rect->SetOffsetMin(engine::Vector2::zero);
            rect->SetOffsetMax(engine::Vector2::zero);
        }
        _hitFx = fx;
        fx->Init();
    }
    // The end action keeps its own Ref, so it recycles the overlay it was started for, and empties
    // _hitFx only while that still names the same one.
    const engine::Ref<UIPlayerHitFx_New> shown = _hitFx;
    _hitFx->PlayAnim(healthRatio, isClaw, clawDir, [shown] {
        UIPlayerHitCtrl& ctrl = Instance();
        if (UIPlayerHitFx_New* fx = shown.Get()) {
            BattleFxPool::Recycle(fx->GetGameObject());
        }
        if (ctrl._hitFx == shown) {
            ctrl._hitFx.Reset();
        }
    });
}

} // namespace Tarnwood
