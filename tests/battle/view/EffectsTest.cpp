// The battle effects from their templates: particle effects back in the pool after their time, damage numbers, the
// head-shot mark and the combo rule, and the player-hit overlay with its backgrounds, claw and bullet marks.

#include "tests/battle/view/BattleViewTestSupport.h"

#include "battle/view/fx/BattleFxPool.h"
#include "battle/view/fx/ParticleFx.h"
#include "battle/view/fx/UIAttackFxCtrl.h"
#include "battle/view/fx/UIClawFx.h"
#include "battle/view/fx/UIClawFx_New.h"
#include "battle/view/fx/UIComboFx.h"
#include "battle/view/fx/UIDamageFx.h"
#include "battle/view/fx/UIPlayerHitCtrl.h"
#include "battle/view/fx/UIPlayerHitFx_New.h"
#include "battle/view/fx/UISimpleSkeletonFx.h"
#include "engine/base/Log.h"
#include "engine/fx2d/SkeletonGraphic.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Time.h"
#include "engine/ui/TmpText.h"
#include "game/flow/GameCtrl.h"
#include "platform/assets/FxPrefabPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Tarnwood;

// Names the animation on track 0. The shared pointer keeps the entry alive while its name is
// copied out, and a graphic playing nothing gives an empty string instead of a null access.
std::string PlayingAnimation(engine::SkeletonGraphic* graphic)
{
    std::shared_ptr<engine::fx2d::TrackEntry> entry = graphic->AnimationState().GetCurrent(0);
    return entry != nullptr ? entry->Animation().Name() : std::string();
}

class EffectsTest : public battletest::BattleViewTest
{
protected:
    void SetUp() override
    {
        BattleViewTest::SetUp();
        MakeRig();
        // The canvas lays itself out in its first frame; a quarter second keeps the game time on exact quarters.
        FxRoot();
        Frame(0.25f);
    }
};

TEST_F(EffectsTest, AParticleEffectGoesBackToThePoolAfterItsTimeInRealSecondsAndDisposeSkipsTheCallback)
{
    for (const char* path : {FxPrefabPath::fx_headshot.c_str(), FxPrefabPath::fx_GunFire_Pistol.c_str(),
                             FxPrefabPath::fx_Explosion_Grenade.c_str(), FxPrefabPath::fx_Explosion_EnemyBullet.c_str(),
                             "Prefabs/Effect/Fx_Explosion_Zombie"}) {
        ParticleFx* fx = BattleFxPool::Take<ParticleFx>(path, nullptr);
        ASSERT_NE(fx, nullptr) << path;
        // The call to front() below needs at least one particle system. Both ASSERTs stand before
        // the time scale is changed, so a failing one cannot leave slow motion on.
        ASSERT_FALSE(fx->Particles().empty()) << path;
        // Slow motion does not make an effect live longer.
        engine::Time::SetTimeScale(0.2f);
        int ended = 0;
        fx->Play([&ended] { ++ended; });
        EXPECT_TRUE(fx->Particles().front()->IsPlaying()) << path;
        // Stops 0.1 s before the end and then 0.1 s after it, so the callback and the return to
        // the pool are both pinned to Duration() in real seconds.
        Run(fx->Duration() - 0.1f);
        EXPECT_EQ(ended, 0) << path;
        EXPECT_FALSE(Parked(fx->GetGameObject())) << path;
        Run(0.2f);
        EXPECT_EQ(ended, 1) << path;
        EXPECT_TRUE(Parked(fx->GetGameObject())) << path;
        engine::Time::SetTimeScale(1.0f);
    }

    ParticleFx* fx = BattleFxPool::Take<ParticleFx>(FxPrefabPath::fx_headshot, nullptr);
    int ended = 0;
    fx->Play([&ended] { ++ended; });
    fx->Dispose();
    // Dispose parks the effect within the call. The frames run afterwards would catch a callback
    // that was still pending.
    EXPECT_TRUE(Parked(fx->GetGameObject()));
    Run(1.5f);
    EXPECT_EQ(ended, 0);
}

