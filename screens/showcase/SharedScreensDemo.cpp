#include "screens/showcase/SharedScreensDemo.h"

#include "engine/base/Log.h"
#include "engine/device/Paths.h"
#include "engine/resources/Registration.h"
#include "game/flow/procedures/LauncherProcedure.h"
#include "game/rules/WeaponCtrl.h"
#include "screens/lobby/reddot/RedDotCtrl.h"
#include "screens/showcase/UISharedScreensPage.h"
#include "ui/controller/UIController.h"

#include <string>
#include <system_error>
#include <unistd.h>

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<SharedScreensDemo, engine::Behaviour>("Tarnwood.SharedScreensDemo");

} // namespace

void SharedScreensDemo::Start()
{
    _scratch = std::filesystem::temp_directory_path() / ("tarnwood-showcase-" + std::to_string(getpid()));
    std::error_code error;
    std::filesystem::remove_all(_scratch, error);
    std::filesystem::create_directories(_scratch, error);
    engine::Paths::SetPersistentDataPath(_scratch);
    engine::Log::Info("The showcase plays on a scratch player record in " + _scratch.string() + ".");

    // The launch's own table reads, without its procedure machine.
    LauncherProcedure launch(nullptr, nullptr);
    if (!launch.InitConfig()) {
        return;
    }
    WeaponCtrl::Instance().Init();
    UIFramework::RedDotCtrl::Instance().Init();
    if (UIController* ui = UIController::Instance()) {
        ui->OpenPage<UISharedScreensPage>(std::string_view(kPagePath), std::any());
    }
}

void SharedScreensDemo::OnApplicationQuit()
{
    if (!_scratch.empty()) {
        std::error_code error;
        std::filesystem::remove_all(_scratch, error);
    }
}

} // namespace Tarnwood
