/*
 * Login opens no view itself; it dispatches an event naming the view and leaves the rest to that
 * channel's handlers.
 */
#include "core/mallow/game/LoginModule.h"

#include "core/mallow/messages/GameEventMgr.h"

#include <any>
#include <string>

namespace MallowAbandoned {

using MallowFramework::EventType;
using MallowFramework::GameEventMgr;

void LoginModule::Login()
{
    GameEventMgr::GetInstance().DispatchEvent("OpenUIWithReturn", EventType::UIMsg, {std::string("UILogin")});
}

} // namespace MallowAbandoned
