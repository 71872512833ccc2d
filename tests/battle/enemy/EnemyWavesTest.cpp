// The waves: counting them and their enemies, the order of waves and the mission's success (none on a boss stage),
// deaths counted against the dead enemy's own wave, static enemies waiting idle and unhurt, the spawn series on the
// frames the timers allow, random rows, spawns that cannot be made, empty waves, and the battle's end.

#include "tests/battle/enemy/EnemyStageTest.h"

#include "battle/enemy/AIDirectionCtrl.h"
#include "battle/enemy/EnemyBase.h"
#include "battle/enemy/EnemyCreateNode.h"
#include "battle/enemy/EnemyCtrl.h"
#include "engine/physics/Physics.h"
#include "engine/resources/PoolManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Time.h"
#include "game/config/rows/EnemyConfig.h"
#include "game/flow/GameCtrl.h"

#include <cmath>
#include <set>

namespace battletest {
namespace {

using namespace Tarnwood;
using engine::Vector3;

// Runs whole waves without a player who shoots: nodes are laid out far away, enemies die by one
// huge hit, and NextStop stands in for the player's walk. Nodes and enemies count waves from 0,
// while the model's CurWave counts from 1.
class EnemyWavesTest : public EnemyStageTest
{
protected:
    static GameModel& Model() { return GameCtrl::Instance().GameModel(); }
    static EnemyCtrl& Waves() { return EnemyCtrl::Instance(); }
    // A spawn node of `count` enemies in `wave`, standing on a long way in so that nobody reaches the player.
    EnemyCreateNode* Node(int wave, int count, EnemyNodeType type = EnemyNodeType::Dynamic, float x = 0.0f)
    {
        SpawnSpec spec;
        spec.wave = wave;
        spec.count = count;
        spec.type = type;
        spec.at = Vector3(x, 0, 30);
        spec.path = {Vector3(x, 0, 25)};
        return AddSpawn(spec);
    }
    // The living enemies of one wave.
    static std::vector<EnemyBase*> OfWave(int wave)
    {
        // Selects by the enemy's own wave, whatever wave is running. The result is a separate
        // list, so it keeps its entries when the enemies in it die.
        std::vector<EnemyBase*> out;
        for (EnemyBase* e : Waves().AliveEnemyList()) {
            if (e->WaveIndex() == wave) {
                out.push_back(e);
            }
        }
        return out;
    }
    // Goes through the ordinary hit, so an enemy that ignores hits survives it.
    static void Kill(EnemyBase* enemy) { HitBone(enemy, BonesGroupType::Body, 100000.0f); }
    // The player has arrived at its next stop.
    void NextStop()
    {
        // Guards against a call in the middle of a wave, when the enemies are still enabled and
        // enabling them again would prove nothing.
        ASSERT_FALSE(Model().EnemyEnableAction.Value()) << "the wave's end stopped the enemies";
        GameCtrl::Instance().EnableEnemyAction();
        // The new wave starts within this frame, and a wave with nobody left to fight also ends in
        // it.
        Frame();
    }
};

// Three waves of 5, 1 and 1 enemies, where the first is shared by two nodes, so its count must be
// summed over nodes.
TEST_F(EnemyWavesTest, WavesRunInOrderEachEndingAtItsLastDeathAndTheLastOneWins)
{
    MakeEnemyStage(1);
    Node(0, 3);
    Node(0, 2, EnemyNodeType::Dynamic, 2.0f);
    Node(1, 1);
    Node(2, 1);
    StartFirstWave();
    EXPECT_EQ(Model().MaxWave.Value(), 3);
    EXPECT_EQ(Model().CurWave.Value(), 1);
    EXPECT_EQ(Model().CurWaveMaxEnemyNum.Value(), 5);
    EXPECT_EQ(Model().TotalEnemyCount, 0) << "no enemy was placed before the battle";
    // The layer names do not match the states they serve here: the checks take living bones to be
    // on DieEnemy and ragdolls on Enemy.
    const int living = engine::LayerMask::NameToLayer("DieEnemy");
    const int dead = engine::LayerMask::NameToLayer("Enemy");
    const int env = engine::LayerMask::NameToLayer("Env");
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(living, living)) << "living bones make no contacts";
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(living, env));
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(dead, env)) << "a ragdoll lands on the ground";
    // Without an interval a node spawns one enemy a frame, so the node of three needs a few frames
    // before all five stand.
    Run(0.3f);
    ASSERT_EQ(OfWave(0).size(), 5u);
    EXPECT_EQ(AIDirectionCtrl::Instance().Models().size(), 5u) << "an arrow for each, also those spawned later";
    // Empties the event record, so the counts below start from here.
    TakeEvents();

    std::vector<EnemyBase*> first = OfWave(0);
    // Stops one short, leaving the fifth enemy as the one whose death ends the wave. Written as i
    // + 1 < size because size - 1 would wrap round on an empty list.
    for (size_t i = 0; i + 1 < first.size(); ++i) {
        Kill(first[i]);
        EXPECT_TRUE(Waves().InWaving());
        EXPECT_FALSE(Waves().IsLastEnemy()) << "a later wave follows";
    }
    EXPECT_EQ(Model().CurWaveKillEnemyNum.Value(), 4);
    EXPECT_EQ(Waves().CurrentWaveRestEnemyCount(), 1);
    Kill(first.back());
    EXPECT_FALSE(Waves().InWaving()) << "the fifth death ends the wave";
    EXPECT_EQ(EventCount("Event_Game_Page_Show_Next_Wave"), 1);
    EXPECT_FALSE(AIDirectionCtrl::Instance().Running());

    // Waves 1 and 2 by index, shown by the model as 2 and 3.
    for (int wave = 1; wave <= 2; ++wave) {
        NextStop();
        EXPECT_EQ(Model().CurWave.Value(), wave + 1);
        EXPECT_EQ(Model().CurWaveKillEnemyNum.Value(), 0);
        Run(0.1f);
        ASSERT_EQ(OfWave(wave).size(), 1u);
        EXPECT_EQ(Waves().IsLastEnemy(), wave == 2) << "the last living enemy of the last wave only";
        Kill(OfWave(wave).front());
    }
    // One after the first wave and one after the second; the third brings the success event in its
    // place.
    EXPECT_EQ(EventCount("Event_Game_Page_Show_Next_Wave"), 2);
    EXPECT_EQ(EventCount("Event_Game_Page_Show_Mission_Success"), 1);
    EXPECT_EQ(Model().KillEnemyCount, 7);
}

