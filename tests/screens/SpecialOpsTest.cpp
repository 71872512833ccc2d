// The Special Ops tab over the real tables: the bounty tasks (count marks, countdown, advert task, cells, play, claim,
// tutorial step 210) and the sniper missions (chapters, games left, the level list, rewards, starting a level).

#include "tests/screens/ProgressionScreensSupport.h"

#include "engine/input/InputFeed.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "game/config/ConstantConfig.h"
#include "game/config/ConstantMgr.h"
#include "game/config/OfferConfigMgr.h"
#include "game/flow/GameCtrl.h"
#include "game/player/PlayerMgr.h"
#include "game/services/NetworkClock.h"
#include "screens/lobby/GuideCtrl.h"
#include "screens/lobby/UIGuideWindow.h"
#include "screens/lobby/UISniperLevelItem.h"
#include "screens/lobby/UISniperSubWindow.h"
#include "screens/lobby/battle/UIGainRewardWindow.h"
#include "screens/lobby/battle/UIGainRewardWindowItem.h"
#include "screens/progression/tasks/UIOfferTaskWindow.h"
#include "screens/progression/tasks/UIOfferTaskWindowCountItem.h"
#include "screens/progression/tasks/UIOfferTaskWindowItem.h"
#include "ui/controller/UIController.h"
#include "ui/countdown/DownTimeText.h"
#include "ui/depth/UIDepth.h"
#include "ui/lists/ScrollRectEx.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <algorithm>

namespace {

using namespace Tarnwood;

// A held task as the player's data keeps it. The id is not looked up here, so a test can also hold
// a task without a row in the table.
std::shared_ptr<PlayerOfferTaskData> Task(int id, bool finished = false)
{
    auto task = std::make_shared<PlayerOfferTaskData>();
    task->id = id;
    task->isFinish = finished;
    return task;
}

using screentest::Shown;

// Tests put the player's tasks and sniper progress in place, call OpenPanel, and then press
// buttons or change the data and call Init, InitCountData or UpdateWindow to have it read again.
// The bounty window and the sniper sub-window sit in one template and share tutorial step 210, yet
// each has its own list and its own initialisation. Lists reuse their cells, so tests find them
// through TaskCells and LevelCell and not by their place in the hierarchy.
class SpecialOpsTest : public screentest::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        PlayerMgr& player = PlayerMgr::Instance();
        // An empty start: no tasks, no finished count, no sniper progress and no games played. The
        // refresh time is now, so a whole interval lies ahead and no task falls due during a test.
        player.SetOfferTaskDatas({});
        player.SetFinishOfferTaskCount(0);
        player.SetOfferTaskRefreshTime(NetworkClock::Now());
        player.SetCurrentSnipeStageNum({});
        player.SetSnipePlayNum(0);
    }

    /// The tab's template, shown as the main page shows it: Init, then the sniper sub-window's InitSubWindow.
    void OpenPanel()
    {
        // The ASSERT checks need a function that returns void, which is why the results go into
        // fields.
        auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/UI/UIOfferTaskWindow/UIOfferTaskWindow");
        ASSERT_NE(prefab, nullptr);
        root_ = engine::Instantiate(prefab, page_->GetTransform());
        ASSERT_NE(root_, nullptr);
        Frame();
        window_ = root_->GetComponent<UIOfferTaskWindow>();
        // The true includes inactive children, so the sub-window is found even while it is hidden.
        sniper_ = root_->GetComponentInChildren<UISniperSubWindow>(true);
        ASSERT_NE(window_, nullptr);
        ASSERT_NE(sniper_, nullptr);
        // The data is read here, so a test sets its tasks and progress before it calls OpenPanel.
        window_->Init();
        sniper_->InitSubWindow();
        Frame();
    }

    /// The bounty cells in list order.
    std::vector<UIOfferTaskWindowItem*> TaskCells() const
    {
        std::vector<UIOfferTaskWindowItem*> cells;
        for (const auto& ref : window_->_taskScroll->ItemList()) {
            // The list can hold cells that are hidden at the moment; those are left out, so the
            // size equals the number of tasks on show.
            if (auto* cell = dynamic_cast<UIOfferTaskWindowItem*>(ref.Get()); cell != nullptr && Shown(cell)) {
                cells.push_back(cell);
            }
        }
        // The order in which the list keeps its cells need not be the order of the entries, so
        // Index decides.
        std::sort(cells.begin(), cells.end(), [](auto* a, auto* b) { return a->Index() < b->Index(); });
        return cells;
    }

    /// The level cell showing entry `index`, or null.
    UISniperLevelItem* LevelCell(int index) const
    {
        // The list has fewer cells than levels, so null means that the entry is scrolled out of
        // view.
        return dynamic_cast<UISniperLevelItem*>(sniper_->_scrollEx->GetScrollItemByIndex(index));
    }

    // Runs the button's listeners directly, which also works on a hidden button and so tests the
    // handler's own checks.
    static void Click(const engine::Ref<MyButton>& button) { button->onClick.Invoke(); }

    // The map goes from a chapter to its current level: {1, 5} means that levels 1 to 4 of chapter
    // 1 are done and 5 is next. A chapter without an entry is closed. The second value is the
    // number of games played today.
    static void SetSniper(engine::OrderedMap<int, int> progress, int played)
    {
        PlayerMgr::Instance().SetCurrentSnipeStageNum(std::move(progress));
        PlayerMgr::Instance().SetSnipePlayNum(played);
    }

    const ConstantConfig& Constants() const { return *ConstantMgr::Config(); }

    engine::GameObject* root_ = nullptr;
    UIOfferTaskWindow* window_ = nullptr;
    UISniperSubWindow* sniper_ = nullptr;
};

