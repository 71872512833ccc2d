// The player's path: which nodes register, the character's place at the first one, runs between nodes and the
// arrival actions, and the battle that cannot be played.

#include "tests/battle/support/BattleStageTest.h"

#include "battle/player/IEnvAction.h"
#include "battle/player/PlayerCharacterController.h"
#include "battle/player/PlayerCtrl.h"
#include "battle/player/PlayerPathNode.h"
#include "battle/view/crosshair/CrossHairBase.h"
#include "battle/weapon/Weapon.h"
#include "engine/base/Quaternion.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/flow/GameCtrl.h"

namespace battletest {
namespace {

using namespace Tarnwood;
using engine::Vector3;

// A scene action that ends when the test says so.
class TestGate : public engine::Behaviour, public IEnvAction
{
public:
    bool Finished() const override { return finished; }
    void StartAction(engine::Action<> endCallback) override
    {
        // The count lets a test see that the player has reached the node, and that the action was
        // begun once and not again.
        ++starts;
        // The callback is kept, not called, so whoever started the action stays waiting until
        // Open.
        end = std::move(endCallback);
    }
    void Open()
    {
        // Set before the callback runs, so code called from it already sees Finished() as true.
        finished = true;
        // Moved into a local first, so a callback that starts this action again can store a new
        // end without replacing the one being run.
        engine::Action<> callback = std::move(end);
        engine::InvokeIfSet(callback);
    }
    ENGINE_FIELDS_INHERIT(TestGate, engine::Behaviour)

    int starts = 0;
    // StartAction does not reset this, so a gate that has been opened stays finished.
    bool finished = false;
    engine::Action<> end;
};

// Initialising this constant performs the registration, so the type is known to the engine before
// a test adds the component.
const auto kGate = engine::RegisterComponent<TestGate, engine::Behaviour>("Tests.TestGate");

class PlayerPathTest : public BattleStageTest
{};

TEST_F(PlayerPathTest, OnlyTheCurrentStagesNodesJoinInIndexOrderAndAdditionalLevelsTakeTheStage)
{
    MakeStage(2);
    // The nodes are created out of index order (2 before 0), so the expected list can only come
    // from sorting by index, not from creation order.
    PlayerPathNode* third = AddNode(2, 2, ArriveActionType::Prepare, Vector3(0, 0, 20));
    PlayerPathNode* first = AddNode(2, 0, ArriveActionType::Prepare, Vector3(0, 0, 0));
    // Index 1 of stage 3 would fit between the nodes of stage 2, so a missing stage filter would
    // show up in the list.
    AddNode(3, 1, ArriveActionType::Prepare, Vector3(5, 0, 5));
    // Its own stage is 7, but the additional levels {5, 2} include the current one. It therefore
    // joins at index 1, and its Level is rewritten from 7 to 2.
    PlayerPathNode* shared = AddNode(7, 1, ArriveActionType::Prepare, Vector3(0, 0, 10), 0.0f, {5, 2});
    // Both twins have index 3. The expected list holds them in creation order, so the sort must
    // keep equal indices stable.
    PlayerPathNode* twinA = AddNode(2, 3, ArriveActionType::None, Vector3(1, 0, 30));
    PlayerPathNode* twinB = AddNode(2, 3, ArriveActionType::None, Vector3(2, 0, 30));

    PlayerCtrl::Instance().InitPathNode();

    const std::vector<PlayerPathNode*> expected = {first, shared, third, twinA, twinB};
    EXPECT_EQ(PlayerCtrl::Instance().PathNodes(), expected);
    EXPECT_EQ(shared->Level, 2);
    EXPECT_EQ(PlayerCtrl::Instance().CurrentNode(), first);
}

TEST_F(PlayerPathTest, TheCharacterStandsAtTheFirstNodeFacingItsWayAndTheWaveStartsAfterTheTurn)
{
    MakeStage(1);
    // The fifth argument is the heading in degrees. The character is placed on the node at once
    // but reaches these 30 degrees by a turn, which is why the angle is checked after the wave has
    // started.
    AddNode(1, 0, ArriveActionType::Prepare, Vector3(2, 0, -3), 30.0f);
    AddNode(1, 1, ArriveActionType::Prepare, Vector3(2, 0, 10), 0.0f);
    PlayerCharacterController* player = StartBattle();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetTransform()->Position(), Vector3(2, 0, -3));
    EXPECT_EQ(player->GetTransform()->Parent()->GetGameObject()->Name(), "PlayerRoot");
    EXPECT_EQ(EventCount("Event_Game_PlayerStartFirstNode"), 1);
    EXPECT_FALSE(player->EnableInput) << "input waits for the turn";

