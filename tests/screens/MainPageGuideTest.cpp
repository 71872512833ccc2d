// The lobby's part of the tutorial: the set-up at every opening of the main page, the chain of steps on a step's
// end, and the page's controls that end steps.

#include "tests/screens/MainPageSupport.h"

#include "core/events/EventDispatcher.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Toggle.h"
#include "game/config/ConstantMgr.h"
#include "game/flow/GameCtrl.h"
#include "game/player/PlayerMgr.h"
#include "screens/lobby/GuideCtrl.h"
#include "screens/lobby/UINewGameModelWindow.h"
#include "screens/lobby/main/UIMainPage.h"
#include "screens/lobby/main/UIMainPageBoxItem.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/depth/UIDepth.h"

namespace {

using namespace Tarnwood;
using screentest::MainPageTest;

// Plays the tutorial's steps on an opened main page. Seed lays down a player's record, the page's
// set-up picks a step from it, and ending a step, through PlayerMgr or one of the page's controls,
// leads GuideCtrl to the next. The helpers read the three places where this shows: the step
// GuideCtrl holds, the sorting order of the control lifted for it, and the steps PlayerMgr counts
// as done. Seeding has to come before the page opens, because the set-up reads the record then,
// and steps that appear after a delay need time to run before they are read.
GuideType Current()
{
    return GuideCtrl::Instance()->CurGuideType();
}

// A control without a UIDepth counts as not raised, so the helper can be asked before a step,
// during it and after it.
bool Raised(engine::GameObject* control)
{
    const UIDepth* depth = control->GetComponent<UIDepth>();
    return depth != nullptr && depth->SortingOrder() == GuideCtrl::kRaisedOrder;
}

bool Done(GuideType step)
{
    return PlayerMgr::Instance().IsCompleteGuide(step);
}

TEST_F(MainPageTest, ANewPlayersLobbyStartsTheCentredStageAFrameAfterOpeningOnce)
{
    // Both steps are seeded as done, so finding 201 undone right after the opening shows that the
    // set-up wiped them.
    Seed({"--guides", "101,201"});
    UIMainPage* page = UIController::Instance()->OpenPage<UIMainPage>(UIPrefabPath::UI_MainPage.str(), std::any());
    // The page was opened through the controller and not by OpenPage, so the fixture's pointer is
    // set by hand.
    main_ = page;
    EXPECT_FALSE(Done(GuideType::ClickWeaponBtn_201)) << "every step is cleared";
    EXPECT_EQ(GameCtrl::Instance().CurrentProcedure(), GameProcedureState::Main) << "not inside the opening";
    // The start waits for a later frame: the flow is still in Main when the opening returns and in
    // EnterGame after these two.
    Frame();
    Frame();
    EXPECT_EQ(GameCtrl::Instance().CurrentProcedure(), GameProcedureState::EnterGame);
    EXPECT_EQ(GameCtrl::Instance().GameModel().CurrentStageId, 1);
    EXPECT_TRUE(Done(GuideType::ClickStartBtn_101));

    // The stage could not load and the flow is back in the lobby with the page still open: no second start.
    GameCtrl::Instance().ChangeProcedure(GameProcedureState::Main);
    // Runs the set-up again on the same page instance; the time after it would let a second
    // delayed start show itself.
    page->InitPage(std::any());
    Run(0.2f);
    EXPECT_EQ(GameCtrl::Instance().CurrentProcedure(), GameProcedureState::Main);
}

TEST_F(MainPageTest, AStageEnteredFromElsewhereIsNotStartedAgainByTheLobby)
{
    // The flow is already in Game before the page opens. A start by the lobby would move it to
    // EnterGame, as in the test above.
    GameCtrl::Instance().ChangeProcedure(GameProcedureState::Game);
    OpenPage();
    Run(0.2f);
    EXPECT_EQ(GameCtrl::Instance().CurrentProcedure(), GameProcedureState::Game);
}

TEST_F(MainPageTest, TheFirstVisitAfterTheFirstBattleCompletesTheOlderStepsSilentlyAndArmsThePlayFinger)
{
    // Only 102 is on record, so the four steps checked next can have been completed by nothing but
    // the page's set-up.
    Seed({"--stage-num", "2", "--guides", "102"});
    UIMainPage* page = OpenPage();
    for (GuideType step : {GuideType::ClickWeaponUpAttackBtn_105, GuideType::ClickWeaponUpCloseBtn_107,
                           GuideType::ClickStartBtn_108, GuideType::ClickStartBtn_109}) {
        EXPECT_TRUE(Done(step)) << static_cast<int>(step);
    }
    EXPECT_EQ(Count("Event_Guide_End(108)"), 0) << "without end events";
    EXPECT_FALSE(page->_playFingerGo->ActiveSelf());
    Run(3.2f);
    EXPECT_TRUE(page->_playFingerGo->ActiveSelf()) << "the play finger after 3 s";
    page->OnMainTaskBtnClick();
    EXPECT_FALSE(page->_playFingerGo->ActiveSelf());
}

TEST_F(MainPageTest, TheSetUpPicksTheBoxStepTheWeaponStepsOrNothing)
{
    // The stages come from the game's config, so the cases stay at the edges of its rules when the
    // table is retuned.
    const int boxStage = ConstantMgr::Config()->treasureBoxStartLv;
    const int weaponStage = ConstantMgr::Config()->guideUnlockWeaponStageId;
    struct Case
    {
        int stage;
        std::string guides;
        GuideType shown;
        bool finger;
    };
    // With 401 undone at the box stage, the box step shows. With 204 done nothing shows one stage
    // past the weapon stage. At the weapon stage itself no step shows either, but the play finger
    // comes. In the last case 204 is missing, so the weapon steps begin at 201 again although 202
    // and 203 are on record.
    const Case cases[] = {
        {boxStage, "102,105", GuideType::ClickFirstBox_401, false},
        {weaponStage + 1, "102,105,401,204", GuideType::None, false},
        {weaponStage, "102,105,401", GuideType::None, true},
        {weaponStage + 1, "102,105,401,202,203", GuideType::ClickWeaponBtn_201, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + " with " + c.guides);
        // Each case rebuilds the whole fixture, because a record or a guide left by the case
        // before would change which step the set-up picks.
        screentest::ReleaseSingletons();
        TearDown();
        SetUp();
        Seed({"--stage-num", std::to_string(c.stage), "--guides", c.guides});
        UIMainPage* page = OpenPage();
        Run(0.3f);
        EXPECT_EQ(Current(), c.shown);
        if (c.shown == GuideType::ClickFirstBox_401) {
            EXPECT_TRUE(Raised(page->_items[0]->GetGameObject()));
        }
        if (c.shown == GuideType::ClickWeaponBtn_201) {
            EXPECT_TRUE(Raised(page->_weaponToggle->GetGameObject()));
            EXPECT_FALSE(Done(GuideType::ClickWeaponToggle_202)) << "201 to 207 start again";
        }
        // With the 0.3 s above this makes 3.3 s, past the 3 s after which the play finger appears.
        Run(3.0f);
        EXPECT_EQ(page->_playFingerGo->ActiveSelf(), c.finger);
    }
}

TEST_F(MainPageTest, TheEndOfAStepShowsTheNextOneAtItsControl)
{
    struct Row
    {
        GuideType ended;
        GuideType next;
        // Path of the control under the page, or null where no step follows and there is nothing
        // to look up.
        const char* raised;
    };
    const Row rows[] = {
        {GuideType::ClickWeaponUpCloseBtn_107, GuideType::ClickStartBtn_108, "BottomBar/Play"},
        {GuideType::ClickStartBtn_108, GuideType::ClickStartBtn_109, "BottomBar/Play"},
        {GuideType::ClickNewWeaponCloseBtn_205, GuideType::ClickStartBtn_206, "BottomBar/Play"},
        {GuideType::ClickStartBtn_206, GuideType::ClickStartBtn_207, "BottomBar/Play"},
        {GuideType::CloseNewGameModelWin_208, GuideType::ClickJujiToggle_209, "BottomBar/Juji"},
        {GuideType::ClickStartBoxBtn_402, GuideType::ClickFirstBox_403, "PlayView/Boxes/Box0"},
        {GuideType::ClickBoxRewardCloseBtn_405, GuideType::ClickWeaponBtn_201, "BottomBar/Weapon"},
        {GuideType::ClickUnlockWeaponBtn_204, GuideType::None, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.ended));
        screentest::ReleaseSingletons();
        TearDown();
        SetUp();
        // The same record serves every row: 204 is not done, so each page opens on 201 and the
        // rows start from one known step.
        Seed({"--stage-num", "14", "--guides", "102,105,107,401"});
        UIMainPage* page = OpenPage();
        Run(0.3f);
        ASSERT_EQ(Current(), GuideType::ClickWeaponBtn_201) << "the set-up's own step first";
        // Takes 201 off the screen first, so that what is raised later belongs to the step under
        // test.
        GuideCtrl::Instance()->CloseGuideWindow();
        PlayerMgr::Instance().OverGuideType(row.ended, true);
        Run(0.5f);
        // Closing the guide window does not reset the current step, so a row without a follower
        // still reads 201 here, not None.
        EXPECT_EQ(Current(), row.next == GuideType::None ? GuideType::ClickWeaponBtn_201 : row.next);
        if (row.raised != nullptr) {
            EXPECT_TRUE(Raised(page->GetTransform()->Find(row.raised)->GetGameObject()));
        }
    }
}

