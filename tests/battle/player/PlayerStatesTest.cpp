// The player's behaviour states: hold-to-fire and fire-on-release through their states, the empty gun, the scope,
// reloads (whole clips, shell by shell, an empty reserve), and the win.

#include "tests/battle/support/BattleStageTest.h"

#include "battle/player/PlayerCharacterController.h"
#include "battle/weapon/Weapon.h"
#include "core/events/EventDispatcher.h"
#include "engine/scene/GameObject.h"
#include "game/flow/GameCtrl.h"

namespace battletest {
namespace {

using namespace Tarnwood;
using engine::Vector2;
using engine::Vector3;

class PlayerStatesTest : public BattleStageTest
{
protected:
    // A battle with `weaponId` at a stop facing a target 8 m ahead at eye height, and another stop behind.
    PlayerCharacterController* Ready(int weaponId, int stageId = 1)
    {
        // The stage, the weapon and the nodes have to be in place before StartBattle, which builds
        // the player from them.
        MakeStage(stageId);
        Equip(weaponId);
        AddNode(stageId, 0, ArriveActionType::Prepare, Vector3(0, 0, 0));
        // A second stop, so that StartNextWave leads to a run and not to a turn on the spot.
        AddNode(stageId, 1, ArriveActionType::Prepare, Vector3(0, 0, 4));
        target_ = AddBox("Target", "DieEnemy", Vector3(0, 1.6f, 8), Vector3(1, 1, 0.4f));
        PlayerCharacterController* player = StartBattle();
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and
        // cannot be used in a function that returns a pointer.
        EXPECT_TRUE(WaitForWave());
        Frame();
        // Hold-to-fire guns need something under the aim to shoot, so the tests rely on this
        // before they press.
        EXPECT_TRUE(player->Aimed);
        return player;
    }
    // Holds a finger on the screen's centre for `seconds`, then lifts it.
    void Hold(float seconds)
    {
        // Press and lift happen in separate frames, with the held time run between them, so the
        // controller gets to see the finger down.
        Frame([&] { Press(Centre()); });
        Run(seconds);
        Frame([&] { Lift(Centre()); });
    }
    // Raises the success event directly, so a test can win at an exact frame without killing an
    // enemy.
    void Win() { EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_Success)); }

    // Set by Ready. A test may destroy it to leave the aim empty.
    engine::GameObject* target_ = nullptr;
};

TEST_F(PlayerStatesTest, HoldingOnATargetFiresOncePerShootPassAndLiftingGoesBackToIdle)
{
    PlayerCharacterController* player = Ready(102); // 0.24 s a shot
    Weapon* gun = GunOf(player);
    Frame([&] { Press(Centre()); });
    // The press is registered in this frame, and the change to Shoot comes in the next one.
    EXPECT_EQ(player->CurrentState(), PlayerBehaviorState::Idle);
    Frame();
    EXPECT_EQ(player->CurrentState(), PlayerBehaviorState::Shoot);
    Run(1.2f);
    // 1.2 s at 0.24 s a shot gives five shots, or six when the first one, fired on entering the
    // state, is counted on top.
    EXPECT_GE(12 - gun->CurrentAmmo, 5);
    EXPECT_LE(12 - gun->CurrentAmmo, 6);
    EXPECT_EQ(GameCtrl::Instance().GameModel().CurBulletNum.Value(), gun->CurrentAmmo);
    // The total includes the clip, so the reserve shown is the total minus the clip. After five
    // shots that is 60 - 7 = 53, the same as 65 - 12 at the start, because a shot lowers both
    // numbers.
    EXPECT_EQ(GameCtrl::Instance().GameModel().MaxBulletNum.Value(), 65 - 12);
    Frame([&] { Lift(Centre()); });
    // Lifting does not cut the current shot short, so the return to Idle may take a few frames.
    ASSERT_TRUE(RunUntil([&] { return player->CurrentState() == PlayerBehaviorState::Idle; }, 0.5f));
    const int left = gun->CurrentAmmo;
    Run(0.5f);
    EXPECT_EQ(gun->CurrentAmmo, left);

    engine::Object::DestroyImmediate(target_); // nothing aimed: holding fires nothing
    // 0.6 s would be long enough for at least two shots if the gun fired without a target.
    Hold(0.6f);
    EXPECT_EQ(gun->CurrentAmmo, left);
}

