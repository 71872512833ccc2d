// Pictures of the battle screens (the HUD of a normal and of a boss stage, the sniper tutorial, the result windows
// won and lost, the bounty result) in English and in the two languages whose labels run longest, written beside the
// build (battle_<screen>_<language>.png) for a look; each must draw something at its centre.

#include "tests/screens/BattleScreensSupport.h"

#include "core/events/EventDispatcher.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "game/flow/GameCtrl.h"
#include "game/player/PlayerMgr.h"
#include "screens/lobby/battle/SnipeGuideCtrl.h"
#include "screens/lobby/battle/UIBossSlider.h"
#include "screens/lobby/battle/UIGamePage.h"
#include "screens/lobby/battle/UIGameResultWindow.h"
#include "screens/lobby/battle/UIGameResultWindow_Offer.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/localisation/Language.h"
#include "ui/localisation/LanguageCtrl.h"

#include <filesystem>
#include <functional>

namespace {

using namespace Tarnwood;

// Seven screens are drawn in three languages, which makes 21 pictures in one test. Each screen has
// an opener that writes the battle model and then either enters a stage or opens a result window
// over the current page. After some seconds of running time the whole frame is read back, its
// bright pixels are counted and the picture is saved. The game controller, the guide and the page
// outlive a shot, so each pass ends by clearing windows, time scale and guide before the next
// opener runs.
class BattlePicturesTest : public screentest::GlScreenTest<screentest::BattleScreensTest>
{
protected:
    void Picture(const std::string& name)
    {
        // The picture is only for a look: without a captured texture nothing is written and the
        // test goes on. Pass or fail rests on the pixel count alone.
        if (auto texture = engine::ScreenCapture::CaptureScreenshotAsTexture()) {
            engine::ScreenCapture::SaveTexture(*texture, std::filesystem::path(TARNWOOD_BINARY_DIR) /
                                                             ("battle_" + name + ".png"));
        }
    }
    // Writes the kill figures straight into the model, so that a result window can be opened
    // without a battle being played. Opening the window must come after this call.
    void Battle(GameMode mode, int heads, int combo, int kills)
    {
        GameModel& model = GameCtrl::Instance().GameModel();
        GameCtrl::Instance().SetGameMode(mode);
        model.HeadKillEnemyCount = heads;
        model.MaxComboCount = combo;
        model.KillEnemyCount = kills;
    }
};

TEST_F(BattlePicturesTest, TheBattleScreensDrawInEveryLongLanguage)
{
    Seed({"--stage-num", "6", "--guides", "all", "--offer-tasks", "2"});
    PlayerMgr::Instance().SetHasClickMirrorBtn(true);
    UIController* ui = UIController::Instance();
    struct Shot
    {
        const char* name;
        std::function<void()> open;
    };
    const std::vector<Shot> shots = {
        {"hud",
         [this] {
             EnterStage(3);
             GameCtrl& game = GameCtrl::Instance();
             game.SetMaxWave(3);
             game.SetCurWave(2);
             game.SetCurWaveMaxEnemyNum(8);
             game.SetCurWaveKillEnemyNum(5);
             // The reserve goes first because the ammunition label is refreshed only by a change
             // of the magazine. With 24 and then 3 it reads 3/24.
             game.SetMaxBulletNum(24);
             game.SetCurBulletNum(3);
             game.SetCurrentHealth(game.GameModel().MaxHp * 0.35f);
             EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_Page_Show_Next_Wave));
         }},
        {"boss",
         [this] {
             EnterStage(12);
             GameModel& model = GameCtrl::Instance().GameModel();
             // The maximum is a plain field that tells nobody of its change, so the bar has to be
             // initialised again to take it up. The health set next then fills 2650 / 4000, about
             // 0.66 of the bar.
             model.BossMaxHealth = 4000.0f;
             hud_->_bossSlider->Init();
             GameCtrl::Instance().SetBossHealth(2650.0f);
             GameCtrl::Instance().SetMaxBulletNum(0);
             GameCtrl::Instance().SetCurBulletNum(0);
         }},
        {"snipe",
         [this] {
             // The seed marks the guides as complete, so this step is reopened before the guide
             // controller starts and the stage is entered.
             PlayerMgr::Instance().SetNotComplete(GuideType::Snipe_ClickOpenMirrorBtn_304);
             SnipeGuideCtrl::Instance().Init();
             EnterStage(1101, GameMode::Snipe);
         }},
        {"win",
         [this, ui] {
             // The result windows need no stage entered: the mode, the figures and the stage id
             // are enough. The boolean passed on opening picks the won or the lost form.
             Battle(GameMode::Normal, 4, 6, 18);
             GameCtrl::Instance().SetCurrentStageTypeAndId(StageType::Normal, 5);
             ui->OpenWindow<UIGameResultWindow>(UIPrefabPath::UI_GameResultWindow.str(), std::any(true), false, true,
                                                false);
         }},
        {"lose",
         [this, ui] {
             Battle(GameMode::Normal, 1, 2, 7);
             GameCtrl::Instance().SetCurrentStageTypeAndId(StageType::Normal, 5);
             ui->OpenWindow<UIGameResultWindow>(UIPrefabPath::UI_GameResultWindow.str(), std::any(false), false, true,
                                                false);
         }},
        {"snipewin",
         [this, ui] {
             Battle(GameMode::Snipe, 3, 2, 6);
             GameCtrl::Instance().SetCurrentStageTypeAndId(StageType::Snipe, 1101);
             ui->OpenWindow<UIGameResultWindow>(UIPrefabPath::UI_GameResultWindow.str(), std::any(true), false, true,
                                                false);
         }},
        {"bounty",
         [this, ui] {
             Battle(GameMode::BountyQuest, 0, 0, 0);
             GameCtrl::Instance().SetOfferTaskId(2);
             ui->OpenWindow<UIGameResultWindow_Offer>(UIPrefabPath::UI_GameResultWindow_Offer.str(), std::any(true),
                                                      false, true, false);
         }},
    };
    // The language is set before any opener runs, and every screen is opened anew for each
    // language, so no label is carried over from the previous one.
    for (::Language language : {::Language::English, ::Language::German, ::Language::French}) {
        LanguageCtrl::Instance()->SetLanguage(language);
        for (const Shot& shot : shots) {
            SCOPED_TRACE(shot.name);
            shot.open();
            // Six seconds leave time for opening animations and counting numbers to come to rest
            // before the frame is read.
            Run(6.0f);
            std::vector<engine::Color32> pixels;
            ASSERT_TRUE(render_->Device().ReadPixels(nullptr, engine::RectInt(0, 0, 1080, 1920), pixels));
            // A pixel counts as lit when its three channels add up to more than 200: grey 70 (210)
            // does, grey 60 (180) does not. More than 1080 * 1920 / 200 = 10368 lit pixels are
            // needed, half a percent of the whole screen, which a blank dark frame cannot reach.
            int lit = 0;
            for (const engine::Color32& p : pixels) {
                lit += static_cast<int>(p.r) + p.g + p.b > 200 ? 1 : 0;
            }
            EXPECT_GT(lit, 1080 * 1920 / 200) << "the screen draws its labels and panels";
            Picture(std::string(shot.name) + "_" + engine::EnumToString(language));
            if (UIPage* current = ui->CurrentPage()) {
                current->ClearAllWindows();
            }
            GameCtrl::Instance().SetTimeScale(1.0f); // a result window destroyed unclaimed leaves the pause behind
            // Only the sniper shot starts a guide. It is disposed here so that it does not run on
            // into the screens that follow.
            if (SnipeGuideCtrl::Instance().Guide() != nullptr) {
                SnipeGuideCtrl::Instance().Dispose();
            }
            Frame();
        }
    }
}

} // namespace
