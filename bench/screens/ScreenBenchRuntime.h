#pragma once

// The runtime of the screens' benchmarks: the build's assets and tables, the null renderer, a 1080 x 1920 screen
// and a scratch record in a folder of the temporary directory.

#include "engine/device/Paths.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/resources/Setup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Runtime.h"
#include "game/flow/procedures/LauncherProcedure.h"
#include "game/rules/WeaponCtrl.h"
#include "ui/controller/UIController.h"
#include "ui/panels/UIPage.h"

#include <filesystem>
#include <memory>
#include <string>

namespace bench {

/// A runtime with the tables read and a new player's record in the scratch folder `folder`.
inline std::unique_ptr<engine::Runtime> MakeScreenBenchRuntime(const std::string& folder)
{
    const std::filesystem::path data = std::filesystem::temp_directory_path() / folder;
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::Paths::SetPersistentDataPath(data);
    engine::Screen::SetSize(1080, 1920);
    auto runtime = std::make_unique<engine::Runtime>();
    engine::SetupResources(*runtime, TARNWOOD_BENCH_ASSETS);
    engine::SetupRendering(*runtime, engine::CreateNullRenderDevice());
    Tarnwood::LauncherProcedure launch(nullptr, nullptr);
    launch.InitConfig();
    Tarnwood::WeaponCtrl::Instance().Init();
    return runtime;
}

/// An empty page for windows to open on.
class BenchPage : public UIPage
{
public:
    void InitPage(const std::any&) override {}
};

/// Opens an empty full-screen page as the current page, for the windows a benchmark opens.
inline BenchPage* OpenBenchPage()
{
    UIController* ui = UIController::Instance();
    engine::GameObject* host = engine::GameObject::CreateWithRectTransform("BenchPage", ui->UIContent());
    engine::RectTransform* rect = host->GetRectTransform();
    rect->SetAnchorMin(engine::Vector2(0.0f, 0.0f));
    rect->SetAnchorMax(engine::Vector2(1.0f, 1.0f));
    rect->SetSizeDelta(engine::Vector2(0.0f, 0.0f));
    auto* page = host->AddComponent<BenchPage>();
    ui->AddPageForTest(page);
    page->Open();
    return page;
}

} // namespace bench
