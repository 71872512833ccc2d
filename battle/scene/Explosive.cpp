/*
 * Arms a stage prop for one wave onwards and turns a hit on it into an area blast. Start decides
 * whether the prop belongs to the current stage and switches its collider off; the wave event
 * switches it on again. Hit then plays the effects, damages what lies in range and switches the
 * object off.
 */
#include "battle/scene/Explosive.h"

#include "battle/view/fx/BattleFxPool.h"
#include "battle/view/fx/ParticleFx.h"
#include "battle/weapon/DamageTarget.h"
#include "core/events/EventDispatcher.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "game/flow/GameCtrl.h"
#include "platform/assets/FxPrefabPath.h"
#include "platform/assets/GameAudio.h"
#include "platform/assets/Layers.h"
#include "platform/audio/AudioCtrl.h"

#include <algorithm>
#include <span>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<Explosive, ShootableProp>("Tarnwood.Explosive");

} // namespace

void Explosive::Awake()
{
    // The flag pairs one registration with one removal in OnDestroy, so the dispatcher is not left
    // holding a handler to a destroyed object.
    if (!_listening) {
        _listening = true;
        EventDispatcher::Instance().AddListener(EnumEventType::Event_Game_StartWave,
                                                EventHandler(this, &Explosive::OnStartWave));
    }
}

void Explosive::OnDestroy()
{
    if (_listening) {
        _listening = false;
        EventDispatcher::Instance().RemoveListener(EnumEventType::Event_Game_StartWave,
                                                   EventHandler(this, &Explosive::OnStartWave));
    }
}

void Explosive::Start()
{
    _active = false;
    if (StageIdArray.empty()) {
        GetGameObject()->SetActive(false);
        return;
    }
    // Keyed on the stage being played, as every other scene object is.
    const int stage = GameCtrl::Instance().GameModel().CurrentStageId;
    _active = std::find(StageIdArray.begin(), StageIdArray.end(), stage) != StageIdArray.end();
    // The prop stays out of reach of collider queries until its wave starts, even on a matching
    // stage.
    SetColliderEnabled(false);
}

void Explosive::OnStartWave(const BaseEventArgs&)
{
    // CurWave is compared one higher than the 0-based index: WaveIndex 2 arms the prop when
    // CurWave is 3. Later waves leave the collider on.
    if (_active && GameCtrl::Instance().GameModel().CurWave.Value() == WaveIndex + 1) {
        SetColliderEnabled(true);
    }
}

void Explosive::SetColliderEnabled(bool enabled)
{
    if (engine::Collider* collider = GetComponent<engine::Collider>()) {
        collider->SetEnabled(enabled);
    }
}

void Explosive::Hit()
{
    const engine::Vector3 center = GetTransform()->Position();
    if (ParticleFx* fx = BattleFxPool::Take<ParticleFx>(FxPrefabPath::fx_Explosion_Grenade, nullptr)) {
        fx->GetTransform()->SetPosition(center);
        fx->Play();
    }
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::explosion_granade, false, 1.0f);
    // The mask limits the query to the DieEnemy layer, so colliders on other layers do not use up
    // result slots.
    const int mask = engine::LayerMask::GetMask({Layers::DieEnemy});
    // Results go into the member array, which avoids an allocation per blast and caps it at 500
    // colliders.
    const int count = engine::Physics::OverlapSphereNonAlloc(center, ExplosionRadius, std::span(_hitResult), mask);
    _lastBlastCount = 0;
    for (int i = 0; i < count; ++i) {
        // Each collider found is passed on separately; only those for which BlastBone answers true
        // are counted.
        if (DamageTarget::BlastBone(_hitResult[static_cast<size_t>(i)], center, Damage, Force,
                                    DamageSource::Explosive)) {
            ++_lastBlastCount;
        }
    }
    GetGameObject()->SetActive(false);
}

} // namespace Tarnwood
