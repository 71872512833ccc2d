#include "game/cheats/PMCtrl.h"

#include "engine/base/Log.h"
#include "engine/resources/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/cheats/UIPMWindow.h"
#include "game/player/PlayerMgr.h"
#include "platform/assets/AssetLoader.h"
#include "ui/controller/UIController.h"

namespace Tarnwood {

void PMCtrl::Init()
{
    CreateWindow();
}

void PMCtrl::CreateWindow()
{
    if (UIPMWindow* existing = _window.Get()) {
        existing->Close();
        return;
    }
    UIController* ui = UIController::Instance();
    if (ui == nullptr || ui->FxRoot() == nullptr) {
        engine::Log::Error("PMCtrl: there is no UI to put the developer panel on.");
        return;
    }
    std::shared_ptr<engine::Prefab> prefab = AssetLoader::Load<engine::Prefab>(kWindowPath);
    if (!prefab) {
        engine::Log::Error("PMCtrl: the developer panel's template " + std::string(kWindowPath) + " is missing.");
        return;
    }
    engine::GameObject* go = engine::Instantiate(prefab, ui->FxRoot());
    if (go == nullptr) {
        return;
    }
    go->GetTransform()->SetLocalPosition(engine::Vector3::zero);
    go->GetTransform()->SetLocalScale(engine::Vector3::one);
    UIPMWindow* window = go->GetComponent<UIPMWindow>();
    if (window == nullptr) {
        engine::Log::Error("PMCtrl: the template " + std::string(kWindowPath) + " carries no UIPMWindow.");
        engine::Object::Destroy(go);
        return;
    }
    _window = window;
    window->Close();
}

void PMCtrl::UpdateUIState()
{
    const Player* player = PlayerMgr::Instance().GetPlayer();
    UpdateUIState(player != nullptr && player->pm_closeUI);
}

void PMCtrl::UpdateUIState(bool value)
{
    UIController* ui = UIController::getInstance();
    engine::Transform* content = ui != nullptr ? ui->UIContent() : nullptr;
    if (content == nullptr) {
        engine::Log::Error("PMCtrl: there are no screens to hide or show.");
        return;
    }
    engine::CanvasGroup* group = content->GetGameObject()->GetOrAddComponent<engine::CanvasGroup>();
    group->SetAlpha(value ? 0.0f : 1.0f);
    group->SetBlocksRaycasts(!value);
}

void PMCtrl::RecoverUIState()
{
    UpdateUIState(false);
}

} // namespace Tarnwood
