// The reward cells: what a cell shows of each kind of reward, and the task cell's grant.

#include "tests/screens/ScreenTestSupport.h"

#include "core/numbers/Long2.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TmpText.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "screens/lobby/BarFill.h"
#include "screens/lobby/battle/RewardCells.h"
#include "screens/progression/tasks/UITaskRewardItem.h"
#include "screens/progression/weapons/UIWeaponGetPopup.h"
#include "ui/controller/UIController.h"

#include <cmath>
#include <limits>

namespace {

using namespace Tarnwood;
using Foundation::Long2;

// Drives reward cells and the grant code beneath them with hand-made RewardConfigData and compares
// what is shown and what reaches the player's record. MakeTaskCell puts a task cell from its
// prefab under the page; InitData then fills it, and Recive grants what the last InitData set. One
// cell is refilled several times in a test, so leftovers of an earlier reward would be noticed.
// The last two tests need no cell: they call RewardCells::Grant and BarFill::Ratio directly.
class RewardCellTest : public screentest::ScreenTest
{
protected:
    UITaskRewardItem* MakeTaskCell()
    {
        auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/UI/Components/UITaskRewardItem");
        // An EXPECT and not an ASSERT, because a fatal assertion returns without a value and
        // cannot stand in a function that returns a pointer.
        EXPECT_NE(prefab, nullptr);
        engine::GameObject* go = engine::Instantiate(prefab, page_->GetTransform());
        return go != nullptr ? go->GetComponent<UITaskRewardItem>() : nullptr;
    }
    // Gives an empty name when the image has no sprite, so that the table can write a reward
    // without an icon as "".
    static std::string SpriteName(const engine::Image* image)
    {
        return image->GetSprite() != nullptr ? image->GetSprite()->Name() : std::string();
    }
    // Reads only the x part of the balance and not its power of ten, so differences are right only
    // while that power stays 0, as with the small amounts used here.
    static double Money() { return static_cast<double>(PlayerMgr::Instance().Money().x); }
};

TEST_F(RewardCellTest, ACellShowsTheIconAmountAndBadgeOfItsReward)
{
    struct Case
    {
        RewardTypeEnum type;
        // Either an id or a name: "2" and "gold" both lead to coinIcon_2. An unknown id or name
        // gives no icon, but the amount is still shown.
        const char* value;
        const char* amount;
        const char* icon;
        const char* text;
        bool piece;
    };
    const std::vector<Case> cases = {
        {RewardTypeEnum::Money, "2", "80", "coinIcon_2", "x80", false},
        {RewardTypeEnum::Money, "gold", "12500", "coinIcon_2", "x12.5K", false},
        {RewardTypeEnum::Prop, "2", "3", "propIcon_2", "x3", false},
        {RewardTypeEnum::WeaponPiece, "402", "25", "weaponIcon_402", "x25", true},
        {RewardTypeEnum::Weapon, "202", "1", "weaponIcon_202", "x1", false},
        {RewardTypeEnum::Money, "42", "10", "", "x10", false},
        {RewardTypeEnum::Prop, "grenades", "10", "", "x10", false},
    };
    UITaskRewardItem* cell = MakeTaskCell();
    ASSERT_NE(cell, nullptr);
    // The same cell takes all cases in turn, so the order tests clearing too: the weapon after the
    // weapon pieces must lose the badge, and money "42" must drop the weapon's icon.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " " + c.amount);
        cell->InitData(RewardConfigData{c.type, c.value, c.amount});
        EXPECT_EQ(SpriteName(cell->_rewardIcon.Get()), c.icon);
        EXPECT_EQ(cell->_rewardIcon->Enabled(), std::string(c.icon) != "") << "no icon shows no white square";
        EXPECT_EQ(cell->_rewardNumText->GetText(), c.text);
        EXPECT_EQ(cell->_pieceIcon->ActiveSelf(), c.piece);
    }
}

TEST_F(RewardCellTest, ATaskCellFindsItsWidgetsByTheirNamesWhenNoneAreSet)
{
    UITaskRewardItem* cell = MakeTaskCell();
    // With the references cleared, InitData has to look its widgets up among the children again,
    // the icon by the name "icon".
    cell->_rewardIcon = nullptr;
    cell->_rewardNumText = nullptr;
    cell->_pieceIcon = nullptr;
    cell->InitData(RewardConfigData{RewardTypeEnum::WeaponPiece, "201", "5"});
    ASSERT_NE(cell->_rewardIcon.Get(), nullptr);
    EXPECT_EQ(cell->_rewardIcon->GetGameObject()->Name(), "icon");
    EXPECT_EQ(cell->_rewardNumText->GetText(), "x5");
    EXPECT_TRUE(cell->_pieceIcon->ActiveSelf());
}