TEST_F(PlayerStatesTest, AHoldToFireGunWithNothingLeftClicksOnceASecondAndNeverShoots)
{
    PlayerCharacterController* player = Ready(102);
    Weapon* gun = GunOf(player);
    // The total counts the rounds in the clip as well, so both must be zero for the gun to have
    // nothing left.
    gun->CurrentAmmo = gun->CurrentTotalAmmo = 0;
    Run(1.1f); // more than the click interval since the start
    sounds_.Clear();
    bool shot = false;
    Frame([&] { Press(Centre()); });
    for (int i = 0; i < 75; ++i) { // 2.5 s
        Frame();
        // The state is sampled in every frame, so even a single frame in Shoot would be caught.
        shot = shot || player->CurrentState() == PlayerBehaviorState::Shoot;
    }
    // 75 frames at 30 a second last 2.5 s. One click at the press and one a second later and again
    // after two seconds make three.
    EXPECT_EQ(sounds_.Count("gunEmpty"), 3);
    EXPECT_FALSE(shot);
}

TEST_F(PlayerStatesTest, AClipThatRunsOutWhileHeldReloadsAndFiresOn)
{
    PlayerCharacterController* player = Ready(102);
    Weapon* gun = GunOf(player);
    // Only the clip is shortened and the total stays at 65. The two shots bring it to 63, and the
    // reload leaves it there, since it just moves rounds from reserve to clip.
    gun->CurrentAmmo = 2;
    Frame([&] { Press(Centre()); });
    ASSERT_TRUE(RunUntil([&] { return player->CurrentState() == PlayerBehaviorState::Reload; }, 1.0f));
    EXPECT_EQ(gun->CurrentAmmo, 0);
    ASSERT_TRUE(RunUntil([&] { return gun->CurrentAmmo == 12; }, 2.0f)) << "a whole clip after the animation";
    EXPECT_EQ(gun->CurrentTotalAmmo, 63);
    ASSERT_TRUE(RunUntil([&] { return gun->CurrentAmmo < 12; }, 1.0f)) << "still held: firing goes on";
    Frame([&] { Lift(Centre()); });
}

TEST_F(PlayerStatesTest, AFireOnReleaseScopeOpensWhilePressedFiresOnLiftAndClosesAfterItsDelay)
{
    PlayerCharacterController* player = Ready(401, 6); // the sniper rifle: 0.45 s in the scope after a shot
    Weapon* gun = GunOf(player);
    Frame([&] { Press(Centre()); });
    Frame();
    EXPECT_EQ(player->MirrorState(), MirrorState::Opening);
    // Shooting is barred while the scope is still opening, which is what turns an early lift into
    // a cancel.
    EXPECT_FALSE(player->EnableShoot);
    ASSERT_TRUE(RunUntil([&] { return player->MirrorState() == MirrorState::Opened; }, 1.0f));
    // The turning speed follows the scope: the mirror sensitivity while it is open, and the normal
    // one again after it has closed.
    EXPECT_FLOAT_EQ(player->HorizontalSpeed(), gun->TouchSensitivity_Mirror().x);
    Frame([&] { Lift(Centre()); });
    Frame();
    EXPECT_EQ(player->CurrentState(), PlayerBehaviorState::ShootInMirror);
    EXPECT_EQ(gun->CurrentAmmo, 4) << "fired at once";
    EXPECT_EQ(gun->AliveBulletCount(), 1);
    // 0.3 s is short of the 0.45 s the scope stays up after a shot. The wait that follows allows
    // up to 0.6 s in total, so it must start to close within that.
    Run(0.3f);
    EXPECT_EQ(player->MirrorState(), MirrorState::Opened) << "the scope lingers on the shot";
    ASSERT_TRUE(RunUntil([&] { return player->MirrorState() != MirrorState::Opened; }, 0.3f));
    // MirrorMode holds what was asked for and MirrorState how far the scope has got, so the two
    // may differ while it closes.
    EXPECT_EQ(player->MirrorMode(), MirrorMode::Open) << "the scope is still asked for";
    ASSERT_TRUE(RunUntil([&] { return player->CurrentState() == PlayerBehaviorState::Idle; }, 2.0f));
    EXPECT_EQ(player->MirrorState(), MirrorState::None);
    EXPECT_FLOAT_EQ(player->HorizontalSpeed(), gun->TouchSensitivity_Normal().x);

    // Lifting while the scope still opens closes it again without a shot.
    Run(0.3f); // the idle pose
    Frame([&] { Press(Centre()); });
    Frame();
    ASSERT_EQ(player->MirrorState(), MirrorState::Opening);
    Frame([&] { Lift(Centre()); });
    Frame();
    EXPECT_EQ(player->MirrorState(), MirrorState::Closing);
    ASSERT_TRUE(RunUntil([&] { return player->MirrorState() == MirrorState::None; }, 1.5f));
    // Still the four rounds left by the first shot, so the cancelled one cost nothing.
    EXPECT_EQ(gun->CurrentAmmo, 4);
    EXPECT_EQ(player->CurrentState(), PlayerBehaviorState::Idle);
}

