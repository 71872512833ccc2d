// The bag and its item preview: the four entries in order with their counts or add marks, the preview above the bag,
// where its jump and use buttons send the player, items without a reward row, and the back key.

#include "tests/screens/ScreenTestSupport.h"

#include "core/events/EventDispatcher.h"
#include "core/numbers/Long2.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/player/PlayerMgr.h"
#include "screens/lobby/UIBagPop.h"
#include "screens/lobby/UIRewardPop.h"
#include "screens/lobby/UIbagPopItem.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <typeindex>

namespace {

using namespace Tarnwood;
using Foundation::Long2;

// Each test opens the bag or the item preview through the UI controller, drives it by a button, a
// handler or a key press, and then reads the outcome from the window's widgets, the page's open
// windows, the raised events or the log. Balances are written to the player record before the
// window opens, because the entries take their counts from it at that moment. Closing is checked
// after a further Frame().
class BagPopTest : public screentest::ScreenTest
{
protected:
    UIBagPop* OpenBag()
    {
        return UIController::Instance()->OpenWindow<UIBagPop>(UIPrefabPath::UI_BagPop.str(), std::any(), false, true,
                                                              false);
    }
    UIRewardPop* OpenPreview(const RewardConfigData& data)
    {
        // The preview opens with an empty argument and gets its item through InitData afterwards,
        // so a test can show an item that has no entry in the bag.
        auto* preview = UIController::Instance()->OpenWindow<UIRewardPop>(UIPrefabPath::UI_RewardPop.str(), std::any());
        preview->InitData(data);
        return preview;
    }
    template <class T> T* Open() const
    {
        // A window that is inactive or already closing counts as not open, so a check after a
        // close need not wait until the page has dropped the window.
        T* window = dynamic_cast<T*>(page_->GetWindowByType(std::type_index(typeid(T))));
        return window != nullptr && window->IsActive() && !window->IsClosing() ? window : nullptr;
    }
    /// The bus events raised from index `from` on.
    std::vector<std::string> EventsSince(size_t from) const
    {
        return std::vector<std::string>(Events().begin() + static_cast<std::ptrdiff_t>(from), Events().end());
    }
};

// Two ways of holding nothing are covered: a silver key balance of zero and a grenade entry
// removed from the prop dictionary altogether. Both must end in the add mark. The 12500 medkits
// check the shortened count, which reads x12.5K.
TEST_F(BagPopTest, TheBagListsKeysSilverKeysGrenadesAndMedkitsWithAnAddMarkForWhatIsNotHeld)
{
    PlayerMgr& player = PlayerMgr::Instance();
    player.SetKey(Long2(2));
    player.SetKeyAg(Long2::zero);
    player.PropCountDic().Remove(PropType::grenade);
    player.SetTreat(Long2(12500));
    UIBagPop* bag = OpenBag();
    ASSERT_NE(bag, nullptr);
    struct Entry
    {
        RewardTypeEnum type;
        const char* value;
        const char* count; // empty: the add mark instead
    };
    const Entry expected[] = {{RewardTypeEnum::Money, "6", "x2"},
                              {RewardTypeEnum::Money, "7", ""},
                              {RewardTypeEnum::Prop, "1", ""},
                              {RewardTypeEnum::Prop, "2", "x12.5K"}};
    // The size is asserted, not merely expected, because the loop below indexes four entries and
    // must not run on a shorter list.
    ASSERT_EQ(bag->Items().size(), 4u);
    EXPECT_EQ(bag->_rewardsGo->ChildCount(), 4) << "the entries replace those of an earlier opening";
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        UIbagPopItem* item = bag->Items()[i].Get();
        EXPECT_EQ(item->Data().Type, expected[i].type);
        EXPECT_EQ(item->Data().Value, expected[i].value);
        // The count and the add mark exclude each other: an entry with a count shows the number
        // and hides the mark, and one without does the reverse.
        const bool held = *expected[i].count != '\0';
        EXPECT_EQ(item->_addIcon->ActiveSelf(), !held);
        EXPECT_EQ(item->_numText->GetGameObject()->ActiveSelf(), held);
        if (held) {
            EXPECT_EQ(item->_numText->GetText(), expected[i].count);
        }
        EXPECT_FALSE(item->_pieceIcon->ActiveSelf());
    }

    // Filled again from the balances at the next opening.
    bag->OnCloseBtnClick();
    Frame();
    player.SetKeyAg(Long2(1));
    bag = OpenBag();
    Frame();
    // Still four children after the second opening: entries that piled up would give eight. Silver
    // keys went from 0 to 1 in between, so the second entry now has a count in place of its add
    // mark.
    EXPECT_EQ(bag->_rewardsGo->ChildCount(), 4);
    EXPECT_EQ(bag->Items()[1]->_numText->GetText(), "x1");
}

