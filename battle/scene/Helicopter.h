#pragma once

#include "core/events/EventArgs.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class PathFollower;
class SmoothPath;
class Transform;
} // namespace engine

namespace Tarnwood {

/// The helicopter of a helicopter stage: when the player starts the first node of `_stageId` (event 34), the
/// player rides at `_playerRoot` and the helicopter model ("Prefabs/Models/Traffic/Helicopter") at
/// `_helicopterRoot`, both on `_dollyCar`, which flies along `_trackDolly` at `_moveSpeed` metres a second and stops
/// at its end. The model goes back to the pool when the battle is left (event 35).
class Helicopter : public engine::Behaviour
{
public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// One step of the flight by `deltaTime` seconds (Update's step).
    void Step(float deltaTime);

    float CurrentPosition() const { return _currentPosition; }
    float MaxPosition() const { return _maxPosition; }
    bool Moving() const { return _enableMove; }
    engine::Transform* Model() const { return _helicopterTrans.Get(); }

    ENGINE_FIELDS_DERIVED(Helicopter, engine::Behaviour, _stageId, _playerRoot, _helicopterRoot, _dollyCar, _trackDolly,
                          _moveSpeed)

private:
    void OnPlayerStartFirstNode(const BaseEventArgs& args);
    void OnGameExit(const BaseEventArgs& args);

    int _stageId = 0;
    engine::Ref<engine::Transform> _playerRoot;
    engine::Ref<engine::Transform> _helicopterRoot;
    engine::Ref<engine::PathFollower> _dollyCar;
    engine::Ref<engine::SmoothPath> _trackDolly;
    float _moveSpeed = 1.0f;
    float _currentPosition = 0.0f;
    float _maxPosition = 0.0f;
    bool _enableMove = false;
    engine::Ref<engine::Transform> _helicopterTrans;
    bool _active = false;
    bool _listening = false;
};

} // namespace Tarnwood