TEST_F(PlayerStatesTest, InTheHudScopeAFireOnReleaseGunWithNothingLeftClicksEveryFrame)
{
    PlayerCharacterController* player = Ready(401, 6);
    Weapon* gun = GunOf(player);
    gun->CurrentAmmo = gun->CurrentTotalAmmo = 0;
    // The scope is opened by the button here and not by a touch, so it stays open when the finger
    // lifts.
    EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_Page_ClickOpenMirrorBtn));
    ASSERT_TRUE(RunUntil([&] { return player->MirrorState() == MirrorState::Opened; }, 1.0f));
    Run(0.3f); // the idle pose
    Frame([&] { Press(Centre()); });
    Frame([&] { Lift(Centre()); });
    // Cleared after the lift, so that just the clicks of the next ten frames are counted.
    sounds_.Clear();
    Run(10 * kDt);
    // The lift stays pending because no shot can use it up, so the gun tries again in each frame.
    // A hold-to-fire gun is limited to a click a second.
    EXPECT_EQ(sounds_.Count("gunEmpty"), 10);
    EXPECT_EQ(player->CurrentState(), PlayerBehaviorState::Aim);
    Frame([&] { Press(Centre()); }); // a new touch consumes the lift
    sounds_.Clear();
    Run(5 * kDt);
    EXPECT_EQ(sounds_.Count("gunEmpty"), 0);
}

TEST_F(PlayerStatesTest, AShotSpendsOneBulletWhateverItsPelletsAndAShotgunLoadsShellByShell)
{
    PlayerCharacterController* player = Ready(301); // 7 pellets, 6 shells, 30 in all
    Weapon* gun = GunOf(player);
    Frame([&] { Press(Centre()); });
    ASSERT_TRUE(RunUntil([&] { return gun->CurrentAmmo == 5; }, 0.5f));
    EXPECT_EQ(gun->CurrentTotalAmmo, 29);
    // The seven pellets fly as separate bullets, although the clip and the total each went down by
    // one.
    EXPECT_EQ(gun->AliveBulletCount(), 7);
    // From five shells to two is three more shots while held, which brings the total from 29 to
    // 26.
    ASSERT_TRUE(RunUntil([&] { return gun->CurrentAmmo == 2; }, 4.0f));
    Frame([&] { Lift(Centre()); });
    ASSERT_TRUE(RunUntil([&] { return player->CurrentState() == PlayerBehaviorState::Idle; }, 1.0f));

    // The state is entered directly, because the clip still holds shells and would not run out by
    // itself here.
    player->Fsm().ChangeState(PlayerBehaviorState::Reload);
    std::vector<int> clips;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The predicate doubles as a recorder: it notes the clip whenever it changes, so a
            // pass that loaded two shells would leave a gap in the list.
            if (clips.empty() || clips.back() != gun->CurrentAmmo) {
                clips.push_back(gun->CurrentAmmo);
            }
            return player->CurrentState() == PlayerBehaviorState::Idle;
        },
        4.0f));
    EXPECT_EQ(clips, (std::vector<int>{2, 3, 4, 5, 6})) << "one shell a pass until the clip is full";
    EXPECT_EQ(gun->CurrentTotalAmmo, 26);

    // With one shell left in the reserve the loop ends after the pass that finds none.
    Run(0.3f); // the idle pose
    gun->CurrentAmmo = 3;
    // A total of 4 with 3 in the clip leaves one shell in the reserve. The first pass loads it,
    // and the next finds nothing and ends the loop.
    gun->CurrentTotalAmmo = 4;
    player->Fsm().ChangeState(PlayerBehaviorState::Reload);
    ASSERT_TRUE(RunUntil([&] { return player->CurrentState() == PlayerBehaviorState::Idle; }, 3.0f));
    EXPECT_EQ(gun->CurrentAmmo, 4);
    EXPECT_EQ(gun->Reload(), 0) << "an empty reserve adds nothing";
}

