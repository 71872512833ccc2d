#pragma once

#include "engine/base/AnimationCurve.h"
#include "engine/base/Vector3.h"

namespace Tarnwood {

struct WeaponConfig;

/// The kick of the first-person view after a shot: the pitch jumps up along the shoot curve over the first half of
/// the kick (x, the change of this frame only, so that the character's own pitch is not moved for good) and the view
/// rolls with Perlin noise (z) until the kick ends. The character adds the offset to its camera root's angles every
/// frame after all ordinary frame work.
class CameraShake
{
public:
    /// Takes the weapon's kick values (frequency and amplitude of the roll, the largest pitch offset, the kick's
    /// length in seconds) and the curve of the pitch kick over its first half, with a fresh noise seed.
    void Init(const WeaponConfig& config, const engine::AnimationCurve& shootCurve);
    /// Starts a kick from rest.
    void StartShootShake();
    /// Advances the kick by `deltaTime` seconds (game time); nothing while none runs.
    void Update(float deltaTime);

    /// This frame's offset: x the pitch change, y 0, z the roll.
    const engine::Vector3& CameraShootShakeOffset() const { return _cameraShootShakeOffset; }
    /// Whether a kick runs.
    bool Enabled() const { return _enableShootShake; }

private:
    engine::Vector3 _cameraShootShakeOffset;
    float _frequency = 100.0f;
    float _amplitude = 1.0f;
    float _maxOffset = 0.5f;
    float _shakeTime = 0.3f;
    engine::AnimationCurve _offsetCurve;
    float _seed = 0.0f;
    float _currentShakeTime = 0.0f;
    float _currentOffsetValue = 0.0f;
    float _offsetTime = 0.0f;
    bool _enableShootShake = false;
};

} // namespace Tarnwood
