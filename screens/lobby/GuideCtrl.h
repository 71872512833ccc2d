#pragma once

#include "core/base/MonoSingleton.h"
#include "core/types/GameTypes.h"
#include "engine/base/Action.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}

namespace Tarnwood {

class UIGuideWindow;

/// The tutorial's spotlight: shows one step at a time as the pooled window UIGuideWindow over the whole screen,
/// with a hole at the step's control, the step's hint and a bobbing finger. A scene-object singleton kept across
/// scene loads.
///
/// The rule every screen follows for a step at one of its controls:
///   1. raise the control above the window: GetOrAddComponent<UIDepth>()->SetSortingOrder(kRaisedOrder);
///   2. GuideClick(control, step, maskSize, true, {}) (usually from a 0.1 to 0.5 s timer on unscaled time);
///   3. when the control is used: EndStepAt(control, step) removes the raise, closes the window and, when the step
///      is the one shown last (CurGuideType), completes it with its end event (PlayerMgr::OverGuideType(step, true)).
/// A mask size of 20 rings a button of the lobby, 30 a large button or a box slot, 50 a weapon card.
class GuideCtrl : public MonoSingleton<GuideCtrl>
{
public:
    /// The sorting order a control is raised to, above the spotlight.
    static constexpr int kRaisedOrder = 51;
    /// The sorting order of the finger, above the raised control.
    static constexpr int kFingerOrder = 55;

    /// Shows `type` at `btn`: remembers it as CurGuideType, takes the window from the pool on first use (under the
    /// UI effect root), fills it (UIGuideWindow::InitClickData) and sends the analytics "guide" with "join" = the
    /// step number followed by one blank.
    void GuideClick(engine::Transform* btn, GuideType type, float maskSize, bool isNeedFinger,
                    engine::Action<> callback);
    /// Hides the window; nothing before the first step was shown.
    void CloseGuideWindow();
    /// The step shown last (None before any; never reset).
    GuideType CurGuideType() const { return _curGuideType; }
    /// The window, once created.
    UIGuideWindow* GuideWindow() const { return _guideWin.Get(); }

    /// Ends a step at its control: removes the control's raise, closes the window, and completes `type` with its
    /// end event when it is CurGuideType. Answers whether it completed the step.
    bool EndStepAt(engine::Transform* btn, GuideType type);
    /// Raises `control` above the spotlight (a UIDepth with sorting order 51, added when missing).
    static void RaiseControl(engine::Transform* control);
    /// Removes the raise of `control` (UIDepth::RemoveAll, then the component goes); nothing when it has none.
    static void LowerControl(engine::Transform* control);

    /// Where the spotlight points at a control: the centre of its rectangle in world space (its position when it has
    /// no rectangle), whatever its pivot.
    static engine::Vector3 WorldCentre(engine::Transform* control);

    /// The finger's bobbing: kills the sequence held in `sequence`, then from `target`'s local position p moves it
    /// to p + (-10, 20) in 0.25 s and to p + (10, -20) in 0.45 s (quartic ease-out), restarting forever on unscaled
    /// time. Screens that bob a finger of their own keep their own sequence field.
    static void StartFingerBobbing(engine::Transform* target, engine::tween::Sequence& sequence);

    ENGINE_FIELDS_INHERIT(GuideCtrl, engine::Behaviour)

private:
    engine::Ref<UIGuideWindow> _guideWin;
    GuideType _curGuideType = GuideType::None;
};

} // namespace Tarnwood
