#pragma once

#include "engine/base/Action.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace Tarnwood {

/// A thrown missile (the player's grenade): a pooled object that flies on a ballistic curve from where it was
/// released, start + v t + g t² / 2, casting a ray over each frame's step against the living and dead enemies and the
/// environment ("DieEnemy", "Enemy", "Env"); the first contact ends the flight with OnHit.
class MissileBase : public engine::Behaviour
{
public:
    /// Builds the layer mask and the half acceleration.
    void Awake() override;
    /// One frame of flight while moving.
    void Update() override;

    /// Starts the flight at `startPos` along `startDir` (times DefaultSpeed); `onHitCallback` is called with the
    /// missile when it has hit.
    virtual void StartMove(const engine::Vector3& startPos, const engine::Vector3& startDir,
                           engine::Action<MissileBase*> onHitCallback);
    /// The contact: Dispose, then the hit callback.
    virtual void OnHit();
    /// Stops the flight and gives the object back to the pool.
    virtual void Dispose();

    /// Whether it flies.
    bool Moving() const { return _enableMove; }
    /// Seconds since the release.
    float MoveTime() const { return _curMoveTime; }
    /// The velocity at the release.
    const engine::Vector3& StartVelocity() const { return _startVelocity; }
    /// The layers its ray meets.
    int LayerMask() const { return _layerMask; }

    /// Downward acceleration, units per second squared.
    float Gravity = -9.8f;
    /// Speed at the release, units per second.
    float DefaultSpeed = 15.0f;

    ENGINE_FIELDS_DERIVED(MissileBase, engine::Behaviour, Gravity, DefaultSpeed)

protected:
    /// Calls the hit callback (once) with the missile.
    void InvokeHitCallback();

    engine::Vector3 _startPos;
    float _curMoveTime = 0.0f;
    engine::Vector3 _startVelocity;
    engine::Vector3 _halfAcceleration;
    bool _enableMove = false;
    int _layerMask = 0;
    engine::Action<MissileBase*> _onHitCallback;
};

} // namespace Tarnwood
