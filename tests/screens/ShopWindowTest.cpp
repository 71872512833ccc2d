// The shop window: its tabs made on first use and refilled on every selection, the tab sound after the first tab,
// the badge, and the jump to a section: the tab by goods type, the scroll at the end of the frame (3240 units a
// second on real time, never past the content's end) and the section's two pulses.

#include "tests/screens/ShopTestSupport.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Time.h"
#include "engine/ui/controls/Toggle.h"
#include "game/player/PlayerMgr.h"
#include "platform/assets/GameAudio.h"
#include "screens/lobby/GuideCtrl.h"
#include "screens/lobby/reddot/RedDotItem.h"
#include "screens/progression/shop/UIShopChestNode.h"
#include "screens/progression/shop/UIShopGoodItem.h"
#include "screens/progression/shop/UIShopGoodNode.h"
#include "screens/progression/shop/UIShopSubWindow.h"
#include "screens/progression/shop/UIShopWindow.h"
#include "ui/widgets/MyTMP.h"

#include <cmath>

namespace {

using namespace Tarnwood;

// The tests drive one shop window by its toggles, by a tap or by JumpNode, and read the outcome
// from the sub-windows' own fields. Selecting a tab takes effect inside the call, so tab checks
// need no frame in between. A jump has two stages: the tab changes at once, while the scroll and
// the pulses run over later frames, so the jump tests step Frame or Run before they read a
// position. The static readers below share one unit, which lets content height minus view height
// serve as the furthest scroll.
class ShopWindowTest : public screentest::ShopTest
{
protected:
    // Zero at the top and growing as the content moves up, so at the end of the content it equals
    // ContentHeight minus ViewHeight.
    static float ContentY(UIShopSubWindow* tab) { return tab->_content->AnchoredPosition().y; }
    // The content's parent is the viewport, so the parent's rectangle is what the player sees at
    // once.
    static float ViewHeight(UIShopSubWindow* tab) { return tab->_content->ParentRect().height; }
    static float ContentHeight(UIShopSubWindow* tab) { return tab->_content->GetRect().height; }
    // A tab that was not made yet is null and counts as not shown. ActiveInHierarchy also covers a
    // tab whose parent is hidden.
    static bool Shown(const engine::Component* c) { return c != nullptr && c->GetGameObject()->ActiveInHierarchy(); }
};

TEST_F(ShopWindowTest, OpeningShowsTheGiftTabSilentlyAndEveryLaterTabChangePlaysTheTabSound)
{
    UIShopWindow* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    const std::string tab = GameAudio::tab.str();
    EXPECT_TRUE(shop->_giftToggle->IsOn());
    ASSERT_NE(shop->GiftSubWindow(), nullptr);
    EXPECT_TRUE(Shown(shop->GiftSubWindow()));
    EXPECT_EQ(shop->MoneySubWindow(), nullptr) << "a tab is made when it is first selected";
    EXPECT_EQ(shop->PropSubWindow(), nullptr);
    EXPECT_EQ(Playing(tab), 0);

    shop->_moneyToggle->SetIsOn(true);
    EXPECT_EQ(Playing(tab), 1);
    ASSERT_NE(shop->MoneySubWindow(), nullptr);
    EXPECT_TRUE(Shown(shop->MoneySubWindow()));
    EXPECT_FALSE(Shown(shop->GiftSubWindow())) << "a tab turned off is only hidden";
    // Kept to tell the same tab shown again from one made a second time.
    UIShopGiftSubWindow* gift = shop->GiftSubWindow();
    int sounds = Playing(tab);
    shop->_giftToggle->SetIsOn(true);
    EXPECT_EQ(shop->GiftSubWindow(), gift) << "the tab is made once";
    EXPECT_EQ(Playing(tab), sounds + 1);

    // Opened again while the Gift tab is still on: no toggle changes, so the next change is the silent one.
    sounds = Playing(tab);
    shop->Init(std::any());
    shop->_propToggle->SetIsOn(true);
    // The window lets one tab change after an Init pass without the sound. The first opening
    // spends it on the Gift tab; here Gift was on already, so it is left for Prop.
    EXPECT_EQ(Playing(tab), sounds);
    EXPECT_TRUE(Shown(shop->PropSubWindow()));
}

TEST_F(ShopWindowTest, SelectingATabRefillsIt)
{
    UIShopWindow* shop = OpenShop();
    shop->_moneyToggle->SetIsOn(true);
    // The cell is read straight after the toggle, so the tab has to be made and filled within
    // SetIsOn.
    UIShopGoodItem* cell = shop->MoneySubWindow()->_goldNode->_goods[0].Get();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->_title->GetText(), "10") << "ten gems for coins";
    // A text no refill would write: if the tab were merely shown again, "stale" would still stand
    // there. The trip through the Gift tab is needed because the Money toggle is already on. The
    // same cell is read afterwards, so the refill has to reuse it.
    cell->_title->SetText("stale");
    shop->_giftToggle->SetIsOn(true);
    shop->_moneyToggle->SetIsOn(true);
    EXPECT_EQ(cell->_title->GetText(), "10");
}