TEST_F(EffectsTest, ADamageNumberShowsTheDamageRoundedUpCriticalsLargerAndYellowAndThenGoesBack)
{
    struct Case
    {
        float damage;
        const char* text;
    };
    // A fraction is rounded up, so 12.1 gives 13 and 0.2 gives 1, not 0, while the whole number
    // 12.0 stays 12.
    for (const Case& c : {Case{12.1f, "13"}, Case{12.0f, "12"}, Case{0.2f, "1"}, Case{1250.5f, "1251"}}) {
        EXPECT_EQ(UIDamageFx::TextOf(c.damage), c.text) << c.damage;
    }

    UIDamageFx* normal = BattleFxPool::Take<UIDamageFx>(FxPrefabPath::fx_UI_Damage, GameRoot());
    UIDamageFx* critical = BattleFxPool::Take<UIDamageFx>(FxPrefabPath::fx_UI_Damage, GameRoot());
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(critical, nullptr);
    normal->Init(engine::Vector3(0.0f, 1.0f, 10.0f), 12.1f, false);
    critical->Init(engine::Vector3(0.0f, 1.0f, 10.0f), 30.0f, true);
    EXPECT_EQ(normal->NumText()->GetText(), "13");
    EXPECT_EQ(normal->NumText()->GetColor(), engine::Color::white);
    EXPECT_EQ(critical->NumText()->GetColor(), battletest::Hex("#FFE14D"));
    EXPECT_GT(critical->NumText()->FontSize(), normal->NumText()->FontSize());
    EXPECT_NE(normal->RandomOffsetH(), 0.0f);

    // It runs on real time: a paused game does not keep it on screen.
    engine::Time::SetTimeScale(0.0f);
    Run(0.5f);
    EXPECT_TRUE(normal->IsStarted());
    Run(0.2f);
    EXPECT_FALSE(normal->IsStarted());
    EXPECT_TRUE(Parked(normal->GetGameObject()));
    EXPECT_TRUE(Parked(critical->GetGameObject()));
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(EffectsTest, ASecondHeadShotRestartsTheOneMarkOnScreen)
{
    UIAttackFxCtrl& ctrl = UIAttackFxCtrl::Instance();
    ctrl.OnHeadShot(engine::Vector3(100.0f, 200.0f, 0.0f));
    UISimpleSkeletonFx* first = ctrl.HeadShootFx();
    ASSERT_NE(first, nullptr);
    Run(0.4f);
    ctrl.OnHeadShot(engine::Vector3(120.0f, 220.0f, 0.0f));
    UISimpleSkeletonFx* second = ctrl.HeadShootFx();
    ASSERT_NE(second, nullptr);
    int onScreen = 0;
    // Only marks on active objects count here. The test does not ask whether the second shot
    // reuses the first object, just that one mark is visible.
    for (UISimpleSkeletonFx* fx : FxRoot()->GetGameObject()->GetComponentsInChildren<UISimpleSkeletonFx>(false)) {
        onScreen += fx != nullptr ? 1 : 0;
    }
    EXPECT_EQ(onScreen, 1);
    // Restarted from its beginning.
    EXPECT_LT(second->Anim()->AnimationState().GetCurrent(0)->AnimationTime(), 0.05f);
    // 0.8 s after the second shot is 1.2 s after the first. The mark ends between 0.8 s and 1.1 s
    // after a shot, so one that had not been restarted would be gone by now.
    Run(0.8f);
    EXPECT_NE(ctrl.HeadShootFx(), nullptr);
    Run(0.3f);
    EXPECT_EQ(ctrl.HeadShootFx(), nullptr);
    EXPECT_TRUE(Parked(second->GetGameObject()));
}

TEST_F(EffectsTest, ClearingTakesTheMarkAndTheCounterOffButKeepsTheCombo)
{
    UIAttackFxCtrl& ctrl = UIAttackFxCtrl::Instance();
    ctrl.OnHeadShot(engine::Vector3(100.0f, 200.0f, 0.0f));
    ctrl.OnShowCombo(engine::Vector3(300.0f, 400.0f, 0.0f));
    UISimpleSkeletonFx* mark = ctrl.HeadShootFx();
    UIComboFx* counter = ctrl.ComboFx();
    ASSERT_NE(mark, nullptr);
    ASSERT_NE(counter, nullptr);
    // The controller is a shared instance, so the count can carry over from earlier kills; the
    // test compares against this value rather than a fixed number.
    const int combo = ctrl.CurrentCombo();
    // A paused battle (the pause window) would keep them frozen on screen.
    engine::Time::SetTimeScale(0.0f);
    ctrl.ClearShown();
    Run(0.1f);
    EXPECT_EQ(ctrl.HeadShootFx(), nullptr);
    EXPECT_EQ(ctrl.ComboFx(), nullptr);
    EXPECT_TRUE(Parked(mark->GetGameObject()));
    EXPECT_TRUE(Parked(counter->GetGameObject()));
    engine::Time::SetTimeScale(1.0f);
    // Game time stood still during the pause, so this kill is still within the combo's time.
    ctrl.OnShowCombo(engine::Vector3(300.0f, 400.0f, 0.0f));
    EXPECT_EQ(ctrl.CurrentCombo(), combo + 1) << "the next kill still counts on";
}

TEST_F(EffectsTest, KillsWithinFiveSecondsOfGameTimeCountOnAndALaterOneStartsAgain)
{
    // The model is reached through a shared instance, and a higher count left in it would hide the
    // 3 expected at the end.
    GameCtrl::Instance().GameModel().MaxComboCount = 0;
    UIAttackFxCtrl& ctrl = UIAttackFxCtrl::Instance();
    struct Kill
    {
        float gap;
        int count;
    };
    // Each row is the game time since the last kill and the count it must give. The 6 s gap ends a
    // combo left over from before, so the table starts at 1. A gap of exactly 5 s still counts on,
    // giving 3, and 5.01 s starts again at 1.
    const Kill kills[] = {{6.0f, 1}, {1.0f, 2}, {5.0f, 3}, {5.01f, 1}, {0.5f, 2}};
    for (const Kill& k : kills) {
        // Whole quarter seconds are exact in float, so a gap of 5 s is exactly 5 s of game time.
        const int quarters = static_cast<int>(k.gap * 4.0f);
        for (int i = 0; i < quarters; ++i) {
            Frame(0.25f);
        }
        // Adds the part that is not a whole quarter: 5.01 * 4 is about 20.04, so 20 quarter frames
        // are followed by one of 0.01 s. For 5.0 the product is exactly 20 and no frame is added.
        if (k.gap * 4.0f > static_cast<float>(quarters)) {
            Frame(0.01f);
        }
        ctrl.OnShowCombo(engine::Vector3(300.0f, 400.0f, 0.0f));
        EXPECT_EQ(ctrl.CurrentCombo(), k.count) << "after a gap of " << k.gap << " s";
    }
    EXPECT_EQ(GameCtrl::Instance().GameModel().MaxComboCount, 3);

    UIComboFx* combo = ctrl.ComboFx();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->ComboText()->GetText(), "x2");
    // The text is already set after the kill but stays hidden until the animation's event, which
    // comes within 0.3 s.
    EXPECT_FALSE(combo->ComboText()->GetGameObject()->ActiveSelf());
    Run(0.3f);
    EXPECT_TRUE(combo->ComboText()->GetGameObject()->ActiveSelf()) << "the appear event shows the count";
    Run(1.0f);
    EXPECT_EQ(ctrl.ComboFx(), nullptr);
    EXPECT_TRUE(Parked(combo->GetGameObject()));
}

