// The sniper tutorial: when it is due, its overlay's two steps on the battle's touches, the analytics of each step,
// the scope button it hides and gives back, and leaving a battle during it.

#include "tests/screens/BattleScreensSupport.h"

#include "core/input/InputManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/flow/GameCtrl.h"
#include "game/player/PlayerMgr.h"
#include "screens/lobby/battle/SnipeGuideCtrl.h"
#include "screens/lobby/battle/UIGamePage.h"
#include "screens/lobby/battle/UISnipeModeGuide.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <gmock/gmock.h>

namespace {

using namespace Tarnwood;
using ::testing::ElementsAre;

// The order here is the order of the flags that Steps returns, so the ElementsAre checks read as
// press, slide, release, scope button.
constexpr GuideType kSteps[] = {GuideType::Snipe_Press_301, GuideType::Snipe_Slide_302, GuideType::Snipe_Release_303,
                                GuideType::Snipe_ClickOpenMirrorBtn_304};

// SetUp makes the tutorial due, EnterStage brings up the overlay, and the tests then fire the
// input manager's touch events by hand. A press and a release move the steps on; the release ends
// the tutorial, while Dispose stands for leaving the battle. Progress is kept in PlayerMgr and the
// overlay is reached through SnipeGuideCtrl, so the tests check both after each event.
class SnipeGuideTest : public screentest::BattleScreensTest
{
protected:
    void SetUp() override
    {
        BattleScreensTest::SetUp();
        Seed({"--stage-num", "10", "--guides", "all"});
        PlayerMgr& player = PlayerMgr::Instance();
        // The seed completes the tutorials, so reopening the last step makes this one due. Step
        // 301 is then marked done to look like a tutorial broken off halfway. Init has to come
        // after both, because it decides from these flags and clears the steps again.
        player.SetNotComplete(GuideType::Snipe_ClickOpenMirrorBtn_304);
        player.OverGuideType(GuideType::Snipe_Press_301, false);
        SnipeGuideCtrl::Instance().Init();
        // Drops what the seeding logged, so that later counts cover the test alone.
        analytics_->events.clear();
    }
    static ArcadeFramework::InputManager* Input() { return ArcadeFramework::InputManager::Instance(); }
    static std::vector<bool> Steps()
    {
        std::vector<bool> done;
        for (GuideType step : kSteps) {
            done.push_back(PlayerMgr::Instance().IsCompleteGuide(step));
        }
        return done;
    }
};

TEST_F(SnipeGuideTest, ThePressAndReleaseStepsRunOnceAndGiveTheScopeButtonBack)
{
    EXPECT_TRUE(SnipeGuideCtrl::Instance().ShouldStartGuide());
    EXPECT_THAT(Steps(), ElementsAre(false, false, false, false)) << "a due tutorial starts from its first step";
    ASSERT_NE(EnterStage(1101, GameMode::Snipe), nullptr);
    UISnipeModeGuide* guide = SnipeGuideCtrl::Instance().Guide();
    ASSERT_NE(guide, nullptr);
    EXPECT_FALSE(hud_->_openMirrorBtn->GetGameObject()->ActiveSelf()) << "the tutorial hides the scope button";
    EXPECT_TRUE(guide->_clickNode->ActiveSelf());
    EXPECT_EQ(std::string(guide->_text_tips->GetText()), "Press and hold to aim.");

    // Triggered at the event itself, so the touch reaches the listeners within the call and no
    // frame is needed.
    Input()->OnPlayerTouchBegin().Trigger(engine::Vector2(540.0f, 700.0f));
    EXPECT_FALSE(guide->_clickNode->ActiveSelf());
    EXPECT_EQ(std::string(guide->_text_tips->GetText()), "Release to shoot!");
    EXPECT_THAT(Steps(), ElementsAre(true, false, false, false));
    Input()->OnPlayerTouchEnd().Trigger(engine::Vector2(540.0f, 700.0f));
    // The release completes 303 and 304 together. The slide step 302 stays open, as the overlay
    // does not use it.
    EXPECT_THAT(Steps(), ElementsAre(true, false, true, true));
    EXPECT_FALSE(SnipeGuideCtrl::Instance().ShouldStartGuide());
    EXPECT_EQ(SnipeGuideCtrl::Instance().Guide(), nullptr);
    EXPECT_EQ(Count("Event_Guide_ShowMirrorBtn"), 1);
    // The button goes back to what the game rules allow at this stage, which need not be visible.
    EXPECT_EQ(hud_->_openMirrorBtn->GetGameObject()->ActiveSelf(), GameCtrl::Instance().EnableOpenMirror());
    // Guide() is null at once, but the object itself is gone after the next frame.
    Frame();
    EXPECT_FALSE(engine::Object::IsAlive(guide)) << "the overlay is gone";

    std::vector<std::string> guideEvents;
    for (const std::string& e : analytics_->events) {
        // A match at position 0 means the event starts with "guide ", which leaves out the
        // battle's other events.
        if (e.rfind("guide ", 0) == 0) {
            guideEvents.push_back(e);
        }
    }
    // A superset in free order, so further guide events may stand beside these four.
    EXPECT_THAT(guideEvents,
                ::testing::IsSupersetOf({"guide join=301", "guide finish=301", "guide join=303", "guide finish=303"}));

    // Leaving the sniper battle decides again: the tutorial is done for good.
    SnipeGuideCtrl::Instance().Dispose();
    EXPECT_FALSE(SnipeGuideCtrl::Instance().ShouldStartGuide());
}

TEST_F(SnipeGuideTest, LeavingDuringThePressHintRemovesTheOverlayAndResetsTheSteps)
{
    ASSERT_NE(EnterStage(1101, GameMode::Snipe), nullptr);
    UISnipeModeGuide* guide = SnipeGuideCtrl::Instance().Guide();
    ASSERT_NE(guide, nullptr);
    // Marks one step as done, so the reset has something to clear; without it the four flags would
    // be false before Dispose as well.
    PlayerMgr::Instance().OverGuideType(GuideType::Snipe_Slide_302, false);
    SnipeGuideCtrl::Instance().Dispose();
    Frame();
    EXPECT_FALSE(engine::Object::IsAlive(guide));
    EXPECT_EQ(SnipeGuideCtrl::Instance().Guide(), nullptr);
    EXPECT_TRUE(SnipeGuideCtrl::Instance().ShouldStartGuide());
    EXPECT_THAT(Steps(), ElementsAre(false, false, false, false));
    // The listeners went with it: touches now change nothing.
    Input()->OnPlayerTouchBegin().Trigger(engine::Vector2(540.0f, 700.0f));
    Input()->OnPlayerTouchEnd().Trigger(engine::Vector2(540.0f, 700.0f));
    EXPECT_THAT(Steps(), ElementsAre(false, false, false, false));
}

TEST_F(SnipeGuideTest, AReleaseWithoutAPressStillEndsTheTutorial)
{
    ASSERT_NE(EnterStage(1101, GameMode::Snipe), nullptr);
    ASSERT_NE(SnipeGuideCtrl::Instance().Guide(), nullptr);
    // With no press before it, 301 stays open, yet 303 and 304 complete and the overlay goes, so
    // the player cannot get stuck in the tutorial.
    Input()->OnPlayerTouchEnd().Trigger(engine::Vector2(540.0f, 700.0f));
    EXPECT_THAT(Steps(), ElementsAre(false, false, true, true));
    EXPECT_EQ(SnipeGuideCtrl::Instance().Guide(), nullptr);
}

} // namespace
