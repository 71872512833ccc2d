// The weapon window and its cards: the kind shown on opening and by the toggles, the list and its reloads, the
// badges, tutorial step 202, and what a card shows and how it follows the weapon events.

#include "tests/screens/WeaponScreensTestSupport.h"

#include "engine/input/KeyCode.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/TableView.h"
#include "engine/ui/controls/Toggle.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "game/rules/WeaponData.h"
#include "screens/lobby/GuideCtrl.h"
#include "screens/lobby/reddot/RedDotItem.h"
#include "screens/progression/weapons/UIButtonGroup.h"
#include "screens/progression/weapons/UIFuncBtn_Weapon_Info.h"
#include "screens/progression/weapons/UIFuncBtn_Weapon_Upgrade.h"
#include "screens/progression/weapons/UIWeaponDetailWindow.h"
#include "screens/progression/weapons/UIWeaponInfoItem.h"
#include "screens/progression/weapons/UIWeaponInfoScroller.h"
#include "screens/progression/weapons/UIWeaponWindow_New.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/depth/UIDepth.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <algorithm>
#include <functional>

namespace {

using namespace Tarnwood;

// The fixture reads the window's list, its cards and its badges. Card pointers are good only until
// the list is reloaded, so tests look a card up again after an unlock or a new opening.
class WeaponWindowTest : public screentest::WeaponScreenTest
{
protected:
    // Keeps the order of the list, so one comparison checks both which weapons are shown and how
    // they are sorted.
    static std::vector<int> Ids(const UIWeaponWindow_New* window)
    {
        std::vector<int> ids;
        for (const auto& weapon : window->CurrentWeaponList()) {
            ids.push_back(weapon->WeaponId);
        }
        return ids;
    }
    static engine::TableView* List(UIWeaponWindow_New* window) { return window->_infoScroller->_scroller.Get(); }
    /// The card in view for a weapon, or null.
    static UIWeaponInfoItem* Card(UIWeaponWindow_New* window, int weaponId)
    {
        engine::TableView* list = List(window);
        // Only cells in view have a card. The check for i >= 0 covers a list that has no cells yet
        // and reports a negative start, so null can also mean that the list has not been laid out.
        for (int i = list->StartCellViewIndex(); i >= 0 && i <= list->EndCellViewIndex(); ++i) {
            auto* card = dynamic_cast<UIWeaponInfoItem*>(list->GetCellViewAtDataIndex(i));
            if (card != nullptr && card->Data() != nullptr && card->Data()->WeaponId == weaponId) {
                return card;
            }
        }
        return nullptr;
    }
    static bool Shown(const engine::Ref<UIFramework::RedDotItem>& badge)
    {
        // The badge component is there all the time; its dot object is what is switched on and
        // off.
        return badge->_RedDot->GetGameObject()->ActiveSelf();
    }
};

TEST_F(WeaponWindowTest, OpeningShowsTheEquippedWeaponsKindWithItsTitleAndOneTabSound)
{
    UIWeaponWindow_New* window = OpenWeaponWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->CurrentType(), WeaponType::Handgun);
    EXPECT_EQ(Ids(window), (std::vector<int>{101, 102, 103, 104, 105})) << "owned first, then by display order";
    EXPECT_TRUE(window->_handgunToggle->IsOn());
    EXPECT_EQ(window->_text_title->GetText(), "Handguns");
    // Turning on a toggle that is on already raises no change, so the window calls the handler
    // itself. Doing that as well as a real change would give 2 sounds.
    EXPECT_EQ(Playing("tab"), 1) << "the handgun toggle was on already: its handler runs once, directly";
    EXPECT_TRUE(window->_btn_close->GetGameObject()->ActiveSelf()) << "opened as a window it can be closed";
    // The list makes its cells during a frame, so the cards can be looked up only after one has
    // run.
    Frame();
    EXPECT_EQ(List(window)->NumberOfCells(), 5);
    EXPECT_NE(Card(window, 101), nullptr);
    EXPECT_FALSE(log_->Any(engine::LogLevel::Error));
}

