/*
 * Walks a character controller according to touch events. The touch handlers only change state:
 * whether the body walks and which direction it should face. The owner has to call Move for each
 * frame or physics step, and that call turns and moves the body. Init must come first, with the
 * controller already set, and Dispose ends the subscription that Init made.
 */
#include "core/movers/PlayerMove.h"

#include "core/input/InputManager.h"
#include "engine/base/Log.h"
#include "engine/base/Quaternion.h"
#include "engine/scene/Time.h"

namespace ArcadeFramework {

PlayerMove::~PlayerMove()
{
    Dispose();
}

// Transform, callbacks and subscription are left out, because the listeners are bound to the other
// object's address.
PlayerMove::PlayerMove(const PlayerMove& other)
    : _needStop(other._needStop), _moveSpeed(other._moveSpeed), _rotateSpeed(other._rotateSpeed),
      _characterController(other._characterController)
{}

PlayerMove& PlayerMove::operator=(const PlayerMove& other)
{
    if (this != &other) {
        // Ends this object's own walk and subscription before it takes the new settings.
        Dispose();
        _needStop = other._needStop;
        _moveSpeed = other._moveSpeed;
        _rotateSpeed = other._rotateSpeed;
        _characterController = other._characterController;
    }
    return *this;
}

void PlayerMove::Init(engine::Action<> startMoveCallback, engine::Action<> endMoveCallback)
{
    // Drops an earlier subscription, so a repeated Init does not add the listeners twice.
    Dispose();
    engine::CharacterController* body = _characterController.Get();
    if (body == nullptr) {
        engine::Log::Error("PlayerMove.Init: there is no character controller to move.");
        return;
    }
    _characterTrans = body->GetTransform();
    _moveDir = _characterTrans->Forward();
    // Set before the input manager is looked up, so a body without `_needStop` walks even when
    // there is none.
    _isMove = !_needStop;
    _startMoveCallback = std::move(startMoveCallback);
    _endMoveCallback = std::move(endMoveCallback);
    InputManager* input = InputManager::Instance();
    if (input == nullptr) {
        engine::Log::Error("PlayerMove.Init: there is no input manager; touches will not move the body.");
        return;
    }
    _inputManager = input;
    input->OnPlayerTouchBegin().AddListener(OnPlayerInputEventHandle(this, &PlayerMove::OnTouchBegin));
    input->OnPlayerTouchMove().AddListener(OnPlayerInputEventHandle(this, &PlayerMove::OnTouchMove));
    input->OnPlayerTouchEnd().AddListener(OnPlayerInputEventHandle(this, &PlayerMove::OnTouchEnd));
}

void PlayerMove::Dispose()
{
    if (InputManager* input = _inputManager.Get()) {
        // These handles are built anew, so they must name the same object and methods as in Init
        // to match.
        input->OnPlayerTouchBegin().RemoveLisener(OnPlayerInputEventHandle(this, &PlayerMove::OnTouchBegin));
        input->OnPlayerTouchMove().RemoveLisener(OnPlayerInputEventHandle(this, &PlayerMove::OnTouchMove));
        input->OnPlayerTouchEnd().RemoveLisener(OnPlayerInputEventHandle(this, &PlayerMove::OnTouchEnd));
    }
    _inputManager.Reset();
    _isMove = false;
}

void PlayerMove::Move(bool fixUpdate)
{
    if (!_isMove) {
        return;
    }
    engine::Transform* body = _characterTrans.Get();
    engine::CharacterController* controller = _characterController.Get();
    if (body == nullptr || controller == nullptr) {
        return;
    }
    const float dt = fixUpdate ? engine::Time::FixedDeltaTime() : engine::Time::DeltaTime();
    // A zero direction gives no facing, so the body keeps its rotation. Otherwise it turns by a
    // fraction: at rate 8 and a step of 0.02 seconds, 0.16 of the remaining way.
    if (_moveDir.SqrMagnitude() > 0.0f) {
        body->SetRotation(
            engine::Quaternion::Slerp(body->Rotation(), engine::Quaternion::LookRotation(_moveDir), dt * _rotateSpeed));
    }
    // The step follows the body's current facing, not `_moveDir`, so a turn is walked as a curve
    // and drag length does not affect speed.
    controller->Move(body->Forward() * _moveSpeed * dt);
}

void PlayerMove::OnTouchBegin(engine::Vector2 pos)
{
    // Without `_needStop` the walk is already on after Init, so a touch returns here and raises no
    // start callback.
    if (_isMove) {
        return;
    }
    _isMove = true;
    engine::InvokeIfSet(_startMoveCallback);
}

void PlayerMove::OnTouchMove(engine::Vector2 dir)
{
    _moveDir.x = dir.x;
    _moveDir.z = dir.y;
}

void PlayerMove::OnTouchEnd(engine::Vector2 pos)
{
    if (!_needStop) {
        return;
    }
    _isMove = false;
    engine::InvokeIfSet(_endMoveCallback);
}

} // namespace ArcadeFramework
