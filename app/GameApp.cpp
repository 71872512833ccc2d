#include "app/GameApp.h"

#include "app/DevPanelStarter.h"
#include "app/PreferencesKeeper.h"
#include "app/RunStats.h"
#include "app/StageStarter.h"
#include "battle/services/BattleServicesImpl.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/device/Paths.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Window.h"
#include "engine/resources/Setup.h"
#include "engine/scene/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/controls/TextInput.h"
#include "game/flow/GameStop.h"
#include "platform/time/NTPDate.h"
#include "screens/ScreensLobbyServices.h"

#if TARNWOOD_HAS_INPUT
#include "app/ScriptRunner.h"
#include "engine/input/InputFeed.h"
#endif

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

namespace app {

namespace {

std::atomic<bool> g_interrupted{false};
// The run's time in seconds, for a device clock started by --utc-start (read from any thread).
std::atomic<double> g_runSeconds{0.0};

void OnSignal(int)
{
    g_interrupted = true;
}

// The exit code of a run whose input script stopped on a fault.
constexpr int kScriptFailed = 5;

// A run that cannot start says why in one line.
int Fail(int code, const std::string& message)
{
    std::fprintf(stderr, "tarnwood: %s\n", message.c_str());
    return code;
}

} // namespace

int GameApp::Run(const Options& options)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(options.assetsDir, ec)) {
        return Fail(2, "the assets folder '" + options.assetsDir.string() +
                           "' does not exist (build the game first, or pass --assets DIR)");
    }
    if (!std::filesystem::is_regular_file(options.assetsDir / "Scenes/BuildList.json", ec)) {
        return Fail(2, "the assets folder '" + options.assetsDir.string() + "' has no Scenes/BuildList.json");
    }

    // Before anything reads them: the save and preferences folder, and the network clock's server.
    if (options.dataDir) {
        engine::Paths::SetPersistentDataPath(*options.dataDir);
    }
    if (options.ntpHost) {
        Foundation::NTPDate::SetServer(*options.ntpHost);
    }

    // The device clock starts where asked and advances with the run's time (the fixed steps when headless).
    struct ClockOverride
    {
        bool installed = false;
        ~ClockOverride()
        {
            if (installed) {
                engine::Clock::ClearOverride();
            }
        }
    } clockOverride;
    if (options.utcStart) {
        g_runSeconds = 0.0;
        const engine::DateTime start = *options.utcStart;
        engine::Clock::SetUtcNowOverride([start] { return start.AddSeconds(g_runSeconds.load()); });
        clockOverride.installed = true;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    // The window outlives the runtime: the renderer (a runtime service) frees its GL objects in the window's
    // context.
    std::unique_ptr<engine::Window> window;
    engine::Runtime runtime;
    // Scripted and off-screen runs are heard by nobody: unless an audio driver is asked for, they mix into the
    // null output, so a machine without a sound card stays quiet.
    if ((options.headless || options.noRender) && std::getenv("SDL_AUDIODRIVER") == nullptr) {
        engine::AudioSettings audio;
        audio.backend = engine::AudioBackendKind::Null;
        runtime.AddService(std::make_unique<engine::AudioSystem>(audio));
    }
    engine::Random::InitState(options.seed
                                  ? static_cast<int>(*options.seed)
                                  : static_cast<int>(std::chrono::steady_clock::now().time_since_epoch().count()));

    // Fixed-step runs are deterministic: real time advances with the steps. Interactive runs read the clock.
    const bool fixedStep = options.dt.has_value() || options.headless || options.noRender;
    const double fixedDt = options.dt.value_or(1.0 / 30.0);
    const auto start = std::chrono::steady_clock::now();
    if (!fixedStep) {
        runtime.SetRealTimeSource(
            [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); });
    }

    engine::Screen::SetSize(options.width, options.height);
    std::unique_ptr<engine::RenderDevice> device;
    if (options.noRender) {
        device = engine::CreateNullRenderDevice();
    } else {
        engine::WindowOptions windowOptions;
        windowOptions.width = options.width;
        windowOptions.height = options.height;
        windowOptions.headless = options.headless;
        std::string error;
        window = engine::Window::Create(windowOptions, error);
        if (!window) {
            return Fail(4, "could not open " + std::string(options.headless ? "an off-screen" : "a") +
                               " window: " + error + (options.headless ? "" : "; --headless renders off-screen"));
        }
        device = window->CreateDevice(error);
        if (!device) {
            return Fail(4, "could not start the renderer: " + error);
        }
    }
    engine::SetupRendering(runtime, std::move(device));
    // Text fields start and stop the window's text input (the on-screen keyboard on phones); the handlers go
    // before the window does.
    struct TextInputHandlers
    {
        ~TextInputHandlers() { engine::TextInput::SetHandlers({}, {}); }
    } textInputHandlers;
    if (window) {
        engine::Window* textWindow = window.get();
        engine::TextInput::SetHandlers([textWindow](const engine::Rect&) { textWindow->SetTextInputActive(true); },
                                       [textWindow] { textWindow->SetTextInputActive(false); });
    }

