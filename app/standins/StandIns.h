#pragma once

namespace engine {
class Runtime;
} // namespace engine

namespace app {

/// Installs the stand-in of the service that the battle will provide (see StandInBattleServices), so that the game
/// flow runs before it exists.
void InstallStandIns(engine::Runtime& runtime);

} // namespace app
