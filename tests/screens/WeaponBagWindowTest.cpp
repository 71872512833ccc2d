// The older weapon bag window and its cells, driven by taps: the opening argument, the kind toggles with their
// lists and selection, choosing and equipping, the header, the cells' marks and badges, the badges' animations,
// the tutorial's steps and clean-ups, and the upgrade panel sliding up and down.

#include "tests/screens/WeaponScreensTestSupport.h"

#include "core/events/EventArgs.h"
#include "engine/fx2d/AnimationState.h"
#include "engine/fx2d/SkeletonData.h"
#include "engine/fx2d/SkeletonGraphic.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Toggle.h"
#include "game/config/rows/WeaponConfig.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "game/rules/WeaponData.h"
#include "screens/lobby/GuideCtrl.h"
#include "screens/lobby/reddot/RedDotItem.h"
#include "screens/progression/weapons/bag/UIWeaponUpgradePanel.h"
#include "screens/progression/weapons/bag/UIWeaponWindow.h"
#include "screens/progression/weapons/bag/UIWeaponWindowItem.h"
#include "ui/depth/UIDepth.h"
#include "ui/lists/ScrollRectEx.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"
#include "ui/widgets/MyText.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace Tarnwood;

// Opens the weapon bag window on a fixture player and drives it by taps, by toggles and, where a
// button is hidden, by calling its handler. Results are read from the window's and cells' widgets,
// from WeaponCtrl and PlayerMgr, and from recorded sounds, tips and events. Those managers are
// shared, so SetUp completes the tutorial steps listed there before a test opens a window, and
// tutorial tests reopen the ones they need. Timing matters throughout: Open waits for the opening
// to finish, while tests of delays and animations call OpenBagWindow and count time from that
// moment.
class WeaponBagWindowTest : public screentest::WeaponScreenTest
{
protected:
    /// A player past the weapon steps of the tutorial, whose spotlight would take every tap; the tutorial's own
    /// tests set the steps they need.
    void SetUp() override
    {
        WeaponScreenTest::SetUp();
        for (GuideType step :
             {GuideType::ClickWeaponUpBtn_104, GuideType::ClickWeaponUpAttackBtn_105,
              GuideType::ClickWeaponUpCloseBtn_107, GuideType::ClickWeaponBtn_201, GuideType::ClickWeaponToggle_202,
              GuideType::ClickWeapon_203, GuideType::ClickUnlockWeaponBtn_204}) {
            PlayerMgr::Instance().OverGuideType(step, false);
        }
    }
    /// The cell showing a weapon, or null.
    static UIWeaponWindowItem* Cell(UIWeaponWindow* window, int weaponId)
    {
        // The list's items can include cells that are inactive or have no data, so both are
        // checked before the weapon id is compared. Look the cell up again after scrolling instead
        // of keeping the pointer.
        for (const auto& item : window->_weaponScrollEx->ItemList()) {
            auto* cell = dynamic_cast<UIWeaponWindowItem*>(item.Get());
            if (cell != nullptr && cell->GetGameObject()->ActiveInHierarchy() && cell->Data() != nullptr &&
                cell->Data()->WeaponId == weaponId) {
                return cell;
            }
        }
        return nullptr;
    }
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go->ActiveSelf(); }
    static bool Shown(const engine::Ref<MyButton>& button) { return button->GetGameObject()->ActiveSelf(); }
    static std::string Text(const engine::Ref<MyTMP>& text) { return std::string(text->GetText()); }
    static std::string Language(int id) { return LanguageCtrl::Instance()->GetLanguageById(id); }
    static std::string StarAnimation(engine::SkeletonGraphic* star)
    {
        // With nothing playing on track 0 the result is an empty string, which fails a comparison
        // with an animation name instead of dereferencing null.
        const auto entry = star->AnimationState().GetCurrent(0);
        return entry != nullptr ? entry->Animation().Name() : std::string();
    }
    static int Count(const std::vector<std::string>& events, const std::string& event)
    {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
    /// Opens the window and lets it finish opening.
    UIWeaponWindow* Open(const std::any& arg = std::any())
    {
        // Use this when a test needs a settled window. The 0.6 s also runs past the tutorial's 0.1
        // s delay, so tests of that delay call OpenBagWindow themselves.
        UIWeaponWindow* window = OpenBagWindow(arg);
        Run(0.6f);
        return window;
    }
};

