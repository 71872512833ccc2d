#pragma once

// What the screens' benchmarks share: one runtime over the build's assets drawing on the null device, every table
// read as the launch reads them, a scratch player record, and an empty full-screen page that windows open on.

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

#include <any>
#include <filesystem>
#include <memory>
#include <string>

namespace bench {

/// An empty page.
class BenchPage : public UIPage
{
public:
    void InitPage(const std::any&) override {}
};

/// The runtime and its page; `name` names the scratch data folder.
struct ScreenBench
{
    std::unique_ptr<engine::Runtime> runtime;
    BenchPage* page = nullptr;

    explicit ScreenBench(const std::string& name)
    {
        const std::filesystem::path data = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        engine::Paths::SetPersistentDataPath(data);
        engine::Screen::SetSize(1080, 1920);
        runtime = std::make_unique<engine::Runtime>();
        engine::SetupResources(*runtime, TARNWOOD_BENCH_ASSETS);
        engine::SetupRendering(*runtime, engine::CreateNullRenderDevice());
        Tarnwood::LauncherProcedure launch(nullptr, nullptr);
        launch.InitConfig();
        Tarnwood::WeaponCtrl::Instance().Init();
        UIController* ui = UIController::Instance();
        engine::GameObject* host = engine::GameObject::CreateWithRectTransform("BenchPage", ui->UIContent());
        engine::RectTransform* rect = host->GetRectTransform();
        rect->SetAnchorMin(engine::Vector2(0.0f, 0.0f));
        rect->SetAnchorMax(engine::Vector2(1.0f, 1.0f));
        rect->SetSizeDelta(engine::Vector2(0.0f, 0.0f));
        page = host->AddComponent<BenchPage>();
        ui->AddPageForTest(page);
        page->Open();
    }
};

} // namespace bench
