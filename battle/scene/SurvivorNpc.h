#pragma once

#include "core/events/EventArgs.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {
class Animator;
class Transform;
} // namespace engine

namespace Tarnwood {

/// The survivor of a stage ("Prefabs/Models/NPC/SurvivorNpc"): runs along its nodes at `_moveSpeed`, and at the last
/// node stops, faces that node's forward and cowers (animator bool "Terrified"). While it lives, attacking enemies
/// turn to it instead of the player (the game's focus point).
class SurvivorNpc : public engine::Behaviour
{
public:
    void Update() override;

    /// Takes the nodes and runs to the first; becomes the enemies' focus.
    void Init(const std::vector<engine::Ref<engine::Transform>>& nodeList);
    /// Runs on to the current node (nothing in the game calls it).
    void StartMove();
    /// One step of the run by `deltaTime` seconds (Update's step).
    void Step(float deltaTime);

    bool Moving() const { return _enableMove; }
    int CurrentIndex() const { return _currentIndex; }

    ENGINE_FIELDS_DERIVED(SurvivorNpc, engine::Behaviour, _animator, _moveSpeed)

private:
    void AimAt(int index);

    engine::Ref<engine::Animator> _animator;
    float _moveSpeed = 3.0f;
    std::vector<engine::Ref<engine::Transform>> _pathNodeList;
    int _currentIndex = 0;
    engine::Vector3 _targetPos;
    engine::Vector3 _moveDir;
    bool _enableMove = false;
};

/// Where a stage's survivor appears: when the player starts the first node of `_stageId` (event 34) it takes the
/// survivor from the pool at its own place and sends it along `_pathNodeList`; it gives it back when the battle is
/// left (event 35).
class SurvivorNpcCreater : public engine::Behaviour
{
public:
    void Start() override;
    void OnDestroy() override;

    SurvivorNpc* Npc() const { return _npc.Get(); }

    ENGINE_FIELDS_DERIVED(SurvivorNpcCreater, engine::Behaviour, _stageId, _pathNodeList)

private:
    void OnPlayerStartFirstNode(const BaseEventArgs& args);
    void OnGameExit(const BaseEventArgs& args);

    int _stageId = 0;
    std::vector<engine::Ref<engine::Transform>> _pathNodeList;
    engine::Ref<SurvivorNpc> _npc;
    bool _active = false;
    bool _listening = false;
};

} // namespace Tarnwood
