#include "app/standins/StandIns.h"

#include "app/standins/StandInBattleServices.h"

#include <memory>

namespace app {

void InstallStandIns(engine::Runtime& runtime)
{
    Tarnwood::BattleServices::Install(runtime, std::make_unique<StandInBattleServices>());
}

} // namespace app
