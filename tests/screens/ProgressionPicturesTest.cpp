// Pictures of the Special Ops tab, the lucky wheel and the sign-in calendar drawn by OpenGL, written beside the build
// for a look (progression_<screen>_<language>.png); each must show its panel, not a blank screen.

#include "tests/screens/ProgressionScreensSupport.h"

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "game/player/PlayerMgr.h"
#include "game/services/NetworkClock.h"
#include "platform/assets/AssetLoader.h"
#include "screens/lobby/UISniperSubWindow.h"
#include "screens/progression/shop/UISignInWindow.h"
#include "screens/progression/shop/UITrunWindow.h"
#include "screens/progression/tasks/UIOfferTaskWindow.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/localisation/Language.h"
#include "ui/localisation/LanguageCtrl.h"

#include <functional>

namespace {

using namespace Tarnwood;

using ProgressionPicturesTest = screentest::GlScreenTest<>;

// Renders three screens in three languages from one prepared player record and checks that each
// frame has something at its centre. The record is filled before the panel exists; the backdrop
// and the tab's panel are then built once under the test page, and a table of shots says how each
// screen is opened. Each pass opens one screen, lets it run, reads the frame back and saves a
// picture, then closes the windows and hides the panel so that the next shot starts from the same
// page.
std::shared_ptr<PlayerOfferTaskData> Task(int id, bool finished)
{
    auto task = std::make_shared<PlayerOfferTaskData>();
    task->id = id;
    task->isFinish = finished;
    return task;
}

TEST_F(ProgressionPicturesTest, TheSpecialOpsTabTheWheelAndTheCalendarDrawInThreeLanguages)
{
    PlayerMgr& player = PlayerMgr::Instance();
    player.SetOfferTaskDatas({Task(2, false), Task(10, false), Task(5, true)});
    player.SetFinishOfferTaskCount(4);
    // Set relative to the network clock, 300 seconds back, so the tab sees the same elapsed time
    // whenever the test runs.
    player.SetOfferTaskRefreshTime(NetworkClock::Now().AddSeconds(-300.0));
    player.SetCurrentSnipeStageNum({{1, 8}, {2, 3}});
    player.SetSnipePlayNum(4);
    player.SetWatchAdsCount_Trun(2);
    player.SetGainRewardCount_Trun(2);
    player.SetGainRewardIndexs_Trun({1, 4});
    player.SetSignInTimes(3);
    player.SetHasGainedSignInDays({1});
    player.OverGuideType(GuideType::ClickJujiPlay_210, false);

    // The lobby's backdrop behind the tab, as the main page has it.
    engine::GameObject* backdrop = engine::GameObject::CreateWithRectTransform("Backdrop", page_->GetTransform());
    auto* bg = backdrop->AddComponent<engine::Image>();
    bg->SetSprite(AssetLoader::Load<engine::Sprite>("Textures/UI/common/lobby_bg"));
    auto* rect = backdrop->GetRectTransform();
    rect->SetAnchorMin(engine::Vector2(0, 0));
    rect->SetAnchorMax(engine::Vector2(1, 1));
    rect->SetSizeDelta(engine::Vector2(0, 0));
    // The main page's panel area: between its top bar (144) and its tab bar (176).
    engine::GameObject* area = engine::GameObject::CreateWithRectTransform("Panels", page_->GetTransform());
    area->GetRectTransform()->SetAnchorMin(engine::Vector2(0, 0));
    area->GetRectTransform()->SetAnchorMax(engine::Vector2(1, 1));
    // The top offset is negative because it is measured from the upper anchor: on a page 1920 high
    // the panels get 1920 - 176 - 144 = 1600.
    area->GetRectTransform()->SetOffsetMin(engine::Vector2(0, 176));
    area->GetRectTransform()->SetOffsetMax(engine::Vector2(0, -144));
    auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/UI/UIOfferTaskWindow/UIOfferTaskWindow");
    engine::GameObject* panel = engine::Instantiate(prefab, area->GetTransform());
    Frame();
    UIController* ui = UIController::Instance();
    struct Shot
    {
        const char* name;
        std::function<void()> open;
    };
    // The tab is a panel that already exists, so it is activated and initialised by hand, then its
    // sniper part, which is looked up even if inactive. The other two are windows and go through
    // the controller.
    const std::vector<Shot> shots = {
        {"specialops",
         [panel] {
             panel->SetActive(true);
             panel->GetComponent<UIOfferTaskWindow>()->Init();
             panel->GetComponentInChildren<UISniperSubWindow>(true)->InitSubWindow();
         }},
        {"wheel", [ui] { ui->OpenWindow<UITrunWindow>(UIPrefabPath::UI_TrunWindow.str(), std::any()); }},
        {"signin", [ui] { ui->OpenWindow<UISignInWindow>(UIPrefabPath::UI_SignInWindow.str(), std::any()); }},
    };
    for (::Language language : {::Language::English, ::Language::German, ::Language::French}) {
        LanguageCtrl::Instance()->SetLanguage(language);
        for (const Shot& shot : shots) {
            SCOPED_TRACE(shot.name);
            shot.open();
            // Time passes before the read, so the picture is not of the window's very first frame.
            Run(1.5f);
            std::vector<engine::Color32> pixels;
            ASSERT_TRUE(render_->Device().ReadPixels(nullptr, engine::RectInt(0, 0, 1080, 1920), pixels));
            // Rows of 1080 pixels lie one after another, so row 960, column 540 is index
            // 1,037,340. The assert above has to come first, since a failed read could leave
            // nothing to index.
            const engine::Color32 centre = pixels[static_cast<size_t>(960 * 1080 + 540)];
            EXPECT_GT(static_cast<int>(centre.r) + centre.g + centre.b, 60) << "something drawn at the centre";
            const std::string file =
                std::string("progression_") + shot.name + "_" + engine::EnumToString(language) + ".png";
            // The picture is only for looking at: without a texture no file is written, and the
            // verdict still rests on the pixel check.
            if (auto texture = engine::ScreenCapture::CaptureScreenshotAsTexture()) {
                engine::ScreenCapture::SaveTexture(*texture, std::filesystem::path(TARNWOOD_BINARY_DIR) / file);
            }
            // Clearing the windows does not cover the tab's panel, which was never opened as a
            // window, so it is hidden separately.
            page_->ClearAllWindows();
            panel->SetActive(false);
            Frame();
        }
    }
}

} // namespace