TEST_F(RewardCellTest, ATaskCellGrantsItsRewardTimesOverAtOnceAndAWeaponOnce)
{
    UITaskRewardItem* cell = MakeTaskCell();
    const double before = Money();
    cell->InitData(RewardConfigData{RewardTypeEnum::Money, "money", "100"});
    // The argument multiplies the amount: 100 taken twice is 200. The balance is read at once,
    // with no frame run in between.
    cell->Recive(2);
    EXPECT_DOUBLE_EQ(Money() - before, 200) << "credited in the claim's frame, before the coins land";
    // Long enough for the coins to fly and land, which is where a second credit would come from.
    Run(2.0f);
    EXPECT_DOUBLE_EQ(Money() - before, 200) << "the landing adds nothing";

    const int pieces = PlayerMgr::Instance().GetWeaponPiece(402);
    cell->InitData(RewardConfigData{RewardTypeEnum::WeaponPiece, "402", "7"});
    cell->Recive(3);
    // 7 pieces three times over are 21; the check uses the difference, so pieces already held do
    // not matter.
    EXPECT_EQ(PlayerMgr::Instance().GetWeaponPiece(402) - pieces, 21);

    // A weapon unlocks once whatever the times, and opens the popup.
    cell->InitData(RewardConfigData{RewardTypeEnum::Weapon, "202", "1"});
    cell->Recive(2);
    EXPECT_TRUE(PlayerMgr::Instance().IsUnlockWeapon(202));
    auto* popup = dynamic_cast<UIWeaponGetPopup*>(page_->GetWindowByType(typeid(UIWeaponGetPopup)));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CurId(), 202);

    // A weapon already owned opens the popup and changes nothing else.
    popup->OnCloseBtnClick();
    // Counted after the first unlock, so a repeated grant that added a second record for weapon
    // 202 would change the size.
    const size_t owned = PlayerMgr::Instance().WeaponDatas().size();
    cell->Recive(1);
    EXPECT_EQ(PlayerMgr::Instance().WeaponDatas().size(), owned);
    // The pointer is the one fetched before the popup was closed and is not looked up again, so
    // this expects the closed window to be kept and reused when the weapon is shown again.
    EXPECT_FALSE(popup->IsCloseWin()) << "opened again";
}

TEST_F(RewardCellTest, RewardsThatCannotBeReadGrantNothingAndSaySo)
{
    const double before = Money();
    const double grenades = PlayerMgr::Instance().Grenade().x;
    // In turn: an amount that is no number, an unknown currency, an unknown prop, a fraction of a
    // weapon piece and a type outside the known kinds.
    for (const RewardConfigData& bad :
         {RewardConfigData{RewardTypeEnum::Money, "money", "a lot"},
          RewardConfigData{RewardTypeEnum::Money, "99", "10"}, RewardConfigData{RewardTypeEnum::Prop, "3", "10"},
          RewardConfigData{RewardTypeEnum::WeaponPiece, "201", "1.5"},
          RewardConfigData{static_cast<RewardTypeEnum>(0), "1", "10"}}) {
        RewardCells::Grant(bad, 1.0f, engine::Vector3::zero, RewardCells::Show::Effects);
    }
    EXPECT_DOUBLE_EQ(Money(), before);
    EXPECT_DOUBLE_EQ(PlayerMgr::Instance().Grenade().x, grenades);
    // At least one error for each of the five rewards; a lower bound, so that a grant may log more
    // than one line.
    EXPECT_GE(log_->Count(engine::LogLevel::Error), 5u);
}

TEST_F(RewardCellTest, ABarNeverShowsNaNAndReadsFullOnceAGoalOfZeroIsReached)
{
    struct Case
    {
        float value, goal, fill;
    };
    // With a goal of 0, plain division would give NaN for 0/0 and infinity for 3/0. Both count as
    // reached and fill the bar, while -1 of 0 is still short and gives 0. Other goals divide as
    // usual: 5 of 20 is 0.25.
    for (const Case& c : std::vector<Case>{{5, 20, 0.25f}, {0, 0, 1}, {3, 0, 1}, {-1, 0, 0}, {20, 20, 1}}) {
        const float fill = BarFill::Ratio(c.value, c.goal);
        EXPECT_FALSE(std::isnan(fill));
        EXPECT_FLOAT_EQ(fill, c.fill) << c.value << "/" << c.goal;
    }
}

} // namespace
