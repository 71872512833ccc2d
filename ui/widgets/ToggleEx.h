#pragma once

#include "engine/base/Color.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class GameObject;
class Graphic;
class RectTransform;
class Toggle;
} // namespace engine

/// A graphic coloured by a toggle's state.
struct ColorGraphic
{
    /// The graphic (may be absent).
    engine::Ref<engine::Graphic> graphic;
    /// Its colour while the toggle is on.
    engine::Color activeColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    /// Its colour while the toggle is off.
    engine::Color unactiveColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);

    /// Gives the graphic the colour of the state.
    void SetColor(bool isOn) const;

    ENGINE_FIELDS(ColorGraphic, graphic, activeColor, unactiveColor)
};

/// Two objects switched by a toggle's state: one shown while on, the other while off.
struct GoActive
{
    /// Shown exactly while the toggle is on (may be absent).
    engine::Ref<engine::GameObject> activeGo;
    /// Shown exactly while the toggle is off (may be absent).
    engine::Ref<engine::GameObject> unactiveGo;

    /// Shows the object of the state and hides the other.
    void SetColor(bool isOn) const;

    ENGINE_FIELDS(GoActive, activeGo, unactiveGo)
};

/// A rectangle whose size follows a toggle's state, changing over 0.3 s of real time.
struct TransformWH
{
    /// Seconds of real time the size takes to change.
    static constexpr float kDuration = 0.3f;

    /// The rectangle (may be absent).
    engine::Ref<engine::RectTransform> rectTransform;
    /// Its size while the toggle is on.
    engine::Vector2 activeWH;
    /// Its size while the toggle is off.
    engine::Vector2 unactiveWH;

    /// Starts the change towards the size of the state (a change still running is dropped).
    void SetColor(bool isOn);

    ENGINE_FIELDS(TransformWH, rectTransform, activeWH, unactiveWH)

private:
    engine::tween::Tween tween_;
};

/// Dresses a toggle: recolours graphics, switches objects and resizes rectangles with its state. On its own it
/// follows the toggle on the same object from creation; a controlled one is driven by its owner, who calls
/// OnToggleValueChange with the state to show.
class ToggleEx : public engine::Behaviour
{
public:
    /// Graphics recoloured by the state.
    std::vector<ColorGraphic> _colorGraphics;
    /// Objects switched by the state.
    std::vector<GoActive> _goActives;
    /// Rectangles resized by the state.
    std::vector<TransformWH> _goWHs;
    /// Whether the owner drives it instead of the toggle.
    bool _isControlled = false;

    /// Unless controlled: follows the toggle on the same object and shows its state at once.
    void Awake() override;
    /// Stops following the toggle.
    void OnDestroy() override;

    /// Shows `isOn`: the colours, then the objects, then the sizes, each list in order.
    void OnToggleValueChange(bool isOn);

    ENGINE_FIELDS_DERIVED(ToggleEx, engine::Behaviour, _colorGraphics, _goActives, _goWHs, _isControlled)

private:
    engine::Ref<engine::Toggle> _toggle;
};
