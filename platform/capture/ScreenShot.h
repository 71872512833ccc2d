#pragma once

#include "engine/base/Action.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Coroutine.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Camera;
class Texture2D;
} // namespace engine

/// Routines that capture the screen or a camera's view into an image, write it into the persistent data folder
/// and hand the result to a callback. Start them on a component of your own:
///
///     host->StartCoroutine(ScreenShot::CaptureByReadPixels([](std::string path, auto image) { ... }));
///
/// The screen forms read the frame once it has been drawn. The read-pixels form writes JPEG (quality 80) into
/// "LastScreenShot.jpg", the camera forms PNG into "LastScreenShot.png", each replacing its file. Without a
/// renderer, or when a capture or its file fails, the error is logged and the routine ends without its callback.
/// Callbacks may be empty. Main thread only.
class ScreenShot
{
public:
    /// Scale of the screen's width and height for the camera forms.
    static inline engine::Vector2 ImageScale{1.0f, 1.0f};

    /// "LastScreenShot." followed by `suffix`.
    static std::string GenerateFilename(std::string_view suffix);

    /// The whole screen as 8-bit alpha, red, green and blue, written as JPEG; calls back with the file's path and
    /// the image.
    static engine::Coroutine
    CaptureByReadPixels(engine::Action<const std::string&, std::shared_ptr<engine::Texture2D>> callback);
    /// The camera's view rendered off-screen at ImageScale × the screen size, as 8-bit red, green and blue;
    /// written as PNG only when `savePath` is not empty; calls back with the image.
    static engine::Coroutine CaptureByCamera(engine::Camera* camera,
                                             engine::Action<std::shared_ptr<engine::Texture2D>> callback,
                                             std::string savePath);
    /// As the three-argument form, always writing the file; calls back with its path and the image.
    static engine::Coroutine
    CaptureByCamera(engine::Camera* camera,
                    engine::Action<const std::string&, std::shared_ptr<engine::Texture2D>> callback);
    /// Asks the engine for a PNG of the screen at `fullPath` (empty: the data folder's "yyyy-MM-dd HH-mm-ss.png"
    /// of the time in UTC+8) and watches for the file every 0.05 s of real time: calls back with the path once it
    /// exists, or logs the time-out and calls back with an empty text after 5 s of real time.
    static engine::Coroutine CaptureByEngine(std::string fullPath, engine::Action<const std::string&> callback);
};
