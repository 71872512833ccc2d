#include "platform/capture/ScreenShot.h"

#include "core/util/Utils.h"
#include "engine/base/DateTime.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/device/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Time.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr int kJpegQuality = 80;
constexpr double kEngineTimeOut = 5.0;
constexpr float kEngineCheckInterval = 0.05f;

bool HasRenderer(const char* form)
{
    if (engine::RenderSystem::Current() == nullptr) {
        engine::Log::Error(std::string("ScreenShot.") + form + ": there is no renderer to capture with.");
        return false;
    }
    return true;
}

// The camera's view at ImageScale × the screen size, or null (logged).
std::shared_ptr<engine::Texture2D> RenderCamera(const engine::Ref<engine::Camera>& camera)
{
    if (!HasRenderer("CaptureByCamera")) {
        return nullptr;
    }
    engine::Camera* cam = camera.Get();
    if (cam == nullptr) {
        engine::Log::Error("ScreenShot.CaptureByCamera: the camera is gone.");
        return nullptr;
    }
    const int width = static_cast<int>(ScreenShot::ImageScale.x * static_cast<float>(engine::Screen::Width()));
    const int height = static_cast<int>(ScreenShot::ImageScale.y * static_cast<float>(engine::Screen::Height()));
    return engine::ScreenCapture::CaptureCamera(*cam, width, height);
}

std::string DefaultFile(std::string_view suffix)
{
    return Utils::GetDefaultFilePath() + ScreenShot::GenerateFilename(suffix);
}

} // namespace

std::string ScreenShot::GenerateFilename(std::string_view suffix)
{
    return "LastScreenShot." + std::string(suffix);
}

engine::Coroutine
ScreenShot::CaptureByReadPixels(engine::Action<const std::string&, std::shared_ptr<engine::Texture2D>> callback)
{
    co_await engine::WaitForEndOfFrame();
    if (!HasRenderer("CaptureByReadPixels")) {
        co_return;
    }
    const int width = engine::Screen::Width();
    const int height = engine::Screen::Height();
    auto image = std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::ARGB32, false);
    engine::RenderTexture* previous = engine::RenderTexture::Active();
    engine::RenderTexture::SetActive(nullptr);
    image->ReadPixels(engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0, false);
    engine::RenderTexture::SetActive(previous);
    image->Apply(false);
    const std::string path = DefaultFile("jpg");
    if (!engine::ScreenCapture::SaveTexture(*image, path, kJpegQuality)) {
        co_return;
    }
    engine::InvokeIfSet(callback, path, image);
}

engine::Coroutine ScreenShot::CaptureByCamera(engine::Camera* camera,
                                              engine::Action<std::shared_ptr<engine::Texture2D>> callback,
                                              std::string savePath)
{
    const engine::Ref<engine::Camera> target(camera);
    co_await engine::WaitForEndOfFrame();
    std::shared_ptr<engine::Texture2D> image = RenderCamera(target);
    if (!image) {
        co_return;
    }
    if (!savePath.empty() && !engine::ScreenCapture::SaveTexture(*image, DefaultFile("png"))) {
        co_return;
    }
    engine::InvokeIfSet(callback, image);
}

engine::Coroutine
ScreenShot::CaptureByCamera(engine::Camera* camera,
                            engine::Action<const std::string&, std::shared_ptr<engine::Texture2D>> callback)
{
    const engine::Ref<engine::Camera> target(camera);
    co_await engine::WaitForEndOfFrame();
    std::shared_ptr<engine::Texture2D> image = RenderCamera(target);
    if (!image) {
        co_return;
    }
    const std::string path = DefaultFile("png");
    if (!engine::ScreenCapture::SaveTexture(*image, path)) {
        co_return;
    }
    engine::InvokeIfSet(callback, path, image);
}

engine::Coroutine ScreenShot::CaptureByEngine(std::string fullPath, engine::Action<const std::string&> callback)
{
    if (fullPath.empty()) {
        const engine::DateTime stamp = engine::DateTime::UtcNow().AddHours(8);
        fullPath = Utils::GetDefaultFilePath() + stamp.ToString("yyyy-MM-dd HH-mm-ss") + ".png";
    }
    // An older file of the same name would pass for this capture before the engine has written it.
    std::error_code ec;
    std::filesystem::remove(fullPath, ec);
    const double start = engine::Time::RealtimeSinceStartup();
    engine::ScreenCapture::CaptureScreenshot(fullPath);
    for (;;) {
        const double elapsed = engine::Time::RealtimeSinceStartup() - start;
        if (Utils::IsFileExistByPath(fullPath)) {
            engine::Log::Info("ScreenCapture done，total time：" + engine::ToString(elapsed) + "s  Path===" + fullPath);
            engine::InvokeIfSet(callback, fullPath);
            co_return;
        }
        if (elapsed >= kEngineTimeOut) {
            engine::Log::Error("ScreenCapture timeout!!!Path===" + fullPath);
            engine::InvokeIfSet(callback, std::string());
            co_return;
        }
        co_await engine::WaitForSecondsRealtime(kEngineCheckInterval);
    }
}
