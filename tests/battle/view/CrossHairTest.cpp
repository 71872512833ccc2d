// The crosshair templates driven as the weapon drives them: spread and gather, the aimed colour, the shot's kick and
// mark, showing and hiding, the scope's fade, ring and view switch, and giving them back to the pool.

#include "tests/battle/view/BattleViewTestSupport.h"

#include "battle/view/camera/CameraMgr.h"
#include "battle/view/crosshair/CrossHairBase.h"
#include "battle/view/crosshair/NormalCrossHair.h"
#include "battle/view/crosshair/NormalCrossHair_New.h"
#include "battle/view/crosshair/SnipeCrossHair.h"
#include "battle/view/fx/BattleFxPool.h"
#include "engine/camera/CameraBrain.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "platform/assets/FxPrefabPath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Tarnwood::BattleFxPool;
using Tarnwood::CrossHairBase;
using Tarnwood::CrossHairData_MultiPercent;
using Tarnwood::NormalCrossHair;
using Tarnwood::NormalCrossHair_New;
using Tarnwood::SnipeCrossHair;
using State = NormalCrossHair_New::CrossHairState;

float Distance(const engine::Vector2& a, const engine::Vector2& b)
{
    return (a - b).Magnitude();
}

class CrossHairTest : public battletest::BattleViewTest
{
protected:
    // A failed EXPECT lets the test run on, and ASSERT cannot be used in a function that returns a
    // value. Null can therefore come back from here, and each caller checks the pointer with
    // ASSERT before using it.
    template <class T> T* Take(const char* name)
    {
        T* crossHair = BattleFxPool::Take<T>(FxPrefabPath::crossHairPath + name, GameRoot());
        EXPECT_NE(crossHair, nullptr) << name;
        return crossHair;
    }
};

TEST_F(CrossHairTest, ArmsSpreadWhileTheViewTurnsAndGatherWhenItStops)
{
    auto* crossHair = Take<NormalCrossHair_New>("CrossHair_Handgun");
    ASSERT_NE(crossHair, nullptr);
    crossHair->Show({}, nullptr);
    ASSERT_EQ(crossHair->Arms().size(), 4u);
    // No frame has run since Show, so the arms must stand at rest from the call itself, not from
    // an animation.
    for (size_t i = 0; i < crossHair->Arms().size(); ++i) {
        EXPECT_LT(Distance(crossHair->Arms()[i]->AnchoredPosition(), crossHair->RestPosition(i)), 1e-3f);
        // Each arm points away from the centre, further when spread.
        EXPECT_GT(crossHair->SpreadPosition(i).Magnitude(), crossHair->RestPosition(i).Magnitude());
    }

    crossHair->OnMoved();
    // The arms travel over several frames; 0.4 s is enough to bring them within 0.01 of the spread
    // position, and of rest again below.
    Run(0.4f);
    for (size_t i = 0; i < crossHair->Arms().size(); ++i) {
        EXPECT_LT(Distance(crossHair->Arms()[i]->AnchoredPosition(), crossHair->SpreadPosition(i)), 1e-2f);
    }
    crossHair->OnMoveEnd();
    Run(0.4f);
    for (size_t i = 0; i < crossHair->Arms().size(); ++i) {
        EXPECT_LT(Distance(crossHair->Arms()[i]->AnchoredPosition(), crossHair->RestPosition(i)), 1e-2f);
    }
}

TEST_F(CrossHairTest, EveryImageTakesTheAimedColourWhileATargetIsUnderTheCentre)
{
    for (const char* name : {"CrossHair_Handgun", "CrossHair_Crossbow"}) {
        auto* crossHair = Take<CrossHairBase>(name);
        ASSERT_NE(crossHair, nullptr);
        crossHair->Show({}, nullptr);
        const std::vector<engine::Image*> images =
            crossHair->GetGameObject()->GetComponentsInChildren<engine::Image>(true);
        ASSERT_FALSE(images.empty());
        crossHair->OnAimed();
        for (engine::Image* image : images) {
            EXPECT_EQ(image->GetColor(), battletest::Hex("#FF4D4D")) << name << " " << image->GetGameObject()->Name();
        }
        crossHair->OnMissed();
        for (engine::Image* image : images) {
            EXPECT_EQ(image->GetColor(), engine::Color::white) << name;
        }
        // Coloured again first, because OnMissed has already made the images white and the check
        // after Hide would otherwise pass whatever Hide did.
        crossHair->OnAimed();
        crossHair->Hide({});
        for (engine::Image* image : images) {
            EXPECT_EQ(image->GetColor(), engine::Color::white) << name << ": hiding clears the highlight";
        }
    }
}