TEST_F(WeaponWindowTest, EachToggleShowsItsKindAndATurnedOffToggleDoesNothing)
{
    UIWeaponWindow_New* window = OpenWeaponWindow();
    Run(1.0f);
    struct Case
    {
        engine::Toggle* toggle;
        WeaponType type;
        const char* title;
        std::vector<int> ids;
    };
    // The handguns come last because their toggle is on after the opening: switched on first, it
    // would raise no change and reload nothing.
    const Case cases[] = {
        {window->_musketToggle.Get(), WeaponType::Musket, "Muskets", {201, 202, 203, 204, 205}},
        {window->_machineGunToggle.Get(), WeaponType::MachineGun, "Machine Guns", {501, 502, 503, 504, 505}},
        {window->_sniperToggle.Get(), WeaponType::Sniper, "Sniper Rifles", {401, 402, 403, 404, 405}},
        {window->_handgunToggle.Get(), WeaponType::Handgun, "Handguns", {101, 102, 103, 104, 105}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const int sounds = Playing("tab");
        // The toggle that was on goes off at the same time, and its handler must stay silent; the
        // count therefore rises by 1 and not by 2.
        c.toggle->SetIsOn(true);
        EXPECT_EQ(window->CurrentType(), c.type);
        EXPECT_EQ(Ids(window), c.ids);
        EXPECT_EQ(window->_text_title->GetText(), c.title);
        EXPECT_EQ(Playing("tab"), sounds + 1);
    }
    const int sounds = Playing("tab");
    // Calls the handlers directly with false, apart from any change of the toggles, so nothing
    // else can reload the list.
    window->OnMusketToggleValueChanged(false);
    window->OnSniperToggleValueChanged(false);
    EXPECT_EQ(window->CurrentType(), WeaponType::Handgun);
    EXPECT_EQ(Ids(window), (std::vector<int>{101, 102, 103, 104, 105}));
    EXPECT_EQ(Playing("tab"), sounds);
}

TEST_F(WeaponWindowTest, EveryOpeningReturnsToTheEquippedWeaponsKindAndBringsItIntoView)
{
    UIWeaponWindow_New* window = OpenWeaponWindow();
    window->_sniperToggle->SetIsOn(true);
    Run(1.0f);
    // The stage chosen decides the slot: a sniper stage shows the equipped sniper rifle.
    WeaponCtrl::Instance().UnlockWeapon(402, WeaponUnlockWay::Other);
    WeaponCtrl::Instance().EquipWeapon(402);
    PlayerMgr::Instance().SetCurrentStageId(6);
    // Loads the muskets while the sniper toggle stays on, so toggle and list disagree. The next
    // opening wants the snipers and gets no change from that toggle, so the window has to reload
    // by itself.
    window->SetWeaponInfoScroller(WeaponType::Musket);
    int sounds = Playing("tab");
    window = OpenWeaponWindow();
    EXPECT_EQ(window->CurrentType(), WeaponType::Sniper);
    EXPECT_EQ(Ids(window), (std::vector<int>{401, 402, 403, 404, 405})) << "reloaded although its toggle was on";
    EXPECT_EQ(Playing("tab"), sounds + 1) << "through its handler, with one sound";

    // Back on a stage that uses the normal slot. The handgun toggle is off this time, so the
    // reload comes through a real change, again with a single sound.
    PlayerMgr::Instance().SetCurrentStageId(1);
    sounds = Playing("tab");
    window = OpenWeaponWindow();
    EXPECT_EQ(window->CurrentType(), WeaponType::Handgun);
    EXPECT_TRUE(window->_handgunToggle->IsOn());
    EXPECT_FALSE(window->_sniperToggle->IsOn());
    EXPECT_EQ(Playing("tab"), sounds + 1);
}

TEST_F(WeaponWindowTest, AShotgunInTheNormalSlotLeavesTheListAsItIsAndJumpsWithinIt)
{
    WeaponCtrl::Instance().UnlockWeapon(301, WeaponUnlockWay::Other);
    // The window has toggles for handguns, muskets, machine guns and sniper rifles but none for
    // shotguns, so there is no kind to switch to for the equipped weapon.
    WeaponCtrl::Instance().EquipWeapon(301);
    // The first opening has nothing to keep: it shows the handguns rather than an empty list.
    UIWeaponWindow_New* window = OpenWeaponWindow();
    EXPECT_EQ(window->CurrentType(), WeaponType::Handgun);
    EXPECT_EQ(Ids(window), (std::vector<int>{101, 102, 103, 104, 105}));
    EXPECT_EQ(window->_text_title->GetText(), "Handguns");
    window->_musketToggle->SetIsOn(true);
    // Lets the musket list settle, so that the second opening has a list to keep.
    Run(1.0f);
    const int sounds = Playing("tab");
    window = OpenWeaponWindow();
    EXPECT_EQ(window->CurrentType(), WeaponType::Musket);
    EXPECT_EQ(Ids(window), (std::vector<int>{201, 202, 203, 204, 205}));
    EXPECT_EQ(window->_text_title->GetText(), "Muskets") << "the title names the list shown";
    EXPECT_EQ(Playing("tab"), sounds) << "nothing was reloaded";
    // Gives the jump time to finish scrolling before the position is read.
    Run(0.5f);
    EXPECT_FLOAT_EQ(List(window)->ScrollPosition(), 0.0f) << "the shotgun's place among the shotguns: the first";
}

TEST_F(WeaponWindowTest, Step202PointsAtTheMusketToggleAfterStep201AndCompletes203WithIt)
{
    UIWeaponWindow_New* window = OpenWeaponWindow();
    // 0.3 s is well past the delay bracketed below, so the spotlight is missing because step 201
    // is open and not because it is still to come.
    Run(0.3f);
    EXPECT_FALSE(GuideShowing()) << "step 201 is not complete";
    PlayerMgr::Instance().OverGuideType(GuideType::ClickWeaponBtn_201, false);
    window = OpenWeaponWindow();
    // The delay lies between the two checks: nothing at 0.05 s, the spotlight up by 0.15 s.
    Run(0.05f);
    EXPECT_FALSE(GuideShowing());
    Run(0.1f);
    ASSERT_TRUE(GuideShowing());
    EXPECT_EQ(GuideCtrl::Instance()->CurGuideType(), GuideType::ClickWeaponToggle_202);
    EXPECT_NE(window->_musketToggle->GetGameObject()->GetComponent<UIDepth>(), nullptr);

    // Switching the toggle is the action the step asks for. It completes 202 and, with it, 203,
    // but only 202 sends its end event.
    window->_musketToggle->SetIsOn(true);
    PlayerMgr& player = PlayerMgr::Instance();
    EXPECT_TRUE(player.IsCompleteGuide(GuideType::ClickWeaponToggle_202));
    EXPECT_TRUE(player.IsCompleteGuide(GuideType::ClickWeapon_203));
    EXPECT_NE(std::find(Events().begin(), Events().end(), "Event_Guide_End(202)"), Events().end());
    EXPECT_EQ(std::find(Events().begin(), Events().end(), "Event_Guide_End(203)"), Events().end())
        << "203 completes without its event";
    EXPECT_FALSE(GuideShowing());
    EXPECT_EQ(window->_musketToggle->GetGameObject()->GetComponent<UIDepth>(), nullptr);

    // Leaves the muskets before opening again, so that pointing at their toggle would make sense;
    // only the completed step keeps the spotlight away.
    window->_handgunToggle->SetIsOn(true);
    OpenWeaponWindow();
    Run(0.3f);
    EXPECT_FALSE(GuideShowing()) << "step 202 is complete";
}

TEST_F(WeaponWindowTest, TheBadgesOfEachKindFollowItsWeapons)
{
    GivePieces(201, 20);
    // 10 pieces are exactly enough for the two level-ups below, which cost 4 and then 6.
    GivePieces(101, 10);
    UIWeaponWindow_New* window = OpenWeaponWindow();
    EXPECT_FALSE(Shown(window->_newWeapon_handGun_redDot));
    EXPECT_TRUE(Shown(window->_upgradeWeapon_handGun_redDot)) << "101 has the pieces for a level-up";
    EXPECT_TRUE(Shown(window->_newWeapon_Musket_redDot)) << "201 has the pieces to unlock";
    // The upgrade badge is lit as well, although 201 is still locked: the pieces for the unlock
    // light both musket badges.
    EXPECT_TRUE(Shown(window->_upgradeWeapon_Musket_redDot));
    EXPECT_FALSE(Shown(window->_newWeapon_MachineGun_redDot));
    EXPECT_FALSE(Shown(window->_upgradeWeapon_MachineGun_redDot));
    EXPECT_FALSE(Shown(window->_newWeapon_Sniper_redDot));
    EXPECT_FALSE(Shown(window->_upgradeWeapon_Sniper_redDot));

    // Two level-ups spend 4 + 6 pieces: the upgrade event takes the handgun badge off.
    SetBalance(static_cast<int>(CoinType::money), 100000);
    // 10 - 4 leaves 6, which still pays for the next level-up, so the badge has to stay on.
    WeaponCtrl::Instance().UpradeWeapon(Weapon(101), true);
    EXPECT_TRUE(Shown(window->_upgradeWeapon_handGun_redDot));
    // 6 - 6 leaves none, so the badge goes off. The window is not opened again in between: it has
    // to hear the upgrade.
    WeaponCtrl::Instance().UpradeWeapon(Weapon(101), true);
    EXPECT_FALSE(Shown(window->_upgradeWeapon_handGun_redDot));

    // An unlock checks all eight.
    WeaponCtrl::Instance().UnlockWeapon(201, WeaponUnlockWay::Piece);
    // Unlocked with its pieces, 201 is no longer new, and no musket is left with a level-up to
    // offer.
    EXPECT_FALSE(Shown(window->_newWeapon_Musket_redDot));
    EXPECT_FALSE(Shown(window->_upgradeWeapon_Musket_redDot));
}

TEST_F(WeaponWindowTest, AnUnlockReloadsTheShownKindInTheNewOrderFromItsStart)
{
    UIWeaponWindow_New* window = OpenWeaponWindow();
    Frame();
    List(window)->SetScrollPosition(300.0f);
    // Makes sure that the list really moved; otherwise the zero checked after the unlock would
    // hold without any reset.
    ASSERT_GT(List(window)->ScrollPosition(), 0.0f);
    SetBalance(static_cast<int>(CoinType::gold), 300);
    ReachStage(25);
    WeaponCtrl::Instance().UnlockWeapon(104, WeaponUnlockWay::Gold);
    // 104 moves from fourth place to second, behind the other owned weapon; the weapons still
    // locked keep their order.
    EXPECT_EQ(Ids(window), (std::vector<int>{101, 104, 102, 103, 105})) << "owned first, then by display order";
    EXPECT_FLOAT_EQ(List(window)->ScrollPosition(), 0.0f);
    // The reload replaces the cells, so a frame has to run before the card for 104 can be looked
    // up.
    Frame();
    UIWeaponInfoItem* card = Card(window, 104);
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->_node_lock->ActiveSelf());
}

