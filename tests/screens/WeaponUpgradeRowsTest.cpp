// The attribute rows of the older upgrade panel and window, and the upgrade window: a row's money and gold paths
// (uninitialised, funded, short), its price colour after another row's upgrade, the window's star effect going back
// to the pool, and the window's tutorial step and closing.

#include "tests/screens/WeaponScreensTestSupport.h"

#include "battle/view/fx/UISimpleSkeletonFx.h"
#include "core/events/EventArgs.h"
#include "engine/base/Color.h"
#include "engine/input/KeyCode.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "game/rules/WeaponData.h"
#include "platform/assets/FxPrefabPath.h"
#include "screens/lobby/GuideCtrl.h"
#include "screens/progression/shop/UIGetGoldPop.h"
#include "screens/progression/weapons/bag/UINewWeaponInfoItem.h"
#include "screens/progression/weapons/bag/UIWeaponUpgradeWindow.h"
#include "screens/progression/weapons/bag/UIWeaponUpgradeWindowItem.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/depth/UIDepth.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <algorithm>
#include <functional>
#include <typeindex>

namespace {

using namespace Tarnwood;
using Foundation::Long2;

// The fixture opens the upgrade window and reaches into its rows; the tests write the row fields
// themselves, to choose the price, the weapon and the permission.
class WeaponUpgradeRowsTest : public screentest::WeaponScreenTest
{
protected:
    void SetUp() override
    {
        WeaponScreenTest::SetUp();
        // These steps are completed in advance so that no spotlight comes up over the window and
        // its taps. A test about one of them takes it back with SetNotComplete.
        for (GuideType step : {GuideType::ClickWeaponUpBtn_104, GuideType::ClickWeaponUpAttackBtn_105,
                               GuideType::ClickWeaponUpCloseBtn_107}) {
            PlayerMgr::Instance().OverGuideType(step, false);
        }
    }
    UIWeaponUpgradeWindow* OpenUpgradeWindow()
    {
        auto* window = UIController::Instance()->OpenWindow<UIWeaponUpgradeWindow>(
            UIPrefabPath::UI_WeaponUpgradeWindow.str(), std::any(), false, false, false);
        // Gives the window time to finish opening before a test taps on it.
        Run(0.5f);
        return window;
    }
    static UIWeaponUpgradeWindowItem* Row(UIWeaponUpgradeWindow* window, WeaponAttType type)
    {
        // The attribute types count from 1 and the rows from 0. A type with the value 0 would wrap
        // round to a huge index, so it must not be passed.
        return window->_items[static_cast<size_t>(type) - 1].Get();
    }
    static Long2 Money() { return PlayerMgr::Instance().GetCoinCount(CoinType::money); }
    static Long2 Gold() { return PlayerMgr::Instance().GetCoinCount(CoinType::gold); }
    UIGetGoldPop* ShortagePopup() const
    {
        auto* pop = dynamic_cast<UIGetGoldPop*>(page_->GetWindowByType(std::type_index(typeid(UIGetGoldPop))));
        // The page may still hold a popup that was closed, so only an active one counts.
        return pop != nullptr && pop->IsActive() ? pop : nullptr;
    }
    bool Logged(const std::string& line) const
    {
        for (const auto& entry : log_->Entries()) {
            // The whole text has to match; a line that merely contains the words is not found.
            if (entry.text == line) {
                return true;
            }
        }
        return false;
    }
};

// Runs one table of cases over the clip-size row: only the funded one may change the record. Every
// case is checked for money, level, sound, shortage popup, log and effect, so a path that does
// half the work fails.
TEST_F(WeaponUpgradeRowsTest, ARowPaysAndRaisesItsAttributeOnlyWhenFundedAndAllowed)
{
    struct Case
    {
        const char* what;
        std::function<void(UIWeaponUpgradeWindowItem&)> give;
        bool upgrades;
        bool shortage;
        const char* logged;
    };
    // The one good row: a price of 300 against the balance of 500 set for every case. The refused
    // cases below start from it and spoil a single field, so each has one reason to be refused.
    const auto funded = [](UIWeaponUpgradeWindowItem& row) {
        row._data = Weapon(101);
        row._attType = WeaponAttType::ClipSize;
        row._money = Long2(300);
        row._isCanUp = true;
    };
    // The logged texts are the rows' own: "cannot upgrade" for a row that is not ready or not
    // allowed, "not enough currency" for a price above the balance.
    const Case cases[] = {
        {"left uninitialised", [](UIWeaponUpgradeWindowItem&) {}, false, false, "不能升级"},
        {"funded", funded, true, false, nullptr},
        {"funded, but not allowed",
         [&](UIWeaponUpgradeWindowItem& row) {
             funded(row);
             row._isCanUp = false;
         },
         false, false, "不能升级"},
        {"allowed, with no weapon",
         [&](UIWeaponUpgradeWindowItem& row) {
             funded(row);
             row._data = nullptr;
         },
         false, false, "不能升级"},
        {"short of money",
         [&](UIWeaponUpgradeWindowItem& row) {
             funded(row);
             // 800 is more than the 500 held. The row is otherwise ready, so it reaches the money
             // check and opens the shortage popup.
             row._money = Long2(800);
         },
         false, true, "货币不足"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerMgr& player = PlayerMgr::Instance();
        // Taken back for every case: left complete from the case before, the check after the tap
        // would pass without the tap doing anything.
        player.SetNotComplete(GuideType::ClickWeaponUpAttackBtn_105);
        SetBalance(static_cast<int>(CoinType::money), 500);
        UIWeaponUpgradeWindow* window = OpenUpgradeWindow();
        UIWeaponUpgradeWindowItem* row = Row(window, WeaponAttType::ClipSize);
        // Runs after the opening, so the values it writes are the ones the tap meets.
        c.give(*row);
        // Cleared last before the tap, so that lines from opening the window do not count for or
        // against the case.
        log_->Clear();
        // The level and the number of sounds carry over from case to case, so each is compared
        // with its value just before the tap.
        const int clipLv = Weapon(101)->PlayerWeapon->clipSizeLv;
        const int upgrades = Playing("upgrade");

        TapOn(row->_moneyBtn->GetTransform());
        EXPECT_TRUE(player.IsCompleteGuide(GuideType::ClickWeaponUpAttackBtn_105)) << "step 105 ends on any tap";
        // A paid upgrade leaves 500 - 300 = 200; a refused one leaves the balance whole.
        EXPECT_EQ(Money(), Long2(c.upgrades ? 200 : 500));
        EXPECT_EQ(Weapon(101)->PlayerWeapon->clipSizeLv, clipLv + (c.upgrades ? 1 : 0));
        EXPECT_EQ(Playing("upgrade"), upgrades + (c.upgrades ? 1 : 0));
        EXPECT_EQ(ShortagePopup() != nullptr, c.shortage);
        if (c.shortage) {
            EXPECT_EQ(ShortagePopup()->Type(), CoinType::money);
        }
        if (c.logged != nullptr) {
            EXPECT_TRUE(Logged(c.logged)) << c.logged;
        } else {
            // The funded case has no line to look for and must raise no error at all.
            EXPECT_FALSE(log_->Any(engine::LogLevel::Error));
        }
        engine::GameObject* effect = nullptr;
        engine::Transform* icon = row->IconBg()->GetTransform();
        // Looks among the icon's direct children before any time has run, while the effect is
        // still attached there.
        for (int i = 0; i < icon->ChildCount(); ++i) {
            if (icon->GetChild(i)->GetGameObject()->GetComponent<UISimpleSkeletonFx>() != nullptr) {
                effect = icon->GetChild(i)->GetGameObject();
            }
        }
        EXPECT_EQ(effect != nullptr, c.upgrades) << "the level-up effect over the row's icon";
        // Long enough for the effect to play out. The pointer can still be read afterwards because
        // the effect is switched off and moved away, not destroyed.
        Run(1.5f);
        if (effect != nullptr) {
            EXPECT_FALSE(effect->ActiveSelf()) << "back in the pool once played";
            EXPECT_NE(effect->GetTransform()->Parent(), icon);
        }
        page_->ClearAllWindows();
        Frame();
    }
}

TEST_F(WeaponUpgradeRowsTest, AnotherRowsUpgradeRecoloursEachPriceByTheNewBalance)
{
    SetBalance(static_cast<int>(CoinType::money), 500);
    UIWeaponUpgradeWindow* window = OpenUpgradeWindow();
    UIWeaponUpgradeWindowItem* attack = Row(window, WeaponAttType::Attack);
    UIWeaponUpgradeWindowItem* clip = Row(window, WeaponAttType::ClipSize);
    UIWeaponUpgradeWindowItem* crit = Row(window, WeaponAttType::Cri);
    // Only the attack row gets a weapon and permission. The clip row has just a type and a price,
    // and the critical row just a type, so the redraw has to manage without a weapon.
    attack->_data = Weapon(101);
    attack->_attType = WeaponAttType::Attack;
    attack->_money = Long2(100);
    attack->_isCanUp = true;
    clip->_attType = WeaponAttType::ClipSize;
    clip->_money = Long2(450);
    crit->_attType = WeaponAttType::Cri;
    // Kept from before the tap, since the row that is upgraded must not have its price text
    // rewritten by its own event.
    const std::string before = std::string(attack->_moneyText->GetText());

    // 500 - 100 leaves 400, which no longer covers the clip row's 450.
    TapOn(attack->_moneyBtn->GetTransform());
    ASSERT_EQ(Money(), Long2(400));
    EXPECT_EQ(clip->_moneyText->GetText(), "450");
    engine::Color red;
    // The expected colour is parsed from the row's own constant, so the test holds if the shade is
    // changed.
    ASSERT_TRUE(engine::Color::TryParseHtmlString(UIWeaponUpgradeWindowItem::kShortColor, red));
    EXPECT_EQ(clip->_moneyText->GetColor(), red) << "450 is no longer covered";
    EXPECT_EQ(crit->_moneyText->GetText(), "") << "a row without a price shows none";
    EXPECT_EQ(std::string(attack->_moneyText->GetText()), before) << "the upgraded row keeps its text";

    SetBalance(static_cast<int>(CoinType::money), 1000);
    clip->_data = Weapon(101);
    // With a weapon, permission and 1000 in hand, the price of 450 is covered again.
    clip->_isCanUp = true;
    engine::Color green;
    ASSERT_TRUE(engine::Color::TryParseHtmlString(UIWeaponUpgradeWindowItem::kAffordableColor, green));
    // Upgrades through the controller and taps no row, so the new colour can only come from the
    // row hearing the upgrade.
    WeaponCtrl::Instance().UpgradeWeapon(Weapon(101), WeaponAttType::Attack, 1);
    EXPECT_EQ(clip->_moneyText->GetColor(), green);
}

TEST_F(WeaponUpgradeRowsTest, TheGoldPathPaysGoldAndItsShortageJumpClosesTheUpgradeWindow)
{
    SetBalance(static_cast<int>(CoinType::gold), 50);
    UIWeaponUpgradeWindow* window = OpenUpgradeWindow();
    UIWeaponUpgradeWindowItem* row = Row(window, WeaponAttType::Attack);
    row->_data = Weapon(101);
    // The row's _attType is not written here, unlike in the money cases; the upgrade still has to
    // land on the attack level.
    row->_gold = Long2(30);
    row->_isCanUp = true;
    // 50 - 30 leaves 20, too little for the second press, which must then take nothing.
    row->OnGoldBtnClick();
    EXPECT_EQ(Gold(), Long2(20));
    EXPECT_EQ(Weapon(101)->PlayerWeapon->attackLv, 2);

    row->OnGoldBtnClick();
    UIGetGoldPop* pop = ShortagePopup();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->Type(), CoinType::gold);
    EXPECT_EQ(Gold(), Long2(20));
    // Lets the shortage popup finish opening before its jump is used.
    Run(0.5f);
    pop->OnJumpBtnClick();
    // Checked on the popup's jump, not on a close of the window: going off for gold has to take
    // the upgrade window along.
    EXPECT_TRUE(window->IsCloseWin());
}

TEST_F(WeaponUpgradeRowsTest, TheStarEffectPlaysOnEachAttributeUpgradeAndGoesBackToThePool)
{
    UIWeaponUpgradeWindow* window = OpenUpgradeWindow();
    // The right event type with the plain base arguments: the window has to look at the payload
    // before it uses it as an upgrade.
    EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Weapon_UpgradeAtt));
    EXPECT_EQ(window->StarEffect(), nullptr) << "another payload is ignored";

    WeaponCtrl::Instance().UpgradeWeapon(Weapon(101), WeaponAttType::Cri, 1);
    UISimpleSkeletonFx* effect = window->StarEffect();
    ASSERT_NE(effect, nullptr);
    // Held separately because StarEffect() turns null once the effect is given back, while the
    // object itself stays in the pool.
    engine::GameObject* go = effect->GetGameObject();
    EXPECT_EQ(go->GetTransform()->Parent(), window->_weaponBg->GetTransform());
    EXPECT_TRUE(go->ActiveSelf());
    // Long enough for the effect to end. It must then be inactive and no longer under the weapon's
    // background.
    Run(1.3f);
    EXPECT_EQ(window->StarEffect(), nullptr);
    EXPECT_FALSE(go->ActiveSelf()) << "given back once played";
    EXPECT_NE(go->GetTransform()->Parent(), window->_weaponBg->GetTransform());

    WeaponCtrl::Instance().UpgradeWeapon(Weapon(101), WeaponAttType::Attack, 1);
    ASSERT_NE(window->StarEffect(), nullptr);
    EXPECT_EQ(window->StarEffect()->GetGameObject(), go) << "the pool hands the same effect out again";

    // Closed while it plays: it still goes back.
    window->OnCloseBtnClick();
    // The same time as for the open window: closing must not leave the effect switched on or
    // hanging under the background.
    Run(1.3f);
    EXPECT_FALSE(go->ActiveSelf());
    EXPECT_NE(go->GetTransform()->Parent(), window->_weaponBg->GetTransform());
}

