#pragma once

#include "game/services/LobbyServices.h"

#include <memory>

namespace engine {
class AsyncOperation;
} // namespace engine

namespace app {

/// The lobby's screens until they are built: a loading page that loads the game controller's next scene and
/// reports completion once the load is done and at least 0.5 s of game time have passed since it opened; every
/// other page, window and preview is empty. The screen code replaces this, operation by operation.
class StandInLobbyServices : public Tarnwood::LobbyServices
{
public:
    /// Seconds of game time a loading page stays at least.
    static constexpr float kMinimumLoadingTime = 0.5f;

    void OpenLoadingPage() override;
    void UpdateLoadingPage() override;
    bool IsLoadingComplete() override { return _isLoadingComplete; }
    void CloseLoadingPage() override;

    void OpenMainPage() override;
    void CloseMainPage() override {}
    void OpenGamePage() override {}
    void CloseGamePage() override {}
    void OpenGameResultWindow(bool won) override;
    void OpenOfferResultWindow(bool won) override;

    void InitPreview() override {}
    void DisposePreview() override {}
    void InitStagePreview() override {}
    /// Puts the main camera where the lobby's backdrop is framed.
    void SetStagePreview() override;
    void DisposeStagePreview() override {}
    void InitSnipeGuide() override {}
    void DisposeSnipeGuide() override {}
    void InitRedDots() override {}
    Tarnwood::GuideType CurGuideType() override { return Tarnwood::GuideType::None; }

private:
    std::shared_ptr<engine::AsyncOperation> _load;
    float _openedAt = 0.0f;
    bool _isLoadingComplete = false;
};

} // namespace app