TEST_F(EnemyWavesTest, OnABossStageTheLastWaveEndsWithoutSuccess)
{
    MakeEnemyStage(12);
    SpawnSpec spec;
    // The spec is filled by hand because Node leaves the level at 1, and this spawn has to belong
    // to stage 12.
    spec.level = 12;
    spec.at = Vector3(0, 0, 30);
    AddSpawn(spec);
    StartFirstWave();
    Run(0.1f);
    TakeEvents();
    ASSERT_EQ(Enemies().size(), 1u);
    Kill(Enemies().front());
    EXPECT_FALSE(Waves().InWaving());
    EXPECT_EQ(EventCount("Event_Game_Page_Show_Mission_Success"), 0);
    EXPECT_EQ(EventCount("Event_Game_Page_Show_Next_Wave"), 0);
}

// Three waves overlap here: wave 0 is fought while an enemy of wave 2 already stands and one of
// wave 1 appears early. The counts must keep them apart.
TEST_F(EnemyWavesTest, StaticEnemiesWaitIdleAndUnhurtAndEveryDeathCountsForItsOwnWave)
{
    MakeEnemyStage(1);
    Node(0, 2);
    Node(2, 1, EnemyNodeType::Static, -2.0f);
    // A static node of wave 1 that spawns while wave 0 runs: its enemy starts at once but stays in wave 1.
    EnemyCreateNode* late = Node(1, 1, EnemyNodeType::Static, 2.0f);
    // Long enough that the enemy is missing when the battle starts, and short enough that it comes
    // during the 0.6 s run below.
    late->CreateDelay = 0.5f;
    // Does not wait for the first wave, so the total is read while only the undelayed static enemy
    // of wave 2 has been placed.
    StartEnemyBattle();
    EXPECT_EQ(Model().TotalEnemyCount, 1) << "the enemies standing at the start";
    ASSERT_EQ(OfWave(2).size(), 1u);
    EnemyBase* waiting = OfWave(2).front();
    ASSERT_TRUE(WaitForWave());
    Run(0.6f);
    EXPECT_EQ(waiting->CurrentState(), EnemyBehaviorState::Idle) << "its wave has not come";
    const float health = waiting->Health;
    Kill(waiting);
    EXPECT_TRUE(waiting->Alive()) << "hits before its wave are ignored";
    EXPECT_EQ(waiting->Health, health);

    ASSERT_EQ(OfWave(1).size(), 1u);
    EnemyBase* early = OfWave(1).front();
    EXPECT_EQ(early->CurrentState(), EnemyBehaviorState::Walk) << "registered in a running wave: it starts";
    Kill(early);
    EXPECT_TRUE(Waves().InWaving()) << "a death of another wave never ends this one";
    EXPECT_EQ(Model().CurWaveKillEnemyNum.Value(), 0);
    ASSERT_EQ(OfWave(0).size(), 2u);
    // The dead leave the living list at once, so asking for the front again below gives the second
    // enemy.
    Kill(OfWave(0).front());
    EXPECT_FALSE(Waves().IsLastEnemy());
    Kill(OfWave(0).front());
    EXPECT_FALSE(Waves().InWaving());

    // Wave 1 lost its one enemy early: it starts and ends at once.
    TakeEvents();
    NextStop();
    EXPECT_EQ(Model().CurWave.Value(), 2);
    EXPECT_EQ(Model().CurWaveMaxEnemyNum.Value(), 1);
    // The early death was kept for this wave, so it opens at 1 of 1 killed and has nobody left to
    // wait for.
    EXPECT_EQ(Model().CurWaveKillEnemyNum.Value(), 1);
    EXPECT_FALSE(Waves().InWaving());
    EXPECT_EQ(EventCount("Event_Game_StartWave"), 1);
    EXPECT_EQ(EventCount("Event_Game_Page_Show_Next_Wave"), 1);

    // No run is needed before the checks: the enemy of this wave has been standing since the start
    // and only has to wake.
    NextStop();
    EXPECT_EQ(waiting->CurrentState(), EnemyBehaviorState::Walk) << "its wave came";
    EXPECT_TRUE(Waves().IsLastEnemy());
    Kill(waiting);
    EXPECT_FALSE(waiting->Alive());
    EXPECT_EQ(EventCount("Event_Game_Page_Show_Mission_Success"), 1);
}