TEST_F(BagPopTest, AnEntryOpensItsPreviewAboveTheBag)
{
    PlayerMgr::Instance().SetKey(Long2(3));
    UIBagPop* bag = OpenBag();
    // Raising the button's own click event also proves that the entry is wired to the preview,
    // which calling a handler directly would not.
    bag->Items()[0]->_rewardBgBtn->onClick.Invoke();
    UIRewardPop* preview = Open<UIRewardPop>();
    ASSERT_NE(preview, nullptr);
    EXPECT_NE(Open<UIBagPop>(), nullptr) << "the bag stays open below";
    EXPECT_EQ(preview->_nameText->GetText(), "Gold Key");
    EXPECT_EQ(preview->_descText->GetText(), "Opens a gold chest in the shop.");
    EXPECT_EQ(preview->_numText->GetText(), "x3");
    EXPECT_TRUE(preview->_useBtn->GetGameObject()->ActiveSelf()) << "currencies can be used";

    // InitData on a preview that is already open refills it in place, so the count and the use
    // button left by the gold key must be hidden again for the grenade.
    preview->InitData(RewardConfigData{RewardTypeEnum::Prop, "1", "0"});
    EXPECT_EQ(preview->_nameText->GetText(), "Grenade");
    EXPECT_FALSE(preview->_numText->GetGameObject()->ActiveSelf()) << "no count for none held";
    EXPECT_FALSE(preview->_useBtn->GetGameObject()->ActiveSelf());

    // Escape closes the preview only.
    Frame();
    PressKey(static_cast<int>(engine::KeyCode::Escape));
    Frame();
    EXPECT_EQ(Open<UIRewardPop>(), nullptr);
    EXPECT_NE(Open<UIBagPop>(), nullptr);
}

// An empty jump list means that the jump button raises neither of the two events, yet the preview
// must still close. The use button ignores the item: it leads to the chests in every case, even
// for those whose jump goes nowhere.
TEST_F(BagPopTest, JumpAndUseSendThePlayerWhereMoreOfTheItemCanBeHad)
{
    struct Case
    {
        RewardTypeEnum type;
        const char* value;
        std::vector<std::string> jump;
    };
    const std::vector<Case> cases = {
        {RewardTypeEnum::Money, "6", {"Event_MainPage_Open_MilitaryWindow"}},
        {RewardTypeEnum::Money, "7", {}},
        {RewardTypeEnum::Money, "key", {}},
        {RewardTypeEnum::Prop, "2", {"Event_MainPage_JumpShopGoods(Treat)"}},
        {RewardTypeEnum::Prop, "1", {"Event_MainPage_JumpShopGoods(Grenade)"}},
        {RewardTypeEnum::Prop, "9", {"Event_MainPage_JumpShopGoods(Grenade)"}},
        {RewardTypeEnum::WeaponPiece, "201", {"Event_MainPage_JumpShopGoods(Chest)"}},
        {RewardTypeEnum::Weapon, "201", {}},
    };
    std::vector<std::string> seen;
    // The shop event carries the goods type as its parameter, so the handler writes it into the
    // recorded text. A jump to the wrong shelf then fails the comparison just as a missing event
    // does.
    const EventHandler onJump([&seen](const BaseEventArgs& args) {
        seen.push_back("Event_MainPage_JumpShopGoods(" +
                       engine::EnumToString(args.As<EventArgsOne<GoodsType>>().param1) + ")");
    });
    const EventHandler onMilitary(
        [&seen](const BaseEventArgs&) { seen.push_back("Event_MainPage_Open_MilitaryWindow"); });
    EventDispatcher::Instance().AddListener(EnumEventType::Event_MainPage_JumpShopGoods, onJump);
    EventDispatcher::Instance().AddListener(EnumEventType::Event_MainPage_Open_MilitaryWindow, onMilitary);
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.type) + " " + c.value);
        UIRewardPop* preview = OpenPreview(RewardConfigData{c.type, c.value, "1"});
        seen.clear();
        preview->OnJumpBtnClick();
        EXPECT_EQ(seen, c.jump);
        Frame();
        EXPECT_EQ(Open<UIRewardPop>(), nullptr) << "the preview closes";

        // Either button closes the preview, so the use button needs a freshly opened one. The
        // record is cleared after the opening, which leaves only what the click itself raised.
        preview = OpenPreview(RewardConfigData{c.type, c.value, "1"});
        seen.clear();
        preview->OnUseBtnClick();
        EXPECT_EQ(seen, std::vector<std::string>{"Event_MainPage_JumpShopGoods(Chest)"});
        Frame();
        EXPECT_EQ(Open<UIRewardPop>(), nullptr);
    }
    // The handlers hold a reference to the local list of seen events, so they must be off the
    // dispatcher before this function returns. The checks in the loop are EXPECTs, which carry on
    // after a failure and so still reach this point.
    EventDispatcher::Instance().RemoveListener(EnumEventType::Event_MainPage_JumpShopGoods, onJump);
    EventDispatcher::Instance().RemoveListener(EnumEventType::Event_MainPage_Open_MilitaryWindow, onMilitary);
}

// Prop 9 has no row in the reward table. The preview must still open, leave both texts blank and
// log the type and value it looked for.
TEST_F(BagPopTest, AnItemWithoutARewardRowShowsNoNameOrDescription)
{
    UIRewardPop* preview = OpenPreview(RewardConfigData{RewardTypeEnum::Prop, "9", "1"});
    EXPECT_EQ(preview->_nameText->GetText(), "");
    EXPECT_EQ(preview->_descText->GetText(), "");
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "no row for type Prop and value '9'"));
}

} // namespace