// --- the bounty tasks ---

TEST_F(SpecialOpsTest, CountMarksShowThePassedTheNextAndTheComingCounts)
{
    // The count rewards stand at 3, 6, 10, 15 and 20 finished tasks; the row starts after the last one reached.
    struct Case
    {
        int finished;
        int firstMark;
        int current; // the mark of finished + 1, or -1
        const char* nextReward;
    };
    // With 7 finished, the last reward reached stands at 6, so the row starts at 7. The next
    // count, 8, is the mark at index 1, and the reward shown is the one for 10 tasks. With 3
    // finished the row has just moved on: it starts at 4, which is also the next count.
    const Case cases[] = {{0, 1, 0, "30"}, {2, 1, 2, "30"}, {3, 4, 0, "1"}, {7, 7, 1, "60"}};
    OpenPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finished);
        PlayerMgr::Instance().SetFinishOfferTaskCount(c.finished);
        // Redraws the marks and the reward in the open panel, so the cases share one window.
        window_->InitCountData();
        for (size_t k = 0; k < window_->_countItems.size(); ++k) {
            UIOfferTaskWindowCountItem* mark = window_->_countItems[k].Get();
            ASSERT_NE(mark, nullptr);
            EXPECT_EQ(mark->CurCount(), c.firstMark + static_cast<int>(k));
            const engine::Color color = mark->_img->GetColor();
            const engine::Vector2 size = mark->GetGameObject()->GetRectTransform()->SizeDelta();
            if (static_cast<int>(k) == c.current) {
                EXPECT_EQ(color, mark->_curColor);
                EXPECT_EQ(size, mark->_curSize);
            } else {
                // With 7 finished, mark 7 takes the passed colour, mark 8 is the current one
                // handled above, and 9 onwards take the coming colour.
                EXPECT_EQ(color, mark->CurCount() <= c.finished ? mark->_passColor : mark->_notPassColor) << k;
                EXPECT_EQ(size, mark->_otherSize);
            }
        }
        EXPECT_EQ(window_->_rewardItem->Data().Amount, c.nextReward);
    }
}

