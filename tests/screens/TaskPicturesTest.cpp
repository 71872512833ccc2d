// Pictures of the task, battle-pass, military and ranking screens in English and in the two languages whose labels
// run longest, written beside the build (progression_<screen>_<language>.png) for a look; each must draw its panel
// at the centre.

#include "tests/screens/ShopTestSupport.h"

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/controls/Toggle.h"
#include "game/config/MilitaryConfigMgr.h"
#include "game/config/QuestConfigTaskMgr.h"
#include "game/player/PlayerMgr.h"
#include "screens/progression/tasks/UIBattleWindow.h"
#include "screens/progression/tasks/UIMilitaryUpWindow.h"
#include "screens/progression/tasks/UIMilitaryWindow.h"
#include "screens/progression/tasks/UIMissionExpPopup.h"
#include "screens/progression/tasks/UIRankPanel.h"
#include "screens/progression/tasks/UIRankWindow.h"
#include "screens/progression/tasks/UITaskWindow.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/localisation/Language.h"
#include "ui/localisation/LanguageCtrl.h"

#include <filesystem>
#include <functional>

namespace {

using namespace Tarnwood;

class TaskPicturesTest : public screentest::ShopPixelsTest
{
protected:
    // Captures the current screen and writes it to the build directory. When the capture gives no
    // texture, nothing is written and the test goes on, so a missing picture alone fails nothing;
    // only the pixel checks in the loop do.
    void Save(const std::string& name)
    {
        if (auto texture = engine::ScreenCapture::CaptureScreenshotAsTexture()) {
            engine::ScreenCapture::SaveTexture(*texture, std::filesystem::path(TARNWOOD_BINARY_DIR) /
                                                             ("progression_" + name + ".png"));
        }
    }
};

TEST_F(TaskPicturesTest, TheProgressionScreensDrawInEveryLongLanguage)
{
    // The player's state is set once, ahead of both loops, so the same points, coins and tasks
    // show in each language and the pictures differ by their labels.
    PlayerMgr& player = PlayerMgr::Instance();
    player.SetMilitaryPoint(Foundation::Long2(1800));
    player.SetBattlePoint(Foundation::Long2(260));
    SetCoin(CoinType::gold, 30);
    player.GainBattleByLv(1);
    const auto task = player.DailyTaskList().front();
    // The count is raised to the configured goal along with the finished flag, so the first daily
    // task has a full count as well as the finished state.
    task->curNum = QuestConfigTaskMgr::Instance().GetDailyConfigById(task->taskConfigId)->questNum;
    task->isFinish = true;
    UIController* ui = UIController::Instance();
    // The rank_tab entry stores its panel here through a reference capture, and the loop below
    // destroys it. It has to stay declared outside the loops, as the stored function writes to it
    // once per language.
    engine::GameObject* panel = nullptr;
    struct Shot
    {
        const char* name;
        std::function<void()> open;
    };
    // Each entry is one picture: its name becomes part of the file name and its function brings
    // the screen up on an emptied page. Ten entries in three languages make thirty pictures.
    const std::vector<Shot> shots = {
        {"tasks", [ui] { ui->OpenWindow<UITaskWindow>(UIPrefabPath::UI_TaskWindow.str(), std::any()); }},
        {"achievements",
         [ui] {
             ui->OpenWindow<UITaskWindow>(UIPrefabPath::UI_TaskWindow.str(), std::any())->_achToggle->SetIsOn(true);
         }},
        {"pass", [ui] { ui->OpenWindow<UIBattleWindow>(UIPrefabPath::UI_BattleWindow.str(), std::any()); }},
        {"pass_levels",
         [ui] {
             ui->OpenWindow<UIBattleWindow>(UIPrefabPath::UI_BattleWindow.str(), std::any())
                 ->_battleToggleEx->SetIsOn(true);
         }},
        {"merit", [ui] { ui->OpenWindow<UIMissionExpPopup>(UIPrefabPath::UI_MissionExpPopup.str(), std::any()); }},
        {"military", [ui] { ui->OpenWindow<UIMilitaryWindow>(UIPrefabPath::UI_MilitaryWindow.str(), std::any()); }},
        {"promoted",
         [ui] {
             ui->OpenWindow<UIMilitaryUpWindow>(UIPrefabPath::UI_MilitaryUpWindow.str(),
                                                std::any(MilitaryConfigMgr::Instance().GetMilitaryConfigByLv(2)));
         }},
        {"ranking", [ui] { ui->OpenWindow<UIRankWindow>(UIPrefabPath::UI_RankWindow.str(), std::any()); }},
        {"ranking_rewards",
         [ui] {
             ui->OpenWindow<UIRankWindow>(UIPrefabPath::UI_RankWindow.str(), std::any())->_rewardToggle->SetIsOn(true);
         }},
        {"rank_tab",
         [this, &panel] {
             // This panel is not opened through the controller, so it is placed under the page and
             // initialised by hand, and it needs its own removal after the shot.
             panel = engine::Instantiate(engine::Resources::Load<engine::Prefab>("Prefabs/UI/UIRankPanel/UIRankPanel"),
                                         page_->GetTransform());
             panel->GetComponent<UIRankPanel>()->Init();
         }},
    };
    // The language is set before a screen is opened, so the screens are built with it already in
    // force.
    for (::Language language : {::Language::English, ::Language::German, ::Language::French}) {
        LanguageCtrl::Instance()->SetLanguage(language);
        for (const Shot& shot : shots) {
            SCOPED_TRACE(shot.name);
            shot.open();
            Run(1.5f);
            std::vector<engine::Color32> pixels;
            // The read must succeed before the test goes on, because the next line indexes into
            // the buffer.
            ASSERT_TRUE(render_->Device().ReadPixels(nullptr, engine::RectInt(0, 0, 1080, 1920), pixels));
            // Pixels lie row by row, so the index is row times width plus column: 1000 * 1080 +
            // 540 = 1080540, the middle column a little off the middle row of 960.
            const engine::Color32 centre = pixels[static_cast<size_t>(1000 * 1080 + 540)];
            // The three channels are added up, so 20, 20, 20 gives 60 and fails while 21, 20, 20
            // passes. A failure here does not stop the test, so the picture of a dark screen is
            // still saved for a look.
            EXPECT_GT(static_cast<int>(centre.r) + centre.g + centre.b, 60) << "a panel at the centre";
            Save(std::string(shot.name) + "_" + engine::EnumToString(language));
            page_->ClearAllWindows();
            if (panel != nullptr) {
                engine::Object::Destroy(panel);
                // Without the reset the first shot of the next language would destroy the same
                // panel again.
                panel = nullptr;
            }
            Frame();
        }
    }
}

} // namespace
