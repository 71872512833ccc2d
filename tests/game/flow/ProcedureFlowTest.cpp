// The procedures from launch to the lobby, into a battle and out again, against recording battle and lobby
// services.

#include "tests/game/flow/FlowTestSupport.h"

#include "core/events/EventArgs.h"
#include "core/events/EventDispatcher.h"
#include "engine/scene/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/flow/GameCtrl.h"
#include "game/flow/GameStop.h"
#include "game/player/PlayerMgr.h"
#include "platform/assets/GameAudio.h"
#include "platform/audio/AudioCtrl.h"
#include "ui/controller/UIController.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/widgets/MyTMP.h"

#include <gmock/gmock.h>

namespace flowtest {
namespace {

using namespace Tarnwood;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

GameProcedureState Current()
{
    return GameCtrl::Instance().CurrentProcedure();
}

std::string ActiveScene()
{
    const engine::Scene* scene = engine::Runtime::Current().Scenes().GetActiveScene();
    return scene != nullptr ? scene->Name() : std::string();
}

/// Counts the raises of one event on the bus.
class EventCounter
{
public:
    explicit EventCounter(EnumEventType type) : type_(type)
    {
        EventDispatcher::Instance().AddListener(type_, EventHandler(this, &EventCounter::On));
    }
    ~EventCounter() { EventDispatcher::Instance().RemoveListener(type_, EventHandler(this, &EventCounter::On)); }
    void On(const BaseEventArgs&) { ++count; }
    int count = 0;

private:
    EnumEventType type_;
};

TEST_F(FlowTest, LaunchReadsTheRecordBeforeTheControllersAndReachesTheLobbyBehindTheLoadingPage)
{
    bool recordBeforeControllers = false;
    calls_.observer = [&](const std::string& call) {
        if (call == "lobby.InitRedDots") {
            recordBeforeControllers = PlayerMgr::Instance().GetPlayer() != nullptr;
        }
    };
    Launch();
    EXPECT_TRUE(recordBeforeControllers);
    EXPECT_THAT(calls_.Calls(), ElementsAre("lobby.InitRedDots", "lobby.InitSnipeGuide", "lobby.InitStagePreview",
                                            "lobby.OpenLoadingPage(Lobby_City)"));
    EXPECT_EQ(Current(), GameProcedureState::Launch);
    EXPECT_TRUE(std::filesystem::exists(data_ / "player.esl"));

    const float opened = engine::Time::GameTime();
    ASSERT_TRUE(StepUntil([] { return Current() == GameProcedureState::Main; }));
    EXPECT_GE(engine::Time::GameTime() - opened, 0.5f);
    EXPECT_EQ(ActiveScene(), "Lobby_City");
    EXPECT_THAT(calls_.Since(4), ElementsAre("lobby.CloseLoadingPage", "lobby.InitPreview", "lobby.SetStagePreview",
                                             "lobby.OpenMainPage"));
    const GameModel& model = GameCtrl::Instance().GameModel();
    EXPECT_EQ(model.CurrentStageType, StageType::Normal);
    EXPECT_EQ(model.CurrentStageId, -1);
    EXPECT_EQ(model.CurWave.Value(), 1);
    EXPECT_EQ(model.MaxWave.Value(), 1);
    EXPECT_FALSE(GameStop::Stopped());
}

TEST_F(FlowTest, EnteringABattleLoadsItsSceneThenSetsUpTheBattleInOrder)
{
    LaunchToMain();
    engine::GameObject* survivor = engine::GameObject::Create("Survivor");
    GameCtrl::Instance().SetFocusTrans(survivor->GetTransform());
    const size_t before = calls_.Calls().size();

    EnterBattle(GameMode::Normal, StageType::Boss, 6);
    EXPECT_EQ(Current(), GameProcedureState::EnterGame);
    EXPECT_THAT(calls_.Since(before),
                ElementsAre("lobby.DisposeStagePreview", "lobby.OpenLoadingPage(Battle_Boss)", "lobby.DisposePreview"));
    ASSERT_TRUE(StepUntil([] { return Current() == GameProcedureState::Game; }));
    EXPECT_EQ(ActiveScene(), "Battle_Boss");
    EXPECT_THAT(calls_.Since(before + 3),
                ElementsAre("lobby.CloseLoadingPage", "battle.InitPlayer", "battle.InitEnemies", "battle.CreateBoss",
                            "lobby.CloseMainPage", "lobby.OpenGamePage", "battle.StartBehavior"));

    const GameModel& model = GameCtrl::Instance().GameModel();
    const float health = PlayerMgr::Instance().GetPlayerBlood();
    EXPECT_GT(health, 0.0f);
    EXPECT_EQ(model.MaxHp, health);
    EXPECT_EQ(model.Hp.Value(), health);
    EXPECT_EQ(model.BossMaxHealth, 5000.0f);
    EXPECT_EQ(model.BossCurrentHealth.Value(), 5000.0f);
    EXPECT_EQ(GameCtrl::Instance().EnemyFocusTrans(), nullptr);
}

TEST_F(FlowTest, AStageWithoutARowIsNotEntered)
{
    LaunchToMain();
    const size_t before = calls_.Calls().size();
    engine::LogCapture log;
    EnterBattle(GameMode::Normal, StageType::Normal, 999);
    EXPECT_EQ(Current(), GameProcedureState::Main);
    EXPECT_TRUE(calls_.Since(before).empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "stage 999 has no row"));
}

TEST_F(FlowTest, ABattleSceneThatDoesNotLoadReturnsToTheLobbyWithATip)
{
    // The UI canvas and the tip template of the game, so that the tip is really shown.
    const std::filesystem::path gameAssets = std::filesystem::path(TARNWOOD_SOURCE_DIR) / "assets";
    std::filesystem::create_directories(assets_ / "UI");
    std::filesystem::create_directories(assets_ / "Prefabs/UI/Tips");
    std::filesystem::copy_file(gameAssets / "UI/UICanvas.prefab.json", assets_ / "UI/UICanvas.prefab.json");
    std::filesystem::copy_file(gameAssets / "Prefabs/UI/Tips/UINormalTips.prefab.json",
                               assets_ / "Prefabs/UI/Tips/UINormalTips.prefab.json");
    LaunchToMain();
    const size_t before = calls_.Calls().size();
    engine::LogCapture log;
    // Stage 7's scene is not among the scenes of the build.
    EnterBattle(GameMode::Normal, StageType::Normal, 7);
    ASSERT_TRUE(StepUntil([] { return Current() != GameProcedureState::EnterGame; }));
    EXPECT_EQ(Current(), GameProcedureState::Main);
    EXPECT_EQ(ActiveScene(), "Lobby_City");
    EXPECT_THAT(calls_.Since(before), ElementsAre("lobby.DisposeStagePreview", "lobby.OpenLoadingPage(Battle_Port)",
                                                  "lobby.DisposePreview", "lobby.CloseLoadingPage", "lobby.InitPreview",
                                                  "lobby.SetStagePreview", "lobby.OpenMainPage"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Battle_Port"));
    EXPECT_EQ(calls_.Count("battle.InitPlayer"), 0);
    EXPECT_FALSE(GameStop::Stopped());

    UIController* ui = UIController::Instance();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->FxRoot(), nullptr);
    ASSERT_EQ(ui->FxRoot()->ChildCount(), 1);
    engine::Transform* label = ui->FxRoot()->GetChild(0)->Find("Bg/Text");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetGameObject()->GetComponent<MyTMP>()->GetText(), LanguageCtrl::Instance()->GetLanguageById(172));
}

TEST_F(FlowTest, ALobbySceneThatDoesNotLoadAtLaunchStopsTheGame)
{
    RemoveAsset("Scenes/Lobby_City.scene.json");
    Launch();
    StepSeconds(2.0f);
    EXPECT_TRUE(GameStop::Stopped());
    EXPECT_THAT(GameStop::Message(), HasSubstr("Lobby_City"));
    EXPECT_EQ(Current(), GameProcedureState::Launch);
    EXPECT_TRUE(engine::Application::QuitRequested());
}

TEST_F(FlowTest, GameSuccessActsOnlyDuringTheBattleAndNotDuringTheFinalKillCamera)
{
    LaunchToMain();
    GameCtrl& game = GameCtrl::Instance();
    game.GameSuccess();
    game.GameFailed();
    EXPECT_EQ(Current(), GameProcedureState::Main);

    EnterBattleToGame(GameMode::Normal, StageType::Normal, 1);
    game.SetSuccessBulletAnim(true);
    game.GameSuccess();
    EXPECT_EQ(Current(), GameProcedureState::Game);
    game.SetSuccessBulletAnim(false);
    game.GameSuccess();
    EXPECT_EQ(Current(), GameProcedureState::Success);
    game.GameFailed();
    EXPECT_EQ(Current(), GameProcedureState::Success);
}

struct SuccessCase
{
    const char* name;
    GameMode mode;
    StageType type;
    int stageId;
    const char* window;
};

void PrintTo(const SuccessCase& c, std::ostream* os)
{
    *os << c.name;
}

class SuccessTest : public FlowTest, public ::testing::WithParamInterface<SuccessCase>
{};

TEST_P(SuccessTest, AWinIsAnnouncedRecordedAndItsResultWindowOpensThreeRealSecondsLater)
{
    const SuccessCase& c = GetParam();
    LaunchToMain();
    EnterBattleToGame(c.mode, c.type, c.stageId);
    PlayerMgr& player = PlayerMgr::Instance();
    const int stageNum = player.CurrentStageNum();
    const int snipeLevel = player.CurrentSnipeStageNum().ContainsKey(1) ? player.CurrentSnipeStageNum().At(1) : 0;
    EventCounter success(EnumEventType::Event_Game_Success);
    analytics_->events.clear();
    const size_t before = calls_.Calls().size();

    GameCtrl::Instance().GameSuccess();
    EXPECT_EQ(success.count, 1);
    EXPECT_THAT(analytics_->events, ElementsAre("level win=" + std::to_string(c.stageId)));
    EXPECT_EQ(player.CurrentStageNum(), c.mode == GameMode::Normal ? stageNum + 1 : stageNum);
    if (c.mode == GameMode::Snipe) {
        EXPECT_EQ(player.CurrentSnipeStageNum().At(1), snipeLevel + 1);
    }
    if (c.mode == GameMode::Normal) {
        EXPECT_TRUE(player.IsUnlockWeapon(201)); // the default sniper rifle
    }

    // The delay is real time: a paused game does not hold the window back.
    GameCtrl::Instance().SetTimeScale(0.0f);
    StepSeconds(2.9f);
    EXPECT_TRUE(calls_.Since(before).empty());
    StepSeconds(0.2f);
    EXPECT_THAT(calls_.Since(before), ElementsAre(c.window));
    EXPECT_EQ(Current(), GameProcedureState::Success);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SuccessTest,
    ::testing::Values(SuccessCase{"Normal", GameMode::Normal, StageType::Normal, 1, "lobby.OpenGameResultWindow(true)"},
                      SuccessCase{"Snipe", GameMode::Snipe, StageType::Snipe, 1001, "lobby.OpenGameResultWindow(true)"},
                      SuccessCase{"Bounty", GameMode::BountyQuest, StageType::Normal, 3001,
                                  "lobby.OpenOfferResultWindow(true)"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailureCase
{
    const char* name;
    GameMode mode;
    StageType type;
    int stageId;
    bool recordsLoss;
    const char* window;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class FailureTest : public FlowTest, public ::testing::WithParamInterface<FailureCase>
{};

TEST_P(FailureTest, ALossPlaysTheDeathCameraAndOpensTheResultWindowTwoRealSecondsAfterIt)
{
    const FailureCase& c = GetParam();
    LaunchToMain();
    EnterBattleToGame(c.mode, c.type, c.stageId);
    PlayerMgr& player = PlayerMgr::Instance();
    const int games = player.GameNum();
    analytics_->events.clear();
    const size_t before = calls_.Calls().size();

    GameCtrl::Instance().GameFailed();
    EXPECT_EQ(Current(), GameProcedureState::Failed);
    EXPECT_THAT(analytics_->events, ElementsAre("level lose=" + std::to_string(c.stageId)));
    EXPECT_EQ(player.GameNum(), c.recordsLoss ? games + 1 : games);
    EXPECT_THAT(calls_.Since(before), ElementsAre("battle.OnDeath"));

    // Nothing opens while the death camera plays.
    StepSeconds(5.0f);
    EXPECT_EQ(calls_.Since(before).size(), 1u);
    ASSERT_TRUE(battle_->deathCallback);
    battle_->deathCallback();
    GameCtrl::Instance().SetTimeScale(0.0f);
    StepSeconds(1.9f);
    EXPECT_EQ(calls_.Since(before).size(), 1u);
    StepSeconds(0.2f);
    EXPECT_THAT(calls_.Since(before), ElementsAre("battle.OnDeath", c.window));
}

INSTANTIATE_TEST_SUITE_P(Modes, FailureTest,
                         ::testing::Values(FailureCase{"Normal", GameMode::Normal, StageType::Normal, 1, true,
                                                       "lobby.OpenGameResultWindow(false)"},
                                           FailureCase{"Snipe", GameMode::Snipe, StageType::Snipe, 1001, true,
                                                       "lobby.OpenGameResultWindow(false)"},
                                           FailureCase{"Bounty", GameMode::BountyQuest, StageType::Normal, 3001, false,
                                                       "lobby.OpenOfferResultWindow(false)"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct GateCase
{
    const char* name;
    GameMode mode;
    int stageId;
    int gamesBefore;
    bool interstitial;
};

void PrintTo(const GateCase& c, std::ostream* os)
{
    *os << c.name;
}

class InterstitialGateTest : public FlowTest, public ::testing::WithParamInterface<GateCase>
{};

TEST_P(InterstitialGateTest, AnInterstitialIsAskedForOnlyAboveTheConstantsGameCount)
{
    // The constants say notShowInterAdsLv 2; a won normal stage counts its game before the gate, a bounty does not.
    const GateCase& c = GetParam();
    LaunchToMain();
    EnterBattleToGame(c.mode, StageType::Normal, c.stageId);
    PlayerMgr::Instance().SetGameNum(c.gamesBefore);
    engine::LogCapture log;
    GameCtrl::Instance().GameSuccess();
    StepSeconds(3.2f);
    EXPECT_EQ(calls_.Count(c.mode == GameMode::Normal ? "lobby.OpenGameResultWindow(true)"
                                                      : "lobby.OpenOfferResultWindow(true)"),
              1);
    EXPECT_EQ(log.Contains(engine::LogLevel::Info, "Interstitial advert requested"), c.interstitial);
}

INSTANTIATE_TEST_SUITE_P(Counts, InterstitialGateTest,
                         ::testing::Values(GateCase{"NormalAtTheThreshold", GameMode::Normal, 1, 1, false},
                                           GateCase{"NormalOneAbove", GameMode::Normal, 1, 2, true},
                                           GateCase{"BountyAtTheThreshold", GameMode::BountyQuest, 3001, 2, false},
                                           GateCase{"BountyOneAbove", GameMode::BountyQuest, 3001, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlowTest, LeavingABattleDisposesItLoadsTheLobbyAndClosesTheHudAfterTheMainPageOpened)
{
    LaunchToMain();
    EnterBattleToGame(GameMode::Snipe, StageType::Snipe, 1001);
    GameCtrl::Instance().GameSuccess();
    EventCounter exit(EnumEventType::Event_Game_Exit);
    const size_t before = calls_.Calls().size();

    GameCtrl::Instance().ChangeProcedure(GameProcedureState::ExitGame);
    EXPECT_EQ(exit.count, 1);
    EXPECT_THAT(calls_.Since(before),
                ElementsAre("battle.ResetPostprocessing", "battle.DisposeIndicators", "battle.DisposePlayer",
                            "battle.DisposeEnemies", "lobby.DisposeSnipeGuide", "lobby.OpenLoadingPage(Lobby_City)"));
    ASSERT_TRUE(StepUntil([] { return Current() == GameProcedureState::Main; }));
    EXPECT_EQ(ActiveScene(), "Lobby_City");
    EXPECT_THAT(calls_.Since(before + 6),
                ElementsAre("lobby.CloseLoadingPage", "lobby.InitPreview", "lobby.SetStagePreview",
                            "lobby.OpenMainPage", "lobby.CloseGamePage"));
    // A snipe battle does not ask the lobby for its sniper tab; a bounty battle does.
    EXPECT_FALSE(GameCtrl::Instance().GameModel().NeedOpenSniper);
}

TEST_F(FlowTest, TheLobbyLetsTheIdleSoundSourcesOfTheBattleGo)
{
    LaunchToMain();
    EnterBattleToGame(GameMode::Normal, StageType::Normal, 1);
    AudioCtrl& audio = AudioCtrl::Instance();
    audio.PlayMultipleSound(GameAudio::headShot, false, 1.0f);
    audio.PlaySingleSound2D(GameAudio::playerHit, false, 1.0f);
    ASSERT_EQ(audio.MultiplePlayers().size(), 1u);
    const engine::Transform* sources = engine::GameObject::Find("AudioCtrl")->GetTransform();
    const int during = sources->ChildCount();
    GameCtrl::Instance().GameSuccess();
    GameCtrl::Instance().ChangeProcedure(GameProcedureState::ExitGame);
    ASSERT_TRUE(StepUntil([] { return Current() == GameProcedureState::Main; }));
    engine::Runtime::Current().Step(0.1f);
    EXPECT_TRUE(audio.MultiplePlayers().empty()) << "idle once the battle is left";
    EXPECT_EQ(sources->ChildCount(), during - 2) << "their objects are gone";
}

TEST_F(FlowTest, ReturningFromABountyBattleAsksTheLobbyForItsSniperTab)
{
    LaunchToMain();
    EnterBattleToGame(GameMode::BountyQuest, StageType::Normal, 3001);
    GameCtrl::Instance().GameFailed();
    GameCtrl::Instance().ChangeProcedure(GameProcedureState::ExitGame);
    EXPECT_EQ(calls_.Count("lobby.DisposeSnipeGuide"), 0);
    ASSERT_TRUE(StepUntil([] { return Current() == GameProcedureState::Main; }));
    EXPECT_TRUE(GameCtrl::Instance().GameModel().NeedOpenSniper);
}

TEST_F(FlowTest, LeavingEarlyReachesExitGameInTheSameCallWithTheTimeRunningAgain)
{
    LaunchToMain();
    EnterBattleToGame(GameMode::Normal, StageType::Normal, 1);
    PlayerMgr::Instance().SetGameNum(5);
    GameCtrl::Instance().SetTimeScale(0.0f); // the settings window pauses the battle
    GameCtrl::Instance().SetTimeScale(1.0f); // and resumes it on its back button
    engine::LogCapture log;

    GameCtrl::Instance().ChangeProcedure(GameProcedureState::AheadExitGame);
    EXPECT_EQ(Current(), GameProcedureState::ExitGame);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Interstitial advert requested"));
    EXPECT_EQ(calls_.Count("battle.DisposePlayer"), 1);
    ASSERT_TRUE(StepUntil([] { return Current() == GameProcedureState::Main; }));
}

TEST_F(FlowTest, TheBattleModelIsResetAtBattleStartAndExitOnly)
{
    LaunchToMain();
    GameCtrl& game = GameCtrl::Instance();
    const GameModel& model = game.GameModel();
    EnterBattleToGame(GameMode::Normal, StageType::Boss, 6);
    game.EnableEnemyAction();
    game.OnKillEnemy();
    game.OnKillEnemy();
    game.OnHeadShotKillEnemy();
    game.UpdateMaxCombo(5);
    game.UpdateMaxCombo(3);
    game.SetMaxWave(3);
    game.SetCurWave(2);
    game.SetCurWaveMaxEnemyNum(4);
    game.SetCurWaveKillEnemyNum(1);
    game.AddCurWaveKillEnemyNum(2);
    game.SetBossHealth(1200.0f);
    EXPECT_EQ(model.MaxComboCount, 5);
    EXPECT_EQ(model.CurWaveKillEnemyNum.Value(), 3);
    game.GameFailed();
    game.ChangeProcedure(GameProcedureState::ExitGame);

    // The exit resets the waves and the enemies' switch only.
    EXPECT_FALSE(model.EnemyEnableAction.Value());
    EXPECT_EQ(model.CurWave.Value(), 1);
    EXPECT_EQ(model.MaxWave.Value(), 1);
    EXPECT_EQ(model.CurWaveMaxEnemyNum.Value(), 0);
    EXPECT_EQ(model.CurWaveKillEnemyNum.Value(), 0);
    EXPECT_EQ(model.KillEnemyCount, 2);
    EXPECT_EQ(model.HeadKillEnemyCount, 1);
    EXPECT_EQ(model.MaxComboCount, 5);
    ASSERT_TRUE(StepUntil([] { return Current() == GameProcedureState::Main; }));

    // The next battle starts its counters from zero; a normal stage keeps the last boss's values.
    EnterBattleToGame(GameMode::Normal, StageType::Normal, 1);
    EXPECT_EQ(model.KillEnemyCount, 0);
    EXPECT_EQ(model.HeadKillEnemyCount, 0);
    EXPECT_EQ(model.MaxComboCount, 0);
    EXPECT_FALSE(model.InSuccessBulletAnim);
    EXPECT_EQ(model.BossMaxHealth, 5000.0f);
    EXPECT_EQ(model.BossCurrentHealth.Value(), 1200.0f);
}

TEST_F(FlowTest, ABossStageWithoutABossRowStartsWithNoBossHealth)
{
    LaunchToMain();
    engine::LogCapture log;
    // Stage 5 has a scene but no row in the boss table.
    EnterBattleToGame(GameMode::Normal, StageType::Boss, 5);
    EXPECT_EQ(GameCtrl::Instance().GameModel().BossMaxHealth, 0.0f);
    EXPECT_EQ(GameCtrl::Instance().GameModel().BossCurrentHealth.Value(), 0.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boss"));
}

TEST_F(FlowTest, StartNextWaveStopsTheEnemiesAndMovesThePlayerOn)
{
    LaunchToMain();
    EnterBattleToGame(GameMode::Normal, StageType::Normal, 1);
    GameCtrl::Instance().EnableEnemyAction();
    GameCtrl::Instance().StartNextWave();
    EXPECT_FALSE(GameCtrl::Instance().GameModel().EnemyEnableAction.Value());
    EXPECT_EQ(calls_.Calls().back(), "battle.MoveToNextNode");
}

} // namespace
} // namespace flowtest
