/*
 * Shows the marks for kills and counts kills that follow each other closely. A new request
 * disposes of the mark still shown, takes another from the pool, places it and keeps a Ref to it,
 * which the mark's end callback clears. The sound, the count and the report to GameCtrl do not
 * depend on the pool: they happen even when no effect can be had.
 */
#include "battle/view/fx/UIAttackFxCtrl.h"

#include "battle/view/fx/BattleFxPool.h"
#include "battle/view/fx/UIComboFx.h"
#include "battle/view/fx/UISimpleSkeletonFx.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/flow/GameCtrl.h"
#include "platform/assets/FxPrefabPath.h"
#include "platform/assets/GameAudio.h"
#include "platform/audio/AudioCtrl.h"
#include "ui/controller/UIController.h"

namespace Tarnwood {

namespace {

engine::Transform* FxRoot()
{
    UIController* ui = UIController::Instance();
    return ui != nullptr ? ui->FxRoot() : nullptr;
}

} // namespace

void UIAttackFxCtrl::OnHeadShot(const engine::Vector3& headPos)
{
    if (UISimpleSkeletonFx* old = _headShootFx.Get()) {
        old->Dispose();
    }
    _headShootFx.Reset();
    UISimpleSkeletonFx* fx = BattleFxPool::Take<UISimpleSkeletonFx>(FxPrefabPath::fx_UI_HeadShoot, FxRoot());
    if (fx != nullptr) {
        fx->GetTransform()->SetPosition(headPos);
        _headShootFx = fx;
        const engine::Ref<UISimpleSkeletonFx> shown(fx);
        fx->Play([shown] {
            UIAttackFxCtrl& ctrl = Instance();
            // The slot may hold a newer mark by now; only the mark that is ending may clear it.
            if (ctrl._headShootFx == shown) {
                ctrl._headShootFx.Reset();
            }
        });
    }
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::headShot, false, 1.0f);
}

void UIAttackFxCtrl::ClearShown()
{
    if (UISimpleSkeletonFx* mark = _headShootFx.Get()) {
        mark->Dispose();
    }
    _headShootFx.Reset();
    if (UIComboFx* combo = _comboFx.Get()) {
        combo->Dispose();
    }
    _comboFx.Reset();
}

void UIAttackFxCtrl::OnShowCombo(const engine::Vector3& pos)
{
    if (UIComboFx* old = _comboFx.Get()) {
        old->Dispose();
    }
    _comboFx.Reset();
    UIComboFx* fx = BattleFxPool::Take<UIComboFx>(FxPrefabPath::fx_UI_Combo, FxRoot());
    if (fx != nullptr) {
        fx->GetTransform()->SetPosition(pos);
    }

    const float now = engine::Time::GameTime();
    // With an interval of 5, kills at 10, 14 and 19 seconds count 1, 2 and 3, since a gap of
    // exactly 5 still continues the combo; one at 24.5 starts again at 1. The very first kill
    // gives 1 on either branch, as the count begins at 0.
    if (now - _lastShowComboTime <= _comboInterval) {
        ++_currentCombo;
    } else {
        _currentCombo = 1;
    }
    GameCtrl::Instance().UpdateMaxCombo(_currentCombo);
    _lastShowComboTime = engine::Time::GameTime();

    if (fx != nullptr) {
        // Stored before Play, because a counter without a skeleton graphic ends inside Play and
        // its callback must find the reference to clear it.
        _comboFx = fx;
        const engine::Ref<UIComboFx> shown(fx);
        fx->Play(_currentCombo, [shown] {
            UIAttackFxCtrl& ctrl = Instance();
            if (ctrl._comboFx == shown) {
                ctrl._comboFx.Reset();
            }
        });
    }
}

} // namespace Tarnwood
