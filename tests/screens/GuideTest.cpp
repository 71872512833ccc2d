// The tutorial spotlight: showing a step at a control, its hole and finger, ending it, and the finger's bobbing.

#include "tests/screens/ScreenTestSupport.h"

#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/player/PlayerMgr.h"
#include "screens/lobby/GuideCtrl.h"
#include "screens/lobby/UIGuideWindow.h"
#include "ui/depth/UIDepth.h"

#include <cmath>

namespace {

using namespace Tarnwood;

// Exercises the tutorial spotlight on a bare control built for each test, with no real page behind
// it. The usual path is to raise the control so that it gains a UIDepth, start a step with
// GuideClick, then read the window's hole, finger and hints as time is run forward. Ending a step
// goes through EndStepAt, whose effects are read from the player's progress, the event list and
// the analytics list. The bobbing is driven directly on a control, without a window.
class GuideTest : public screentest::ScreenTest
{
protected:
    /// A 300 x 120 control on the host page at (x, y) from the page's centre, with its pivot at its bottom.
    engine::RectTransform* Control(float x, float y)
    {
        engine::GameObject* go = engine::GameObject::CreateWithRectTransform("Control", page_->GetTransform());
        auto* rect = go->GetRectTransform();
        rect->SetPivot(engine::Vector2(0.5f, 0.0f));
        rect->SetSizeDelta(engine::Vector2(300.0f, 120.0f));
        rect->SetAnchoredPosition(engine::Vector2(x, y));
        go->AddComponent<engine::Image>();
        Frame();
        return rect;
    }
    static float Distance(const engine::Vector3& a, const engine::Vector3& b)
    {
        // Depth is left out, so two places that differ only in z count as the same spot on the
        // screen.
        return std::hypot(a.x - b.x, a.y - b.y);
    }
};

TEST_F(GuideTest, AStepShowsItsHintHoleAndFingerAtTheControlsCentre)
{
    engine::RectTransform* control = Control(0.0f, -300.0f);
    GuideCtrl::RaiseControl(control);
    ASSERT_NE(control->GetGameObject()->GetComponent<UIDepth>(), nullptr);
    EXPECT_EQ(control->GetGameObject()->GetComponent<UIDepth>()->SortingOrder(), GuideCtrl::kRaisedOrder);

    GuideCtrl* guide = GuideCtrl::Instance();
    guide->GuideClick(control, GuideType::ClickWeaponBtn_201, 20.0f, true, {});
    UIGuideWindow* window = guide->GuideWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(guide->CurGuideType(), GuideType::ClickWeaponBtn_201);
    // The count is asserted first because the next line indexes the list; it also shows that a
    // single step reports its join once. The trailing space is part of the expected text.
    ASSERT_EQ(analytics_->events.size(), 1u);
    EXPECT_EQ(analytics_->events[0], "guide join=201 ");

    const engine::Vector3 centre = GuideCtrl::WorldCentre(control);
    // The pivot sits on the bottom edge of a control 120 high, so the centre lies 60 above it; the
    // bounds of 50 and 70 bracket that.
    EXPECT_LT(Distance(centre, control->Position()), 70.0f);
    EXPECT_GT(Distance(centre, control->Position()), 50.0f) << "the centre, not the pivot at the bottom";
    for (GuideType step :
         {GuideType::ClickWeaponBtn_103, GuideType::ClickStartBtn_206, GuideType::ClickBoxRewardCloseBtn_405}) {
        EXPECT_FALSE(window->HintOf(step)->ActiveSelf());
    }
    engine::GameObject* hint = window->HintOf(GuideType::ClickWeaponBtn_201);
    ASSERT_TRUE(hint->ActiveSelf());
    EXPECT_LT(Distance(hint->GetTransform()->Position(), centre), 1.0f);
    EXPECT_LT(Distance(window->_maskLightImg->GetTransform()->Position(), centre), 1.0f);

    // The hole closes in from the whole screen over 0.8 s; the finger bobs above the raised control.
    Frame();
    // One frame into the closing the hole must still be far wider than its final 20, which proves
    // that it shrinks over time instead of jumping.
    EXPECT_GT(window->MaskSize(), 250.0f);
    Run(0.9f);
    EXPECT_FLOAT_EQ(window->MaskSize(), 20.0f);
    EXPECT_EQ(window->MaskMaterial(), window->_maskLightImg->GetMaterial()) << "the window draws its own copy";
    engine::GameObject* finger = window->_fingerGo.Get();
    ASSERT_TRUE(finger->ActiveSelf());
    EXPECT_EQ(finger->GetComponent<UIDepth>()->SortingOrder(), GuideCtrl::kFingerOrder);
    // Looser than the 1.0 used for the hint and the hole, because the finger is moving: offsets of
    // 10 across and 20 up or down take it about 22.4 from its rest.
    EXPECT_LT(Distance(finger->GetTransform()->Position(), centre), 30.0f);
}

TEST_F(GuideTest, WithoutAFingerTheHoleShowsAtOnceAndAStepWithoutAHintShowsNone)
{
    engine::RectTransform* control = Control(100.0f, 200.0f);
    GuideCtrl* guide = GuideCtrl::Instance();
    guide->GuideClick(control, GuideType::ClickStartBtn_101, 30.0f, false, {});
    UIGuideWindow* window = guide->GuideWindow();
    // Shorter than the 0.8 s closing, so a hole that was still animating would not have reached 30
    // yet.
    Run(0.5f);
    EXPECT_FLOAT_EQ(window->MaskSize(), 30.0f);
    EXPECT_FALSE(window->_fingerGo->ActiveSelf());
    for (GuideType step : {GuideType::ClickWeaponBtn_201, GuideType::ClickFirstBox_401}) {
        EXPECT_FALSE(window->HintOf(step)->ActiveSelf());
    }
    // A step without a hint yields null, not a hidden object, so the result of HintOf has to be
    // checked before use when the step may lack one.
    EXPECT_EQ(window->HintOf(GuideType::ClickStartBtn_101), nullptr);
}

TEST_F(GuideTest, AHintNearTheScreensEdgeSlidesInwardsToStayWhole)
{
    // At 480 right of the centre, a control 300 wide reaches 630, past the 540 of half a 1080
    // screen, so a bubble centred on it is pushed towards the edge.
    engine::RectTransform* control = Control(480.0f, -700.0f);
    GuideCtrl* guide = GuideCtrl::Instance();
    guide->GuideClick(control, GuideType::ClickStartBtn_206, 20.0f, true, {});
    engine::GameObject* hint = guide->GuideWindow()->HintOf(GuideType::ClickStartBtn_206);
    auto* bubble = hint->GetTransform()->GetChild(0)->GetGameObject()->GetRectTransform();
    // Half the width is taken on both sides of the position, which holds for a bubble with its
    // pivot in the middle and drawn at scale 1.
    const float halfWidth = bubble->GetRect().width * 0.5f;
    EXPECT_LE(bubble->Position().x + halfWidth, 1080.0f - 31.0f);
    EXPECT_GE(bubble->Position().x - halfWidth, 31.0f);
}

TEST_F(GuideTest, EndingAStepAtItsControlCompletesItOnlyWhenItIsTheCurrentOne)
{
    engine::RectTransform* control = Control(0.0f, 0.0f);
    GuideCtrl* guide = GuideCtrl::Instance();
    guide->CloseGuideWindow(); // before any step: nothing to close
    EXPECT_EQ(guide->GuideWindow(), nullptr);

    GuideCtrl::RaiseControl(control);
    guide->GuideClick(control, GuideType::ClickWeaponBtn_201, 20.0f, true, {});
    // The control is the right one but the step is not: the call returns false and completes
    // nothing, yet the window is still hidden and the control loses its UIDepth.
    EXPECT_FALSE(guide->EndStepAt(control, GuideType::ClickWeaponToggle_202));
    Frame();
    EXPECT_FALSE(PlayerMgr::Instance().IsCompleteGuide(GuideType::ClickWeaponToggle_202));
    EXPECT_FALSE(guide->GuideWindow()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(control->GetGameObject()->GetComponent<UIDepth>(), nullptr);

    // The mismatched end took the raise away, so the control is raised and the step started afresh
    // before the matching end.
    GuideCtrl::RaiseControl(control);
    guide->GuideClick(control, GuideType::ClickWeaponBtn_201, 20.0f, true, {});
    EXPECT_TRUE(guide->EndStepAt(control, GuideType::ClickWeaponBtn_201));
    EXPECT_TRUE(PlayerMgr::Instance().IsCompleteGuide(GuideType::ClickWeaponBtn_201));
    EXPECT_NE(std::find(Events().begin(), Events().end(), "Event_Guide_End(201)"), Events().end());
    EXPECT_NE(std::find(analytics_->events.begin(), analytics_->events.end(), "guide finish=201 "),
              analytics_->events.end());
}

TEST_F(GuideTest, TheFingerBobsUpLeftThenDownRightAndAFreshStartReplacesTheOldOne)
{
    engine::RectTransform* target = Control(0.0f, 0.0f);
    const engine::Vector3 p = target->LocalPosition();
    // The caller keeps the sequence and hands the same one to both starts, which is how the second
    // start can find and replace the first.
    engine::tween::Sequence sequence;
    GuideCtrl::StartFingerBobbing(target, sequence);
    // Seven frames of 1/30 s reach the end of the first 0.25 s leg; thirteen more the end of the 0.45 s one.
    Run(7.0f / 30.0f);
    EXPECT_NEAR(target->LocalPosition().x, p.x - 10.0f, 0.05f);
    EXPECT_NEAR(target->LocalPosition().y, p.y + 20.0f, 0.05f);
    Run(13.0f / 30.0f);
    EXPECT_NEAR(target->LocalPosition().x, p.x + 10.0f, 0.05f);
    EXPECT_NEAR(target->LocalPosition().y, p.y - 20.0f, 0.1f);

    // Read before the restart, about (p.x + 10, p.y - 20). The new first leg therefore ends near p
    // itself; a restart from the original place would end near p.x - 10 instead.
    const engine::Vector3 q = target->LocalPosition();
    GuideCtrl::StartFingerBobbing(target, sequence);
    Run(7.0f / 30.0f);
    EXPECT_NEAR(target->LocalPosition().x, q.x - 10.0f, 0.05f) << "only the new bobbing moves it, from where it is";
    EXPECT_NEAR(target->LocalPosition().y, q.y + 20.0f, 0.05f);
}

} // namespace
