// The weapon: the damage rule, bullets (the nearer hit, the lifetime, the end of the very last bullet), grenades
// (the arc, the first contact, the blast), the shoot kick, crosshairs that cannot be made, the rest sway, and the
// lobby's preview figure.

#include "tests/battle/support/BattleStageTest.h"

#include "battle/player/PlayerCharacterController.h"
#include "battle/player/PlayerCtrl.h"
#include "battle/player/ViewPlayerController.h"
#include "battle/view/camera/CameraMgr.h"
#include "battle/weapon/CameraShake.h"
#include "battle/weapon/DamageRule.h"
#include "battle/weapon/Grenade.h"
#include "battle/weapon/NormalBullet.h"
#include "battle/weapon/PlayerWeaponManager.h"
#include "battle/weapon/Weapon.h"
#include "engine/anim/Animator.h"
#include "engine/anim/RuntimeAnimatorController.h"
#include "engine/base/Random.h"
#include "engine/camera/CameraNoise.h"
#include "engine/physics/Collider.h"
#include "engine/resources/PoolManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/config/rows/WeaponConfig.h"
#include "game/rules/WeaponCtrl.h"
#include "platform/assets/PrefabName.h"

namespace battletest {
namespace {

using namespace Tarnwood;
using engine::Vector2;
using engine::Vector3;

class WeaponTest : public BattleStageTest
{
protected:
    PlayerCharacterController* Ready(int weaponId)
    {
        MakeStage(1);
        Equip(weaponId);
        AddNode(1, 0, ArriveActionType::Prepare, Vector3(0, 0, 0));
        PlayerCharacterController* player = StartBattle();
        EXPECT_TRUE(WaitForWave());
        return player;
    }
    NormalBullet* Fire(Weapon* gun, const Vector3& from, const Vector3& dir)
    {
        gun->GetTransform()->SetPosition(from);
        gun->ShootPos()->SetPosition(from);
        gun->ShootPos()->SetForward(dir);
        const int before = gun->AliveBulletCount();
        gun->Shoot(from + dir * 10.0f, false);
        EXPECT_EQ(gun->AliveBulletCount(), before + gun->Config()->bulletCount);
        const std::vector<BulletBase*> bullets = gun->AliveBullets();
        return bullets.empty() ? nullptr : dynamic_cast<NormalBullet*>(bullets.back());
    }
};

TEST_F(WeaponTest, ACriticalHitNeedsADrawAtMostTheChanceSoNoChanceStillMakesOneInAHundred)
{
    struct Case
    {
        float cri;
        int low, high; // critical hits in 10,000 draws
    };
    for (const Case& c : {Case{0, 60, 140}, Case{50, 4900, 5300}, Case{99, 10000, 10000}, Case{150, 10000, 10000}}) {
        engine::Random::InitState(7);
        int critical = 0;
        for (int i = 0; i < 10000; ++i) {
            critical += DamageRule::RollCritical(c.cri) ? 1 : 0;
        }
        EXPECT_GE(critical, c.low) << c.cri;
        EXPECT_LE(critical, c.high) << c.cri;
    }
    EXPECT_EQ(DamageRule::RollMulti(100.0f, 1.8f), 1.8f);
}

TEST_F(WeaponTest, ABulletStopsAtTheNearerOfTwoCollidersInOneStepAndAWallConsumesIt)
{
    PlayerCharacterController* player = Ready(102); // a pistol bullet flies 140 m/s: 4.7 m a frame
    engine::GameObject* near = AddBox("Near", "DieEnemy", Vector3(0, 1, 11), Vector3(1, 1, 0.2f));
    engine::GameObject* far = AddBox("Far", "DieEnemy", Vector3(0, 1, 12.5f), Vector3(1, 1, 0.2f));
    NormalBullet* bullet = Fire(GunOf(player), Vector3(0, 1, 9), Vector3::forward);
    ASSERT_NE(bullet, nullptr);
    int ended = 0;
    auto track = bullet->OnBulletDestroy;
    bullet->OnBulletDestroy = [&, track](BulletBase* b) {
        ++ended;
        track(b);
    };
    Frame();
    ASSERT_FALSE(bullet->Alive);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(bullet->LastHit().collider->GetGameObject(), near);
    EXPECT_TRUE(engine::PoolManager::Instance().IsParked(bullet->GetGameObject()));
    EXPECT_EQ(GunOf(player)->AliveBulletCount(), 0);
    (void)far;

    NormalBullet* second = Fire(GunOf(player), Vector3(0, 1, 9), Vector3::right); // into the right wall
    ASSERT_NE(second, nullptr);
    Run(0.1f);
    EXPECT_FALSE(second->Alive);
    EXPECT_EQ(second->LastHit().collider->GetGameObject()->Name(), "WallRight");
}

TEST_F(WeaponTest, ABulletThatMeetsNothingEndsAfterItsLifetime)
{
    PlayerCharacterController* player = Ready(102);
    NormalBullet* bullet = Fire(GunOf(player), Vector3(0, 30, 0), Vector3::up);
    ASSERT_NE(bullet, nullptr);
    const int frames = static_cast<int>(2.0f / kDt); // the pistol bullet's lifetime, 2 s
    for (int i = 0; i < frames - 2; ++i) {
        Frame();
    }
    EXPECT_TRUE(bullet->Alive);
    Run(5 * kDt);
    EXPECT_FALSE(bullet->Alive);
    EXPECT_FALSE(bullet->LastHit().collider);
}

TEST_F(WeaponTest, TheVeryLastShotMarksEveryPelletAndEachEndRaisesTheBulletsUsedUp)
{
    PlayerCharacterController* player = Ready(301); // 7 pellets
    Weapon* gun = GunOf(player);
    gun->CurrentAmmo = 2;
    gun->CurrentTotalAmmo = 2;
    Fire(gun, Vector3(0, 1, 0), Vector3::forward);
    Run(0.2f);
    EXPECT_EQ(EventCount("Event_Game_BulletUseOut"), 0) << "not the last bullet yet";
    Fire(gun, Vector3(0, 1, 0), Vector3::forward);
    EXPECT_EQ(gun->CurrentTotalAmmo, 0);
    Run(1.5f);
    EXPECT_EQ(EventCount("Event_Game_BulletUseOut"), 7);

    // Bullets given back by the weapon's disposal end without it.
    gun->CurrentAmmo = gun->CurrentTotalAmmo = 1;
    Fire(gun, Vector3(0, 30, 0), Vector3::up);
    PlayerCtrl::Instance().Dispose();
    Run(1.5f);
    EXPECT_EQ(EventCount("Event_Game_BulletUseOut"), 7);
}

TEST_F(WeaponTest, AGrenadeFliesItsArcAndExplodesAtTheFirstContactBlastingLivingBonesInReach)
{
    MakeStage(1);
    AddBox("Wall", "Env", Vector3(0, 1, 6), Vector3(4, 4, 0.4f));
    AddBox("Bone", "DieEnemy", Vector3(1.5f, 0.5f, 5.2f), Vector3(0.3f, 0.3f, 0.3f));
    AddBox("DeadBone", "Enemy", Vector3(-1.5f, 0.5f, 5.2f), Vector3(0.3f, 0.3f, 0.3f));
    AddBox("FarBone", "DieEnemy", Vector3(0, 0.5f, 14), Vector3(0.3f, 0.3f, 0.3f));
    engine::GameObject* go = engine::PoolManager::Instance().Get(PrefabName::grenade);
    Grenade* grenade = go->GetComponent<Grenade>();
    ASSERT_NE(grenade, nullptr);
    const Vector3 start(0, 1.5f, 0);
    const Vector3 dir = Vector3(0, 1, 3).Normalized();
    int hits = 0;
    grenade->StartMove(start, dir, [&](MissileBase* m) {
        ++hits;
        EXPECT_EQ(m, grenade);
    });
    Frame();
    const float t = grenade->MoveTime();
    const Vector3 expected = start + dir * (15.0f * t) + Vector3(0, -4.9f * t * t, 0);
    EXPECT_LT(Vector3::Distance(grenade->GetTransform()->Position(), expected), 1e-4f);
    ASSERT_TRUE(RunUntil([&] { return hits == 1; }, 2.0f));
    EXPECT_LT(grenade->GetTransform()->Position().z, 6.5f) << "stopped by the wall";
    EXPECT_TRUE(engine::PoolManager::Instance().IsParked(go));
    EXPECT_EQ(grenade->LastBlastCount(), 1) << "only living bones within its 5 m";
    Frame();
    EXPECT_EQ(sounds_.Count("explosion_grenade"), 1);
}

TEST_F(WeaponTest, TheShootKickRaisesThePitchByTheCurvesChangeAndRollsUntilItEnds)
{
    WeaponConfig config;
    config.frequency = 10.0f;
    config.amplitude = 0.8f;
    config.shakeOffset = 2.0f;
    config.shakeTime = 0.3f;
    CameraShake shake;
    shake.Init(config, engine::AnimationCurve::Linear(0, 0, 1, 1));
    shake.StartShootShake();
    float raised = 0.0f;
    for (int i = 0; i < 4; ++i) { // the first half, 0.15 s
        shake.Update(0.0375f);
        raised -= shake.CameraShootShakeOffset().x;
        EXPECT_NEAR(shake.CameraShootShakeOffset().x, -2.0f * 0.0375f / 0.15f, 1e-4f) << "this frame's change";
        EXPECT_LE(std::abs(shake.CameraShootShakeOffset().z), 0.8f);
    }
    EXPECT_NEAR(raised, 2.0f, 1e-4f);
    shake.Update(0.1f);
    EXPECT_EQ(shake.CameraShootShakeOffset().x, 0.0f) << "the second half raises nothing";
    EXPECT_TRUE(shake.Enabled());
    shake.Update(0.06f);
    EXPECT_FALSE(shake.Enabled());
    EXPECT_EQ(shake.CameraShootShakeOffset().z, 0.0f);
}

TEST_F(WeaponTest, ACrosshairThatCannotBeMadeIsLoggedOnceAndItsActionsStillRun)
{
    Weapon* gun = engine::GameObject::Create("Bare")->AddComponent<Weapon>(); // names no crosshair
    gun->Init(WeaponCtrl::Instance().GetWeaponData(102));
    int opened = 0, closed = 0, shown = 0;
    gun->OpenMirror({}, [&] { ++opened; });
    gun->ShowNormalCrossHair([&] { ++closed; }, [&] { ++shown; });
    gun->OpenMirror({}, [&] { ++opened; });
    gun->HideCrossHair([&] { ++closed; });
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(log_->Texts(engine::LogLevel::Error).size(), 2u) << "once for each crosshair";
}

TEST_F(WeaponTest, TheScopeSwaysOnlyAfterTheFingerHasRestedTwoSeconds)
{
    PlayerCharacterController* player = Ready(102);
    engine::CameraNoise* noise = CameraMgr::Instance()->AimNoise();
    ASSERT_NE(noise, nullptr);
    Frame([&] { Press(Centre()); });
    Frame([&] { Lift(Centre()); });
    Run(1.5f);
    Frame([&] { Press(Centre()); }); // touched and moved again within 2 s
    Frame([&] { Move(Centre() + Vector2(30, 0)); });
    Frame([&] { Lift(Centre() + Vector2(30, 0)); });
    Run(1.8f);
    EXPECT_NEAR(noise->AmplitudeGain(), 0.35f, 1e-3f) << "the moving sway, no rest sway";
    Run(1.0f);
    EXPECT_GT(noise->AmplitudeGain(), 0.4f) << "two seconds after the lift the rest sway grows";
    EXPECT_TRUE(GunOf(player)->InMirrorShake());
    Frame([&] { Press(Centre()); });
    Frame([&] { Move(Centre() + Vector2(-30, 0)); });
    EXPECT_FALSE(GunOf(player)->InMirrorShake()) << "moving replaces it with the moving sway";
    Run(0.7f);
    EXPECT_NEAR(noise->AmplitudeGain(), 0.35f, 1e-3f);
}

TEST_F(WeaponTest, TheLobbyFigureSwapsItsWeaponAndPoseOnlyForAnotherWeapon)
{
    engine::GameObject* go = engine::PoolManager::Instance().Get("Prefabs/Models/Player/Player_Bow");
    ASSERT_NE(go, nullptr);
    ViewPlayerController* view = go->GetComponent<ViewPlayerController>();
    ASSERT_NE(view, nullptr);
    view->ChangeWeapon(WeaponCtrl::Instance().GetWeaponData(102));
    Weapon* pistol = view->WeaponManager()->CurrentWeapon();
    ASSERT_NE(pistol, nullptr);
    EXPECT_EQ(pistol->GetTransform()->Parent(), view->RightHand());
    EXPECT_EQ(view->Animator()->GetRuntimeAnimatorController(), pistol->ViewAnimController());
    EXPECT_EQ(pistol->CurrentAmmo, 12) << "initialised like a battle weapon";
    view->ChangeWeapon(WeaponCtrl::Instance().GetWeaponData(102));
    EXPECT_EQ(view->WeaponManager()->CurrentWeapon(), pistol);

    view->ChangeWeapon(WeaponCtrl::Instance().GetWeaponData(401));
    Weapon* rifle = view->WeaponManager()->CurrentWeapon();
    ASSERT_NE(rifle, nullptr);
    EXPECT_NE(rifle, pistol);
    EXPECT_TRUE(engine::PoolManager::Instance().IsParked(pistol->GetGameObject()));
    EXPECT_EQ(view->Animator()->GetRuntimeAnimatorController(), rifle->ViewAnimController());
    EXPECT_EQ(rifle->CurrentCrossHair(), nullptr) << "never fired, no crosshair";

    view->Dispose();
    EXPECT_EQ(view->CurrentWeaponId(), -1);
    EXPECT_TRUE(engine::PoolManager::Instance().IsParked(go));
    EXPECT_TRUE(engine::PoolManager::Instance().IsParked(rifle->GetGameObject()));
}

} // namespace
} // namespace battletest
