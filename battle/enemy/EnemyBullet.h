#pragma once

#include "engine/base/Action.h"
#include "engine/base/AnimationCurve.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"

#include <string>

namespace Tarnwood {

/// The spitter's bullet (pooled, under "Prefabs/Models/Bullet/"): flies along the straight line to `_offset_V`
/// above its target at `_speed_H`, raised over it by `_moveCurve` (of the progress 0 to 1) times `_maxOffsetY`, and
/// lands `_offset_H` short of the aim point: the impact effect `_explosionFx` (under "Prefabs/Effect/") plays there,
/// the landing action runs once, and the bullet goes back to the pool. A flight no longer than `_offset_H` lands at
/// once.
class EnemyBullet : public engine::Behaviour
{
public:
    /// Starts the flight from where the bullet is to `endPos`, with the landing action `onEnd`.
    void StartMove(const engine::Vector3& endPos, engine::Action<EnemyBullet*> onEnd);
    /// One step of the flight.
    void Update() override;
    /// Stops and gives the bullet back to the pool.
    void Dispose();
    /// Disposes the bullet.
    void Hit();

    /// Whether the bullet flies.
    bool Moving() const { return _enableMove; }
    /// Where the flight ends.
    const engine::Vector3& EndPos() const { return _endPos; }
    /// Length of the straight line flown.
    float Distance_H() const { return _distance_H; }

    ENGINE_FIELDS_DERIVED(EnemyBullet, engine::Behaviour, _moveCurve, _maxOffsetY, _offset_H, _offset_V, _speed_H,
                          _explosionFx)

private:
    void Land();

    engine::AnimationCurve _moveCurve;
    float _maxOffsetY = 2.0f;
    float _offset_H = 0.5f;
    float _offset_V = 1.2f;
    float _speed_H = 10.0f;
    std::string _explosionFx;

    bool _enableMove = false;
    engine::Action<EnemyBullet*> _onMoveEndAction;
    engine::Vector3 _startPos;
    engine::Vector3 _endPos;
    engine::Vector3 _velocity_H;
    engine::Vector3 _currentPos_H;
    float _distance_H = 0.0f;
};

} // namespace Tarnwood
