#pragma once

#include "core/base/Singleton.h"
#include "engine/scene/Ref.h"

namespace Tarnwood {

class UISnipeModeGuide;

/// Decides whether the sniper tutorial runs and makes its overlay (UISnipeModeGuide). The launch decides once
/// (Init); the battle HUD of a sniper stage starts the overlay when ShouldStartGuide holds; the first release ends
/// the tutorial for good; leaving a sniper battle disposes the overlay and decides again. Main thread only.
class SnipeGuideCtrl : public Singleton<SnipeGuideCtrl>
{
public:
    /// Decides ShouldStartGuide (step 304 not complete) and, when it holds, resets the steps 301 to 304.
    void Init() override;
    /// Makes the overlay under the UI's effect root and starts its press step.
    void StartGuide();
    /// The overlay's last step ended: the tutorial does not start again in this battle.
    void OnLastStepEnd();
    /// Leaving a battle: a running overlay goes, then Init's decision and reset run again.
    void Dispose();
    /// Resets the steps 301 to 304 while the tutorial is due.
    void ResetStep();

    /// Whether the next sniper battle starts the tutorial.
    bool ShouldStartGuide() const { return _shouldStartGuide; }
    /// The running overlay, or null.
    UISnipeModeGuide* Guide() const { return _guide.Get(); }

private:
    friend class Singleton<SnipeGuideCtrl>;
    SnipeGuideCtrl() = default;

    engine::Ref<UISnipeModeGuide> _guide;
    bool _shouldStartGuide = false;
};

} // namespace Tarnwood
