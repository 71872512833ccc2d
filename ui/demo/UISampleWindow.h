#pragma once

#include "engine/scene/Ref.h"
#include "ui/panels/UIWindow.h"

#include <any>

namespace engine {
class RectTransform;
}

/// The sample window of the screen framework's demo: a reward panel over a dim backdrop that scales in as the
/// lobby's windows do (quintic ease-out, 0.375 s).
class UISampleWindow : public UIWindow
{
public:
    /// Resource path of its template.
    static constexpr const char* kPath = "Prefabs/UI/Sample/UISampleWindow";

    /// The panel that scales in.
    engine::Ref<engine::RectTransform> _bg;

    /// Adds the scale-in to the open animations and lets the close cross and the OK button close the window.
    void Awake() override;
    /// Nothing to set up per opening.
    void InitWindow(const std::any& arg) override {}

    ENGINE_FIELDS_DERIVED(UISampleWindow, UIWindow, _bg)

private:
    void CloseSelf();
};
