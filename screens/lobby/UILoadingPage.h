#pragma once

#include "engine/base/Fields.h"
#include "ui/panels/UIPage.h"

#include <any>
#include <memory>

namespace engine {
class AsyncOperation;
}

namespace Tarnwood {

/// The full-screen page shown while a scene loads (template "Prefabs/UI/UILoadingPage/UILoadingPage"). Each
/// opening loads the scene GameCtrl names next, as the only scene; the procedures poll OnUpdate every frame and
/// close the page once IsLoadingComplete: the load has reported back and at least 0.5 s of game time have passed
/// since it started. A load that never reports back leaves the page open.
class UILoadingPage : public UIPage
{
public:
    /// Seconds of game time the page stays at least.
    float _minLoadTime = 0.5f;

    /// Clears the completion, starts loading GameCtrl::NextSceneName and notes the game time.
    void InitPage(const std::any& args) override;
    /// Sets IsLoadingComplete once the load is done and the minimum time has passed.
    void OnUpdate();

    /// The load has reported back and the page has shown for its minimum time.
    bool IsLoadingComplete() const { return _isLoadingComplete; }
    /// Sets the completion.
    void SetIsLoadingComplete(bool value) { _isLoadingComplete = value; }
    /// The running load (null before the first opening).
    const std::shared_ptr<engine::AsyncOperation>& AsyncOperation() const { return _async; }

    ENGINE_FIELDS_DERIVED(UILoadingPage, UIPage, _minLoadTime)

private:
    std::shared_ptr<engine::AsyncOperation> _async;
    float _startLoadTime = 0.0f;
    bool _loadingEnd = false;
    bool _isLoadingComplete = false;
    // Grows with every opening, so that the report of an earlier load never completes a later one.
    int _loadSerial = 0;
};

} // namespace Tarnwood
