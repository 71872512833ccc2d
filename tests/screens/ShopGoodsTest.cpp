// The shop's goods and the currency-shortage popup: prices coloured by the balance on both currency events, a
// purchase that spends, credits the goods and writes both to the save before the reward window's claim (which
// adds nothing more), a shortage that spends and
// saves nothing, goods without a row or a reward; the popup's texts, backdrop, jump order and close.

#include "tests/screens/ShopTestSupport.h"

#include "core/events/EventDispatcher.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Toggle.h"
#include "game/config/ShopGoodsMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/player/PlayerSave.h"
#include "screens/lobby/battle/UIGainRewardWindow.h"
#include "screens/progression/shop/UIGetGoldPop.h"
#include "screens/progression/shop/UIShopGoodItem.h"
#include "screens/progression/shop/UIShopGoodNode.h"
#include "screens/progression/shop/UIShopSubWindow.h"
#include "screens/progression/shop/UIShopWindow.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace Tarnwood;
using Foundation::Long2;

// The colour expected of a price the balance covers; a price that is short has
// UIShopGoodItem::kNotEnoughColor instead.
const engine::Color kBlack(0.0f, 0.0f, 0.0f, 1.0f);

// Gives the whole file as a string, so that two calls around an action show whether the save was
// written in between. A file that can't be opened gives an empty string, so a missing file
// compares equal to itself.
std::string FileBytes(const std::filesystem::path& path)
{
    // Binary, so that no line-end translation changes the bytes being compared.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Shares one shop between the helper calls of a test. GoogleTest makes a new fixture object for
// each test, so shop_ starts null every time and no shop is carried over.
class ShopGoodsTest : public screentest::ShopTest
{
protected:
    /// A goods cell of the Money tab: the gem packs (sold for coins) or the coin packs (sold for gems).
    UIShopGoodItem* MoneyTabCell(bool gemPack, int index)
    {
        // The first call opens the shop, later calls reuse it. Balances set before that first call
        // are therefore the ones the cells start from; SetCoin raises no event, so a later change
        // by it does not recolour them.
        if (shop_ == nullptr) {
            shop_ = OpenShop();
            shop_->_moneyToggle->SetIsOn(true);
        }
        UIShopMoneySubWindow* tab = shop_->MoneySubWindow();
        // The node is named after what its cells give, not what they cost: _goldNode holds the gem
        // packs paid in coins, _moneyNode the coin packs paid in gems. The index must name an
        // existing cell.
        return (gemPack ? tab->_goldNode : tab->_moneyNode)->_goods[static_cast<size_t>(index)].Get();
    }
    // A cell has a button and a label for each currency, so the label to check follows from the
    // cell's buy way.
    static MyTMP* PriceText(UIShopGoodItem* cell)
    {
        return cell->GetBuyWay() == BuyWay::Money ? cell->_moneyBtnText.Get() : cell->_goldBtnText.Get();
    }
    UIGetGoldPop* Pop() { return OpenWindowOf<UIGetGoldPop>(); }
    // Opens the popup with an empty argument and then hands it the real data through InitData, so
    // its texts are ready to check only once this returns. With `secondary` true the backdrop is
    // the lighter one used over another window.
    UIGetGoldPop* OpenPop(CoinType type, int price, engine::Action<> callback = {}, bool secondary = false)
    {
        auto* pop = UIController::Instance()->OpenWindow<UIGetGoldPop>(UIPrefabPath::UI_GetGoldPop.str(), std::any());
        pop->InitData(type, Long2(price), std::move(callback), secondary);
        return pop;
    }

    UIShopWindow* shop_ = nullptr;
};

// Each balance starts one unit short, so a single coin or gem crosses the limit, and each change
// must recolour just the price paid in that currency.
TEST_F(ShopGoodsTest, APriceIsRedUntilItsOwnCurrencyCoversItWhicheverCurrencyChanges)
{
    // 9 against a price of 10 and 2999 against 3000. Both are set before MoneyTabCell opens the
    // shop, since no event would tell an open cell about them.
    SetCoin(CoinType::gold, 9);
    SetCoin(CoinType::money, 2999);
    UIShopGoodItem* coinPack = MoneyTabCell(false, 0); // 1000 coins for 10 gems
    UIShopGoodItem* gemPack = MoneyTabCell(true, 0);   // 10 gems for 3000 coins
    ASSERT_EQ(coinPack->GetBuyWay(), BuyWay::Gold);
    ASSERT_EQ(gemPack->GetBuyWay(), BuyWay::Money);
    EXPECT_TRUE(coinPack->_goldBtn->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(coinPack->_moneyBtn->GetGameObject()->ActiveSelf());
    EXPECT_EQ(PriceText(coinPack)->GetText(), "<sprite=0>10");
    EXPECT_EQ(PriceText(gemPack)->GetText(), "<sprite=0>3000");
    EXPECT_EQ(coinPack->_title->GetText(), "1000");
    EXPECT_EQ(PriceText(coinPack)->GetColor(), UIShopGoodItem::kNotEnoughColor);
    EXPECT_EQ(PriceText(gemPack)->GetColor(), UIShopGoodItem::kNotEnoughColor);

    PlayerMgr& player = PlayerMgr::Instance();
    // Unlike SetCoin, AddCoin raises the currency event. 9 + 1 = 10 equals the price, so this also
    // checks that an exact balance counts as enough.
    player.AddCoin(CoinType::gold, Long2(1));
    EXPECT_EQ(PriceText(coinPack)->GetColor(), kBlack) << "the gold event reached the gold price";
    EXPECT_EQ(PriceText(gemPack)->GetColor(), UIShopGoodItem::kNotEnoughColor) << "money still short";
    player.AddCoin(CoinType::money, Long2(1));
    EXPECT_EQ(PriceText(gemPack)->GetColor(), kBlack);
    // Back to 10 - 1 = 9: the colour has to turn both ways, not only from red to black.
    player.CutCoin(CoinType::gold, Long2(1));
    EXPECT_EQ(PriceText(coinPack)->GetColor(), UIShopGoodItem::kNotEnoughColor);
}

// Follows one purchase through memory, the reward window and the save file, then claims. The
// numbers are 3000 - 3000 = 0 coins and 5 + 10 = 15 gems.
TEST_F(ShopGoodsTest, BuyingWithExactlyThePriceSpendsItAllAndSavesPriceAndGoodsBeforeTheClaim)
{
    SetCoin(CoinType::money, 3000);
    SetCoin(CoinType::gold, 5);
    UIShopGoodItem* gemPack = MoneyTabCell(true, 0);
    const std::filesystem::path file = PlayerSave::DefaultFile();
    // Read after the shop is open, so that anything written while opening it is not taken for the
    // purchase's save.
    const std::string before = FileBytes(file);
    Press(gemPack->_moneyBtn.Get());
    EXPECT_EQ(Coin(CoinType::money), 0.0);
    UIGainRewardWindow* window = OpenWindowOf<UIGainRewardWindow>();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->Rewards().size(), 1u);
    EXPECT_EQ(window->Rewards()[0].Value, "2");
    EXPECT_EQ(window->Rewards()[0].Amount, "10");
    EXPECT_EQ(Coin(CoinType::gold), 15.0) << "the gems come with the purchase";
    EXPECT_NE(FileBytes(file), before) << "the purchase was written at once";
    // Read back from disk, not from PlayerMgr, and before the claim: the file alone must already
    // hold both the spent price and the bought gems.
    const Player saved = SavedRecord();
    EXPECT_EQ(saved.coinCountDic.At(CoinType::money), Long2::zero);
    EXPECT_EQ(saved.coinCountDic.At(CoinType::gold), Long2(15)) << "a kill before the claim keeps the goods";

    // If the claim granted the reward again, the balance would be 15 + 10 = 25.
    window->OnClaimBtnClick();
    EXPECT_EQ(Coin(CoinType::gold), 15.0) << "the claim only shows them";
    EXPECT_TRUE(window->IsCloseWin());
    EXPECT_EQ(PriceText(gemPack)->GetColor(), UIShopGoodItem::kNotEnoughColor);
}

// Tries both currencies, as each has its own button, and checks the balance, the reward window and
// the save bytes after the refused purchase.
TEST_F(ShopGoodsTest, AShortBalanceOpensTheShortagePopupAndSpendsAndSavesNothing)
{
    struct Case
    {
        bool gemPack;
        CoinType currency;
        int balance;
        const char* shortfall;
    };
    // The shortfall is price less balance: 3000 - 2000 = 1000 coins and 10 - 4 = 6 gems.
    const Case cases[] = {{true, CoinType::money, 2000, "You need 1000 more coins."},
                          {false, CoinType::gold, 4, "You need 6 more gems."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shortfall);
        // In the second pass the shop is already open and hears nothing of this change, so the
        // expected 6 gems come out only if the balance is read at the press.
        SetCoin(c.currency, c.balance);
        UIShopGoodItem* cell = MoneyTabCell(c.gemPack, 0);
        const std::string before = FileBytes(PlayerSave::DefaultFile());
        Press(c.gemPack ? cell->_moneyBtn.Get() : cell->_goldBtn.Get());
        UIGetGoldPop* pop = Pop();
        ASSERT_NE(pop, nullptr);
        EXPECT_EQ(pop->Type(), c.currency);
        EXPECT_EQ(pop->_goldDescText->GetText(), c.shortfall);
        EXPECT_EQ(pop->_bg->GetColor(), pop->primaryPopColor);
        EXPECT_EQ(Coin(c.currency), c.balance);
        EXPECT_EQ(OpenWindowOf<UIGainRewardWindow>(), nullptr);
        EXPECT_EQ(FileBytes(PlayerSave::DefaultFile()), before);
        // Closes the popup and runs a frame before the next pass, so that Pop() there can only
        // find the popup opened by that pass's press.
        pop->OnCloseBtnClick();
        Frame();
    }
}

// Uses one cell for both cases, pointing it at another row and calling InitData again each time.
TEST_F(ShopGoodsTest, GoodsWithoutARowOrWithoutARewardSellNothing)
{
    // A cell whose row is missing.
    UIShopGoodItem* cell = MoneyTabCell(false, 0);
    // No row has this argument, so InitData must log the error and hide both buttons, leaving
    // nothing to press.
    cell->_goodsArg = 99;
    cell->InitData();
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "Money 99"));
    EXPECT_FALSE(cell->_goldBtn->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(cell->_moneyBtn->GetGameObject()->ActiveSelf());

    // A row whose reward string gives nothing.
    ServeTable("JsonData/ShopGoodsConfig",
               R"([{"id": 201, "goodsType": "Money", "goodsArg": 1, "buyWay": "3", "content": "", "price": "10,0"}])");
    // The table has to be served first: releasing the manager drops the rows it holds, and the new
    // instance reads the served table in Init. Without the release the cell would still find the
    // old row.
    Singleton<ShopGoodsMgr>::Release();
    ShopGoodsMgr::Instance().Init();
    // 50 gems are well above the price of 10, so the refusal can't come from a shortage.
    SetCoin(CoinType::gold, 50);
    cell->_goodsArg = 1;
    cell->InitData();
    const std::string before = FileBytes(PlayerSave::DefaultFile());
    Press(cell->_goldBtn.Get());
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "give no reward"));
    EXPECT_EQ(Coin(CoinType::gold), 50.0);
    EXPECT_EQ(OpenWindowOf<UIGainRewardWindow>(), nullptr);
    EXPECT_EQ(FileBytes(PlayerSave::DefaultFile()), before);
}