TEST_F(WeaponBagWindowTest, OpeningShowsTheEquippedWeaponAndOpensThePanelOnlyWhenAskedTo)
{
    struct Case
    {
        const char* what;
        std::any arg;
        bool panel;
    };
    const Case cases[] = {
        {"no argument", std::any(), false}, {"false", std::any(false), false}, {"true", std::any(true), true}};
    // The case that makes the panel comes last, as the two before it expect UpPanel() to be null.
    // Each pass clears the window, so the next one goes through a full opening.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int tabs = Playing("tab");
        UIWeaponWindow* window = OpenBagWindow(c.arg);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->UpPanel() != nullptr, c.panel) << "once the window has opened";
        if (c.panel) {
            // The slide takes about 0.3 s, so 0.4 s is enough for the sheet to reach y = 0.
            Run(0.4f);
            EXPECT_FLOAT_EQ(window->UpPanel()->_panelBg->AnchoredPosition().y, 0.0f) << "slid up";
        }
        EXPECT_EQ(Playing("tab"), tabs) << "the first list of an opening is silent";
        EXPECT_EQ(window->CurId(), 101);
        EXPECT_EQ(Text(window->_nameText), Language(5101));
        EXPECT_EQ(window->_powerText->GetText(), std::to_string(Weapon(101)->GetPower()));
        EXPECT_TRUE(window->_handgunToggle->IsOn());
        EXPECT_EQ(WeaponCtrl::Instance().CurWeaponTypeList, (std::vector<int>{101, 102, 103, 104, 105}));
        EXPECT_EQ(Text(window->_descBgText), Language(6101)) << "the header follows the selection that stood";
        // The two buttons answer different questions: _equipBtn is shown for an owned weapon,
        // _hadEquipBtn for the equipped one. Weapon 101 is both, so both show; an owned but
        // unequipped 102 shows only the first.
        EXPECT_TRUE(Shown(window->_equipBtn));
        EXPECT_TRUE(Shown(window->_hadEquipBtn));
        page_->ClearAllWindows();
        Frame();
    }
    EXPECT_FALSE(log_->Any(engine::LogLevel::Error));
}

