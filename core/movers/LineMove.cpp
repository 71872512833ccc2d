/*
 * Moves a transform in a straight line over a duration fixed when the move starts. The first
 * MoveToTarget call after Init or an arrival runs Reset, and later calls spend that time frame by
 * frame until the transform is put exactly on the target.
 */
#include "core/movers/LineMove.h"

#include "engine/base/Log.h"
#include "engine/scene/Time.h"

#include <algorithm>

namespace ArcadeFramework {

void LineMove::Init(engine::Transform* selfTrans)
{
    _selfTrans = selfTrans;
    _move = false;
}

void LineMove::Reset(const engine::Vector3& target)
{
    _totalTime = 0.0f;
    _currentTime = 0.0f;
    _lastTargetPos = target;
    const engine::Vector3 delta = target - _selfTrans->Position();
    const float distance = delta.Magnitude();
    const engine::Vector3 direction = distance > 0.00001f ? delta / distance : engine::Vector3::zero;
    _velocity = direction * _speed;
    const float speed = _velocity.Magnitude();
    // A distance of 5 at speed 10 takes 0.5 seconds. Zero distance or zero speed gives 0, so the
    // first step arrives at once.
    _totalTime = speed > 0.0f ? distance / speed : 0.0f;
}

bool LineMove::MoveToTarget(const engine::Vector3& targetPos)
{
    engine::Transform* self = _selfTrans.Get();
    if (self == nullptr) {
        engine::Log::Error(
            "LineMove.MoveToTarget: there is no transform to move (Init was not called, or it is gone).");
        return false;
    }
    if (!_move) {
        Reset(targetPos);
        _move = true;
    }
    const float dt = std::min(engine::Time::DeltaTime(), _totalTime - _currentTime);
    _currentTime += dt;
    if (_totalTime <= _currentTime) {
        self->SetPosition(targetPos);
        _move = false;
        return true;
    }
    // Adding the target's displacement since the last call keeps the remaining offset unchanged by
    // its motion, so the starting velocity stays right.
    self->SetPosition(self->Position() + (targetPos - _lastTargetPos) + _velocity * dt);
    _lastTargetPos = targetPos;
    return false;
}

} // namespace ArcadeFramework