// Covers three currencies, each with its own title, button text, description and icon, and a
// balance above the price.
TEST_F(ShopGoodsTest, ThePopupNamesTheCurrencyAndWhatIsMissingNeverBelowZero)
{
    struct Case
    {
        CoinType type;
        int balance;
        int price;
        const char* title;
        const char* charge;
        const char* desc;
        const char* icon;
    };
    // The missing amount is price less balance, held at zero: 150 - 100 = 50, 2500 - 0 = 2500, 45
    // - 30 = 15, and for 150 - 200 it is 0, not -50.
    const Case cases[] = {
        {CoinType::gold, 100, 150, "Not Enough Gems", "Get Gems", "You need 50 more gems.", "coinIcon_2"},
        {CoinType::money, 0, 2500, "Not Enough Coins", "Get Coins", "You need 2500 more coins.", "coinIcon_1"},
        {CoinType::gear, 30, 45, "Not Enough Spare Parts", "Get Spare Parts", "You need 15 more spare parts.",
         "coinIcon_4"},
        {CoinType::gold, 200, 150, "Not Enough Gems", "Get Gems", "You need 0 more gems.", "coinIcon_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        SetCoin(c.type, c.balance);
        UIGetGoldPop* pop = OpenPop(c.type, c.price);
        EXPECT_EQ(pop->_titleText->GetText(), c.title);
        EXPECT_EQ(pop->_chargeText->GetText(), c.charge);
        EXPECT_EQ(pop->_goldDescText->GetText(), c.desc);
        ASSERT_NE(pop->_icon->GetSprite(), nullptr);
        EXPECT_EQ(pop->_icon->GetSprite()->Name(), c.icon);
        pop->OnCloseBtnClick();
        Frame();
    }
}

// Records the jump event and the callback in one list and looks at the popup's closed state in
// both, which fixes the order as jump, close, callback.
TEST_F(ShopGoodsTest, TheJumpRaisesTheShopJumpThenClosesThenCallsBack)
{
    struct Case
    {
        CoinType type;
        GoodsType target;
    };
    const Case cases[] = {
        {CoinType::gold, GoodsType::Gold}, {CoinType::money, GoodsType::Money}, {CoinType::gear, GoodsType::Gear}};
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.type));
        std::vector<std::string> order;
        // Declared before the handler because both lambdas capture it by reference; it is assigned
        // by OpenPop before the jump can run either of them.
        UIGetGoldPop* pop = nullptr;
        const EventHandler onJump([&](const BaseEventArgs& args) {
            order.push_back("jump " + engine::EnumToString(args.As<EventArgsOne<GoodsType>>().param1));
            EXPECT_FALSE(pop->IsCloseWin()) << "the popup closes after the jump";
        });
        EventDispatcher::Instance().AddListener(EnumEventType::Event_MainPage_JumpShopGoods, onJump);
        pop = OpenPop(c.type, 100, [&] {
            order.push_back("callback");
            EXPECT_TRUE(pop->IsCloseWin());
        });
        pop->OnJumpBtnClick();
        // The handler refers to this pass's locals, so it has to be removed before they go out of
        // scope; the next pass adds its own.
        EventDispatcher::Instance().RemoveListener(EnumEventType::Event_MainPage_JumpShopGoods, onJump);
        // Compared before a frame runs, so both the event and the callback must happen within
        // OnJumpBtnClick itself.
        EXPECT_EQ(order, (std::vector<std::string>{"jump " + engine::EnumToString(c.target), "callback"}));
        Frame();
        EXPECT_EQ(Pop(), nullptr);
    }
}

// Closes one popup by its button and one by Escape, both with a callback that counts.
TEST_F(ShopGoodsTest, ClosingNeverCallsBackAndTheBackdropTellsWhoOpenedThePopup)
{
    int called = 0;
    UIGetGoldPop* pop = OpenPop(
        CoinType::gold, 150, [&called] { ++called; }, true);
    EXPECT_FLOAT_EQ(pop->_bg->GetColor().a, 0.5f) << "over another window";
    pop->OnCloseBtnClick();
    Frame();
    EXPECT_EQ(Pop(), nullptr);
    pop = OpenPop(
        CoinType::gold, 150, [&called] { ++called; }, false);
    EXPECT_FLOAT_EQ(pop->_bg->GetColor().a, 0.9411765f) << "over a screen";
    Frame();
    PressKey(static_cast<int>(engine::KeyCode::Escape));
    Frame();
    EXPECT_EQ(Pop(), nullptr) << "Escape closes it";
    // The counter is shared by both popups, so zero clears the button and the Escape key together.
    EXPECT_EQ(called, 0);
}

} // namespace
