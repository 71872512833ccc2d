// A lobby frame drawn off-screen by OpenGL at 540 x 960: the lobby scene framed at the current stage with its
// world panels, the main page over it, and the character and weapon previews, their two cameras drawing into the
// render textures the page shows; next to the same frame with the two preview cameras off. What the previews add
// to a lobby frame. The build's assets and tables; skipped where no OpenGL context can be made.

#include "engine/base/Log.h"
#include "engine/device/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessGl.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/resources/Setup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/flow/GameCtrl.h"
#include "game/flow/procedures/LauncherProcedure.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "screens/ScreensLobbyServices.h"
#include "screens/lobby/main/UIMainPage.h"
#include "screens/lobby/preview/PreviewCameras.h"
#include "screens/lobby/preview/PreviewCtrl.h"
#include "screens/lobby/reddot/RedDotCtrl.h"
#include "screens/lobby/stagepreview/StagePreviewCtrl.h"
#include "tools/saveseed/SaveSeed.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"

#include "bench/common/RatioMain.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace Tarnwood;

struct Fixture
{
    std::unique_ptr<engine::HeadlessGlContext> context;
    std::unique_ptr<engine::Runtime> runtime;
    PreviewCameras* cameras = nullptr;
    std::string error;

    Fixture()
    {
        engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
        context = engine::HeadlessGlContext::Create(error);
        std::unique_ptr<engine::RenderDevice> device = context ? context->CreateDevice(error) : nullptr;
        if (!device) {
            return;
        }
        const std::filesystem::path data = std::filesystem::temp_directory_path() / "tarnwood_bench_lobby_preview";
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        engine::Paths::SetPersistentDataPath(data);
        engine::Screen::SetSize(540, 960);
        runtime = std::make_unique<engine::Runtime>();
        engine::SetupResources(*runtime, TARNWOOD_BENCH_ASSETS);
        engine::SetupRendering(*runtime, std::move(device));
        LauncherProcedure launch(nullptr, nullptr);
        launch.InitConfig();
        WeaponCtrl::Instance().Init();
        UIFramework::RedDotCtrl::Instance().Init();
        GameCtrl::Instance().Init();
        GameCtrl::Instance().ChangeProcedure(GameProcedureState::Main);
        const auto& options = tools::SaveSeedOptions();
        for (const auto& [name, value] :
             {std::pair<std::string, std::string>{"--stage-num", "5"}, {"--guides", "all"}}) {
            const auto option = std::find_if(options.begin(), options.end(),
                                             [&name](const tools::SeedOption& o) { return o.name == name; });
            option->apply(value);
        }
        PlayerMgr::Instance().SetCurrentStageId(5);

        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        engine::Object::DontDestroyOnLoad(go);
        ScreensLobbyServices::ApplyLobbyLens(*go->AddComponent<engine::Camera>());
        if (!runtime->Scenes().LoadSceneNow("Scenes/Lobby")) {
            error = "the lobby scene did not load";
            return;
        }
        StagePreviewCtrl::Instance().Init();
        PreviewCtrl::Instance().Init();
        StagePreviewCtrl::Instance().SetStagePreview();
        UIController::Instance()->OpenPage<UIMainPage>(UIPrefabPath::UI_MainPage.str(), std::any());
        for (int i = 0; i < 10; ++i) {
            runtime->Step(1.0f / 30.0f);
        }
        engine::Transform* node = PreviewCtrl::Instance().PreviewNode();
        cameras = node != nullptr ? node->GetGameObject()->GetComponent<PreviewCameras>() : nullptr;
        if (cameras == nullptr || cameras->_roleCamera->TargetTexture() == nullptr) {
            error = "the previews did not start";
            cameras = nullptr;
        }
    }

    void PreviewCamerasOn(bool on)
    {
        cameras->_roleCamera->SetEnabled(on);
        cameras->_weaponCamera->SetEnabled(on);
    }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void RunLobbyFrames(benchmark::State& state, bool previews)
{
    Fixture& f = Shared();
    if (f.cameras == nullptr) {
        state.SkipWithError(("no lobby frame: " + f.error).c_str());
        return;
    }
    f.PreviewCamerasOn(previews);
    f.runtime->Step(1.0f / 30.0f);
    for (auto _ : state) {
        f.runtime->Step(1.0f / 30.0f);
    }
}

void BM_LobbyFrameWithPreviews(benchmark::State& state)
{
    RunLobbyFrames(state, true);
}
BENCHMARK(BM_LobbyFrameWithPreviews)->Unit(benchmark::kMicrosecond);

void BM_LobbyFramePreviewCamerasOff(benchmark::State& state)
{
    RunLobbyFrames(state, false);
}
BENCHMARK(BM_LobbyFramePreviewCamerasOff)->Unit(benchmark::kMicrosecond);

} // namespace

TARNWOOD_BENCHMARK_MAIN({{"BM_LobbyFrameWithPreviews", "BM_LobbyFramePreviewCamerasOff", 2.0}})
