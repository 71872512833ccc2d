/*
 * Passes the game flow's lobby requests on to UI pages and to the preview, red-dot and guide
 * controllers. Loading has two paths: normally the loading page carries it, but when that page
 * cannot open, a scene load started here is held in _fallbackLoad. The flow opens, then updates
 * and asks for completion, then closes; IsLoadingComplete answers from the held load if there is
 * one, else from the page.
 */
#include "screens/ScreensLobbyServices.h"

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "game/flow/GameCtrl.h"
#include "platform/scene/SceneCtrl.h"
#include "screens/lobby/GuideCtrl.h"
#include "screens/lobby/UILoadingPage.h"
#include "screens/lobby/main/UIMainPage.h"
#include "screens/lobby/preview/PreviewCtrl.h"
#include "screens/lobby/reddot/RedDotCtrl.h"
#include "screens/lobby/stagepreview/StagePreviewCtrl.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"

namespace Tarnwood {

namespace {

// Looks the page up by type without opening it. Gives null when there is no controller, no entry,
// or an entry that holds no live UILoadingPage, so callers need one test.
UILoadingPage* OpenLoadingPageOf(UIController* ui)
{
    if (ui == nullptr) {
        return nullptr;
    }
    const auto* entry = ui->PageDict().Find(std::type_index(typeid(UILoadingPage)));
    return entry != nullptr ? dynamic_cast<UILoadingPage*>(entry->Get()) : nullptr;
}

} // namespace

void ScreensLobbyServices::Install(engine::Runtime& runtime)
{
    LobbyServices::Install(runtime, std::make_unique<ScreensLobbyServices>());
}

void ScreensLobbyServices::OpenLoadingPage()
{
    // A load held from an earlier opening would otherwise keep answering IsLoadingComplete
    // although the page is now open.
    _fallbackLoad.reset();
    UIController* ui = UIController::Instance();
    UILoadingPage* page =
        ui != nullptr ? ui->OpenPage<UILoadingPage>(UIPrefabPath::UI_LoadingPage.str(), std::any()) : nullptr;
    if (page != nullptr) {
        return;
    }
    engine::Log::Error("The loading page " + UIPrefabPath::UI_LoadingPage.str() +
                       " could not be opened; the scene loads without it.");
    // Start of the half second that IsLoadingComplete waits at least.
    _fallbackStart = engine::Time::GameTime();
    _fallbackLoad = SceneCtrl::Instance().LoadScene(GameCtrl::Instance().NextSceneName());
}

void ScreensLobbyServices::UpdateLoadingPage()
{
    if (UILoadingPage* page = OpenLoadingPageOf(UIController::getInstance())) {
        page->OnUpdate();
    }
}

bool ScreensLobbyServices::IsLoadingComplete()
{
    if (_fallbackLoad != nullptr) {
        // Both must hold: a load done after 0.2 s still answers false until 0.5 s have passed, one
        // that takes 2 s answers true as soon as it is done.
        return _fallbackLoad->IsDone() && engine::Time::GameTime() - _fallbackStart >= 0.5f;
    }
    UILoadingPage* page = OpenLoadingPageOf(UIController::getInstance());
    return page != nullptr && page->IsLoadingComplete();
}

void ScreensLobbyServices::CloseLoadingPage()
{
    // With the handle gone, IsLoadingComplete looks at the page again.
    _fallbackLoad.reset();
    UIController* ui = UIController::getInstance();
    if (OpenLoadingPageOf(ui) != nullptr) {
        ui->ClosePage<UILoadingPage>();
    }
}

void ScreensLobbyServices::OpenMainPage()
{
    UIController* ui = UIController::Instance();
    if (ui == nullptr) {
        engine::Log::Error("There is no UI canvas: the main page cannot open.");
        return;
    }
    // Has to be read before OpenPage: afterwards a page that was already open could not be told
    // from a new one.
    const engine::Ref<UIPage>* entry = ui->PageDict().Find(std::type_index(typeid(UIMainPage)));
    auto* open = entry != nullptr ? dynamic_cast<UIMainPage*>(entry->Get()) : nullptr;
    UIMainPage* page = ui->OpenPage<UIMainPage>(UIPrefabPath::UI_MainPage.str(), std::any());
    // Opening a page that exists only shows it again: the lobby's entry still fills it.
    if (open != nullptr && page == open) {
        page->InitPage(std::any());
    }
}

void ScreensLobbyServices::CloseMainPage()
{
    UIController* ui = UIController::getInstance();
    // Asks for the entry first, so ClosePage is not called for a page the controller does not
    // list.
    if (ui != nullptr && ui->PageDict().ContainsKey(std::type_index(typeid(UIMainPage)))) {
        ui->ClosePage<UIMainPage>();
    }
}

void ScreensLobbyServices::InitPreview()
{
    PreviewCtrl::Instance().Init();
}

void ScreensLobbyServices::DisposePreview()
{
    PreviewCtrl::Instance().Dispose();
}

void ScreensLobbyServices::InitStagePreview()
{
    StagePreviewCtrl::Instance().Init();
}

void ScreensLobbyServices::ApplyLobbyLens(engine::Camera& camera)
{
    camera.SetFieldOfView(kLobbyCameraFieldOfView);
    camera.SetNearClipPlane(kLobbyCameraNearPlane);
    camera.SetFarClipPlane(kLobbyCameraFarPlane);
}

void ScreensLobbyServices::SetStagePreview()
{
    // Without a main camera the lens is skipped, but the stage preview is still set.
    if (engine::Camera* camera = engine::Camera::Main()) {
        ApplyLobbyLens(*camera);
    }
    StagePreviewCtrl::Instance().SetStagePreview();
}

void ScreensLobbyServices::DisposeStagePreview()
{
    StagePreviewCtrl::Instance().Dispse();
}

void ScreensLobbyServices::InitRedDots()
{
    UIFramework::RedDotCtrl::Instance().Init();
}

GuideType ScreensLobbyServices::CurGuideType()
{
    GuideCtrl* guide = GuideCtrl::Instance();
    return guide != nullptr ? guide->CurGuideType() : GuideType::None;
}

void ScreensLobbyServices::Missing(const char* operation, const char* screen)
{
    // The insertion succeeds the first time an operation is named, so one called every frame logs
    // a single line. The key is the operation, not the screen: OpenGamePage and CloseGamePage each
    // get their own warning.
    if (_told.insert(operation).second) {
        engine::Log::Warning(std::string("LobbyServices::") + operation + ": " + screen +
                             " is not built yet; nothing happens.");
    }
}

} // namespace Tarnwood