TEST_F(WeaponWindowTest, ACardFillsItsBarsWithTheCurrentAndTheNextLevel)
{
    struct Case
    {
        const char* what;
        int id;
        std::function<void()> setUp;
        bool next;
    };
    // The order matters, as the record is not reset between cases: the last one raises 101 to
    // level 10, after which the first would have no next level to show.
    const Case cases[] = {
        {"owned below the top", 101, [] {}, true},
        {"locked: the level-1 values and no next level", 102, [] {}, false},
        {"owned at the top", 101, [] { SetLevel(101, 10); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        UIWeaponWindow_New* window = OpenWeaponWindow();
        Frame();
        UIWeaponInfoItem* card = Card(window, c.id);
        ASSERT_NE(card, nullptr);
        const std::shared_ptr<WeaponData> weapon = Weapon(c.id);
        const auto cur = weapon->UpgradeConfig;
        // The table's own flag and not this pointer decides what is expected, since a locked
        // weapon shows no next level whatever the tables hold after its first.
        const auto next = WeaponCtrl::Instance().GetNextUpgradeConfig(weapon);
        const WeaponConfig& row = *weapon->Config;
        // Each bar has two fills over the same maximum, _img_min for the current level and
        // _img_max for the next. With a maximum of 200, values of 50 and 60 would fill 0.25 and
        // 0.3.
        EXPECT_FLOAT_EQ(card->_process_damage._img_min->FillAmount(), cur->damageUINum / row.damageUIMaxNum);
        EXPECT_FLOAT_EQ(card->_process_totalBullet._img_min->FillAmount(),
                        static_cast<float>(cur->ammoUINum) / static_cast<float>(row.ammoUIMaxNum));
        EXPECT_FLOAT_EQ(card->_process_clipSize._img_min->FillAmount(),
                        static_cast<float>(cur->clipSizeUINum) / static_cast<float>(row.clipSizeUIMaxNum));
        EXPECT_FLOAT_EQ(card->_process_critChance._img_min->FillAmount(), cur->cri / 100.0f);
        if (c.next) {
            ASSERT_NE(next, nullptr);
            EXPECT_FLOAT_EQ(card->_process_damage._img_max->FillAmount(), next->damageUINum / row.damageUIMaxNum);
            EXPECT_FLOAT_EQ(card->_process_critChance._img_max->FillAmount(), next->cri / 100.0f);
        } else {
            // Without a next level the second fill must be empty in all four bars, not level with
            // the first.
            for (const UIProcessView* bar : {&card->_process_damage, &card->_process_totalBullet,
                                             &card->_process_clipSize, &card->_process_critChance}) {
                EXPECT_FLOAT_EQ(bar->_img_max->FillAmount(), 0.0f);
            }
        }
        EXPECT_EQ(card->_text_power->GetText(), std::to_string(cur->power));
        EXPECT_EQ(card->_text_name->GetText(), LanguageCtrl::Instance()->GetLanguageById(row.nameId));
        EXPECT_EQ(card->_icon->GetSprite()->Name(), "weaponBigIcon_" + std::to_string(c.id));
        // The next case needs cards filled after its own set-up, so the window is closed and
        // opened anew.
        page_->ClearAllWindows();
        Frame();
    }
}

TEST_F(WeaponWindowTest, TheLockPanelNamesTheChapterUntilItIsReached)
{
    UIWeaponWindow_New* window = OpenWeaponWindow();
    Frame();
    EXPECT_FALSE(Card(window, 101)->_node_lock->ActiveSelf());
    UIWeaponInfoItem* revolver = Card(window, 103);
    ASSERT_TRUE(revolver->_node_lock->ActiveSelf());
    EXPECT_EQ(revolver->_text_unlockChapter->GetText(), "Unlocks in Chapter 2");
    // 102 is locked as well but waits for no chapter, so its line has to be empty and not carry
    // text from another card.
    EXPECT_EQ(Card(window, 102)->_text_unlockChapter->GetText(), "") << "no chapter needed";
    ReachStage(13);
    // The cards are read after a new opening, as moving the record on is not expected to redraw
    // them.
    window = OpenWeaponWindow();
    Frame();
    revolver = Card(window, 103);
    // Reaching the chapter takes away only the line; the weapon still has to be unlocked, so the
    // panel stays up.
    EXPECT_TRUE(revolver->_node_lock->ActiveSelf());
    EXPECT_EQ(revolver->_text_unlockChapter->GetText(), "") << "the chapter is reached: still locked, no line";
}

TEST_F(WeaponWindowTest, CardsFollowTheEquipUnlockAndUpgradeEventsOfTheirWeaponAndOfTheEquippedOne)
{
    UIWeaponWindow_New* window = OpenWeaponWindow();
    Frame();
    UIWeaponInfoItem* crossbow = Card(window, 101);
    UIWeaponInfoItem* pistol = Card(window, 102);
    EXPECT_TRUE(crossbow->Equipped());
    EXPECT_TRUE(crossbow->_img_equiped->ActiveSelf());
    EXPECT_FALSE(pistol->_img_equiped->ActiveSelf());

    WeaponCtrl::Instance().UnlockWeapon(102, WeaponUnlockWay::Other);
    Frame();
    // The unlock reloads the list in a new order, and the cards found before may now show other
    // weapons.
    crossbow = Card(window, 101);
    pistol = Card(window, 102);
    EXPECT_TRUE(pistol->_buttonGroup->_infoBtn->GetGameObject()->ActiveSelf());
    WeaponCtrl::Instance().EquipWeapon(102);
    // No frame runs between the equip and this check: the card that loses its mark has to hear the
    // equip of a weapon other than its own.
    EXPECT_FALSE(crossbow->_img_equiped->ActiveSelf()) << "the card that was equipped";
    EXPECT_TRUE(pistol->_img_equiped->ActiveSelf());

    // Pieces alone raise no event the cards hear; an upgrade of another weapon refreshes the equipped card too.
    GivePieces(101, 4);
    GivePieces(102, 4);
    // 101 now has the 4 pieces of its first level-up, yet its card keeps the info button, as no
    // event has told it to look again.
    EXPECT_TRUE(crossbow->_buttonGroup->_infoBtn->GetGameObject()->ActiveSelf());
    // Makes 101 the equipped weapon again, so the upgrade of 102 that follows belongs to another
    // weapon and reaches the card only because it is the equipped one.
    WeaponCtrl::Instance().EquipWeapon(101);
    SetBalance(static_cast<int>(CoinType::money), 100000);
    WeaponCtrl::Instance().UpradeWeapon(Weapon(102), true);
    EXPECT_TRUE(crossbow->_buttonGroup->_upgradeBtn->GetGameObject()->ActiveSelf()) << "the equipped card";
    // The upgraded weapon's own card follows the same event and shows the power of the new level.
    EXPECT_EQ(pistol->_text_power->GetText(), std::to_string(Weapon(102)->UpgradeConfig->power));
}

TEST_F(WeaponWindowTest, ACardHearsOnlyItsOwnWeaponsUnlockAndOpensTheDetailWindowWhenBound)
{
    auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/UI/UIWeaponWindow_New/UIWeaponInfoItem");
    // The card stands alone on the page, outside any list, so no reload can fill it again: what
    // changes must come from the events it hears itself.
    auto* card = engine::Instantiate(prefab, page_->GetTransform())->GetComponent<UIWeaponInfoItem>();
    card->_selfBtn->onClick.Invoke();
    EXPECT_EQ(OpenDetailWindow(), nullptr) << "no weapon bound";

    card->SetData(Weapon(203));
    // An unlock event with the plain base arguments carries no weapon; the card has to ignore it
    // rather than read a weapon from it.
    EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Weapon_Unlock));
    // 202 is a musket like 203, so the card has to compare the weapon and not just its kind.
    WeaponCtrl::Instance().UnlockWeapon(202, WeaponUnlockWay::Other);
    EXPECT_TRUE(card->_node_lock->ActiveSelf()) << "another payload, another weapon";
    WeaponCtrl::Instance().UnlockWeapon(203, WeaponUnlockWay::Other);
    EXPECT_FALSE(card->_node_lock->ActiveSelf());
    EXPECT_TRUE(card->_buttonGroup->_infoBtn->GetGameObject()->ActiveSelf());

    // The same press that did nothing without a weapon now opens the detail window, and with the
    // card's own weapon.
    card->_selfBtn->onClick.Invoke();
    ASSERT_NE(OpenDetailWindow(), nullptr);
    EXPECT_EQ(OpenDetailWindow()->Data()->WeaponId, 203);
}

