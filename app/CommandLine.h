#pragma once

#include "engine/base/DateTime.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// A screenshot to write after a given frame has been drawn.
struct ScreenshotRequest
{
    long frame = 0;
    std::filesystem::path file;
};

/// The game's command line.
struct Options
{
    std::filesystem::path assetsDir;
    std::optional<std::filesystem::path> dataDir;
    std::optional<unsigned> seed;
    std::optional<std::string> ntpHost;
    bool headless = false; // render off-screen, no window
    bool noRender = false; // draw nothing
    int width = 540;
    int height = 960;
    bool sizeGiven = false;
    long frames = 0; // 0: run until quit
    std::optional<double> dt;
    std::optional<std::filesystem::path> inputScript;
    std::vector<ScreenshotRequest> screenshots;
    std::optional<std::string> scene; // a scene to start with instead of the build list's first
    bool devPanel = false;            // the developer panel over every screen once the lobby has opened
    std::optional<int> stage;         // a stage to enter once the lobby is reached
    /// The device clock's start (UTC); it advances with the run's time.
    std::optional<engine::DateTime> utcStart;
    /// A stats line every N frames (0: none).
    long statsEvery = 0;
    bool help = false;
};

/// Parses the arguments; false with `error` set on a bad argument.
bool ParseCommandLine(const std::vector<std::string>& args, const std::filesystem::path& defaultAssets, Options& out,
                      std::string& error);

/// Reads "YYYY-MM-DDTHH:MM:SSZ" (UTC); false when the text is not such a time or names none.
bool ParseUtcTime(const std::string& text, engine::DateTime& out);

/// The usage text.
std::string Usage();

} // namespace app
