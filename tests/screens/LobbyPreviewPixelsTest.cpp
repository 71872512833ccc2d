// The 3D lobby drawn by OpenGL behind the main page, written beside the build for a look: the district with the
// stage panels in each of the eight languages (lobby_<language>.png), a stage flight and a chapter flight half way
// (lobby_flight_stage.png, lobby_flight_chapter.png). The current stage's panel must show its amber frame and the
// preview images the figure and the weapon.

#include "tests/screens/MainPageSupport.h"

#include "engine/base/Color.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessGl.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/player/PlayerMgr.h"
#include "screens/ScreensLobbyServices.h"
#include "screens/lobby/main/UIMainPage.h"
#include "screens/lobby/preview/PreviewCtrl.h"
#include "screens/lobby/stagepreview/StagePreviewCtrl.h"
#include "ui/localisation/Language.h"
#include "ui/localisation/LanguageCtrl.h"

#include <filesystem>

namespace {

using namespace Tarnwood;

class LobbyPreviewPixelsTest : public screentest::MainPagePixelsFixture
{
protected:
    void TearDown() override
    {
        StagePreviewCtrl::Instance().Dispse();
        PreviewCtrl::Instance().Dispose();
        MainPagePixelsFixture::TearDown();
    }

    /// How many pixels of `rect` (from the top left) pass `test`.
    template <class Test> int Count(const engine::RectInt& rect, Test test)
    {
        std::vector<engine::Color32> pixels;
        EXPECT_TRUE(render_->Device().ReadPixels(nullptr, engine::RectInt(0, 0, 1080, 1920), pixels));
        int n = 0;
        for (int y = rect.y; y < rect.y + rect.height; ++y) {
            for (int x = rect.x; x < rect.x + rect.width; ++x) {
                n += test(pixels[static_cast<size_t>((1919 - y) * 1080 + x)]) ? 1 : 0;
            }
        }
        return n;
    }
};

TEST_F(LobbyPreviewPixelsTest, TheDistrictItsPanelsAndThePreviewsDrawInEveryLanguageAndDuringFlights)
{
    Seed({"--stage-num", "5", "--guides", "all"});
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    engine::Object::DontDestroyOnLoad(go);
    ScreensLobbyServices::ApplyLobbyLens(*go->AddComponent<engine::Camera>());
    ASSERT_TRUE(runtime_->Scenes().LoadSceneNow("Scenes/Lobby"));
    Frame();
    PlayerMgr::Instance().SetCurrentStageId(5);
    StagePreviewCtrl::Instance().Init();
    PreviewCtrl::Instance().Init();
    StagePreviewCtrl::Instance().SetStagePreview();
    ASSERT_NE(OpenPage(), nullptr);

    auto amber = [](engine::Color32 c) { return c.r > 220 && c.g > 140 && c.g < 200 && c.b < 90; };
    const engine::RectInt currentPanel(150, 700, 330, 460);
    const engine::RectInt figure(440, 740, 200, 400);
    for (::Language language :
         {::Language::Chinese, ::Language::ChineseSimplified, ::Language::ChineseTraditional, ::Language::English,
          ::Language::Japanese, ::Language::Korean, ::Language::German, ::Language::French}) {
        const std::string name = engine::EnumToString(language);
        SCOPED_TRACE(name);
        LanguageCtrl::Instance()->SetLanguage(language);
        Run(1.0f);
        EXPECT_GT(Count(currentPanel, amber), 400) << "the current stage's frame and button";
        Save("lobby_" + name + ".png");
    }
    // The figure stands in front of the district: its dark uniform in the middle of the role image.
    EXPECT_GT(Count(figure, [](engine::Color32 c) { return c.r + c.g + c.b < 200; }), 2000);

    // Stage 5 passed: the camera flies from its place to stage 6's.
    Seed({"--stage-num", "6"});
    PlayerMgr::Instance().SetCurrentStageId(6);
    StagePreviewCtrl::Instance().Dispse();
    StagePreviewCtrl::Instance().SetStagePreview();
    Run(0.4f);
    Save("lobby_flight_stage.png");
    Run(0.6f);
    EXPECT_GT(Count(currentPanel, amber), 400) << "stage 6 is current once the camera is there";

    // The chapter's last stage passed: from above the second district down to its first stage.
    Seed({"--stage-num", "13"});
    PlayerMgr::Instance().SetCurrentStageId(13);
    PlayerMgr::Instance().SetChooseChapter(2);
    StagePreviewCtrl::Instance().Dispse();
    StagePreviewCtrl::Instance().SetStagePreview();
    Run(0.6f);
    Save("lobby_flight_chapter.png");
    Run(0.8f);
    EXPECT_GT(Count(currentPanel, amber), 400);
    Save("lobby_chapter2.png");
}

} // namespace
