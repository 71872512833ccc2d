/*
 * Moves a pooled projectile from its current position towards a point and reports its arrival.
 * StartMove fixes the line, length and velocity, Update advances along them, and Land plays the
 * effect, runs the landing action and ends in Dispose. Hit goes straight to Dispose, so it ends
 * the flight with neither effect nor landing action.
 */
#include "battle/enemy/EnemyBullet.h"

#include "battle/view/fx/BattleFxPool.h"
#include "battle/view/fx/ParticleFx.h"
#include "engine/resources/PoolManager.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "platform/assets/FxPrefabPath.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<EnemyBullet, engine::Behaviour>("Tarnwood.EnemyBullet");

} // namespace

void EnemyBullet::StartMove(const engine::Vector3& endPos, engine::Action<EnemyBullet*> onEnd)
{
    _onMoveEndAction = std::move(onEnd);
    _startPos = GetTransform()->Position();
    _currentPos_H = _startPos;
    const engine::Vector3 aim = endPos + engine::Vector3::up * _offset_V;
    const engine::Vector3 line = aim - _startPos;
    const float length = line.Magnitude();
    // A line of 10 with `_offset_H` 0.5 leaves 9.5 to fly, 0.95 s at speed 10. A line of 0.3
    // leaves -0.2, which lands below without a single step.
    _distance_H = length - _offset_H;
    const engine::Vector3 u = length > 1e-5f ? line / length : engine::Vector3::zero;
    _endPos = _startPos + u * _distance_H;
    _velocity_H = u * _speed_H;
    // Set before the possible Land, whose Dispose clears it again; the other order would leave a
    // returned bullet moving.
    _enableMove = true;
    if (_distance_H <= 0.0f) {
        Land();
    }
}

void EnemyBullet::Update()
{
    if (!_enableMove) {
        return;
    }
    _currentPos_H += _velocity_H * engine::Time::DeltaTime();
    // `_currentPos_H` stays on the straight line and the curve's height is added only to the
    // transform, so the arc never counts as progress. StartMove has already landed flights of zero
    // or negative length, which keeps the divisor positive.
    const float progress = engine::Vector3::Distance(_currentPos_H, _startPos) / _distance_H;
    if (progress >= 1.0f) {
        Land();
        return;
    }
    GetTransform()->SetPosition(_currentPos_H + engine::Vector3::up * (_moveCurve.Evaluate(progress) * _maxOffsetY));
}

void EnemyBullet::Land()
{
    if (!_explosionFx.empty()) {
        if (ParticleFx* fx =
                BattleFxPool::Take<ParticleFx>(std::string(FxPrefabPath::fx_path) + _explosionFx, nullptr)) {
            fx->GetTransform()->SetPosition(GetTransform()->Position());
            fx->Play();
        }
    }
    // The action is moved to a local first, so clearing the member cannot touch it while it runs.
    // It runs before Dispose, so the receiver gets a bullet that has not yet gone back to the
    // pool.
    engine::Action<EnemyBullet*> onEnd = std::move(_onMoveEndAction);
    _onMoveEndAction = nullptr;
    engine::InvokeIfSet(onEnd, this);
    Dispose();
}

void EnemyBullet::Dispose()
{
    _enableMove = false;
    _onMoveEndAction = nullptr;
    engine::PoolManager::Instance().Return(GetGameObject());
}

void EnemyBullet::Hit()
{
    Dispose();
}

} // namespace Tarnwood