TEST_F(SpecialOpsTest, TheCountdownRunsBelowTheMaximumAndAClaimAtTheMaximumRestartsIt)
{
    PlayerMgr& player = PlayerMgr::Instance();
    player.SetOfferTaskDatas({Task(1), Task(2)});
    // The interval is 30 minutes, or 1800 s; 100 s of it are gone, which leaves 1700 s, shown as
    // 28:20.
    player.SetOfferTaskRefreshTime(NetworkClock::Now().AddSeconds(-100.0));
    OpenPanel();
    EXPECT_TRUE(Shown(window_->_timeGo.Get()));
    EXPECT_EQ(window_->_timeText->Label()->GetText(), "Next task in 28:20");
    EXPECT_EQ(TaskCells().size(), 2u);

    // A clock far behind never counts below zero.
    player.SetOfferTaskRefreshTime(NetworkClock::Now().AddSeconds(-10.0 * Constants().offerTaskRefreshTime));
    EXPECT_EQ(UIOfferTaskWindow::SecondsToNextTask(), 0);

    // Four tasks are the maximum, where the clock stops. The first one is finished, so its claim
    // can bring the list below the maximum.
    player.SetOfferTaskDatas({Task(1, true), Task(2), Task(3), Task(4)});
    player.SetOfferTaskRefreshTime(NetworkClock::Now().AddSeconds(-500.0));
    window_->Init();
    Frame();
    EXPECT_FALSE(Shown(window_->_timeGo.Get())) << "at the maximum there is no countdown";
    EXPECT_EQ(TaskCells().size(), 4u);

    Click(TaskCells()[0]->_gainBtn);
    Frame();
    EXPECT_EQ(player.OfferTaskDatas().size(), 3u);
    EXPECT_TRUE(Shown(window_->_timeGo.Get()));
    // The 500 s set above do not count: continuing from them would show 21:40. The interval starts
    // at the claim that frees the place.
    EXPECT_EQ(window_->_timeText->Label()->GetText(), "Next task in 30:00") << "a full interval from the claim";
    EXPECT_EQ(TaskCells().size(), 3u);
}

TEST_F(SpecialOpsTest, TheAdvertAddsATaskAtOnceAndRestartsTheClock)
{
    PlayerMgr& player = PlayerMgr::Instance();
    player.SetOfferTaskDatas({Task(1), Task(2)});
    // With 1000 s gone the countdown stands at 13:20, so 30:00 afterwards can come from the
    // restart alone.
    player.SetOfferTaskRefreshTime(NetworkClock::Now().AddSeconds(-1000.0));
    OpenPanel();
    Click(window_->_adsBtn);
    Frame();
    EXPECT_EQ(player.OfferTaskDatas().size(), 3u);
    // Exact equality works because the test clock stands still between the click and this line.
    EXPECT_EQ(player.OfferTaskRefreshTime(), NetworkClock::Now());
    EXPECT_EQ(TaskCells().size(), 3u);
    EXPECT_EQ(window_->_timeText->Label()->GetText(), "Next task in 30:00");
    EXPECT_NE(std::find(analytics_->events.begin(), analytics_->events.end(), "kp_ad_show ad_pos=bounty"),
              analytics_->events.end());

    // At the maximum the advert button goes with the countdown: no advert is shown for nothing.
    player.SetOfferTaskDatas({Task(1), Task(2), Task(3), Task(4)});
    window_->Init();
    EXPECT_FALSE(Shown(window_->_adsBtn.Get()));
}

