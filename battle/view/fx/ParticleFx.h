#pragma once

#include "core/update/TimerEvent.h"
#include "engine/base/Action.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {
class ParticleSystem;
} // namespace engine

namespace Tarnwood {

/// A pooled particle effect in the 3D scene (muzzle flash, blood, explosions). The caller takes it from the pool and
/// places it; Play starts every particle system under it and, `_duration` seconds of real time later, calls the
/// destroy callback and gives the effect back to the pool. Dispose gives it back at once without the callback.
class ParticleFx : public engine::Behaviour
{
public:
    /// Collects the particle systems under the object.
    void Awake() override;
    /// Ends the timer; nothing more is called.
    void OnDestroy() override;

    /// Plays the particle systems and starts the end timer (a running one is replaced).
    void Play(engine::Action<> destroyCallback = {});
    /// Ends the timer without the callback and gives the effect back to the pool.
    void Dispose();

    /// Seconds of real time the effect lives.
    float Duration() const { return _duration; }
    /// Whether the end timer runs.
    bool IsPlaying() const { return _timer.Enable(); }
    /// The particle systems under the object.
    const std::vector<engine::Ref<engine::ParticleSystem>>& Particles() const { return particles; }

    ENGINE_FIELDS_DERIVED(ParticleFx, engine::Behaviour, _duration)

private:
    void EndTimer();

    float _duration = 1.0f;
    std::vector<engine::Ref<engine::ParticleSystem>> particles;
    ArcadeFramework::TimerEventHandle _timer;
};

} // namespace Tarnwood
