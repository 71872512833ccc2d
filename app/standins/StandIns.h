#pragma once

namespace engine {
class Runtime;
} // namespace engine

namespace app {

/// Installs the stand-in of the services that the lobby screens will provide (see StandInLobbyServices), so that the
/// game flow runs before they exist.
void InstallStandIns(engine::Runtime& runtime);

} // namespace app
