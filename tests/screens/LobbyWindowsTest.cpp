// The loading page, the quit window, the new-mode window and the lobby services the screens install.

#include "tests/screens/ScreenTestSupport.h"

#include "engine/device/ThreadPool.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Camera.h"
#include "engine/scene/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/player/PlayerMgr.h"
#include "screens/ScreensLobbyServices.h"
#include "screens/lobby/GuideCtrl.h"
#include "screens/lobby/UILoadingPage.h"
#include "screens/lobby/UINewGameModelWindow.h"
#include "screens/lobby/UIQuitWindow.h"
#include "screens/lobby/reddot/RedDotCtrl.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/demo/UISampleWindow.h"
#include "ui/widgets/MyButton.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace Tarnwood;

// Opens lobby windows through the shared UIController, moves game time on with Frame and Run, and
// checks what the windows and ScreensLobbyServices have changed by then. The helpers open the quit
// window, press the back key and tell an open window from one that is on its way out. Windows
// close and steps complete over several frames, so how far time has run before a check is part of
// what each test states.
class LobbyWindowsTest : public screentest::ScreenTest
{
protected:
    UIQuitWindow* OpenQuit()
    {
        return UIController::Instance()->OpenWindow<UIQuitWindow>(UIPrefabPath::UI_QuitWindow.str(), std::any());
    }
    // A window that is still active but already closing counts as not open, so a check right after
    // a close need not wait for it to be switched off.
    static bool Open(const UIPanel* panel) { return panel->IsActive() && !panel->IsClosing(); }
    void Escape() { PressKey(static_cast<int>(engine::KeyCode::Escape)); }
};

TEST_F(LobbyWindowsTest, TheLoadingPageCompletesOnceItsSceneHasLoadedAndHalfASecondHasPassed)
{
    ScreensLobbyServices lobby;
    lobby.OpenLoadingPage();
    auto* page = dynamic_cast<UILoadingPage*>(UIController::Instance()->CurrentPage());
    ASSERT_NE(page, nullptr);
    float elapsed = 0.0f;
    // Nine steps of 0.05 s reach 0.45 s, just short of the half second. The 0.1 s frame after the
    // loop passes it, so only the clock can be what held completion back.
    while (elapsed < 0.45f) {
        Frame(0.05f);
        elapsed += 0.05f;
        lobby.UpdateLoadingPage();
    }
    ASSERT_TRUE(page->AsyncOperation()->IsDone()) << "the lobby scene loads in a frame or two";
    EXPECT_FALSE(lobby.IsLoadingComplete()) << "but the page stays for 0.5 s of game time";
    Frame(0.1f);
    lobby.UpdateLoadingPage();
    EXPECT_TRUE(lobby.IsLoadingComplete());
    lobby.CloseLoadingPage();
    Frame();
    EXPECT_FALSE(UIController::Instance()->PageDict().ContainsKey(std::type_index(typeid(UILoadingPage))));
}

TEST_F(LobbyWindowsTest, TheBackKeyClosesTheQuitWindowOnlyWhileItIsTheCurrentWindow)
{
    UIQuitWindow* quit = OpenQuit();
    ASSERT_NE(quit, nullptr);
    Frame();
    // Opened second, the sample window becomes the current one while the quit window stays open
    // beneath it.
    auto* above =
        UIController::Instance()->OpenWindow<UISampleWindow>(std::string_view(UISampleWindow::kPath), std::any());
    ASSERT_NE(above, nullptr);
    Frame();
    Escape();
    EXPECT_TRUE(Open(quit)) << "another window lies above it";
    UIController::Instance()->CloseWindowByType<UISampleWindow>();
    // Time for the sample window to finish closing, so that the quit window is the current one
    // again when the key comes.
    Run(0.5f);
    Escape();
    Frame();
    EXPECT_FALSE(Open(quit));
    EXPECT_TRUE(quit->IsCloseWin());
}

TEST_F(LobbyWindowsTest, AQuitWindowReopenedWhileParkedIgnoresTheBackKeyForItsFirstSecond)
{
    UIQuitWindow* quit = OpenQuit();
    Frame();
    quit->OnCloseBtnClick();
    // The window must be fully closed and parked before it is asked for again; getting the same
    // pointer back below proves the reuse.
    Run(1.0f);
    ASSERT_EQ(OpenQuit(), quit) << "the parked window comes back";
    Run(0.5f);
    Escape();
    EXPECT_TRUE(Open(quit));
    // 0.5 s and 0.6 s make 1.1 s since the reopening, so the second press falls outside the first
    // second and the first press inside it.
    Run(0.6f);
    Escape();
    Frame();
    EXPECT_FALSE(Open(quit));
}

