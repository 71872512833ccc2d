// The weapon window and its cards: the kind shown on opening and by the toggles, the list and its reloads, the
// badges, tutorial step 202, and what a card shows and how it follows the weapon events.

#include "tests/screens/WeaponScreensTestSupport.h"

#include "engine/input/KeyCode.h"
#include "engine/render/Sprite.h"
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
#include "screens/progression/weapons/UIWeaponDetailWindow.h"
#include "screens/progression/weapons/UIWeaponInfoItem.h"
#include "screens/progression/weapons/UIWeaponInfoScroller.h"
#include "screens/progression/weapons/UIWeaponWindow_New.h"
#include "ui/depth/UIDepth.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <algorithm>

namespace {

using namespace Tarnwood;

class WeaponWindowTest : public screentest::WeaponScreenTest
{
protected:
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
    EXPECT_EQ(Playing("tab"), 1) << "the handgun toggle was on already: its handler runs once, directly";
    EXPECT_TRUE(window->_btn_close->GetGameObject()->ActiveSelf()) << "opened as a window it can be closed";
    Frame();
    EXPECT_EQ(List(window)->NumberOfCells(), 5);
    EXPECT_NE(Card(window, 101), nullptr);
    EXPECT_FALSE(log_->Any(engine::LogLevel::Error));
}

} // namespace