TEST_F(SpecialOpsTest, ACellShowsItsTaskByState)
{
    // Task 2 plays a defence stage, 10 a boss stage (hard); 999 has no row.
    PlayerMgr::Instance().SetOfferTaskDatas({Task(2), Task(10), Task(4, true), Task(999)});
    OpenPanel();
    const std::vector<UIOfferTaskWindowItem*> cells = TaskCells();
    // An ASSERT, because the loop takes one case for each cell.
    ASSERT_EQ(cells.size(), 4u);
    struct Case
    {
        const char* what;
        bool hard, finished, play, claim;
        // A pointer to a member, so a case can name a sprite field before there is a cell. The
        // check reads it from the cell at hand, which compares the background with that cell's own
        // sprite.
        std::shared_ptr<engine::Sprite> UIOfferTaskWindowItem::*background;
        const char* stagePicture;
    };
    const Case cases[] = {
        {"normal", false, false, true, false, &UIOfferTaskWindowItem::_normalSp, "Textures/stageType/Defense"},
        {"hard", true, false, true, false, &UIOfferTaskWindowItem::_hardSp, "Textures/stageType/Boss"},
        {"finished", false, true, false, true, &UIOfferTaskWindowItem::_finishSp, "Textures/stageType/Normal"},
        {"without a row", false, false, false, false, &UIOfferTaskWindowItem::_normalSp, nullptr},
    };
    for (size_t i = 0; i < cells.size(); ++i) {
        const Case& c = cases[i];
        UIOfferTaskWindowItem* cell = cells[i];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Shown(cell->_hardImg.Get()), c.hard);
        EXPECT_EQ(Shown(cell->_finishGo.Get()), c.finished);
        EXPECT_EQ(Shown(cell->_playBtn.Get()), c.play);
        EXPECT_EQ(Shown(cell->_gainBtn.Get()), c.claim);
        EXPECT_EQ(cell->_itemBg->GetSprite(), cell->*c.background);
        // A finished task is drawn darker by lowering the colour channels; one channel of each
        // image is enough to tell.
        const float tint = c.finished ? UIOfferTaskWindowItem::kFinishedGrey : 1.0f;
        EXPECT_FLOAT_EQ(cell->_icon->GetColor().r, tint);
        EXPECT_FLOAT_EQ(cell->_iconBg->GetColor().g, tint);
        if (c.stagePicture != nullptr) {
            ASSERT_NE(cell->_icon->GetSprite(), nullptr);
            EXPECT_EQ(cell->_icon->GetSprite()->Path(), c.stagePicture);
        } else {
            // With no stage to show, the picture is switched off, so no sprite left from another
            // task remains visible.
            EXPECT_FALSE(cell->_icon->Enabled());
        }
    }
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "The held bounty task 999 has no row"));
}

TEST_F(SpecialOpsTest, PlayStartsTheBountyStageAndEndsStep210)
{
    // Play moves the game from the Main procedure to EnterGame, so the lobby has to be entered
    // first.
    ASSERT_TRUE(screentest::EnterLobby([this] { Frame(); }));
    PlayerMgr::Instance().SetOfferTaskDatas({Task(10), Task(3)});
    OpenPanel();
    // Cleared after the panel opened, so that the first event below is the first one the click
    // causes.
    analytics_->events.clear();
    log_->Clear();
    Click(TaskCells()[0]->_playBtn);
    // Read right after the click: the handler fills the game model and changes the procedure
    // itself, without a frame.
    const GameModel& model = GameCtrl::Instance().GameModel();
    EXPECT_EQ(model.Mode, GameMode::BountyQuest);
    EXPECT_EQ(model.OfferTaskId, 10);
    EXPECT_EQ(model.CurrentStageType, StageType::Boss);
    EXPECT_EQ(model.CurrentStageId, 2010);
    EXPECT_EQ(GameCtrl::Instance().CurrentProcedure(), GameProcedureState::EnterGame);
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Info, "Procedure Main -> EnterGame"));
    ASSERT_FALSE(analytics_->events.empty());
    // First in the list, so the start of the level is reported ahead of what the end of the
    // tutorial step adds.
    EXPECT_EQ(analytics_->events.front(), "level join=bounty_10");
    EXPECT_TRUE(PlayerMgr::Instance().IsCompleteGuide(GuideType::ClickJujiPlay_210));
}

