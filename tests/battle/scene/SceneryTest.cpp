// The scenery of the stage scenes: an explosive prop armed from its wave whose blast hits each bone in reach once, a
// scenery move, the helicopter's flight to the end of its track and the survivor's run in the build's scenes.

#include "tests/battle/enemy/EnemyStageTest.h"

#include "battle/enemy/EnemyBase.h"
#include "battle/enemy/bones/AnimatorBones.h"
#include "battle/scene/EnvAction_SimpleMove.h"
#include "battle/scene/Explosive.h"
#include "battle/scene/Helicopter.h"
#include "battle/scene/SurvivorNpc.h"
#include "core/events/EventDispatcher.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/flow/GameCtrl.h"

#include <string>
#include <vector>

namespace battletest {
namespace {

using namespace Tarnwood;
using engine::Vector3;

class SceneryTest : public EnemyStageTest
{
protected:
    // A drum at `at` on "Explosive" with the prop's settings, started.
    Explosive* Drum(const Vector3& at, const std::string& stages, int wave, float radius = 3.0f)
    {
        // The prop is built from prefab text so that its settings arrive through the fields, as
        // they would from a scene. `stages` is pasted in as a JSON array, so "[]" gives a prop
        // that lists no stage.
        const std::string text = R"({"name": "Drum", "layer": "Explosive", "components": [
            {"type": "engine.BoxCollider", "fields": {"size": [0.6, 0.9, 0.6]}},
            {"type": "Tarnwood.Explosive", "fields": {"StageIdArray": )" +
                                 stages + R"(, "WaveIndex": )" + std::to_string(wave) + R"(, "ExplosionRadius": )" +
                                 std::to_string(radius) + R"(, "Damage": 7}}]})";
        engine::GameObject* go = engine::Instantiate(engine::Prefab::FromText(text, "Drum"));
        // Placed before the frame that starts it, so the prop never runs at the prefab's own
        // position.
        go->GetTransform()->SetPosition(at);
        Frame();
        return go->GetComponent<Explosive>();
    }
    static void StartWave(int curWave)
    {
        // The wave number is set before the event goes out, so listeners that read it already find
        // the new wave.
        GameCtrl::Instance().SetCurWave(curWave);
        EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_StartWave));
    }
    // Armed means that the collider is enabled. While it is off, a shot has nothing to hit.
    static bool Armed(Explosive* prop) { return prop->GetComponent<engine::Collider>()->Enabled(); }
    // A battle scene of the build, loaded as the loading page loads it.
    void Load(const std::string& scene, int stageId)
    {
        // The stage is chosen before the scene loads, so components that ask for it as they start
        // find the right one.
        GameCtrl::Instance().SetCurrentStageTypeAndId(StageType::Normal, stageId);
        // A failed ASSERT leaves just this helper, so the tests check what they find in the scene
        // before using it.
        ASSERT_TRUE(runtime_->Scenes().LoadSceneNow("Scenes/" + scene));
        Frame();
    }
    template <class T> T* FindInScene()
    {
        for (engine::GameObject* root : runtime_->Scenes().GetActiveScene()->GetRootGameObjects()) {
            for (T* t : root->GetComponentsInChildren<T>(true)) {
                // Returns in the first pass, so the result is the first match under the first root
                // that has one, and null when no root has any.
                return t;
            }
        }
        return nullptr;
    }
};

TEST_F(SceneryTest, AnExplosivePropArmsOnlyFromItsWaveOnTheStagesItLists)
{
    MakeEnemyStage(1);
    Explosive* prop = Drum(Vector3(3, 0, 6), "[1, 5]", 1);
    // Its wave index is 0, so the wave would let it arm from the start. What holds it back is that
    // stage 1 is not in its list.
    Explosive* elsewhere = Drum(Vector3(-3, 0, 6), "[5]", 0);
    Explosive* unlisted = Drum(Vector3(0, 0, 9), "[]", 0);
    // Active and armed are different things: the prop belongs to this stage and is switched on,
    // but its collider waits for the wave.
    EXPECT_TRUE(prop->Active());
    EXPECT_FALSE(Armed(prop)) << "it cannot be shot before its wave";
    EXPECT_FALSE(unlisted->GetGameObject()->ActiveSelf()) << "a prop without stages is switched off";
    // Waves count from 1 and WaveIndex from 0. Wave 1 is index 0, still below the prop's 1, and
    // wave 2 is index 1, which arms it.
    StartWave(1);
    EXPECT_FALSE(Armed(prop));
    EXPECT_FALSE(Armed(elsewhere)) << "another stage's prop never arms";
    StartWave(2);
    EXPECT_TRUE(Armed(prop)) << "wave index 1 arms at the start of the second wave";
    StartWave(3);
    EXPECT_TRUE(Armed(prop)) << "and stays armed";
}

TEST_F(SceneryTest, ABlastHitsEveryBoneInReachOnceAndKillsWithoutAKillEvent)
{
    MakeEnemyStage(1);
    SpawnSpec spec;
    spec.type = EnemyNodeType::Static;
    spec.at = Vector3(0, 0, 8);
    // The path is the enemy's own spot, so it stays within reach of the drum.
    spec.path = {spec.at};
    AddSpawn(spec);
    StartFirstWave();
    EnemyBase* enemy = FirstEnemy();
    ASSERT_NE(enemy, nullptr);
    const int bones = static_cast<int>(enemy->Bones()->Bones().size());
    // Enough health to survive a hit on each bone, so the total damage can be measured.
    enemy->Health = 1000.0f;
    // Half a metre from the enemy with a radius of 4, so the whole body lies inside the blast.
    Explosive* prop = Drum(Vector3(0.5f, 0, 8), "[1]", 0, 4.0f);
    TakeEvents();
    prop->Hit();
    EXPECT_EQ(prop->LastBlastCount(), bones) << "each bone collider once";
    // Each bone takes its own damage of 7. With ten bones the health must fall below 1000 - 63 =
    // 937, so a blast that hurt the enemy just once would fail here.
    EXPECT_LT(enemy->Health, 1000.0f - 7.0f * (bones - 1));
    EXPECT_FALSE(prop->GetGameObject()->ActiveSelf()) << "gone after its blast";

    // The first drum was switched off by its blast, so the kill needs a new one.
    Explosive* second = Drum(Vector3(0.5f, 0, 8), "[1]", 0, 4.0f);
    // Less than the 7 points of a single hit, so the blast is sure to kill.
    enemy->Health = 1.0f;
    second->Hit();
    EXPECT_FALSE(enemy->Alive());
    // These events announce kills by head shot, body shot and grenade. A death by scenery must
    // raise none of them.
    for (const char* kill :
         {"Event_Game_Page_Play_Head_Shot", "Event_Game_Page_Play_Body_Shot", "Event_Game_Page_GrenadeKill"}) {
        EXPECT_EQ(EventCount(kill), 0) << kill;
    }
}

TEST_F(SceneryTest, AScenerySlidesToItsEndThenLetsThePlayerOnAndWithoutATargetLetsItOnAtOnce)
{
    MakeEnemyStage(1);
    // EndPos is a child at (4, 0, 0) of a gate at the origin, so its local position is also the
    // world position the leaf must reach.
    const std::string text = R"({"name": "Gate", "children": [{"name": "Leaf"}, {"name": "EndPos",
        "transform": {"position": [4, 0, 0]}}], "components": [{"type": "Tarnwood.EnvAction_SimpleMove", "fields": {
        "_actionTarget": {"ref": "Leaf"}, "_endPos": {"ref": "EndPos"}, "_animTime": 1}}]})";
    engine::GameObject* gate = engine::Instantiate(engine::Prefab::FromText(text, "Gate"));
    auto* move = gate->GetComponent<EnvAction_SimpleMove>();
    int calls = 0;
    move->StartAction([&] { ++calls; });
    // The slide lasts 1 s: at 0.5 s the callback must still be waiting, and at 1.1 s it must have
    // run exactly once.
    Run(0.5f);
    EXPECT_EQ(calls, 0);
    Run(0.6f);
    EXPECT_EQ(calls, 1);
    EXPECT_LT(Vector3::Distance(engine::GameObject::Find("Leaf")->GetTransform()->Position(), Vector3(4, 0, 0)), 1e-3f);

    engine::GameObject* bare = engine::GameObject::Create("Bare");
    // Added in code, so neither the target nor the end position is set.
    auto* broken = bare->AddComponent<EnvAction_SimpleMove>();
    broken->StartAction([&] { ++calls; });
    // The count goes from 1 to 2 with no frame in between, so the callback ran inside StartAction.
    EXPECT_EQ(calls, 2) << "the player never waits for good";
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "no target"));
}

