// Pictures of the shop's screens in English and in the two languages whose labels run longest, written beside the
// build (shop_<screen>_<language>.png) for a look; each must draw its panel over the backdrop.

#include "tests/screens/ShopTestSupport.h"

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/controls/Toggle.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/TreasureBoxHelper.h"
#include "game/services/NetworkClock.h"
#include "screens/lobby/UIBagPop.h"
#include "screens/lobby/UIRewardPop.h"
#include "screens/progression/shop/UIChestProbabilityWindow.h"
#include "screens/progression/shop/UIGetGoldPop.h"
#include "screens/progression/shop/UIOpenTreasureBoxWindow.h"
#include "screens/progression/shop/UIShopWindow.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/localisation/Language.h"
#include "ui/localisation/LanguageCtrl.h"

#include <functional>

namespace {

using namespace Tarnwood;
using screentest::ShopPixelsTest;

// Opens the shop once, then goes through eight shots in each of three languages, which makes 24
// pictures. The shop stays open throughout, while the other windows are opened afresh for every
// picture.
TEST_F(ShopPixelsTest, TheShopsScreensDrawInEveryLongLanguage)
{
    PlayerMgr& player = PlayerMgr::Instance();
    // Set before the shop opens, so that it is filled from these balances. The 100 gems also make
    // the shortage shot show 150 - 100 = 50 missing.
    SetCoin(CoinType::money, 12500);
    SetCoin(CoinType::gold, 100);
    SetCoin(CoinType::key, 1);
    UIShopWindow* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    UIController* ui = UIController::Instance();
    auto box = std::make_shared<PlayerTreasureBoxData>();
    box->boxType = TreasureBoxType::Gold;
    box->chapter = 1;
    box->isBeginTime = true;
    // The box began 1000 seconds ago by the network clock. The same object sits in the player's
    // list and is handed to the box window below.
    box->beginTime = NetworkClock::Now().AddSeconds(-1000.0);
    player.TreasureBoxDatas().push_back(box);
    player.OverGuideType(GuideType::ClickStartBoxBtn_402, false);
    player.OverGuideType(GuideType::ClickGoldGainBoxBtn_404, false);

    // A picture's name and the step that brings its screen up. The step runs once per language, so
    // it must be repeatable.
    struct Shot
    {
        const char* name;
        std::function<void()> open;
    };
    const std::vector<Shot> shots = {
        {"gift", [shop] { shop->_giftToggle->SetIsOn(true); }},
        {"money", [shop] { shop->_moneyToggle->SetIsOn(true); }},
        {"prop", [shop] { shop->_propToggle->SetIsOn(true); }},
        {"rates",
         [ui] {
             // The box type goes through the helper, since InitData is only given a number; it is
             // set before the window opens.
             TreasureBoxHelper::Instance().SetCurBoxInfoType(TreasureBoxType::Gold);
             ui->OpenWindow<UIChestProbabilityWindow>(UIPrefabPath::UI_ChestProbabilityWindow.str(), std::any())
                 ->InitData(std::any(1));
         }},
        {"box",
         [ui, box] {
             ui->OpenWindow<UIOpenTreasureBoxWindow>(UIPrefabPath::UI_OpenTreasureBoxWindow.str(), std::any(box));
         }},
        {"shortage",
         [ui] {
             ui->OpenWindow<UIGetGoldPop>(UIPrefabPath::UI_GetGoldPop.str(), std::any())
                 ->InitData(CoinType::gold, Foundation::Long2(150), {}, false);
         }},
        {"bag", [ui] { ui->OpenWindow<UIBagPop>(UIPrefabPath::UI_BagPop.str(), std::any(), false, true, false); }},
        {"preview",
         [ui] {
             ui->OpenWindow<UIRewardPop>(UIPrefabPath::UI_RewardPop.str(), std::any())
                 ->InitData(RewardConfigData{RewardTypeEnum::Money, "6", "1"});
         }},
    };
    for (::Language language : {::Language::English, ::Language::German, ::Language::French}) {
        // Switched before the shots, so that each window is opened under the language its picture
        // is named after.
        LanguageCtrl::Instance()->SetLanguage(language);
        for (const Shot& shot : shots) {
            SCOPED_TRACE(shot.name);
            shot.open();
            Run(1.5f);
            std::vector<engine::Color32> pixels;
            ASSERT_TRUE(render_->Device().ReadPixels(nullptr, engine::RectInt(0, 0, 1080, 1920), pixels));
            // Pixels lie row by row, 1080 to a row, so this is column 540 of row 1000, index
            // 1080540.
            const engine::Color32 centre = pixels[static_cast<size_t>(1000 * 1080 + 540)];
            // The three channels are added up: a grey of 20 gives 60 and fails, one of 21 gives 63
            // and passes.
            EXPECT_GT(static_cast<int>(centre.r) + centre.g + centre.b, 60) << "a panel at the centre";
            Picture(std::string(shot.name) + "_" + engine::EnumToString(language));
            // Removes the shot's windows so that they don't cover the next one. The shop is made
            // directly under the store area, not opened as a window, so its toggles remain usable.
            page_->ClearAllWindows();
            Frame();
        }
    }
}

} // namespace
