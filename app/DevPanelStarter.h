#pragma once

#include "engine/scene/Behaviour.h"

namespace app {

/// Puts the developer panel over the screens (PMCtrl.Init) once the game flow has reached the lobby, that is once
/// the Main procedure has opened the lobby through the lobby services; then it goes. Added by --dev-panel.
class DevPanelStarter : public engine::Behaviour
{
public:
    /// Waits for the lobby, then starts the panel.
    void Update() override;
};

} // namespace app
