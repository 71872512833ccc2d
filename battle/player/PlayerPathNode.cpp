/*
 * Lets a node in the scene offer itself to PlayerCtrl. It subscribes in Awake, so it must be awake
 * before the path is collected; on the event it compares its stages with the current one and, on a
 * match, records its place and registers.
 */
#include "battle/player/PlayerPathNode.h"

#include "battle/player/PlayerCtrl.h"
#include "core/events/EventDispatcher.h"
#include "engine/resources/Registration.h"
#include "engine/scene/Transform.h"
#include "game/flow/GameCtrl.h"

#include <algorithm>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<PlayerPathNode, engine::Behaviour>("Tarnwood.PlayerPathNode");

} // namespace

void PlayerPathNode::Awake()
{
    if (!_listening) {
        _listening = true;
        EventDispatcher::Instance().AddListener(EnumEventType::Event_Game_InitPlayerPath,
                                                EventHandler(this, &PlayerPathNode::OnInitPlayerPath));
    }
}

void PlayerPathNode::OnDestroy()
{
    if (_listening) {
        _listening = false;
        EventDispatcher::Instance().RemoveListener(EnumEventType::Event_Game_InitPlayerPath,
                                                   EventHandler(this, &PlayerPathNode::OnInitPlayerPath));
    }
}

void PlayerPathNode::OnInitPlayerPath(const BaseEventArgs&)
{
    const int stage = GameCtrl::Instance().GameModel().CurrentStageId;
    if (stage == Level) {
        Register();
    } else if (std::find(_additionalLevel.begin(), _additionalLevel.end(), stage) != _additionalLevel.end()) {
        // A node with Level 3 and a further stage 7 takes Level 7 in stage 7, so the first-node
        // event reports the stage being played.
        Level = stage;
        Register();
    }
}

void PlayerPathNode::Register()
{
    engine::Transform* t = GetTransform();
    // A snapshot: later movement of the transform does not show until the next collection.
    _position = t->Position();
    _eulerAngle = t->LocalEulerAngles();
    PlayerCtrl::Instance().RegisterPathNode(this);
}

} // namespace Tarnwood
