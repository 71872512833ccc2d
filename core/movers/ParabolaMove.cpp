/*
 * Throws a transform along an arc by stepping its velocity under gravity. Reset, run on the first
 * MoveToTarget call of each flight, derives the flight time and launch velocity from the height
 * difference. Later calls integrate the motion and add the target's displacement, and the last
 * step sets the target position directly.
 */
#include "core/movers/ParabolaMove.h"

#include "engine/base/Log.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <cmath>

namespace ArcadeFramework {

namespace {

// Seconds to rise (or fall) `height` under `gravity`; 0 when the radicand is not positive.
float FlightTime(float height, float gravity)
{
    // Callers rule out zero gravity before this division.
    const float radicand = -2.0f * height / gravity;
    return radicand > 0.0f ? std::sqrt(radicand) : 0.0f;
}

} // namespace

void ParabolaMove::Init(engine::Transform* selfTrans)
{
    _selfTrans = selfTrans;
    _move = false;
    _totalMoveTime = 0.0f;
    _currentTime = 0.0f;
}

void ParabolaMove::Reset(const engine::Vector3& target)
{
    const engine::Vector3 p = _selfTrans->Position();
    const float dy = target.y - p.y;
    const float h = _dHeight;
    const float g = _gravity;
    _startPos = p;
    _endPos = target;
    // h1 is the rise to the apex and h2 the fall from it. With a target 3 above the start, height
    // 1 and gravity -10, they are 4 and 1, giving about 0.89 + 0.45 = 1.34 seconds.
    const float h1 = dy > 0.0f ? dy + h : h;
    const float h2 = dy > 0.0f ? h : h - dy;
    const float t1 = g != 0.0f ? FlightTime(h1, g) : 0.0f;
    const float t2 = g != 0.0f ? FlightTime(h2, g) : 0.0f;
    _totalMoveTime = t1 + t2;
    if (_totalMoveTime > 0.0f) {
        _velocity_H = {(target.x - p.x) / _totalMoveTime, 0.0f, (target.z - p.z) / _totalMoveTime};
    } else {
        // No flight time: the step arrives at once, so no horizontal speed is needed.
        _velocity_H = engine::Vector3::zero;
    }
    // Gravity uses up exactly this launch speed in t1, so the vertical speed reaches zero at the
    // apex.
    _velocity_V = -engine::Vector3::up * g * t1;
    _velocity = _velocity_V + _velocity_H;
    _currentTime = 0.0f;
    _lastTargetPos = target;
}

bool ParabolaMove::MoveToTarget(const engine::Vector3& targetPos)
{
    engine::Transform* self = _selfTrans.Get();
    if (self == nullptr) {
        engine::Log::Error(
            "ParabolaMove.MoveToTarget: there is no transform to move (Init was not called, or it is gone).");
        return false;
    }
    if (!_move) {
        Reset(targetPos);
        _move = true;
    }
    const float dt = std::min(engine::Time::DeltaTime(), _totalMoveTime - _currentTime);
    _currentTime += dt;
    if (_totalMoveTime <= _currentTime) {
        self->SetPosition(targetPos);
        _move = false;
        return true;
    }
    // The velocity changes before the position does, so the path depends slightly on step length;
    // the snap on arrival removes the difference.
    _velocity_V += engine::Vector3::up * _gravity * dt;
    _velocity = _velocity_V + _velocity_H;
    self->SetPosition(self->Position() + _velocity * dt + (targetPos - _lastTargetPos));
    _lastTargetPos = targetPos;
    return false;
}

} // namespace ArcadeFramework
