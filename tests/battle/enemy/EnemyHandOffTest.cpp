// The player's bullets and grenades on enemy bones: the enemy above the struck bone takes the hit with the weapon's
// critical draw and the bullet's push, a grenade hits every living bone in reach once, and a bone with no enemy
// above it takes nothing.

#include "tests/battle/enemy/EnemyStageTest.h"

#include "battle/enemy/EnemyBase.h"
#include "battle/enemy/bones/AnimatorBoneData.h"
#include "battle/enemy/bones/AnimatorBones.h"
#include "battle/player/PlayerCharacterController.h"
#include "battle/weapon/Grenade.h"
#include "battle/weapon/NormalBullet.h"
#include "battle/weapon/Weapon.h"
#include "engine/physics/Collider.h"
#include "engine/resources/PoolManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/config/ConstantConfig.h"
#include "game/config/EnemyMgr.h"
#include "game/config/rows/EnemyStageConfig.h"
#include "platform/assets/PrefabName.h"

#include <cmath>

namespace battletest {
namespace {

using namespace Tarnwood;
using engine::Vector3;

// Fires a gun and throws a grenade at one motionless walker, then compares the health it lost with
// the weapon's damage times the multiplier of each struck bone group. Both tests begin with
// StandingWalker(), which builds the stage, so the player and the gun are fetched only after it.
// Shots are placed by hand to fly level along z into a chosen bone, which ties each loss of health
// to a known collider.
class EnemyHandOffTest : public EnemyStageTest
{
protected:
    // One tough walker standing 6 m ahead, its wave running.
    EnemyBase* StandingWalker()
    {
        // The cast writes to the manager's own row, so the change reaches whoever reads it next.
        // It has to come before the wave spawns the walker.
        auto& row = const_cast<EnemyStageConfig&>(*EnemyMgr::Instance().GetEnemyStageConfig(1, 1));
        row.speed = 0.0f;
        row.attack = 0.0f;
        MakeEnemyStage(1);
        SpawnSpec spec;
        spec.at = Vector3(0, 0, 6);
        spec.path = {spec.at};
        AddSpawn(spec);
        StartFirstWave();
        Frame();
        EnemyBase* walker = FirstEnemy();
        if (walker != nullptr) {
            // Set after the spawn and far above the damage dealt, so the walker outlives the
            // measured hits and its loss equals the full damage.
            walker->Health = 100000.0f;
        }
        return walker;
    }
};

TEST_F(EnemyHandOffTest, ABulletOnABoneHurtsTheEnemyAboveItWithTheCriticalDraw)
{
    EnemyBase* walker = StandingWalker();
    ASSERT_NE(walker, nullptr);
    Weapon* gun = GunOf(Player());
    ASSERT_NE(gun, nullptr);
    struct Case
    {
        BonesGroupType group;
        // Damage multiplier expected for the group, not a bone.
        float body;
    };
    for (const Case& c :
         {Case{BonesGroupType::Head, Constants().headShotDamageMulti}, Case{BonesGroupType::Body, 1.0f}}) {
        AnimatorBoneData* bone = BoneOf(walker, c.group);
        ASSERT_NE(bone, nullptr);
        const Vector3 target = bone->GetTransform()->Position();
        // Shares x and y with the bone, so a flight straight along z meets it.
        const Vector3 from(target.x, target.y, 1.0f);
        gun->CurrentAmmo = gun->CurrentTotalAmmo = 10;
        gun->GetTransform()->SetPosition(from);
        gun->ShootPos()->SetPosition(from);
        gun->ShootPos()->SetForward(Vector3::forward);
        gun->Shoot(target, false);
        ASSERT_FALSE(gun->AliveBullets().empty());
        auto* bullet = dynamic_cast<NormalBullet*>(gun->AliveBullets().back());
        ASSERT_NE(bullet, nullptr);
        const float before = walker->Health;
        ASSERT_TRUE(RunUntil([&] { return !bullet->Alive; }, 1.0f));
        ASSERT_NE(bullet->LastHit().collider, nullptr);
        // Confirms which bone was struck, since a hit on a neighbouring one could carry another
        // multiplier.
        EXPECT_EQ(bullet->LastHit().collider->GetGameObject(), bone->GetGameObject());
        const float taken = before - walker->Health;
        const float plain = bullet->Damage() * c.body;
        // The critical draw may go either way, so both results pass. With damage 10, a head
        // multiplier of 2 and a critical multiplier of 1.5, a loss of 20 or 30 is accepted and 15
        // is not.
        EXPECT_TRUE(std::abs(taken - plain) < 1e-3f || std::abs(taken - plain * bullet->CriticalMulti()) < 1e-3f)
            << "took " << taken << ", a plain hit is " << plain;
    }
    Frame();
    EXPECT_EQ(sounds_.Count("bulletHit"), 2);
    EXPECT_EQ(sounds_.Count("enemyHeadShot"), 1);

    // The killing shot pushes the struck bone along the bullet's flight.
    walker->Health = 1.0f;
    AnimatorBoneData* body = BoneOf(walker, BonesGroupType::Body);
    const Vector3 target = body->GetTransform()->Position();
    // The muzzle still faces forward from the loop above, so only positions are set here.
    gun->GetTransform()->SetPosition(Vector3(target.x, target.y, 1.0f));
    gun->ShootPos()->SetPosition(Vector3(target.x, target.y, 1.0f));
    gun->Shoot(target, false);
    ASSERT_TRUE(RunUntil([&] { return !walker->Alive(); }, 1.0f));
    Run(0.2f);
    EXPECT_GT(body->GetTransform()->Position().z, target.z + 0.05f) << "the body flew back";
}

TEST_F(EnemyHandOffTest, AGrenadeHitsEveryLivingBoneInReachOnceAndABoneWithoutAnEnemyNothing)
{
    EnemyBase* walker = StandingWalker();
    ASSERT_NE(walker, nullptr);
    // A loose bone on the living layer, owned by nothing.
    engine::GameObject* loose = AddBox("LooseBone", "DieEnemy", Vector3(1.0f, 0.5f, 5.5f), Vector3(0.3f, 0.3f, 0.3f));
    // Stands about 1.1 m from the walker's spot on the ground plane, so the blast can find a bone
    // that has no enemy to pass damage to.
    loose->AddComponent<AnimatorBoneData>();
    engine::GameObject* go = engine::PoolManager::Instance().Get(PrefabName::grenade);
    auto* grenade = go->GetComponent<Grenade>();
    ASSERT_NE(grenade, nullptr);
    // Sums over the whole rig, so the test relies on every bone being in reach. Ten bones with one
    // head, damage 100 and a multiplier of 2 would give 9 * 100 + 200 = 1100.
    float expected = 0.0f;
    for (AnimatorBoneData* bone : walker->Bones()->Bones()) {
        expected +=
            grenade->Damage * (bone->GroupType == BonesGroupType::Head ? Constants().headShotDamageMulti : 1.0f);
    }
    const float before = walker->Health;
    bool landed = false;
    // The callback writes to a local by reference, so the grenade has to land while this test is
    // still running; the assert below waits for that.
    grenade->StartMove(Vector3(0, 1.5f, 1.0f), Vector3::forward, [&](MissileBase*) { landed = true; });
    ASSERT_TRUE(RunUntil([&] { return landed; }, 2.0f));
    EXPECT_FLOAT_EQ(before - walker->Health, expected) << "one hit per bone, never critical";
    EXPECT_TRUE(walker->Alive());
}

} // namespace
} // namespace battletest