class PlayerHitTest : public EffectsTest
{
protected:
    // Asks the controller each time, so it gives null once the overlay has ended. Tests that check
    // the object afterwards keep their own pointer.
    UIPlayerHitFx_New* Overlay() { return UIPlayerHitCtrl::Instance().HitFx(); }
};

TEST_F(PlayerHitTest, TheBackgroundIsChosenByTheHealthLeftFromTheLowestUpAndAKillingHitPlaysTheFirst)
{
    UIPlayerHitCtrl::Instance().PlayAnim(1.0f, false, ClawDirection::Right);
    UIPlayerHitFx_New* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    ASSERT_EQ(overlay->BgAnimList().size(), 3u);
    struct Case
    {
        float ratio;
        int index;
    };
    // Three backgrounds split the health into thirds, and a border belongs to the lower part: 0.7
    // gives 2, exactly 2/3 gives 1 and 1/3 gives 0. Values outside 0 to 1 fall back to the first,
    // so 1.5 gives 0 and not 2.
    for (const Case& c : {Case{1.0f, 2}, Case{0.7f, 2}, Case{2.0f / 3.0f, 1}, Case{0.5f, 1}, Case{1.0f / 3.0f, 0},
                          Case{0.1f, 0}, Case{0.0f, 0}, Case{-0.5f, 0}, Case{1.5f, 0}}) {
        EXPECT_EQ(overlay->BackgroundIndex(c.ratio), c.index) << c.ratio;
    }
    engine::SkeletonGraphic* bg = overlay->GetGameObject()->GetComponentInChildren<engine::SkeletonGraphic>();
    EXPECT_EQ(PlayingAnimation(bg), "hit_high");
    // The second hit must change the animation of the running overlay: ratio 1.0 chose index 2,
    // hit_high, and 0.0 chooses index 0, hit_low.
    UIPlayerHitCtrl::Instance().PlayAnim(0.0f, true, ClawDirection::Center);
    EXPECT_EQ(Overlay(), overlay) << "a hit while the overlay plays reuses it";
    EXPECT_EQ(PlayingAnimation(bg), "hit_low");

    Run(1.3f);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_TRUE(Parked(overlay->GetGameObject()));
}

