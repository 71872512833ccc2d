#include "app/standins/StandIns.h"

#include "app/standins/StandInLobbyServices.h"

#include <memory>

namespace app {

void InstallStandIns(engine::Runtime& runtime)
{
    Tarnwood::LobbyServices::Install(runtime, std::make_unique<StandInLobbyServices>());
}

} // namespace app
