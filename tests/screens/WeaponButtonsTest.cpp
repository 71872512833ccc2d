// The action buttons of a weapon card: the state machine, the face each weapon state calls for, and what each face
// shows and does when tapped (tutorial step 204 on the Unlock face included).

#include "tests/screens/WeaponScreensTestSupport.h"

#include "core/numbers/Long2Tools.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "game/rules/WeaponData.h"
#include "screens/lobby/GuideCtrl.h"
#include "screens/progression/weapons/UIButtonGroup.h"
#include "screens/progression/weapons/UIButtonStateFsm.h"
#include "screens/progression/weapons/UIFuncBtn_Weapon_Buy.h"
#include "screens/progression/weapons/UIFuncBtn_Weapon_Get.h"
#include "screens/progression/weapons/UIFuncBtn_Weapon_Info.h"
#include "screens/progression/weapons/UIFuncBtn_Weapon_Unlock.h"
#include "screens/progression/weapons/UIFuncBtn_Weapon_Upgrade.h"
#include "screens/progression/weapons/UIWeaponDetailWindow.h"
#include "screens/progression/weapons/UIWeaponGetPopup.h"
#include "screens/progression/weapons/UIWeaponInfoItem.h"
#include "ui/depth/UIDepth.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/widgets/MyTMP.h"

#include <functional>
#include <stdexcept>

