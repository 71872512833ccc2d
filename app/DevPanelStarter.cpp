#include "app/DevPanelStarter.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "game/cheats/PMCtrl.h"
#include "game/flow/GameCtrl.h"

namespace app {

void DevPanelStarter::Update()
{
    // The Main procedure opens the lobby on entry, so the lobby is open once Main is current.
    if (Tarnwood::GameCtrl::Instance().CurrentProcedure() != Tarnwood::GameProcedureState::Main) {
        return;
    }
    Tarnwood::PMCtrl::Instance().Init();
    if (Tarnwood::PMCtrl::Instance().Window() != nullptr) {
        engine::Log::Info("The developer panel is ready.");
    }
    engine::Object::Destroy(GetGameObject());
}

} // namespace app
