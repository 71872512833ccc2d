// The reward windows: filling and merging, the cells' pop-in, the claims, the grant of a window that leaves the
// screen unclaimed, and the chest window's tutorial step.

#include "tests/screens/ScreenTestSupport.h"

#include "core/numbers/Long2.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Slider.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "screens/lobby/GuideCtrl.h"
#include "screens/lobby/UIGuideWindow.h"
#include "screens/lobby/battle/UIGainBoxRewardWindow.h"
#include "screens/lobby/battle/UIGainBoxRewardWindowItem.h"
#include "screens/lobby/battle/UIGainRewardWindow.h"
#include "screens/lobby/battle/UIGainRewardWindowItem.h"
#include "screens/progression/weapons/UIWeaponGetPopup.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/depth/UIDepth.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <cmath>

namespace {

using namespace Tarnwood;
using Foundation::Long2;

// Fills the general and the chest reward windows, lets game time run and compares the player's
// record before and after a claim, a closing or a quit. R builds single rewards, while most tests
// pass the text form that InitRewardContent parses. Balances takes a snapshot of the record, and a
// test subtracts two of them so that the starting amounts drop out. The windows owe their rewards
// until granted, exactly once, whichever way they leave. The chest tests also depend on tutorial
// step 405, which holds back the claim button until it is done.
RewardConfigData R(RewardTypeEnum type, std::string value, std::string amount)
{
    return RewardConfigData{type, std::move(value), std::move(amount)};
}

/// What a claim can change, read from the record.
struct Balances
{
    // The order matters: Read fills the struct by position, and five of the members are doubles,
    // so a swap would compile and mix up the balances.
    double money, gold, battlePoint, grenade, treat;
    int pieces402;
    bool owns202;