TEST_F(WeaponBagWindowTest, TheKindTogglesListTheirWeaponsAndSelectTheFirstOrTheEquippedOne)
{
    // Owning 203 before the window opens makes the two sort keys visible: 203 moves ahead of 201
    // and 202 although its id is higher, and the rest keep their display order.
    WeaponCtrl::Instance().UnlockWeapon(203, WeaponUnlockWay::Other);
    UIWeaponWindow* window = Open();
    struct Case
    {
        engine::Toggle* toggle;
        std::vector<int> ids;
        int selected;
    };
    // The handgun toggle is already on after opening, so it is tapped last, when the tap changes
    // something. The player's equipped weapon is 101, so the other three kinds have none to select
    // and fall back to the first in their list.
    const Case cases[] = {
        {window->_musketToggle.Get(), {203, 201, 202, 204, 205}, 203},
        {window->_shotgunToggle.Get(), {501, 502, 503, 504, 505}, 501},
        {window->_sniperToggle.Get(), {401, 402, 403, 404, 405}, 401},
        {window->_handgunToggle.Get(), {101, 102, 103, 104, 105}, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        const int tabs = Playing("tab");
        TapOn(c.toggle->GetTransform());
        ASSERT_TRUE(c.toggle->IsOn()) << "the tap reached the toggle";
        EXPECT_EQ(Playing("tab"), tabs + 1);
        EXPECT_EQ(WeaponCtrl::Instance().CurWeaponTypeList, c.ids) << "owned first, then by display order";
        EXPECT_EQ(window->_weaponScrollEx->MaxCount(), 5);
        EXPECT_EQ(WeaponCtrl::Instance().SelectedWeaponId(), c.selected);
        EXPECT_EQ(window->CurId(), c.selected);
        // The lists and the selection are checked straight after the tap, but the cell is looked
        // up one frame later, once the list has had a frame to show the new kind.
        Frame();
        UIWeaponWindowItem* cell = Cell(window, c.selected);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(Shown(cell->_chooseImg));
    }
}

TEST_F(WeaponBagWindowTest, TappingAWeaponSelectsItAndTheEquipButtonEquipsOnlyAnOwnedOne)
{
    // Owning a second handgun separates chosen from equipped: after the tap 102 is selected while
    // 101 is still equipped, until the equip button is pressed.
    WeaponCtrl::Instance().UnlockWeapon(102, WeaponUnlockWay::Other);
    UIWeaponWindow* window = Open();
    Frame();
    const int chooses = Playing("choose");
    TapOn(Cell(window, 102)->GetTransform());
    EXPECT_EQ(WeaponCtrl::Instance().SelectedWeaponId(), 102);
    EXPECT_EQ(window->SelectWeaponId(), 102) << "the cell's select event carries its weapon";
    EXPECT_EQ(Playing("choose"), chooses + 1);
    EXPECT_EQ(Text(window->_nameText), Language(5102));
    EXPECT_FALSE(Shown(Cell(window, 101)->_chooseImg));
    EXPECT_TRUE(Shown(Cell(window, 102)->_chooseImg));
    EXPECT_TRUE(Shown(window->_equipBtn));
    EXPECT_FALSE(Shown(window->_hadEquipBtn));

    TapOn(window->_equipBtn->GetTransform());
    EXPECT_EQ(PlayerMgr::Instance().EquipWeaponId(), 102);
    EXPECT_EQ(Playing("equip"), 1);
    EXPECT_TRUE(Shown(Cell(window, 102)->_equipImg));
    EXPECT_FALSE(Shown(Cell(window, 101)->_equipImg));

    // A locked weapon can be chosen and shown, not equipped.
    TapOn(Cell(window, 104)->GetTransform());
    EXPECT_EQ(WeaponCtrl::Instance().SelectedWeaponId(), 104);
    EXPECT_FALSE(Shown(window->_equipBtn));
    // The button is hidden for a locked weapon, so no tap can reach it. Calling the handler
    // directly checks that it refuses by itself: 102 stays equipped and the equip sound stays at
    // one.
    window->OnEquipBtnClick();
    EXPECT_EQ(PlayerMgr::Instance().EquipWeaponId(), 102);
    EXPECT_EQ(Playing("equip"), 1);
}

TEST_F(WeaponBagWindowTest, AWeaponThatCannotBeChosenShowsTip72AndKeepsTheSelection)
{
    // The row is changed in place, and before the window opens, so that the cells are filled from
    // the changed value. The weapon stays in the list; only its look and its response to a tap
    // differ.
    const_cast<WeaponConfig&>(*Weapon(105)->Config).isClick = false;
    UIWeaponWindow* window = Open();
    Frame();
    EXPECT_EQ(WeaponCtrl::Instance().CurWeaponTypeList, (std::vector<int>{101, 102, 103, 104, 105}));
    UIWeaponWindowItem* cell = Cell(window, 105);
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->_nameText->GetGameObject()->ActiveSelf());
    for (const auto& star : cell->_stars) {
        EXPECT_FALSE(star->GetGameObject()->ActiveSelf());
    }
    EXPECT_EQ(cell->_iconBg->GetSprite(), cell->_lockBg);
    EXPECT_FALSE(cell->_pieceImg->GetGameObject()->ActiveSelf()) << "only a weapon that can be chosen shows pieces";
    // Weapon 105 is the fifth in the list, index 4 counting from zero. It is scrolled into view so
    // that the tap can land on it.
    window->_weaponScrollEx->SetToIndex(4, 0);
    Frame();
    // The cell is fetched again, because after scrolling a different cell object may be showing
    // the weapon.
    cell = Cell(window, 105);
    TapOn(cell->GetTransform());
    EXPECT_EQ(LastTip(), Language(72));
    EXPECT_EQ(WeaponCtrl::Instance().SelectedWeaponId(), 101);
    // Neither the selection nor the event may change: listeners of the select event would
    // otherwise act on a weapon the player cannot choose.
    EXPECT_EQ(Count(Events(), "Event_WeaponWindow_Select"), 0);
}

