#pragma once

#include "core/mallow/messages/GameEvent.h"

#include <map>
#include <memory>
#include <string>

namespace MallowAbandoned {

/// The kinds of message module.
enum class ModuleType
{
    Login = 1,
    Setting = 2,
};

/// A message module of the older framework: between Init and Exit it is registered on the ServerMsg channel and
/// answers the commands registered in its table.
class ModuleBase : public MallowFramework::IEventHandler
{
public:
    explicit ModuleBase(ModuleType moduleType) : moduleType_(moduleType) {}
    ~ModuleBase() override = default;

    /// The module's kind.
    ModuleType GetModuleType() const { return moduleType_; }
    /// Whether the module is between Init and Exit.
    bool IsInit = false;

    /// HandleMessageImpl.
    bool HandleMessage(MallowFramework::GameEvent& evt) override { return HandleMessageImpl(evt); }
    /// IsHandlerImpl.
    bool IsHasHandler(MallowFramework::GameEvent& evt) override { return IsHandlerImpl(evt); }
    /// IsInit, the module's listeners, and its registration with an empty command table.
    virtual void Init();
    /// Leaves the message manager, drops the command table and the module's listeners.
    virtual void Exit();
    /// Hooks for subclasses; empty here.
    virtual void AddModuleListener() {}
    virtual void RemoveModuleListener() {}
    /// OnReset().
    virtual void Reset() { OnReset(); }
    virtual void OnReset() {}
    /// Registers the module on ServerMsg with a new, empty command table.
    virtual void RegisterHander();
    /// Removes the module from every channel and drops its command table.
    virtual void UnRegisterHander();
    /// Runs the registered handler of the message's command: only ServerMsg messages with an EventData.
    virtual bool HandleMessageImpl(MallowFramework::GameEvent& gameEvent);
    /// Whether the message's command is registered (the same tests, nothing run).
    virtual bool IsHandlerImpl(MallowFramework::GameEvent& gameEvent);

    /// Registers a command's handler; nothing without a table or a handler, and a command already registered
    /// keeps its first handler (warning "消息{0}重复注册！").
    void RegisterEvent(const std::string& evt, MallowFramework::MsgHandler msgHandler);
    /// Removes a command.
    void UnRegisterEvent(const std::string& evt);
    /// Whether the module has a command table.
    bool HasCommandTable() const { return msgHanderDic != nullptr; }

protected:
    std::unique_ptr<std::map<std::string, MallowFramework::MsgHandler>> msgHanderDic;

private:
    const MallowFramework::MsgHandler* Find(MallowFramework::GameEvent& gameEvent) const;

    ModuleType moduleType_;
};

} // namespace MallowAbandoned
