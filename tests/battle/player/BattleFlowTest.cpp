// The player in the game flow: the battle procedure places it and starts it, a battle that cannot be played is left
// on the next frame without a result, and only a death during the battle loses it.

#include "tests/battle/support/BattleStageTest.h"

#include "battle/enemy/EnemyCreateNode.h"
#include "battle/player/PlayerCharacterController.h"
#include "battle/player/PlayerCtrl.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/flow/GameCtrl.h"
#include "game/services/LobbyServices.h"
#include "platform/scene/SceneCtrl.h"

namespace battletest {
namespace {

using namespace Tarnwood;
using engine::Vector3;

// The lobby's pages as far as the flow needs them: the loading page loads the flow's next scene.
class LoadingOnlyLobby final : public LobbyServices
{
public:
    // Starts the load and keeps its operation, which is what the flow later polls through
    // IsLoadingComplete. The scene names are kept in order, so a launch that gets stuck can report
    // the last one it asked for.
    void OpenLoadingPage() override
    {
        opened.push_back(GameCtrl::Instance().NextSceneName());
        load_ = SceneCtrl::Instance().LoadScene(opened.back());
    }
    void UpdateLoadingPage() override {}
    // False without a load, so the flow cannot move on before the page has opened or after it has
    // closed.
    bool IsLoadingComplete() override { return load_ != nullptr && load_->IsDone(); }
    void CloseLoadingPage() override { load_.reset(); }
    void OpenMainPage() override {}
    void CloseMainPage() override {}
    void OpenGamePage() override {}
    void CloseGamePage() override {}
    void OpenGameResultWindow(bool) override {}
    void OpenOfferResultWindow(bool) override {}
    void InitPreview() override {}
    void DisposePreview() override {}
    void InitStagePreview() override {}
    void SetStagePreview() override {}
    void DisposeStagePreview() override {}
    void InitSnipeGuide() override {}
    void DisposeSnipeGuide() override {}
    void InitRedDots() override {}
    GuideType CurGuideType() override { return GuideType::None; }

    std::vector<std::string> opened;

private:
    std::shared_ptr<engine::AsyncOperation> load_;
};

// Drives the real procedures from the launch onwards instead of starting the player directly, so
// the tests see what the flow itself does on entering, losing and leaving a battle.
class BattleFlowTest : public BattleStageTest
{
protected:
    // The base does not read the tables here; the game is brought up through GameCtrl::Init in
    // EnterBattle.
    bool ReadsTables() const override { return false; }

    // The launch up to the lobby, then stage 1 laid out in the lobby's scene and the battle procedure entered.
    void EnterBattle(bool withNodes)
    {
        auto lobby = std::make_unique<LoadingOnlyLobby>();
        // Taken before the ownership moves to the runtime. It is valid only as long as the
        // installed lobby lives, and each EnterBattle sets it anew.
        lobby_ = lobby.get();
        LobbyServices::Install(*runtime_, std::move(lobby));
        GameCtrl& game = GameCtrl::Instance();
        game.Init();
        ASSERT_TRUE(RunUntil(
            [&] {
                // RunUntil only advances frames, so the procedure has to be stepped by the
                // condition itself.
                game.UpdateProcedure();
                return game.CurrentProcedure() == GameProcedureState::Main;
            },
            3.0f))
            << [&] {
                   // Runs only when the assertion fails: it gathers the logged errors, then the
                   // warnings, then the last scene the loading page was asked for.
                   std::string all;
                   for (const auto& t : log_->Texts(engine::LogLevel::Error))
                       all += t + "\n";
                   for (const auto& t : log_->Texts(engine::LogLevel::Warning))
                       all += t + "\n";
                   return all + (lobby_->opened.empty() ? std::string("no page") : lobby_->opened.back());
               }();
        // Laid out only now, after the lobby's scene has loaded, so the objects belong to the
        // scene the battle uses.
        MakeStage(1);
        if (withNodes) {
            AddNode(1, 0, ArriveActionType::Prepare, Vector3(0, 0, 0));
            // A wave to fight there: a stage without spawn nodes cannot be played either.
            engine::GameObject* spawn = engine::GameObject::Create("Spawn");
            spawn->GetTransform()->SetPosition(Vector3(0, 0, 20));
            engine::GameObject* path = engine::GameObject::Create("Path_0", spawn->GetTransform());
            path->GetTransform()->SetPosition(Vector3(0, 0, 3));
            EnemyCreateNode* node = spawn->AddComponent<EnemyCreateNode>();
            node->Level = 1;
            // A single path point, 3 units in front of the player's stop; the spawn stands at 20.
            node->SetNodeArray({engine::Ref<engine::Transform>(path->GetTransform())});
        }
        // The entry runs inside this call, so the tests can look at the player without another
        // step.
        game.ChangeProcedure(GameProcedureState::Game);
    }
    // One frame of the engine and then one of the flow, which is when a procedure change asked for
    // earlier takes place.
    void Step()
    {
        Frame();
        GameCtrl::Instance().UpdateProcedure();
    }

    LoadingOnlyLobby* lobby_ = nullptr;
};

TEST_F(BattleFlowTest, TheBattleProcedurePlacesThePlayerAndStartsItsFirstNode)
{
    EnterBattle(true);
    PlayerCharacterController* player = PlayerCtrl::Instance().Player();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->HasInit());
    EXPECT_EQ(player->CurrentState(), PlayerBehaviorState::Idle);
    EXPECT_EQ(EventCount("Event_Game_PlayerStartFirstNode"), 1);
    EXPECT_FLOAT_EQ(player->MaxHealth(), GameCtrl::Instance().GameModel().MaxHp);
}

TEST_F(BattleFlowTest, ABattleThatCannotBePlayedIsLeftOnTheNextFrameWithoutAResult)
{
    // Without nodes the stage has neither a stop for the player nor a wave to fight.
    EnterBattle(false);
    EXPECT_EQ(GameCtrl::Instance().CurrentProcedure(), GameProcedureState::Game) << "the entry finishes first";
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "cannot be played"));
    // The change is left to the next update, so the procedure being entered is not replaced
    // halfway through its own entry.
    Step();
    EXPECT_EQ(GameCtrl::Instance().CurrentProcedure(), GameProcedureState::ExitGame);
    EXPECT_EQ(EventCount("Event_Game_Success"), 0);
    EXPECT_FALSE(PlayerCtrl::Instance().BattleUnplayable()) << "the exit disposed the player's side";
}

TEST_F(BattleFlowTest, ADeathDuringTheBattleLosesItAndOneAfterTheWinChangesNothing)
{
    EnterBattle(true);
    PlayerCharacterController* player = PlayerCtrl::Instance().Player();
    // The win comes first, so the death below happens outside the battle. The player still dies,
    // but the procedure must stay where it is.
    GameCtrl::Instance().ChangeProcedure(GameProcedureState::Success);
    // 1000 is meant to be far above the health, so one hit kills.
    player->Hit(1000.0f, ClawDirection::Center, Vector3(0, 0, 5), true);
    EXPECT_FALSE(player->Alive());
    EXPECT_EQ(GameCtrl::Instance().CurrentProcedure(), GameProcedureState::Success);

    // Starts over within the same test. The old player went with the teardown, so the second half
    // fetches the new one.
    TearDown();
    SetUp();
    EnterBattle(true);
    PlayerCtrl::Instance().Player()->Hit(1000.0f, ClawDirection::Center, Vector3(0, 0, 5), true);
    EXPECT_EQ(GameCtrl::Instance().CurrentProcedure(), GameProcedureState::Failed);
}

} // namespace
} // namespace battletest