#if TARNWOOD_HAS_INPUT
    engine::input::Reset();
    if (!window) {
        engine::input::SetScreenSize(engine::Screen::Width(), engine::Screen::Height());
    } else if (window->IsHeadless()) {
        // Scripted pixels are screen pixels: an off-screen window has no separate window units.
        engine::input::SetScreenSize(engine::Screen::Width(), engine::Screen::Height());
    }
    ScriptRunner script;
    if (options.inputScript) {
        if (!script.Load(*options.inputScript)) {
            return Fail(2, "the input script '" + options.inputScript->string() + "' cannot be read");
        }
        if (script.Failed()) {
            return Fail(kScriptFailed, "the input script stopped: " + script.Failure());
        }
    }
    // A script's fault leaves the last screen beside the screenshots asked for (else in the working folder).
    std::filesystem::path failureShot =
        options.inputScript ? std::filesystem::path(options.inputScript->stem().string() + "-failed.png")
                            : std::filesystem::path();
    if (!options.screenshots.empty()) {
        failureShot = options.screenshots.back().file.parent_path() / failureShot;
    }
    bool scriptStopped = false;
#else
    if (options.inputScript) {
        engine::Log::Warning("This build has no input module; the input script is ignored.");
    }
#endif

    std::multimap<long, std::filesystem::path> screenshots;
    for (const ScreenshotRequest& shot : options.screenshots) {
        screenshots.emplace(shot.frame, shot.file);
    }

    engine::SetupResources(runtime, options.assetsDir);
    Tarnwood::BattleServicesImpl::Install(runtime);
    Tarnwood::ScreensLobbyServices::Install(runtime);
    engine::GameObject* keeper = engine::GameObject::Create("PreferencesKeeper");
    keeper->AddComponent<PreferencesKeeper>();
    engine::Object::DontDestroyOnLoad(keeper);
    if (options.devPanel) {
        engine::GameObject* starter = engine::GameObject::Create("DevPanelStarter");
        starter->AddComponent<DevPanelStarter>();
        engine::Object::DontDestroyOnLoad(starter);
    }
    if (options.stage) {
        engine::GameObject* starter = engine::GameObject::Create("StageStarter");
        starter->AddComponent<StageStarter>()->stageId = *options.stage;
        engine::Object::DontDestroyOnLoad(starter);
    }
    engine::SceneManager& scenes = runtime.Scenes();
    if (scenes.BuildList().empty()) {
        return Fail(3, "the build list Scenes/BuildList.json names no scene");
    }
    std::shared_ptr<engine::AsyncOperation> first =
        options.scene ? scenes.LoadScene(*options.scene) : scenes.LoadScene(0);

    long frame = 0;
    auto last = std::chrono::steady_clock::now();
    while (!g_interrupted && !engine::Application::QuitRequested()) {
        double dt = fixedDt;
        if (!fixedStep) {
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        const long number = frame + 1; // frames count from 1
        if (window) {
            window->PumpEvents();
        }
        g_runSeconds = runtime.ReadRealTime();
#if TARNWOOD_HAS_INPUT
        script.Apply(number);
        if (script.ExitNowAsked()) {
            // At once, as a killed process ends: no quit callbacks, no save.
            engine::Log::Info("The script ends the process now (" + script.Position() + ").");
            std::fflush(stdout);
            std::fflush(stderr);
            std::_Exit(0);
        }
        for (const std::filesystem::path& shot : script.TakeShots()) {
            if (window) {
                engine::ScreenCapture::CaptureScreenshot(shot);
                failureShot = shot.parent_path() / failureShot.filename();
            } else {
                engine::Log::Info("No screenshot '" + shot.string() + "': nothing is drawn in this run.");
            }
        }
        if (options.inputScript && options.frames > 0 && number >= options.frames) {
            script.FailUnfinished(number);
        }
        if (script.Failed() && !scriptStopped) {
            scriptStopped = true;
            if (window) {
                engine::ScreenCapture::CaptureScreenshot(failureShot);
                engine::Log::Info("The last screen before the script stopped: '" + failureShot.string() + "'.");
            }
        }
        engine::input::BeginFrame(static_cast<float>(dt));
#endif
        for (auto [it, end] = screenshots.equal_range(number); it != end; ++it) {
            engine::ScreenCapture::CaptureScreenshot(it->second);
        }
        runtime.Step(static_cast<float>(dt));
        frame = number;
        if (options.statsEvery > 0 && frame % options.statsEvery == 0) {
            engine::Log::Info(RunStats::Read(frame).Line());
        }
#if TARNWOOD_HAS_INPUT
        if (scriptStopped) {
            break;
        }
#endif
        if (frame == 1 && first->IsDone() && first->Failed()) {
            return Fail(3, "the first scene '" + (options.scene ? *options.scene : scenes.BuildList().front()) +
                               "' could not be loaded");
        }
        if (options.frames > 0 && frame >= options.frames) {
            break;
        }
        if (!fixedStep) {
            // Pace the loop to the target frame rate.
            int fps = engine::Application::TargetFrameRate() > 0 ? engine::Application::TargetFrameRate() : 30;
            auto next = last + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(next);
        }
    }
    for (const auto& [shotFrame, file] : screenshots) {
        if (shotFrame > frame) {
            engine::Log::Warning("No screenshot '" + file.string() + "': the run ended at frame " +
                                 std::to_string(frame) + ", before frame " + std::to_string(shotFrame) + ".");
        }
    }
    runtime.Quit();
#if TARNWOOD_HAS_INPUT
    if (script.Failed()) {
        return Fail(kScriptFailed, "the input script stopped: " + script.Failure());
    }
#endif
    if (Tarnwood::GameStop::Stopped()) {
        std::fprintf(stderr, "tarnwood: %s\n", Tarnwood::GameStop::Message().c_str());
        return Tarnwood::GameStop::kExitCode;
    }
    return 0;
}

} // namespace app
