#pragma once

#include "core/fsm/AbstractState.h"
#include "core/types/GameTypes.h"

#include <cstdint>
#include <string>

namespace Tarnwood {

class ProcedureManager;

/// `EnterGame`: loads the battle scene behind the loading page and switches to `Game` when the page completes. A
/// stage without a row, or a battle scene that does not load, returns to `Main` with a tip instead.
class EnterGameProcedure : public OrvelFramework::AbstractState<GameProcedureState, ProcedureManager>
{
public:
    /// Text id of the tip shown when a battle scene does not load.
    static constexpr int32_t kLoadFailedTextId = 172;

    using AbstractState::AbstractState;

    /// Opens the loading page and releases the lobby's character preview.
    void Enter() override;
    /// Ticks the loading page; on completion closes it and switches to `Game` (or back to `Main`).
    void Update() override;
    /// Forgets the loading page.
    void Exit() override;

private:
    bool _loadingPage = false;
    std::string _sceneName;
};

} // namespace Tarnwood
