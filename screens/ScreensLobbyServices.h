#pragma once

#include "game/services/LobbyServices.h"

#include <memory>
#include <set>
#include <string>

namespace engine {
class Camera;
class AsyncOperation;
class Runtime;
} // namespace engine

namespace Tarnwood {

/// What the screens offer the game flow: the loading page (UILoadingPage), the main page (UIMainPage), the lobby's
/// character and weapon preview (PreviewCtrl) and stage previews (StagePreviewCtrl), the red-dot rules (RedDotCtrl)
/// and the tutorial's current step (GuideCtrl). The battle HUD, the result windows and the sniper tutorial are not
/// built yet: each of those operations logs once that its screen is missing and does nothing. Main thread only.
class ScreensLobbyServices : public LobbyServices
{
public:
    /// The main camera's lens over the lobby: field of view (degrees), near and far planes (metres). The battle's
    /// views leave their own lens on the camera.
    static constexpr float kLobbyCameraFieldOfView = 50.0f;
    static constexpr float kLobbyCameraNearPlane = 0.3f;
    static constexpr float kLobbyCameraFarPlane = 600.0f;
    /// Gives `camera` the lobby's lens.
    static void ApplyLobbyLens(engine::Camera& camera);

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
    void OpenGamePage() override { Missing("OpenGamePage", "the battle HUD"); }
    void CloseGamePage() override { Missing("CloseGamePage", "the battle HUD"); }
    void OpenGameResultWindow(bool won) override { Missing("OpenGameResultWindow", "the result window"); }
    void OpenOfferResultWindow(bool won) override { Missing("OpenOfferResultWindow", "the bounty result window"); }
    /// PreviewCtrl::Init.
    void InitPreview() override;
    /// PreviewCtrl::Dispose.
    void DisposePreview() override;
    /// StagePreviewCtrl::Init.
    void InitStagePreview() override;
    /// Gives the main camera (the battle's camera rig) the lobby's lens, then StagePreviewCtrl::SetStagePreview.
    void SetStagePreview() override;
    /// StagePreviewCtrl::Dispse.
    void DisposeStagePreview() override;
    void InitSnipeGuide() override { Missing("InitSnipeGuide", "the sniper tutorial"); }
    void DisposeSnipeGuide() override { Missing("DisposeSnipeGuide", "the sniper tutorial"); }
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
