#pragma once

#include "battle/weapon/ShootableProp.h"
#include "core/events/EventArgs.h"
#include "engine/base/Fields.h"

#include <array>
#include <vector>

namespace engine {
class Collider;
} // namespace engine

namespace Tarnwood {

/// An explosive prop of a stage scene, with its own collider on "Explosive": on the stages of `StageIdArray` (the
/// stage being played) it can be shot from the start of wave `WaveIndex` (0-based) on; a shot sets it off, and its
/// blast hits every bone collider of the living enemies and the boss within `ExplosionRadius` once (damage `Damage`,
/// an outward push of `Force`). A prop without a stage list is switched off at start. Main thread only.
class Explosive : public ShootableProp
{
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// The blast (a bullet's strike).
    void Hit() override;

    /// Whether the prop works on the stage being played.
    bool Active() const { return _active; }
    /// Bone colliders hit by the last blast.
    int LastBlastCount() const { return _lastBlastCount; }

    std::vector<int> StageIdArray;
    int WaveIndex = 0;
    float ExplosionRadius = 3.0f;
    float Damage = 50.0f;
    float Force = 50.0f;

    ENGINE_FIELDS_DERIVED(Explosive, ShootableProp, StageIdArray, WaveIndex, ExplosionRadius, Damage, Force)

private:
    void OnStartWave(const BaseEventArgs& args);
    void SetColliderEnabled(bool enabled);

    std::array<engine::Collider*, 500> _hitResult{};
    bool _active = false;
    bool _listening = false;
    int _lastBlastCount = 0;
};

} // namespace Tarnwood
