#include "app/standins/StandInLobbyServices.h"

#include "engine/base/Log.h"
#include "engine/base/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/flow/GameCtrl.h"
#include "platform/scene/SceneCtrl.h"

namespace app {

void StandInLobbyServices::OpenLoadingPage()
{
    _isLoadingComplete = false;
    _openedAt = engine::Time::GameTime();
    _load = SceneCtrl::Instance().LoadScene(Tarnwood::GameCtrl::Instance().NextSceneName());
}

void StandInLobbyServices::UpdateLoadingPage()
{
    if (_load != nullptr && _load->IsDone() && engine::Time::GameTime() - _openedAt >= kMinimumLoadingTime) {
        _isLoadingComplete = true;
    }
}

void StandInLobbyServices::CloseLoadingPage()
{
    _load.reset();
}

void StandInLobbyServices::OpenMainPage()
{
    engine::Log::Info("The lobby is ready (its screens are not built yet).");
}

void StandInLobbyServices::SetStagePreview()
{
    engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        engine::Log::Warning("The lobby has no main camera to frame its backdrop.");
        return;
    }
    camera->GetTransform()->SetPosition(engine::Vector3(0.0f, 6.0f, -14.0f));
    camera->GetTransform()->SetRotation(engine::Quaternion::Euler(18.0f, 0.0f, 0.0f));
    camera->SetFieldOfView(50.0f);
    camera->SetFarClipPlane(400.0f);
}

void StandInLobbyServices::OpenGameResultWindow(bool won)
{
    engine::Log::Info(std::string("The battle result window would open now: ") + (won ? "won" : "lost") + ".");
}

void StandInLobbyServices::OpenOfferResultWindow(bool won)
{
    engine::Log::Info(std::string("The bounty result window would open now: ") + (won ? "won" : "lost") + ".");
}

} // namespace app