    // Works out the full value as x times ten to the power y, so balances compare rightly even
    // when their powers differ: "5000000,3" is 5,000,000,000.
    static double D(const Long2& v) { return static_cast<double>(v.x) * std::pow(10.0, static_cast<double>(v.y)); }
    static Balances Read()
    {
        PlayerMgr& p = PlayerMgr::Instance();
        return {D(p.Money()), D(p.Gold()),           D(p.BattlePoint()),   D(p.Grenade()),
                D(p.Treat()), p.GetWeaponPiece(402), p.IsUnlockWeapon(202)};
    }
};

// One reward for each member of Balances: 1500 money, 30 gold, 3 grenades, 2 treats, 25 pieces of
// weapon 402, 120 battle points and weapon 202.
const char* kSeven = "{type=1:value=1:amount=1500}&{type=1:value=2:amount=30}&{type=2:value=1:amount=3}&"
                     "{type=2:value=2:amount=2}&{type=3:value=402:amount=25}&{type=1:value=8:amount=120}&"
                     "{type=4:value=202:amount=1}";

// Both open helpers pass an empty argument: the window comes up without rewards, and the test
// fills it afterwards through InitRewards or InitRewardContent.
class RewardWindowTest : public screentest::ScreenTest
{
protected:
    UIGainRewardWindow* OpenGeneral()
    {
        return UIController::Instance()->OpenWindow<UIGainRewardWindow>(UIPrefabPath::UI_GainRewardWindow.str(),
                                                                        std::any(), false, false, false);
    }
    UIGainBoxRewardWindow* OpenChest()
    {
        return UIController::Instance()->OpenWindow<UIGainBoxRewardWindow>(UIPrefabPath::UI_GainBoxRewardWindow.str(),
                                                                           std::any(), false, false, false);
    }
    // Looks at the whole chain of parents, so a widget under a hidden node counts as inactive, and
    // so does a null component.
    static bool Active(const engine::Component* c) { return c != nullptr && c->GetGameObject()->ActiveInHierarchy(); }
};

TEST_F(RewardWindowTest, MergingSumsEachTypeAndValueInTheOrderOfTheirFirstEntry)
{
    using T = RewardTypeEnum;
    struct Case
    {
        const char* what;
        std::vector<RewardConfigData> in;
        std::vector<RewardConfigData> out;
    };
    // A group keeps the place of its first entry: 10, a prop and 5 become 15 and the prop. Two
    // amounts of 2000000000 make 4000000000, past the 2147483647 of a signed 32-bit int.
    // "5000000,3" stands for 5000000000, so with 1500 it gives 5000001500.
    const std::vector<Case> cases = {
        {"a later entry joins its group",
         {R(T::Money, "2", "10"), R(T::Prop, "1", "1"), R(T::Money, "2", "5")},
         {R(T::Money, "2", "15"), R(T::Prop, "1", "1")}},
        {"values keep their first order inside a type",
         {R(T::Money, "1", "100"), R(T::Money, "2", "5"), R(T::WeaponPiece, "201", "10"), R(T::Money, "1", "50"),
          R(T::Money, "2", "5")},
         {R(T::Money, "1", "150"), R(T::Money, "2", "10"), R(T::WeaponPiece, "201", "10")}},
        {"sums past the 32-bit range do not wrap",
         {R(T::Money, "1", "2000000000"), R(T::Money, "1", "2000000000")},
         {R(T::Money, "1", "4000000000")}},
        {"big-number amounts are summed as such",
         {R(T::Money, "1", "5000000,3"), R(T::Money, "1", "1500")},
         {R(T::Money, "1", "5000001500")}},
        {"an unreadable amount is left out",
         {R(T::Money, "1", "lots"), R(T::Money, "1", "7")},
         {R(T::Money, "1", "7")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<RewardConfigData> merged = UIGainRewardWindowBase::MergeReward(c.in);
        // Fatal, because the loop reads both lists by the same index.
        ASSERT_EQ(merged.size(), c.out.size());
        for (size_t i = 0; i < merged.size(); ++i) {
            EXPECT_EQ(merged[i].Type, c.out[i].Type);
            EXPECT_EQ(merged[i].Value, c.out[i].Value);
            // Compared as text, so a merged amount has to come out in plain digits without a comma
            // form or a decimal part.
            EXPECT_EQ(merged[i].Amount, c.out[i].Amount);
        }
    }
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "'lots'"));
}

TEST_F(RewardWindowTest, FewerThanSixRewardsAreCentredAndSixOrMoreStartAtTheLeft)
{
    UIGainRewardWindow* window = OpenGeneral();
    ASSERT_NE(window, nullptr);
    // The two counts on either side of the limit. The same window is filled twice, so the second
    // pass also shows that the alignment is set anew and the five old cells are removed.
    for (const auto& [count, alignment] : std::vector<std::pair<int, engine::TextAnchor>>{
             {5, engine::TextAnchor::UpperCenter}, {6, engine::TextAnchor::UpperLeft}}) {
        std::vector<RewardConfigData> rewards(static_cast<size_t>(count), R(RewardTypeEnum::Money, "1", "10"));
        window->InitRewards(rewards);
        Frame();
        EXPECT_EQ(window->_layoutGroup->ChildAlignment(), alignment) << count;
        // The rewards are all alike, yet the number of cells equals the number given, so
        // InitRewards itself merges nothing.
        EXPECT_EQ(window->Items().size(), static_cast<size_t>(count));
        EXPECT_EQ(window->_rewardsGo->ChildCount(), count) << "the cells of the earlier fill are gone";
    }
}

TEST_F(RewardWindowTest, CellsPopInOneAfterAnotherAndADisplayCellShowsAtOnce)
{
    UIGainRewardWindow* window = OpenGeneral();
    window->InitRewardContent("{type=1:value=1:amount=10}&{type=1:value=2:amount=20}&{type=1:value=8:amount=30}");
    const auto& cells = window->Items();
    ASSERT_EQ(cells.size(), 3u);
    // Compared exactly with 0 or 1 further down: a cell's scale has to jump to full size with no
    // steps between.
    auto scale = [&](size_t i) { return cells[i]->GetTransform()->LocalScale().x; };
    // 0.1 s, 0.3 s and 0.5 s of game time.
    std::vector<std::array<float, 3>> expected = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}};
    // Sampled 0.05 s after each pop-in, and the first time before any of them. Should rounding in
    // the summed steps cost one frame more, the later samples still fall short of the next pop-in.
    const float times[] = {0.05f, 0.15f, 0.35f, 0.55f};
    float elapsed = 0.0f;
    for (size_t k = 0; k < 4; ++k) {
        while (elapsed < times[k]) {
            Frame(0.05f);
            elapsed += 0.05f;
        }
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(scale(i), expected[k][i]) << "cell " << i << " at " << times[k] << " s";
        }
    }

    UIGainRewardWindowItem* display = cells[0].Get();
    // An index of -1 marks a display cell, which has no place in the queue: it stands at full size
    // at once and has nothing pending.
    display->InitData(R(RewardTypeEnum::Money, "1", "5"), -1);
    EXPECT_EQ(display->GetTransform()->LocalScale().x, 1.0f);
    EXPECT_FALSE(display->IsPopInPending());

    // A cell destroyed before its pop-in cancels it.
    cells[2]->InitData(R(RewardTypeEnum::Money, "1", "5"), 4);
    engine::Object::Destroy(cells[2]->GetGameObject());
    // At 0.1 s plus 0.2 s for each place, index 4 would pop in at 0.9 s. Running 1.2 s passes that
    // moment, when a pop-in still waiting would reach for the destroyed cell.
    Run(1.2f);
    EXPECT_FALSE(log_->Any(engine::LogLevel::Error));
}

