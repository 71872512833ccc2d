#pragma once

#include "game/services/LobbyServices.h"

#include <memory>
#include <set>
#include <string>

namespace engine {
class AsyncOperation;
class Runtime;
} // namespace engine

namespace Tarnwood {

/// What the screens offer the game flow: the loading page (UILoadingPage), the main page (UIMainPage), the battle HUD
/// (UIGamePage), the result windows (UIGameResultWindow, UIGameResultWindow_Offer), the sniper tutorial
/// (SnipeGuideCtrl), the red-dot rules (RedDotCtrl) and the tutorial's current step (GuideCtrl). Until the stage
/// preview is built, SetStagePreview puts the main camera where the lobby's camera stands. The previews are not
/// built yet: each of those operations logs once that its screen is missing and does nothing. Main thread only.
class ScreensLobbyServices : public LobbyServices
{
public:
    /// Where the main camera looks at the lobby from, until the stage preview places it.
    static constexpr float kLobbyCameraPosition[3] = {0.0f, 6.0f, -14.0f};
    /// The main camera's rotation (Euler angles, degrees) over the lobby.
    static constexpr float kLobbyCameraRotation[3] = {18.0f, 0.0f, 0.0f};
    /// The main camera's field of view (degrees) and far plane over the lobby.
    static constexpr float kLobbyCameraFieldOfView = 50.0f;
    static constexpr float kLobbyCameraFarPlane = 400.0f;

    /// Installs the screens' services on `runtime`.
    static void Install(engine::Runtime& runtime);

    /// Opens UILoadingPage. Without its template the scene is loaded all the same (logged), so the flow goes on.
    void OpenLoadingPage() override;
    /// UILoadingPage::OnUpdate.
    void UpdateLoadingPage() override;
    /// UILoadingPage::IsLoadingComplete.
    bool IsLoadingComplete() override;
    /// Closes UILoadingPage.
    void CloseLoadingPage() override;

    /// Opens UIMainPage. A main page still open (a battle scene that failed to load brings the flow back to it) is
    /// brought to the top and filled again.
    void OpenMainPage() override;
    /// Closes UIMainPage (nothing when none is open).
    void CloseMainPage() override;
    /// Opens the battle HUD (UIGamePage) for the battle just set up.
    void OpenGamePage() override;
    /// Closes the battle HUD (nothing when none is open).
    void CloseGamePage() override;
    /// Opens UIGameResultWindow on the HUD with the won flag. Should it not open, the battle is left at once: the
    /// result is then not shown, but the game never stays paused on a battle that has ended.
    void OpenGameResultWindow(bool won) override;
    /// Opens UIGameResultWindow_Offer on the HUD with the won flag (the same fallback).
    void OpenOfferResultWindow(bool won) override;
    void InitPreview() override { Missing("InitPreview", "the character preview"); }
    void DisposePreview() override { Missing("DisposePreview", "the character preview"); }
    void InitStagePreview() override { Missing("InitStagePreview", "the stage preview"); }
    /// Puts the main camera (the battle's camera rig) where the lobby's camera stood, with its lens (until the stage
    /// preview does it).
    void SetStagePreview() override;
    void DisposeStagePreview() override { Missing("DisposeStagePreview", "the stage preview"); }
    /// SnipeGuideCtrl::Init.
    void InitSnipeGuide() override;
    /// SnipeGuideCtrl::Dispose.
    void DisposeSnipeGuide() override;
    /// RedDotCtrl::Init.
    void InitRedDots() override;
    /// GuideCtrl::CurGuideType (None without a tutorial controller).
    GuideType CurGuideType() override;

private:
    void Missing(const char* operation, const char* screen);

    std::set<std::string> _told;
    // Only when the loading page's template is missing: the load the page would have made.
    std::shared_ptr<engine::AsyncOperation> _fallbackLoad;
    float _fallbackStart = 0.0f;
};

} // namespace Tarnwood
