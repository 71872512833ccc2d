/*
 * Boots the game into its main procedure, seeds a player record from option pairs, opens the main
 * page and then taps it or reads it back. Opening stores the page pointer from which path look-ups
 * start, so seeding comes before opening and look-ups after it. The pixel variant keeps all of
 * this but supplies an off-screen OpenGL device and can save the screen.
 */
#include "tests/screens/MainPageSupport.h"

#include "engine/render/HeadlessGl.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/flow/GameCtrl.h"
#include "screens/lobby/GuideCtrl.h"
#include "screens/lobby/main/UIMainPage.h"
#include "tools/saveseed/SaveSeed.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/tips/UINormalTips.h"
#include "ui/widgets/MyTMP.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace screentest {

using namespace Tarnwood;

void MainPageTest::SetUp()
{
    ScreenTest::SetUp();
    GameCtrl& game = GameCtrl::Instance();
    game.Init();
    game.ChangeProcedure(GameProcedureState::Main);
    Frame();
    // Drops what the start-up itself recorded, so that a test sees only the analytics events that
    // follow.
    analytics_->events.clear();
}

void MainPageTest::Seed(std::initializer_list<std::string> args)
{
    const std::vector<std::string> list(args);
    const auto& options = tools::SaveSeedOptions();
    // Walks name and value pairs: four arguments give i = 0 and 2. A last name without a value is
    // skipped.
    for (size_t i = 0; i + 1 < list.size(); i += 2) {
        const auto option =
            std::find_if(options.begin(), options.end(), [&](const tools::SeedOption& o) { return o.name == list[i]; });
        // A failed assertion leaves only this function, so the remaining pairs stay unapplied and
        // the calling test goes on.
        ASSERT_NE(option, options.end()) << list[i];
        ASSERT_EQ(option->check(list[i + 1]), "") << list[i];
        ASSERT_EQ(option->apply(list[i + 1]), "") << list[i];
    }
}

UIMainPage* MainPageTest::OpenPage()
{
    main_ = UIController::Instance()->OpenPage<UIMainPage>(UIPrefabPath::UI_MainPage.str(), std::any());
    Frame();
    Frame();
    return main_;
}

void MainPageTest::TapOn(engine::Transform* control)
{
    const engine::Vector3 at = GuideCtrl::WorldCentre(control);
    Tap(at.x, at.y);
}

std::string MainPageTest::TipText()
{
    engine::Transform* root = UIController::Instance()->FxRoot();
    for (UINormalTips* tip : root->GetGameObject()->GetComponentsInChildren<UINormalTips>(false)) {
        if (MyTMP* text = tip->_tipsText.Get()) {
            return std::string(text->GetText());
        }
    }
    return {};
}

bool MainPageTest::Shown(const std::string& path)
{
    // A missing page, a missing object and a hidden object all give false.
    engine::Transform* child = main_ != nullptr ? main_->GetTransform()->Find(path) : nullptr;
    return child != nullptr && child->GetGameObject()->ActiveInHierarchy();
}

int MainPageTest::Count(const std::string& event) const
{
    return static_cast<int>(std::count(Events().begin(), Events().end(), event));
}

std::unique_ptr<engine::RenderDevice> MainPagePixelsFixture::MakeDevice()
{
    return HeadlessGlDevice(context_);
}

void MainPagePixelsFixture::TearDown()
{
    // The device was made on the context, so the context is released only after the base has torn
    // down.
    MainPageTest::TearDown();
    context_.reset();
}

void MainPagePixelsFixture::Save(const std::string& file)
{
    if (auto texture = engine::ScreenCapture::CaptureScreenshotAsTexture()) {
        engine::ScreenCapture::SaveTexture(*texture, std::filesystem::path(TARNWOOD_BINARY_DIR) / file);
    }
}

} // namespace screentest