TEST_F(RewardWindowTest, AClaimCreditsEveryRewardInItsFrameAndADoubledClaimTwiceExceptTheWeapon)
{
    // The single claim comes first, so that the advert event of the doubled one cannot already
    // stand at the end of the list when the single claim is checked.
    for (const bool doubled : {false, true}) {
        SCOPED_TRACE(doubled ? "doubled" : "single");
        UIGainRewardWindow* window = OpenGeneral();
        window->InitRewardContent(kSeven);
        window->SetDoubleWin();
        Run(0.2f);
        const Balances before = Balances::Read();
        const double k = doubled ? 2.0 : 1.0;
        // The doubled claim calls its handler, while the single one goes through the button's
        // onClick and so also checks that the button is wired to the claim.
        if (doubled) {
            window->OnClaimBtnAdsClick();
        } else {
            window->_claimBtn_2->onClick.Invoke();
        }
        // Read with no frame in between: the record must already be complete when the claim
        // returns, whatever the coins in flight still show.
        const Balances after = Balances::Read();
        EXPECT_DOUBLE_EQ(after.money - before.money, 1500 * k);
        EXPECT_DOUBLE_EQ(after.gold - before.gold, 30 * k);
        EXPECT_DOUBLE_EQ(after.grenade - before.grenade, 3 * k);
        EXPECT_DOUBLE_EQ(after.treat - before.treat, 2 * k);
        EXPECT_DOUBLE_EQ(after.battlePoint - before.battlePoint, 120 * k);
        // 25 pieces become 50 when doubled. The weapon is the exception: owned is owned, so the
        // second pass finds it unlocked and still expects the popup.
        EXPECT_EQ(after.pieces402 - before.pieces402, static_cast<int>(25 * k));
        EXPECT_TRUE(after.owns202);
        EXPECT_TRUE(window->IsCloseWin());
        // Either state will do: the closing animation may be running, or the window may already be
        // inactive.
        EXPECT_TRUE(window->IsClosing() || !window->IsActive()) << "the window leaves";
        auto* popup = dynamic_cast<UIWeaponGetPopup*>(page_->GetWindowByType(typeid(UIWeaponGetPopup)));
        ASSERT_NE(popup, nullptr) << "the weapon opens the new-weapon popup";
        EXPECT_EQ(popup->CurId(), 202);
        // The check for an empty list comes first, because back() on an empty vector is undefined.
        const bool advertSent =
            !analytics_->events.empty() && analytics_->events.back() == "kp_ad_show ad_pos=bountydouble";
        EXPECT_EQ(advertSent, doubled);

        // The back key after a claim grants nothing more; the flights land without changing the record again.
        PressKey(static_cast<int>(engine::KeyCode::Escape));
        Run(2.0f);
        EXPECT_DOUBLE_EQ(Balances::Read().money, after.money);
        // Closed and given time to leave, so that the second pass finds the popup its own claim
        // opened.
        popup->OnCloseBtnClick();
        Run(0.5f);
    }
}