TEST_F(ShopWindowTest, TappingATabClicks)
{
    UIShopWindow* shop = OpenShop();
    // The tap goes to the point read on the next line, so the window gets half a second before
    // that; a tab still moving would leave the tap beside it.
    Run(0.5f);
    const engine::Vector3 centre = GuideCtrl::WorldCentre(shop->_moneyToggle->GetTransform());
    // Both counts are taken before the tap because a tap gives two sounds, the button's click and
    // the tab's own, and each is checked as a difference of one.
    const int clicks = Playing(GameAudio::Button_Click_Big.str());
    const int tabs = Playing(GameAudio::tab.str());
    Tap(centre.x, centre.y);
    EXPECT_TRUE(shop->_moneyToggle->IsOn()) << "the tap reached the tab";
    EXPECT_EQ(Playing(GameAudio::Button_Click_Big.str()), clicks + 1);
    EXPECT_EQ(Playing(GameAudio::tab.str()), tabs + 1);
}

TEST_F(ShopWindowTest, TheBadgeFollowsTheChestCountsAndTheKeys)
{
    UIShopWindow* shop = OpenShop();
    Frame();
    UIFramework::RedDotItem* dot = shop->_shopDotItem.Get();
    ASSERT_NE(dot, nullptr);
    EXPECT_TRUE(dot->bCachedRedDot) << "today's free chest is there";
    PlayerMgr& player = PlayerMgr::Instance();
    // The free chest and the advert chests are used up together, since either one left would keep
    // the badge lit. The badge is read without a frame in between, so it has to follow inside the
    // player calls.
    player.SetAdTreasureChestNum(5);
    player.AddAdTreasureChestFreeNum(1);
    EXPECT_FALSE(dot->bCachedRedDot) << "no free chest, no advert chest and no key";
    player.AddCoin(CoinType::key, Foundation::Long2(1));
    EXPECT_TRUE(dot->bCachedRedDot) << "a key opens the gold chest";
}

TEST_F(ShopWindowTest, AJumpSelectsTheSectionsTabAndScrollsThereAtTheEndOfTheFrame)
{
    struct Case
    {
        GoodsType type;
        ShowWindowToggleType tab;
        const char* section; // the title the view should start at; empty: no scroll
        const char* node;    // the node that pulses; empty: none
    };
    const Case cases[] = {
        {GoodsType::Gold, ShowWindowToggleType::Money, "GoldTitle", "GoldNode"},
        {GoodsType::Money, ShowWindowToggleType::Money, "MoneyTitle", "MoneyNode"},
        {GoodsType::Grenade, ShowWindowToggleType::Prop, "GrenadeTitle", "GrenadeNode"},
        {GoodsType::Treat, ShowWindowToggleType::Prop, "TreatTitle", "TreatNode"},
        {GoodsType::Chest, ShowWindowToggleType::Gift, "ChestTitle", "ChestNode"},
        {GoodsType::Gear, ShowWindowToggleType::Gift, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.type));
        // Each case starts from a new shop, so that neither the selected tab nor the scroll of the
        // last case carries over. The children go from the last to the first, which keeps the
        // indices still to come valid, and immediately, as OpenShop follows in the same frame.
        page_->ClearAllWindows();
        for (int i = store_->ChildCount() - 1; i >= 0; --i) {
            engine::Object::DestroyImmediate(store_->GetChild(i)->GetGameObject());
        }
        UIShopWindow* shop = OpenShop();
        // The tab is made and filled in the frame of the jump; the scroll waits for the frame's end.
        shop->JumpNode(c.type);
        engine::Toggle* toggle = c.tab == ShowWindowToggleType::Gift    ? shop->_giftToggle.Get()
                                 : c.tab == ShowWindowToggleType::Money ? shop->_moneyToggle.Get()
                                                                        : shop->_propToggle.Get();
        EXPECT_TRUE(toggle->IsOn());
        // Passes for Gear whatever NeedJump returns; that case is settled after the frame, where
        // no scroll may be running.
        EXPECT_TRUE(shop->NeedJump() || c.type == GoodsType::Gear);
        // The three getters return different pointer types, so each is cast to the common base for
        // the conditional to have one type.
        UIShopSubWindow* tab =
            c.tab == ShowWindowToggleType::Gift    ? static_cast<UIShopSubWindow*>(shop->GiftSubWindow())
            : c.tab == ShowWindowToggleType::Money ? static_cast<UIShopSubWindow*>(shop->MoneySubWindow())
                                                   : static_cast<UIShopSubWindow*>(shop->PropSubWindow());
        ASSERT_NE(tab, nullptr);
        // The frame's end takes up the waiting jump: NeedJump drops and the sequence becomes
        // active in the same step.
        Frame();
        EXPECT_FALSE(shop->NeedJump());
        EXPECT_EQ(tab->JumpSequence().IsActive(), *c.section != '\0') << "a jump to Gear scrolls nowhere";
        engine::Transform* node =
            *c.node != '\0' ? tab->GetTransform()->Find(std::string("Viewport/Content/") + c.node) : nullptr;
        // Starts at the resting scale and keeps the largest one seen. The 45 frames have to cover
        // the scroll and both pulses, because the checks after the loop expect the final position
        // and a scale of exactly 1.
        float largest = 1.0f;
        for (int i = 0; i < 45; ++i) {
            Frame();
            if (node != nullptr) {
                largest = std::max(largest, node->LocalScale().x);
            }
        }
        // Gear has no section and no node, so the case ends here, before title and node are used.
        if (*c.section == '\0') {
            EXPECT_EQ(ContentY(tab), 0.0f);
            continue;
        }
        auto* title = dynamic_cast<engine::RectTransform*>(
            tab->GetTransform()->Find(std::string("Viewport/Content/") + c.section));
        ASSERT_NE(title, nullptr);
        // The title's top meets the view's top, unless the content ends first.
        const float titleTop = -(title->AnchoredPosition().y + title->GetRect().height * 0.5f);
        // Content shorter than its view would give a negative end; the floor of 0 keeps it at the
        // top.
        const float end = std::max(0.0f, ContentHeight(tab) - ViewHeight(tab));
        // For example, a title centred at -600 and 80 high has its top 560 below the content's
        // start. With the end at 900 the scroll stops at 560, with the end at 500 it stops at 500.
        EXPECT_NEAR(ContentY(tab), std::min(titleTop, end), 0.5f);
        // The scale is sampled once a frame and can miss the exact peak, hence the tolerance.
        EXPECT_NEAR(largest, UIShopSubWindow::kPulseScale, 0.02f);
        EXPECT_EQ(node->LocalScale().x, 1.0f);
    }
}

