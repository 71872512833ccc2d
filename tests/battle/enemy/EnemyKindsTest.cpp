// The four kinds: the walker's swings (the first at once, the blow at damageInterval, alternating arms and their claw
// marks), the hound's side and its multiplier on damage that is not a bullet's, the bloater's blast (at the end of
// its path, when shot, in a chain, once a life), and the spitter's arcing bullet.

#include "tests/battle/enemy/EnemyStageTest.h"

#include "battle/enemy/EnemyBase.h"
#include "battle/enemy/EnemyBullet.h"
#include "battle/enemy/EnemyCtrl.h"
#include "battle/enemy/Enemy_Animal.h"
#include "battle/enemy/Enemy_Explosion.h"
#include "battle/enemy/Enemy_Remote.h"
#include "battle/enemy/states/EnemyBehavior_Attack.h"
#include "battle/player/PlayerCharacterController.h"
#include "engine/anim/Animator.h"
#include "engine/resources/PoolManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/config/ConstantConfig.h"
#include "game/config/EnemyMgr.h"
#include "game/config/rows/EnemyConfig.h"
#include "game/config/rows/EnemyStageConfig.h"
#include "game/flow/GameCtrl.h"
#include "platform/assets/PrefabPath.h"

namespace battletest {
namespace {

using namespace Tarnwood;
using engine::Vector3;

// Drives each enemy kind through a real wave and reads the results from the player's health, enemy
// state, animator values, events and sounds. Tests tune the shared stage rows through Row(), spawn
// through Standing() or their own specs, then step frames until a condition holds. Row edits to
// speed and health come before StartFirstWave() or Standing(), so that enemies spawn with them.
// Expected damage is computed from the same rows, so most checks follow the tables rather than
// fixed numbers.
class EnemyKindsTest : public EnemyStageTest
{
protected:
    // The tuning of an enemy on stage 1, to set a value for the case.
    static EnemyStageConfig& Row(int enemyId)
    {
        // Returns the manager's own row with const removed, so a write changes the shared table
        // and not a copy.
        return const_cast<EnemyStageConfig&>(*EnemyMgr::Instance().GetEnemyStageConfig(enemyId, 1));
    }
    static const EnemyConfig& Kind(int enemyId) { return *EnemyMgr::Instance().GetEnemyConfig(enemyId); }
    // One enemy at `at` standing (its one path point its own place), in wave 0; the wave started.
    PlayerCharacterController* Standing(int enemyId, const Vector3& at, const std::vector<Vector3>& more = {})
    {
        MakeEnemyStage(1);
        SpawnSpec spec;
        spec.enemyId = enemyId;
        spec.at = at;
        spec.path = {at};
        AddSpawn(spec);
        for (const Vector3& p : more) {
            // Copying the first spec keeps the kind and the delay; only the place and the
            // one-point path differ.
            SpawnSpec other = spec;
            other.at = p;
            other.path = {p};
            AddSpawn(other);
        }
        return StartFirstWave();
    }
    // Seconds from now until `done` holds (a failure after `seconds`).
    float TimeUntil(const std::function<bool()>& done, float seconds)
    {
        // Measured in game time, so the result is only as fine as one frame. On a timeout the
        // failure is recorded and the elapsed time is still returned.
        const float start = engine::Time::GameTime();
        EXPECT_TRUE(RunUntil(done, seconds));
        return engine::Time::GameTime() - start;
    }
    static int EnemyLayer() { return engine::LayerMask::NameToLayer("Enemy"); }
    // The spitters' bullets in flight in the scene.
    std::vector<EnemyBullet*> FlyingBullets() const
    {
        // Searches from the scene's roots downwards and keeps only bullets still moving, so one
        // that has landed is left out even if its object is still in the scene.
        std::vector<EnemyBullet*> out;
        for (engine::GameObject* root : runtime_->Scenes().GetActiveScene()->GetRootGameObjects()) {
            for (EnemyBullet* b : root->GetComponentsInChildren<EnemyBullet>()) {
                if (b->Moving()) {
                    out.push_back(b);
                }
            }
        }
        return out;
    }
};

TEST_F(EnemyKindsTest, AWalkerThatCannotWalkSwingsAtOnceAndItsBlowsLandOnTime)
{
    Row(1).speed = 0.0f;
    PlayerCharacterController* player = Standing(1, Vector3(0, 0, 1.6f));
    EnemyBase* walker = FirstEnemy();
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->CurrentState(), EnemyBehaviorState::Attack) << "it attacks from where it spawned";
    auto* attack = dynamic_cast<EnemyBehavior_Attack*>(walker->Fsm().CurrentState());
    ASSERT_NE(attack, nullptr);
    EXPECT_GT(Vector3::Dot(walker->GetTransform()->Forward(), Vector3::back), 0.99f) << "it turned to the player";
    Frame();
    EXPECT_EQ(walker->Animator()->GetInteger("State"), static_cast<int>(EnemyAnimState::Attack))
        << "the first swing starts on the first frame";
    // Kept so the second swing can be compared with the first.
    const bool firstArm = walker->Animator()->GetBool("Attack_Right");
    const float health = player->Health();
    const float damageInterval = Kind(1).damageInterval;
    const float first = TimeUntil([&] { return player->Health() < health; }, 2.0f);
    EXPECT_NEAR(first, damageInterval, 0.07f);
    EXPECT_FLOAT_EQ(player->Health(), health - Row(1).attack);
    const ClawDirection claw = attack->ClawDir();
    // The claw mark is derived again from the animator: Attack_Pos equal to 1 is the top swing,
    // and firstArm tells the side.
    EXPECT_EQ(claw, EnemyBehavior_Attack::ClawOf(walker->Animator()->GetFloat("Attack_Pos") == 1.0f, firstArm));
    // The next swing comes attackInterval after this one has played, with the other arm.
    const float second = TimeUntil([&] { return player->Health() < health - Row(1).attack; }, 6.0f);
    // The two times add up to the span from the first frame of the swing to the second blow. The
    // bounds leave 1.0 to 1.4 s for the swing to play: with an attackInterval of 2 and a
    // damageInterval of 0.5, the second blow has to land between 3.5 and 3.9 s.
    EXPECT_GT(first + second, 1.0f + Row(1).attackInterval + damageInterval);
    EXPECT_LT(first + second, 1.4f + Row(1).attackInterval + damageInterval);
    EXPECT_NE(walker->Animator()->GetBool("Attack_Right"), firstArm);

