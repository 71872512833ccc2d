/*
 * Carries the player and a pooled helicopter model along a track. Start measures the track and
 * subscribes to two events; the first-node event of the matching stage seats the player, fetches
 * the model and enables movement. Update then advances the cart through Step until the track ends,
 * and the exit event returns the model to the pool.
 */
#include "battle/scene/Helicopter.h"

#include "battle/player/PlayerCharacterController.h"
#include "battle/player/PlayerCtrl.h"
#include "core/events/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/camera/PathFollower.h"
#include "engine/camera/SmoothPath.h"
#include "engine/resources/PoolManager.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "platform/assets/PrefabPath.h"

#include <algorithm>
#include <string>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<Helicopter, engine::Behaviour>("Tarnwood.Helicopter");

constexpr const char* kHelicopterModel = "Prefabs/Models/Traffic/Helicopter";

void Attach(engine::Transform* child, engine::Transform* parent)
{
    // Passing false drops the child's old world placement; with the zeroed local position and
    // angles it then sits exactly on the parent.
    child->SetParent(parent, false);
    child->SetLocalPosition(engine::Vector3::zero);
    child->SetLocalEulerAngles(engine::Vector3::zero);
}

} // namespace

void Helicopter::Start()
{
    const engine::SmoothPath* track = _trackDolly.Get();
    // Without a track the length is 0, so the first step of a flight already ends it.
    _maxPosition = track != nullptr ? track->PathLength() : 0.0f;
    _currentPosition = 0.0f;
    if (!_listening) {
        _listening = true;
        EventDispatcher& events = EventDispatcher::Instance();
        events.AddListener(EnumEventType::Event_Game_PlayerStartFirstNode,
                           EventHandler(this, &Helicopter::OnPlayerStartFirstNode));
        events.AddListener(EnumEventType::Event_Game_Exit, EventHandler(this, &Helicopter::OnGameExit));
    }
}

void Helicopter::OnDestroy()
{
    // Removes the same two handlers that Start added, and only if they were added.
    if (_listening) {
        _listening = false;
        EventDispatcher& events = EventDispatcher::Instance();
        events.RemoveListener(EnumEventType::Event_Game_PlayerStartFirstNode,
                              EventHandler(this, &Helicopter::OnPlayerStartFirstNode));
        events.RemoveListener(EnumEventType::Event_Game_Exit, EventHandler(this, &Helicopter::OnGameExit));
    }
}

void Helicopter::OnPlayerStartFirstNode(const BaseEventArgs& args)
{
    // Arguments of another type give a null pointer and are ignored, just like the start of
    // another stage.
    const auto* level = dynamic_cast<const EventArgsOne<int>*>(&args);
    if (level == nullptr || level->param1 != _stageId) {
        return;
    }
    _enableMove = true;
    if (PlayerCharacterController* player = PlayerCtrl::Instance().Player()) {
        if (engine::Transform* seat = _playerRoot.Get()) {
            Attach(player->GetTransform(), seat);
        }
    }
    engine::GameObject* model = engine::PoolManager::Instance().Get(kHelicopterModel);
    // A missing model is only logged: the player is already seated and movement is enabled, so the
    // flight goes on.
    if (model == nullptr) {
        engine::Log::Error(std::string("No helicopter at '") + kHelicopterModel + "': the player flies without one.");
    } else if (engine::Transform* root = _helicopterRoot.Get()) {
        Attach(model->GetTransform(), root);
        _helicopterTrans = model->GetTransform();
    } else {
        // Without a root the model is not reparented, but it is still remembered so that
        // OnGameExit can return it.
        _helicopterTrans = model->GetTransform();
    }
    _active = true;
}

void Helicopter::Update()
{
    Step(engine::Time::DeltaTime());
}

void Helicopter::Step(float deltaTime)
{
    if (!_enableMove) {
        return;
    }
    _currentPosition += _moveSpeed * deltaTime;
    // Clamps the last step to the track's end: at 9.8 of 10 with speed 5 and a step of 0.1, the
    // sum 10.3 becomes 10 and movement stops. The cart is still placed there below.
    if (_currentPosition >= _maxPosition) {
        _currentPosition = _maxPosition;
        _enableMove = false;
    }
    if (engine::PathFollower* dolly = _dollyCar.Get()) {
        dolly->SetCartPosition(_currentPosition);
    }
}

void Helicopter::OnGameExit(const BaseEventArgs&)
{
    // An exit without a started flight has no model to give back.
    if (!_active) {
        return;
    }
    // The reference may be empty, when no model was found at the start, so the return is
    // conditional while the flags are cleared either way.
    if (engine::Transform* model = _helicopterTrans.Get()) {
        engine::PoolManager::Instance().Return(model->GetGameObject());
    }
    _helicopterTrans = nullptr;
    _enableMove = false;
    _active = false;
}

} // namespace Tarnwood
