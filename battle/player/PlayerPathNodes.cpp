/*
 * Walks a fixed list of transforms with a cursor that only UseNode advances. The collection event
 * rewinds it and makes this component the path that PlayerPathCtrl forwards to.
 */
#include "battle/player/PlayerPathNodes.h"

#include "battle/player/PlayerPathCtrl.h"
#include "core/events/EventDispatcher.h"
#include "engine/resources/Registration.h"
#include "engine/scene/Transform.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<PlayerPathNodes, engine::Behaviour>("Tarnwood.PlayerPathNodes");

} // namespace

void PlayerPathNodes::Awake()
{
    if (!_listening) {
        _listening = true;
        EventDispatcher::Instance().AddListener(EnumEventType::Event_Game_InitPlayerPath,
                                                EventHandler(this, &PlayerPathNodes::OnInitPlayerPath));
    }
}

void PlayerPathNodes::OnDestroy()
{
    if (_listening) {
        _listening = false;
        EventDispatcher::Instance().RemoveListener(EnumEventType::Event_Game_InitPlayerPath,
                                                   EventHandler(this, &PlayerPathNodes::OnInitPlayerPath));
    }
}

void PlayerPathNodes::OnInitPlayerPath(const BaseEventArgs&)
{
    // One before the start, so that the first UseNode answers entry 0.
    _currentIndex = -1;
    PlayerPathCtrl::Instance().RegisterPath(this);
}

engine::Transform* PlayerPathNodes::UseNode()
{
    // The cursor moves even past the end: with two nodes the calls give 0, 1 and then null at
    // index 2, where IsEndNode is false again.
    _currentIndex += 1;
    if (_currentIndex < 0 || _currentIndex >= static_cast<int>(NodeList.size())) {
        return nullptr;
    }
    return NodeList[static_cast<size_t>(_currentIndex)].Get();
}

} // namespace Tarnwood
