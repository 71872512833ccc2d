// The new-weapon popup: what it shows, its close and equip, an unknown weapon, and tutorial step 205.

#include "tests/screens/ScreenTestSupport.h"

#include "engine/input/KeyCode.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Slider.h"
#include "game/config/rows/WeaponConfig.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "screens/lobby/GuideCtrl.h"
#include "screens/lobby/UIGuideWindow.h"
#include "screens/progression/weapons/UIWeaponGetPopup.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/depth/UIDepth.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

namespace {

using namespace Tarnwood;

// The fixture opens the popup the way the game does and reads the tutorial's spotlight; log_,
// Events(), Run and PressKey come from ScreenTest.
class WeaponGetPopupTest : public screentest::ScreenTest
{
protected:
    // Opens the window through the controller, then binds it to the weapon with InitAttById, which
    // is what fills it. A failed opening comes back as null, so a test can assert on it instead of
    // crashing in here.
    UIWeaponGetPopup* Open(int id, engine::Action<> callback = {})
    {
        auto* popup = UIController::Instance()->OpenWindow<UIWeaponGetPopup>(UIPrefabPath::UI_WeaponGetPopup.str(),
                                                                             std::any(), false, false, false);
        if (popup != nullptr) {
            popup->InitAttById(id, std::move(callback));
        }
        return popup;
    }
    static bool GuideShowing()
    {
        GuideCtrl* guide = GuideCtrl::Instance();
        // Each check guards the one after it. The guide window can exist while its object is
        // inactive, so only ActiveSelf says that the spotlight is up.
        return guide != nullptr && guide->GuideWindow() != nullptr &&
               guide->GuideWindow()->GetGameObject()->ActiveSelf();
    }
};

TEST_F(WeaponGetPopupTest, ShowsTheWeaponsIconNameAndAttributesOnTheirScales)
{
    UIWeaponGetPopup* popup = Open(402);
    ASSERT_NE(popup, nullptr);
    const std::shared_ptr<WeaponData> weapon = WeaponCtrl::Instance().GetWeaponData(402);
    EXPECT_EQ(popup->_icon->GetSprite()->Name(), "weaponBigIcon_402");
    EXPECT_EQ(popup->_nameText->GetText(), "Falcon Sniper Rifle");
    const WeaponUpgradeConfig& level = *weapon->UpgradeConfig;
    const WeaponConfig& row = *weapon->Config;
    // Each slider stands at the level's share of the row's maximum. The casts below keep the
    // divisions in floating point: as integers, 30 / 60 would give 0 instead of 0.5.
    EXPECT_FLOAT_EQ(popup->_attackSlider->Value(), level.damageUINum / row.damageUIMaxNum);
    EXPECT_FLOAT_EQ(popup->_speedSlider->Value(), static_cast<float>(level.ammoUINum) / row.ammoUIMaxNum);
    EXPECT_FLOAT_EQ(popup->_battleSlider->Value(), static_cast<float>(level.clipSizeUINum) / row.clipSizeUIMaxNum);
    // The critical chance is a percentage, so its scale is a fixed 100: a chance of 25 puts the
    // slider at 0.25 and the text at 25%.
    EXPECT_FLOAT_EQ(popup->_criSlider->Value(), level.cri / 100.0f);
    EXPECT_EQ(popup->_attackText->GetText(), engine::Format("{0}", level.damageUINum));
    EXPECT_EQ(popup->_speedText->GetText(), std::to_string(level.ammoUINum));
    EXPECT_EQ(popup->_criText->GetText(), engine::Format("{0}%", level.cri));
}

TEST_F(WeaponGetPopupTest, OpenedTwiceItShowsTheSecondWeaponAndCallsOnlyTheSecondCallback)
{
    int first = 0;
    int second = 0;
    Open(402, [&first] { ++first; });
    // The second opening binds the same popup again before the first was closed. The new callback
    // has to replace the old one, or closing would count both.
    UIWeaponGetPopup* popup = Open(202, [&second] { ++second; });
    EXPECT_EQ(popup->_icon->GetSprite()->Name(), "weaponBigIcon_202");
    popup->OnCloseBtnClick();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // Either state will do: the popup may still be on its way out or already be inactive.
    EXPECT_TRUE(popup->IsClosing() || !popup->IsActive());
}

TEST_F(WeaponGetPopupTest, EquippingPutsTheWeaponInItsSlotThenClosesAndCallsBack)
{
    WeaponCtrl::Instance().UnlockWeapon(402, WeaponUnlockWay::Other);
    int calls = 0;
    UIWeaponGetPopup* popup = Open(402, [&calls] { ++calls; });
    popup->_equipBtn->onClick.Invoke();
    EXPECT_EQ(PlayerMgr::Instance().EquipSnipeWeaponId(), 402);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(popup->IsCloseWin());
    // Escape while it closes does nothing more.
    PressKey(static_cast<int>(engine::KeyCode::Escape));
    // The equip has already called back once; a second count here would mean that the back key ran
    // the closing again.
    EXPECT_EQ(calls, 1);
}

TEST_F(WeaponGetPopupTest, AnUnknownWeaponClosesThePopupAtOnceAndStillCallsBack)
{
    int calls = 0;
    // The popup itself still opens. InitAttById finds no weapon and closes it within the call, so
    // the callback is counted before any frame has run.
    UIWeaponGetPopup* popup = Open(9999, [&calls] { ++calls; });
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(popup->IsCloseWin());
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "9999"));
}

