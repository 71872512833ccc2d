#pragma once

// Shared set-up of the screen tests: a runtime over the build's assets (the real templates, art, texts and
// enciphered tables), drawing on the null device, a fixed network clock, recorded analytics, every table read as the
// launch reads them, a new player record in a scratch folder, and an empty host page to open windows on.

#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/render/HeadlessGl.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Runtime.h"
#include "game/services/Analytics.h"
#include "ui/panels/UIPage.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class HeadlessGlContext;
class RenderDevice;
class RenderSystem;
} // namespace engine

namespace screentest {

/// Forgets every plain singleton of the game, so that the next use starts from nothing.
void ReleaseSingletons();

/// An OpenGL device drawing off-screen, for tests that read pixels: the context is made into `context` (which must
/// outlive the runtime); null, with a test failure, where no context can be made.
std::unique_ptr<engine::RenderDevice> HeadlessGlDevice(std::unique_ptr<engine::HeadlessGlContext>& context);

/// An empty full-screen page that windows open on.
class HostPage : public UIPage
{
public:
    void InitPage(const std::any&) override {}
    ENGINE_FIELDS_INHERIT(HostPage, UIPage)
};

/// Records the analytics events as "name key=value".
class RecordingAnalytics final : public Tarnwood::Analytics
{
public:
    void Event(const std::string& eventName, const Properties& properties) override;
    std::vector<std::string> events;
};

/// The fixture. Frames are 1/30 s; tests step with Frame and Run.
class ScreenTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    /// The device the runtime draws with: the null device, unless a test needs pixels.
    virtual std::unique_ptr<engine::RenderDevice> MakeDevice();

    /// One frame of `dt` seconds.
    void Frame(float dt = 1.0f / 30.0f);
    /// Frames covering `seconds`.
    void Run(float seconds);
    /// Presses `key` during the next frame (down, then up the frame after).
    void PressKey(int keyCode);
    /// Taps the UI at a screen point (pixels from the bottom left) over the next two frames.
    void Tap(float x, float y);
    /// The game object of a component's window root, for finding children by path.
    static engine::GameObject* Child(engine::GameObject* root, const std::string& path);
    /// The events of the bus raised since SetUp, as "Event_Name" or "Event_Name(payload)".
    const std::vector<std::string>& Events() const { return events_; }

    std::unique_ptr<engine::LogCapture> log_;
    std::unique_ptr<engine::Runtime> runtime_;
    engine::RenderSystem* render_ = nullptr;
    std::filesystem::path data_;
    RecordingAnalytics* analytics_ = nullptr;
    HostPage* page_ = nullptr;
    std::vector<std::string> events_;
};

/// A screen test (or a fixture derived from one) that draws with OpenGL on a headless context, for tests that read
/// pixels or write pictures.
template <class Base = ScreenTest> class GlScreenTest : public Base
{
protected:
    std::unique_ptr<engine::RenderDevice> MakeDevice() override { return HeadlessGlDevice(context_); }
    void TearDown() override
    {
        Base::TearDown();
        context_.reset();
    }
    std::unique_ptr<engine::HeadlessGlContext> context_;
};

} // namespace screentest
