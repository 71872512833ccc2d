// The player character's controls and body: turning by drag, hits and death, healing, the turn to a weak point,
// grenades and the HUD's scope button.

#include "tests/battle/support/BattleStageTest.h"

#include "battle/player/PlayerCharacterController.h"
#include "battle/player/PlayerCtrl.h"
#include "battle/player/PlayerEnvBehavior.h"
#include "battle/view/fx/UIClawFx.h"
#include "battle/view/fx/UIPlayerHitCtrl.h"
#include "battle/view/fx/UIPlayerHitFx_New.h"
#include "battle/weapon/MissileBase.h"
#include "battle/weapon/Weapon.h"
#include "core/events/EventDispatcher.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "game/flow/GameCtrl.h"
#include "game/player/PlayerMgr.h"

#include <cmath>

namespace battletest {
namespace {

using namespace Tarnwood;
using engine::Vector2;
using engine::Vector3;

// Puts a player at a stop and then feeds it touches, hits and events, reading the result from the
// character itself. Stage and weapon are chosen before the battle starts.
class PlayerControlTest : public BattleStageTest
{
protected:
    // A battle on stage 1 with the pistol at a stop facing north, with another stop 6 m on.
    PlayerCharacterController* AtFirstStop(float health = 100.0f)
    {
        MakeStage(1, health);
        Equip(102);
        AddNode(1, 0, ArriveActionType::Prepare, Vector3(0, 0, 0));
        // The second stop faces 90 degrees, so a test can tell a turn counted from the stop's
        // facing from one counted from north.
        AddNode(1, 1, ArriveActionType::Prepare, Vector3(0, 0, 6), 90.0f);
        PlayerCharacterController* player = StartBattle();
        EXPECT_TRUE(WaitForWave());
        return player;
    }
    // For events without a payload. The tests check right after raising one, so listeners are
    // expected to have acted when this returns.
    void Raise(EnumEventType type) { EventDispatcher::Instance().TriggerEvent(BaseEventArgs(type)); }
};

TEST_F(PlayerControlTest, DragsTurnByPixelsTimesFrameTimeTimesBothSensitivities)
{
    struct Case
    {
        float setting;
        float dx, dy; // pixels a frame
        float dt;
    };
    // The last case has a frame of 0.1 s, which is cut to 0.034: 3 * 50 * 0.034 * 3.2 = 16.32
    // degrees, where the full time would give 48.
    const Case cases[] = {{1.0f, 40, 0, kDt}, {2.0f, -30, 20, kDt}, {1.0f, 50, 0, 0.1f}};
    PlayerCharacterController* player = AtFirstStop();
    for (const Case& c : cases) {
        PlayerMgr::Instance().SetSensitivity(c.setting);
        Frame([&] { Press(Centre()); });
        // Read after the press, so only the moves that follow are measured. The cases run on one
        // player and start from wherever the last one left the view.
        const float yaw0 = player->CurrentPlayerRotate();
        const float pitch0 = player->CurrentCamRotate();
        for (int i = 1; i <= 3; ++i) {
            // Touch positions are absolute, so the offset grows with i to give the same step on
            // each frame.
            Frame([&] { Move(Centre() + Vector2(c.dx * i, c.dy * i)); }, c.dt);
        }
        // Lifted where the last move ended, so lifting adds no turn of its own.
        Frame([&] { Lift(Centre() + Vector2(c.dx * 3, c.dy * 3)); });
        const float t = std::min(c.dt, 0.034f); // a long frame turns as if it lasted 0.034 s
        EXPECT_NEAR(player->CurrentPlayerRotate() - yaw0, 3 * c.dx * t * 3.2f * c.setting, 1e-3f) << c.setting;
        // The sign is reversed: dragging up lowers the pitch angle, and a negative pitch looks up.
        EXPECT_NEAR(player->CurrentCamRotate() - pitch0, -3 * c.dy * t * 2.6f * c.setting, 1e-3f) << "up looks up";
        EXPECT_NEAR(player->CameraLocalEulerInput().x, player->CurrentCamRotate(), 1e-5f);
        // Euler angles may come back as 350 where the yaw says -10; the remainder by 360 makes the
        // two equal.
        EXPECT_NEAR(std::remainder(player->GetTransform()->EulerAngles().y - player->CurrentPlayerRotate(), 360.0f), 0,
                    1e-2f);
    }
    // A finger held still turns nothing.
    const float yaw = player->CurrentPlayerRotate();
    Frame([&] { Press(Centre()); });
    Frame([&] { Move(Centre()); });
    Frame();
    EXPECT_EQ(player->CurrentPlayerRotate(), yaw);
}

TEST_F(PlayerControlTest, TheYawStopsAtItsLimitAndTheLimitsStartAfreshAtEachStop)
{
    PlayerCharacterController* player = AtFirstStop();
    // Far more than the limit needs, so the view must be stopped by it and not by the end of the
    // drag.
    Drag(Vector2(3000, 0), 10);
    EXPECT_FLOAT_EQ(player->CurrentPlayerRotate(), 89.0f);
    EXPECT_NEAR(player->GetTransform()->EulerAngles().y, 89.0f, 1e-2f);
    Drag(Vector2(200, 0), 2);
    EXPECT_NEAR(player->GetTransform()->EulerAngles().y, 89.0f, 1e-2f) << "past the limit nothing turns";

    GameCtrl::Instance().StartNextWave();
    ASSERT_TRUE(WaitForWave(4.0f));
    // The yaw counts from the stop's facing, so it is 0 again although the body now faces 90
    // degrees.
    EXPECT_EQ(player->CurrentPlayerRotate(), 0.0f);
    EXPECT_NEAR(player->GetTransform()->EulerAngles().y, 90.0f, 1e-2f);
    Drag(Vector2(3000, 0), 10);
    // 90 + 89 = 179.
    EXPECT_NEAR(player->GetTransform()->EulerAngles().y, 179.0f, 1e-2f) << "89 degrees from the new facing";
}

TEST_F(PlayerControlTest, HitsCostHealthTheLowHealthLoopStartsAtAThirdAndDeathComesOnce)
{
    PlayerCharacterController* player = AtFirstStop(100.0f);
    engine::Transform* arms = player->Animator()->GetTransform();
    // Kept from before the hits, as the sinking after death is measured against it.
    const Vector3 rest = arms->LocalPosition();
    TakeEvents();

    // 100 - 67 = 33, just under a third of 100 (33.33), so the low health loop must be running.
    player->Hit(67.0f, ClawDirection::Center, Vector3(0, 0, 5), true);
    Frame();
    EXPECT_FLOAT_EQ(player->Health(), 33.0f);
    EXPECT_TRUE(player->InLowHealthAudio()) << "a third of the health left starts the loop";
    EXPECT_FLOAT_EQ(GameCtrl::Instance().GameModel().Hp.Value(), 33.0f);

    // 33 - 50 would be -17; the health is held at 0.
    player->Hit(50.0f, ClawDirection::Center, Vector3(0, 0, 5), true);
    EXPECT_EQ(player->Health(), 0.0f) << "an overkill leaves exactly 0";
    EXPECT_FALSE(player->Alive());
    EXPECT_FALSE(player->InLowHealthAudio());
    // The third hit must leave no trace, so the counts below stay at two.
    player->Hit(10.0f, ClawDirection::Center, Vector3(0, 0, 5), true);
    Frame();
    EXPECT_EQ(EventCount("Event_Game_PlayerHit"), 2) << "hits on the dead are ignored";
    EXPECT_EQ(sounds_.Count("playerHit"), 2);
    EXPECT_EQ(sounds_.Count("playerLowHealth"), 1);
    // Either of two death sounds may be picked, so their sum is checked.
    EXPECT_EQ(sounds_.Count("playerDeath_1") + sounds_.Count("playerDeath_2"), 1);

    // Gives the sinking time to finish before the height is read.
    Run(2.2f);
    EXPECT_NEAR(arms->LocalPosition().y, rest.y - 0.6f, 1e-3f) << "the rig sinks out of view";
    const float yaw = player->CurrentPlayerRotate();
    Drag(Vector2(300, 0), 4);
    EXPECT_EQ(player->CurrentPlayerRotate(), yaw) << "the dead turn nothing";
}

TEST_F(PlayerControlTest, AShotFromTheRightMarksTheRightFromBehindTheLeftAndAClawItsOwnQuarter)
{
    PlayerCharacterController* player = AtFirstStop(1000.0f);
    UIPlayerHitCtrl& overlay = UIPlayerHitCtrl::Instance();
    // The player faces +z, so this source lies about 11 degrees ahead of straight right.
    player->Hit(1.0f, ClawDirection::Center, Vector3(5, 0, 1), false);
    ASSERT_NE(overlay.HitFx(), nullptr);
    EXPECT_NE(overlay.HitFx()->ShootMark(ClawDirection::Right), nullptr);
    EXPECT_EQ(overlay.HitFx()->ShootMark(ClawDirection::Left), nullptr);
    // With x = 0 the source is neither left nor right, and the tie goes to the left. Its height
    // plays no part in that.
    player->Hit(1.0f, ClawDirection::Center, Vector3(0, 3, -5), false); // exactly 90 degrees from the right
    EXPECT_NE(overlay.HitFx()->ShootMark(ClawDirection::Left), nullptr);
    // Compared as a difference, since the root may already have children before the claw.
    const int claws = overlay.HitFx()->ClawRoot()->ChildCount();
    player->Hit(1.0f, ClawDirection::TopLeft, Vector3(0, 0, 5), true);
    EXPECT_EQ(overlay.HitFx()->ClawRoot()->ChildCount(), claws + 1);
}

TEST_F(PlayerControlTest, WithoutTheHitOverlayAHitStillCostsHealthAndFlashesTheSleeves)
{
    PlayerCharacterController* player = AtFirstStop();
    // Switched off before the first hit, so the overlay's effect is never made and stays null
    // below.
    GameCtrl::Instance().GameModel().EnablePlayHitUIFx = false;
    // The flag includes inactive children, so a hidden sleeve is counted too.
    const std::vector<PlayerEnvBehavior*> sleeves =
        player->GetGameObject()->GetComponentsInChildren<PlayerEnvBehavior>(true);
    ASSERT_EQ(sleeves.size(), 2u);
    player->Hit(10.0f, ClawDirection::Left, Vector3(0, 0, 5), false);
    EXPECT_EQ(player->Health(), 90.0f);
    EXPECT_EQ(UIPlayerHitCtrl::Instance().HitFx(), nullptr);
    EXPECT_TRUE(sleeves[0]->Flashing());
    Run(0.7f);
    EXPECT_FALSE(sleeves[0]->Flashing());
}

TEST_F(PlayerControlTest, HealingFillsTheHealthShowsItsEffectAndStopsTheLowHealthLoop)
{
    PlayerCharacterController* player = AtFirstStop();
    EXPECT_FALSE(player->EnableUseTreat()) << "not offered at full health";
    // Leaves 20 of 100, under a third, so the healing has a running loop to stop.
    player->Hit(80.0f, ClawDirection::Center, Vector3(0, 0, 5), true);
    EXPECT_TRUE(player->EnableUseTreat());
    Raise(EnumEventType::Event_Game_UseTreat);
    EXPECT_EQ(player->Health(), 100.0f);
    EXPECT_FLOAT_EQ(GameCtrl::Instance().GameModel().Hp.Value(), 100.0f);
    EXPECT_FALSE(player->InLowHealthAudio());
    EXPECT_NE(player->RecoverFx(), nullptr);
    Raise(EnumEventType::Event_Game_UseTreat); // at full health it still shows and sounds
    Frame();
    EXPECT_EQ(sounds_.Count("addHp"), 2);

    // Kills the healed player, so the next treatment meets a dead one.
    player->Hit(500.0f, ClawDirection::Center, Vector3(0, 0, 5), true);
    Raise(EnumEventType::Event_Game_UseTreat);
    EXPECT_EQ(player->Health(), 0.0f) << "the dead are not healed";
}

// The same view is expected from the ground and from a stop 3 m up, which fails if the turn is
// worked out from the ground and not from the eyes.
TEST_F(PlayerControlTest, AWeakPointTurnsTheViewToItInHalfASecondWhateverTheStopsHeight)
{
    for (const float height : {0.0f, 3.0f}) {
        const int stage = height == 0.0f ? 1 : 2;
        // Takes back what the last pass's arrival switched on, so the wait below is for the
        // arrival of this pass.
        GameCtrl::Instance().DisableEnemyAction();
        MakeStage(stage);
        Equip(102);
        AddNode(stage, 0, ArriveActionType::Prepare, Vector3(0, height, 0));
        PlayerCharacterController* player = StartBattle();
        ASSERT_TRUE(WaitForWave());
        engine::GameObject* point = engine::GameObject::Create("WeakPoint");
        const float eyes = height + 1.6f;
        // The ground distance is sqrt(25 + 25) = sqrt(50), and the point lies equally far above
        // the eyes, hence 45 degrees up; x = z gives 45 to the right.
        point->GetTransform()->SetPosition(Vector3(5, eyes + std::sqrt(50.0f), 5)); // 45 degrees right and up
        // The same event with a number for its payload: it must neither turn the view nor take the
        // input away.
        EventDispatcher::Instance().TriggerEvent(EventArgsOne<int>(EnumEventType::Event_Boss_ShowWeakPoint, 3));
        EXPECT_TRUE(player->EnableInput) << "a payload without a transform is ignored";
        EventDispatcher::Instance().TriggerEvent(EventArgsOne<engine::Ref<engine::Transform>>(
            EnumEventType::Event_Boss_ShowWeakPoint, engine::Ref<engine::Transform>(point->GetTransform())));
        EXPECT_FALSE(player->EnableInput);
        // A little longer than the half second of the turn, so the angles are final and the input
        // is back.
        Run(0.6f);
        EXPECT_NEAR(player->CurrentPlayerRotate(), 45.0f, 0.05f) << height;
        EXPECT_NEAR(player->CurrentCamRotate(), -45.0f, 0.05f) << height;
        EXPECT_TRUE(player->EnableInput);
        // The player's side is disposed first, then the root above the player is destroyed at
        // once, so the next pass does not find two players in the scene.
        PlayerCtrl::Instance().Dispose();
        engine::Object::DestroyImmediate(player->GetTransform()->Parent()->GetGameObject());
    }
}

TEST_F(PlayerControlTest, TheFinalKillShotTakesInputAndHoldToFire)
{
    PlayerCharacterController* player = AtFirstStop();
    Raise(EnumEventType::Event_Game_CreateSuccessBullet);
    EXPECT_FALSE(player->EnableInput);
    EXPECT_FALSE(player->EnableShoot);
}

TEST_F(PlayerControlTest, AGrenadeIsThrownFromAStopAndAThrowFromAReloadReturnsToIt)
{
    PlayerCharacterController* player = AtFirstStop();
    EXPECT_TRUE(player->EnableUseGrenade());
    Raise(EnumEventType::Event_Game_ThrowGrenade);
    EXPECT_EQ(player->CurrentState(), PlayerBehaviorState::Throw);
    EXPECT_FALSE(player->EnableUseGrenade()) << "not while throwing";
    // The grenade appears in the hand only part of the way into the throw, not at the event.
    ASSERT_TRUE(RunUntil([&] { return player->CurrentMissile() != nullptr; }, 0.5f));
    EXPECT_EQ(player->CurrentMissile()->GetTransform()->Parent(), player->ThrowRoot());
    // No longer held but still alive, so from here it is found through the missile count.
    ASSERT_TRUE(RunUntil([&] { return player->CurrentMissile() == nullptr; }, 1.0f));
    EXPECT_EQ(player->AliveMissileCount(), 1) << "in flight";
    ASSERT_TRUE(RunUntil([&] { return player->CurrentState() == PlayerBehaviorState::Idle; }, 1.0f));
    EXPECT_EQ(GunOf(player)->GetTransform()->Parent(), player->RightWeaponRoot()) << "the weapon is back in hand";
    ASSERT_TRUE(RunUntil([&] { return player->AliveMissileCount() == 0; }, 3.0f)) << "it exploded";

    Weapon* gun = GunOf(player);
    // Leaves room in the magazine, so the full check at the end shows that the interrupted reload
    // was really completed.
    gun->CurrentAmmo = 1;
    player->Fsm().ChangeState(PlayerBehaviorState::Reload);
    // Some way into the reload, so the throw interrupts one that is under way.
    Run(0.3f);
    Raise(EnumEventType::Event_Game_ThrowGrenade);
    ASSERT_EQ(player->CurrentState(), PlayerBehaviorState::Throw);
    ASSERT_TRUE(RunUntil([&] { return player->CurrentState() != PlayerBehaviorState::Throw; }, 2.0f));
    // The throw goes back to the state it came from; a return to idle would leave the weapon
    // unloaded.
    EXPECT_EQ(player->CurrentState(), PlayerBehaviorState::Reload);
    ASSERT_TRUE(RunUntil([&] { return player->CurrentState() == PlayerBehaviorState::Idle; }, 3.0f));
    EXPECT_TRUE(gun->IsAmmoFull());

    GameCtrl::Instance().StartNextWave();
    // Long enough to have left the stop and too short to reach the next one, so the player is
    // still running.
    Run(1.2f);
    EXPECT_FALSE(player->EnableUseGrenade()) << "not on the run";
    Raise(EnumEventType::Event_Game_ThrowGrenade);
    EXPECT_NE(player->CurrentState(), PlayerBehaviorState::Throw);
}

TEST_F(PlayerControlTest, TheHudsScopeButtonOpensOnlyFromIdleAndClosesOnlyFromAim)
{
    MakeStage(6); // a sniper stage: the sniper rifle offers the scope
    Equip(401);
    AddNode(6, 0, ArriveActionType::Prepare, Vector3(0, 0, 0));
    PlayerCharacterController* player = StartBattle();
    ASSERT_TRUE(WaitForWave());
    EXPECT_TRUE(GameCtrl::Instance().EnableOpenMirror());
    // Clears the record: opening makes the count 1, closing 2, and the ignored click at the end
    // must leave it at 2.
    TakeEvents();

    Raise(EnumEventType::Event_Game_Page_ClickOpenMirrorBtn);
    EXPECT_EQ(player->CurrentState(), PlayerBehaviorState::Aim);
    EXPECT_EQ(player->MirrorMode(), MirrorMode::Open);
    EXPECT_EQ(player->Animator()->GetFloat("ShootTypeValue"), 1.0f);
    EXPECT_EQ(EventCount("Event_Game_Page_MirrorStateChanged"), 1);
    ASSERT_TRUE(RunUntil([&] { return player->MirrorState() == MirrorState::Opened; }, 1.0f));
    // With the scope open, turning uses the weapon's own scope sensitivity.
    EXPECT_FLOAT_EQ(player->HorizontalSpeed(), GunOf(player)->TouchSensitivity_Mirror().x);

    // The same event as for opening; the state the player is in decides what it does.
    Raise(EnumEventType::Event_Game_Page_ClickOpenMirrorBtn);
    EXPECT_EQ(player->CurrentState(), PlayerBehaviorState::CloseMirror);
    // The mode drops at once, while the closing state still has to play out before the player is
    // idle.
    EXPECT_EQ(player->MirrorMode(), MirrorMode::None);
    ASSERT_TRUE(RunUntil([&] { return player->CurrentState() == PlayerBehaviorState::Idle; }, 1.5f));
    EXPECT_TRUE(player->EnableShoot);

    player->Fsm().ChangeState(PlayerBehaviorState::Reload);
    Raise(EnumEventType::Event_Game_Page_ClickOpenMirrorBtn);
    EXPECT_EQ(player->CurrentState(), PlayerBehaviorState::Reload) << "nothing from another state";
    EXPECT_EQ(player->MirrorMode(), MirrorMode::None);
    EXPECT_EQ(EventCount("Event_Game_Page_MirrorStateChanged"), 2);
}

} // namespace
} // namespace battletest