TEST_F(SceneryTest, TheHelicopterCarriesThePlayerToTheEndOfItsTrackAndStaysThere)
{
    Load("Battle_Skyline", 8);
    Helicopter* heli = FindInScene<Helicopter>();
    ASSERT_NE(heli, nullptr);
    // A track of no length would make the checks on half and full distance meaningless.
    ASSERT_GT(heli->MaxPosition(), 1.0f);
    // The event carries the stage's id, and the helicopter must ignore an id that is not its own.
    EventDispatcher::Instance().TriggerEvent(EventArgsOne<int>(EnumEventType::Event_Game_PlayerStartFirstNode, 9));
    EXPECT_FALSE(heli->Moving()) << "another stage's first node";
    EventDispatcher::Instance().TriggerEvent(EventArgsOne<int>(EnumEventType::Event_Game_PlayerStartFirstNode, 8));
    EXPECT_TRUE(heli->Moving());
    ASSERT_NE(heli->Model(), nullptr);
    // Step is called by hand, so the flight is tested in a few large steps and not over many
    // frames.
    heli->Step(heli->MaxPosition() * 0.5f);
    EXPECT_LT(heli->CurrentPosition(), heli->MaxPosition());
    // Far more than the rest of the track needs. The position must be clamped to the end and the
    // flight stopped, not carried past it.
    heli->Step(heli->MaxPosition() * 10.0f);
    EXPECT_FLOAT_EQ(heli->CurrentPosition(), heli->MaxPosition());
    EXPECT_FALSE(heli->Moving());
    heli->Step(1.0f);
    EXPECT_FLOAT_EQ(heli->CurrentPosition(), heli->MaxPosition()) << "it stays at the end";
    EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_Exit));
    // Leaving the game removes the model that the flight had brought in.
    EXPECT_EQ(heli->Model(), nullptr);
}

