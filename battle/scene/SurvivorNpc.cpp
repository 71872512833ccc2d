/*
 * Runs a survivor along a list of nodes and ties its time in the scene to two battle events.
 * SurvivorNpcCreater listens from Start to OnDestroy: on the event for its stage it takes an
 * instance from the pool, places it and calls Init, and on game exit it hands the instance back.
 * From then on Update drives Step, which asks AimAt for a new direction at each node reached.
 * `_enableMove` gates the run: AimAt clears it when a node can't be used, Step when the path ends.
 */
#include "battle/scene/SurvivorNpc.h"

#include "core/events/EventDispatcher.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/resources/PoolManager.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/flow/GameCtrl.h"

#include <string>

namespace Tarnwood {

namespace {

const auto kNpc = engine::RegisterComponent<SurvivorNpc, engine::Behaviour>("Tarnwood.SurvivorNpc");
const auto kCreater = engine::RegisterComponent<SurvivorNpcCreater, engine::Behaviour>("Tarnwood.SurvivorNpcCreater");

constexpr const char* kSurvivorModel = "Prefabs/Models/NPC/SurvivorNpc";

} // namespace

// --- SurvivorNpc ---

void SurvivorNpc::Init(const std::vector<engine::Ref<engine::Transform>>& nodeList)
{
    _pathNodeList = nodeList;
    _currentIndex = 0;
    _enableMove = true;
    // Pooled instances are reused, so one that cowered at the end of an earlier run may still have
    // this bool set.
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetBool("Terrified", false);
    }
    AimAt(0);
    GameCtrl::Instance().SetFocusTrans(GetTransform());
}

void SurvivorNpc::StartMove()
{
    _enableMove = true;
    AimAt(_currentIndex);
}

// Reads the node's position once, so a node that moves later isn't followed during this leg. It
// only ever clears `_enableMove`, which is why Init and StartMove set the flag before calling it.
void SurvivorNpc::AimAt(int index)
{
    if (index < 0 || index >= static_cast<int>(_pathNodeList.size()) || _pathNodeList[index].Get() == nullptr) {
        _enableMove = false;
        return;
    }
    _targetPos = _pathNodeList[static_cast<size_t>(index)]->Position();
    const engine::Vector3 d = _targetPos - GetTransform()->Position();
    const float length = d.Magnitude();
    _moveDir = length > 0.00001f ? d / length : engine::Vector3::zero;
    if (_moveDir != engine::Vector3::zero) {
        GetTransform()->SetForward(_moveDir);
    }
}

void SurvivorNpc::Update()
{
    Step(engine::Time::DeltaTime());
}

void SurvivorNpc::Step(float deltaTime)
{
    if (!_enableMove) {
        return;
    }
    engine::Transform* t = GetTransform();
    t->SetPosition(t->Position() + _moveDir * (deltaTime * _moveSpeed));
    // A negative dot product means the step went past the node. At speed 3 and 0.1 s the step is
    // 0.3; with the node 0.2 ahead, the remainder is -0.1 along `_moveDir`, so the survivor snaps
    // to the node. The excess 0.1 is dropped, and at most one node is passed per step.
    if (engine::Vector3::Dot(_targetPos - t->Position(), _moveDir) >= 0.0f) {
        return;
    }
    t->SetPosition(_targetPos);
    ++_currentIndex;
    if (_currentIndex < static_cast<int>(_pathNodeList.size())) {
        AimAt(_currentIndex);
        return;
    }
    _enableMove = false;
    // Keeps CurrentIndex() on a real node after the end. The list can't be empty here, because
    // AimAt stops the run for an empty one.
    _currentIndex = static_cast<int>(_pathNodeList.size()) - 1;
    if (engine::Transform* last = _pathNodeList.back().Get()) {
        t->SetRotation(engine::Quaternion::LookRotation(last->Forward()));
    }
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetBool("Terrified", true);
    }
}

// --- SurvivorNpcCreater ---

void SurvivorNpcCreater::Start()
{
    // The flag pairs registration with removal, so OnDestroy without a prior Start removes
    // nothing.
    if (!_listening) {
        _listening = true;
        EventDispatcher& events = EventDispatcher::Instance();
        events.AddListener(EnumEventType::Event_Game_PlayerStartFirstNode,
                           EventHandler(this, &SurvivorNpcCreater::OnPlayerStartFirstNode));
        events.AddListener(EnumEventType::Event_Game_Exit, EventHandler(this, &SurvivorNpcCreater::OnGameExit));
    }
}

void SurvivorNpcCreater::OnDestroy()
{
    if (_listening) {
        _listening = false;
        EventDispatcher& events = EventDispatcher::Instance();
        events.RemoveListener(EnumEventType::Event_Game_PlayerStartFirstNode,
                              EventHandler(this, &SurvivorNpcCreater::OnPlayerStartFirstNode));
        events.RemoveListener(EnumEventType::Event_Game_Exit, EventHandler(this, &SurvivorNpcCreater::OnGameExit));
    }
}

void SurvivorNpcCreater::OnPlayerStartFirstNode(const BaseEventArgs& args)
{
    // Arguments of another type give null and are ignored, like the start of another stage.
    const auto* level = dynamic_cast<const EventArgsOne<int>*>(&args);
    if (level == nullptr || level->param1 != _stageId) {
        return;
    }
    _active = true;
    engine::GameObject* go = engine::PoolManager::Instance().Get(kSurvivorModel, nullptr, GetTransform()->Position());
    SurvivorNpc* npc = go != nullptr ? go->GetComponent<SurvivorNpc>() : nullptr;
    if (npc == nullptr) {
        engine::Log::Error(std::string("No survivor at '") + kSurvivorModel + "' (or it has no SurvivorNpc).");
        if (go != nullptr) {
            engine::PoolManager::Instance().Return(go);
        }
        return;
    }
    // Must come before Init, whose AimAt measures the first direction from the current position.
    go->GetTransform()->SetPosition(GetTransform()->Position());
    _npc = npc;
    npc->Init(_pathNodeList);
}

void SurvivorNpcCreater::OnGameExit(const BaseEventArgs&)
{
    if (!_active) {
        return;
    }
    if (SurvivorNpc* npc = _npc.Get()) {
        engine::PoolManager::Instance().Return(npc->GetGameObject());
    }
    _npc = nullptr;
    _active = false;
}

} // namespace Tarnwood