TEST_F(PlayerHitTest, ClawMarksLandInTheQuadrantOfTheBlowMirroredForTheRightSide)
{
    UIPlayerHitCtrl::Instance().PlayAnim(0.8f, true, ClawDirection::TopLeft);
    UIPlayerHitFx_New* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    struct Case
    {
        ClawDirection dir;
        float signX; // the side of the screen the mark lands on
        float signY;
        bool up;      // the slash runs upwards
        float scaleX; // mirrored for the right-hand side
    };
    // Only the two top corners slash upwards. Center and Right have no quadrant of their own and
    // use the upper right one, with a downward, mirrored slash.
    const Case cases[] = {{ClawDirection::TopLeft, -1, 1, true, 1},      {ClawDirection::TopRight, 1, 1, true, -1},
                          {ClawDirection::BottomLeft, -1, -1, false, 1}, {ClawDirection::BottomRight, 1, -1, false, -1},
                          {ClawDirection::Center, 1, 1, false, -1},      {ClawDirection::Right, 1, 1, false, -1}};
    for (const Case& c : cases) {
        engine::Vector2 xs;
        engine::Vector2 ys;
        overlay->ClawArea(c.dir, xs, ys);
        EXPECT_EQ(std::min(xs.x, xs.y) < 0.0f, c.signX < 0.0f) << engine::EnumToString(c.dir);
        EXPECT_EQ(std::min(ys.x, ys.y) < 0.0f, c.signY < 0.0f) << engine::EnumToString(c.dir);
        // A mark's place is checked as a range, so eight hits sample it for each direction. No
        // time passes between them, and earlier claws can still be among the children; the last
        // one is taken as the newest.
        for (int i = 0; i < 8; ++i) {
            UIPlayerHitCtrl::Instance().PlayAnim(0.8f, true, c.dir);
            const std::vector<UIClawFx_New*> claws =
                overlay->ClawRoot()->GetGameObject()->GetComponentsInChildren<UIClawFx_New>(false);
            ASSERT_FALSE(claws.empty());
            UIClawFx_New* claw = claws.back();
            const engine::Vector2 p = claw->GetGameObject()->GetRectTransform()->AnchoredPosition();
            EXPECT_GE(p.x * c.signX, 0.0f) << engine::EnumToString(c.dir);
            EXPECT_GE(p.y * c.signY, 0.0f) << engine::EnumToString(c.dir);
            // 1080 / 2 - 220 is 320 and 1920 / 2 - 220 is 740, so a mark's position keeps 220 from
            // the edges of a 1080 x 1920 area; the small addend allows for float rounding.
            EXPECT_LE(std::abs(p.x), 1080.0f / 2.0f - 220.0f + 1e-3f);
            EXPECT_LE(std::abs(p.y), 1920.0f / 2.0f - 220.0f + 1e-3f);
            EXPECT_EQ(claw->CurrentAnim() == "claw_up", c.up) << engine::EnumToString(c.dir);
            EXPECT_FLOAT_EQ(claw->Anim()->Skeleton().ScaleX(), c.scaleX) << engine::EnumToString(c.dir);
        }
        // The overlay ends and is parked in this time. The next hit takes one from the pool, and
        // the loop goes on using the same pointer, so it counts on getting that instance back.
        Run(1.3f);
    }
}