TEST_F(WeaponGetPopupTest, Step205PointsAtTheEquipButtonAfterStep204AndEndsWhicheverWayThePopupCloses)
{
    // Without step 204 nothing is offered.
    UIWeaponGetPopup* popup = Open(201);
    // A full second is longer than the delay measured below, so a missing spotlight means that
    // none was due, not that the check came too early.
    Run(1.0f);
    EXPECT_FALSE(GuideShowing());
    popup->OnCloseBtnClick();
    Run(11.0f);

    PlayerMgr::Instance().OverGuideType(GuideType::ClickUnlockWeaponBtn_204, false);
    popup = Open(201);
    // The two runs bracket the delay: nothing at 0.4 s, the spotlight up by 0.6 s.
    Run(0.4f);
    EXPECT_FALSE(GuideShowing());
    Run(0.2f);
    ASSERT_TRUE(GuideShowing());
    MyButton* equip = popup->_equipBtn.Get();
    // The button carries a UIDepth only while the spotlight is on it, so finding it here and
    // missing it at the end shows both the lifting and the putting back.
    ASSERT_NE(equip->GetGameObject()->GetComponent<UIDepth>(), nullptr);
    EXPECT_EQ(GuideCtrl::Instance()->CurGuideType(), GuideType::ClickNewWeaponCloseBtn_205);

    // The popup is closed by the back key and not by the equip button the step points at; the step
    // has to end all the same.
    PressKey(static_cast<int>(engine::KeyCode::Escape));
    EXPECT_TRUE(PlayerMgr::Instance().IsCompleteGuide(GuideType::ClickNewWeaponCloseBtn_205));
    EXPECT_NE(std::find(Events().begin(), Events().end(), "Event_Guide_End(205)"), Events().end());
    EXPECT_FALSE(GuideShowing());
    EXPECT_EQ(equip->GetGameObject()->GetComponent<UIDepth>(), nullptr);
}

TEST_F(WeaponGetPopupTest, APopupClosedBeforeItsStepComesUpLeavesNoSpotlight)
{
    PlayerMgr::Instance().OverGuideType(GuideType::ClickUnlockWeaponBtn_204, false);
    UIWeaponGetPopup* popup = Open(201);
    // 0.2 s is inside the 0.4 s during which the test above sees no spotlight, so the popup closes
    // with its step still waiting. The next second then runs past the moment it was due.
    Run(0.2f);
    popup->OnCloseBtnClick();
    Run(1.0f);
    EXPECT_FALSE(GuideShowing());
    // The player was never shown the step, so closing the popup must not complete it.
    EXPECT_FALSE(PlayerMgr::Instance().IsCompleteGuide(GuideType::ClickNewWeaponCloseBtn_205));
}

} // namespace