TEST_F(PlayerStatesTest, AWholeClipReloadTakesWhatTheReserveHolds)
{
    PlayerCharacterController* player = Ready(102);
    Weapon* gun = GunOf(player);
    gun->CurrentAmmo = 5;
    // The return value is the number of rounds moved: 12 - 5 = 7.
    EXPECT_EQ(gun->Reload(), 7);
    gun->CurrentAmmo = 5;
    // Of these 7 rounds 5 are already in the clip, so the reserve gives 2 and the clip ends at 7,
    // not at 12.
    gun->CurrentTotalAmmo = 7;
    EXPECT_EQ(gun->Reload(), 2) << "a partial clip from a short reserve";
    EXPECT_EQ(gun->CurrentAmmo, 7);
    // Reload on the weapon moves the rounds at once and does not touch the player's state machine.
    EXPECT_EQ(player->CurrentState(), PlayerBehaviorState::Idle);
}

TEST_F(PlayerStatesTest, AWinGoesToInspectFromIdleAndFromAScopedShotBeforeTheScopeCloses)
{
    PlayerCharacterController* player = Ready(401, 6);
    Frame([&] { Press(Centre()); });
    ASSERT_TRUE(RunUntil([&] { return player->MirrorState() == MirrorState::Opened; }, 1.0f));
    Frame([&] { Lift(Centre()); });
    Frame();
    ASSERT_EQ(player->CurrentState(), PlayerBehaviorState::ShootInMirror);
    Win();
    Frame();
    EXPECT_EQ(player->CurrentState(), PlayerBehaviorState::Inspect);
    // The scope is still open, so Inspect was entered straight from the shot without waiting for
    // the scope to close.
    EXPECT_EQ(player->MirrorState(), MirrorState::Opened);
    EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_Page_ClickOpenMirrorBtn));
    EXPECT_EQ(player->CurrentState(), PlayerBehaviorState::Inspect) << "the scope button is ignored after a win";
}

TEST_F(PlayerStatesTest, AFireOnReleaseShotAsTheWaveEndsLeavesTheGunReadyAtTheNextStop)
{
    PlayerCharacterController* player = Ready(101); // the crossbow: pressing draws, lifting looses
    Weapon* gun = GunOf(player);
    Frame([&] { Press(Centre()); });
    ASSERT_TRUE(RunUntil([&] { return player->MirrorState() == MirrorState::Opened; }, 1.0f));
    Frame([&] { Lift(Centre()); });
    Frame();
    ASSERT_EQ(player->CurrentState(), PlayerBehaviorState::ShootInMirror);
    // Called while the shot's state is still active, so the run has to break off both the shot and
    // the open scope.
    GameCtrl::Instance().StartNextWave(); // the last enemy fell to this bolt
    ASSERT_TRUE(WaitForWave(4.0f));
    EXPECT_EQ(player->MirrorState(), MirrorState::None);
    Run(0.5f);
    // The total is compared, not the clip, because a reload changes the clip but not the total. A
    // drop of one then means exactly one bolt was loosed.
    const int left = gun->CurrentTotalAmmo;
    Frame([&] { Press(Centre()); });
    ASSERT_TRUE(RunUntil([&] { return player->MirrorState() == MirrorState::Opened; }, 1.0f));
    Frame([&] { Lift(Centre()); });
    Frame();
    EXPECT_EQ(gun->CurrentTotalAmmo, left - 1);
}

} // namespace
} // namespace battletest