namespace {

using namespace Tarnwood;

// --- the state machine ---

struct RecordingState : IFuncButtonState
{
    // The log is held by reference, so states given the same vector write into one sequence and
    // the order between them can be compared. The vector has to be declared before the states, so
    // that it outlives them.
    RecordingState(std::string n, std::vector<std::string>& l) : name(std::move(n)), log(l) {}
    void Enter() override { log.push_back("enter " + name); }
    void Exit() override { log.push_back("exit " + name); }
    std::string name;
    std::vector<std::string>& log;
};

// The log is cleared between phases, so each comparison covers just the calls made since the last
// clear.
TEST(UIButtonStateFsmTest, StatesStartChangeAndStopAsTheMachineSays)
{
    std::vector<std::string> log;
    RecordingState buy("buy", log);
    RecordingState info("info", log);
    UIButtonStateFsm<WeaponBtnState> fsm;
    fsm.AddState(WeaponBtnState::Buy, &buy);
    fsm.AddState(WeaponBtnState::Info, &info);
    // Adding states enters none of them; the id stays None until the first start.
    EXPECT_EQ(fsm.CurrentStateId(), WeaponBtnState::None);

    fsm.StartState(WeaponBtnState::Buy);
    // Buy is current at this point, yet no "exit buy" may appear. Moving from a running state with
    // its exit called is the job of ChangeState.
    fsm.StartState(WeaponBtnState::Info);
    EXPECT_EQ(log, (std::vector<std::string>{"enter buy", "enter info"})) << "StartState leaves nothing";
    log.clear();

    // Info is already current and Upgrade was never added. Neither call may exit Info, or the
    // "exit info" expected further down would have no state to come from.
    fsm.ChangeState(WeaponBtnState::Info);
    fsm.ChangeState(WeaponBtnState::Upgrade);
    EXPECT_TRUE(log.empty()) << "the current id and an unknown id are ignored";
    fsm.ChangeState(WeaponBtnState::Buy);
    EXPECT_EQ(log, (std::vector<std::string>{"exit info", "enter buy"}));
    EXPECT_EQ(fsm.CurrentStateId(), WeaponBtnState::Buy);
    log.clear();

    fsm.StopState();
    // The first stop has set the current state to null, so the second finds nothing to exit.
    fsm.StopState();
    EXPECT_EQ(log, (std::vector<std::string>{"exit buy"})) << "stopping twice leaves once";
    EXPECT_EQ(fsm.CurrentStateId(), WeaponBtnState::None);
    EXPECT_EQ(fsm.CurrentState(), nullptr);

    fsm.StartState(WeaponBtnState::Info);
    // Drops the "enter info" of the restart, so that what remains is the exit made by ClearState:
    // clearing a running machine exits its state before the states are forgotten.
    log.clear();
    fsm.ClearState();
    EXPECT_EQ(log, (std::vector<std::string>{"exit info"}));
    EXPECT_EQ(fsm.StateCount(), 0);
}

// StartState is stricter than ChangeState: an id that was never added makes it throw, where
// ChangeState ignores it.
TEST(UIButtonStateFsmTest, AddingAKeyTwiceAndStartingAnUnknownKeyThrow)
{
    std::vector<std::string> log;
    RecordingState buy("buy", log);
    UIButtonStateFsm<WeaponBtnState> fsm;
    fsm.AddState(WeaponBtnState::Buy, &buy);
    // Even the same pointer under the same key is refused, so a set-up that runs again has to
    // clear the machine or skip the adding.
    EXPECT_THROW(fsm.AddState(WeaponBtnState::Buy, &buy), std::invalid_argument);
    EXPECT_THROW(fsm.StartState(WeaponBtnState::Get), std::out_of_range);
    // The failed start leaves the machine as it was: no current id, and Buy was not entered by
    // either failed call.
    EXPECT_EQ(fsm.CurrentStateId(), WeaponBtnState::None);
    EXPECT_TRUE(log.empty());
}

// --- the faces, on a card made from the card template ---

class WeaponButtonsTest : public screentest::WeaponScreenTest
{
protected:
    UIWeaponInfoItem* MakeCard()
    {
        auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/UI/UIWeaponWindow_New/UIWeaponInfoItem");
        engine::GameObject* go = engine::Instantiate(prefab, page_->GetTransform());
        return go != nullptr ? go->GetComponent<UIWeaponInfoItem>() : nullptr;
    }
    // SetData picks the face from the player's state at that moment, so pieces, stage and balances
    // have to be set before this is called, or SetData called again afterwards.
    UIWeaponInfoItem* Card(int weaponId)
    {
        UIWeaponInfoItem* card = MakeCard();
        card->SetData(Weapon(weaponId));
        return card;
    }
    static UIButtonGroup& Group(UIWeaponInfoItem* card) { return *card->_buttonGroup.Get(); }
    // Looks at the object's own flag and not at its parents', so it tells which of the faces, or
    // of a face's two buttons, was switched on. A null component counts as not shown.
    static bool Shown(const engine::Component* c) { return c != nullptr && c->GetGameObject()->ActiveSelf(); }
    static std::string Text(int id) { return LanguageCtrl::Instance()->GetLanguageById(id); }
    /// The faces shown on a card.
    static int ShownFaces(UIWeaponInfoItem* card)
    {
        UIButtonGroup& g = Group(card);
        // Each bool adds 0 or 1, so a result of 1 means that exactly one of the five faces is on.
        return Shown(g._buyBtn.Get()) + Shown(g._getBtn.Get()) + Shown(g._infoBtn.Get()) + Shown(g._unlockBtn.Get()) +
               Shown(g._upgradeBtn.Get());
    }
};

// Asks ChooseState directly, without making a card. The cases sit on both sides of each limit:
// weapon 101 needs 4 pieces at level 1, so 4 gives Upgrade and 3 gives Info.
TEST_F(WeaponButtonsTest, EachWeaponStateGetsItsFace)
{
    struct Case
    {
        const char* what;
        int id;
        std::function<void(WeaponData&)> setUp;
        WeaponBtnState face;
    };
    const auto freeLevelUp = [](WeaponData& w) {
        // Works on a copy, because the config is held through a shared pointer and writing into it
        // would change the row for its other holders.
        auto level = std::make_shared<WeaponUpgradeConfig>(*w.UpgradeConfig);
        // At a cost of 0 the number of pieces can no longer be what decides, which leaves the
        // presence of a piece entry as the difference between the two free level-up cases.
        level->pieceCost = 0;
        w.UpgradeConfig = level;
    };
    const std::vector<Case> cases = {
        {"owned, with the pieces its level-up costs", 101, [](WeaponData&) { GivePieces(101, 4); },
         WeaponBtnState::Upgrade},
        {"owned, pieces short", 101, [](WeaponData&) { GivePieces(101, 3); }, WeaponBtnState::Info},
        {"owned at the top level with pieces to spare", 101,
         [](WeaponData&) {
             SetLevel(101, 10);
             // Far more pieces than a level-up needs, to show that the top level is what rules
             // Upgrade out.
             GivePieces(101, 500);
         },
         WeaponBtnState::Info},
        {"owned, no piece entry, a free level-up", 101, freeLevelUp, WeaponBtnState::Info},
        {"owned, an empty piece entry, a free level-up", 101,
         [&](WeaponData& w) {
             // Giving 0 pieces still makes an entry for the weapon. With the same free level-up as
             // the case before, that entry alone turns Info into Upgrade.
             GivePieces(101, 0);
             freeLevelUp(w);
         },
         WeaponBtnState::Upgrade},
        {"owned, no upgrade row for its level", 101, [](WeaponData& w) { w.UpgradeConfig = nullptr; },
         WeaponBtnState::Info},
        {"locked, sold for money", 102, [](WeaponData&) {}, WeaponBtnState::Buy},
        {"locked, sold for gold", 104, [](WeaponData&) {}, WeaponBtnState::Buy},
        {"locked, earned another way", 203, [](WeaponData&) {}, WeaponBtnState::Get},
        {"locked, unlocked with pieces", 201, [](WeaponData&) { GivePieces(201, 20); }, WeaponBtnState::Unlock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WeaponData probe(c.id);
        c.setUp(probe);
        // Built after setUp has run, so changes to the player's pieces or level are already in
        // place. The upgrade row is then copied from the probe, because the free and the missing
        // row were set on that object alone.
        WeaponData view(c.id);
        view.UpgradeConfig = probe.UpgradeConfig;
        EXPECT_EQ(UIWeaponInfoItem::ChooseState(view), c.face);
        // Rebuilds the fixture for each case. GivePieces adds to what is there, so without this
        // the 4 pieces of the first case and the 3 of the second would make 7, and Info would turn
        // into Upgrade. The framework's own SetUp and TearDown stay paired around the loop.
        TearDown();
        SetUp();
    }
}

TEST_F(WeaponButtonsTest, TheBuyFaceShowsTheGoldPriceWheneverThereIsOneAndItsFaceByTheBalance)
{
    // Null costs keep the weapon's own config row. The amber flag says whether the balance of the
    // coin named by the icon covers the price.
    struct Case
    {
        const char* what;
        int id;
        const char* moneyCost;
        const char* goldCost;
        int money;
        int gold;
        const char* icon;
        int price;
        bool amber;
    };
    const Case cases[] = {
        {"money, short by one", 102, nullptr, nullptr, 1499, 0, "money", 1500, false},
        {"money, exactly enough", 102, nullptr, nullptr, 1500, 0, "money", 1500, true},
        {"gold, covered; money plays no part", 104, nullptr, nullptr, 0, 300, "gold", 300, true},
        {"gold, short with money to spare", 104, nullptr, nullptr, 100000, 299, "gold", 300, false},
        {"both prices: the gold one", 102, "500,0", "20,0", 0, 20, "gold", 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::shared_ptr<WeaponData> weapon = Weapon(c.id);
        if (c.moneyCost != nullptr) {
            // The price change goes into a copy, which then replaces the row on the weapon that
            // Card() will show. Nothing in this loop puts the old row back or rebuilds the
            // fixture, so the altered case stands last.
            auto row = std::make_shared<WeaponConfig>(*weapon->Config);
            row->moneyCost = c.moneyCost;
            row->goldCost = c.goldCost;
            weapon->Config = row;
        }
        // Both balances are set in every case, including the one that should not matter, because
        // they would otherwise carry over from the case before.
        SetBalance(static_cast<int>(CoinType::money), c.money);
        SetBalance(static_cast<int>(CoinType::gold), c.gold);
        UIWeaponInfoItem* card = Card(c.id);
        UIFuncBtn_Weapon_Buy* buy = Group(card)._buyBtn.Get();
        ASSERT_TRUE(Shown(buy));
        EXPECT_EQ(ShownFaces(card), 1);
        EXPECT_EQ(buy->_icon_coin->GetSprite()->Name(), c.icon);
        EXPECT_EQ(buy->_text_cost->GetText(), Long2Tools::ToString(Foundation::Long2(c.price), 0));
        // The amber and the grey button are two objects of one face, and exactly one of them is
        // on. For weapon 102 at a price of 1500, 1499 gives grey and 1500 gives amber.
        EXPECT_EQ(Shown(buy->_selfBtn.Get()), c.amber);
        EXPECT_EQ(Shown(buy->_grayBtn.Get()), !c.amber);
        // Either face opens the detail window, where the purchase is made.
        (c.amber ? buy->_selfBtn : buy->_grayBtn)->onClick.Invoke();
        ASSERT_NE(OpenDetailWindow(), nullptr);
        EXPECT_EQ(OpenDetailWindow()->Data()->WeaponId, c.id);
        // Without this, OpenDetailWindow() in the next case could answer with the window of this
        // one.
        page_->ClearAllWindows();
        engine::Object::Destroy(card->GetGameObject());
        Frame();
    }
}

// One card is led through Info, Upgrade and Info again by repeated SetData calls, so the test also
// covers the change between faces on a card in use.
TEST_F(WeaponButtonsTest, TheInfoAndUpgradeFacesShowTheLevelAndPiecesAndOpenTheDetailWindow)
{
    GivePieces(101, 3);
    UIWeaponInfoItem* card = Card(101);
    UIFuncBtn_Weapon_Info* info = Group(card)._infoBtn.Get();
    ASSERT_TRUE(Shown(info));
    EXPECT_EQ(info->_text_lv->GetText(), "1");
    EXPECT_EQ(info->_text_process->GetText(), "3/4");
    // 3 pieces of the 4 needed fill 0.75 of the bar.
    EXPECT_FLOAT_EQ(info->_img_process->FillAmount(), 0.75f);
    EXPECT_TRUE(Shown(info->_text_process.Get()));
    EXPECT_FALSE(info->_node_maxText->ActiveSelf());
    info->_selfBtn->onClick.Invoke();
    ASSERT_NE(OpenDetailWindow(), nullptr);
    page_->ClearAllWindows();

    // Adds to the 3 already held, which makes 5. The text is not capped at the cost, so it reads
    // "5/4".
    GivePieces(101, 2);
    card->SetData(Weapon(101));
    UIFuncBtn_Weapon_Upgrade* upgrade = Group(card)._upgradeBtn.Get();
    ASSERT_TRUE(Shown(upgrade));
    EXPECT_EQ(ShownFaces(card), 1);
    EXPECT_EQ(upgrade->_text_lv->GetText(), "1");
    EXPECT_EQ(upgrade->_text_process->GetText(), "5/4");
    upgrade->_selfBtn->onClick.Invoke();
    ASSERT_NE(OpenDetailWindow(), nullptr);
    EXPECT_EQ(PlayerMgr::Instance().GetWeaponPiece(101), 5) << "the level-up itself happens in the detail window";
    page_->ClearAllWindows();

    SetLevel(101, 10);
    card->SetData(Weapon(101));
    // The Info face fetched at the start is still the one in use, since SetData switches the
    // card's existing faces on and off.
    ASSERT_TRUE(Shown(info));
    EXPECT_TRUE(info->_node_maxText->ActiveSelf()) << "the max mark in place of the piece text";
    EXPECT_FALSE(Shown(info->_text_process.Get()));
    EXPECT_EQ(info->_text_lv->GetText(), "10");
}

TEST_F(WeaponButtonsTest, TheGetFaceShowsTheWayToGetTheWeaponAndCallsItsCallback)
{
    UIWeaponInfoItem* card = Card(203);
    UIFuncBtn_Weapon_Get* get = Group(card)._getBtn.Get();
    ASSERT_TRUE(Shown(get));
    EXPECT_EQ(get->_text_getWay->GetText(), Text(8203));
    int calls = 0;
    // Sets the face up by hand with a counting callback, then enters it. One tap must count once,
    // so entering a face that was already shown may not leave the callback attached twice.
    get->Init(Weapon(203), [&calls] { ++calls; });
    get->Enter();
    get->_selfBtn->onClick.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(page_->CurrentWindow(), nullptr) << "a weapon without a jump opens nothing";
    EXPECT_FALSE(UIFuncBtn_Weapon_Get::OpenJump(JumpType::None));
}

TEST_F(WeaponButtonsTest, TheUnlockFaceTellsWhichConditionFailsAndUnlocksWhenBothHold)
{
    struct Case
    {
        const char* what;
        int id;
        int stage;
        int pieces;
        int tipId; // 0: the amber face
    };
    // Weapon 201 costs 20 pieces and weapon 103 costs 60, so 19 and 59 are short by one. Weapon
    // 103 also needs a chapter that stage 1 has not reached and stage 13 has.
    const Case cases[] = {
        {"no chapter needed, pieces short", 201, 1, 19, 761},
        {"chapter not reached, pieces enough", 103, 1, 60, 214},
        {"chapter reached, pieces short", 103, 13, 59, 761},
        {"chapter reached, pieces enough", 103, 13, 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReachStage(c.stage);
        GivePieces(c.id, c.pieces);
        UIWeaponInfoItem* card = Card(c.id);
        UIFuncBtn_Weapon_Unlock* unlock = Group(card)._unlockBtn.Get();
        ASSERT_TRUE(Shown(unlock));
        EXPECT_EQ(unlock->_text_process->GetText(),
                  std::to_string(c.pieces) + "/" + std::to_string(Weapon(c.id)->Config->pieceCost));
        EXPECT_EQ(Shown(unlock->_selfBtn.Get()), c.tipId == 0);
        EXPECT_EQ(Shown(unlock->_grayBtn.Get()), c.tipId != 0);
        // The grey button still takes taps. It explains the refusal with a tip and leaves the
        // weapon locked.
        if (c.tipId != 0) {
            unlock->_grayBtn->onClick.Invoke();
            EXPECT_EQ(LastTip(), Text(c.tipId));
            EXPECT_FALSE(Weapon(c.id)->IsUnlocked);
        } else {
            unlock->_selfBtn->onClick.Invoke();
            EXPECT_TRUE(Weapon(c.id)->IsUnlocked);
            EXPECT_EQ(PlayerMgr::Instance().GetWeaponPiece(c.id), 0) << "the pieces are spent";
            auto* popup = dynamic_cast<UIWeaponGetPopup*>(page_->CurrentWindow());
            ASSERT_NE(popup, nullptr) << "the new weapon is presented";
            EXPECT_EQ(popup->CurId(), c.id);
        }
        // Pieces add up, so without a fresh fixture the 60 given to weapon 103 in the second case
        // and the 59 in the third would make 119, and the short case would no longer be short.
        TearDown();
        SetUp();
    }
}

TEST_F(WeaponButtonsTest, Step204PointsAtTheTutorialWeaponsUnlockButtonAfterEverySetUpAndEndsWithItsTap)
{
    GivePieces(201, 20);
    UIWeaponInfoItem* card = Card(201);
    UIFuncBtn_Weapon_Unlock* unlock = Group(card)._unlockBtn.Get();
    // The two runs lie on either side of the 0.3 s delay: nothing at 0.2 s, the spotlight by 0.4
    // s.
    Run(0.2f);
    EXPECT_FALSE(GuideShowing());
    Run(0.2f);
    ASSERT_TRUE(GuideShowing());
    EXPECT_EQ(GuideCtrl::Instance()->CurGuideType(), GuideType::ClickUnlockWeaponBtn_204);
    EXPECT_NE(unlock->GetGameObject()->GetComponent<UIDepth>(), nullptr) << "the button is raised above the mask";

    // A refresh closes the spotlight and shows it again 0.3 s later.
    card->SetData(Weapon(201));
    // Checked without running a frame, so the spotlight has to close within SetData itself.
    EXPECT_FALSE(GuideShowing());
    Run(0.4f);
    ASSERT_TRUE(GuideShowing());

    unlock->_selfBtn->onClick.Invoke();
    // The tap finishes the step completely: it is recorded as done, the end event is sent, the
    // mask goes, and the depth component that raised the button is removed.
    EXPECT_TRUE(PlayerMgr::Instance().IsCompleteGuide(GuideType::ClickUnlockWeaponBtn_204));
    EXPECT_NE(std::find(Events().begin(), Events().end(), "Event_Guide_End(204)"), Events().end());
    EXPECT_FALSE(GuideShowing());
    EXPECT_EQ(unlock->GetGameObject()->GetComponent<UIDepth>(), nullptr);
}

TEST_F(WeaponButtonsTest, Step204NeverPointsAtAButtonThatIsNotOnScreen)
{
    // Pieces short: the amber button is hidden behind its grey twin, and a spotlight would lock the screen.
    GivePieces(201, 5);
    UIWeaponInfoItem* card = Card(201);
    // Longer than the 0.3 s delay, so a spotlight that had been scheduled would be showing by now.
    Run(0.5f);
    EXPECT_FALSE(GuideShowing());

    // Shown, then the card goes: the spotlight goes with it.
    GivePieces(201, 15);
    // 5 and 15 pieces make the 20 that weapon 201 costs, so the amber button is on and can be
    // pointed at.
    card->SetData(Weapon(201));
    Run(0.5f);
    ASSERT_TRUE(GuideShowing());
    card->GetGameObject()->SetActive(false);
    EXPECT_FALSE(GuideShowing());

    // Another weapon on a recycled card schedules nothing.
    card->GetGameObject()->SetActive(true);
    // Weapon 103 is locked and unlocked with pieces too, so the card uses the same Unlock face.
    // The step must go by the weapon, not by the face.
    card->SetData(Weapon(103));
    Run(0.5f);
    EXPECT_FALSE(GuideShowing());
    EXPECT_EQ(Group(card)._unlockBtn->GetGameObject()->GetComponent<UIDepth>(), nullptr);
}

// Repeats SetData with the same weapon and with another one, since a card is refreshed and reused
// without being rebuilt.
TEST_F(WeaponButtonsTest, ARefreshedCardShowsOneFace)
{
    GivePieces(101, 4);
    UIWeaponInfoItem* card = Card(101);
    card->SetData(Weapon(101));
    EXPECT_EQ(ShownFaces(card), 1);
    card->SetData(Weapon(102));
    card->SetData(Weapon(102));
    EXPECT_EQ(ShownFaces(card), 1);
    EXPECT_TRUE(Shown(Group(card)._buyBtn.Get()));
    // AddState throws on a key it already has, so after four SetData calls the count shows that
    // the five states are registered once each.
    EXPECT_EQ(Group(card).FSM()->StateCount(), 5);
}

} // namespace
