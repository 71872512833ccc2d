/*
 * Carries out the explosion at the end of a grenade's flight. OnHit shows the effect, returns the
 * grenade to the pool and informs the thrower before it looks for victims, so the thrower's
 * callback runs before any damage is dealt.
 */
#include "battle/weapon/Grenade.h"

#include "battle/view/fx/BattleFxPool.h"
#include "battle/view/fx/ParticleFx.h"
#include "battle/weapon/DamageTarget.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "platform/assets/FxPrefabPath.h"
#include "platform/assets/GameAudio.h"
#include "platform/assets/Layers.h"
#include "platform/audio/AudioCtrl.h"

#include <span>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<Grenade, MissileBase>("Tarnwood.Grenade");

} // namespace

void Grenade::OnHit()
{
    // Copied before Dispose, so the blast keeps its centre whatever happens to the pooled object's
    // transform.
    const engine::Vector3 center = GetTransform()->Position();
    if (ParticleFx* fx = BattleFxPool::Take<ParticleFx>(FxPrefabPath::fx_Explosion_Grenade, nullptr)) {
        fx->GetTransform()->SetPosition(center);
        fx->Play();
    }
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::explosion_granade, false, 1.0f);
    Dispose();
    InvokeHitCallback();
    // The flight ray also ends on Enemy and Env, but the blast asks for DieEnemy alone. An enemy
    // is hit once per bone collider in the sphere: three of them at a Damage of 20 make three
    // hits, 60 before the target's own factors.
    const int count = engine::Physics::OverlapSphereNonAlloc(center, ExplosionRadius, std::span(_hitResult),
                                                             engine::LayerMask::GetMask({Layers::DieEnemy}));
    _lastBlastCount = count;
    for (int i = 0; i < count; ++i) {
        Blast(_hitResult[static_cast<size_t>(i)], center);
    }
}

void Grenade::Blast(engine::Collider* collider, const engine::Vector3& center)
{
    DamageTarget::BlastBone(collider, center, Damage, Force, DamageSource::Grenade);
}

} // namespace Tarnwood
