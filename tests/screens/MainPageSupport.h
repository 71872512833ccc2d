#pragma once

// The main page's tests: the real page template over the build's assets, a player record seeded as saveseed seeds
// it, and the procedures running (the lobby's own procedure current) so that a start can change them.

#include "tests/screens/ScreenTestSupport.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class HeadlessGlContext;
class RenderDevice;
class Transform;
} // namespace engine

namespace Tarnwood {
class UIMainPage;
}

namespace screentest {

class MainPageTest : public ScreenTest
{
protected:
    void SetUp() override;

    /// Applies saveseed options ("--stage-num", "4", ...) to the loaded record.
    void Seed(std::initializer_list<std::string> args);
    /// Opens the main page and lets it settle for two frames.
    Tarnwood::UIMainPage* OpenPage();
    /// Taps the centre of a control through the event system.
    void TapOn(engine::Transform* control);
    /// The text of the tip on screen, or empty.
    std::string TipText();
    /// The active state of an object at `path` under the page.
    bool Shown(const std::string& path);
    /// How many times an event of the bus was raised since SetUp ("Event_Guide_End(103)").
    int Count(const std::string& event) const;

    Tarnwood::UIMainPage* main_ = nullptr;
};

/// The same, drawn by OpenGL off-screen, for tests that read the picture or write it beside the build for a look.
class MainPagePixelsFixture : public MainPageTest
{
protected:
    std::unique_ptr<engine::RenderDevice> MakeDevice() override;
    void TearDown() override;
    /// Writes the screen to `file` beside the build.
    void Save(const std::string& file);

    std::unique_ptr<engine::HeadlessGlContext> context_;
};

} // namespace screentest