    struct Mark
    {
        bool top, right;
        ClawDirection claw;
    };
    // All four combinations: the vertical side is flipped, so a top swing leaves a bottom mark,
    // while left and right are kept.
    for (const Mark& m : {Mark{true, true, ClawDirection::BottomRight}, Mark{true, false, ClawDirection::BottomLeft},
                          Mark{false, true, ClawDirection::TopRight}, Mark{false, false, ClawDirection::TopLeft}}) {
        EXPECT_EQ(EnemyBehavior_Attack::ClawOf(m.top, m.right), m.claw);
    }
}

TEST_F(EnemyKindsTest, TheHoundClawsFromItsSideAndTakesTwentyTimesAnyDamageButABullets)
{
    Row(2).speed = 0.0f;
    // Enough to outlive the table below, which takes 200 + 10 + 200 + 200 = 610 and leaves 390.
    Row(2).health = 1000.0f;
    PlayerCharacterController* player = Standing(2, Vector3(0, 0, 1.6f));
    auto* hound = dynamic_cast<Enemy_Animal*>(FirstEnemy());
    ASSERT_NE(hound, nullptr);
    // With no way to go it attacks where it stands.
    EXPECT_TRUE(RunUntilState(hound, EnemyBehaviorState::Attack, 0.2f));
    const float before = player->Health();
    ASSERT_TRUE(RunUntil([&] { return player->Health() < before; }, 2.0f));
    auto* attack = dynamic_cast<EnemyBehavior_Attack*>(hound->Fsm().CurrentState());
    ASSERT_NE(attack, nullptr);
    // Only the vertical half of the mark varies for the hound; the side is right in both cases.
    EXPECT_EQ(attack->ClawDir(), hound->IsTop() ? ClawDirection::BottomRight : ClawDirection::TopRight);

    struct Case
    {
        DamageSource source;
        float taken;
    };
    for (const Case& c : {Case{DamageSource::Grenade, 200.0f}, Case{DamageSource::Bullet, 10.0f},
                          Case{DamageSource::Zombie_Explosion, 200.0f}, Case{DamageSource::Explosive, 200.0f}}) {
        const float health = hound->Health;
        // A hit of 10 costs 10 * 20 = 200 from any source listed but Bullet, which costs the plain
        // 10.
        HitBone(hound, BonesGroupType::Body, 10.0f, 1.0f, c.source);
        EXPECT_FLOAT_EQ(health - hound->Health, c.taken) << static_cast<int>(c.source);
    }
    // Its death plays on the animator while the body falls.
    HitBone(hound, BonesGroupType::Head, 5000.0f);
    EXPECT_FALSE(hound->Alive());
    EXPECT_TRUE(hound->Animator()->Enabled());
    EXPECT_EQ(hound->Animator()->GetInteger("State"), static_cast<int>(EnemyAnimState::Die));
}

TEST_F(EnemyKindsTest, ABloaterAtTheEndOfItsPathBurstsHittingEachBoneInReachAndThePlayer)
{
    MakeEnemyStage(1);
    SpawnSpec bloater;
    bloater.enemyId = 3;
    bloater.at = Vector3(0, 0, 4);
    bloater.path = {Vector3(0, 0, 2)};
    AddSpawn(bloater);
    SpawnSpec walker;
    walker.at = Vector3(-1.5f, 0, 2.5f);
    walker.path = {walker.at};
    // The later spawn puts the walker second in Enemies(), which the indices below depend on. The
    // 0.3 s run covers this delay.
    walker.delay = 0.1f;
    AddSpawn(walker);
    Row(1).speed = 0.0f;
    // With no attack of its own, the walker cannot add to the player's loss, which is then the
    // blast alone.
    Row(1).attack = 0.0f;
    PlayerCharacterController* player = StartFirstWave();
    Run(0.3f);
    const std::vector<EnemyBase*> enemies = Enemies();
    ASSERT_EQ(enemies.size(), 2u);
    auto* bomb = dynamic_cast<Enemy_Explosion*>(enemies[0]);
    EnemyBase* neighbour = enemies[1];
    ASSERT_NE(bomb, nullptr);
    // Keeps the neighbour alive through the blast, so its loss can be measured and the kill count
    // stays at the bloater alone.
    neighbour->Health = 10000.0f;
    const float before = player->Health();
    ASSERT_TRUE(RunUntil([&] { return !bomb->Alive(); }, 4.0f));
    EXPECT_TRUE(bomb->Exploded());
    EXPECT_FLOAT_EQ(player->Health(), before - Row(3).attack) << "the player stands within attackDis";
    // Each bone is a separate hit. With attackToEnemy 50, ten bones and a head multiplier of 2,
    // the sum is 9 * 50 + 100 = 550.
    float blast = 0.0f;
    for (AnimatorBoneData* bone : neighbour->Bones()->Bones()) {
        blast +=
            Row(3).attackToEnemy * (bone->GroupType == BonesGroupType::Head ? Constants().headShotDamageMulti : 1.0f);
    }
    EXPECT_FLOAT_EQ(neighbour->Health, 10000.0f - blast) << "one hit per bone in reach, the head's doubled";
    EXPECT_EQ(GameCtrl::Instance().GameModel().KillEnemyCount, 1) << "its own blast is a kill";
    for (AnimatorBoneData* bone : bomb->Bones()->Bones()) {
        EXPECT_EQ(bone->GetGameObject()->Layer(), EnemyLayer()) << "a burst bloater leaves the living layer";
    }
    EXPECT_TRUE(bomb->Bones()->Enable());
    Frame();
    EXPECT_EQ(sounds_.Count("explosion_grenade"), 1);
}

TEST_F(EnemyKindsTest, BloatersShotDeadBurstInAChainOnceEachHurtingThePlayerNearby)
{
    MakeEnemyStage(1);
    // The two stand about 1.24 m apart, close enough for one blast to reach the other.
    for (const Vector3& at : {Vector3(0, 0, 2.5f), Vector3(1.2f, 0, 2.8f)}) {
        SpawnSpec spec;
        spec.enemyId = 3;
        spec.at = at;
        // The path ends 30 m further on, so neither bloater reaches its end and bursts there
        // during the short run before the shot.
        spec.path = {at + Vector3(0, 0, 30)};
        AddSpawn(spec);
    }
    PlayerCharacterController* player = StartFirstWave();
    Run(0.2f);
    const std::vector<EnemyBase*> enemies = Enemies();
    ASSERT_EQ(enemies.size(), 2u);
    auto* first = dynamic_cast<Enemy_Explosion*>(enemies[0]);
    auto* second = dynamic_cast<Enemy_Explosion*>(enemies[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const float before = player->Health();
    TakeEvents();
    // No frame runs between this call and the checks, so the shot, both deaths and both blasts
    // have to finish inside it.
    HitBone(first, BonesGroupType::Body, 1000.0f);
    EXPECT_FALSE(first->Alive());
    EXPECT_FALSE(second->Alive()) << "the first blast killed the second, which burst in its turn";
    EXPECT_TRUE(first->Exploded());
    EXPECT_TRUE(second->Exploded());
    // Also guards against a second burst: if the second blast set off the first bloater again, the
    // loss would be more than two attacks.
    EXPECT_FLOAT_EQ(player->Health(), before - 2.0f * Row(3).attack) << "two blasts, one each";
    EXPECT_EQ(EventCount("Event_Game_Page_Play_Body_Shot"), 1) << "the shot kill; a blast kill raises nothing";
    EXPECT_EQ(GameCtrl::Instance().GameModel().KillEnemyCount, 2);
}

TEST_F(EnemyKindsTest, TheSpitterLobsAnArcThatHurtsThePlayerEvenAfterItsDeath)
{
    PlayerCharacterController* player = Standing(4, Vector3(0, 0, 9));
    auto* spitter = dynamic_cast<Enemy_Remote*>(FirstEnemy());
    ASSERT_NE(spitter, nullptr);
    EXPECT_EQ(spitter->CurrentState(), EnemyBehaviorState::Attack);
    const float before = player->Health();
    // The launch comes _bulletCreateDelay into the wind-up.
    EnemyBullet* bullet = nullptr;
    // Timing starts once the spitter is already in its Attack state, so the span can be compared
    // with the launch delay. The lambda also hands the bullet out through the captured pointer.
    const float launch = TimeUntil(
        [&] {
            for (EnemyBullet* b : FlyingBullets()) {
                bullet = b->Moving() ? b : bullet;
            }
            return bullet != nullptr;
        },
        2.0f);
    ASSERT_NE(bullet, nullptr);
    EXPECT_NEAR(launch, spitter->BulletCreateDelay(), 0.1f);
    // Read on the frame the bullet is first seen in flight, so the arc is measured from here and
    // not from the exact launch point.
    const Vector3 start = bullet->GetTransform()->Position();
    const Vector3 end = bullet->EndPos();
    // The shooter dies in the flight; the glob still lands.
    HitBone(spitter, BonesGroupType::Head, 1000.0f);
    EXPECT_FALSE(spitter->Alive());
    float rise = 0.0f;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Sampling stops with the flight, because a landed bullet goes back to the pool and
            // its position no longer belongs to the arc.
            if (bullet->Moving()) {
                const Vector3 p = bullet->GetTransform()->Position();
                // Projects the bullet onto the straight line from start to end, giving the
                // fraction t covered. The rise is the height above that line: from y 1.5 to y 1.0
                // at t 0.5 the line is at 1.25, so a bullet at 3.0 has risen 1.75.
                const float t = Vector3::Dot(p - start, (end - start).Normalized()) / Vector3::Distance(start, end);
                rise = std::max(rise, p.y - (start.y + (end.y - start.y) * t));
            }
            return !bullet->Moving();
        },
        3.0f));
    EXPECT_GT(rise, 1.0f) << "it flew in an arc";
    EXPECT_FLOAT_EQ(player->Health(), before - Row(4).attack);
    Frame();
    EXPECT_TRUE(engine::PoolManager::Instance().IsParked(bullet->GetGameObject()));
}

