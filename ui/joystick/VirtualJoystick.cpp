/*
 * Turns a pointer drag or the W, A, S and D keys into an axis of length at most 1, moves the knob
 * to match and reports it through onPress and onValueChange. Drag and keys exclude each other:
 * whichever begins control keeps it until EndControl. Input goes through SetAxis, which may raise
 * the event itself; dontCallEvent marks that a frame's value has been dealt with, so that
 * LateUpdate does not send it twice. LateUpdate also reads the keys, springs a released stick back
 * and clears the flag last.
 */
#include "ui/joystick/VirtualJoystick.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventSystem.h"

#include <algorithm>

namespace {

const auto kRegistration = engine::RegisterComponent<VirtualJoystick, engine::Behaviour>("VirtualJoystick");

// True when the two share at least one bit, so None matches nothing.
bool HasFlag(EventModifiers set, EventModifiers flag)
{
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

} // namespace

void VirtualJoystick::SetJoystickGroup(engine::RectTransform* value)
{
    _joystickGroup = value;
    // Drops the cached rectangle so that ReferenceRect picks the new group on its next use.
    _rectTransform.Reset();
}

void VirtualJoystick::SetJoystickGraphic(engine::RectTransform* value)
{
    _joystickGraphic = value;
    // Puts the new knob at the current axis at once instead of at the next input.
    SetAxis(_axis);
}

// Resolved on first use and then cached: the group when there is one, else this object's own
// rectangle.
engine::RectTransform* VirtualJoystick::ReferenceRect()
{
    if (!_rectTransform) {
        _rectTransform = _joystickGroup ? _joystickGroup.Get() : GetGameObject()->GetRectTransform();
    }
    return _rectTransform.Get();
}

// An axis no longer than the dead zone counts as zero; a longer one is scaled by the curve at its
// length. The dead zone is not subtracted: with a zone of 0.2, a length of 0.14 gives zero, while
// 0.3 goes to the curve as 0.3.
engine::Vector2 VirtualJoystick::JoystickAxis() const
{
    engine::Vector2 v = _axis;
    const float length = v.Magnitude();
    if (length <= _deadZone) {
        v = engine::Vector2::zero;
    }
    return v * outputCurve.Evaluate(v.Magnitude());
}

void VirtualJoystick::SetAxis(engine::Vector2 axis)
{
    // Longer input is cut to the unit circle, so (1, 1) becomes about (0.71, 0.71) and diagonals
    // are no stronger than straight moves.
    if (axis.SqrMagnitude() > 1.0f) {
        axis = axis.Normalized();
    }
    _axis = axis;
    if (!dontCallEvent) {
        onValueChange.Invoke(JoystickAxis());
    }
    if (engine::RectTransform* knob = _joystickGraphic.Get()) {
        float reach = 0.0f;
        if (engine::RectTransform* reference = ReferenceRect()) {
            const engine::Rect r = reference->GetRect();
            // Half the longer side serves both directions: in a 200 by 100 rectangle the reach is
            // 100, and the axis (0.6, 0.8) puts the knob at (60, 80).
            reach = std::max(r.width, r.height) * 0.5f;
        }
        knob->SetLocalPosition({_axis.x * reach, _axis.y * reach, 0.0f});
    }
}

void VirtualJoystick::SetHotkey(engine::KeyCode left, engine::KeyCode up, engine::KeyCode right, engine::KeyCode down,
                                EventModifiers modifier)
{
    _hotkeyLeft = left;
    _hotkeyUp = up;
    _hotkeyRight = right;
    _hotkeyDown = down;
    _hotkeyModifier = modifier;
}

void VirtualJoystick::OnDeselect()
{
    _isDragging = false;
    _isControlledByHotkey = false;
}

// Announces the press and, with auto-hide, swaps the resting graphic for the live group.
void VirtualJoystick::BeginControl(ControlType type)
{
    if (type == ControlType::ByDrag) {
        _isDragging = true;
    } else {
        _isControlledByHotkey = true;
    }
    onPress.Invoke(true);
    if (_isAutoHide) {
        if (engine::RectTransform* group = _joystickGroup.Get()) {
            group->GetGameObject()->SetActive(true);
            if (engine::RectTransform* back = _joystickBackUI.Get()) {
                back->GetGameObject()->SetActive(false);
            }
        }
    }
}

// Releases both kinds of control but leaves the axis alone, so that LateUpdate can spring it back.
// It raises onPress(false) even when nothing was held, as happens from OnEnable and OnDisable.
void VirtualJoystick::EndControl()
{
    _isDragging = false;
    _isControlledByHotkey = false;
    onPress.Invoke(false);
    if (_isAutoHide) {
        if (engine::RectTransform* group = _joystickGroup.Get()) {
            group->GetGameObject()->SetActive(false);
            if (engine::RectTransform* back = _joystickBackUI.Get()) {
                // Returns a group that was relocated to a press to its resting place.
                group->SetLocalPosition(back->LocalPosition());
                back->GetGameObject()->SetActive(true);
            }
        }
    }
}

void VirtualJoystick::OnPointerDown(engine::PointerEventData& eventData)
{
    // While the stick is controlled, a second finger is ignored.
    if (!IsActiveAndEnabled() || _IsControlled()) {
        return;
    }
    engine::Camera* camera = eventData.PressEventCamera();
    const engine::Vector3 screen(eventData.position.x, eventData.position.y, 0.0f);
    // Done before the axis is computed, so with the group as reference the press is measured from
    // its new place.
    if (_isRelocation) {
        if (engine::RectTransform* group = _joystickGroup.Get()) {
            // Without a camera the screen position itself is used as the world position.
            const engine::Vector3 world = camera != nullptr ? camera->ScreenToWorldPoint(screen) : screen;
            engine::Transform* parent = group->Parent();
            group->SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(world) : world);
        }
    }
    if (engine::EventSystem* events = eventData.GetEventSystem()) {
        events->SetSelectedGameObject(GetGameObject(), &eventData);
    }
    if (engine::RectTransform* reference = ReferenceRect()) {
        engine::Vector2 local;
        if (camera != nullptr) {
            engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(reference, eventData.position, camera,
                                                                             local);
        } else {
            const engine::Vector3 p = reference->InverseTransformPoint(screen);
            local = {p.x, p.y};
        }
        const engine::Rect r = reference->GetRect();
        // An empty rectangle is left out, as it would divide by zero. In one 200 wide, a local x
        // of 50 gives 0.5.
        if (r.width > 0.0f && r.height > 0.0f) {
            SetAxis({local.x / (r.width / 2.0f), local.y / (r.height / 2.0f)});
        }
    }
    // Set after SetAxis, which has just raised the event, so LateUpdate does not repeat the same
    // value this frame.
    dontCallEvent = true;
    _draggingPointerId = eventData.pointerId;
    BeginControl(ControlType::ByDrag);
}