TEST_F(SceneryTest, TheSurvivorRunsItsNodesAndCowersAtTheLastFacingItsWay)
{
    Load("Battle_Outskirts", 7);
    SurvivorNpcCreater* creater = FindInScene<SurvivorNpcCreater>();
    ASSERT_NE(creater, nullptr);
    // The survivor is created in answer to this event, so Npc() is read after it.
    EventDispatcher::Instance().TriggerEvent(EventArgsOne<int>(EnumEventType::Event_Game_PlayerStartFirstNode, 7));
    SurvivorNpc* npc = creater->Npc();
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(GameCtrl::Instance().EnemyFocusTrans(), npc->GetTransform()) << "the enemies turn to the survivor";
    std::vector<engine::Transform*> nodes;
    for (int i = 0; i < creater->GetTransform()->ChildCount(); ++i) {
        // The creator's children are the path in child order, which makes the last child the place
        // where the run ends.
        nodes.push_back(creater->GetTransform()->GetChild(i));
    }
    ASSERT_GE(nodes.size(), 2u);
    // The limit of 600 steps is 20 s of running. A survivor who never arrives then fails the next
    // check and does not hang the test.
    for (int i = 0; i < 600 && npc->Moving(); ++i) {
        npc->Step(1.0f / 30.0f);
    }
    EXPECT_FALSE(npc->Moving());
    EXPECT_EQ(npc->CurrentIndex(), static_cast<int>(nodes.size()) - 1);
    EXPECT_LT(Vector3::Distance(npc->GetTransform()->Position(), nodes.back()->Position()), 1e-3f);
    // A dot product above 0.999 allows about 2.5 degrees between the survivor's heading and the
    // node's.
    EXPECT_GT(Vector3::Dot(npc->GetTransform()->Forward(), nodes.back()->Forward()), 0.999f);
    engine::Animator* animator = npc->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->GetBool("Terrified"));
    EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_Exit));
    EXPECT_EQ(creater->Npc(), nullptr);
}

} // namespace
} // namespace battletest
