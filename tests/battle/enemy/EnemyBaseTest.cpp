// The shared behaviour of the enemies: the set-up from the tables, walking, the jump down, climbing in, damage by
// body part, hit reactions and their gates, the ragdoll death with its push and kill events, and the health bar.

#include "tests/battle/enemy/EnemyStageTest.h"

#include "battle/enemy/EnemyBase.h"
#include "battle/enemy/EnemyBloodSlider.h"
#include "battle/enemy/EnemyCtrl.h"
#include "battle/enemy/EnemyPathNode.h"
#include "battle/enemy/bones/AnimatorBones.h"
#include "battle/enemy/states/EnemyBehavior_JumpDown.h"
#include "battle/player/PlayerCharacterController.h"
#include "battle/view/fx/UIDamageFx.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "engine/ui/TmpText.h"
#include "game/config/ConstantConfig.h"
#include "game/config/rows/EnemyStageConfig.h"
#include "game/flow/GameCtrl.h"
#include "ui/controller/UIController.h"

#include <algorithm>

#include <cmath>

namespace battletest {
namespace {

using namespace Tarnwood;
using engine::Vector2;
using engine::Vector3;

// Runs enemies through a real stage battle and checks what a hit, a step or a jump leaves behind
// in state, health, animator values, events and sounds. A test lays out its stage first, with
// MakeEnemyStage and then AddSpawn, and only then starts the wave or battle and picks the enemies
// out of it. From there Frame, Run and RunUntil advance the game, while damage enters through
// HitBone or directly through Hit. The fixture supplies a standard walker and the list of running
// damage numbers, which is compared before and after a hit.
class EnemyBaseTest : public EnemyStageTest
{
protected:
    // One walker of stage 1 far ahead on a long path, the battle started and its wave running.
    EnemyBase* WalkingWalker(std::vector<Vector3> path = {Vector3(0, 0, 20), Vector3(0, 0, 4)},
                             const Vector3& at = Vector3(0, 0, 30))
    {
        // The stage must exist before the spawn is added, and the spawn before the wave starts.
        // With the defaults the walker comes from z 30 towards z 4, so it has 10 m to the first
        // node and 16 m to the second. Callers check the result for null.
        MakeEnemyStage(1);
        SpawnSpec spec;
        spec.at = at;
        spec.path = std::move(path);
        AddSpawn(spec);
        StartFirstWave();
        return FirstEnemy();
    }
    static int Layer(const char* name) { return engine::LayerMask::NameToLayer(name); }
    // The damage numbers running under the UI's game root.
    static std::vector<UIDamageFx*> Numbers()
    {
        std::vector<UIDamageFx*> out;
        for (UIDamageFx* n :
             UIController::Instance()->GameRoot()->GetGameObject()->GetComponentsInChildren<UIDamageFx>()) {
            // Components that are present but not started are left out, so the result is a
            // snapshot of the numbers running at this moment.
            if (n->IsStarted()) {
                out.push_back(n);
            }
        }
        return out;
    }
};

TEST_F(EnemyBaseTest, ASpawnedEnemyIsSetUpFromItsRowsAndWaitsIdleForItsWave)
{
    MakeEnemyStage(1);
    SpawnSpec first;
    first.at = Vector3(0, 0, 40);
    // The first spawn is held back for 30 s, longer than the test runs. FirstEnemy therefore finds
    // the static enemy of wave 1, which stands in the scene before its own wave begins.
    first.delay = 30.0f;
    AddSpawn(first);
    SpawnSpec spec;
    spec.type = EnemyNodeType::Static;
    spec.wave = 1;
    AddSpawn(spec);
    StartEnemyBattle();
    EnemyBase* enemy = FirstEnemy();
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(enemy->StageConfig(), nullptr);
    EXPECT_EQ(enemy->Health, enemy->StageConfig()->health);
    EXPECT_TRUE(enemy->Alive());
    EXPECT_EQ(enemy->WaveIndex(), 1);
    EXPECT_EQ(enemy->CurrentState(), EnemyBehaviorState::Idle);
    EXPECT_FALSE(enemy->Bones()->Enable());
    for (engine::Collider* bone : enemy->Bones()->Colliders()) {
        // Until its wave starts, an enemy keeps its bone colliders as triggers on the DieEnemy
        // layer. The killing-hit test expects the struck bone on the Enemy layer instead.
        EXPECT_EQ(bone->GetGameObject()->Layer(), Layer("DieEnemy"));
        EXPECT_TRUE(bone->IsTrigger());
    }
    ASSERT_NE(enemy->BloodSlider(), nullptr);
    EXPECT_FALSE(enemy->BloodSlider()->IsShown());
    // The animator gets the speed as a fraction of a range from 0.5 to 5: a stage speed of 1.21
    // gives 0.71 / 4.5, about 0.158. The comparison is exact, so a change in the order of the
    // float operations can break it.
    EXPECT_EQ(enemy->Animator()->GetFloat("MoveSpeed"), (1.21f - 0.5f) / 4.5f)
        << "the stage speed within the constants' range";
    Run(1.0f);
    EXPECT_EQ(enemy->CurrentState(), EnemyBehaviorState::Idle) << "its wave has not started";
}

TEST_F(EnemyBaseTest, AWalkerWalksItsPathFacingTheWayAndAttacksPastTheLastNode)
{
    EnemyBase* enemy = WalkingWalker();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->CurrentState(), EnemyBehaviorState::Walk);
    EXPECT_TRUE(enemy->HasWalk);
    const Vector3 start = enemy->GetTransform()->Position();
    Run(1.0f);
    const Vector3 moved = enemy->GetTransform()->Position() - start;
    EXPECT_NEAR(moved.Magnitude(), enemy->StageConfig()->speed * 1.0f, 0.1f);
    EXPECT_GT(Vector3::Dot(enemy->GetTransform()->Forward(), Vector3::back), 0.99f) << "it faces its way";
    // CurrentNodeIndex names the node being walked to, not the last one reached: it is 0 on the
    // way to z 20 and turns 1 once that node is passed.
    EXPECT_EQ(enemy->CurrentNodeIndex, 0);
    // At 1.21 m/s the 10 m to the first node take about 8.3 s, and the 16 m to the last one about
    // 13.2 s, which is why the limits are 12 s and 16 s. A faster or slower stage row shifts both.
    ASSERT_TRUE(RunUntil([&] { return enemy->CurrentNodeIndex == 1; }, 12.0f));
    EXPECT_LT(std::fabs(enemy->GetTransform()->Position().z - 20.0f), 0.1f) << "it snapped to the node passed";
    enemy->StopMove();
    const Vector3 frozen = enemy->GetTransform()->Position();
    Run(0.5f);
    EXPECT_EQ(enemy->GetTransform()->Position(), frozen) << "a stopped enemy does not walk";
    // Setting EnableWalk is enough to undo StopMove; the enemy picks up its path where it stood,
    // with no new state or node needed.
    enemy->EnableWalk = true;
    ASSERT_TRUE(RunUntilState(enemy, EnemyBehaviorState::Attack, 16.0f));
    EXPECT_LT(Vector3::Distance(enemy->GetTransform()->Position(), Vector3(0, 0, 4)), 0.01f);
}

TEST_F(EnemyBaseTest, AJumpDownNodeComputesItsFallAndTheEnemyLandsThenWalksOn)
{
    // The jump's values from gravity, and the broken jumps that land in place.
    engine::GameObject* node = engine::GameObject::Create("Jump");
    node->GetTransform()->SetPosition(Vector3(0, 3, 10));
    engine::GameObject* land = engine::GameObject::Create("Land");
    EnemyPathNode* jump = node->AddComponent<EnemyPathNode>();
    jump->ActionType = EnemyActionType::JumpDown;
    jump->_downPos = land->GetTransform();
    struct Case
    {
        Vector3 landing;
        float gravity;
        float offsetV, offsetH, time;
        bool logged;
    };
    // From the node at (0, 3, 10) to (3, 0, 14) the drop is 3 and the level distance is sqrt(9 +
    // 16) = 5. The fall takes sqrt(2 * 3 / 10) = sqrt(0.6), about 0.77 s. A landing at the node's
    // own height, or gravity pointing up, gives no fall: the drop and time become 0 and an error
    // is logged, while the level distance stays 5.
    const Case cases[] = {
        {Vector3(3, 0, 14), -10.0f, 3.0f, 5.0f, std::sqrt(0.6f), false},
        {Vector3(3, 3, 14), -10.0f, 0.0f, 5.0f, 0.0f, true},
        {Vector3(3, 0, 14), 2.0f, 0.0f, 5.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        land->GetTransform()->SetPosition(c.landing);
        jump->Gravity = c.gravity;
        // The log is emptied for each case, so an error left by the previous case cannot count for
        // this one.
        log_->Clear();
        jump->ComputeJump();
        EXPECT_NEAR(jump->Offset_V_JumpDown(), c.offsetV, 1e-4f);
        EXPECT_NEAR(jump->Offset_H_JumpDown(), c.offsetH, 1e-4f);
        EXPECT_NEAR(jump->MoveTime_JumpDown(), c.time, 1e-4f);
        // The level velocity is the offset (3, 0, 4) spread over the fall time. With a time of 0
        // that division has no meaning, so the velocity must be zero instead.
        if (c.time > 0.0f) {
            EXPECT_LT(Vector3::Distance(jump->Velocity_H_JumpDown(), Vector3(3, 0, 4) / c.time), 1e-3f);
        } else {
            EXPECT_EQ(jump->Velocity_H_JumpDown(), Vector3::zero);
        }
        EXPECT_EQ(!log_->Texts(engine::LogLevel::Error).empty(), c.logged);
    }

    // A walker that jumps from a 2 m ledge lands on the landing height and walks on to the next node.
    MakeEnemyStage(1);
    SpawnSpec spec;
    spec.at = Vector3(0, 2, 14);
    spec.path = {Vector3(0, 2, 12), Vector3(1, 0, 8)};
    // Jump entries are indices into the path: node 0, on the ledge at z 12, becomes the jump, and
    // land is where it comes down, 2 m lower at z 10.
    spec.jumps = {0};
    spec.land = Vector3(0, 0, 10);
    AddSpawn(spec);
    StartFirstWave();
    EnemyBase* enemy = FirstEnemy();
    ASSERT_TRUE(RunUntilState(enemy, EnemyBehaviorState::JumpDown, 4.0f));
    // Starts above any height on this path, so the first sample replaces it. The wait's condition
    // records the height at each check, which catches a dip below the landing that is corrected
    // before the walk resumes.
    float lowest = 10.0f;
    ASSERT_TRUE(RunUntil(
        [&] {
            lowest = std::min(lowest, enemy->GetTransform()->Position().y);
            return enemy->CurrentState() == EnemyBehaviorState::Walk;
        },
        5.0f));
    EXPECT_NEAR(enemy->GetTransform()->Position().y, 0.0f, 1e-4f) << "never below the landing";
    EXPECT_NEAR(lowest, 0.0f, 1e-4f);
    EXPECT_LT(Vector3::Distance(enemy->GetTransform()->Position(), Vector3(0, 0, 10)), 0.1f);
    EXPECT_EQ(enemy->CurrentNodeIndex, 1) << "on to the node after the jump";
    EXPECT_EQ(enemy->Animator()->GetInteger("JumpState"), -1);
}

TEST_F(EnemyBaseTest, AClimberClimbsInThenWalksAndAfterAHitWalksOnAsHavingWalked)
{
    MakeEnemyStage(1);
    SpawnSpec spec;
    spec.action = EnemyActionType::ClimbUp;
    spec.path = {Vector3(0, 0, 6)};
    AddSpawn(spec);
    StartFirstWave();
    EnemyBase* enemy = FirstEnemy();
    EXPECT_EQ(enemy->CurrentState(), EnemyBehaviorState::ClimbUp);
    // Climbing blocks the reaction but not the damage, so InHit stays false while Health drops.
    HitBone(enemy, BonesGroupType::Body, 1.0f);
    EXPECT_FALSE(enemy->InHit) << "no reaction while climbing";
    EXPECT_LT(enemy->Health, enemy->StageConfig()->health) << "but the damage counts";
    ASSERT_TRUE(RunUntilState(enemy, EnemyBehaviorState::Walk, 3.0f));
    // HasWalk tells the two ways into Walk apart: the climb arrives without setting it, whereas
    // the end of a hit reaction, checked below, does set it.
    EXPECT_FALSE(enemy->HasWalk) << "the climb leads to Walk through the machine";
    HitBone(enemy, BonesGroupType::Body, 1.0f);
    EXPECT_EQ(enemy->CurrentState(), EnemyBehaviorState::Hit);
    ASSERT_TRUE(RunUntilState(enemy, EnemyBehaviorState::Walk, 2.0f));
    EXPECT_TRUE(enemy->HasWalk);
}

TEST_F(EnemyBaseTest, DamageFollowsTheBodyPartAndOnlyBulletsShowNumbers)
{
    Constants().headShotDamageMulti = 3.0f;
    EnemyBase* enemy = WalkingWalker();
    ASSERT_NE(enemy, nullptr);
    struct Case
    {
        BonesGroupType group;
        float multi;
        DamageSource source;
        float taken;
        bool number;
        bool critical;
        const char* sound;
    };
    // Damage is the base of 1 times the hit's multiplier, times headShotDamageMulti for the head
    // only. A head bullet at multiplier 2 takes 1 * 2 * 3 = 6, a leg at 2 takes 2, and a head
    // caught in an explosion at 1 takes 3. The sound follows the body part, not the source.
    const Case cases[] = {
        {BonesGroupType::Head, 2.0f, DamageSource::Bullet, 6.0f, true, true, "enemyHeadShot"},
        {BonesGroupType::Body, 1.0f, DamageSource::Bullet, 1.0f, true, false, "enemyBodyShot"},
        {BonesGroupType::LeftLeg, 2.0f, DamageSource::Bullet, 2.0f, true, true, "enemyBodyShot"},
        {BonesGroupType::Body, 1.0f, DamageSource::Grenade, 1.0f, false, false, "enemyBodyShot"},
        {BonesGroupType::Head, 1.0f, DamageSource::Zombie_Explosion, 3.0f, false, false, "enemyHeadShot"},
        {BonesGroupType::Body, 1.0f, DamageSource::Explosive, 1.0f, false, false, "enemyBodyShot"},
    };
    float normalSize = 0.0f;
    float criticalSize = 0.0f;
    for (const Case& c : cases) {
        // Refilled for each case, so the expected health is simply 100 less this hit and the
        // walker survives the whole table.
        enemy->Health = 100.0f;
        // Numbers from earlier cases may still be running, so the new one is recognised as the
        // pointer that was not in this list.
        const std::vector<UIDamageFx*> before = Numbers();
        sounds_.Clear();
        HitBone(enemy, c.group, 1.0f, c.multi, c.source);
        Frame();
        EXPECT_FLOAT_EQ(enemy->Health, 100.0f - c.taken)
            << static_cast<int>(c.group) << " " << static_cast<int>(c.source);
        UIDamageFx* shown = nullptr;
        for (UIDamageFx* n : Numbers()) {
            if (std::find(before.begin(), before.end(), n) == before.end()) {
                shown = n;
            }
        }
        EXPECT_EQ(shown != nullptr, c.number) << static_cast<int>(c.source);
        // Only bullet cases get here. The two with multiplier 2 write criticalSize and the plain
        // body hit writes normalSize, so the comparison after the loop has a value for both.
        if (shown != nullptr) {
            EXPECT_EQ(shown->NumText()->GetText(), UIDamageFx::TextOf(c.taken));
            (c.critical ? criticalSize : normalSize) = shown->NumText()->FontSize();
        }
        EXPECT_EQ(sounds_.Count(c.sound), 1) << c.sound;
    }
    EXPECT_GT(criticalSize, normalSize) << "a hit multiplied above 1 shows as critical";
}

TEST_F(EnemyBaseTest, AHitReactsByBodyPartOnceAtATimeAndNotWhileAttacking)
{
    // The path is only 5 m, so the walker can reach its attack soon after the seven reactions. The
    // raised health lets it outlive two hits per case.
    EnemyBase* enemy = WalkingWalker({Vector3(0, 0, 4)}, Vector3(0, 0, 9));
    ASSERT_NE(enemy, nullptr);
    enemy->Health = 1000.0f;
    struct Case
    {
        BonesGroupType group;
        Vector2 blend;
    };
    // Hit_Y is 1 for the head and arms, -1 for the legs and 0 for the body; Hit_X is 1 for a left
    // limb and -1 for a right one. A left leg therefore gives (1, -1).
    const Case cases[] = {
        {BonesGroupType::Head, Vector2(0, 1)},     {BonesGroupType::RightArm, Vector2(-1, 1)},
        {BonesGroupType::LeftArm, Vector2(1, 1)},  {BonesGroupType::RightLeg, Vector2(-1, -1)},
        {BonesGroupType::LeftLeg, Vector2(1, -1)}, {BonesGroupType::Body, Vector2(0, 0)},
        {BonesGroupType::None, Vector2(0, 0)},
    };
    for (const Case& c : cases) {
        // A bone of group None reacts as the spine does.
        AnimatorBoneData* bone = BoneOf(enemy, c.group == BonesGroupType::None ? BonesGroupType::Body : c.group);
        ASSERT_NE(bone, nullptr);
        const BonesGroupType real = bone->GroupType;
        bone->GroupType = c.group;
        enemy->Hit(1.0f, 1.0f, DamageSource::Bullet, bone, bone->GetTransform()->Position(), Vector3::zero);
        // The bone's real group is put back at once, because later lookups search the bones by
        // group.
        bone->GroupType = real;
        EXPECT_EQ(enemy->CurrentState(), EnemyBehaviorState::Hit);
        EXPECT_TRUE(enemy->Animator()->GetBool("Hit"));
        EXPECT_EQ(enemy->Animator()->GetFloat("Hit_X"), c.blend.x) << static_cast<int>(c.group);
        EXPECT_EQ(enemy->Animator()->GetFloat("Hit_Y"), c.blend.y) << static_cast<int>(c.group);
        const float health = enemy->Health;
        // A restarted reaction to this head hit would set Hit_Y to 1, so the leg and body cases,
        // at -1 and 0, are the ones that would reveal it.
        HitBone(enemy, BonesGroupType::Head, 1.0f);
        EXPECT_LT(enemy->Health, health) << "a second hit during the reaction takes damage";
        EXPECT_EQ(enemy->Animator()->GetFloat("Hit_Y"), c.blend.y) << "but does not restart it";
        ASSERT_TRUE(RunUntilState(enemy, EnemyBehaviorState::Walk, 2.0f));
        EXPECT_FALSE(enemy->InHit);
        EXPECT_FALSE(enemy->Animator()->GetBool("Hit"));
    }
    ASSERT_TRUE(RunUntilState(enemy, EnemyBehaviorState::Attack, 12.0f));
    HitBone(enemy, BonesGroupType::Head, 1.0f);
    EXPECT_EQ(enemy->CurrentState(), EnemyBehaviorState::Attack) << "an attacking enemy keeps attacking";
    EXPECT_FALSE(enemy->InHit);
}

TEST_F(EnemyBaseTest, TheKillingHitFellsARagdollPushedByTheBlowAndRaisesItsKillEvent)
{
    struct Case
    {
        DamageSource source;
        BonesGroupType group;
        const char* event;
        int headKills;
    };
    // The kill event depends on the source first and the body part second: only a bullet
    // distinguishes head from body. A grenade raises its own event and adds no head kill even when
    // it strikes the head, and the two explosion sources raise none of the three.
    const Case cases[] = {
        {DamageSource::Bullet, BonesGroupType::Head, "Event_Game_Page_Play_Head_Shot", 1},
        {DamageSource::Bullet, BonesGroupType::Body, "Event_Game_Page_Play_Body_Shot", 0},
        {DamageSource::Grenade, BonesGroupType::Head, "Event_Game_Page_GrenadeKill", 0},
        {DamageSource::Zombie_Explosion, BonesGroupType::Body, nullptr, 0},
        {DamageSource::Explosive, BonesGroupType::Body, nullptr, 0},
    };
    MakeEnemyStage(1);
    SpawnSpec spec;
    // One enemy per case, spawned with no interval; the short run after the wave starts gives them
    // time to appear before they are counted.
    spec.count = static_cast<int>(std::size(cases));
    spec.interval = 0.0f;
    spec.at = Vector3(0, 0, 20);
    spec.path = {Vector3(0, 0, 10)};
    AddSpawn(spec);
    StartFirstWave();
    Run(0.3f);
    const std::vector<EnemyBase*> enemies = Enemies();
    ASSERT_EQ(enemies.size(), std::size(cases));
    const char* kills[] = {"Event_Game_Page_Play_Head_Shot", "Event_Game_Page_Play_Body_Shot",
                           "Event_Game_Page_GrenadeKill"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EnemyBase* enemy = enemies[i];
        EXPECT_EQ(enemy->GetGameObject()->Tag(), "Enemy") << "a living enemy, for scripts to aim at";
        EXPECT_EQ(BoneOf(enemy, BonesGroupType::Head)->GetGameObject()->Tag(), "EnemyHead");
        // Clears the events recorded so far, so the counts below belong to this kill alone. Head
        // kills add up across cases, so they are compared with the value read here.
        TakeEvents();
        const int headKills = GameCtrl::Instance().GameModel().HeadKillEnemyCount;
        AnimatorBoneData* bone = BoneOf(enemy, c.group);
        // Exactly the health left kills.
        enemy->Hit(enemy->Health, 1.0f, c.source, bone, bone->GetTransform()->Position(), Vector3(0, 0, 30));
        EXPECT_FALSE(enemy->Alive());
        EXPECT_EQ(enemy->Health, 0.0f);
        EXPECT_EQ(enemy->CurrentState(), EnemyBehaviorState::Die);
        EXPECT_EQ(enemy->GetGameObject()->Tag(), "Untagged") << "the dead are no target";
        EXPECT_EQ(BoneOf(enemy, BonesGroupType::Head)->GetGameObject()->Tag(), "Untagged");
        // With the animator off and the rigid bodies no longer kinematic, physics alone moves the
        // bones, and the push of the blow can show in their velocity.
        EXPECT_FALSE(enemy->Animator()->Enabled());
        EXPECT_TRUE(enemy->Bones()->Enable());
        EXPECT_FALSE(enemy->Bones()->Rigs().front()->IsKinematic());
        EXPECT_EQ(bone->GetGameObject()->Layer(), Layer("Enemy"));
        EXPECT_GT(bone->GetRig()->Velocity().z, 1.0f) << "the struck bone is pushed along the blow";
        for (const char* kill : kills) {
            // The null test comes first because a std::string must not be built from a null
            // pointer. The case's own event must have come once and the others not at all.
            EXPECT_EQ(EventCount(kill), c.event != nullptr && std::string(c.event) == kill ? 1 : 0) << kill;
        }
        EXPECT_EQ(GameCtrl::Instance().GameModel().HeadKillEnemyCount, headKills + c.headKills);
        HitBone(enemy, BonesGroupType::Body, 5.0f);
        EXPECT_EQ(enemy->Health, 0.0f) << "a dead enemy takes no more hits";
        Frame();
    }
    // Five kills for five enemies, although each was struck again after death: the extra hit must
    // not count as another kill.
    EXPECT_EQ(GameCtrl::Instance().GameModel().KillEnemyCount, static_cast<int>(std::size(cases)));
    // Either of two death sounds may play, so only their sum is checked.
    EXPECT_GE(sounds_.Count("zombieDeath_0") + sounds_.Count("zombieDeath_1"), 1);
    // Back to the pool after the destroy delay of real time, bones at rest, ready for a life that reacts anew.
    EnemyBase* first = enemies.front();
    ASSERT_TRUE(RunUntil([&] { return first->HasDispose(); }, 3.5f));
    EXPECT_FALSE(first->Bones()->Enable() && first->Alive());
}

TEST_F(EnemyBaseTest, TheHealthBarShowsOnAHitHidesTwoSecondsLaterAndFacesTheCamera)
{
    EnemyBase* enemy = WalkingWalker();
    ASSERT_NE(enemy, nullptr);
    EnemyBloodSlider* bar = enemy->BloodSlider();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->IsShown());
    const float max = enemy->Health;
    // A quarter of the maximum is taken, so the target is 0.75 at once, while the visible fill
    // starts at 1 and slides down to it.
    HitBone(enemy, BonesGroupType::Body, max / 4.0f);
    EXPECT_TRUE(bar->IsShown());
    EXPECT_FLOAT_EQ(bar->TargetValue(), 0.75f);
    Run(0.5f);
    EXPECT_LT(bar->CurrentValue(), 1.0f);
    EXPECT_GE(bar->CurrentValue(), 0.75f) << "the fill slides to the health left";
    engine::Transform* camera = engine::Camera::Main()->GetTransform();
    EXPECT_GT(Vector3::Dot(bar->GetTransform()->Forward(), camera->Forward()), 0.999f);
    const float distance = Vector3::Distance(camera->Position(), bar->GetTransform()->Position());
    // The bar grows with distance to stay readable: distance / 10, held between 0.35 and 4. At 20
    // m the scale is 2, below 3.5 m it stays at 0.35, and beyond 40 m at 4.
    EXPECT_NEAR(bar->GetTransform()->LocalScale().x, std::clamp(distance / 10.0f, 0.35f, 4.0f), 0.05f);
    // Together with the 0.5 s already run this makes 2.1 s since the hit, just past the 2 s the
    // bar stays up.
    Run(1.6f);
    EXPECT_FALSE(bar->IsShown()) << "hidden 2 s after the last hit";
    EXPECT_FLOAT_EQ(bar->CurrentValue(), 0.75f);
    HitBone(enemy, BonesGroupType::Body, 1.0f);
    EXPECT_TRUE(bar->IsShown()) << "and back on the next";

    // A bar whose maximum is 0 shows empty.
    bar->Init(0.0f);
    // The value shown is health over maximum, so a maximum of 0 must give 0 rather than a division
    // by zero.
    bar->Show(5.0f);
    EXPECT_EQ(bar->TargetValue(), 0.0f);
}

} // namespace
} // namespace battletest