TEST_F(WeaponBagWindowTest, TheHeaderShowsTheDescriptionUseAndBestStageTypes)
{
    UIWeaponWindow* window = Open();
    struct Case
    {
        engine::Toggle* toggle;
        int id;
        std::vector<std::string> types;
    };
    // The handgun toggle starts on, so it goes last; setting it first would change nothing. The
    // rows cover both layouts of the stage images: 401 has one type and hides the second image,
    // 501 and 101 have two and show it.
    const Case cases[] = {
        {window->_sniperToggle.Get(), 401, {"Snipe"}},
        {window->_shotgunToggle.Get(), 501, {"Defense", "Copter"}},
        {window->_handgunToggle.Get(), 101, {"Normal", "Boss"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The toggle is set directly because only the header is being tested here; the tap path
        // has its own test.
        c.toggle->SetIsOn(true);
        const WeaponConfig& row = *Weapon(c.id)->Config;
        EXPECT_TRUE(Shown(window->_descBgGo));
        EXPECT_EQ(Text(window->_descBgText), Language(row.descId));
        EXPECT_EQ(Text(window->_useBgText), Language(row.useId));
        EXPECT_EQ(window->_stageTypeImg_1->GetSprite()->Name(), c.types[0]);
        EXPECT_EQ(window->_stageTypeImg_2->GetGameObject()->ActiveSelf(), c.types.size() == 2);
        if (c.types.size() == 2) {
            EXPECT_EQ(window->_stageTypeImg_2->GetSprite()->Name(), c.types[1]);
        }
    }
    // The stars: lit below the star level.
    for (size_t i = 0; i < window->_stars.size(); ++i) {
        // The last case leaves 101 selected, at star level 1, so index 0 plays idle and every
        // higher index plays empty.
        EXPECT_EQ(StarAnimation(window->_stars[i].Get()), i < 1 ? "idle" : "empty") << i;
    }
}

TEST_F(WeaponBagWindowTest, AnAttributeUpgradeRefreshesTheHeaderAndACriticalOneLightsItsStarFirst)
{
    // The money is put in place before the window opens, so that the upgrades below can be paid
    // for.
    SetBalance(static_cast<int>(CoinType::money), 100000);
    UIWeaponWindow* window = Open();
    const std::shared_ptr<WeaponData> crossbow = Weapon(101);

    // An attack upgrade leaves the star level alone, so the header takes the short path: the new
    // power and the flourish both appear within this call, before any frame runs.
    WeaponCtrl::Instance().UpgradeWeapon(crossbow, WeaponAttType::Attack, 1);
    EXPECT_EQ(window->_powerText->GetText(), std::to_string(crossbow->GetPower())) << "at once";
    EXPECT_EQ(StarAnimation(window->_upAnim.Get()), "start");
    Run(1.3f);
    EXPECT_EQ(StarAnimation(window->_upAnim.Get()), "idle") << "the flourish settles into its loop";

    // This critical upgrade raises the star level from 1 to 2, so the star to light is the one at
    // index 1. The data changes at once, but the header waits for the star's start animation.
    WeaponCtrl::Instance().UpgradeWeapon(crossbow, WeaponAttType::Cri, 1);
    ASSERT_EQ(crossbow->PlayerWeapon->starLv, 2);
    EXPECT_EQ(StarAnimation(window->_stars[1].Get()), "start") << "the new star lights up";
    EXPECT_EQ(StarAnimation(window->_upAnim.Get()), "start");
    // The weapon already has its new power while the text still shows the old one. This must be
    // read before time moves on, since the refresh comes once the star has lit.
    EXPECT_NE(window->_powerText->GetText(), std::to_string(crossbow->GetPower())) << "not before the star has lit";
    Run(0.8f);
    EXPECT_EQ(StarAnimation(window->_stars[1].Get()), "idle") << "then the header is shown again";
    EXPECT_EQ(StarAnimation(window->_stars[2].Get()), "empty");
    EXPECT_EQ(window->_powerText->GetText(), std::to_string(crossbow->GetPower()));

    // Another payload is ignored.
    Run(0.5f);
    // By now 0.8 + 0.5 = 1.3 s have passed since the second flourish began, the same wait that let
    // the first one settle. It is back in idle, so a restart caused by this event would show as
    // start.
    EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Weapon_UpgradeAtt));
    EXPECT_EQ(StarAnimation(window->_upAnim.Get()), "idle");
}