TEST_F(CrossHairTest, ANormalCrossHairShowsAndHidesOnceAndTheScopeAlways)
{
    for (const char* name : {"CrossHair_Handgun", "CrossHair_Crossbow", "CrossHair_Scope"}) {
        // The scope answers each Show and Hide with its callback, even a repeated one. The other
        // two answer only the first: after two Show calls the count is 2 for the scope and 1 for
        // the others, and the same goes for Hide.
        const bool scope = std::string(name) == "CrossHair_Scope";
        auto* crossHair = Take<CrossHairBase>(name);
        ASSERT_NE(crossHair, nullptr);
        const CrossHairData_MultiPercent zoom(0.1f);
        int shown = 0;
        int hidden = 0;
        crossHair->Show([&shown] { ++shown; }, &zoom);
        Run(0.6f);
        crossHair->Show([&shown] { ++shown; }, &zoom);
        Run(0.6f);
        EXPECT_EQ(shown, scope ? 2 : 1) << name;
        crossHair->Hide([&hidden] { ++hidden; });
        Run(0.6f);
        EXPECT_FALSE(crossHair->GetGameObject()->ActiveSelf()) << name;
        crossHair->Hide([&hidden] { ++hidden; });
        Run(0.6f);
        EXPECT_EQ(hidden, scope ? 2 : 1) << name;
        crossHair->Dispose();
        Run(0.6f);
        EXPECT_TRUE(Parked(crossHair->GetGameObject())) << name;
    }
}

TEST_F(CrossHairTest, AKickHoldsTheArmsStillUntilItEndsAndThenTurningSpreadsThemAgain)
{
    auto* crossHair = Take<NormalCrossHair_New>("CrossHair_Handgun");
    ASSERT_NE(crossHair, nullptr);
    crossHair->Show({}, nullptr);
    crossHair->OnShoot({});
    EXPECT_TRUE(crossHair->HasState(State::Shooting));
    // The kick has the arms, so a turn that starts or stops now is dropped: neither state is set.
    crossHair->OnMoved();
    EXPECT_FALSE(crossHair->HasState(State::Moved));
    Frame();
    crossHair->OnMoveEnd();
    EXPECT_FALSE(crossHair->HasState(State::MoveEnd));

    Run(0.2f);
    EXPECT_FALSE(crossHair->HasState(State::Shooting));
    for (size_t i = 0; i < crossHair->Arms().size(); ++i) {
        EXPECT_LT(Distance(crossHair->Arms()[i]->AnchoredPosition(), crossHair->RestPosition(i)), 1e-2f)
            << "the kick springs back to rest";
    }
    crossHair->OnMoved();
    EXPECT_TRUE(crossHair->HasState(State::Moved));
    Run(0.4f);
    EXPECT_LT(Distance(crossHair->Arms()[0]->AnchoredPosition(), crossHair->SpreadPosition(0)), 1e-2f);
}

TEST_F(CrossHairTest, AKickCutShortByHidingDoesNotKeepTheArmsStillAfterTheNextShowing)
{
    auto* crossHair = Take<NormalCrossHair_New>("CrossHair_Handgun");
    ASSERT_NE(crossHair, nullptr);
    crossHair->Show({}, nullptr);
    crossHair->OnShoot({});
    Frame();
    crossHair->Hide({});
    // No frame runs between Hide and this Show, so the Shooting state has to be cleared by these
    // calls and not by the kick reaching its end. If it stayed, OnMoved would be ignored as in the
    // test above.
    crossHair->Show({}, nullptr);
    crossHair->OnMoved();
    EXPECT_TRUE(crossHair->HasState(State::Moved));
}

