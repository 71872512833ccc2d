#pragma once

#include "core/movers/ICurveMove.h"
#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace ArcadeFramework {

/// Throws a transform at a target along a ballistic arc: gravity `_gravity` along the world up axis, the apex
/// `_dHeight` above the higher of start and target. A moving target drags the mover along with its own
/// displacement. Settings that give no flight time (gravity not negative, or no rise and no fall) arrive on the
/// first step.
class ParabolaMove : public ICurveMove
{
public:
    void Init(engine::Transform* selfTrans) override;
    bool MoveToTarget(const engine::Vector3& targetPos) override;

    /// Whether a move is under way.
    bool IsMoving() const { return _move; }
    /// Seconds the current flight takes.
    float TotalMoveTime() const { return _totalMoveTime; }
    /// The current velocity.
    engine::Vector3 Velocity() const { return _velocity; }
    /// Where the current flight started.
    engine::Vector3 StartPos() const { return _startPos; }
    /// Where the current flight aimed when it started.
    engine::Vector3 EndPos() const { return _endPos; }

    /// Height of the apex above the higher of start and target (setting).
    float _dHeight = 1.0f;
    /// Acceleration along the world up axis (setting).
    float _gravity = -10.0f;

    ENGINE_FIELDS(ParabolaMove, _dHeight, _gravity)

private:
    void Reset(const engine::Vector3& target);

    engine::Vector3 _startPos;
    engine::Vector3 _endPos;
    engine::Vector3 _velocity_V;
    engine::Vector3 _velocity_H;
    engine::Vector3 _velocity;
    engine::Vector3 _lastTargetPos;
    bool _move = false;
    float _totalMoveTime = 0.0f;
    float _currentTime = 0.0f;
    engine::Ref<engine::Transform> _selfTrans;
};

} // namespace ArcadeFramework
