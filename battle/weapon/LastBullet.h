#pragma once

#include "core/base/Singleton.h"
#include "engine/base/Action.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <string>

namespace engine {
class PlayableDirector;
class Transform;
} // namespace engine

namespace Tarnwood {

/// The final kill's bullet ("Prefabs/Models/Bullet/LastBullet"): it flies from the muzzle to the target in real
/// time, whatever the time scale, spinning about its forward axis, while its director plays the timeline whose
/// track "CameraTrack" (bound to the camera rig's brain) shows a view that follows it. Its timeline's signal calls
/// SetSecondSpeed. On arrival it calls back and goes back to the pool.
class LastBullet : public engine::Behaviour
{
public:
    void Update() override;

    /// Starts the flight to `targetPos`; `onMoveEnd` on arrival.
    void Init(const engine::Vector3& targetPos, engine::Action<> onMoveEnd);
    /// The second, faster part of the flight (the timeline's signal).
    void SetSecondSpeed();
    /// Stops the flight and the director, forgets the callback, back to the pool.
    void Dispose();

    /// One step of the flight by `unscaledDeltaTime` seconds (Update's step).
    void Step(float unscaledDeltaTime);

    bool Moving() const { return _startMove; }
    float CurrentSpeed() const { return _currentSpeed; }
    float FirstSpeed() const { return _firstSpeed; }
    float SecondSpeed() const { return _secondSpeed; }
    engine::Transform* BulletTransform() const;
    engine::PlayableDirector* Director() const;

    ENGINE_FIELDS_DERIVED(LastBullet, engine::Behaviour, _director, _bullet, _firstSpeed, _secondSpeed, _rotateSpeed)

private:
    engine::Ref<engine::PlayableDirector> _director;
    engine::Ref<engine::Transform> _bullet;
    float _firstSpeed = 8.0f;
    float _secondSpeed = 30.0f;
    float _rotateSpeed = 720.0f;
    bool _startMove = false;
    float _currentSpeed = 0.0f;
    engine::Vector3 _targetPos;
    engine::Vector3 _moveDir;
    engine::Action<> _onMoveEndAction;
    std::string _cameraTrack = "CameraTrack";
};

/// Makes the final kill's bullet, and answers for the final-kill rule whether the shot's target is the stage's last
/// enemy (the waves install that question).
class LastBulletCtrl : public Singleton<LastBulletCtrl>
{
public:
    /// Takes the bullet from the pool at `startPos`, facing `endPos`, and starts it; null (logged once) when the
    /// template is missing or has no LastBullet.
    LastBullet* Create(const engine::Vector3& startPos, const engine::Vector3& endPos, engine::Action<> onEndAction);

    /// Whether the enemy about to be shot is the last of the stage (false until the waves install the question).
    bool IsLastEnemy() const { return _isLastEnemy ? _isLastEnemy() : false; }
    void SetLastEnemyQuery(std::function<bool()> query) { _isLastEnemy = std::move(query); }

private:
    friend class Singleton<LastBulletCtrl>;
    LastBulletCtrl() = default;

    std::function<bool()> _isLastEnemy;
};

} // namespace Tarnwood