TEST_F(SpecialOpsTest, ClaimOpensTheDoubledRewardWindowAndRemovesTheTask)
{
    PlayerMgr::Instance().SetOfferTaskDatas({Task(3), Task(11, true)});
    OpenPanel();
    // The claim button of an unfinished task is hidden, but its handler is run here all the same
    // and has to refuse by itself.
    Click(TaskCells()[0]->_gainBtn);
    Frame();
    EXPECT_EQ(UIController::Instance()->CurrentPage()->CurrentWindow(), nullptr) << "an unfinished task claims nothing";

    Click(TaskCells()[1]->_gainBtn);
    Frame();
    auto* rewards = dynamic_cast<UIGainRewardWindow*>(UIController::Instance()->CurrentPage()->CurrentWindow());
    ASSERT_NE(rewards, nullptr);
    ASSERT_EQ(rewards->Rewards().size(), 1u);
    EXPECT_EQ(rewards->Rewards()[0].Amount, "80");
    // The doubling part takes the place of the plain claim button, so the window does not offer
    // both.
    EXPECT_TRUE(Shown(rewards->_doubleGo.Get()));
    EXPECT_FALSE(Shown(rewards->_claimBtn.Get()));
    // The task leaves the player's data when the reward window opens, without waiting for that
    // window to be closed.
    ASSERT_EQ(PlayerMgr::Instance().OfferTaskDatas().size(), 1u);
    EXPECT_EQ(PlayerMgr::Instance().OfferTaskDatas()[0]->id, 3);
    EXPECT_EQ(TaskCells().size(), 1u) << "the list rebuilds at once";
}

TEST_F(SpecialOpsTest, Step210PointsAtTheFirstBountyCellAndTheFirstLevelUntilEitherStartsOnce)
{
    // Both lists need a target for the step: two tasks, so that a second cell can be checked as
    // not raised, and an open first level.
    PlayerMgr::Instance().SetOfferTaskDatas({Task(1), Task(2)});
    SetSniper({{1, 1}}, 0);
    OpenPanel();
    UIOfferTaskWindowItem* first = TaskCells()[0];
    UISniperLevelItem* level = LevelCell(0);
    ASSERT_NE(level, nullptr);
    // Two runs of 0.2 s lie on either side of the 0.3 s delay: nothing at 0.2, the step at 0.4.
    Run(0.2f);
    EXPECT_EQ(GuideCtrl::Instance()->CurGuideType(), GuideType::None) << "not before 0.3 s";
    Run(0.2f);
    EXPECT_EQ(GuideCtrl::Instance()->CurGuideType(), GuideType::ClickJujiPlay_210);
    // A raised control carries a UIDepth with the tutorial's order. One that is not raised has no
    // such component, which is what the null checks below rely on.
    for (MyButton* control : {first->_playBtn.Get(), level->_startBtn.Get()}) {
        const auto* depth = control->GetGameObject()->GetComponent<UIDepth>();
        ASSERT_NE(depth, nullptr);
        EXPECT_EQ(depth->SortingOrder(), GuideCtrl::kRaisedOrder);
    }
    EXPECT_EQ(TaskCells()[1]->_playBtn->GetGameObject()->GetComponent<UIDepth>(), nullptr) << "the first cell only";

    // Today's sniper games are used up: the start only shows its tip, yet it ends the step for both lists.
    PlayerMgr::Instance().SetSnipePlayNum(Constants().snipePlayNumLimit);
    Click(level->_startBtn);
    Frame();
    EXPECT_TRUE(PlayerMgr::Instance().IsCompleteGuide(GuideType::ClickJujiPlay_210));
    EXPECT_FALSE(Shown(GuideCtrl::Instance()->GuideWindow()));
    EXPECT_EQ(first->_playBtn->GetGameObject()->GetComponent<UIDepth>(), nullptr) << "nothing stays raised";
    EXPECT_EQ(level->_startBtn->GetGameObject()->GetComponent<UIDepth>(), nullptr);

    // Both halves are initialised again, as either could bring the step back, and the wait is
    // longer than the 0.3 s delay.
    window_->Init();
    sniper_->InitSubWindow();
    Run(0.5f);
    EXPECT_FALSE(Shown(GuideCtrl::Instance()->GuideWindow())) << "a completed step is not shown again";
}

// --- the sniper missions ---

