// The weapon detail window: its texts, its areas and buttons by the weapon's state, unlocking with pieces, money
// and gold and the refusals, equipping, levelling up with money or after an advert, the jumps, and closing.

#include "tests/screens/WeaponScreensTestSupport.h"

#include "core/events/EventDispatcher.h"
#include "core/numbers/Long2Tools.h"
#include "engine/fx2d/SkeletonGraphic.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "game/rules/WeaponData.h"
#include "screens/progression/weapons/UIWeaponDetailWindow.h"
#include "screens/progression/weapons/UIWeaponGetPopup.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <functional>

namespace {

using namespace Tarnwood;
using Foundation::Long2;

// The player's balances are read and set by int, so the coin types are converted once here.
constexpr int kMoney = static_cast<int>(CoinType::money);
constexpr int kGold = static_cast<int>(CoinType::gold);

class WeaponDetailWindowTest : public screentest::WeaponScreenTest
{
protected:
    // A button counts as shown when its parents are active too, so a hidden area hides the buttons
    // inside it even if their own flags are on.
    static bool Shown(const engine::Ref<MyButton>& b)
    {
        return b.Get() != nullptr && b->GetGameObject()->ActiveInHierarchy();
    }
    static bool Shown(const engine::Ref<engine::GameObject>& go)
    {
        return go.Get() != nullptr && go->ActiveInHierarchy();
    }
    static std::string Text(const engine::Ref<engine::TmpText>& label) { return std::string(label->GetText()); }
    static std::string Lang(int id) { return LanguageCtrl::Instance()->GetLanguageById(id); }
    static Long2 Money() { return PlayerMgr::Instance().GetCoinCount(kMoney); }
    static Long2 Gold() { return PlayerMgr::Instance().GetCoinCount(kGold); }
    /// The buttons shown, by their fields' names.
    static std::vector<std::string> ShownButtons(UIWeaponDetailWindow* w)
    {
        const std::pair<const char*, const engine::Ref<MyButton>*> buttons[] = {
            {"equip", &w->_btn_equip},   {"equipped", &w->_btn_equip_gray},     {"upgrade", &w->_btn_upgrade},
            {"ad", &w->_btn_upgrade_ad}, {"getCard", &w->_btn_upgrade_getCard}, {"max", &w->_btn_upgrade_max},
            {"unlock", &w->_btn_unlock}, {"buy", &w->_btn_unlock_buy},          {"get", &w->_btn_unlock_get},
        };
        std::vector<std::string> shown;
        for (const auto& [name, button] : buttons) {
            if (Shown(*button)) {
                shown.emplace_back(name);
            }
        }
        return shown;
    }
};

// Covers the three cases of the gain text in turn: owned below the top, locked, and owned at the
// top.
TEST_F(WeaponDetailWindowTest, TheAttributesShowTheNextLevelsGainInGreenOnlyForAnOwnedWeaponBelowTheTop)
{
    UIWeaponDetailWindow* window = OpenDetail(101);
    ASSERT_NE(window, nullptr);
    // Level 1 to 2 of the crossbow: damage 26 to 29.4, ammunition 60 to 65, clip 4 to 4, crit 8 to 9.3.
    EXPECT_EQ(Text(window->_text_damageValue), "26<color=#24FF00>+3.4</color>");
    EXPECT_EQ(Text(window->_text_totalBulletValue), "60<color=#24FF00>+5</color>");
    EXPECT_EQ(Text(window->_text_clipSizeValue), "4") << "no gain, no green";
    EXPECT_EQ(Text(window->_text_critChanceValue), "8%<color=#24FF00>+1.3%</color>");
    EXPECT_EQ(window->_text_name->GetText(), "Stinger Hand Crossbow");
    EXPECT_EQ(Text(window->_text_lv), "1");
    EXPECT_EQ(Text(window->_text_power), std::to_string(Weapon(101)->UpgradeConfig->power));
    // The second bar reaches as far as the next level's value and so passes the bar of the current
    // one. Where there is no gain to show, it is set to 0, as checked further down.
    EXPECT_GT(window->_process_damage._img_max->FillAmount(), window->_process_damage._img_min->FillAmount());
    // Opening the window also selects its weapon, and a locked weapon is selected just the same.
    EXPECT_EQ(WeaponCtrl::Instance().SelectedWeaponId(), 101);

    // A float gain reads as the table's numbers do, not with the float subtraction's tail (5.200001).
    const struct
    {
        int id, lv;
        const char* damage;
        const char* crit;
    } gains[] = {
        {102, 2, "39.5<color=#24FF00>+5.2</color>", "10.3%<color=#24FF00>+1.4%</color>"},
        {204, 3, "255.4<color=#24FF00>+33.2</color>", "16.3%<color=#24FF00>+1.7%</color>"},
    };
    for (const auto& gain : gains) {
        page_->ClearAllWindows();
        // A locked weapon shows its values alone, so it has to be owned and at the wanted level
        // before the window opens.
        WeaponCtrl::Instance().UnlockWeapon(gain.id, WeaponUnlockWay::Other);
        SetLevel(gain.id, gain.lv);
        window = OpenDetail(gain.id);
        EXPECT_EQ(Text(window->_text_damageValue), gain.damage) << gain.id;
        EXPECT_EQ(Text(window->_text_critChanceValue), gain.crit) << gain.id;
    }

    page_->ClearAllWindows();
    window = OpenDetail(201);
    EXPECT_EQ(Text(window->_text_damageValue), "40") << "locked: the values alone";
    EXPECT_EQ(Text(window->_text_critChanceValue), "10%");
    EXPECT_FLOAT_EQ(window->_process_damage._img_max->FillAmount(), 0.0f);
    EXPECT_EQ(WeaponCtrl::Instance().SelectedWeaponId(), 201);

    page_->ClearAllWindows();
    SetLevel(101, 10);
    window = OpenDetail(101);
    // Read after SetLevel, so this is the row of level 10, and the expected texts are built from
    // its numbers instead of being written out.
    const WeaponUpgradeConfig& top = *Weapon(101)->UpgradeConfig;
    EXPECT_EQ(Text(window->_text_damageValue), engine::Format("{0}", top.damageUINum)) << "at the top: no gain";
    EXPECT_EQ(Text(window->_text_critChanceValue), engine::Format("{0}%", top.cri));
    EXPECT_FLOAT_EQ(window->_process_critChance._img_max->FillAmount(), 0.0f);
}

// The window is closed and opened again after each change, so every check looks at a window filled
// from the current state.
TEST_F(WeaponDetailWindowTest, ThePieceAreasFollowTheUnlockWayAndTheLevel)
{
    // Pieces towards unlocking, then towards the next level; at the top a full bar and the max mark.
    GivePieces(201, 12);
    UIWeaponDetailWindow* window = OpenDetail(201);
    EXPECT_TRUE(Shown(window->_node_pieceProcess_locked));
    EXPECT_FALSE(Shown(window->_node_pieceProcess_unlocked));
    EXPECT_EQ(Text(window->_text_pieceProcess_locked), "12/20");
    // 12 of the 20 pieces needed fill 0.6 of the bar.
    EXPECT_FLOAT_EQ(window->_img_pieceProcess_locked->FillAmount(), 0.6f);
    page_->ClearAllWindows();

    // 12 and 8 make the 20 pieces that the unlocking takes. They are spent by it, which is why the
    // 3 pieces given next read "3/4" and not "23/4".
    GivePieces(201, 8);
    WeaponCtrl::Instance().UnlockWeapon(201, WeaponUnlockWay::Piece);
    GivePieces(201, 3);
    window = OpenDetail(201);
    EXPECT_TRUE(Shown(window->_node_pieceProcess_unlocked));
    EXPECT_FALSE(Shown(window->_node_pieceProcess_locked));
    EXPECT_EQ(Text(window->_text_pieceProcess_unlocked), "3/4");
    EXPECT_FALSE(Shown(window->_img_arrow));
    EXPECT_FALSE(Shown(window->_node_maxText));
    page_->ClearAllWindows();
    // The fourth piece meets the cost of 4, and the arrow appears at exactly enough.
    GivePieces(201, 1);
    window = OpenDetail(201);
    EXPECT_TRUE(Shown(window->_img_arrow)) << "enough pieces for the level-up";
    page_->ClearAllWindows();

    SetLevel(201, 10);
    window = OpenDetail(201);
    EXPECT_TRUE(Shown(window->_node_maxText));
    // Asks for the label's own flag, because the area around it stays visible and just the text
    // gives way to the max mark.
    EXPECT_FALSE(window->_text_pieceProcess_unlocked->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(window->_img_pieceProcess_unlocked->FillAmount(), 1.0f);
    EXPECT_FALSE(Shown(window->_img_arrow));
    page_->ClearAllWindows();

    // Sold for money: its pieces over a cost of 0, full. Earned another way: neither area.
    window = OpenDetail(102);
    EXPECT_EQ(Text(window->_text_pieceProcess_locked), "0/0");
    // A cost of 0 cannot be divided by, so 0 of 0 has to come out as a full bar.
    EXPECT_FLOAT_EQ(window->_img_pieceProcess_locked->FillAmount(), 1.0f);
    page_->ClearAllWindows();
    // Weapon 203 is locked and earned in another way, while 101 is owned without having been
    // unlocked with pieces. The locked and the owned area are therefore tied to the unlock way as
    // well as to the state.
    for (int other : {203, 101}) {
        window = OpenDetail(other);
        EXPECT_FALSE(Shown(window->_node_pieceProcess_locked)) << other;
        EXPECT_FALSE(Shown(window->_node_pieceProcess_unlocked)) << other;
        page_->ClearAllWindows();
    }
}

TEST_F(WeaponDetailWindowTest, EachStateOffersItsButtons)
{
    struct Case
    {
        const char* what;
        int id;
        std::function<void()> setUp;
        std::vector<std::string> buttons;
    };
    // The level-up of weapon 102 costs 4 pieces and 200 money. With the pieces in hand, 200 money
    // offers the plain upgrade and 199 offers the advert. With pieces short, neither is offered
    // and the button for getting cards stands in their place.
    const std::vector<Case> cases = {
        {"equipped, pieces short", 101, [] {}, {"equipped", "getCard"}},
        {"owned, pieces and money enough",
         102,
         [] {
             WeaponCtrl::Instance().UnlockWeapon(102, WeaponUnlockWay::Other);
             GivePieces(102, 4);
             SetBalance(kMoney, 200);
         },
         {"equip", "upgrade"}},
        {"owned, pieces enough, money short",
         102,
         [] {
             WeaponCtrl::Instance().UnlockWeapon(102, WeaponUnlockWay::Other);
             GivePieces(102, 4);
             SetBalance(kMoney, 199);
         },
         {"equip", "ad"}},
        {"owned at the top", 101, [] { SetLevel(101, 10); }, {"equipped", "max"}},
        {"locked, pieces", 201, [] {}, {"unlock"}},
        {"locked, money", 102, [] {}, {"buy"}},
        {"locked, gold", 104, [] {}, {"buy"}},
        {"locked, another way", 203, [] {}, {"get"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        UIWeaponDetailWindow* window = OpenDetail(c.id);
        EXPECT_EQ(ShownButtons(window), c.buttons);
        // The two level-up buttons have a cost label each, so the label to read is picked by the
        // second name in the list. The advert button shows the same money cost as the plain one.
        if (c.buttons == std::vector<std::string>{"equip", "upgrade"} ||
            c.buttons == std::vector<std::string>{"equip", "ad"}) {
            const auto& cost = c.buttons[1] == "upgrade" ? window->_text_upgradeCost : window->_text_upgradeCost_ad;
            EXPECT_EQ(Text(cost), Long2Tools::ToString(Long2(Weapon(c.id)->UpgradeConfig->moneyCost), 0));
        }
        // Two cases unlock weapon 102 and a later one needs it locked, so each case starts from a
        // fresh fixture.
        TearDown();
        SetUp();
    }
}

TEST_F(WeaponDetailWindowTest, UnlockingWithPiecesMoneyOrGoldPaysPresentsTheWeaponAndCloses)
{
    struct Case
    {
        const char* what;
        int id;
        int stage;
        std::function<void()> give;
        std::function<Long2()> left; // the balance after paying
    };
    // Weapon 104 is sold for gold and is tried at stage 25, so that its chapter condition holds
    // and the payment decides.
    const std::vector<Case> cases = {
        {"pieces", 201, 1, [] { GivePieces(201, 25); },
         [] { return Long2(PlayerMgr::Instance().GetWeaponPiece(201)); }},
        {"money", 102, 1, [] { SetBalance(kMoney, 1600); }, [] { return Money(); }},
        {"gold, exactly enough", 104, 25, [] { SetBalance(kGold, 300); }, [] { return Gold(); }},
    };
    // In the order of the cases: 25 - 20 = 5 pieces, 1600 - 1500 = 100 money, 300 - 300 = 0 gold.
    // A new case needs its entry here as well.
    const int lefts[] = {5, 100, 0};
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        ReachStage(c.stage);
        c.give();
        UIWeaponDetailWindow* window = OpenDetail(c.id);
        // Unlocking with pieces has its own button, image and label. Money and gold share the
        // other set.
        const bool pieces = c.id == 201;
        EXPECT_EQ((pieces ? window->_img_unlockBtn : window->_img_unlockBtn_buy)->GetSprite(), window->_sprite_yellow);
        EXPECT_LT((pieces ? window->_text_unlockBtn : window->_text_unlockBtn_buy)->GetColor().r, 0.2f)
            << "a dark label on the yellow face";
        (c.id == 201 ? window->_btn_unlock : window->_btn_unlock_buy)->onClick.Invoke();
        EXPECT_TRUE(Weapon(c.id)->IsUnlocked);
        EXPECT_EQ(c.left(), Long2(lefts[i]));
        auto* popup =
            dynamic_cast<UIWeaponGetPopup*>(page_->GetWindowByType(std::type_index(typeid(UIWeaponGetPopup))));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->CurId(), c.id);
        EXPECT_TRUE(window->IsCloseWin());
        TearDown();
        SetUp();
    }
}

// In each case one condition fails and the others hold, so the tip can be tied to that condition.
// Weapon 103, for example, has its full 60 pieces but not its chapter.
TEST_F(WeaponDetailWindowTest, ARefusedUnlockShowsTheTipOfTheFailingConditionAndChangesNothing)
{
    struct Case
    {
        const char* what;
        int id;
        int stage;
        std::function<void()> give;
        int tip;
    };
    // Tip 50 answers a shortage of pieces, money or gold alike, and tip 214 a chapter not yet
    // reached. The card's grey Unlock button uses tip 761 for short pieces instead.
    const std::vector<Case> cases = {
        {"pieces short", 201, 1, [] { GivePieces(201, 19); }, 50},
        {"chapter not reached", 103, 1, [] { GivePieces(103, 60); }, 214},
        {"money short by one", 102, 1, [] { SetBalance(kMoney, 1499); }, 50},
        {"money enough, chapter not reached", 202, 1, [] { SetBalance(kMoney, 6000); }, 214},
        {"gold short with money to spare", 104, 25,
         [] {
             SetBalance(kGold, 299);
             SetBalance(kMoney, 1000000);
         },
         50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReachStage(c.stage);
        c.give();
        // Taken after the case has set its balances and before the tap, so the later comparison
        // shows that the refused unlock cost nothing.
        const Long2 money = Money();
        const Long2 gold = Gold();
        UIWeaponDetailWindow* window = OpenDetail(c.id);
        const bool pieces = c.id == 201 || c.id == 103;
        const auto& face = pieces ? window->_img_unlockBtn : window->_img_unlockBtn_buy;
        EXPECT_EQ(face->GetSprite(), window->_sprite_gray);
        EXPECT_EQ((pieces ? window->_text_unlockBtn : window->_text_unlockBtn_buy)->GetColor(), engine::Color::white)
            << "a white label on the grey face";
        if (!pieces && c.tip == 50) {
            // Searching backwards from position 0 can match at the very start alone, so this asks
            // whether the text begins with the red tag. The two chapter cases are left out, as
            // their payment is covered.
            EXPECT_EQ(Text(window->_text_unlockCost).rfind("<color=#FE0000>", 0), 0u) << "the price in red";
        }
        (pieces ? window->_btn_unlock : window->_btn_unlock_buy)->onClick.Invoke();
        EXPECT_EQ(LastTip(), Lang(c.tip));
        EXPECT_FALSE(Weapon(c.id)->IsUnlocked);
        EXPECT_EQ(Money(), money);
        EXPECT_EQ(Gold(), gold);
        EXPECT_FALSE(window->IsCloseWin());
        TearDown();
        SetUp();
    }
}

TEST_F(WeaponDetailWindowTest, EquippingPutsTheWeaponInItsSlotAndCloses)
{
    // The equip button is offered for owned weapons, so weapon 402 is unlocked first. It belongs
    // to the sniper slot, which is kept apart from the normal one.
    WeaponCtrl::Instance().UnlockWeapon(402, WeaponUnlockWay::Other);
    UIWeaponDetailWindow* window = OpenDetail(402);
    EXPECT_TRUE(Shown(window->_btn_equip));
    // Counted before the tap, so a sound that is already playing does not disturb the check for
    // exactly one more.
    const int sounds = Playing("equip");
    window->_btn_equip->onClick.Invoke();
    EXPECT_EQ(PlayerMgr::Instance().EquipSnipeWeaponId(), 402);
    EXPECT_EQ(PlayerMgr::Instance().EquipWeaponId(), 101) << "the normal slot keeps its weapon";
    EXPECT_TRUE(window->IsCloseWin());
    EXPECT_EQ(Playing("equip"), sounds + 1);
}

// The first level-up of weapon 101 costs 4 pieces and 100 money, so 6 pieces leave 2 and 150 money
// leaves 50.
TEST_F(WeaponDetailWindowTest, LevellingUpWithMoneyPaysMoneyAndPiecesAndStaysOpen)
{
    GivePieces(101, 6);
    SetBalance(kMoney, 150);
    UIWeaponDetailWindow* window = OpenDetail(101);
    ASSERT_TRUE(Shown(window->_btn_upgrade));
    const int sounds = Playing("upgrade");
    window->_btn_upgrade->onClick.Invoke();
    EXPECT_EQ(Weapon(101)->Lv, 2);
    EXPECT_EQ(PlayerMgr::Instance().GetWeaponPiece(101), 2);
    EXPECT_EQ(Money(), Long2(50));
    EXPECT_FALSE(window->IsCloseWin());
    // The window was not opened again, so the level-up itself has to refresh the texts and the
    // buttons. The 2 pieces left are short of the 6 for the next level, which brings up the button
    // for getting cards.
    EXPECT_EQ(Text(window->_text_lv), "2");
    EXPECT_EQ(ShownButtons(window), (std::vector<std::string>{"equipped", "getCard"})) << "6 pieces for level 3";
    EXPECT_EQ(Playing("upgrade"), sounds + 1);
    EXPECT_NE(window->_upgradeAnim->AnimationState().GetCurrent(0), nullptr) << "the level-up effect plays";
}

TEST_F(WeaponDetailWindowTest, LevellingUpAfterAnAdvertSpendsThePiecesAndNoMoney)
{
    GivePieces(101, 4);
    // One short of the 100 that the level-up costs, which is what makes the window offer the
    // advert.
    SetBalance(kMoney, 99);
    UIWeaponDetailWindow* window = OpenDetail(101);
    ASSERT_TRUE(Shown(window->_btn_upgrade_ad));
    // Drops what opening the window may have logged, so the advert event found below comes from
    // the tap.
    analytics_->events.clear();
    window->_btn_upgrade_ad->onClick.Invoke();
    // Checked right after the tap without running a frame: in the test set-up the advert finishes
    // within the call. The price is the 4 pieces, and the 99 money stays untouched.
    EXPECT_EQ(Weapon(101)->Lv, 2);
    EXPECT_EQ(PlayerMgr::Instance().GetWeaponPiece(101), 0);
    EXPECT_EQ(Money(), Long2(99));
    EXPECT_NE(std::find(analytics_->events.begin(), analytics_->events.end(), "kp_ad_show ad_pos=upgradeweapon"),
              analytics_->events.end());
}

// Calls the click handlers directly, past the hidden buttons, and changes pieces and money while
// the window stays open. The handlers therefore have to check the conditions for themselves and
// cannot rely on which button is visible.
TEST_F(WeaponDetailWindowTest, NoLevelUpRunsOnAPathTheButtonsDoNotOffer)
{
    GivePieces(101, 3);
    SetBalance(kMoney, 100000);
    UIWeaponDetailWindow* window = OpenDetail(101);
    window->OnUpgradeBtnClick();
    window->OnAdUpgradeBtnClick();
    EXPECT_EQ(Weapon(101)->Lv, 1) << "pieces short";
    // Makes 4 pieces, which is enough. With 100000 money the plain upgrade is the path on offer,
    // so the advert handler has to refuse.
    GivePieces(101, 1);
    window->OnAdUpgradeBtnClick();
    EXPECT_EQ(Weapon(101)->Lv, 1) << "money enough: no advert instead";
    SetBalance(kMoney, 10);
    // The reverse case: 10 money is below the cost of 100, so the plain handler has to refuse
    // although the pieces suffice.
    window->OnUpgradeBtnClick();
    EXPECT_EQ(Weapon(101)->Lv, 1) << "money short: no level-up for less";
    EXPECT_EQ(Money(), Long2(10));
    // 3 and 1 pieces are still all there, so none of the refused calls took a payment.
    EXPECT_EQ(PlayerMgr::Instance().GetWeaponPiece(101), 4);
}

TEST_F(WeaponDetailWindowTest, AWeaponWithoutAnUpgradeRowShowsNoPowerAndOffersNoLevelUp)
{
    // Pieces and money are plentiful, so the missing row is the one reason left for offering no
    // level-up.
    GivePieces(101, 100);
    SetBalance(kMoney, 100000);
    std::shared_ptr<WeaponData> weapon = Weapon(101);
    // The window reads the same weapon object as the test, so clearing the row here reaches it.
    // The row is kept and put back at the end.
    const auto row = weapon->UpgradeConfig;
    weapon->UpgradeConfig = nullptr;
    UIWeaponDetailWindow* window = OpenDetail(101);
    EXPECT_EQ(Text(window->_text_power), "");
    EXPECT_EQ(Text(window->_text_damageValue), "");
    EXPECT_FLOAT_EQ(window->_process_damage._img_min->FillAmount(), 0.0f);
    // Neither an upgrade, an advert, a button for getting cards nor the max mark appears: without
    // a row the window cannot tell what the next level costs, and this is not taken for the top
    // level.
    EXPECT_EQ(ShownButtons(window), (std::vector<std::string>{"equipped"}));
    window->OnUpgradeBtnClick();
    EXPECT_EQ(weapon->Lv, 1);
    weapon->UpgradeConfig = row;
}

TEST_F(WeaponDetailWindowTest, TheGetButtonsSendThePlayerOnAndClose)
{
    std::vector<GoodsType> jumps;
    EventDispatcher::Instance().AddListener(
        EnumEventType::Event_MainPage_JumpShopGoods, [&jumps](const BaseEventArgs& a) {
            // The arguments arrive as the base type. Just those that carry a goods type are
            // recorded, so a jump sent with anything else would leave the list empty and fail the
            // comparison.
            if (const auto* goods = dynamic_cast<const EventArgsOne<GoodsType>*>(&a)) {
                jumps.push_back(goods->param1);
            }
        });
    UIWeaponDetailWindow* window = OpenDetail(101);
    window->_btn_upgrade_getCard->onClick.Invoke();
    EXPECT_EQ(jumps, (std::vector<GoodsType>{GoodsType::Chest}));
    // The window closes when the tap has led somewhere. The case of weapon 203 below is the
    // counterpart: its tap has no target, so the window stays.
    EXPECT_TRUE(window->IsCloseWin());
    page_->ClearAllWindows();

    window = OpenDetail(203);
    EXPECT_EQ(window->_text_getWay->GetText(), Lang(8203));
    window->_btn_unlock_get->onClick.Invoke();
    EXPECT_FALSE(window->IsCloseWin()) << "a weapon won in a mission leads nowhere";
    page_->ClearAllWindows();

    // Weapon 105 shows the same get button as 203 but has a target to open, which is what lets the
    // window close.
    window = OpenDetail(105);
    window->_btn_unlock_get->onClick.Invoke();
    EXPECT_TRUE(window->IsCloseWin()) << "the sign-in calendar opens in its place";
}

TEST_F(WeaponDetailWindowTest, TheBackKeyClosesItOnlyAsTheCurrentWindowAndABadArgumentClosesItAtOnce)
{
    UIWeaponDetailWindow* window = OpenDetail(101);
    Run(0.5f);
    // Puts a popup above the detail window, so the first press of the back key meets the popup as
    // the current window and the second, after it had time to go, meets the detail window.
    UIWeaponGetPopup::Present(201);
    Run(0.5f);
    PressKey(static_cast<int>(engine::KeyCode::Escape));
    EXPECT_FALSE(window->IsCloseWin()) << "the popup above it was the current window";
    Run(0.5f);
    PressKey(static_cast<int>(engine::KeyCode::Escape));
    EXPECT_TRUE(window->IsCloseWin());
    page_->ClearAllWindows();
    Frame();

    // Passes an int where the window expects a weapon. Opening still returns a window, which then
    // closes itself by the next frame and logs an error, so a caller cannot take a non-null result
    // as proof that the argument was accepted.
    window = UIController::Instance()->OpenWindow<UIWeaponDetailWindow>(UIPrefabPath::UI_WeaponDetailWindow.str(),
                                                                        std::any(42), false, false, false);
    ASSERT_NE(window, nullptr);
    Frame();
    EXPECT_TRUE(window->IsCloseWin());
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "without a weapon"));
}

} // namespace