TEST_F(RewardWindowTest, TheBackKeyClaimsTheCurrentWindow)
{
    UIGainRewardWindow* window = OpenGeneral();
    window->InitRewardContent("{type=1:value=1:amount=700}");
    Frame();
    const double before = Balances::Read().money;
    // Return is pressed here, where the claim test above presses Escape; the key alone has to
    // grant the 700.
    PressKey(static_cast<int>(engine::KeyCode::Return));
    EXPECT_DOUBLE_EQ(Balances::Read().money - before, 700);
    EXPECT_TRUE(window->IsGranted());
}

TEST_F(RewardWindowTest, AWindowThatLeavesUnclaimedGrantsItsRewardsExactlyOnce)
{
    // One way of leaving: whether a claim comes first, the call that takes the window away, and
    // the money expected in all. The sum is the same 900 in each case, since a grant is owed once
    // and not once per event.
    struct Way
    {
        const char* what;
        bool claimFirst;
        std::function<void(UIPage*, UIGainRewardWindow*)> leave;
        double expected;
    };
    const std::vector<Way> ways = {
        {"closed with its page's windows", false, [](UIPage* page, UIGainRewardWindow*) { page->CloseAllWindow(); },
         900},
        {"destroyed with its page at once", false, [](UIPage* page, UIGainRewardWindow*) { page->ClearAllWindows(); },
         900},
        {"filled again before a claim", false, [](UIPage*, UIGainRewardWindow* w) { w->InitRewards({}); }, 900},
        {"claimed, then closed with its page", true, [](UIPage* page, UIGainRewardWindow*) { page->CloseAllWindow(); },
         900},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        UIGainRewardWindow* window = OpenGeneral();
        ASSERT_NE(window, nullptr);
        window->InitRewardContent("{type=1:value=1:amount=900}");
        Frame();
        // Read before a claim is made, so that for the claimed window the total covers both the
        // claim and the closing that follows.
        const double before = Balances::Read().money;
        if (way.claimFirst) {
            window->OnClaimBtnClick();
        }
        // Filling the window again with an empty list counts as leaving too: the 900 it held have
        // to be paid before the new content replaces them.
        way.leave(page_, window);
        // Closed windows are parked and destroyed 10 s later: that grants nothing more.
        Run(11.0f);
        EXPECT_DOUBLE_EQ(Balances::Read().money - before, way.expected);
    }
}

TEST_F(RewardWindowTest, AWindowOpenWhenTheGameQuitsGrantsItsRewardsIntoTheSave)
{
    UIGainRewardWindow* window = OpenGeneral();
    window->InitRewardContent("{type=1:value=2:amount=45}");
    Frame();
    const double before = Balances::Read().gold;
    runtime_->Quit();
    // Drops the record held in memory, so that the new instance has to load the save. Without this
    // the last check would read the old object and prove nothing about what was written.
    Singleton<PlayerMgr>::Release();
    PlayerMgr::Instance().Init();
    EXPECT_DOUBLE_EQ(Balances::Read().gold - before, 45);
}

