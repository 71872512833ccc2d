// The battle pass: its header at, between and past the levels' thresholds, the level cells and their two track
// cells (each claimable on its own), the task claims inside the pass window (granted on the cell, doubled after an
// advert, no reward window), and the military-points popup's purchase with exactly the price and with too little.

#include "tests/screens/TaskScreensSupport.h"

#include "game/config/BattleConfigMgr.h"
#include "game/config/ConstantMgr.h"
#include "game/config/MilitaryConfigMgr.h"
#include "game/config/QuestConfigTaskMgr.h"
#include "game/player/PlayerMgr.h"
#include "platform/assets/GameAudio.h"
#include "screens/lobby/battle/UIGainRewardWindow.h"
#include "screens/progression/shop/UIGetGoldPop.h"
#include "screens/progression/tasks/UIBattleWindow.h"
#include "screens/progression/tasks/UIBattleWindowItem_Task.h"
#include "screens/progression/tasks/UIMissionExpPopup.h"
#include "screens/progression/tasks/UIMissionWindowItem.h"
#include "ui/constants/UIPrefabPath.h"

#include <algorithm>

namespace {

using namespace Tarnwood;

// Adds the pass's own look-ups to the task screens' support. Thresholds are read from the loaded
// level table, so the tests hold for whatever points it asks for.
class PassWindowTest : public screentest::TaskScreensTest
{
protected:
    UIBattleWindow* OpenPass() { return Open<UIBattleWindow>(UIPrefabPath::UI_BattleWindow.str()); }
    static int Threshold(int lv) { return BattleConfigMgr::Instance().GetBattleConfigByLv(lv)->expNum; }
    // Finds a level's cell by its configuration and not by its place in the list. Cells without a
    // configuration are passed over, and null means that no cell shows this level.
    static UIMissionWindowItem* LevelCell(UIBattleWindow* window, int lv)
    {
        for (auto* cell : Cells<UIMissionWindowItem>(window->_battleScrollEx.Get())) {
            if (cell->Config() != nullptr && cell->Config()->lv == lv) {
                return cell;
            }
        }
        return nullptr;
    }
};

// The header names the level being worked towards and counts points from the threshold before it.
// With thresholds of 100 and 300, 200 points show level 3, "100/200" and a bar at 0.5.
TEST_F(PassWindowTest, TheHeaderAtBetweenAndPastTheThresholds)
{
    const auto& levels = BattleConfigMgr::Instance().Configs();
    const auto last = levels.back();
    const int two = Threshold(2);
    const int three = Threshold(3);
    struct Case
    {
        int points;
        std::string level;
        float fill;
        std::string progress;
    };
    // The halving rounds down. The expected texts and fill use this same rounded value, so an odd
    // sum does no harm.
    const int between = (two + three) / 2;
    const Case cases[] = {
        {0, "2", 0.0f, "0/" + std::to_string(two)},
        {two, "3", 0.0f, "0/" + std::to_string(three - two)},
        {between, "3", static_cast<float>(between - two) / static_cast<float>(three - two),
         std::to_string(between - two) + "/" + std::to_string(three - two)},
        {last->expNum, std::to_string(last->lv), 1.0f,
         std::to_string(last->expNum) + "/" + std::to_string(last->expNum)},
        {last->expNum + 999, std::to_string(last->lv), 1.0f,
         std::to_string(last->expNum) + "/" + std::to_string(last->expNum)},
    };
    UIBattleWindow* window = OpenPass();
    ASSERT_NE(window, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        SetBattlePoints(c.points);
        // The window stays open for all cases, so the header has to be filled again after each
        // change of points.
        window->InitInfo();
        EXPECT_EQ(window->_curLvText->GetText(), c.level);
        EXPECT_NEAR(Bar(window->_progressSlider.Get()), c.fill, 1e-4);
        EXPECT_EQ(window->_progressText->GetText(), c.progress);
    }
}

TEST_F(PassWindowTest, OpensOnTheTaskTabSilentlyAndEverySwitchAfterSounds)
{
    const std::string tab = GameAudio::tab.str();
    UIBattleWindow* window = OpenPass();
    EXPECT_TRUE(window->_taskToggleEx->IsOn());
    EXPECT_TRUE(window->_taskScrollEx->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Playing(tab), 0);
    window->_battleToggleEx->SetIsOn(true);
    EXPECT_EQ(Playing(tab), 1);
    EXPECT_TRUE(window->_battleScrollEx->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(window->_taskScrollEx->GetGameObject()->ActiveSelf());
    window->OnBackBtnClick();
    Frame();
    window = OpenPass();
    EXPECT_TRUE(window->_taskToggleEx->IsOn()) << "the task tab after every opening";
    // Still the one sound from the switch above: neither the reopening nor the return to the task
    // tab added another.
    EXPECT_EQ(Playing(tab), 1);
}

// Sets the points to exactly the threshold of level 3, so that level 3 is the last one reached and
// level 4 the first one not reached. The two tracks keep separate lists of claimed levels, and a
// claim on one must not touch the other.
TEST_F(PassWindowTest, ALevelReachedExactlyIsLightWithBothTracksClaimableEachOnItsOwn)
{
    const int three = Threshold(3);
    SetBattlePoints(three);
    UIBattleWindow* window = OpenPass();
    // The window opens on its task tab, so the level list is brought up before its cells are
    // examined and pressed.
    window->_battleToggleEx->SetIsOn(true);
    UIMissionWindowItem* reached = LevelCell(window, 3);
    UIMissionWindowItem* next = LevelCell(window, 4);
    ASSERT_NE(reached, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(reached->_lightBg->ActiveSelf());
    EXPECT_FALSE(reached->_darkBg->ActiveSelf());
    EXPECT_FLOAT_EQ(Bar(reached->_expSlider.Get()), 1.0f);
    EXPECT_FALSE(next->_lightBg->ActiveSelf());
    // The points stand exactly on level 3, so nothing has been gathered towards level 4 yet.
    EXPECT_FLOAT_EQ(Bar(next->_expSlider.Get()), 0.0f);
    // Level 1 has no level before it and shows no bar.
    EXPECT_FALSE(LevelCell(window, 1)->_expSlider->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(next->_highItem->_notPassGo->ActiveSelf());
    EXPECT_FALSE(reached->_highItem->_notPassGo->ActiveSelf());

    UIMissRewardItem* normal = reached->_normalItem.Get();
    UIMissRewardItem* high = reached->_highItem.Get();
    EXPECT_TRUE(normal->IsCanGain());
    EXPECT_TRUE(high->IsCanGain());
    Press(normal->_selfBtn.Get());
    EXPECT_NE(OpenWindowOf<UIGainRewardWindow>(), nullptr);
    PlayerMgr& player = PlayerMgr::Instance();
    // Counting the entries, and not just looking for one, also catches a level recorded twice.
    EXPECT_EQ(std::count(player.HadGainBattleLvs().begin(), player.HadGainBattleLvs().end(), 3), 1);
    EXPECT_FALSE(normal->IsCanGain());
    EXPECT_TRUE(normal->_finishGo->ActiveSelf());
    EXPECT_TRUE(high->IsCanGain()) << "the high track stays claimable";
    EXPECT_EQ(Raised("Event_Battle_GainReward"), 1);

    // A second tap on the claimed track records nothing more.
    Press(normal->_selfBtn.Get());
    EXPECT_EQ(std::count(player.HadGainBattleLvs().begin(), player.HadGainBattleLvs().end(), 3), 1);
    Press(high->_selfBtn.Get());
    EXPECT_EQ(std::count(player.HadGainHighBattleLvs().begin(), player.HadGainHighBattleLvs().end(), 3), 1);
    EXPECT_FALSE(high->IsCanGain());
    // Nothing above the points can be claimed.
    Press(next->_normalItem->_selfBtn.Get());
    EXPECT_EQ(std::count(player.HadGainBattleLvs().begin(), player.HadGainBattleLvs().end(), 4), 0);
}

// Claims one task plainly and another doubled, each in a freshly opened window, and compares the
// coin balance with what the cell had promised.
TEST_F(PassWindowTest, ATaskClaimInThePassGrantsOnTheCellAndTheDoubledClaimTwice)
{
    PlayerMgr& player = PlayerMgr::Instance();
    const QuestConfigTaskMgr& quests = QuestConfigTaskMgr::Instance();
    // Two finished daily tasks whose rewards are coins only, so that the balance shows what was granted.
    std::vector<std::shared_ptr<DailyTaskData>> finished;
    // Each daily task is brought to its target count and marked finished before the window opens.
    // Two are needed at least, one for each round below.
    for (const auto& task : player.DailyTaskList()) {
        const auto row = quests.GetDailyConfigById(task->taskConfigId);
        task->curNum = row->questNum;
        task->isFinish = true;
        finished.push_back(task);
    }
    ASSERT_GE(finished.size(), 2u);
    for (int times : {1, 2}) {
        SCOPED_TRACE(times);
        UIBattleWindow* window = OpenPass();
        // The first cell must be a finished and unclaimed task in both rounds. The second round
        // therefore relies on the task claimed in the first no longer standing at the top.
        UIBattleWindowItem_Task* cell = Cells<UIBattleWindowItem_Task>(window->_taskScrollEx.Get()).at(0);
        ASSERT_TRUE(cell->Data().has_value());
        ASSERT_TRUE(cell->Data()->isFinish && !cell->Data()->isReward);
        // A copy, because the cell may show other data after the claim and the task must still be
        // found by its type and id.
        const PlayerTaskData task = *cell->Data();
        double money = 0.0;
        for (const auto& ref : cell->_rewardItems) {
            const RewardConfigData& reward = ref->Data();
            // Hidden reward cells may hold old data and are left out. Only money rewards with the
            // value "1" count towards the balance: amounts of 100 and 50 make 150, so the doubled
            // claim must add 300.
            if (ref->GetGameObject()->ActiveSelf() && reward.Type == RewardTypeEnum::Money && reward.Value == "1") {
                money += std::stod(reward.Amount);
            }
        }
        const double before = Coin(CoinType::money);
        Press(times == 1 ? cell->_gainBtn.Get() : cell->_doubleBtn.Get());
        Run(2.0f);
        EXPECT_EQ(OpenWindowOf<UIGainRewardWindow>(), nullptr);
        EXPECT_DOUBLE_EQ(Coin(CoinType::money), before + money * times);
        const auto& view = player.PlayerTaskDatas();
        // The type and the configuration id are compared together, since an id alone need not be
        // unique across task types.
        const auto entry = std::find_if(view.begin(), view.end(), [&task](const PlayerTaskData& t) {
            return t.taskType == task.taskType && t.taskConfigId == task.taskConfigId;
        });
        ASSERT_NE(entry, view.end());
        EXPECT_TRUE(entry->isReward);
        window->OnBackBtnClick();
        Frame();
    }
}

// Buys until the gold is exactly used up, then tries again with one too little. A purchase must
// change the balance and the points together, or neither.
TEST_F(PassWindowTest, MilitaryPointsBoughtWithExactlyThePriceArriveAtOnceAndTooLittleBuysNothing)
{
    const auto& constants = *ConstantMgr::Config();
    const int offer = constants.buyBattleExp;
    ASSERT_GT(offer, 0);
    SetMilitary(0);
    UIMissionExpPopup* popup = Open<UIMissionExpPopup>(UIPrefabPath::UI_MissionExpPopup.str());
    ASSERT_NE(popup, nullptr);
    const double price = Value(popup->Cost());
    ASSERT_GT(price, 0.0);
    EXPECT_EQ(popup->_expText->GetText(), std::to_string(offer));

    // Twice the price: two purchases in a row, each credited at once.
    SetCoin(CoinType::gold, static_cast<int>(price * 2));
    popup->OnBuyBtnClick();
    // Read straight after the press: the points may not wait for the animation, or a second quick
    // purchase would start from an old total.
    EXPECT_DOUBLE_EQ(Military(), offer);
    popup->OnBuyBtnClick();
    EXPECT_DOUBLE_EQ(Military(), 2.0 * offer);
    EXPECT_DOUBLE_EQ(Coin(CoinType::gold), 0.0);
    Run(2.0f);
    EXPECT_DOUBLE_EQ(Military(), 2.0 * offer) << "the flight only shows them";
    // The text shows the total points against the threshold of the next rank, not the points since
    // the last one. If 120 points belong to rank 2 and rank 3 needs 300, it reads "120/300".
    EXPECT_EQ(popup->_progressText->GetText(),
              std::to_string(2 * offer) + "/" +
                  std::to_string(MilitaryConfigMgr::Instance()
                                     .GetMilitaryConfigByLv(
                                         MilitaryConfigMgr::Instance().GetMilitaryConfigByExp(2 * offer)->lv + 1)
                                     ->expNum));

    // One short of the price: the shortage popup, nothing taken.
    SetCoin(CoinType::gold, static_cast<int>(price) - 1);
    // Emptied so that the error looked for below can only come from this press.
    log_->Clear();
    popup->OnBuyBtnClick();
    auto* shortage = OpenWindowOf<UIGetGoldPop>();
    ASSERT_NE(shortage, nullptr);
    EXPECT_EQ(shortage->Type(), CoinType::gold);
    EXPECT_DOUBLE_EQ(Coin(CoinType::gold), price - 1);
    EXPECT_DOUBLE_EQ(Military(), 2.0 * offer);
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "金块不足"));
}

TEST_F(PassWindowTest, AtTheLastRankThePopupShowsAFullBarAndTheLastThresholdTwice)
{
    const MilitaryConfigMgr& ranks = MilitaryConfigMgr::Instance();
    const auto top = ranks.GetMilitaryConfigByLv(ranks.ConfigMaxLv());
    // Goes 100 points past the last threshold. With a threshold of 5000 the player has 5100, and
    // the text must still read "5000/5000".
    SetMilitary(ranks.Configs().back()->expNum + 100);
    UIMissionExpPopup* popup = Open<UIMissionExpPopup>(UIPrefabPath::UI_MissionExpPopup.str());
    EXPECT_FLOAT_EQ(Bar(popup->_progressSlider.Get()), 1.0f);
    EXPECT_EQ(popup->_progressText->GetText(), std::to_string(top->expNum) + "/" + std::to_string(top->expNum));
    EXPECT_EQ(popup->_curLvText->GetText(), std::to_string(top->lv));
}

} // namespace