void VirtualJoystick::OnPointerUp(engine::PointerEventData& eventData)
{
    if (_isDragging && !_isControlledByHotkey && eventData.pointerId == _draggingPointerId) {
        EndControl();
    }
}

void VirtualJoystick::OnInitializePotentialDrag(engine::PointerEventData& eventData)
{
    if (IsActiveAndEnabled()) {
        // Lets the drag begin with the first movement, so small motions reach the stick.
        eventData.useDragThreshold = false;
    }
}

void VirtualJoystick::OnDrag(engine::PointerEventData& eventData)
{
    // Only the pointer that pressed the stick may move it.
    if (!_isDragging || _isControlledByHotkey || eventData.pointerId != _draggingPointerId) {
        return;
    }
    engine::RectTransform* rect = _joystickGroup ? _joystickGroup.Get() : ReferenceRect();
    if (rect == nullptr) {
        return;
    }
    engine::Vector2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, eventData.position,
                                                                          eventData.PressEventCamera(), local)) {
        return;
    }
    const engine::Rect r = rect->GetRect();
    if (r.width > 0.0f && r.height > 0.0f) {
        SetAxis({local.x / (r.width / 2.0f), local.y / (r.height / 2.0f)});
    }
    dontCallEvent = true;
}

void VirtualJoystick::OnEnable()
{
    EndControl();
}

