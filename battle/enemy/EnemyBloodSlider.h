#pragma once

#include "engine/base/Fields.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class Slider;
class Transform;
} // namespace engine

namespace Tarnwood {

/// An enemy's health bar ("Prefabs/Models/Enemy/EnemyBloodSlider"): a world-space slider above the head, shown on
/// every hit and hidden `_hideDelay` seconds after the last one. Its fill slides towards the health left at
/// `_speed` (a fraction of the gap a second); facing the camera, it turns with it and grows with the distance
/// (`_baseDis` metres give scale 1, within `_scaleRange`), so it reads the same near and far. A bar whose maximum is
/// 0 shows empty.
class EnemyBloodSlider : public engine::Behaviour
{
public:
    /// A new life: the maximum, a full bar, hidden; the main camera to face.
    void Init(float maxBlood);
    /// Shows the bar with `currentBlood` left.
    void Show(float currentBlood);
    /// Hides the bar, its fill at the health left.
    void Hide();

    /// The stay time and the fill's slide.
    void Update() override;
    /// The turn to the camera and the scale by distance.
    void LateUpdate() override;

    /// The fill shown now and the one it slides to (fractions of the maximum).
    float CurrentValue() const { return _currentValue; }
    float TargetValue() const { return _targetValue; }
    /// Seconds since the last Show.
    float StayTime() const { return _currentStayTime; }
    /// Whether the bar is shown.
    bool IsShown() const;

    ENGINE_FIELDS_DERIVED(EnemyBloodSlider, engine::Behaviour, _faceCam, _bloodSlider, _hideDelay, _speed, _baseDis,
                          _scaleRange)

private:
    void WriteSlider(float value);

    bool _faceCam = true;
    engine::Ref<engine::Slider> _bloodSlider;
    float _hideDelay = 2.0f;
    float _speed = 1.0f;
    float _baseDis = 10.0f;
    engine::Vector2 _scaleRange = engine::Vector2(0.2f, 2.0f);
    float _maxBlood = 0.0f;
    float _targetValue = 1.0f;
    float _currentValue = 1.0f;
    float _currentStayTime = 0.0f;
    engine::Ref<engine::Transform> _camTrans;
};

} // namespace Tarnwood