TEST_F(SpecialOpsTest, TheArrowsStopAtTheFirstAndTheLastChapter)
{
    SetSniper({{1, 3}, {2, 1}}, 0);
    OpenPanel();
    EXPECT_EQ(sniper_->SelectChapter, 2) << "the highest open chapter";
    struct Step
    {
        bool right;
        int chapter;
    };
    // From chapter 2 the first left goes to 1 and the second stays there. Four rights reach 5, and
    // the fifth stays. Chapters 3 to 5 have no entry in the progress, so closed chapters can be
    // looked at too.
    const Step steps[] = {{false, 1}, {false, 1}, {true, 2}, {true, 3}, {true, 4}, {true, 5}, {true, 5}};
    for (const Step& step : steps) {
        if (step.right) {
            sniper_->OnRightBtnClick();
        } else {
            sniper_->OnLeftBtnClick();
        }
        EXPECT_EQ(sniper_->SelectChapter, step.chapter);
    }
    Click(sniper_->_changeBtn);
    EXPECT_EQ(screentest::ShownTips(), std::vector<std::string>{"Coming soon!"});
}

TEST_F(SpecialOpsTest, AnOpenChapterShowsItsNameAndAClosedOneGreysOut)
{
    SetSniper({{1, 8}, {2, 4}}, 0);
    OpenPanel();
    // No material of its own means that the picture is drawn in its normal colours.
    EXPECT_EQ(sniper_->_chapterIcon->GetMaterial(), nullptr);
    EXPECT_EQ(sniper_->_chapterIcon->GetSprite()->Path(), "Textures/sniperChapter/chapter_2");
    EXPECT_TRUE(Shown(sniper_->_unlockNode.Get()));
    EXPECT_FALSE(Shown(sniper_->_lockNode.Get()));
    EXPECT_EQ(sniper_->_chapterDesc->GetText(), "Chapter 2: Clock Tower");

    sniper_->OnRightBtnClick();
    EXPECT_EQ(sniper_->_chapterIcon->GetMaterial(), sniper_->_greyMaterial);
    // Needed beside the comparison above, which would also hold if the grey material were missing
    // and both sides were null.
    EXPECT_NE(sniper_->_greyMaterial, nullptr);
    EXPECT_FALSE(Shown(sniper_->_unlockNode.Get()));
    EXPECT_TRUE(Shown(sniper_->_lockNode.Get()));
    EXPECT_EQ(sniper_->_lockDesc->GetText(), "Opens when the campaign reaches Chapter 3");
}

TEST_F(SpecialOpsTest, GamesLeftShowUntilTheLimitThenTheCountdownToTheNextDay)
{
    // Taken from the constants and not written out, so the test follows a changed limit.
    const int limit = Constants().snipePlayNumLimit;
    SetSniper({{1, 1}}, 3);
    OpenPanel();
    EXPECT_TRUE(Shown(sniper_->_playNumText.Get()));
    EXPECT_FALSE(Shown(sniper_->_timeText.Get()));
    EXPECT_EQ(sniper_->_playNumText->GetText(),
              "Sniper missions left today: " + std::to_string(limit - 3) + "/" + std::to_string(limit));

    PlayerMgr::Instance().SetSnipePlayNum(limit);
    // Reads the player's data again in the open panel; changing the number alone does not redraw
    // the text.
    sniper_->UpdateWindow();
    EXPECT_FALSE(Shown(sniper_->_playNumText.Get()));
    ASSERT_TRUE(Shown(sniper_->_timeText.Get()));
    // The timer has to be running and not merely show a text, or the display would stand still
    // until the next refresh.
    EXPECT_TRUE(sniper_->_timeText->IsCounting());
    // The test clock stands at 10:00 UTC: fourteen hours to midnight.
    EXPECT_EQ(sniper_->_timeText->Label()->GetText(), "14:00:00");
}

