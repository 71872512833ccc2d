#pragma once

// Shared set-up of the older framework's UI tests: a runtime over the build's assets with the null renderer, a
// 1080 x 1920 screen, the framework's higher parts installed, an event system, and touches fed frame by frame.

#include "core/mallow/game/GameManager.h"
#include "engine/base/Log.h"
#include "engine/device/Paths.h"
#include "engine/input/InputFeed.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Setup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/StandaloneInputModule.h"
#include "ui/mallow/FrameworkInstaller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace mallowui {

class MallowUiTest : public ::testing::Test
{
protected:
    static constexpr float kDt = 1.0f / 30.0f;

    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("mallow_ui_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        engine::Paths::SetPersistentDataPath(folder_);
        engine::Screen::Reset();
        engine::Screen::SetSize(1080, 1920);
        engine::input::Reset();
        engine::input::SetScreenSize(1080, 1920);
        runtime_ = std::make_unique<engine::Runtime>();
        engine::SetupResources(*runtime_, TARNWOOD_TEST_ASSETS);
        engine::SetupRendering(*runtime_, engine::CreateNullRenderDevice());
        MallowFramework::FrameworkInstaller::Install(*runtime_);
        MallowFramework::GameManager::Release();
    }
    void TearDown() override
    {
        runtime_.reset();
        MallowFramework::GameManager::Release();
        engine::Resources::Clear();
        engine::input::Reset();
        engine::Screen::Reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    /// One frame: the input fed since the last one, then the runtime's step.
    void Tick(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            engine::input::BeginFrame(kDt);
            runtime_->Step(kDt);
        }
    }
    /// A finger down and up at one place (pixels from the bottom left), a frame each.
    void Tap(float x, float y)
    {
        engine::input::FeedTouch(0, engine::input::TouchEvent::Down, x, y);
        Tick();
        engine::input::FeedTouch(0, engine::input::TouchEvent::Up, x, y);
        Tick();
    }
    /// A drag from one place to another in `steps` moves, a frame each.
    void Drag(float x0, float y0, float x1, float y1, int steps)
    {
        engine::input::FeedTouch(0, engine::input::TouchEvent::Down, x0, y0);
        Tick();
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            engine::input::FeedTouch(0, engine::input::TouchEvent::Move, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
            Tick();
        }
        engine::input::FeedTouch(0, engine::input::TouchEvent::Up, x1, y1);
        Tick();
    }

    std::filesystem::path folder_;
    std::unique_ptr<engine::Runtime> runtime_;
};

} // namespace mallowui
