#pragma once

// The battle screens' tests: the lobby services of the screens installed, the player record seeded as saveseed seeds
// it, and a stage entered through the battle procedure (which opens the real HUD template) with the battle model
// written as the battle writes it.

#include "tests/screens/MainPageSupport.h"

#include "core/types/GameTypes.h"

namespace Tarnwood {
class UIGamePage;
}

namespace screentest {

class BattleScreensTest : public MainPageTest
{
protected:
    void SetUp() override;

    /// Enters stage `stageId` of `mode` through the battle procedure and answers the HUD it opened.
    Tarnwood::UIGamePage* EnterStage(int stageId, Tarnwood::GameMode mode = Tarnwood::GameMode::Normal);
    /// The HUD's object at `path`, active in the hierarchy.
    bool HudShown(const std::string& path) const;
    /// The text of the HUD's label at `path`.
    std::string HudText(const std::string& path) const;

    Tarnwood::UIGamePage* hud_ = nullptr;
};

} // namespace screentest