TEST_F(WeaponBagWindowTest, CellsMarkEquippedLockedAndPieceWeaponsAndFollowUnlocks)
{
    UIWeaponWindow* window = Open();
    window->_musketToggle->SetIsOn(true);
    Frame();
    // Weapon 101 is owned and equipped, yet it has no active cell, because the list now holds one
    // kind only.
    UIWeaponWindowItem* owned = Cell(window, 101);
    EXPECT_EQ(owned, nullptr) << "the muskets are listed";
    UIWeaponWindowItem* musket = Cell(window, 201);
    ASSERT_NE(musket, nullptr);
    EXPECT_TRUE(Shown(musket->_lockImg));
    // A locked musket shows the unlock dot and not the upgrade dot; unlocking it below swaps the
    // two, so each check has its opposite.
    EXPECT_TRUE(Shown(musket->_redDot_unlock));
    EXPECT_FALSE(Shown(musket->_redDot_up));
    EXPECT_FALSE(Shown(musket->_equipImg));
    ASSERT_TRUE(musket->_pieceImg->GetGameObject()->ActiveSelf()) << "locked, can be chosen, costs pieces";
    EXPECT_EQ(musket->_pieceImg->GetSprite()->Name(), "weaponIcon_2");
    EXPECT_EQ(musket->_icon->GetSprite(), WeaponCtrl::Instance().GetWeaponIcon(201));
    EXPECT_EQ(musket->_iconBg->GetSprite(), musket->_unlockBg);

    // The pieces are handed over first, because this way of unlocking is paid for with them.
    GivePieces(201, 50);
    WeaponCtrl::Instance().UnlockWeapon(201, WeaponUnlockWay::Piece);
    // No frame runs between the unlock and these checks, so the cell has to update itself during
    // the call. The same pointer stays good because the list does not scroll.
    EXPECT_FALSE(Shown(musket->_lockImg));
    EXPECT_TRUE(Shown(musket->_redDot_up));
    EXPECT_FALSE(Shown(musket->_redDot_unlock));
    EXPECT_FALSE(musket->_pieceImg->GetGameObject()->ActiveSelf());
    // A newly unlocked weapon is at star level 1: index 0 is lit and index 1 is dim. The critical
    // upgrade further down raises the level to 2 and lights index 1.
    EXPECT_EQ(musket->_stars[0]->GetSprite(), musket->_lightStar);
    EXPECT_EQ(musket->_stars[1]->GetSprite(), musket->_dimStar);

    WeaponCtrl::Instance().EquipWeapon(201);
    EXPECT_TRUE(Shown(musket->_equipImg));
    WeaponCtrl::Instance().UpgradeWeapon(Weapon(201), WeaponAttType::Cri, 1);
    EXPECT_EQ(musket->_stars[1]->GetSprite(), musket->_lightStar) << "the stars follow an attribute upgrade";
}

TEST_F(WeaponBagWindowTest, TheBadgesBounceAndSwayOnTheirTiming)
{
    // The timeline below starts at the opening. Using Open here would put the animations 0.6 s
    // further on and shift every expected value.
    UIWeaponWindow* window = OpenBagWindow();
    window->_handgunRedDot->SetActive(true);
    engine::Transform* up = window->_handgunRedDot2->GetTransform();
    engine::Transform* sway = window->_handgunRedDot->GetTransform();
    // The bounce is measured from this starting height, so it has to be read before the first
    // frame moves the badge.
    const float y0 = up->LocalPosition().y;
    const auto z = [sway] {
        const float angle = sway->LocalEulerAngles().z;
        // Euler angles come back between 0 and 360, so a sway of -8 degrees reads as 352; taking
        // off 360 gives the signed angle the table uses.
        return angle > 180.0f ? angle - 360.0f : angle;
    };
    struct Step
    {
        float dt;
        float dy;
        float scaleX;
        float angle;
    };
    // A bounce is 0.25 s up (squashed), 0.45 s down, 0.3 s at rest; the sway 0.8 s to -8 degrees, 0.8 s to +8.
    // Zero: not checked at that point.
    const Step steps[] = {{0.25f, 10.0f, 0.8f, -2.5f},
                          {0.45f, -10.0f, 1.0f, -7.0f},
                          {0.3f, 0.0f, 1.0f, -4.0f},
                          {0.25f, 10.0f, 0.8f, 1.0f},
                          {0.35f, 0.0f, 0.0f, 8.0f}};
    // Expected angles by total time: the first leg moves at 8 / 0.8 = 10 degrees per second,
    // giving -2.5 at 0.25 s and -7 at 0.7 s. The second covers 16 degrees in 0.8 s, or 20 per
    // second, giving -4 at 1.0 s, +1 at 1.25 s and +8 at 1.6 s. The bounce repeats every second,
    // so 1.25 s matches 0.25 s.
    float t = 0.0f;
    for (const Step& step : steps) {
        // Adding 0.5 rounds to the nearest frame count, as the float quotient may fall just short
        // of a whole number: 0.25 s gives 5 frames and 0.45 s gives 9. Without it a lost frame
        // would shift every later step.
        for (int i = 0; i < static_cast<int>(step.dt / 0.05f + 0.5f); ++i) {
            Frame(0.05f);
        }
        t += step.dt;
        SCOPED_TRACE(t);
        if (step.dy != 0.0f) {
            EXPECT_NEAR(up->LocalPosition().y, y0 + step.dy, 0.01f);
        }
        if (step.scaleX != 0.0f) {
            EXPECT_NEAR(up->LocalScale().x, step.scaleX, 0.01f);
        }
        EXPECT_NEAR(z(), step.angle, 0.05f);
    }
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(window->UpBadgeAnimations()[i].IsActive()) << i;
        EXPECT_TRUE(window->NewBadgeAnimations()[i].IsActive()) << i;
    }
    UIWeaponWindowItem* cell = Cell(window, 101);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->UpBadgeAnimation().IsActive());
    EXPECT_TRUE(cell->NewBadgeAnimation().IsActive());
}