TEST_F(SpecialOpsTest, TheListJumpsToTheCurrentLevelAndEachCellShowsItsState)
{
    SetSniper({{1, 5}}, 0);
    OpenPanel();
    ScrollRectEx* list = sniper_->_scrollEx.Get();
    EXPECT_EQ(list->MaxCount(), 8);
    // Level 5 is entry 4, since entries count from 0. Starting at entry 3 leaves one finished
    // level visible in front of it.
    EXPECT_EQ(list->CurIndex(), 3) << "the current level shows as the second cell";
    // Entries 3 to 7 fill the five cells. Level 4 is complete, level 5 is the current one, and 6
    // to 8 are locked behind the mask.
    for (int index = 3; index < 8; ++index) {
        UISniperLevelItem* cell = LevelCell(index);
        ASSERT_NE(cell, nullptr) << index;
        SCOPED_TRACE(index);
        const int level = index + 1;
        EXPECT_EQ(cell->_levelTitle->GetText(), "Level " + std::to_string(level));
        EXPECT_EQ(Shown(cell->_completeNode.Get()), level < 5);
        EXPECT_EQ(Shown(cell->_curNode.Get()), level == 5);
        EXPECT_EQ(Shown(cell->_lockNode.Get()), level > 5);
        EXPECT_EQ(Shown(cell->_mask.Get()), level > 5);
    }
    // A closed chapter lists from its start, every level locked.
    sniper_->OnRightBtnClick();
    // The scroll position of the last chapter must not carry over, or a closed chapter would open
    // in the middle of its list.
    EXPECT_EQ(list->CurIndex(), 0);
    EXPECT_TRUE(Shown(LevelCell(0)->_lockNode.Get()));
}

TEST_F(SpecialOpsTest, DraggingTheLevelListBringsTheLastLevelsIntoItsCells)
{
    SetSniper({{1, 1}}, 0);
    OpenPanel();
    // The starting point the test needs: the last level has no cell yet, so finding one later
    // shows that a cell was reused.
    ASSERT_EQ(LevelCell(7), nullptr) << "five cells show the first five levels";
    // A finger on the third level's cell (screen pixels from the bottom left), drawn to the left.
    auto* cell = LevelCell(2)->GetGameObject()->GetRectTransform();
    // The cell's centre is turned from its own space into the coordinates the touches below use,
    // so the finger lands on the cell wherever the list stands.
    const engine::Vector3 at =
        cell->TransformPoint(engine::Vector3(cell->GetRect().Center().x, cell->GetRect().Center().y, 0));
    engine::input::FeedTouch(0, engine::input::TouchEvent::Down, at.x, at.y);
    Frame();
    // Twelve moves of 80 pixels make 960 in all, the same place where the finger is lifted below.
    for (int step = 1; step <= 12; ++step) {
        engine::input::FeedTouch(0, engine::input::TouchEvent::Move, at.x - 80.0f * static_cast<float>(step), at.y);
        Frame();
    }
    engine::input::FeedTouch(0, engine::input::TouchEvent::Up, at.x - 960.0f, at.y);
    // Gives the list time to come to rest after the finger is lifted, before its cells are read.
    Run(1.0f);
    UISniperLevelItem* last = LevelCell(7);
    ASSERT_NE(last, nullptr) << "a recycled cell shows the last level";
    // The reused cell has to show the new entry in full, with its title and its lock, and nothing
    // from the level it held before.
    EXPECT_EQ(last->_levelTitle->GetText(), "Level 8");
    EXPECT_TRUE(Shown(last->_lockNode.Get()));
}

