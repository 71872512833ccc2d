#pragma once

#include "engine/base/AnimationCurve.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Event.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector2.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Ref.h"
#include "engine/ui/events/EventInterfaces.h"

/// How a joystick is held.
enum class ControlType
{
    ByDrag = 0,
    ByHotkey = 1,
};
ENGINE_ENUM_NAMES(ControlType, ByDrag, ByHotkey)

/// Modifier keys a hotkey needs held (flags).
enum class EventModifiers
{
    None = 0,
    Shift = 1,
    Control = 2,
    Alt = 4,
};
ENGINE_ENUM_NAMES(EventModifiers, None, Shift, Control, Alt)

/// The output axis of a joystick.
using JoystickMoveEvent = engine::Event<engine::Vector2>;
/// A joystick pressed (true) or released (false).
using JoystickPressEvent = engine::Event<bool>;

/// An on-screen joystick: pressed inside its area and dragged, it reports an axis of length at most 1, zero inside
/// the dead zone and shaped by `outputCurve`, once a frame while held; W, A, S and D drive it too. Released, the axis
/// springs back to the centre at `_spring` per second of real time. With `_isRelocation` the stick group moves under
/// the press; with `_isAutoHide` the group shows only while held and the back picture only while idle. Held by one
/// means (a finger or the keys), it ignores the other; a second finger does not disturb the first. Main thread only.
///
/// Frame by frame: pointer events arrive with the event system (before the behaviours' updates); in LateUpdate the
/// keys are read, a held stick reports its axis unless a pointer event already did this frame, and a released one
/// springs back.
class VirtualJoystick : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IInitializePotentialDragHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler
{
public:
    /// The output axis, every frame while held and whenever the axis changes.
    JoystickMoveEvent onValueChange;
    /// True on press, false on release.
    JoystickPressEvent onPress;

    // --- properties ---
    /// Whether the stick group moves to the press point.
    bool IsRelocation() const { return _isRelocation; }
    void SetIsRelocation(bool value) { _isRelocation = value; }
    /// Whether the group shows only while held.
    bool IsAutoHide() const { return _isAutoHide; }
    void SetIsAutoHide(bool value) { _isAutoHide = value; }
    /// The movable group (base and knob).
    engine::RectTransform* JoystickGroup() const { return _joystickGroup.Get(); }
    void SetJoystickGroup(engine::RectTransform* value);
    /// The knob; setting it also places it.
    engine::RectTransform* JoystickGraphic() const { return _joystickGraphic.Get(); }
    void SetJoystickGraphic(engine::RectTransform* value);
    /// The idle picture, whose place is the group's rest place.
    engine::RectTransform* JoystickBack() const { return _joystickBackUI.Get(); }
    void SetJoystickBack(engine::RectTransform* value) { _joystickBackUI = value; }
    /// Return speed per second.
    float Spring() const { return _spring; }
    void SetSpring(float value) { _spring = value; }
    /// Axis length at or below which the output is zero.
    float DeadZone() const { return _deadZone; }
    void SetDeadZone(float value) { _deadZone = value; }
    /// Whether a finger or the keys hold it.
    bool IsPressed() const { return _IsControlled(); }
    /// Whether a finger or the keys hold it.
    bool _IsControlled() const { return _isDragging || _isControlledByHotkey; }
    /// The output axis.
    engine::Vector2 JoystickAxis() const;
    /// Sets the raw axis (SetAxis).
    void SetJoystickAxis(engine::Vector2 axis) { SetAxis(axis); }
    /// The raw axis (length at most 1).
    engine::Vector2 RawAxis() const { return _axis; }

    /// Stores the axis (cut to length 1), reports the output unless already reported this frame, places the knob.
    void SetAxis(engine::Vector2 axis);
    /// Stores hotkeys (the frame's key reading puts back W, A, S, D without modifier).
    void SetHotkey(engine::KeyCode left, engine::KeyCode up, engine::KeyCode right, engine::KeyCode down,
                   EventModifiers modifier);
    /// Clears both control flags without raising events.
    void OnDeselect();

    // --- pointer handlers ---
    /// Takes hold (unless held already): relocates the group, selects the stick, sets the axis from the press.
    void OnPointerDown(engine::PointerEventData& eventData) override;
    /// Lets go when the holding pointer goes up.
    void OnPointerUp(engine::PointerEventData& eventData) override;
    /// Drags at once, without the event system's threshold.
    void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
    /// Nothing.
    void OnBeginDrag(engine::PointerEventData& eventData) override {}
    /// Nothing.
    void OnEndDrag(engine::PointerEventData& eventData) override {}
    /// Sets the axis from the holding pointer's place in the group (or the area).
    void OnDrag(engine::PointerEventData& eventData) override;

    /// Ends any control.
    void OnEnable() override;
    /// Ends any control.
    void OnDisable() override;
    /// Keys, the repeat report and the spring.
    void LateUpdate() override;

    ENGINE_FIELDS_DERIVED(VirtualJoystick, engine::Behaviour, _isRelocation, _isAutoHide, _joystickGroup,
                          _joystickGraphic, _joystickBackUI, _axis, _spring, _deadZone, outputCurve)

    bool _isRelocation = false;
    bool _isAutoHide = false;
    engine::Ref<engine::RectTransform> _joystickGroup;
    engine::Ref<engine::RectTransform> _joystickGraphic;
    engine::Ref<engine::RectTransform> _joystickBackUI;
    engine::Vector2 _axis;
    float _spring = 25.0f;
    float _deadZone = 0.1f;
    /// Output scale by axis length.
    engine::AnimationCurve outputCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

private:
    engine::RectTransform* ReferenceRect();
    void BeginControl(ControlType type);
    void EndControl();
    void UpdateKeys();
    bool CheckKeyMofidier() const;
    static bool Held(engine::KeyCode key);

    engine::Ref<engine::RectTransform> _rectTransform;
    bool _isDragging = false;
    int _draggingPointerId = 0;
    bool _isControlledByHotkey = false;
    bool dontCallEvent = false;
    engine::KeyCode _hotkeyLeft = engine::KeyCode::A;
    engine::KeyCode _hotkeyUp = engine::KeyCode::W;
    engine::KeyCode _hotkeyRight = engine::KeyCode::D;
    engine::KeyCode _hotkeyDown = engine::KeyCode::S;
    EventModifiers _hotkeyModifier = EventModifiers::None;
};