TEST_F(WeaponBagWindowTest, Step104PointsAtTheUpgradeButtonAndThePanelsBackButtonTakesStep107)
{
    PlayerMgr& player = PlayerMgr::Instance();
    // SetUp has completed these steps, so they are reopened before the window opens and looks for
    // a step to show.
    for (GuideType step : {GuideType::ClickWeaponUpBtn_104, GuideType::ClickWeaponUpAttackBtn_105,
                           GuideType::ClickWeaponUpCloseBtn_107}) {
        player.SetNotComplete(step);
    }
    UIWeaponWindow* window = OpenBagWindow();
    Run(0.05f);
    EXPECT_FALSE(GuideShowing()) << "0.1 s after the opening";
    // The two runs add up to 0.15 s, just past the 0.1 s delay; the first stopped at 0.05 s,
    // before it.
    Run(0.1f);
    ASSERT_TRUE(GuideShowing());
    EXPECT_EQ(GuideCtrl::Instance()->CurGuideType(), GuideType::ClickWeaponUpBtn_104);
    // The button carries a UIDepth only while the spotlight is on it. Its removal is checked after
    // the tap, since one left behind would keep the button's depth altered.
    EXPECT_NE(window->_upgradeBtn->GetGameObject()->GetComponent<UIDepth>(), nullptr);

    TapOn(window->_upgradeBtn->GetTransform());
    EXPECT_TRUE(player.IsCompleteGuide(GuideType::ClickWeaponUpBtn_104));
    EXPECT_EQ(Count(Events(), "Event_Guide_End(104)"), 1);
    EXPECT_FALSE(GuideShowing());
    EXPECT_EQ(window->_upgradeBtn->GetGameObject()->GetComponent<UIDepth>(), nullptr);
    ASSERT_NE(window->UpPanel(), nullptr) << "the tap also opened the panel";

    // Step 105 ends on a row: the panel points at its back button.
    Run(0.4f);
    // Step 105 is completed from code, not by tapping a row. The next step is expected within the
    // same call, as no frame runs before the check.
    player.OverGuideType(GuideType::ClickWeaponUpAttackBtn_105, true);
    ASSERT_TRUE(GuideShowing());
    EXPECT_EQ(GuideCtrl::Instance()->CurGuideType(), GuideType::ClickWeaponUpCloseBtn_107);
    Frame();
    TapOn(window->UpPanel()->_backBtn->GetTransform());
    EXPECT_TRUE(player.IsCompleteGuide(GuideType::ClickWeaponUpCloseBtn_107));
    EXPECT_FALSE(GuideShowing());
    EXPECT_EQ(window->UpPanel()->_backBtn->GetGameObject()->GetComponent<UIDepth>(), nullptr);

    // Complete: nothing points any more.
    page_->ClearAllWindows();
    Frame();
    // With 104, 105 and 107 all complete, 0.3 s is well past the delay, so a spotlight that was
    // still going to appear would be up by now.
    OpenBagWindow();
    Run(0.3f);
    EXPECT_FALSE(GuideShowing());
}