TEST_F(WeaponUpgradeRowsTest, TheWindowPointsAtItsCloseButtonAfterStep105AndClosesOnTheBackKey)
{
    PlayerMgr& player = PlayerMgr::Instance();
    // Taken back after SetUp completed it. The spotlight must still wait for step 105 to end, not
    // for the window to open.
    player.SetNotComplete(GuideType::ClickWeaponUpCloseBtn_107);
    UIWeaponUpgradeWindow* window = OpenUpgradeWindow();
    EXPECT_FALSE(window->IsCloseWin());
    // The set-up passes false here; with true the spotlight for 107 is up within the call, without
    // any time run.
    player.OverGuideType(GuideType::ClickWeaponUpAttackBtn_105, true);
    ASSERT_TRUE(GuideShowing());
    EXPECT_EQ(GuideCtrl::Instance()->CurGuideType(), GuideType::ClickWeaponUpCloseBtn_107);
    EXPECT_NE(window->_closeBtn->GetGameObject()->GetComponent<UIDepth>(), nullptr);
    window->OnWeaponBtnGuideClick();
    EXPECT_TRUE(player.IsCompleteGuide(GuideType::ClickWeaponUpCloseBtn_107));
    EXPECT_FALSE(GuideShowing());
    // The close button loses its UIDepth when the step ends, so it is drawn in its usual place
    // again.
    EXPECT_EQ(window->_closeBtn->GetGameObject()->GetComponent<UIDepth>(), nullptr);

    PressKey(static_cast<int>(engine::KeyCode::Escape));
    EXPECT_TRUE(window->IsCloseWin());
    // IsCloseWin is set by the key press itself, while the window turns inactive only after its
    // closing has run.
    Run(0.6f);
    EXPECT_FALSE(window->IsActive());
    // The window is opened again after a full close. If the closing flag were left set, the tap on
    // the close button below would prove nothing.
    window = OpenUpgradeWindow();
    EXPECT_FALSE(window->IsCloseWin()) << "cleared on every opening";
    TapOn(window->_closeBtn->GetTransform());
    EXPECT_TRUE(window->IsCloseWin());
}

TEST_F(WeaponUpgradeRowsTest, TheWeaponSummaryReadsItsWeaponAndRefusesToWorkWithoutOne)
{
    // Made on a bare object and not from a prefab, so it has no child views. Init without a weapon
    // must log an error, and InitDamageInfo must succeed once the weapon alone is set.
    auto* go = engine::GameObject::CreateWithRectTransform("Summary", page_->GetTransform());
    auto* summary = go->AddComponent<UINewWeaponInfoItem>();
    summary->Init();
    EXPECT_TRUE(log_->Any(engine::LogLevel::Error));
    summary->_data = Weapon(101);
    EXPECT_TRUE(summary->InitDamageInfo());
}

} // namespace
