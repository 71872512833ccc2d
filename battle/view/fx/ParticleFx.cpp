/*
 * Plays all particle systems under a pooled object and ends the use with one timer. Awake gathers
 * the systems, Play starts them and arms the timer, and the timer's end runs the caller's callback
 * and then returns the object to the pool. Play, Dispose and OnDestroy each go through EndTimer,
 * so a use that is replaced or cut short leaves no timer behind to recycle the object later.
 */
#include "battle/view/fx/ParticleFx.h"

#include "battle/view/fx/BattleFxPool.h"
#include "core/update/Extension.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<ParticleFx, engine::Behaviour>("Tarnwood.ParticleFx");

} // namespace

void ParticleFx::Awake()
{
    particles.clear();
    for (engine::ParticleSystem* system : GetGameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        particles.emplace_back(system);
    }
}

void ParticleFx::OnDestroy()
{
    EndTimer();
}

void ParticleFx::EndTimer()
{
    _timer.ForceEnd();
    _timer.Reset();
}

void ParticleFx::Play(engine::Action<> destroyCallback)
{
    for (const engine::Ref<engine::ParticleSystem>& system : particles) {
        if (engine::ParticleSystem* s = system.Get()) {
            s->Play();
        }
    }
    // A second Play of the same use would otherwise leave the first timer to give the effect back early.
    EndTimer();
    const engine::Ref<ParticleFx> self(this);
    _timer = ArcadeFramework::Extension::StartTimer(this, _duration, 1, engine::Action<>(),
                                                    engine::Action<>([self, destroyCallback] {
                                                        // The closure holds a Ref instead of a bare pointer,
                                                        // so if the effect is gone by then, nothing runs,
                                                        // not even the callback.
                                                        ParticleFx* fx = self.Get();
                                                        if (fx == nullptr) {
                                                            return;
                                                        }
                                                        fx->_timer.Reset();
                                                        engine::InvokeIfSet(destroyCallback);
                                                        // Comes last, so the callback still finds the effect
                                                        // out of the pool.
                                                        BattleFxPool::Recycle(fx->GetGameObject());
                                                    }),
                                                    true);
}

void ParticleFx::Dispose()
{
    EndTimer();
    BattleFxPool::Recycle(GetGameObject());
}

} // namespace Tarnwood