TEST_F(LobbyWindowsTest, ConfirmingTheQuitWindowSavesTheRecordThenQuits)
{
    UIQuitWindow* quit = OpenQuit();
    Frame();
    PlayerMgr::Instance().AddCoin(CoinType::gold, Foundation::Long2(77));
    // Read after the gain, so the comparison holds whatever gold the player had at the start.
    const Foundation::Long2 gold = PlayerMgr::Instance().Gold();
    quit->_yesBtn->onClick.Invoke();
    EXPECT_TRUE(engine::Application::QuitRequested());
    // Dropping the instance loses what it held in memory; the new one can show the same gold only
    // if Init finds it in the saved record.
    Singleton<PlayerMgr>::Release();
    PlayerMgr::Instance().Init();
    EXPECT_EQ(PlayerMgr::Instance().Gold(), gold) << "the record was written before the quit";
}

TEST_F(LobbyWindowsTest, TheNewModeWindowCompletesStep208OnlyWhenItsIconHasLanded)
{
    // Stands in for the lobby's tab. Its transform goes in as the opening argument and must end up
    // as the place the icon flies to.
    engine::GameObject* target = engine::GameObject::CreateWithRectTransform("JujiToggle", page_->GetTransform());
    auto* window = UIController::Instance()->OpenWindow<UINewGameModelWindow>(UIPrefabPath::UI_NewGameModelWindow.str(),
                                                                              std::any(target->GetTransform()));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->_endPos.Get(), target->GetTransform());
    Frame();
    window->OnCloseBtnClick();
    EXPECT_FALSE(Open(window)) << "the window closes at once";
    EXPECT_FALSE(PlayerMgr::Instance().IsCompleteGuide(GuideType::CloseNewGameModelWin_208));
    // The checks fall at 0.2 s, during the icon's flight, and at 0.6 s in all, after it.
    Run(0.2f);
    EXPECT_FALSE(PlayerMgr::Instance().IsCompleteGuide(GuideType::CloseNewGameModelWin_208)) << "still flying";
    Run(0.4f);
    EXPECT_TRUE(PlayerMgr::Instance().IsCompleteGuide(GuideType::CloseNewGameModelWin_208));
    EXPECT_NE(std::find(Events().begin(), Events().end(), "Event_Guide_End(208)"), Events().end());
}

TEST_F(LobbyWindowsTest, TheScreensServicesStartTheBadgesTellTheStepAndGiveTheLobbyCameraItsLens)
{
    ScreensLobbyServices lobby;
    // Starts from a fresh controller, so that the count below comes from InitRedDots and not from
    // conditions registered earlier.
    Singleton<UIFramework::RedDotCtrl>::Release();
    lobby.InitRedDots();
    EXPECT_EQ(UIFramework::RedDotCtrl::Instance().RedDotConditionDict().Count(), 27u);

    EXPECT_EQ(lobby.CurGuideType(), GuideType::None);
    engine::GameObject* control = engine::GameObject::CreateWithRectTransform("Control", page_->GetTransform());
    GuideCtrl::Instance()->GuideClick(control->GetTransform(), GuideType::ClickFirstBox_401, 30.0f, true, {});
    EXPECT_EQ(lobby.CurGuideType(), GuideType::ClickFirstBox_401);

    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    // SetStagePreview takes no argument, so the services must find this camera in the scene
    // themselves.
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    lobby.SetStagePreview();
    EXPECT_FLOAT_EQ(camera->GetComponent<engine::Camera>()->FieldOfView(),
                    ScreensLobbyServices::kLobbyCameraFieldOfView);

    // Each call is made twice, and the four together may leave a single such warning, so a
    // repeated call must stay quiet.
    lobby.OpenMainPage();
    lobby.OpenMainPage();
    lobby.InitSnipeGuide();
    lobby.InitSnipeGuide();
    engine::ThreadPool::Shared().WaitIdle(); // the framework's warnings reach the log on a worker
    const std::vector<std::string> warnings = log_->Texts(engine::LogLevel::Warning);
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) { return w.find("is not built yet") != std::string::npos; }),
              1)
        << "each missing screen is told once: " << testing::PrintToString(warnings);
}

} // namespace