TEST_F(RewardWindowTest, TheChestWindowPointsAtItsClaimButtonUntilStep405IsDone)
{
    UIGainBoxRewardWindow* window = OpenChest();
    ASSERT_NE(window, nullptr);
    window->InitRewardContent("{type=1:value=1:amount=300}");
    window->SetBoxType(TreasureBoxType::Silver);
    MyButton* claim = window->_claimBtn.Get();
    EXPECT_EQ(window->_boxIcon->GetSprite(), window->_silverSp);
    // A type outside the known boxes must leave the silver picture set just before, and not clear
    // it.
    window->SetBoxType(static_cast<TreasureBoxType>(7));
    EXPECT_EQ(window->_boxIcon->GetSprite(), window->_silverSp) << "an unknown type keeps the picture";

    EXPECT_FALSE(Active(claim)) << "hidden during the first 2 s of step 405";
    // 1.9 s and then 0.2 s bracket the 2 s delay: the button is still hidden at 1.9 s and on show
    // at 2.1 s.
    Run(1.9f);
    EXPECT_FALSE(Active(claim));
    Run(0.2f);
    ASSERT_TRUE(Active(claim));
    // The step lifts the button over the guide window by giving it a UIDepth of its own. Finishing
    // the step takes the component away again, which the null check after the claim confirms.
    UIDepth* depth = claim->GetGameObject()->GetComponent<UIDepth>();
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->SortingOrder(), GuideCtrl::kRaisedOrder);
    GuideCtrl* guide = GuideCtrl::Instance();
    EXPECT_EQ(guide->CurGuideType(), GuideType::ClickBoxRewardCloseBtn_405);
    EXPECT_TRUE(guide->GuideWindow()->GetGameObject()->ActiveSelf());

    // The claim itself ends the step: it marks 405 complete, sends the end event and hides the
    // guide window.
    claim->onClick.Invoke();
    Frame();
    EXPECT_TRUE(PlayerMgr::Instance().IsCompleteGuide(GuideType::ClickBoxRewardCloseBtn_405));
    // Calls Events twice, so it has to return the same list both times for the two iterators to
    // belong together.
    EXPECT_NE(std::find(Events().begin(), Events().end(), "Event_Guide_End(405)"), Events().end());
    EXPECT_FALSE(guide->GuideWindow()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(claim->GetGameObject()->GetComponent<UIDepth>(), nullptr);

    // Once the step is done the claim shows at once.
    Run(11.0f);
    // By now the first chest window has passed its 10 s of parking, so this is a freshly opened
    // one whose button depends only on the completed step.
    window = OpenChest();
    window->InitRewardContent("{type=1:value=1:amount=300}");
    EXPECT_TRUE(Active(window->_claimBtn.Get()));
}

TEST_F(RewardWindowTest, AChestWindowTakenAwayBeforeItsStepLeavesNoSpotlight)
{
    UIGainBoxRewardWindow* window = OpenChest();
    window->InitRewardContent("{type=1:value=1:amount=300}");
    Run(0.5f);
    // Closed at 0.5 s, while the 2 s delay is still running. The 3 s that follow pass the moment
    // when the step would have started.
    page_->CloseAllWindow();
    Run(3.0f);
    GuideCtrl* guide = GuideCtrl::Instance();
    // The guide window may never have been made, so null counts as no spotlight as well as an
    // inactive one.
    EXPECT_TRUE(guide->GuideWindow() == nullptr || !guide->GuideWindow()->GetGameObject()->ActiveSelf());
}