TEST_F(EnemyWavesTest, SpawnSeriesFollowTheTimersFrames)
{
    struct Case
    {
        float delay, interval;
        int count;
        // Game seconds from the wave's start to each spawn, as the update manager's timers allow at 32 frames a
        // second (a repeat on the first frame its time has passed, counting from 0 again; a timer completes on the
        // frame after its last repeat).
        std::vector<float> at;
    };
    const float f = 1.0f / 32.0f; // exact in binary, so sums of frames land on whole seconds
    // The middle case expects 2 + 2/32 = 2.0625 s: one frame for the delay to be passed and one
    // more for the timer to complete. The last has no interval and spawns on three frames in a
    // row.
    for (const Case& c : {Case{0.0f, 1.0f, 4, {0.0f, 1.0f, 2.0f, 3.0f}}, Case{2.0f, -1.0f, 1, {2.0f + 2 * f}},
                          Case{0.0f, -1.0f, 3, {0.0f, f, 2 * f}}}) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " interval " << c.interval);
        // Each case gets a fresh stage. The pair is called in this order because the framework has
        // already set up once and will tear down once more at the end.
        TearDown();
        SetUp();
        MakeEnemyStage(1);
        EnemyCreateNode* node = Node(0, c.count);
        node->CreateDelay = c.delay;
        node->CreateInterval = c.interval;
        StartFirstWave();
        const float start = engine::Time::GameTime();
        std::vector<float> seen;
        // Spawns made while the first wave was being started came before the clock was read, so
        // they are entered at 0.
        int counted = node->HasCreateEnemyCount();
        for (int i = 0; i < counted; ++i) {
            seen.push_back(0.0f);
        }
        // Watches well past the last expected spawn at 3 s, so a surplus one shows up as a wrong
        // count.
        while (engine::Time::GameTime() - start < 5.0f) {
            Frame(nullptr, f);
            // A loop and not a single check, so two spawns on one frame would give two entries.
            for (; counted < node->HasCreateEnemyCount(); ++counted) {
                seen.push_back(engine::Time::GameTime() - start);
            }
        }
        ASSERT_EQ(seen.size(), c.at.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            // The tolerance is half a frame, so a spawn one frame early or late fails.
            EXPECT_NEAR(seen[i], c.at[i], f / 2) << "spawn " << i;
        }
        EXPECT_FALSE(node->IsSpawning());
    }
}

