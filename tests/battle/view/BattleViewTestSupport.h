#pragma once

// Shared set-up of the battle view tests: a runtime over the build's assets (the real rig, crosshair and effect
// templates), the null renderer and audio, a 1080 x 1920 screen, the UI controller's canvas, and every singleton the
// view uses released between tests.

#include "engine/base/Color.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace Tarnwood {
class CameraMgr;
} // namespace Tarnwood

namespace battletest {

/// The colour of an HTML colour text ("#8A2A24"); magenta when it does not parse.
engine::Color Hex(const char* text);

class BattleViewTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// One frame of `dt` seconds (real time; the game time is scaled by the time scale).
    void Frame(float dt = 1.0f / 30.0f);
    /// Frames of `dt` covering `seconds`.
    void Run(float seconds, float dt = 1.0f / 30.0f);

    /// The rig made from its template, with its singleton adopted.
    Tarnwood::CameraMgr* MakeRig();
    /// The UI controller's game root and effect root (the canvas is made on first use).
    engine::Transform* GameRoot();
    engine::Transform* FxRoot();
    /// Whether `go` is parked in the object pool.
    static bool Parked(const engine::GameObject* go);

    std::unique_ptr<engine::Runtime> runtime_;
};

} // namespace battletest