TEST_F(RewardWindowTest, ChestCellsShowWhatEachRewardBrings)
{
    // Ends the tutorial step beforehand, so that the claim button and the guide window play no
    // part in this test.
    PlayerMgr::Instance().OverGuideType(GuideType::ClickBoxRewardCloseBtn_405, false);
    // Put in the record before the window is filled, so that the cell starts from 10 held pieces
    // and adds the 10 won to reach the 20 needed.
    WeaponCtrl::Instance().AddWeaponPiece(201, 10);
    UIGainBoxRewardWindow* window = OpenChest();
    window->InitRewardContent("{type=3:value=201:amount=10}&{type=3:value=9999:amount=5}&{type=1:value=1:amount=50}");
    const auto cell = [&](size_t i) { return dynamic_cast<UIGainBoxRewardWindowItem*>(window->Items()[i].Get()); };
    // Gives the cells time to pop in and count up before their final texts and bar values are
    // read.
    Run(2.0f);

    UIGainBoxRewardWindowItem* pieces = cell(0);
    EXPECT_TRUE(Active(pieces->_unlockSlider.Get())) << "a locked weapon shows its unlock bar";
    EXPECT_FALSE(Active(pieces->_upgradeSlider.Get()));
    EXPECT_FALSE(Active(pieces->_totalText.Get()));
    EXPECT_FLOAT_EQ(pieces->_unlockSlider->Value(), 1.0f) << "10 held + 10 won of 20";
    EXPECT_EQ(pieces->_progressText_unlock->GetText(), "20/20");
    EXPECT_TRUE(pieces->_descTextGo_Unlock->ActiveSelf()) << "the pieces will suffice";

    // Weapon 9999 does not exist: the cell hides both bars and logs the id instead of stopping the
    // fill, so the coins after it still get their cell.
    UIGainBoxRewardWindowItem* unknown = cell(1);
    EXPECT_FALSE(Active(unknown->_unlockSlider.Get()));
    EXPECT_FALSE(Active(unknown->_upgradeSlider.Get()));
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "9999"));

    UIGainBoxRewardWindowItem* coins = cell(2);
    EXPECT_TRUE(Active(coins->_totalText.Get()));
    EXPECT_FALSE(Active(coins->_unlockSlider.Get()));
    const std::string owned = coins->_totalText->GetText();
    // Only the part from the colon on is compared, so the wording of the label before it does not
    // matter.
    EXPECT_EQ(owned.substr(owned.find(':')), ":550") << owned << ": the starting 500 and the 50 won";
}

TEST_F(RewardWindowTest, ChestCellsOfOneRewardCountOnFromEachOtherToWhatTheClaimLeaves)
{
    // A box draws its coins more than once; other rewards between them keep their own totals.
    PlayerMgr::Instance().OverGuideType(GuideType::ClickBoxRewardCloseBtn_405, false);
    UIGainBoxRewardWindow* window = OpenChest();
    window->InitRewardContent("{type=1:value=1:amount=543}&{type=3:value=201:amount=6}&{type=1:value=5:amount=69}&"
                              "{type=1:value=1:amount=551}&{type=3:value=201:amount=8}");
    // Returns what follows the colon, the bare total, so that a cell can be compared with a
    // number.
    const auto owned = [&](size_t i) {
        const std::string text =
            dynamic_cast<UIGainBoxRewardWindowItem*>(window->Items()[i].Get())->_totalText->GetText();
        return text.substr(text.find(':') + 1);
    };
    const auto pieces = [&](size_t i) {
        return dynamic_cast<UIGainBoxRewardWindowItem*>(window->Items()[i].Get())->_progressText_unlock->GetText();
    };
    // Long enough for all five cells to appear and finish counting before their texts are read.
    Run(3.0f);
    EXPECT_EQ(owned(0), "1043") << "the starting 500 and the first 543";
    EXPECT_EQ(owned(2), "69");
    EXPECT_EQ(owned(3), "1594") << "on from the first cell's 1043";
    // Pieces count on in the same way, from 0 held to 6 and then to 14 of 20, although a coin cell
    // and another currency lie between the two.
    EXPECT_EQ(pieces(1), "6/20");
    EXPECT_EQ(pieces(4), "14/20");
    window->OnClaimBtnClick();
    Run(3.0f);
    // The claim has to leave exactly what the last cell of each reward promised: 500 + 543 + 551 =
    // 1594 money and 6 + 8 = 14 pieces.
    EXPECT_EQ(PlayerMgr::Instance().Money(), Long2(1594));
    EXPECT_EQ(PlayerMgr::Instance().GetWeaponPiece(201), 14);
}

} // namespace