TEST_F(WeaponBagWindowTest, Step202AtTheMusketToggleThen203AtTheTutorialsWeaponThen204OnlyAtAShownButton)
{
    PlayerMgr& player = PlayerMgr::Instance();
    for (GuideType step :
         {GuideType::ClickWeaponToggle_202, GuideType::ClickWeapon_203, GuideType::ClickUnlockWeaponBtn_204}) {
        player.SetNotComplete(step);
    }
    UIWeaponWindow* window = OpenBagWindow();
    Run(0.15f);
    ASSERT_TRUE(GuideShowing());
    EXPECT_EQ(GuideCtrl::Instance()->CurGuideType(), GuideType::ClickWeaponToggle_202);
    // One tap has two effects here: it ends step 202 and, as on any other day, switches the list
    // to the muskets, which brings the cell for step 203 on screen.
    TapOn(window->_musketToggle->GetTransform());
    EXPECT_TRUE(window->_musketToggle->IsOn());
    EXPECT_TRUE(player.IsCompleteGuide(GuideType::ClickWeaponToggle_202));
    EXPECT_EQ(window->_musketToggle->GetGameObject()->GetComponent<UIDepth>(), nullptr);

    Run(0.15f);
    ASSERT_TRUE(GuideShowing()) << "the tutorial's weapon points at itself";
    EXPECT_EQ(GuideCtrl::Instance()->CurGuideType(), GuideType::ClickWeapon_203);
    // In this list nothing is owned, so 201 is both the first musket and the weapon step 203
    // points at. The UIDepth sits on the whole cell, not on a button inside it.
    UIWeaponWindowItem* cell = Cell(window, 201);
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(cell->GetGameObject()->GetComponent<UIDepth>(), nullptr);
    TapOn(cell->GetTransform());
    EXPECT_TRUE(player.IsCompleteGuide(GuideType::ClickWeapon_203));
    EXPECT_EQ(Count(Events(), "Event_Guide_End(203)"), 1);
    EXPECT_EQ(WeaponCtrl::Instance().SelectedWeaponId(), 201);
    // Step 204 is still open at this point, but an open step alone is not enough: its target must
    // be visible as well.
    EXPECT_FALSE(GuideShowing()) << "the unlock buttons are not on screen: nothing to point at";

    // Shown, the money unlock button takes step 204.
    window->_lockGo->SetActive(true);
    // The real end of step 203 has already been handled while the unlock button was hidden.
    // Sending the same arguments again, now that its parent is active, takes the other branch.
    window->OnGuideEnd(EventArgsOne<GuideType>(EnumEventType::Event_Guide_End, GuideType::ClickWeapon_203));
    ASSERT_TRUE(GuideShowing());
    EXPECT_EQ(GuideCtrl::Instance()->CurGuideType(), GuideType::ClickUnlockWeaponBtn_204);
    window->OnUnlockBtnGuideClick();
    EXPECT_TRUE(player.IsCompleteGuide(GuideType::ClickUnlockWeaponBtn_204));
    EXPECT_FALSE(GuideShowing());
}

TEST_F(WeaponBagWindowTest, ClosingTakesTheSpotlightOffAndStopsAPendingStep)
{
    PlayerMgr& player = PlayerMgr::Instance();
    // Only step 105 is reopened and 104 stays complete, which is still enough to bring up a
    // spotlight on opening.
    player.SetNotComplete(GuideType::ClickWeaponUpAttackBtn_105);
    UIWeaponWindow* window = OpenBagWindow();
    Run(0.2f);
    ASSERT_TRUE(GuideShowing());
    PressKey(static_cast<int>(engine::KeyCode::Escape));
    Run(0.6f);
    EXPECT_FALSE(window->IsActive());
    EXPECT_FALSE(GuideShowing());
    // Closing must also clean the button itself, because the spotlight went away without the tap
    // that normally removes the UIDepth.
    EXPECT_EQ(window->_upgradeBtn->GetGameObject()->GetComponent<UIDepth>(), nullptr);

    window = OpenBagWindow();
    // The window is cleared before a single frame has run, so the delayed step is still pending.
    // The 0.3 s that follow would let it fire if closing had not cancelled it.
    page_->ClearAllWindows();
    Run(0.3f);
    EXPECT_FALSE(GuideShowing()) << "closed within 0.1 s: the step never comes up";
}

