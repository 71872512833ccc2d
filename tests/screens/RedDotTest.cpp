// The badge registry, its widget and the 27 rules over a real player record.

#include "tests/screens/ScreenTestSupport.h"

#include "core/numbers/Long2.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/config/ConstantMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "screens/lobby/reddot/RedDotCtrl.h"
#include "screens/lobby/reddot/RedDotItem.h"
#include "screens/lobby/reddot/RedDotRules.h"

#include <functional>
#include <optional>
#include <typeindex>

namespace {

using namespace Tarnwood;
using UIFramework::RedDotArgs;
using UIFramework::RedDotCtrl;
using UIFramework::RedDotItem;
using UIFramework::RedDotType;

// Tests three layers that build on each other. The registry maps a badge kind to its rule object,
// the rules answer from the player's record and the weapon state, and the widget asks about its
// list of kinds and switches a dot on or off. A rule that fails is logged and counts as a no, so
// the tests look at the number of log entries as well as the answer. Widgets join the registry's
// lists when they are activated, which is why the helper sets their fields first and activates
// them last.
class RedDotTest : public screentest::ScreenTest
{
protected:
    /// A badge widget made in code (inactive until its kinds are set, as a template would have them).
    RedDotItem* MakeItem(std::vector<RedDotType> kinds, bool startCheck = false)
    {
        engine::GameObject* go = engine::GameObject::CreateWithRectTransform("Badge");
        // Components wake when their object is activated, so the kinds have to be in place before
        // that, or the widget would join the registry with an empty list.
        go->SetActive(false);
        auto* item = go->AddComponent<RedDotItem>();
        engine::GameObject* dot = engine::GameObject::CreateWithRectTransform("Dot", go->GetTransform());
        // The dot starts hidden, so a visible one later proves that a check switched it on.
        dot->SetActive(false);
        item->_RedDot = dot->GetTransform();
        item->redDotTypes = std::move(kinds);
        item->_isStartCheck = startCheck;
        go->SetActive(true);
        return item;
    }
    // Asks about the dot's own switch, not the widget's, since the badge is hidden by turning off
    // only this child.
    static bool Shown(RedDotItem* item) { return item->_RedDot->GetGameObject()->ActiveSelf(); }
    static size_t RuleErrors(const engine::LogCapture& log)
    {
        // Counts only the entries with the registry's failure text, so other messages logged
        // meanwhile do not disturb the result.
        size_t n = 0;
        for (const engine::LogEntry& e : log.Entries()) {
            n += e.text.find("The badge rule of") != std::string::npos ? 1 : 0;
        }
        return n;
    }
    PlayerMgr& Player() { return PlayerMgr::Instance(); }
    const ConstantConfig& Constants() { return *ConstantMgr::Config(); }
};

TEST_F(RedDotTest, InitBindsANewRuleToEachOf27KindsInTableOrderAndStaysSoWhenRunAgain)
{
    // The order matters as well as the pairs, since the loop below compares entry by entry.
    // WeaponUnlock and NewWeapon use the same rule class, and Military is answered by
    // Battle_RedDot.
    const std::vector<std::pair<RedDotType, std::type_index>> expected = {
        {RedDotType::DailyTask, typeid(DailyTask_RedDot)},
        {RedDotType::AchTask, typeid(AchTask_RedDot)},
        {RedDotType::MainTask, typeid(MainTask_RedDot)},
        {RedDotType::Military, typeid(Battle_RedDot)},
        {RedDotType::SignIn, typeid(SignIn_RedDot)},
        {RedDotType::ShopAd, typeid(ShopAd_RedDot)},
        {RedDotType::Weapon, typeid(Weapon_RedDot)},
        {RedDotType::MainPageAdsGainGold, typeid(MainPageAdsGainGold_RedDot)},
        {RedDotType::HangunWeaponUp, typeid(HangunWeaponUp_RedDot)},
        {RedDotType::MusketWeaponUp, typeid(MusketWeaponUp_RedDot)},
        {RedDotType::ShotgunWeaponUp, typeid(ShotgunWeaponUp_RedDot)},
        {RedDotType::SniperWeaponUp, typeid(SniperWeaponUp_RedDot)},
        {RedDotType::SniperFinger, typeid(Sniper_RedDot)},
        {RedDotType::ShopFreeAd, typeid(ShopFreeAd_RedDot)},
        {RedDotType::ShopKey, typeid(ShopKey_RedDot)},
        {RedDotType::Rank, typeid(Rank_RedDot)},
        {RedDotType::Trun, typeid(Trun_RedDot)},
        {RedDotType::DailyGift, typeid(DailyGift_RedDot)},
        {RedDotType::WeaponUnlock, typeid(NewWeapon_RedDot)},
        {RedDotType::NewWeapon, typeid(NewWeapon_RedDot)},
        {RedDotType::WeaponUpgrade, typeid(WeaponUpgrade_RedDot)},
        {RedDotType::AnyWeaponUnlock, typeid(AnyWeaponUnlock_RedDot)},
        {RedDotType::AnyWeaponUnlockUpgrade, typeid(AnyWeaponUnlockUpgrade_RedDot)},
        {RedDotType::AnyWeaponUnlockUpgrade_Type, typeid(AnyWeaponUnlockUpgrade_Type_RedDot)},
        {RedDotType::AnyWeaponUnlock_Type, typeid(AnyWeaponUnlock_Type_RedDot)},
        {RedDotType::ShopAgKey, typeid(ShopAgKey_RedDot)},
        {RedDotType::BattleTask, typeid(BattleTask_RedDot)},
    };
    RedDotCtrl& ctrl = RedDotCtrl::Instance();
    ctrl.Init();
    // The second run must neither add entries nor change their order, so the checks are made only
    // after it.
    ctrl.Init();
    const auto& rules = ctrl.RedDotConditionDict();
    // This has to stop the test on a mismatch, as the loop uses the same index for the expected
    // list and would run past its end.
    ASSERT_EQ(rules.Count(), expected.size());
    size_t i = 0;
    for (const auto& [kind, rule] : rules) {
        EXPECT_EQ(kind, expected[i].first) << "entry " << i;
        ASSERT_NE(rule, nullptr);
        // Dereferencing the pointer gives the type of the actual rule object rather than of the
        // base class it is held by.
        EXPECT_EQ(std::type_index(typeid(*rule)), expected[i].second) << engine::EnumToString(kind);
        ++i;
    }
    EXPECT_NE(rules.Find(RedDotType::WeaponUnlock)->get(), rules.Find(RedDotType::NewWeapon)->get())
        << "each kind has its own rule object";
    // Two kinds have no rule, and looking them up gives null instead of creating an entry.
    EXPECT_EQ(rules.Find(RedDotType::None), nullptr);
    EXPECT_EQ(rules.Find(RedDotType::JujiFinger), nullptr);
}

TEST_F(RedDotTest, RulesAnswerFromThePlayersStateAndFailOnArgumentsTheyCannotRead)
{
    // Read from the constants, so the cases stay on either side of each limit when the game's
    // settings change.
    const int snipeLevel = Constants().unlockSnipeRequireLevel;
    const int rankLevel = Constants().unlockRankRequireLevel;
    const int snipeLimit = Constants().snipePlayNumLimit;
    // Writes the stage number straight into the record, so no stage has to be played to open a
    // mode.
    auto stage = [this](int num) { Player().GetPlayer()->currentStageNum = num; };
    const RedDotArgs none;
    const RedDotArgs musket{std::any(WeaponType::Musket)};
    // Arguments travel as std::any, which keeps the exact type. A weapon kind is accepted as the
    // enum or as its number, but the same question asked with text fails.
    const RedDotArgs musketAsInt{std::any(2)};
    const RedDotArgs text{std::any(std::string("201"))};
    const RedDotArgs crossbow{std::any(101)};
    const RedDotArgs pioneerMusket{std::any(201)};
    const RedDotArgs unknownWeapon{std::any(9999)};

    struct Case
    {
        const char* what;
        RedDotType kind;
        // Empty means that a null pointer is passed, which is not the same as an empty list:
        // AnyWeaponUnlockUpgrade_Type answers no for null but fails on an empty list, while
        // NewWeapon fails on both.
        std::optional<RedDotArgs> objs;
        std::function<void()> setup;
        bool shows;
        bool fails;
    };
    // Each case has its own fresh record, so none relies on the one before. The last two values
    // are the expected answer and whether the rule is expected to fail; a failing rule also
    // answers no, so the answer alone could not tell the two apart.
    const std::vector<Case> cases = {
        {"the weapon badges always show", RedDotType::Weapon, std::nullopt, {}, true, false},
        {"handgun upgrades always show", RedDotType::HangunWeaponUp, std::nullopt, {}, true, false},
        {"sniper upgrades always show", RedDotType::SniperWeaponUp, std::nullopt, {}, true, false},
        {"snipe games left and the mode open", RedDotType::SniperFinger, std::nullopt,
         [&] {
             // One past the required level, because the mode opens only after that stage has been
             // passed.
             stage(snipeLevel + 1);
             Player().SetSnipePlayNum(snipeLimit - 1);
         },
         true, false},
        {"no snipe games left", RedDotType::SniperFinger, std::nullopt,
         [&] {
             stage(snipeLevel + 1);
             // The number counts games already played, so reaching the limit leaves none, while
             // limit - 1 in the case before leaves one.
             Player().SetSnipePlayNum(snipeLimit);
         },
         false, false},
        {"the snipe mode not open yet", RedDotType::SniperFinger, std::nullopt,
         [&] {
             // Standing exactly at the required level is still too early, even with no game played
             // yet.
             stage(snipeLevel);
             Player().SetSnipePlayNum(0);
         },
         false, false},
        {"a rank reward before the rank opens", RedDotType::Military, std::nullopt,
         [&] {
             stage(rankLevel);
             // The points are the same as in the next case, so only the stage decides between the
             // two answers.
             Player().AddCoin(CoinType::militaryPoint, Foundation::Long2(100000));
         },
         false, false},
        {"a rank reward once the rank is open", RedDotType::Military, std::nullopt,
         [&] {
             stage(rankLevel + 1);
             Player().AddCoin(CoinType::militaryPoint, Foundation::Long2(100000));
         },
         true, false},
        {"no key", RedDotType::ShopKey, std::nullopt, {}, false, false},
        {"one key", RedDotType::ShopKey, std::nullopt, [&] { Player().AddCoin(CoinType::key, Foundation::Long2(1)); },
         true, false},
        {"one silver key", RedDotType::ShopAgKey, std::nullopt,
         [&] { Player().AddCoin(CoinType::keyAg, Foundation::Long2(1)); }, true, false},
        {"an owned weapon is never new", RedDotType::NewWeapon, crossbow, {}, false, false},
        {"a weapon the table does not know", RedDotType::WeaponUnlock, unknownWeapon, {}, false, false},
        {"a locked weapon without its pieces", RedDotType::NewWeapon, pioneerMusket, {}, false, false},
        {"a locked weapon with its pieces", RedDotType::NewWeapon, pioneerMusket,
         [&] { WeaponCtrl::Instance().AddWeaponPiece(201, 20); }, true, false},
        {"a new weapon asked without its id", RedDotType::NewWeapon, std::nullopt, {}, false, true},
        {"a new weapon asked with an empty list", RedDotType::NewWeapon, none, {}, false, true},
        {"an upgrade asked without a weapon", RedDotType::WeaponUpgrade, std::nullopt, {}, false, false},
        {"an upgrade with the pieces", RedDotType::WeaponUpgrade, crossbow,
         [&] { WeaponCtrl::Instance().AddWeaponPiece(101, 4); }, true, false},
        {"an upgrade without the pieces", RedDotType::WeaponUpgrade, crossbow, {}, false, false},
        {"a kind's unlock by WeaponType", RedDotType::AnyWeaponUnlock_Type, musket,
         [&] { WeaponCtrl::Instance().AddWeaponPiece(201, 20); }, true, false},
        {"a kind's unlock by number", RedDotType::AnyWeaponUnlock_Type, musketAsInt,
         [&] { WeaponCtrl::Instance().AddWeaponPiece(201, 20); }, true, false},
        {"a kind asked without a kind", RedDotType::AnyWeaponUnlockUpgrade_Type, std::nullopt, {}, false, false},
        {"a kind asked with an empty list", RedDotType::AnyWeaponUnlockUpgrade_Type, none, {}, false, true},
        {"a kind given as text", RedDotType::AnyWeaponUnlock_Type, text, {}, false, true},
        {"a finished daily task unclaimed", RedDotType::DailyTask, std::nullopt,
         [&] { Player().DailyTaskList().front()->isFinish = true; }, true, false},
        {"no daily reward", RedDotType::DailyTask, std::nullopt, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: the old objects go first, then the saved files, and only then is the
        // record read again. If the files were left, Init could load what an earlier case had
        // saved.
        Singleton<PlayerMgr>::Release();
        Singleton<WeaponCtrl>::Release();
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
        PlayerMgr::Instance().Init();
        WeaponCtrl::Instance().Init();
        if (c.setup) {
            c.setup();
        }
        // Started after the setup, so the count holds only what the check itself logs.
        engine::LogCapture log;
        // The pointer leads into the case's optional and is null when the case has no arguments.
        const bool shows = RedDotCtrl::Instance().Check(c.kind, c.objs ? &*c.objs : nullptr, nullptr);
        EXPECT_EQ(shows, c.shows);
        EXPECT_EQ(RuleErrors(log), c.fails ? 1u : 0u);
    }
}

TEST_F(RedDotTest, CheckingAListAsksItsKindsInOrderUntilOneShows)
{
    RedDotCtrl& ctrl = RedDotCtrl::Instance();
    engine::LogCapture log;
    // JujiFinger has no rule: it answers no, silently, and the walk goes on.
    EXPECT_FALSE(ctrl.Check({RedDotType::JujiFinger, RedDotType::DailyTask}, nullptr, nullptr));
    PlayerMgr::Instance().DailyTaskList().front()->isFinish = true;
    EXPECT_TRUE(ctrl.Check({RedDotType::JujiFinger, RedDotType::DailyTask}, nullptr, nullptr));
    // The type is spelled out because a bare {} would also fit the overload that takes a single
    // kind. With nothing to ask, the answer is no.
    EXPECT_FALSE(ctrl.Check(std::vector<RedDotType>{}, nullptr, nullptr));
    EXPECT_EQ(RuleErrors(log), 0u);
    // A failing kind counts as no and the next is asked; a kind that shows ends the walk before the failing one.
    EXPECT_TRUE(ctrl.Check({RedDotType::NewWeapon, RedDotType::Weapon}, nullptr, nullptr));
    // The log is shared by the whole test, so the counts add up: the failing kind adds one here,
    // and the next check must leave it at 1 because Weapon answers before NewWeapon is reached.
    EXPECT_EQ(RuleErrors(log), 1u);
    EXPECT_TRUE(ctrl.Check({RedDotType::Weapon, RedDotType::NewWeapon}, nullptr, nullptr));
    EXPECT_EQ(RuleErrors(log), 1u);
}

TEST_F(RedDotTest, AWidgetShowsItsBadgeWhileAnyOfItsKindsHolds)
{
    // The first kind has no rule, so this badge depends on the daily task alone and shows that a
    // kind without a rule does not block the next.
    RedDotItem* daily = MakeItem({RedDotType::JujiFinger, RedDotType::DailyTask});
    RedDotItem* empty = MakeItem({});
    RedDotItem* failing = MakeItem({RedDotType::NewWeapon});
    // These widgets were made without the start check and no frame has run, so they change only
    // when asked.
    daily->Check();
    empty->Check();
    EXPECT_FALSE(Shown(daily));
    PlayerMgr::Instance().DailyTaskList().front()->isFinish = true;
    daily->Check();
    empty->Check();
    EXPECT_TRUE(Shown(daily));
    EXPECT_FALSE(Shown(empty));

    // A rule that throws logs once and hides the badge.
    failing->_RedDot->GetGameObject()->SetActive(true);
    engine::LogCapture log;
    failing->Check();
    EXPECT_FALSE(Shown(failing));
    EXPECT_EQ(RuleErrors(log), 1u);

    // Unforced, the same state touches nothing; forced, it is applied again.
    daily->_RedDot->GetGameObject()->SetActive(false);
    daily->SetData(true, false);
    EXPECT_FALSE(Shown(daily));
    daily->SetData(true, true);
    EXPECT_TRUE(Shown(daily));
}

TEST_F(RedDotTest, AWidgetChecksItselfOnStartOnlyWhenAskedTo)
{
    RedDotItem* checks = MakeItem({RedDotType::Weapon}, true);
    RedDotItem* waits = MakeItem({RedDotType::Weapon}, false);
    // The start check runs with the first frame. Weapon's rule says yes in any state tested here,
    // so a dot that stays hidden means no check was made.
    Frame();
    EXPECT_TRUE(Shown(checks));
    EXPECT_FALSE(Shown(waits));
}

TEST_F(RedDotTest, ADestroyedWidgetLeavesEveryListAndNotifyAllSkipsIt)
{
    RedDotCtrl& ctrl = RedDotCtrl::Instance();
    // Two kinds put this widget in two lists, and it has to leave both when it is destroyed.
    RedDotItem* gone = MakeItem({RedDotType::Weapon, RedDotType::DailyTask});
    RedDotItem* stays = MakeItem({RedDotType::Weapon});
    ASSERT_EQ(ctrl.RedDotObjDict().Find(RedDotType::Weapon)->size(), 2u);
    ASSERT_EQ(ctrl.RedDotObjDict().Find(RedDotType::DailyTask)->size(), 1u);

    engine::Object::Destroy(gone->GetGameObject());
    // Destruction takes effect with the frame, so the lists are read only after it.
    Frame();
    EXPECT_EQ(ctrl.RedDotObjDict().Find(RedDotType::Weapon)->size(), 1u);
    // The kind keeps its list when the last widget leaves, so the lookup still gives an empty list
    // and not null.
    EXPECT_TRUE(ctrl.RedDotObjDict().Find(RedDotType::DailyTask)->empty());

    // Asks the widgets listed for this kind to check again. The remaining one was never checked
    // before, so its dot turning on shows that the notice reached it.
    ctrl.NotifyAll(RedDotType::Weapon, nullptr);
    EXPECT_TRUE(Shown(stays));
}

} // namespace
