// The main page's structure: the locks of the bottom tabs, the stage list of the chosen chapter and its selection,
// the chapter arrows and back buttons, the start of a stage, the tabs and their panels, the requests read after
// opening, the shop jump, the back key and the lobby services that open and close the page.

#include "tests/screens/MainPageSupport.h"

#include "core/events/EventDispatcher.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Toggle.h"
#include "game/config/ConstantMgr.h"
#include "game/config/StageMgr.h"
#include "game/flow/GameCtrl.h"
#include "game/player/PlayerMgr.h"
#include "screens/ScreensLobbyServices.h"
#include "screens/lobby/UIQuitWindow.h"
#include "screens/lobby/main/UIMainPage.h"
#include "screens/lobby/main/UIMainPageLvItem.h"
#include "screens/progression/shop/UIShopSubWindow.h"
#include "screens/progression/shop/UIShopWindow.h"
#include "screens/progression/tasks/UIOfferTaskWindow.h"
#include "screens/progression/tasks/UIRankPanel.h"
#include "screens/progression/weapons/UIWeaponWindow_New.h"
#include "ui/controller/UIController.h"
#include "ui/lists/ScrollRectEx.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/widgets/MyTMP.h"

#include <gmock/gmock.h>

namespace {

using namespace Tarnwood;
using screentest::MainPageTest;

std::string Text(int id)
{
    return LanguageCtrl::Instance()->GetLanguageById(id);
}

std::string Mission(int n)
{
    return engine::Format(Text(109), n);
}

const ConstantConfig& Constants()
{
    return *ConstantMgr::Config();
}

// Returns the list's cells ordered by their index, so that a position in the vector is a place in
// the list. Position 0 is the blank first cell and stage positions start at 1, which is why the
// tests below use the number of a stage within its chapter as the subscript.
std::vector<UIMainPageLvItem*> Cells(UIMainPage* page)
{
    std::vector<UIMainPageLvItem*> cells;
    for (const auto& ref : page->_lvScrollEx->ItemList()) {
        // The list must hold nothing but UIMainPageLvItem cells: another type would become null
        // here, and the sort below reads the index through each pointer.
        cells.push_back(dynamic_cast<UIMainPageLvItem*>(ref.Get()));
    }
    std::sort(cells.begin(), cells.end(), [](auto* a, auto* b) { return a->Index() < b->Index(); });
    return cells;
}

// Tries each tab on both sides of its limit. With a limit of 5, stage 5 is still locked and stage
// 6 is open. The label on the lock names the limit itself, mission 5, while the tips that carry a
// number name the first open stage, 6.
TEST_F(MainPageTest, EachTabIsLockedUpToItsLevelWithItsMissionAndItsTip)
{
    struct Lock
    {
        const char* path;
        int level;
        std::string tip;
    };
    const ConstantConfig& c = Constants();
    // The limits come from the loaded constants, so a change of the table moves the expected
    // values with it. The last tip is a fixed text without a number.
    const std::vector<Lock> locks = {
        {"BottomBar/Store/Lock", c.unlockShopRequireLevel, engine::Format(Text(644), c.unlockShopRequireLevel + 1)},
        {"BottomBar/Weapon/Lock", c.unlockWeaponRequireLevel,
         engine::Format(Text(645), c.unlockWeaponRequireLevel + 1)},
        {"BottomBar/Juji/Lock", c.unlockSnipeRequireLevel, engine::Format(Text(184), c.unlockSnipeRequireLevel + 1)},
        {"BottomBar/Rank/Lock", c.unlockRankRequireLevel, Text(185)},
    };
    for (const Lock& lock : locks) {
        for (int stage : {lock.level, lock.level + 1}) {
            SCOPED_TRACE(std::string(lock.path) + " at stage " + std::to_string(stage));
            // Seeding comes before opening, so the page is built from a record that already has
            // this stage.
            Seed({"--stage-num", std::to_string(stage), "--guides", "all"});
            OpenPage();
            const bool locked = stage <= lock.level;
            EXPECT_EQ(Shown(lock.path), locked);
            if (locked) {
                auto* label = main_->GetTransform()->Find(std::string(lock.path) + "/Text")->GetGameObject();
                EXPECT_EQ(label->GetComponent<MyTMP>()->GetText(), Mission(lock.level));
                // The tap goes through the event system at the centre of the lock, so it also
                // shows that nothing lies over the lock to take the tap.
                TapOn(main_->GetTransform()->Find(lock.path));
                EXPECT_EQ(TipText(), lock.tip);
            }
            UIController::Instance()->ClosePage<UIMainPage>();
            // TipText returns the first tip it finds, so time runs between rounds to let an old
            // tip go before the next one is read.
            Run(1.5f);
        }
    }
}

// Checks one chapter behind the player, the current one and one ahead. The record stays at stage
// 14 throughout and only the chosen chapter changes.
TEST_F(MainPageTest, TheStageListShowsTheChosenChapterBetweenTwoBlankEnds)
{
    // Stage 14 is the second stage of chapter 2.
    Seed({"--stage-num", "14", "--guides", "all"});
    UIMainPage* page = OpenPage();
    // The count of chapter 2 serves for all three chapters, so they must have equally many stages.
    // The written-out states of chapter 2 have twelve entries and must cover that count.
    const int count = StageMgr::Instance().GetMaxStageCountOfChapter(2);
    struct Case
    {
        int chapter;
        bool listShown;
        std::vector<const char*> states; // per stage: L locked, F finished, C current
    };
    const std::vector<Case> cases = {
        {1, true, std::vector<const char*>(static_cast<size_t>(count), "F")},
        {2, true, {"F", "C", "L", "L", "L", "L", "L", "L", "L", "L", "L", "L"}},
        {3, false, std::vector<const char*>(static_cast<size_t>(count), "L")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("chapter " + std::to_string(c.chapter));
        // Only the player's choice is set. The page has to follow it by itself within the next
        // frame.
        PlayerMgr::Instance().SetChooseChapter(c.chapter);
        Frame();
        EXPECT_EQ(page->_lvScrollEx->GetGameObject()->ActiveSelf(), c.listShown);
        // The lock text and the list take turns. In a chapter ahead the list is hidden, yet its
        // cells are still filled and are checked like the others.
        EXPECT_EQ(page->_lockText->GetGameObject()->ActiveSelf(), !c.listShown);
        const std::vector<UIMainPageLvItem*> cells = Cells(page);
        ASSERT_EQ(static_cast<int>(cells.size()), count + 2);
        EXPECT_FALSE(cells.front()->_curImg->GetGameObject()->ActiveSelf()) << "the blank first cell";
        EXPECT_FALSE(cells.back()->_curImg->GetGameObject()->ActiveSelf()) << "the blank last cell";
        for (int i = 0; i < count; ++i) {
            // The blank first cell shifts the stages by one: stage position 0 is cell 1.
            UIMainPageLvItem* cell = cells[static_cast<size_t>(i + 1)];
            const std::string state = c.states[static_cast<size_t>(i)];
            SCOPED_TRACE("stage position " + std::to_string(i));
            EXPECT_EQ(cell->_lockBg->GetGameObject()->ActiveSelf(), state == "L");
            EXPECT_EQ(cell->_finishBg->GetGameObject()->ActiveSelf(), state == "F");
            EXPECT_EQ(cell->_curImg->GetMaterial() != nullptr, state == "L") << "grey only while locked";
            // Mission numbers run on through the chapters. With 12 stages each, chapter 2 at
            // position 1 gives (2 - 1) * 12 + 1 + 1 = 14.
            EXPECT_EQ(cell->_lvText->GetText(), Mission((c.chapter - 1) * count + i + 1));
        }
    }
}

// Moves the selection around stage 14, which is cell 2 of its chapter. The left way-back button
// belongs to a selected stage below the current one, the right button to a stage above it, and
// neither shows on the current stage itself.
TEST_F(MainPageTest, TheCentredCellIsTheSelectedStageFromTheFirstToTheLast)
{
    Seed({"--stage-num", "14", "--guides", "all"});
    UIMainPage* page = OpenPage();
    ASSERT_NE(page->SelectedStage(), nullptr);
    EXPECT_EQ(page->SelectedStage()->id, 14) << "the list opens on the current stage";
    EXPECT_FALSE(page->_backMission_left->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(page->_backMission_right->GetGameObject()->ActiveSelf()) << "n equal to the stage number";

    const std::vector<UIMainPageLvItem*> cells = Cells(page);
    struct Case
    {
        int cell;
        int stage;
        bool left;
        bool right;
    };
    // In chapter 2, cell n holds stage 12 + n: cell 1 is stage 13, cell 3 is stage 15 and cell 12
    // is stage 24. The first and last stages matter because only the blank ends let them reach the
    // centre.
    for (const Case& c : {Case{1, 13, true, false}, Case{12, 24, false, true}, Case{3, 15, false, true}}) {
        SCOPED_TRACE("cell " + std::to_string(c.cell));
        cells[static_cast<size_t>(c.cell)]->OnSelfBtnClick();
        // Gives the list time to scroll the clicked cell to the centre before the selection and
        // the buttons are read.
        Run(0.6f);
        ASSERT_NE(page->SelectedStage(), nullptr);
        EXPECT_EQ(page->SelectedStage()->id, c.stage);
        EXPECT_EQ(page->_backMission_left->GetGameObject()->ActiveSelf(), c.left);
        EXPECT_EQ(page->_backMission_right->GetGameObject()->ActiveSelf(), c.right);
    }
    page->OnBackMissionClick();
    Run(0.6f);
    EXPECT_EQ(page->SelectedStage()->id, 14) << "back to the current stage";

    // From another chapter the way back leads into the current one.
    page->OnLeftBtnClick();
    // The list needs a frame to take over the new chapter. Its stages lie below 14, so the left
    // button is expected again.
    Frame();
    ASSERT_EQ(PlayerMgr::Instance().ChooseChapter(), 1);
    EXPECT_TRUE(page->_backMission_left->GetGameObject()->ActiveSelf());
    // One press has to change the chapter back and select the stage in it as well.
    page->OnBackMissionClick();
    Run(0.6f);
    EXPECT_EQ(PlayerMgr::Instance().ChooseChapter(), 2);
    EXPECT_EQ(page->SelectedStage()->id, 14);
}

TEST_F(MainPageTest, TheListsEndFadesLieOnlyOverStageCellsNeverOverABlankEnd)
{
    Seed({"--stage-num", "14", "--guides", "all"});
    UIMainPage* page = OpenPage();
    auto alpha = [page](const char* name) {
        engine::Transform* fade = page->_lvScrollEx->GetTransform()->Find(name);
        // A missing fade gives -1, which matches no expected alpha, so the test fails on the value
        // and not on a null pointer.
        return fade != nullptr ? fade->GetGameObject()->GetComponent<engine::Image>()->GetColor().a : -1.0f;
    };
    const std::vector<UIMainPageLvItem*> cells = Cells(page);
    struct Case
    {
        int cell;
        float left;
        float right;
    };
    // The first stage has the blank end on its left, the last on its right.
    for (const Case& c : {Case{1, 0.0f, 1.0f}, Case{5, 1.0f, 1.0f}, Case{12, 1.0f, 0.0f}}) {
        SCOPED_TRACE("cell " + std::to_string(c.cell));
        cells[static_cast<size_t>(c.cell)]->OnSelfBtnClick();
        Run(0.6f);
        // With the first stage centred, the blank end is on the left and that fade must be clear.
        // With cell 5 centred there are stages on both sides, so both fades are full.
        EXPECT_NEAR(alpha("FadeLeft"), c.left, 1e-3f);
        EXPECT_NEAR(alpha("FadeRight"), c.right, 1e-3f);
    }
}

TEST_F(MainPageTest, TheChapterArrowsStopAtTheFirstAndTheLastChapter)
{
    // Stage 2 lies in chapter 1, so the press on the left arrow already meets the lower end.
    Seed({"--stage-num", "2", "--guides", "all"});
    UIMainPage* page = OpenPage();
    PlayerMgr& player = PlayerMgr::Instance();
    page->OnLeftBtnClick();
    EXPECT_EQ(player.ChooseChapter(), 1);
    const int last = StageMgr::Instance().MaxChapterId();
    // Presses three times more than needed. With 5 chapters, four presses reach the last one and
    // the loop makes seven, so the surplus presses must change nothing.
    for (int i = 0; i < last + 2; ++i) {
        page->OnRightBtnClick();
    }
    // The chosen chapter changes within the press, but the list and its selected stage are read
    // only after a frame.
    Frame();
    EXPECT_EQ(player.ChooseChapter(), last);
    EXPECT_EQ(page->SelectedStage()->id, StageMgr::Instance().GetFirstStageInChapter(last)->id)
        << "a chapter change selects its first stage";
    page->OnLeftBtnClick();
    Frame();
    EXPECT_EQ(player.ChooseChapter(), last - 1);
}

// Makes three starts on one page: a stage ahead, no stage at all and a stage already passed. The
// first two must leave the procedure as it was, so that the third begins from the same state.
TEST_F(MainPageTest, AStartRefusesAStageAheadOrMissingAndOtherwiseEntersItInOrder)
{
    Seed({"--stage-num", "4", "--guides", "all"});
    UIMainPage* page = OpenPage();
    GameCtrl& game = GameCtrl::Instance();

    // Ahead of the player's progress: a tip and nothing else.
    Cells(page)[5]->OnSelfBtnClick();
    // The seed puts the player in chapter 1, where the cell number equals the stage number, so
    // cell 5 is stage 5, one past the current stage 4.
    Frame();
    ASSERT_EQ(page->SelectedStage()->id, 5);
    page->OnStartBtnClick();
    EXPECT_EQ(TipText(), Text(67));
    EXPECT_EQ(game.CurrentProcedure(), GameProcedureState::Main);
    // A chapter the table does not have: no stage in the centred cell, nothing happens.
    PlayerMgr::Instance().SetChooseChapter(99);
    Frame();
    EXPECT_EQ(page->SelectedStage(), nullptr);
    page->OnStartBtnClick();
    EXPECT_EQ(game.CurrentProcedure(), GameProcedureState::Main);
    // Read after both refused starts: neither may report a level to analytics.
    EXPECT_THAT(analytics_->events, testing::Not(testing::Contains(testing::HasSubstr("level"))));

    PlayerMgr::Instance().SetChooseChapter(1);
    Frame();
    // Stage 3 is behind the current stage 4, which shows that a finished stage can be entered
    // again.
    Cells(page)[3]->OnSelfBtnClick();
    Frame();
    page->OnStartBtnClick();
    // No frame runs between the press and these checks, so the report, the player's stage, the
    // game model and the procedure must all be set within the press itself.
    EXPECT_THAT(analytics_->events, testing::Contains("level join=3"));
    EXPECT_EQ(PlayerMgr::Instance().CurrentStageId(), 3);
    EXPECT_EQ(game.GameMode(), GameMode::Normal);
    EXPECT_EQ(game.GameModel().CurrentStageId, 3);
    EXPECT_EQ(game.GameModel().CurrentStageType, StageMgr::Instance().GetStageConfig(3)->stageType);
    EXPECT_EQ(game.CurrentProcedure(), GameProcedureState::EnterGame);
    // The two refused presses count as well as the one that enters the stage.
    EXPECT_EQ(Count("Event_Guide_End(109)"), 3) << "every press ends the start-button step";
}

// Follows the tab panels through their life: made when their tab is first turned on, hidden when
// another tab takes over, and shown again as the same object.
TEST_F(MainPageTest, TheWeaponTabTurnedOnAgainDoesNothingAndTheRankTabMarksSpecialOpsSeen)
{
    Seed({"--stage-num", "14", "--guides", "all"});
    UIMainPage* page = OpenPage();
    page->_weaponToggle->SetIsOn(true);
    Frame();
    ASSERT_NE(page->WeaponGo(), nullptr);
    EXPECT_TRUE(page->WeaponGo()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(page->WeaponGo()->GetTransform()->Parent(), page->_allPanelGo.Get());
    EXPECT_EQ(Count("Event_Guide_End(103)"), 1);
    // The toggle is already on, so the handler is called directly to repeat the change. The event
    // count must stay at 1.
    page->OnToggleChanged(true, MainPageDownToggleType::Weapon);
    EXPECT_EQ(Count("Event_Guide_End(103)"), 1) << "the current tab again: nothing at all";

    EXPECT_FALSE(PlayerMgr::Instance().IsClickJujiToggle());
    page->_rankToggle->SetIsOn(true);
    Frame();
    EXPECT_TRUE(PlayerMgr::Instance().IsClickJujiToggle());
    EXPECT_FALSE(page->WeaponGo()->GetGameObject()->ActiveSelf()) << "hidden, not destroyed";
    ASSERT_NE(page->RankGo(), nullptr);
    EXPECT_TRUE(page->RankGo()->GetGameObject()->ActiveSelf());
    // The pointer is kept while the panel is hidden, to be compared after the tab is turned on
    // again.
    UIWeaponWindow_New* weapons = page->WeaponGo();
    page->_weaponToggle->SetIsOn(true);
    Frame();
    EXPECT_EQ(page->WeaponGo(), weapons) << "made once";
    page->_playToggle->SetIsOn(true);
    Frame();
    EXPECT_EQ(page->CurrentWindowType(), MainPageDownToggleType::Play);
    EXPECT_TRUE(page->_fightGo->ActiveSelf());
}

// Checks which request wins when several are left. Weapon comes before sniper, and sniper before
// military. Military alone leaves the play tab current.
TEST_F(MainPageTest, TheRequestsLeftForTheLobbyAreReadOnceAfterOpening)
{
    struct Case
    {
        bool weapon, sniper, military;
        MainPageDownToggleType tab;
    };
    for (const Case& c :
         {Case{true, true, true, MainPageDownToggleType::Weapon}, Case{false, true, true, MainPageDownToggleType::Juji},
          Case{false, false, true, MainPageDownToggleType::Play}}) {
        Seed({"--stage-num", "14", "--guides", "all"});
        GameModel& model = GameCtrl::Instance().GameModel();
        // The flags are set before the page opens, because the page takes them up on its own once
        // it is open.
        model.NeedOpenWeapon = c.weapon;
        model.NeedOpenSniper = c.sniper;
        model.NeedOpenMilitary = c.military;
        UIMainPage* page = OpenPage();
        Run(0.5f);
        EXPECT_EQ(page->CurrentWindowType(), c.tab);
        // A request that lost to another is cleared too, so it cannot open a tab the next time the
        // lobby comes up.
        EXPECT_FALSE(model.NeedOpenWeapon || model.NeedOpenSniper || model.NeedOpenMilitary) << "all three cleared";
        UIController::Instance()->ClosePage<UIMainPage>();
        Run(1.0f);
    }
}

// Jumps twice, first with no shop made yet and then with the shop already open. In both cases the
// tab reacts at once and the move to the section follows later.
TEST_F(MainPageTest, AShopJumpTurnsTheStoreTabOnAndJumpsAtTheEndOfTheFrame)
{
    Seed({"--stage-num", "14", "--guides", "all"});
    UIMainPage* page = OpenPage();
    EventDispatcher& events = EventDispatcher::Instance();
    // The plain arguments carry no goods type, so there is no section to jump to and no shop may
    // be made.
    events.TriggerEvent(BaseEventArgs(EnumEventType::Event_MainPage_JumpShopGoods));
    EXPECT_EQ(page->ShopGo(), nullptr) << "a jump without a section is ignored";

    events.TriggerEvent(EventArgsOne<GoodsType>(EnumEventType::Event_MainPage_JumpShopGoods, GoodsType::Gold));
    // The shop exists as soon as the event returns, before a frame has run.
    ASSERT_NE(page->ShopGo(), nullptr);
    EXPECT_TRUE(page->_storeToggle->IsOn());
    Frame();
    EXPECT_FALSE(page->NeedJump());
    UIShopWindow* shop = page->ShopGo();
    EXPECT_TRUE(shop->_moneyToggle->IsOn()) << "the shop shows the gems' tab";
    Frame();
    ASSERT_NE(shop->MoneySubWindow(), nullptr);
    EXPECT_TRUE(shop->MoneySubWindow()->JumpSequence().IsActive()) << "and scrolls to them";

    events.TriggerEvent(EventArgsOne<GoodsType>(EnumEventType::Event_MainPage_JumpShopGoods, GoodsType::Treat));
    // With the shop already open, the jump is still put off and not carried out inside the event.
    EXPECT_TRUE(page->NeedJump()) << "waits for the end of the frame";
    Frame();
    EXPECT_EQ(page->ShopGo(), shop) << "the open shop is reused";
    EXPECT_TRUE(shop->_propToggle->IsOn());
}

// Presses the key twice: the first press goes to the open settings window, and only the second
// finds no window left and asks about quitting.
TEST_F(MainPageTest, TheBackKeyOpensTheQuitWindowOnlyWithoutAnOpenWindow)
{
    Seed({"--stage-num", "4", "--guides", "all"});
    UIMainPage* page = OpenPage();
    page->OnSettingBtnClick();
    Run(0.5f);
    PressKey(static_cast<int>(engine::KeyCode::Escape));
    Run(0.5f);
    // A null here means that the first press did not even create the quit window.
    EXPECT_EQ(page->GetWindowByType(std::type_index(typeid(UIQuitWindow))), nullptr)
        << "the key closed the settings instead";
    PressKey(static_cast<int>(engine::KeyCode::Escape));
    Frame();
    auto* quit = dynamic_cast<UIQuitWindow*>(page->GetWindowByType(std::type_index(typeid(UIQuitWindow))));
    ASSERT_NE(quit, nullptr);
    EXPECT_TRUE(quit->IsActive());
}

TEST_F(MainPageTest, TheLobbyServicesFillAPageStillOpenAgainAndCloseIt)
{
    Seed({"--stage-num", "4", "--guides", "all"});
    ScreensLobbyServices lobby;
    lobby.OpenMainPage();
    Frame();
    // The service opened this page, not OpenPage, so main_ stays null and the page is taken from
    // the controller.
    auto* page = dynamic_cast<UIMainPage*>(UIController::Instance()->CurrentPage());
    ASSERT_NE(page, nullptr);
    PlayerMgr::Instance().SetGold(Foundation::Long2(777));
    lobby.OpenMainPage();
    EXPECT_EQ(UIController::Instance()->CurrentPage(), page) << "the same page";
    // Read without a frame after the second opening: the call itself must refill the page, since
    // the gold changed while it was open.
    EXPECT_EQ(page->_goldText->GetText(), "777") << "filled again";
    lobby.CloseMainPage();
    Run(1.0f);
    EXPECT_FALSE(UIController::Instance()->PageDict().ContainsKey(std::type_index(typeid(UIMainPage))));
    // Closing again with no page open must simply return. Nothing is checked after it.
    lobby.CloseMainPage();
}

} // namespace
