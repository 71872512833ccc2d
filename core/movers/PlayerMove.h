#pragma once

#include "engine/base/Action.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace ArcadeFramework {

class InputManager;

/// Touch-driven walking of a character capsule over the world touch route (InputManager): the drag from where the
/// finger went down gives the direction to face (screen x to world x, screen y to world z), and the body walks
/// forward, turning towards it. With `_needStop` a walk lasts from touch begin to touch end; without it the body
/// walks from Init on and a lifted finger does not stop it.
class PlayerMove
{
public:
    PlayerMove() = default;
    /// Unsubscribes from the touch route when still subscribed.
    ~PlayerMove();
    /// A copy keeps the settings; it is not subscribed until its own Init.
    PlayerMove(const PlayerMove& other);
    PlayerMove& operator=(const PlayerMove& other);

    /// Takes the body's transform and facing, starts walking unless `_needStop`, keeps the callbacks and subscribes to
    /// the world route's touch begin, move and end.
    void Init(engine::Action<> startMoveCallback = nullptr, engine::Action<> endMoveCallback = nullptr);
    /// Unsubscribes and stops walking.
    void Dispose();
    /// One step: a frame, or one physics step when `fixUpdate`; only while walking.
    void Move(bool fixUpdate = false);

    /// Sets the walking speed.
    void SetSpeed(float speed) { _moveSpeed = speed; }
    /// Whether the body walks now.
    bool IsMove() const { return _isMove; }
    /// The walking speed, units a second.
    float MoveSpeed() const { return _moveSpeed; }
    /// The direction the body turns to.
    engine::Vector3 MoveDir() const { return _moveDir; }

    /// Starts a walk when not walking and raises the start callback.
    void OnTouchBegin(engine::Vector2 pos);
    /// Takes the drag from the touch start as the facing: x to x, y to z.
    void OnTouchMove(engine::Vector2 dir);
    /// With `_needStop`, ends the walk and raises the end callback.
    void OnTouchEnd(engine::Vector2 pos);

    /// Whether lifting the finger stops the walk (setting).
    bool _needStop = true;
    /// Walking speed, units a second (setting).
    float _moveSpeed = 10.0f;
    /// Turning rate factor (setting).
    float _rotateSpeed = 8.0f;
    /// The body (set by the embedding object).
    engine::Ref<engine::CharacterController> _characterController;

    ENGINE_FIELDS(PlayerMove, _needStop, _moveSpeed, _rotateSpeed, _characterController)

private:
    engine::Ref<engine::Transform> _characterTrans;
    bool _isMove = false;
    engine::Vector3 _moveDir = engine::Vector3::forward;
    engine::Action<> _startMoveCallback;
    engine::Action<> _endMoveCallback;
    engine::Ref<InputManager> _inputManager;
};

} // namespace ArcadeFramework