TEST_F(EnemyWavesTest, RandomRowsComeFromTheNodesListOrTheRowsMarkedForIt)
{
    struct Case
    {
        std::vector<int> ids;
        std::set<int> allowed;
    };
    // With an empty list the draw falls back to the marked rows, here 1 and 2; with a list of its
    // own the node uses only that.
    for (const Case& c : {Case{{}, {1, 2}}, Case{{3, 4}, {3, 4}}}) {
        TearDown();
        SetUp();
        MakeEnemyStage(1);
        SpawnSpec spec;
        // Id 0 asks for a random row instead of a fixed one.
        spec.enemyId = 0;
        // If each draw picked evenly between two rows, twelve draws would miss one of them about
        // once in 2048 runs (2 / 2^12).
        spec.count = 12;
        spec.randomIds = c.ids;
        spec.at = Vector3(0, 0, 30);
        spec.path = {Vector3(0, 0, 29)};
        AddSpawn(spec);
        StartFirstWave();
        Run(0.6f);
        std::set<int> seen;
        for (EnemyBase* e : Enemies()) {
            seen.insert(e->Config()->id);
        }
        EXPECT_EQ(Enemies().size(), 12u);
        EXPECT_EQ(seen, c.allowed) << "every allowed row drawn in twelve, and no other";
    }
}

TEST_F(EnemyWavesTest, ASpawnThatCannotBeMadeIsSkippedAndItsWaveEndsWithoutIt)
{
    MakeEnemyStage(1);
    Node(0, 1);
    SpawnSpec missing;
    missing.enemyId = 999;
    missing.at = Vector3(1, 0, 30);
    AddSpawn(missing);
    StartFirstWave();
    Run(0.1f);
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "no enemy row 999"));
    // Two nodes ask for one enemy each, but the failed one is not counted; otherwise the wave
    // would wait for a death that cannot come.
    EXPECT_EQ(Model().CurWaveMaxEnemyNum.Value(), 1);
    ASSERT_EQ(Enemies().size(), 1u);
    EXPECT_TRUE(Waves().IsLastEnemy());
    Kill(Enemies().front());
    EXPECT_EQ(EventCount("Event_Game_Page_Show_Mission_Success"), 1);
}

TEST_F(EnemyWavesTest, AWaveNoNodeHasStartsAndEndsAtOnce)
{
    MakeEnemyStage(1);
    Node(0, 1);
    Node(2, 1);
    StartFirstWave();
    Run(0.1f);
    // Follows the highest wave index plus one, not the number of nodes, so the gap at index 1
    // still counts as a wave.
    EXPECT_EQ(Model().MaxWave.Value(), 3);
    Kill(Enemies().front());
    TakeEvents();
    NextStop();
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning, "Wave 1 of stage 1 has no spawn node"));
    EXPECT_EQ(Model().CurWave.Value(), 2);
    EXPECT_EQ(Model().CurWaveMaxEnemyNum.Value(), 0);
    EXPECT_FALSE(Waves().InWaving());
    EXPECT_EQ(EventCount("Event_Game_StartWave"), 1);
    EXPECT_EQ(EventCount("Event_Game_Page_Show_Next_Wave"), 1);
    NextStop();
    EXPECT_EQ(Model().CurWave.Value(), 3);
    // Only the enemy of the last wave: the one killed in the first is no longer in the list.
    EXPECT_EQ(Enemies().size(), 1u);
}

TEST_F(EnemyWavesTest, TheBattlesEndStopsTheNodesAndDisposesEveryEnemyOnce)
{
    MakeEnemyStage(1);
    EnemyCreateNode* slow = Node(0, 3);
    // Spawns are due at about 0, 1 and 2 s, so after 0.1 s the series is still open and two
    // enemies stand: one from here and the static one.
    slow->CreateInterval = 1.0f;
    Node(1, 1, EnemyNodeType::Static);
    StartFirstWave();
    Run(0.1f);
    ASSERT_EQ(Enemies().size(), 2u);
    EnemyBase* dead = OfWave(0).front();
    Kill(dead);
    std::vector<EnemyBase*> all = Enemies();
    // The living list no longer holds the dead enemy, yet the end must dispose it as well, so it
    // is added by hand.
    all.push_back(dead);
    Waves().Dispose();
    EXPECT_FALSE(slow->IsSpawning());
    EXPECT_TRUE(Waves().AliveEnemyList().empty());
    EXPECT_EQ(Waves().NodeCount(), 0);
    for (EnemyBase* e : all) {
        EXPECT_TRUE(e->HasDispose());
        // Parked in the pool and not destroyed, which is why the pointers can still be asked here.
        EXPECT_TRUE(engine::PoolManager::Instance().IsParked(e->GetGameObject()));
    }
    // Passes the moment at which the second enemy of the slow node was due.
    Run(1.5f);
    EXPECT_TRUE(Waves().AliveEnemyList().empty()) << "nothing spawns after the end";
    // Disposing again must do no harm; TearDown does it once more.
    Waves().Dispose();
}

} // namespace
} // namespace battletest
