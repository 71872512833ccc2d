// Pictures of the weapon screens drawn by OpenGL, written beside the build for a look
// (screens_weapons_<screen>_<language>.png): each must show its panels, not a blank screen.

#include "tests/screens/WeaponScreensTestSupport.h"

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/render/HeadlessGl.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/controls/Toggle.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "screens/progression/weapons/UIWeaponDetailWindow.h"
#include "screens/progression/weapons/UIWeaponWindow_New.h"
#include "ui/localisation/Language.h"
#include "ui/localisation/LanguageCtrl.h"

#include <functional>

namespace {

using namespace Tarnwood;

using WeaponScreensPicturesTest = screentest::GlScreenTest<screentest::WeaponScreenTest>;

// Draws seven shots in each of three languages, 21 pictures in all. The record is made once and is
// not reset between them, so what one shot spends is gone for the later ones.
TEST_F(WeaponScreensPicturesTest, TheWeaponScreensDrawInEveryLongLanguage)
{
    ReachStage(14);
    GivePieces(201, 20);
    GivePieces(101, 5);
    SetBalance(static_cast<int>(CoinType::money), 2000);
    WeaponCtrl::Instance().UnlockWeapon(202, WeaponUnlockWay::Other);
    WeaponCtrl::Instance().UnlockWeapon(204, WeaponUnlockWay::Other);
    GivePieces(204, 40);
    // The tutorial's spotlight would dim the pictures; the scripted runs show it.
    PlayerMgr::Instance().OverGuideType(GuideType::ClickUnlockWeaponBtn_204, false);
    struct Shot
    {
        const char* name;
        // Called only when the shot's turn comes, after the language is set, so that the window
        // fills its texts in that language.
        std::function<void()> open;
    };
    const std::vector<Shot> shots = {
        {"handguns", [] { OpenWeaponWindow(); }},
        {"muskets",
         [] {
             UIWeaponWindow_New* window = OpenWeaponWindow();
             window->_musketToggle->SetIsOn(true);
         }},
        {"detail_owned", [] { OpenDetail(101); }},
        {"detail_piece", [] { OpenDetail(201); }},
        {"detail_buy", [] { OpenDetail(104); }},
        {"detail_get", [] { OpenDetail(105); }},
        {"detail_levelup",
         [this] {
             UIWeaponDetailWindow* window = OpenDetail(204);
             // Lets the window finish opening before the press. The loop then runs only 0.35 s for
             // this shot, to catch the level-up while it is still being shown.
             Run(0.6f);
             window->OnUpgradeBtnClick();
         }},
    };
    for (::Language language : {::Language::English, ::Language::German, ::Language::French}) {
        LanguageCtrl::Instance()->SetLanguage(language);
        for (const Shot& shot : shots) {
            SCOPED_TRACE(shot.name);
            shot.open();
            // The name is a plain char pointer; making one side a std::string compares the text
            // and not the addresses.
            Run(shot.name == std::string("detail_levelup") ? 0.35f : 1.0f);
            std::vector<engine::Color32> pixels;
            ASSERT_TRUE(render_->Device().ReadPixels(nullptr, engine::RectInt(0, 0, 1080, 1920), pixels));
            // The pixels lie row after row, so row 1000, column 540 is at 1000 * 1080 + 540 =
            // 1080540, near the middle of the 1080 x 1920 frame.
            const engine::Color32 centre = pixels[static_cast<size_t>(1000 * 1080 + 540)];
            // A black frame has no blue and fails here.
            EXPECT_GT(centre.b, 30) << "a navy panel at the centre";
            const std::string file =
                std::string("screens_weapons_") + shot.name + "_" + engine::EnumToString(language) + ".png";
            // The file is for looking at only: when no texture can be captured it is skipped, and
            // the pixel check above still decides the test.
            if (auto texture = engine::ScreenCapture::CaptureScreenshotAsTexture()) {
                engine::ScreenCapture::SaveTexture(*texture, std::filesystem::path(TARNWOOD_BINARY_DIR) / file);
            }
            // Clears the page and lets a frame pass, so that the next shot opens on an empty page.
            page_->ClearAllWindows();
            Frame();
        }
    }
}

} // namespace