TEST_F(EnemyKindsTest, ASpitterShotInItsWindUpLaunchesNothingAndAShortFlightLandsAtOnce)
{
    PlayerCharacterController* player = Standing(4, Vector3(0, 0, 9));
    EnemyBase* spitter = FirstEnemy();
    ASSERT_NE(spitter, nullptr);
    // Has to stay shorter than the launch delay, or the glob would already be in the air when the
    // spitter dies.
    Run(0.2f);
    HitBone(spitter, BonesGroupType::Body, 1000.0f);
    const float before = player->Health();
    // As long as the test above allows for a launch, so a glob that was still coming would show up
    // or hurt the player.
    Run(2.0f);
    EXPECT_TRUE(FlyingBullets().empty());
    EXPECT_EQ(player->Health(), before);

    // A glob whose flight is no longer than its short fall lands where it starts.
    engine::GameObject* go = engine::PoolManager::Instance().Get(PrefabPath::bulletPath + "Bullet_Spit");
    ASSERT_NE(go, nullptr);
    auto* glob = go->GetComponent<EnemyBullet>();
    go->GetTransform()->SetPosition(Vector3(0, 1.5f, 0.2f));
    int landed = 0;
    // The target is only 0.2 m away on the ground plane. The callback is expected inside StartMove
    // itself, as no frame runs before the checks, and by the time it returns the object is already
    // parked in the pool.
    glob->StartMove(Vector3(0, 0, 0), [&](EnemyBullet*) { ++landed; });
    EXPECT_EQ(landed, 1);
    EXPECT_FALSE(glob->Moving());
    EXPECT_TRUE(engine::PoolManager::Instance().IsParked(go));
}

} // namespace
} // namespace battletest
