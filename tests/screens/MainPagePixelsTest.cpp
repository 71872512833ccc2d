// The main page and the settings window drawn by OpenGL in each of the eight languages, written beside the build
// for a look (mainpage_<language>.png, settings_<language>.png): the page must show its start button and its map,
// the window its panel.

#include "tests/screens/MainPageSupport.h"

#include "engine/base/Color.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Rect.h"
#include "engine/render/HeadlessGl.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "screens/lobby/main/UIMainPage.h"
#include "ui/controller/UIController.h"
#include "ui/localisation/Language.h"
#include "ui/localisation/LanguageCtrl.h"

#include <filesystem>

namespace {

using namespace Tarnwood;

// Draws the main page and its settings window for one well-supplied player in eight languages,
// saves a picture of each, and samples a pixel in each to tell a drawn screen from an empty one.
// The page stays open from one language to the next, so the passes also exercise changing the
// language under a live page.
class MainPagePixelsTest : public screentest::MainPagePixelsFixture
{
protected:
    engine::Color32 Pixel(int x, int yFromTop)
    {
        std::vector<engine::Color32> pixels;
        EXPECT_TRUE(render_->Device().ReadPixels(nullptr, engine::RectInt(0, 0, 1080, 1920), pixels));
        // The rows read back run from the bottom up, so the distance from the top is turned round:
        // x 540, y 1830 gives row 89 and index 89 * 1080 + 540 = 96660.
        return pixels[static_cast<size_t>((1919 - yFromTop) * 1080 + x)];
    }
};

TEST_F(MainPagePixelsTest, ThePageAndItsSettingsDrawInEveryLanguage)
{
    Seed({"--stage-num", "14", "--guides", "all", "--money", "48000", "--gold", "1250", "--military", "2600",
          "--battle-points", "700", "--box", "Gold:1", "--box", "Silver:1:100", "--box", "Normal:2:99999"});
    UIMainPage* page = OpenPage();
    for (::Language language :
         {::Language::Chinese, ::Language::ChineseSimplified, ::Language::ChineseTraditional, ::Language::English,
          ::Language::Japanese, ::Language::Korean, ::Language::German, ::Language::French}) {
        const std::string name = engine::EnumToString(language);
        SCOPED_TRACE(name);
        LanguageCtrl::Instance()->SetLanguage(language);
        Run(1.0f);
        const engine::Color32 start = Pixel(540, 1830);
        EXPECT_GT(start.r, 200) << "the amber start button";
        EXPECT_GT(start.g, 120);
        Save("mainpage_" + name + ".png");
        page->OnSettingBtnClick();
        Run(1.0f);
        EXPECT_GT(Pixel(540, 960).b, 40) << "the settings panel's navy";
        Save("settings_" + name + ".png");
        // The settings window must be gone before the next pass, or it would cover the start
        // button that the pass samples first.
        page->CloseAllWindow();
        Run(0.5f);
    }
}

} // namespace