TEST_F(WeaponBagWindowTest, ThePanelSlidesUpAndDownAndIsParkedAgainOnTheNextOpening)
{
    // Step 107 is reopened while 105 stays complete, so no spotlight leads the player to the back
    // button and the step can end only through the tap itself.
    PlayerMgr::Instance().SetNotComplete(GuideType::ClickWeaponUpCloseBtn_107);
    UIWeaponWindow* window = Open();
    TapOn(window->_upgradeBtn->GetTransform());
    UIWeaponUpgradePanel* panel = window->UpPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetTransform()->Parent(), window->_down->GetTransform());
    EXPECT_EQ(panel->_items.size(), 6u);
    engine::RectTransform* sheet = panel->_panelBg.Get();
    EXPECT_FLOAT_EQ(sheet->AnchoredPosition().y, UIWeaponUpgradePanel::kHiddenY) << "it starts below the screen";
    Run(0.15f);
    // Halfway through, an out-cubic curve has covered 1 - 0.5 cubed = 0.875 of the distance, so an
    // eighth is left. The wide bounds allow for frame steps while still telling the curve from a
    // jump.
    EXPECT_GT(sheet->AnchoredPosition().y, -300.0f) << "out-cubic: most of the way after half the time";
    EXPECT_LT(sheet->AnchoredPosition().y, -50.0f);
    Run(0.2f);
    EXPECT_FLOAT_EQ(sheet->AnchoredPosition().y, 0.0f);

    TapOn(panel->_backBtn->GetTransform());
    EXPECT_TRUE(PlayerMgr::Instance().IsCompleteGuide(GuideType::ClickWeaponUpCloseBtn_107))
        << "the back button ends step 107 even with no tutorial on screen";
    EXPECT_EQ(Count(Events(), "Event_Guide_End(107)"), 1);
    Run(0.15f);
    // An in-cubic curve has covered only 0.5 cubed = 0.125 of the distance at the same point, so
    // the sheet is still close to the top.
    EXPECT_GT(sheet->AnchoredPosition().y, -350.0f) << "in-cubic: little of the way after half the time";
    EXPECT_LT(sheet->AnchoredPosition().y, -50.0f);
    Run(0.2f);
    EXPECT_FLOAT_EQ(sheet->AnchoredPosition().y, UIWeaponUpgradePanel::kHiddenY);

    TapOn(window->_upgradeBtn->GetTransform());
    Run(0.4f);
    EXPECT_EQ(window->UpPanel(), panel) << "made once and kept";
    // Two positions are involved: the sheet slides inside the panel by its anchored position,
    // while each opening moves the panel itself. The old panel pointer can still be used because
    // the panel is kept.
    window = OpenBagWindow();
    EXPECT_FLOAT_EQ(panel->GetTransform()->LocalPosition().y, UIWeaponWindow::kPanelParkedY)
        << "every opening parks it below the screen";

    // A weapon that is not owned has no upgrade.
    window->_musketToggle->SetIsOn(true);
    ASSERT_FALSE(Weapon(WeaponCtrl::Instance().SelectedWeaponId())->IsUnlocked);
    // The first musket, 201, is selected and locked. The handler is called directly, and the panel
    // must remain where the last opening parked it even after the time a slide would need.
    window->OnUpgradeBtnClick();
    Run(0.4f);
    EXPECT_FLOAT_EQ(panel->GetTransform()->LocalPosition().y, UIWeaponWindow::kPanelParkedY);
}

TEST_F(WeaponBagWindowTest, GetPiecesClosesTheWindowAndSendsThePlayerToTheChests)
{
    UIWeaponWindow* window = Open();
    TapOn(window->_gainMatBtn->GetTransform());
    // The window counts as closing straight after the tap, but becomes inactive only when its
    // closing has run, so the two states are checked 0.6 s apart.
    EXPECT_TRUE(window->IsCloseWin());
    EXPECT_EQ(Count(Events(), "Event_MainPage_JumpShopGoods"), 1);
    Run(0.6f);
    EXPECT_FALSE(window->IsActive());
}

} // namespace
