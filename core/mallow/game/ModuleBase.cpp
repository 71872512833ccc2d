/*
 * Routes server messages to handlers stored by command name. Init registers the module with
 * GameEventMgr and creates the table, and Exit undoes both. IsHandlerImpl and HandleMessageImpl
 * both rely on Find, so they agree on which messages are handled.
 */
#include "core/mallow/game/ModuleBase.h"

#include "core/mallow/messages/GameEventMgr.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"

namespace MallowAbandoned {

using MallowFramework::EventType;
using MallowFramework::GameEventMgr;

void ModuleBase::Init()
{
    IsInit = true;
    // This hook runs before RegisterHander has made the table, so on a first Init a RegisterEvent
    // call from it is ignored. Commands belong in a RegisterHander override, after its call to the
    // base.
    AddModuleListener();
    RegisterHander();
}

void ModuleBase::Exit()
{
    IsInit = false;
    RemoveModuleListener();
    UnRegisterHander();
}

void ModuleBase::RegisterHander()
{
    GameEventMgr::GetInstance().RegisterHandler(EventType::ServerMsg, this);
    // Replaces any earlier table, so commands registered before this call are lost.
    msgHanderDic = std::make_unique<std::map<std::string, MallowFramework::MsgHandler>>();
}

void ModuleBase::UnRegisterHander()
{
    GameEventMgr::GetInstance().UnRegisterHandler(this);
    msgHanderDic.reset();
}

void ModuleBase::RegisterEvent(const std::string& evt, MallowFramework::MsgHandler msgHandler)
{
    if (!msgHandler || !msgHanderDic) {
        return;
    }
    if (msgHanderDic->count(evt) > 0) {
        engine::Log::Warning(engine::Format("消息{0}重复注册！", evt));
        return;
    }
    msgHanderDic->emplace(evt, std::move(msgHandler));
}

void ModuleBase::UnRegisterEvent(const std::string& evt)
{
    if (msgHanderDic) {
        msgHanderDic->erase(evt);
    }
}

const MallowFramework::MsgHandler* ModuleBase::Find(MallowFramework::GameEvent& gameEvent) const
{
    if (gameEvent.EventType != EventType::ServerMsg || !msgHanderDic) {
        return nullptr;
    }
    const MallowFramework::EventData* data = MallowFramework::EventDataOf(gameEvent);
    if (data == nullptr) {
        return nullptr;
    }
    auto it = msgHanderDic->find(data->Cmd);
    // The pointer leads into the table and holds only until that entry is erased or the table is
    // dropped.
    return it == msgHanderDic->end() ? nullptr : &it->second;
}

bool ModuleBase::HandleMessageImpl(MallowFramework::GameEvent& gameEvent)
{
    const MallowFramework::MsgHandler* handler = Find(gameEvent);
    if (handler == nullptr) {
        return false;
    }
    // Copied: the handler may unregister its own command.
    MallowFramework::MsgHandler call = *handler;
    // The data needs no null test, since Find returns a handler only when the event carries data.
    call(*MallowFramework::EventDataOf(gameEvent));
    return true;
}

bool ModuleBase::IsHandlerImpl(MallowFramework::GameEvent& gameEvent)
{
    return Find(gameEvent) != nullptr;
}

} // namespace MallowAbandoned
