// The final-kill sequence: which shots it takes (boss stages, the weapon's flag, the last enemy), its prediction of
// the kill, the slow motion and cameras, the bullet's flight in real time, the hit on arrival, the linger, then the
// stage won, or the battle going on when the target lived.

#include "tests/battle/boss/BossStageTest.h"

#include "battle/enemy/EnemyBase.h"
#include "battle/player/PlayerCharacterController.h"
#include "battle/view/camera/CameraMgr.h"
#include "battle/weapon/LastBullet.h"
#include "battle/weapon/Weapon.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "game/config/ConstantConfig.h"
#include "game/config/ConstantMgr.h"
#include "game/config/rows/WeaponConfig.h"
#include "game/config/rows/WeaponUpgradeConfig.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace battletest {
namespace {

class FinalKillTest : public BossStageTest
{
protected:
    // The boss made, the first wave started, the player's view straight at the boss's legs.
    CloseBoss* Ready(const std::function<void()>& layOut = nullptr, int stage = kBossStage)
    {
        CloseBoss* boss = MakeBoss(layOut, stage);
        if (boss == nullptr) {
            return nullptr;
        }
        WaitForWave();
        player_ = Player();
        gun_ = GunOf(player_);
        return boss;
    }
    float Damage() const { return gun_->UpgradeConfig()->damageGameNum; }
    // The weapon's critical rate for the case (100: every draw critical, -1: none).
    void SetCritical(float rate) { const_cast<WeaponUpgradeConfig&>(*gun_->UpgradeConfig()).cri = rate; }
    static const ConstantConfig& Constants() { return *ConstantMgr::Config(); }
    // Real-time frames until `done` (the slow motion does not stretch them).
    bool RunUntilReal(const std::function<bool()>& done, float seconds) { return RunUntil(done, seconds); }

    PlayerCharacterController* player_ = nullptr;
    Weapon* gun_ = nullptr;
};

TEST_F(FinalKillTest, OnABossStageOnlyAShotCertainToKillTheBossStartsIt)
{
    CloseBoss* boss = Ready();
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(gun_, nullptr);
    const float damage = Damage();
    const float multi = gun_->Config()->criDamageMulti;
    struct Case
    {
        float health;
        float critical;
        bool starts;
    };
    const Case cases[] = {
        {damage + 1.0f, -1.0f, false}, // more than a hit takes
        {damage, -1.0f, true},         // exactly a hit
        {damage * multi, -1.0f, false},
        {damage * multi, 100.0f, true}, // a critical draw can
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        boss->Health = c.health;
        SetCritical(c.critical);
        const int bullets = gun_->CurrentAmmo;
        const bool took = gun_->CreateSuccessBullet();
        EXPECT_EQ(took, c.starts);
        EXPECT_EQ(GameCtrl::Instance().InSuccessBulletAnim(), c.starts);
        EXPECT_EQ(gun_->CurrentAmmo, bullets) << "the rule spends nothing";
        if (took) {
            // Let it play out (the boss dies), then stand the boss up again for the next case.
            ASSERT_TRUE(RunUntilReal([] { return !GameCtrl::Instance().InSuccessBulletAnim(); }, 6.0f));
            TearDown();
            SetUp();
            boss = Ready();
            ASSERT_NE(boss, nullptr);
        }
    }
}

TEST_F(FinalKillTest, AnOrdinaryEnemyOnABossStageNeverStartsIt)
{
    CloseBoss* boss = Ready([&] {
        SpawnSpec spec;
        spec.type = EnemyNodeType::Static;
        // Raised a little, so that the player's straight view meets its chest, not the gap under its chin.
        spec.at = Vector3(0, 0.3f, 6);
        spec.path = {spec.at};
        spec.level = kBossStage;
        AddSpawn(spec);
    });
    ASSERT_NE(boss, nullptr);
    ASSERT_FALSE(Enemies().empty());
    Enemies().front()->Health = 1.0f;
    boss->Health = 1.0f;
    EXPECT_FALSE(gun_->CreateSuccessBullet()) << "the ray meets the enemy first";
    EXPECT_FALSE(GameCtrl::Instance().InSuccessBulletAnim());
}

TEST_F(FinalKillTest, TheSequenceSlowsTimeFliesTheBulletInRealTimeHitsLingersThenWins)
{
    CloseBoss* boss = Ready();
    ASSERT_NE(boss, nullptr);
    SetCritical(-1.0f);
    boss->Health = Damage();
    TakeEvents();
    ASSERT_TRUE(gun_->CreateSuccessBullet());
    EXPECT_EQ(EventCount("Event_Game_CreateSuccessBullet"), 1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), Constants().successBullet_startTimeScale);
    EXPECT_EQ(gun_->CurrentCrossHair(), nullptr) << "the crosshair goes";
    Frame();
    EXPECT_FALSE(player_->EnableInput);
    EXPECT_FALSE(player_->EnableShoot);
    EXPECT_TRUE(boss->Alive) << "the bullet is still on its way";

