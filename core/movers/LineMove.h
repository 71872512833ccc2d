#pragma once

#include "core/movers/ICurveMove.h"
#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace ArcadeFramework {

/// Moves a transform to a target in a straight line at `_speed` units a second. A moving target drags the mover
/// along with its own displacement, so the arrival time set at the start holds.
class LineMove : public ICurveMove
{
public:
    void Init(engine::Transform* selfTrans) override;
    bool MoveToTarget(const engine::Vector3& targetPos) override;

    /// Whether a move is under way.
    bool IsMoving() const { return _move; }
    /// Seconds the current move takes.
    float TotalTime() const { return _totalTime; }

    /// Speed, units a second (setting).
    float _speed = 10.0f;

    ENGINE_FIELDS(LineMove, _speed)

private:
    void Reset(const engine::Vector3& target);

    engine::Ref<engine::Transform> _selfTrans;
    engine::Vector3 _lastTargetPos;
    bool _move = false;
    engine::Vector3 _velocity;
    float _totalTime = 0.0f;
    float _currentTime = 0.0f;
};

} // namespace ArcadeFramework