TEST_F(MainPageTest, TheChainDoesNotShowAStepAlreadyDone)
{
    // The followers 206, 207 and 403 are seeded as done. 405 would lead to 201, which is not in
    // the list; 204 is, and that also kept 201 away in the set-up cases above.
    Seed({"--stage-num", "14", "--guides", "102,105,204,206,207,403"});
    OpenPage();
    for (GuideType ended : {GuideType::ClickNewWeaponCloseBtn_205, GuideType::ClickStartBtn_206,
                            GuideType::ClickStartBoxBtn_402, GuideType::ClickBoxRewardCloseBtn_405}) {
        PlayerMgr::Instance().OverGuideType(ended, true);
    }
    Run(0.5f);
    EXPECT_EQ(Current(), GuideType::None);
}

TEST_F(MainPageTest, ThePagesControlsEndTheirSteps)
{
    Seed({"--stage-num", "14", "--guides", "102,105,401"});
    UIMainPage* page = OpenPage();
    Run(0.3f);
    ASSERT_EQ(Current(), GuideType::ClickWeaponBtn_201);
    // One press of the tab ends two steps, 103 and 201, and puts the toggle back to its own order.
    page->_weaponToggle->SetIsOn(true);
    EXPECT_TRUE(Done(GuideType::ClickWeaponBtn_103));
    EXPECT_TRUE(Done(GuideType::ClickWeaponBtn_201));
    EXPECT_FALSE(Raised(page->_weaponToggle->GetGameObject()));

    // 206 shown: turning the Play tab on ends it, and 207 follows at the start button.
    PlayerMgr::Instance().OverGuideType(GuideType::ClickNewWeaponCloseBtn_205, true);
    // 206 is there as soon as 205 ends, with no time run in between, while 207 is given half a
    // second below.
    ASSERT_EQ(Current(), GuideType::ClickStartBtn_206);
    page->_playToggle->SetIsOn(true);
    EXPECT_TRUE(Done(GuideType::ClickStartBtn_206));
    Run(0.5f);
    ASSERT_EQ(Current(), GuideType::ClickStartBtn_207);
    page->OnStartBtnClick();
    EXPECT_TRUE(Done(GuideType::ClickStartBtn_207));
    EXPECT_FALSE(Raised(page->_playToggle->GetGameObject()));
}

