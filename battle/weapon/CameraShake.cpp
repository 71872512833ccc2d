/*
 * Turns a shot into a small per-frame view offset. Init must come first, as it supplies the times,
 * the curve and the seed; StartShootShake then rewinds the clock, and Update rewrites the offset
 * until the kick's time is over.
 */
#include "battle/weapon/CameraShake.h"

#include "engine/base/Mathf.h"
#include "engine/base/Random.h"
#include "engine/scene/Time.h"
#include "game/config/rows/WeaponConfig.h"

namespace Tarnwood {

void CameraShake::Init(const WeaponConfig& config, const engine::AnimationCurve& shootCurve)
{
    _frequency = config.frequency;
    _amplitude = config.amplitude;
    _maxOffset = config.shakeOffset;
    _shakeTime = config.shakeTime;
    _offsetCurve = shootCurve;
    _seed = engine::Random::Value();
    _enableShootShake = false;
    _offsetTime = _shakeTime * 0.5f;
}

void CameraShake::StartShootShake()
{
    _currentShakeTime = 0.0f;
    _currentOffsetValue = 0.0f;
    _enableShootShake = true;
    _cameraShootShakeOffset = engine::Vector3::zero;
}

void CameraShake::Update(float deltaTime)
{
    if (!_enableShootShake) {
        return;
    }
    _currentShakeTime += deltaTime;
    float delta = 0.0f;
    if (_currentShakeTime <= _offsetTime && _offsetTime > 0.0f) {
        const float value = _maxOffset * _offsetCurve.Evaluate(_currentShakeTime / _offsetTime);
        // The curve gives an absolute pitch, so the last value is taken off: with a largest offset
        // of 0.5, curve values of 0.4 and then 1 give 0.2 and 0.5, hence x of -0.2 and then -0.3.
        delta = value - _currentOffsetValue;
        _currentOffsetValue = value;
    }
    _cameraShootShakeOffset.x = -delta;
    if (_currentShakeTime >= _shakeTime) {
        _enableShootShake = false;
        // Later Updates return early, so a roll left here would stay in the offset.
        _cameraShootShakeOffset.z = 0.0f;
    } else {
        _cameraShootShakeOffset.z =
            _amplitude * (2.0f * engine::Mathf::PerlinNoise(_seed, engine::Time::GameTime() * _frequency) - 1.0f);
    }
}

} // namespace Tarnwood
