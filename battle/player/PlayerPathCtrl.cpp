/*
 * Passes path queries on to one registered PlayerPathNodes. Init raises the event to which that
 * component answers by calling RegisterPath, so the queries have a path only after this.
 */
#include "battle/player/PlayerPathCtrl.h"

#include "battle/player/PlayerPathNodes.h"
#include "core/events/EventDispatcher.h"

namespace Tarnwood {

void PlayerPathCtrl::Init()
{
    EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_InitPlayerPath));
}

void PlayerPathCtrl::RegisterPath(PlayerPathNodes* path)
{
    // A later registration replaces the earlier one, so one path is served at a time.
    _path = path;
}

PlayerPathNodes* PlayerPathCtrl::Path() const
{
    return _path.Get();
}

engine::Transform* PlayerPathCtrl::UseNode()
{
    PlayerPathNodes* path = _path.Get();
    return path != nullptr ? path->UseNode() : nullptr;
}

bool PlayerPathCtrl::IsFirstNode() const
{
    const PlayerPathNodes* path = _path.Get();
    return path != nullptr && path->IsFirstNode();
}

bool PlayerPathCtrl::IsEndNode() const
{
    const PlayerPathNodes* path = _path.Get();
    return path != nullptr && path->IsEndNode();
}

} // namespace Tarnwood