TEST_F(ShopWindowTest, ASectionNearTheEndScrollsOnlyToTheContentsEnd)
{
    UIShopWindow* shop = OpenShop();
    // The Money tab is not selected beforehand; the jump makes it, so the pointer is fetched after
    // the run.
    shop->JumpNode(GoodsType::Money);
    Run(1.5f);
    UIShopMoneySubWindow* money = shop->MoneySubWindow();
    const float end = ContentHeight(money) - ViewHeight(money);
    // Without room to scroll, the checks below would hold for a jump that does nothing.
    ASSERT_GT(end, 0.0f) << "the Money tab is longer than its view";
    auto* title = dynamic_cast<engine::RectTransform*>(money->_moneyTitle.Get());
    // Shows that the limit is what stops the scroll: the title's top lies further down than the
    // content can go.
    EXPECT_GT(-(title->AnchoredPosition().y + title->GetRect().height * 0.5f), end) << "the coins stand past the end";
    EXPECT_NEAR(ContentY(money), end, 0.5f);
}

TEST_F(ShopWindowTest, TheScrollRunsAtItsSpeedOnRealTimeAndPulsesTwice)
{
    UIShopWindow* shop = OpenShop();
    // The tab is made and left to settle first, so that the time measured below belongs to the
    // scroll alone.
    shop->_moneyToggle->SetIsOn(true);
    Run(0.5f);
    // Stops scaled time, so a scroll or pulse that ran on game time would not move at all.
    engine::Time::SetTimeScale(0.0f);
    shop->JumpNode(GoodsType::Money);
    Frame(); // the jump starts at this frame's end
    UIShopMoneySubWindow* money = shop->MoneySubWindow();
    // The coins lie past the end, so this jump covers the whole way from 0 to the end. At 3240
    // units a second a distance of 648, say, takes 0.2 s.
    const float distance = ContentHeight(money) - ViewHeight(money);
    const float seconds = distance / UIShopSubWindow::kJumpSpeed;
    engine::Transform* node = money->_moneyNode->GetTransform();
    // Sampled at 1/100 s steps of real time: when the content arrives, then the node's scale through two pulses.
    const float dt = 0.01f;
    std::vector<float> scales;
    float elapsed = 0.0f;
    float arrived = -1.0f;
    // The 0.9 s after the expected arrival leave room for both pulses and the return to rest.
    while (elapsed < seconds + 0.9f) {
        Frame(dt);
        elapsed += dt;
        // Takes the first sample within half a unit of the end. Until then arrived stays at -1, so
        // a scroll that does not get there fails the time check.
        if (arrived < 0.0f && std::fabs(ContentY(money) - distance) < 0.5f) {
            arrived = elapsed;
        }
        scales.push_back(node->LocalScale().x);
    }
    EXPECT_NEAR(arrived, seconds, 0.015f) << "3240 units a second, while the game stands still";
    // The time scale is global, so it is put back. The check above is an EXPECT, which lets the
    // test go on to this line even when it fails.
    engine::Time::SetTimeScale(1.0f);
    int peaks = 0;
    // The first and last samples are left out because both neighbours are read.
    for (size_t i = 1; i + 1 < scales.size(); ++i) {
        // At least the left neighbour but strictly above the right one, so a flat top counts once:
        // in 1.05, 1.10, 1.10, 1.05 the second 1.10 alone qualifies.
        if (scales[i] > 1.09f && scales[i] >= scales[i - 1] && scales[i] > scales[i + 1]) {
            ++peaks;
        }
    }
    EXPECT_EQ(peaks, 2);
    EXPECT_EQ(scales.back(), 1.0f);
}

} // namespace