    ASSERT_TRUE(WaitForWave());
    EXPECT_NEAR(player->GetTransform()->EulerAngles().y, 30.0f, 0.01f);
    EXPECT_TRUE(player->EnableInput);
    EXPECT_TRUE(player->EnableShoot);
    EXPECT_FALSE(player->InRuning);
    EXPECT_NE(GunOf(player)->CurrentCrossHair(), nullptr) << "the crosshair shows";
}

TEST_F(PlayerPathTest, AfterAWaveTheCharacterWaitsTheDelayRunsReloadingAndTurnsAtTheNextStop)
{
    MakeStage(1);
    AddNode(1, 0, ArriveActionType::Prepare, Vector3(0, 0, 0));
    AddNode(1, 1, ArriveActionType::Prepare, Vector3(0, 0, 6), -20.0f);
    PlayerCharacterController* player = StartBattle();
    ASSERT_TRUE(WaitForWave());
    Weapon* gun = GunOf(player);
    // One round short is enough to make the clip count as not full, which triggers the reload on
    // the run.
    gun->CurrentAmmo -= 1; // a partly empty clip

    GameCtrl::Instance().StartNextWave();
    // Enemies are held from the moment the next wave is asked for, while the character is still at
    // the old stop.
    EXPECT_FALSE(GameCtrl::Instance().GameModel().EnemyEnableAction.Value());
    EXPECT_TRUE(player->HasMoveDelay());
    // The two runs bracket the delay: at 0.9 s the character must not have moved, and at 1.1 s it
    // must be running.
    Run(0.9f); // the checkpoint delay is 1 s
    EXPECT_EQ(player->GetTransform()->Position(), Vector3(0, 0, 0));
    Run(0.2f);
    EXPECT_TRUE(player->InRuning);
    EXPECT_EQ(player->CurrentState(), PlayerBehaviorState::Reload) << "a clip that is not full reloads on the run";
    EXPECT_TRUE(player->EnableInput) << "drags still turn the view on the run";

    ASSERT_TRUE(WaitForWave(4.0f));
    EXPECT_EQ(player->GetTransform()->Position(), Vector3(0, 0, 6)) << "placed exactly on the node";
    // The node's heading of -20 degrees reads back as 340, because the Euler angle comes back in
    // the range from 0 to 360.
    EXPECT_NEAR(player->GetTransform()->EulerAngles().y, 340.0f, 0.01f);
    EXPECT_TRUE(gun->IsAmmoFull());
}

TEST_F(PlayerPathTest, ArrivalActionsRunOnWaitForTheSceneActionAndASingleNodeTurnsBack)
{
    MakeStage(1);
    // The five nodes make one continuous run: None and Jump do not end it, index 2 holds it until
    // the gate opens, and the Prepare node at index 4 is where the wave starts.
    AddNode(1, 0, ArriveActionType::None, Vector3(0, 0, 0));
    AddNode(1, 1, ArriveActionType::Jump, Vector3(0, 0, 1));
    PlayerPathNode* gateNode = AddNode(1, 2, ArriveActionType::WaitEnvAction, Vector3(0, 0, 2));
    AddNode(1, 3, ArriveActionType::WaitEnvAction, Vector3(0, 0, 3)); // no action: passed through
    AddNode(1, 4, ArriveActionType::Prepare, Vector3(0, 0, 4), 90.0f);
    // The action sits on the node's own game object. The node at index 3 has the same arrival type
    // without such a component, so it must not hold the player.
    TestGate* gate = gateNode->GetGameObject()->AddComponent<TestGate>();

    PlayerCharacterController* player = StartBattle();
    EXPECT_TRUE(player->InRuning) << "a first node of type None runs on at once";
    EXPECT_EQ(EventCount("Event_Game_PlayerStartFirstNode"), 1);
    ASSERT_TRUE(RunUntil([&] { return gate->starts == 1; }, 2.0f));
    EXPECT_FALSE(player->EnableRunning) << "the character waits for the action";
    // Half a second of standing still proves a real wait, since the next node is just one metre
    // on.
    Run(0.5f);
    EXPECT_EQ(player->GetTransform()->Position(), Vector3(0, 0, 2));
    // Runs the callback stored by StartAction, and the character goes on from there.
    gate->Open();
    ASSERT_TRUE(WaitForWave(2.0f));
    EXPECT_EQ(player->GetTransform()->Position(), Vector3(0, 0, 4));
    EXPECT_EQ(PlayerCtrl::Instance().CurrentNodeIndex(), 4);
}

TEST_F(PlayerPathTest, ASingleNodePathTurnsBackAndStartsTheNextWaveWithoutARun)
{
    MakeStage(1);
    Equip(102); // a hold-to-fire pistol: the drag turns the view and fires nothing
    AddNode(1, 0, ArriveActionType::Prepare, Vector3(0, 0, 0), 45.0f);
    PlayerCharacterController* player = StartBattle();
    ASSERT_TRUE(WaitForWave());
    Drag(engine::Vector2(300, 0), 6);
    // The view must really have left the node's 45 degrees, or the check for the turn back would
    // pass without any turn.
    ASSERT_GT(player->GetTransform()->EulerAngles().y, 50.0f);

    GameCtrl::Instance().StartNextWave();
    // With no further node there is nothing to run to, so input is cut at once and no checkpoint
    // delay is started.
    EXPECT_FALSE(player->EnableInput);
    EXPECT_FALSE(player->HasMoveDelay());
    CrossHairBase* crossHair = GunOf(player)->NormalCrossHair();
    Run(0.3f);
    EXPECT_FALSE(crossHair->GetGameObject()->ActiveInHierarchy()) << "the crosshair hides for the turn";
    ASSERT_TRUE(WaitForWave(1.0f));
    // The crosshair gets some time after the wave has started to show again.
    Run(0.3f);
    EXPECT_TRUE(crossHair->GetGameObject()->ActiveInHierarchy());
    EXPECT_NEAR(player->GetTransform()->EulerAngles().y, 45.0f, 0.01f);
    EXPECT_FALSE(player->InRuning);
    EXPECT_EQ(player->GetTransform()->Position(), Vector3(0, 0, 0));
}

TEST_F(PlayerPathTest, ARunPastTheLastNodeArrivesAtOnceSoTheNextWaveStarts)
{
    MakeStage(1);
    AddNode(1, 0, ArriveActionType::Prepare, Vector3(0, 0, 0));
    AddNode(1, 1, ArriveActionType::Prepare, Vector3(0, 0, 3));
    StartBattle();
    ASSERT_TRUE(WaitForWave());
    GameCtrl::Instance().StartNextWave();
    ASSERT_TRUE(WaitForWave(4.0f));
    GameCtrl::Instance().StartNextWave(); // a third wave on a path of two nodes
    // The two nodes have indices 0 and 1, so 2 is one past the end. The index still advances, but
    // the character stays at the last node's position.
    EXPECT_EQ(PlayerCtrl::Instance().CurrentNodeIndex(), 2);
    ASSERT_TRUE(WaitForWave(3.0f));
    EXPECT_EQ(Player()->GetTransform()->Position(), Vector3(0, 0, 3));
}

TEST_F(PlayerPathTest, AStageWithoutNodesIsLoggedAndItsOtherCallsDoNothing)
{
    MakeStage(1);
    // The one node belongs to stage 4, which leaves stage 1 with an empty path.
    AddNode(4, 0, ArriveActionType::Prepare, Vector3(0, 0, 0));
    PlayerCtrl& ctrl = PlayerCtrl::Instance();
    ctrl.InitPlayer();
    EXPECT_TRUE(ctrl.BattleUnplayable());
    EXPECT_EQ(ctrl.Player(), nullptr);
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "This battle cannot be played: no path node"));
    // Without a player these calls must return early. The absence of the first-node event shows
    // that no battle was begun.
    ctrl.StartBehavior();
    ctrl.MoveToNextNode();
    EXPECT_EQ(EventCount("Event_Game_PlayerStartFirstNode"), 0);
    // Disposing resets the unplayable flag, so it does not carry over into the next battle.
    ctrl.Dispose();
    EXPECT_FALSE(ctrl.BattleUnplayable());
}

} // namespace
} // namespace battletest