TEST_F(SpecialOpsTest, ALevelShowsItsMoneyFirstThenItsOtherRewards)
{
    SetSniper({{1, 1}}, 0);
    OpenPanel();
    UISniperLevelItem* cell = LevelCell(0);
    ASSERT_NE(cell, nullptr);
    struct Slot
    {
        const char* icon;
        const char* amount;
        bool piece;
    };
    // Level 1101: 110 coins, 3 pieces of the Sparrow rifle, 25 battle points.
    const Slot slots[] = {{"Textures/rewardIcon/coin/coinIcon_1", "x110", false},
                          {"Textures/rewardIcon/weapon/weaponIcon_401", "x3", true},
                          {"Textures/rewardIcon/coin/coinIcon_8", "x25", false}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The slots are found by their number in the template, so the order of the rewards is the
        // order of the names.
        engine::GameObject* slot = Child(cell->_rewardGroup->GetGameObject(), "rewardItem_" + std::to_string(i));
        ASSERT_TRUE(Shown(slot));
        const auto* icon = Child(slot, "rewardBg/icon")->GetComponent<engine::Image>();
        EXPECT_EQ(icon->GetSprite()->Path(), slots[i].icon);
        EXPECT_EQ(Child(slot, "rewardBg/numText")->GetComponent<MyTMP>()->GetText(), slots[i].amount);
        // The mark belongs to weapon pieces; the coins and the battle points must not show it.
        EXPECT_EQ(Shown(Child(slot, "rewardBg/pieceIcon")), slots[i].piece);
    }

    // A level without other rewards gives the money alone and no empty entries.
    SnipeStageConfig moneyOnly;
    moneyOnly.moneyReward = "5,2";
    EXPECT_EQ(UISniperLevelItem::LevelRewards(moneyOnly).size(), 1u);
    SnipeStageConfig tooMany;
    tooMany.id = 1999;
    tooMany.moneyReward = "1,0";
    // Three rewards and the money make four for three slots. The money comes first, then the
    // rewards with amounts 1 and 2; the one with amount 3 is left out and the error is logged.
    tooMany.rewardContent = "{type=1:value=2:amount=1}&{type=1:value=2:amount=2}&{type=1:value=2:amount=3}";
    const auto shown = UISniperLevelItem::LevelRewards(tooMany);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].Type, RewardTypeEnum::Money);
    // The money's text is passed on as it stands in the row, without being turned into a number
    // here.
    EXPECT_EQ(shown[0].Amount, "1,0");
    EXPECT_EQ(shown[2].Amount, "2");
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "The sniper level 1999 has 3 rewards besides its money"));
}

TEST_F(SpecialOpsTest, StartingCountsAGameUnderTheLimitAndRefusesAtItOrOnALevelNotReached)
{
    ASSERT_TRUE(screentest::EnterLobby([this] { Frame(); }));
    const int limit = Constants().snipePlayNumLimit;
    // Level 2 is the current one and level 3 is not reached, while today's games are used up, so
    // both refusals can be tried in one panel.
    SetSniper({{1, 2}}, limit);
    OpenPanel();
    UISniperLevelItem* second = LevelCell(1);
    UISniperLevelItem* third = LevelCell(2);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);

    analytics_->events.clear();
    Click(second->_startBtn);
    EXPECT_EQ(PlayerMgr::Instance().SnipePlayNum(), limit) << "at the limit";
    // Both reasons to refuse apply to this click, and the tip names the missing missions, so the
    // level is checked ahead of the limit.
    Click(third->_startBtn);
    EXPECT_EQ(screentest::ShownTips(), (std::vector<std::string>{"No sniper missions left today. Come back tomorrow!",
                                                                 "Clear the previous missions first!"}));
    // One game is left now, so the next refusal can come from the level alone.
    PlayerMgr::Instance().SetSnipePlayNum(limit - 1);
    // The button for playing again is a second way into the start and has to refuse a level not
    // reached as well.
    Click(third->_startAgainBtn);
    EXPECT_EQ(PlayerMgr::Instance().SnipePlayNum(), limit - 1) << "a level not reached is never started";
    EXPECT_EQ(GameCtrl::Instance().CurrentProcedure(), GameProcedureState::Main);
    // Three refused clicks leave a single event: the first one ends tutorial step 210, and the
    // later ones find it completed.
    const std::vector<std::string> guideOnly = {"guide finish=210 "};
    EXPECT_EQ(analytics_->events, guideOnly) << "no game started, only the tutorial step ended";

    log_->Clear();
    Click(second->_startBtn);
    // The last game allowed today: the count goes from limit - 1 to limit, and the start still
    // goes through.
    EXPECT_EQ(PlayerMgr::Instance().SnipePlayNum(), limit);
    EXPECT_EQ(analytics_->events.back(), "level join=1102");
    const GameModel& model = GameCtrl::Instance().GameModel();
    EXPECT_EQ(model.Mode, GameMode::Snipe);
    EXPECT_EQ(model.CurrentStageType, StageType::Snipe);
    // Stage ids join chapter and level: 1101 is the first level of chapter 1, so the second cell
    // starts 1102.
    EXPECT_EQ(model.CurrentStageId, 1102);
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Info, "Procedure Main -> EnterGame"));
}

} // namespace