TEST_F(PlayerHitTest, EachSideKeepsOneBulletMarkAndANewOneReplacesIt)
{
    UIPlayerHitCtrl::Instance().PlayAnim(0.9f, false, ClawDirection::Right);
    UIPlayerHitFx_New* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    UIClawFx* right = overlay->ShootMark(ClawDirection::Right);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->GetTransform()->Parent(), overlay->RightShootRect());

    UIPlayerHitCtrl::Instance().PlayAnim(0.9f, false, ClawDirection::Left);
    UIClawFx* left = overlay->ShootMark(ClawDirection::Left);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->GetTransform()->Parent(), overlay->LeftShootRect());
    EXPECT_EQ(overlay->ShootMark(ClawDirection::Right), right) << "left and right marks show together";

    Run(0.1f);
    UIPlayerHitCtrl::Instance().PlayAnim(0.9f, false, ClawDirection::Right);
    UIClawFx* again = overlay->ShootMark(ClawDirection::Right);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(overlay->RightShootRect()->GetGameObject()->GetComponentsInChildren<UIClawFx>(false).size(), 1u);

    // Only Center, Right and Left have a slot.
    UIPlayerHitCtrl::Instance().PlayAnim(0.9f, false, ClawDirection::TopLeft);
    EXPECT_EQ(overlay->ShootMark(ClawDirection::TopLeft), nullptr);

    // Long enough for both marks to end: the right one is then 0.8 s old and the left one 0.9 s.
    Run(0.8f);
    EXPECT_EQ(overlay->ShootMark(ClawDirection::Right), nullptr);
    EXPECT_EQ(overlay->ShootMark(ClawDirection::Left), nullptr);
}

TEST_F(PlayerHitTest, AnOverlayWithoutBackgroundsEndsAtOnceAndSaysSoOnce)
{
    engine::LogCapture log;
    engine::GameObject* go = engine::GameObject::CreateWithRectTransform("BareOverlay", FxRoot());
    UIPlayerHitFx_New* overlay = go->AddComponent<UIPlayerHitFx_New>();
    overlay->Init();
    int ended = 0;
    overlay->PlayAnim(0.5f, true, ClawDirection::Left, [&ended] { ++ended; });
    overlay->PlayAnim(0.5f, true, ClawDirection::Left, [&ended] { ++ended; });
    // No frame has run, so both calls reached their callback before PlayAnim returned, and the two
    // share a single error.
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(EffectsTest, AMissingTemplateIsReportedOnceAndSkipped)
{
    engine::LogCapture log;
    EXPECT_EQ(BattleFxPool::Take<ParticleFx>("Prefabs/Effect/NoSuchEffect", nullptr), nullptr);
    EXPECT_EQ(BattleFxPool::Take<ParticleFx>("Prefabs/Effect/NoSuchEffect", nullptr), nullptr);
    // A template without the component asked for: skipped for that component only.
    EXPECT_EQ(BattleFxPool::Take<UIClawFx>(FxPrefabPath::fx_ui_claw, FxRoot()), nullptr);
    EXPECT_EQ(BattleFxPool::Take<UIClawFx>(FxPrefabPath::fx_ui_claw, FxRoot()), nullptr);
    // The failed requests must not rule out the template for a component it does have.
    EXPECT_NE(BattleFxPool::Take<UIClawFx_New>(FxPrefabPath::fx_ui_claw, FxRoot()), nullptr);
    // One error for the missing path and one for the missing component, although each was asked
    // for twice.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

} // namespace
