#pragma once

#include "core/mallow/game/ModuleBase.h"

namespace MallowAbandoned {

/// The login module: Login asks the older UI manager to open its login view.
class LoginModule : public ModuleBase
{
public:
    LoginModule() : ModuleBase(ModuleType::Login) {}

    void Init() override { ModuleBase::Init(); }
    void Exit() override { ModuleBase::Exit(); }
    void RegisterHander() override { ModuleBase::RegisterHander(); }

    /// Dispatches "OpenUIWithReturn" on UIMsg with the argument "UILogin".
    void Login();
    /// Does nothing.
    void Logout() {}
};

} // namespace MallowAbandoned