TEST_F(CrossHairTest, ShotsWithinTheStayTimeKeepTheShotMarkUpUntilItFadesAfterTheLast)
{
    auto* crossHair = Take<NormalCrossHair_New>("CrossHair_Handgun");
    ASSERT_NE(crossHair, nullptr);
    crossHair->Show({}, nullptr);
    EXPECT_FALSE(crossHair->ShotMark()->ActiveSelf());
    crossHair->OnShoot({});
    EXPECT_TRUE(crossHair->ShotMark()->ActiveSelf());
    Run(0.15f);
    EXPECT_NEAR(crossHair->ShotMarkAlpha(), 1.0f, 1e-3f);
    // Restarts the stay time. The mark is already fading 0.25 s after the last shot, as checked
    // further down, so full alpha 0.3 s after the first one can only be due to this second shot.
    crossHair->OnShoot({});
    Run(0.15f);
    // 0.3 s after the first shot, 0.15 s after the second: still up.
    EXPECT_NEAR(crossHair->ShotMarkAlpha(), 1.0f, 1e-3f);
    Run(0.1f);
    EXPECT_LT(crossHair->ShotMarkAlpha(), 1.0f);
    Run(0.2f);
    EXPECT_NEAR(crossHair->ShotMarkAlpha(), 0.0f, 1e-3f);
}

// The scope switches camera views, so the rig is made before the scope is taken from the pool. A
// failed ASSERT in SetUp keeps the test body from running, which is why the tests use scope_
// without checking it.
class ScopeTest : public CrossHairTest
{
protected:
    void SetUp() override
    {
        CrossHairTest::SetUp();
        rig_ = MakeRig();
        scope_ = Take<SnipeCrossHair>("CrossHair_Scope");
        ASSERT_NE(scope_, nullptr);
    }

    Tarnwood::CameraMgr* rig_ = nullptr;
    SnipeCrossHair* scope_ = nullptr;
};

TEST_F(ScopeTest, OpeningFadesInTurnsTheRingByTheZoomAndSwitchesToTheScopeView)
{
    const CrossHairData_MultiPercent zoom(0.25f);
    int shown = 0;
    scope_->Show([&shown] { ++shown; }, &zoom);
    // The view changes inside Show, before any frame runs, while the fade and the ring still need
    // time.
    EXPECT_EQ(rig_->CurrentCamType(), Tarnwood::GameCameraType::Aim);
    EXPECT_FLOAT_EQ(rig_->CamBrain()->DefaultBlend().time, 0.2f);
    EXPECT_FLOAT_EQ(scope_->CurrentMultiPercent(), 0.25f);
    // Between 0.25 s and 0.35 s the fade ends and the callback runs. The ring is already in place
    // by the first of these: a zoom of 0.25 is a quarter turn backwards, -90 degrees, which reads
    // as 270.
    Run(0.25f);
    EXPECT_EQ(shown, 0);
    EXPECT_NEAR(scope_->Inner()->LocalEulerAngles().z, 270.0f, 0.5f);
    Run(0.1f);
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(scope_->Alpha(), 1.0f);

    int shot = 0;
    // The scope runs the shot callback inside the call, with no frame in between.
    scope_->OnShoot([&shot] { ++shot; });
    EXPECT_EQ(shot, 1);
}

TEST_F(ScopeTest, HidingTurnsBackSwitchesToTheFirstPersonViewAndFadesOutInTurnThenWithZeroZoomToo)
{
    const CrossHairData_MultiPercent zoom(0.1f);
    scope_->Show({}, &zoom);
    Run(0.5f);
    int hidden = 0;
    scope_->Hide([&hidden] { ++hidden; });
    EXPECT_EQ(rig_->CurrentCamType(), Tarnwood::GameCameraType::FirstPerson);
    // The turn (0.2 s) and then the fade (0.3 s).
    Run(0.45f);
    EXPECT_EQ(hidden, 0);
    EXPECT_TRUE(scope_->GetGameObject()->ActiveSelf());
    // 0.45 s is short of the 0.5 s total and 0.55 s is past it, so the callback is tied to the end
    // of the fade and not to the end of the turn.
    Run(0.1f);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(scope_->GetGameObject()->ActiveSelf());
    // A hidden scope reports -1, which keeps it apart from one shown with a zoom of 0.
    EXPECT_FLOAT_EQ(scope_->CurrentMultiPercent(), -1.0f);
    EXPECT_NEAR(scope_->Inner()->LocalEulerAngles().z, 0.0f, 0.5f);

    const CrossHairData_MultiPercent closed(0.0f);
    // Hide has left the rig in first person. Aim is set first so that the view found after Show
    // can only come from Show itself.
    rig_->SwitchCam(Tarnwood::GameCameraType::Aim, {}, 0.0f);
    scope_->Show({}, &closed);
    EXPECT_EQ(rig_->CurrentCamType(), Tarnwood::GameCameraType::FirstPerson);
}

} // namespace