void VirtualJoystick::OnDisable()
{
    EndControl();
}

bool VirtualJoystick::Held(engine::KeyCode key)
{
    return key != engine::KeyCode::None && engine::Input::GetKey(key);
}

// Each modifier asked for must be held, on either side of the keyboard: Control with Shift needs
// both. Other modifiers held as well do not matter.
bool VirtualJoystick::CheckKeyMofidier() const
{
    if (_hotkeyModifier == EventModifiers::None) {
        return true;
    }
    using engine::KeyCode;
    if (HasFlag(_hotkeyModifier, EventModifiers::Control) &&
        !(engine::Input::GetKey(KeyCode::LeftControl) || engine::Input::GetKey(KeyCode::RightControl))) {
        return false;
    }
    if (HasFlag(_hotkeyModifier, EventModifiers::Alt) &&
        !(engine::Input::GetKey(KeyCode::LeftAlt) || engine::Input::GetKey(KeyCode::RightAlt))) {
        return false;
    }
    if (HasFlag(_hotkeyModifier, EventModifiers::Shift) &&
        !(engine::Input::GetKey(KeyCode::LeftShift) || engine::Input::GetKey(KeyCode::RightShift))) {
        return false;
    }
    return true;
}

void VirtualJoystick::UpdateKeys()
{
    SetHotkey(engine::KeyCode::A, engine::KeyCode::W, engine::KeyCode::D, engine::KeyCode::S, EventModifiers::None);
    // A running drag takes precedence over the keys.
    if (_isDragging || !CheckKeyMofidier()) {
        return;
    }
    const float l = Held(_hotkeyLeft) ? 1.0f : 0.0f;
    const float u = Held(_hotkeyUp) ? 1.0f : 0.0f;
    const float r = Held(_hotkeyRight) ? 1.0f : 0.0f;
    const float d = Held(_hotkeyDown) ? 1.0f : 0.0f;
    const bool any = l + u + r + d > 0.0f;
    if (_isControlledByHotkey) {
        if (any) {
            // Opposite keys cancel out: A with D gives x 0 but keeps control, as a key is still
            // held.
            SetAxis({r - l, u - d});
            dontCallEvent = true;
        } else {
            EndControl();
            // Set before SetAxis, unlike elsewhere, so the jump to zero raises no onValueChange;
            // listeners learn of the release from onPress(false).
            dontCallEvent = true;
            SetAxis(engine::Vector2::zero);
        }
    } else if (any) {
        // Control begins first, so onPress(true) comes before the first value.
        BeginControl(ControlType::ByHotkey);
        SetAxis({r - l, u - d});
        dontCallEvent = true;
    }
}

void VirtualJoystick::LateUpdate()
{
    UpdateKeys();
    // A stick held still is reported again each frame, so listeners may act on the event alone.
    if (_IsControlled() && !dontCallEvent) {
        onValueChange.Invoke(JoystickAxis());
    }
    if (!_IsControlled() && _axis.SqrMagnitude() >= 1e-10f) {
        // Shrinks the axis by a share of itself on unscaled time. With a spring of 10 and a frame
        // of 0.02 s, a length of 1 becomes 0.8, then 0.64.
        engine::Vector2 a = _axis - _axis * engine::Time::UnscaledDeltaTime() * _spring;
        // Ends the decay at a length of 0.01, since shrinking by a share would only creep towards
        // zero.
        if (a.SqrMagnitude() <= 1e-4f) {
            a = engine::Vector2::zero;
        }
        SetAxis(a);
    }
    dontCallEvent = false;
}