TEST_F(MainPageTest, TheSpecialOpsIntroductionLeadsToItsTabWhichRecordsItShown)
{
    // With 204 done the weapon steps stay out of the way, and with 208 undone the introduction
    // window is free to open.
    Seed({"--stage-num", "14", "--guides", "102,105,401,204"});
    UIMainPage* page = OpenPage();
    Run(1.0f);
    auto* window =
        dynamic_cast<UINewGameModelWindow*>(page->GetWindowByType(std::type_index(typeid(UINewGameModelWindow))));
    ASSERT_NE(window, nullptr) << "past the Special Ops level, not yet introduced";
    window->OnCloseBtnClick();
    // Leaves time for the icon to land, which ends 208, and for the chain to show 209 at the tab.
    Run(1.5f);
    ASSERT_EQ(Current(), GuideType::ClickJujiToggle_209);
    EXPECT_TRUE(Raised(page->_jujiToggle->GetGameObject()));
    page->_jujiToggle->SetIsOn(true);
    EXPECT_TRUE(Done(GuideType::ClickJujiToggle_209));
    EXPECT_TRUE(PlayerMgr::Instance().IsShowJujiGuide());
}

TEST_F(MainPageTest, TheFirstBoxSlotEndsTheBoxStepsInTurn)
{
    const int boxStage = ConstantMgr::Config()->treasureBoxStartLv;
    // At exactly the stage where boxes begin, with 401 undone and one box held, the set-up picks
    // the box step and slot 0 has something to press.
    Seed({"--stage-num", std::to_string(boxStage), "--guides", "102,105", "--box", "Gold:1"});
    UIMainPage* page = OpenPage();
    Run(0.3f);
    ASSERT_EQ(Current(), GuideType::ClickFirstBox_401);
    UIMainPageBoxItem* first = page->_items[0].Get();
    page->_items[1]->OnSelfBtnClick();
    EXPECT_FALSE(Done(GuideType::ClickFirstBox_401)) << "only the first slot";
    first->OnSelfBtnClick();
    EXPECT_TRUE(Done(GuideType::ClickFirstBox_401));
    EXPECT_FALSE(Raised(first->GetGameObject()));
    // 402 is ended directly instead of through the box's window, which keeps this test to the slot
    // alone.
    PlayerMgr::Instance().OverGuideType(GuideType::ClickStartBoxBtn_402, true);
    Run(0.3f);
    ASSERT_EQ(Current(), GuideType::ClickFirstBox_403);
    // The same press as before now ends 403: what a press of the first slot completes depends on
    // the step being shown.
    first->OnSelfBtnClick();
    EXPECT_TRUE(Done(GuideType::ClickFirstBox_403));
}

} // namespace
