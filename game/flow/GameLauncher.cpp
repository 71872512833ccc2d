#include "game/flow/GameLauncher.h"

#include "core/numbers/Long2.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/resources/Registration.h"
#include "engine/scene/Application.h"
#include "engine/scene/GameObject.h"
#include "game/flow/GameCtrl.h"
#include "game/flow/NotificationInfoCtrl.h"
#include "game/player/PlayerMgr.h"
#include "game/services/NetworkClock.h"
#include "platform/sdk/PlatformFactory.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<GameLauncher, engine::Behaviour>("Tarnwood.GameLauncher");

/// Whether there is a player record to save (the launch may have stopped before loading it).
bool HasPlayerRecord()
{
    return PlayerMgr::Instance().GetPlayer() != nullptr;
}

} // namespace

void GameLauncher::Start()
{
    engine::Log::SetConsoleEnabled(true);
    engine::Application::SetTargetFrameRate(30);
    engine::Object::DontDestroyOnLoad(GetGameObject());
    PlatformFactory::Instance().initSDK();
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    GameCtrl::Instance().Init();
}

void GameLauncher::Update()
{
    GameCtrl::Instance().UpdateProcedure();
    if (engine::Input::GetKeyDown(engine::KeyCode::A) && HasPlayerRecord()) {
        PlayerMgr::Instance().AddCoin(CoinType::keyAg, Foundation::Long2::one * 3);
    }
}

void GameLauncher::OnApplicationPause(bool pause)
{
    engine::Log::Info(std::string("GameLauncher OnApplicationPause: ") + (pause ? "True" : "False"));
    if (!HasPlayerRecord()) {
        return;
    }
    PlayerMgr& player = PlayerMgr::Instance();
    if (!pause) {
        player.UpdateLoginTime();
        return;
    }
    // A run that went on past midnight gets the new day's reset before the new date is stamped and saved;
    // stamping alone would make the next resume find no change and lose that day.
    player.UpdateLoginTime();
    player.RecordPlayer();
    if (NotificationInfoCtrl* notifications = NotificationInfoCtrl::Instance()) {
        notifications->RegisterMessage();
    }
}

void GameLauncher::OnApplicationQuit()
{
    engine::Log::Info("GameLauncher OnApplicationQuit");
    if (HasPlayerRecord()) {
        PlayerMgr::Instance().RecordPlayer();
    }
}

} // namespace Tarnwood
