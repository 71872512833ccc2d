// The military window's rank rows, the promotion popup (its health values, continue and every other way of closing
// it rolling the gold box), the Rank tab's promotions in order giving up the lower rank's steps, the leaderboard's
// medals, backgrounds and cut names, and the leaderboard rewards' claim and re-sort.

#include "tests/screens/TaskScreensSupport.h"

#include "engine/input/KeyCode.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "game/config/MilitaryConfigMgr.h"
#include "game/player/PlayerMgr.h"
#include "platform/assets/GameAudio.h"
#include "screens/lobby/battle/UIGainBoxRewardWindow.h"
#include "screens/lobby/battle/UIGainRewardWindow.h"
#include "screens/progression/tasks/UIMilitaryRewardItem.h"
#include "screens/progression/tasks/UIMilitaryUpWindow.h"
#include "screens/progression/tasks/UIMilitaryWindow.h"
#include "screens/progression/tasks/UIRankPanel.h"
#include "screens/progression/tasks/UIRankWindow.h"
#include "screens/progression/tasks/UIRankWindowRewardItem.h"
#include "ui/constants/UIPrefabPath.h"

#include <algorithm>

namespace {

using namespace Tarnwood;

// Drives the rank and leaderboard screens and compares what they show with the rank table and the
// player's record. A test sets the points or ranking data first, then builds the screen, presses
// its buttons and looks at both the widgets and the record, because a claim has to change both.
// Expected numbers are mostly read from the table's rows rather than written out, so they follow
// the table when it changes. Sprites are compared by name, and a missing image or sprite gives an
// empty name, which fails the comparison instead of crashing the test.
std::string SpriteName(engine::Image* image)
{
    return image != nullptr && image->GetSprite() != nullptr ? image->GetSprite()->Name() : std::string();
}

// Promotions and reward steps are recorded in the same list by row id, so one search answers for
// both. A level number must not be passed here.
bool Taken(int id)
{
    const auto& ids = PlayerMgr::Instance().HadGainMilitaryIds();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

class RankScreensTest : public screentest::TaskScreensTest
{
protected:
    // The panel is not a window, so it is instantiated under the page instead of being opened by
    // the controller. Set the points before calling this, as Init builds the panel from them. The
    // result is null if the prefab or its component is missing.
    UIRankPanel* MakePanel()
    {
        auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/UI/UIRankPanel/UIRankPanel");
        engine::GameObject* go = engine::Instantiate(prefab, page_->GetTransform());
        auto* panel = go != nullptr ? go->GetComponent<UIRankPanel>() : nullptr;
        if (panel != nullptr) {
            panel->Init();
        }
        Frame();
        return panel;
    }
    static const MilitaryConfigMgr& Ranks() { return MilitaryConfigMgr::Instance(); }
};

TEST_F(RankScreensTest, RankRowsShowHealthColoursAndBarsByThePoints)
{
    const auto second = Ranks().GetMilitaryConfigByLv(2);
    const auto third = Ranks().GetMilitaryConfigByLv(3);
    // Exactly the points of rank 2, which tests the edge: reaching a threshold counts, so rank 2
    // is finished with a full bar while the bar of rank 3 is still empty.
    SetMilitary(second->expNum);
    auto* window = Open<UIMilitaryWindow>(UIPrefabPath::UI_MilitaryWindow.str());
    ASSERT_NE(window, nullptr);
    ScrollRectEx* list = window->_militaryScrollEx.Get();
    EXPECT_EQ(list->MaxCount(), Ranks().ConfigMaxLv()) << "one row per rank level";
    const auto rows = Cells<UIMilitaryWindowItem>(list);
    ASSERT_GE(rows.size(), 3u);
    struct Case
    {
        size_t row;
        std::string health;
        bool reached;
        bool bar;
        float fill;
    };
    const auto first = Ranks().GetMilitaryConfigByLv(1);
    // Rank 1 gives the starting health, written with "=", and has no bar because there is nothing
    // below it to climb from. Later ranks add to it, written with "+". Reached rows are green, the
    // others white.
    const Case cases[] = {
        {0, "<color=#9BFF2F>HP=" + engine::ToString(first->developNum) + "</color>", true, false, 0.0f},
        {1, "<color=#9BFF2F>HP+" + engine::ToString(second->developNum) + "</color>", true, true, 1.0f},
        {2, "<color=#FFFFFF>HP+" + engine::ToString(third->developNum) + "</color>", false, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        UIMilitaryWindowItem* row = rows[c.row];
        EXPECT_EQ(row->_roleAttText->GetText(), c.health);
        EXPECT_EQ(row->_finishGo->ActiveSelf(), c.reached);
        EXPECT_EQ(row->_expSlider->GetGameObject()->ActiveSelf(), c.bar);
        if (c.bar) {
            EXPECT_FLOAT_EQ(Bar(row->_expSlider.Get()), c.fill);
        }
    }
    // Points between two ranks fill the bar of the next one; the points' event redraws the rows.
    SetMilitary((second->expNum + third->expNum) / 2);
    // Adding zero leaves the total as it was just set but still raises the event, which is what
    // the rows listen to.
    PlayerMgr::Instance().AddCoin(CoinType::militaryPoint, Foundation::Long2::zero);
    // With thresholds of 100 and 300 the points are 200, so the bar is 100 / 200 = 0.5. It
    // measures progress from the previous rank, not from zero. The tolerance covers an odd gap,
    // where halving drops a remainder.
    EXPECT_NEAR(Bar(rows[2]->_expSlider.Get()),
                static_cast<float>((third->expNum - second->expNum) / 2) / (third->expNum - second->expNum), 0.01f);
    EXPECT_EQ(window->_expText->GetText(), std::to_string((second->expNum + third->expNum) / 2));
}

TEST_F(RankScreensTest, ThePromotionPopupShowsTheHealthAroundTheRankAndEveryCloseRollsTheBox)
{
    const auto second = Ranks().GetMilitaryConfigByLv(2);
    // Health adds up over the rows, and the popup shows it before and after the promotion. If the
    // rows give 100, 20 and 30, the last being rank 2, the right side reads 150 and the left 150 -
    // 30 = 120.
    double total = 0.0;
    for (const auto& row : Ranks().GetMilitaryConfigsByExp(second->expNum)) {
        total += row->developNum;
    }
    enum class Close
    {
        Continue,
        Escape,
        ByThePage
    };
    // The same promotion is shown three times, since the box has to follow however the popup goes
    // away, including when its own button is never pressed.
    for (Close how : {Close::Continue, Close::Escape, Close::ByThePage}) {
        SCOPED_TRACE(static_cast<int>(how));
        auto* popup = Open<UIMilitaryUpWindow>(UIPrefabPath::UI_MilitaryUpWindow.str(), std::any(second));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->_leftLvText->GetText(), engine::ToString(static_cast<float>(total - second->developNum)));
        EXPECT_EQ(popup->_rightLvText->GetText(), engine::ToString(static_cast<float>(total)));
        EXPECT_EQ(SpriteName(popup->_militaryIcon.Get()), "military_2");
        EXPECT_EQ(page_->CurrentWindow(), popup);
        switch (how) {
        case Close::Continue:
            Press(popup->_continueBtn.Get());
            break;
        case Close::Escape:
            PressKey(static_cast<int>(engine::KeyCode::Escape));
            break;
        case Close::ByThePage:
            // Closes the popup from outside, by its type, so neither its continue button nor the
            // key handling takes part.
            page_->CloseWindowByType(std::type_index(typeid(UIMilitaryUpWindow)));
            break;
        }
        // The popup's closing and the box's opening are given a few frames to finish before either
        // is looked for.
        Frame();
        Frame();
        Frame();
        EXPECT_EQ(OpenWindowOf<UIMilitaryUpWindow>(), nullptr);
        auto* box = OpenWindowOf<UIGainBoxRewardWindow>();
        ASSERT_NE(box, nullptr) << "the gold box is shown";
        EXPECT_FALSE(box->Rewards().empty());
        // The box gets an empty reward list before it is closed, and time is run afterwards, so
        // the next round does not start with this round's box on screen.
        box->InitRewards({});
        page_->CloseWindowByType(std::type_index(typeid(UIGainBoxRewardWindow)));
        Run(1.0f);
    }
}

TEST_F(RankScreensTest, PromotionsComeInOrderAndGiveUpTheLowerRanksUnclaimedSteps)
{
    const auto third = Ranks().GetMilitaryConfigByLv(3);
    // Enough for rank 3 while neither promotion is recorded, so ranks 2 and 3 are both waiting at
    // once.
    SetMilitary(third->expNum);
    UIRankPanel* panel = MakePanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsHaveMaxBox());
    EXPECT_EQ(panel->BoxMilitaryConfig()->lv, 2) << "the lower rank first";
    // While a promotion waits, the button takes the place of the progress bar.
    EXPECT_FALSE(panel->_militraySlider->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(panel->_promoteBtn->GetGameObject()->ActiveSelf());
    EXPECT_EQ(SpriteName(panel->_militaryIcon_pro.Get()), "military_2");

    const auto lowerSteps = Ranks().GetAllMilitaryConfigsByLv(1);
    Press(panel->_promoteBtn.Get());
    auto* popup = OpenWindowOf<UIMilitaryUpWindow>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Config()->lv, 2);
    EXPECT_TRUE(Taken(Ranks().GetMilitaryConfigByLv(2)->id));
    for (const auto& step : lowerSteps) {
        // The row marked isFirst stands for the rank itself, not for a step in it, so nothing is
        // expected of it here.
        if (!step->isFirst) {
            EXPECT_TRUE(Taken(step->id)) << "step " << step->id << " of rank 1 is given up";
        }
    }
    EXPECT_TRUE(panel->IsHaveMaxBox());
    EXPECT_EQ(panel->BoxMilitaryConfig()->lv, 3) << "the next promotion shows next";

    // Both promotions celebrated: the header shows the rank, its steps and the bar.
    PlayerMgr::Instance().GainMilitaryById(third->id);
    // Nothing initialises the panel again between the record's change and these checks, so it has
    // to refresh itself when a promotion is recorded.
    EXPECT_FALSE(panel->IsHaveMaxBox());
    EXPECT_TRUE(panel->_militraySlider->GetGameObject()->ActiveSelf());
    EXPECT_EQ(SpriteName(panel->_curMilitaryIcon.Get()), "military_3");
    const auto steps = Ranks().GetAllMilitaryConfigsByLv(3);
    // Row 0 of a rank is the promotion itself, so cell k shows row k + 1. With four rows, cells 0
    // to 2 are filled and the rest are hidden. Writing k + 1 < size instead of k < size - 1 also
    // avoids unsigned wrap-around for an empty list.
    for (size_t k = 0; k < panel->_rewardItems.size(); ++k) {
        UIRankRewardItem* cell = panel->_rewardItems[k].Get();
        EXPECT_EQ(cell->GetGameObject()->ActiveSelf(), k + 1 < steps.size());
        if (k + 1 < steps.size()) {
            EXPECT_EQ(cell->Config(), steps[k + 1]);
            EXPECT_FALSE(cell->IsCanGain()) << "a step above the points";
        }
    }
}

TEST_F(RankScreensTest, AReachedStepIsClaimedOnceAndTheTopRankHidesTheBar)
{
    const auto steps = Ranks().GetAllMilitaryConfigsByLv(1);
    ASSERT_GE(steps.size(), 2u);
    // Exactly the points of the first step of rank 1, which cell 0 shows, so that it can be
    // claimed.
    SetMilitary(steps[1]->expNum);
    UIRankPanel* panel = MakePanel();
    UIRankRewardItem* cell = panel->_rewardItems[0].Get();
    ASSERT_TRUE(cell->IsCanGain());
    Press(cell->GetGameObject()->GetComponent<MyButton>());
    EXPECT_NE(OpenWindowOf<UIGainRewardWindow>(), nullptr);
    EXPECT_TRUE(Taken(steps[1]->id));
    EXPECT_FALSE(cell->IsCanGain());
    EXPECT_EQ(Raised("Event_Military_GainReward"), 1);
    // The same cell is pressed again: the event count has to stay at 1, or a reward could be taken
    // twice.
    Press(cell->GetGameObject()->GetComponent<MyButton>());
    EXPECT_EQ(Raised("Event_Military_GainReward"), 1) << "claimed once";

    // At the top rank with every promotion celebrated: no bar, the promote image without its button.
    PlayerMgr& player = PlayerMgr::Instance();
    for (const auto& row : Ranks().Configs()) {
        // Rank 1 is left out because the player starts in it and has no promotion to celebrate.
        if (row->isFirst && row->lv > 1) {
            player.GainMilitaryById(row->id);
        }
    }
    // Ten points past the last row, which is taken as the highest, so no further threshold is left
    // to fill a bar towards.
    SetMilitary(Ranks().Configs().back()->expNum + 10);
    // The panel was built with far fewer points and is refreshed by hand here, after both the
    // promotions and the points are in place.
    panel->InitMilitary();
    EXPECT_FALSE(panel->_militraySlider->GetGameObject()->ActiveSelf());
    // The picture and the button are separate objects: the picture stays at full opacity while the
    // button is off, so there is nothing to press.
    EXPECT_TRUE(panel->_promoteBtnGo->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(panel->_promoteBtnGo->GetColor().a, 1.0f);
    EXPECT_FALSE(panel->_promoteBtn->GetGameObject()->ActiveSelf());
}

TEST_F(RankScreensTest, AMilitaryRewardStepRecordsItsClaimByTheRowsId)
{
    const auto steps = Ranks().GetAllMilitaryConfigsByLv(1);
    ASSERT_GE(steps.size(), 3u);
    engine::GameObject* go = engine::GameObject::CreateWithRectTransform("Step", page_->GetTransform());
    auto* cell = go->AddComponent<UIMilitaryRewardItem>();
    engine::GameObject* lock = engine::GameObject::CreateWithRectTransform("Lock", go->GetTransform());
    // The cell is made in code, without a prefab, so the lock has to be connected before the first
    // InitData for its state to be seen.
    cell->_lockGo = lock;
    SetMilitary(steps[1]->expNum);
    cell->InitData(steps[2]);
    EXPECT_FALSE(cell->IsCanGain());
    EXPECT_TRUE(lock->ActiveSelf()) << "above the points";
    // The handler is called directly, so the refusal has to come from the cell's own check and not
    // from a disabled button.
    cell->OnSelfBtnClick();
    EXPECT_FALSE(Taken(steps[2]->id));

    // The same cell is given another row, as happens when cells are reused, so the lock shown for
    // the previous row has to be cleared.
    cell->InitData(steps[1]);
    EXPECT_TRUE(cell->IsCanGain());
    EXPECT_FALSE(lock->ActiveSelf());
    cell->OnSelfBtnClick();
    EXPECT_TRUE(Taken(steps[1]->id)) << "recorded by the row's id, not its level";
    EXPECT_NE(OpenWindowOf<UIGainRewardWindow>(), nullptr);
    EXPECT_FALSE(cell->IsCanGain());
}

TEST_F(RankScreensTest, LeaderboardRowsShowMedalsBackgroundsAndCutNames)
{
    // The rows are in falling order of points and the player is second. The names try three cases:
    // markup that must stay visible as text, a long Latin name, and one of six characters that
    // take three bytes each.
    std::vector<RankingRoleData> rows = {
        {"Alpha", 0, 9000.0f, false},
        {"<b>Me</b>", 0, 8000.0f, true},
        {"Gamma", 0, 7000.0f, false},
        {"AVeryLongPlayerName", 0, 6000.0f, false},
        {"\xE5\xBC\xA0\xE4\xBC\x9F\xE5\xBC\xBA\xE5\x88\x9A\xE5\x8B\x87\xE5\x86\x9B", 0, 5000.5f, false},
    };
    PlayerMgr::Instance().SetMilitaryExpRankingDatas(rows);
    auto* window = Open<UIRankWindow>(UIPrefabPath::UI_RankWindow.str());
    ASSERT_NE(window, nullptr);
    const auto cells = Cells<UIRankWindowRankItem>(window->_rankScroll.Get());
    ASSERT_EQ(cells.size(), rows.size());
    struct Case
    {
        size_t place;
        bool medal;
        std::string bg;
        std::string name;
    };
    // Places 1 to 3 have their own backgrounds and later places share itemBg_4, but the player's
    // row uses itemBg_5 even with a medal. Long names keep ten Latin letters or five wide
    // characters before the dots, so a wide one weighs as two, and the cut falls between
    // characters, not inside their bytes.
    const Case cases[] = {
        {0, true, "itemBg_1", "Alpha"},
        {1, true, "itemBg_5", "<b>Me</b>"},
        {2, true, "itemBg_3", "Gamma"},
        {3, false, "itemBg_4", "AVeryLongP.."},
        {4, false, "itemBg_4", "\xE5\xBC\xA0\xE4\xBC\x9F\xE5\xBC\xBA\xE5\x88\x9A\xE5\x8B\x87.."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        UIRankWindowRankItem* cell = cells[c.place];
        // The medal is hidden by its opacity, not by switching its object off, so its sprite is
        // compared only where it shows.
        EXPECT_FLOAT_EQ(cell->_minciIcon->GetColor().a, c.medal ? 1.0f : 0.0f);
        if (c.medal) {
            EXPECT_EQ(SpriteName(cell->_minciIcon.Get()), "minci_" + std::to_string(c.place + 1));
        } else {
            EXPECT_EQ(cell->_minciText->GetText(), std::to_string(c.place + 1));
        }
        EXPECT_EQ(cell->_minciText->GetGameObject()->ActiveSelf(), !c.medal);
        EXPECT_EQ(SpriteName(cell->_bg.Get()), c.bg);
        EXPECT_EQ(cell->_nameText->GetText(), c.name);
        EXPECT_FALSE(cell->_nameText->RichText()) << "names are plain text";
    }
    // The entry holds 5000.5 points, and the half is not rounded up.
    EXPECT_EQ(cells[4]->_numText->GetText(), "5000");
    // The pinned row: the player's, at its place, on its own background.
    UIRankWindowRankItem* own = window->_selfItem.Get();
    // Index counts from 0, so 1 is second place, the same place the player has in the list.
    EXPECT_EQ(own->Index(), 1);
    EXPECT_TRUE(own->Data().isPlayer);
    EXPECT_EQ(SpriteName(own->_bg.Get()), "itemBg_5");
}

TEST_F(RankScreensTest, OnlyTheFirstTabAfterTheWindowIsMadeIsSilent)
{
    const std::string tab = GameAudio::tab.str();
    auto* window = Open<UIRankWindow>(UIPrefabPath::UI_RankWindow.str());
    EXPECT_TRUE(window->_rankToggle->IsOn());
    EXPECT_EQ(Playing(tab), 0);
    // The count carries on through the test: 0 after the first opening, 1 after this switch and 2
    // after the second opening.
    window->_rewardToggle->SetIsOn(true);
    EXPECT_EQ(Playing(tab), 1);
    EXPECT_TRUE(window->_rewardScroll->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(window->_rankScroll->GetGameObject()->ActiveSelf());
    // Opened again (the same window object): the leaderboard comes back with the tab sound.
    window->OnCloseBtnClick();
    Frame();
    // The window was closed on the reward tab, so going back to the leaderboard is a real change
    // of tab and is heard, unlike the first selection.
    window = Open<UIRankWindow>(UIPrefabPath::UI_RankWindow.str());
    EXPECT_TRUE(window->_rankToggle->IsOn());
    EXPECT_TRUE(window->_rankScroll->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Playing(tab), 2);
}

TEST_F(RankScreensTest, AClaimedLeaderboardRewardMovesBelowTheUnclaimedOnes)
{
    PlayerMgr& player = PlayerMgr::Instance();
    // A reference to the player's own list: the changes below reach the window, and its re-sorting
    // can be seen here at the end.
    auto& entries = player.RankingRewardDatas();
    ASSERT_GE(entries.size(), 3u);
    // Making them all claimable and unclaimed means that the one claimed later differs from the
    // others only by its claim.
    for (auto& entry : entries) {
        entry.isFinish = true;
        entry.isGainReward = false;
    }
    auto* window = Open<UIRankWindow>(UIPrefabPath::UI_RankWindow.str());
    window->_rewardToggle->SetIsOn(true);
    auto cells = Cells<UIRankWindowRewardItem>(window->_rewardScroll.Get());
    ASSERT_FALSE(cells.empty());
    // Copied as a number before the press, because the re-sort puts a different entry in the first
    // cell.
    const int ranking = cells[0]->Data()->config->ranking;
    EXPECT_EQ(cells[0]->_numText->GetText(), std::to_string(ranking + 1)) << "places read from 1";
    EXPECT_TRUE(cells[0]->_gainBtn->GetGameObject()->ActiveSelf());
    Press(cells[0]->_gainBtn.Get());
    EXPECT_NE(OpenWindowOf<UIGainRewardWindow>(), nullptr);
    EXPECT_EQ(Raised("Event_Ranking_GainReward"), 1);
    // The cells are fetched again so that the first one is read as it stands after the re-sort.
    cells = Cells<UIRankWindowRewardItem>(window->_rewardScroll.Get());
    EXPECT_NE(cells[0]->Data()->config->ranking, ranking);
    const auto claimed = std::find_if(entries.begin(), entries.end(),
                                      [ranking](const RankRewardData& e) { return e.config->ranking == ranking; });
    ASSERT_NE(claimed, entries.end());
    EXPECT_TRUE(claimed->isGainReward);
    EXPECT_EQ(claimed, entries.end() - 1) << "claimed entries sort last";
}

} // namespace
