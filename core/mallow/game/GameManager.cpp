/*
 * Collects the framework's services in InitGameCore and drives them from Update, with init as the
 * gate between the two. The services ticked there are each tested for null, so one that was not
 * supplied is skipped while the others still run.
 */
#include "core/mallow/game/GameManager.h"

#include "core/mallow/game/AutoResGCMgr.h"
#include "core/mallow/game/InputMgr.h"
#include "core/mallow/roles/FrameworkServices.h"
#include "core/mallow/roles/ISceneMgr.h"
#include "core/mallow/roles/IViewManager.h"
#include "core/mallow/utils/CommonUtil.h"
#include "core/timers/mallow/TimerManager.h"
#include "core/update/IManager.h"
#include "core/update/IUpdateProxy.h"
#include "engine/base/Log.h"
#include "engine/scene/Application.h"
#include "engine/scene/GameObject.h"

namespace MallowFramework {

void GameManager::InitGameCore(engine::GameObject* gameObject)
{
    gameLauncherObj = gameObject;
    // Cleared first, so that during a repeated set-up Update stays idle until GameStart sets it
    // again.
    init = false;
    FrameworkServices& services = FrameworkServices::Get();
    sceneMgr = gameObject ? services.AddSceneMgr(*gameObject) : nullptr;
    // A raw interface pointer cannot show that its object is gone, so the same object is also held
    // as a component reference, which GetSceneMgr tests. A scene manager that is not an engine
    // component gives null here, and GetSceneMgr then returns null.
    sceneMgrComponent_ = dynamic_cast<engine::Component*>(sceneMgr);
    timerManager = &TimerManager::Instance();
    inputMgr = gameObject ? gameObject->AddComponent<InputMgr>() : nullptr;
    netMessageCenter = services.NetMessageCenterManager();
    netMessageCenterUpdate = services.NetMessageCenterUpdate();
    autoResGCMgr = &AutoResGCMgr::Instance();
    CommonUtil::Initialize();
    GameStart();
}

void GameManager::GameStart()
{
    if (netMessageCenter != nullptr) {
        netMessageCenter->Init();
    }
    // Set only after the message centre's Init, so Update cannot tick it before it is set up.
    init = true;
}

void GameManager::Update(float deltaTime)
{
    if (!init) {
        return;
    }
    if (timerManager != nullptr) {
        timerManager->Update(deltaTime);
    }
    if (netMessageCenterUpdate != nullptr) {
        netMessageCenterUpdate->Update(deltaTime);
    }
    if (autoResGCMgr != nullptr) {
        autoResGCMgr->Update(deltaTime);
    }
}

std::shared_ptr<IViewManager> GameManager::GetUIMgr()
{
    if (!uiMgr) {
        engine::Log::Warning("uiMgr构造异常");
        return nullptr;
    }
    return uiMgr;
}

ISceneMgr* GameManager::GetSceneMgr()
{
    if (sceneMgr == nullptr || sceneMgrComponent_.Get() == nullptr) {
        engine::Log::Warning("sceneMgr构造异常");
        return nullptr;
    }
    return sceneMgr;
}

void GameManager::ApplicationQuit()
{
    engine::Application::Quit();
}

} // namespace MallowFramework