TEST_F(WeaponWindowTest, OpenedAsAWindowItClosesOnTheBackKeyOnlyWhenItIsTheCurrentWindow)
{
    UIWeaponWindow_New* window = OpenWeaponWindow();
    Frame();
    UIWeaponDetailWindow* detail = OpenDetail(101);
    // Lets the detail window finish opening, so that it is the current window when the key comes.
    Run(0.5f);
    PressKey(static_cast<int>(engine::KeyCode::Escape));
    EXPECT_TRUE(detail->IsCloseWin());
    EXPECT_TRUE(window->IsActive()) << "the detail window above it was the current one";
    // The detail window has to be gone before the second press; only then is the weapon window the
    // current one.
    Run(0.5f);
    PressKey(static_cast<int>(engine::KeyCode::Escape));
    Run(0.5f);
    EXPECT_FALSE(window->IsActive());
}

TEST_F(WeaponWindowTest, AsATabPanelItHasNoCloseButtonAndIgnoresTheBackKey)
{
    auto prefab = engine::Resources::Load<engine::Prefab>(UIPrefabPath::UI_WeaponWindow.str());
    // Made straight from the prefab and not through the controller, so it is nobody's window. Init
    // is therefore called by hand, with the empty argument that an opening would pass.
    auto* panel = engine::Instantiate(prefab, page_->GetTransform())->GetComponent<UIWeaponWindow_New>();
    panel->Init(std::any());
    EXPECT_FALSE(panel->_btn_close->GetGameObject()->ActiveSelf());
    // The panel loads its list from Init alone, in the same order as the window does.
    EXPECT_EQ(Ids(panel), (std::vector<int>{101, 102, 103, 104, 105}));
    PressKey(static_cast<int>(engine::KeyCode::Escape));
    // A frame after the key gives a closing time to show, so that the panel still being active
    // means the key was ignored.
    Frame();
    EXPECT_TRUE(panel->GetGameObject()->ActiveSelf());
}

} // namespace