    // The bullet flies at its own speeds whatever the time scale: 15 m in well under 2 s of real time.
    ASSERT_TRUE(RunUntilReal([&] { return !boss->Alive; }, 2.0f));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), Constants().successBullet_endTimeScale);
    EXPECT_TRUE(GameCtrl::Instance().InSuccessBulletAnim()) << "the camera lingers";
    Run(Constants().successBullet_enemyDieShowTime * 0.5f);
    EXPECT_TRUE(GameCtrl::Instance().InSuccessBulletAnim());
    ASSERT_TRUE(RunUntilReal([] { return !GameCtrl::Instance().InSuccessBulletAnim(); },
                             Constants().successBullet_enemyDieShowTime));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(FinalKillTest, TheReviewCameraShowsEveryBossWholeFillingMostOfThePortraitFrame)
{
    // The five bosses' stages.
    for (const int stage : {12, 24, 36, 48, 60}) {
        SCOPED_TRACE(stage);
        TearDown();
        SetUp();
        CloseBoss* boss = Ready(nullptr, stage);
        ASSERT_NE(boss, nullptr);
        SetCritical(-1.0f);
        boss->Health = Damage();
        // The last shot at the chest, as a player takes it.
        engine::Camera::Main()->GetTransform()->LookAt(boss->ReviewTarget()->Position());
        ASSERT_TRUE(gun_->CreateSuccessBullet());
        const engine::VirtualCamera* view = CameraMgr::Instance()->CameraOf(GameCameraType::EnemyView);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->LookAt(), boss->ReviewTarget());

        // The view's frame on a portrait phone (9:16), as tangents of the half angles.
        constexpr float kDegrees = 3.14159265f / 180.0f;
        const float up = std::tan(view->Lens().fieldOfView * 0.5f * kDegrees);
        const float side = up * 9.0f / 16.0f;
        const Vector3 eye = view->GetTransform()->Position();
        const Vector3 forward = (boss->ReviewTarget()->Position() - eye).Normalized();
        const Vector3 right = Vector3::Cross(Vector3::up, forward).Normalized();
        const Vector3 upward = Vector3::Cross(forward, right);
        float lowest = 1.0f;
        float highest = -1.0f;
        for (const engine::Collider* bone : boss->Bones()->Colliders()) {
            const engine::Bounds bounds = bone->GetBounds();
            const std::string name = bone->GetGameObject()->Name();
            for (int corner = 0; corner < 8; ++corner) {
                const Vector3 point = bounds.center + Vector3((corner & 1) ? bounds.extents.x : -bounds.extents.x,
                                                              (corner & 2) ? bounds.extents.y : -bounds.extents.y,
                                                              (corner & 4) ? bounds.extents.z : -bounds.extents.z);
                const Vector3 to = point - eye;
                const float depth = Vector3::Dot(to, forward);
                ASSERT_GT(depth, 0.0f) << name << " is behind the camera";
                const float height = Vector3::Dot(to, upward) / depth / up;
                EXPECT_LE(std::abs(height), 1.0f) << name << " leaves the frame's height";
                EXPECT_LE(std::abs(Vector3::Dot(to, right) / depth / side), 1.0f) << name << " leaves its width";
                lowest = std::min(lowest, height);
                highest = std::max(highest, height);
            }
        }
        EXPECT_GT(highest - lowest, 1.0f) << "the boss stands at least half the frame's height";
    }
}

TEST_F(FinalKillTest, ATargetThatLivesThroughTheSequenceLetsTheBattleGoOn)
{
    CloseBoss* boss = Ready();
    ASSERT_NE(boss, nullptr);
    SetCritical(-1.0f);
    boss->Health = Damage();
    ASSERT_TRUE(gun_->CreateSuccessBullet());
    boss->Health += 500.0f; // healed in flight: the hit no longer kills
    ASSERT_TRUE(RunUntilReal([] { return !GameCtrl::Instance().InSuccessBulletAnim(); }, 6.0f));
    EXPECT_TRUE(boss->Alive);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_NE(gun_->CurrentCrossHair(), nullptr) << "the normal crosshair is back";
    Frame();
    EXPECT_TRUE(player_->EnableInput);
    EXPECT_TRUE(player_->EnableShoot);
}

TEST_F(FinalKillTest, ElsewhereOnlyAWeaponThatShowsItStartsItOnTheLastEnemy)
{
    MakeEnemyStage(1);
    SpawnSpec spec;
    spec.type = EnemyNodeType::Static;
    spec.at = Vector3(0, 0, 8);
    spec.path = {Vector3(0, 0, 8)};
    AddSpawn(spec);
    SpawnSpec other = spec;
    other.at = Vector3(4, 0, 9);
    other.path = {other.at};
    AddSpawn(other);
    StartFirstWave();
    PlayerCharacterController* player = Player();
    ASSERT_NE(player, nullptr);
    Weapon* gun = GunOf(player);
    ASSERT_EQ(Enemies().size(), 2u);
    for (EnemyBase* enemy : Enemies()) {
        enemy->Health = 1.0f;
    }
    EXPECT_FALSE(gun->CreateSuccessBullet()) << "not the last enemy";
    EnemyBase* aside = Enemies().back()->GetTransform()->Position().x > 1.0f ? Enemies().back() : Enemies().front();
    aside->Hit(10.0f, 1.0f, DamageSource::Bullet, BoneOf(aside, BonesGroupType::Body), Vector3::zero, Vector3::zero);
    ASSERT_TRUE(EnemyCtrl::Instance().IsLastEnemy());
    EXPECT_EQ(gun->CreateSuccessBullet(), gun->ShowsSuccessBullet())
        << "the last enemy, certain to die: only the weapon's flag decides";
}

} // namespace
} // namespace battletest
