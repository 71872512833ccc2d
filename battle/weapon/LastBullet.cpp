/*
 * Flies the bullet of the final kill and runs its camera timeline alongside.
 * LastBulletCtrl::Create takes the object from the pool, places and turns it, and then calls Init,
 * which relies on that position for its travel direction. Update feeds unscaled time to Step until
 * the target is reached; Step then reports the arrival and disposes of the bullet.
 */
#include "battle/weapon/LastBullet.h"

#include "battle/view/camera/CameraMgr.h"
#include "engine/base/Log.h"
#include "engine/camera/CameraBrain.h"
#include "engine/resources/PoolManager.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/timeline/PlayableDirector.h"
#include "platform/assets/PrefabName.h"

#include <string>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<LastBullet, engine::Behaviour>("Tarnwood.LastBullet")
                               .Method("SetSecondSpeed", &LastBullet::SetSecondSpeed);

engine::Vector3 UnitTowards(const engine::Vector3& from, const engine::Vector3& to)
{
    const engine::Vector3 d = to - from;
    const float length = d.Magnitude();
    // Points closer than 1e-5 give the zero vector, which callers can test for, instead of a
    // division by nearly zero.
    return length > 1e-5f ? d / length : engine::Vector3::zero;
}

} // namespace

engine::Transform* LastBullet::BulletTransform() const
{
    return _bullet.Get() != nullptr ? _bullet.Get() : GetTransform();
}

engine::PlayableDirector* LastBullet::Director() const
{
    return _director.Get();
}

void LastBullet::Init(const engine::Vector3& targetPos, engine::Action<> onMoveEnd)
{
    _onMoveEndAction = std::move(onMoveEnd);
    _targetPos = targetPos;
    if (engine::Transform* bullet = _bullet.Get()) {
        // Step moves this child and not the root, so a reused object would otherwise start where
        // its last flight ended.
        bullet->SetLocalPosition(engine::Vector3::zero);
    }
    _moveDir = UnitTowards(GetTransform()->Position(), targetPos);
    _startMove = true;
    // A reused bullet may still hold the second speed.
    _currentSpeed = _firstSpeed;
    engine::PlayableDirector* director = _director.Get();
    if (director == nullptr) {
        return;
    }
    director->Play();
    const auto& timeline = director->PlayableAsset();
    CameraMgr* rig = CameraMgr::Instance();
    if (timeline == nullptr || rig == nullptr) {
        return;
    }
    // The camera track is found by name and bound to the current rig. Without a director, timeline
    // or rig the bullet still flies and calls back, just without this binding.
    for (const auto& track : timeline->Tracks()) {
        if (track->name == _cameraTrack) {
            director->SetGenericBinding(track->name, rig->CamBrain());
            break;
        }
    }
}

void LastBullet::Update()
{
    Step(engine::Time::UnscaledDeltaTime());
}

void LastBullet::Step(float unscaledDeltaTime)
{
    if (!_startMove) {
        return;
    }
    engine::Transform* bullet = BulletTransform();
    // The path follows the bullet's own forward axis; _moveDir serves the arrival test alone. The
    // spin below turns about that same axis and so does not bend the path: 720 degrees a second
    // over 0.01 s is 7.2 degrees.
    bullet->Translate(bullet->Forward() * (unscaledDeltaTime * _currentSpeed), engine::Space::World);
    bullet->Rotate(engine::Vector3(0.0f, 0.0f, unscaledDeltaTime * _rotateSpeed), engine::Space::Self);
    // Tests for passing the target, since a step can jump over it: 0.1 units before it the product
    // is 0.1, 0.2 units beyond it -0.2, and the bullet is then set back onto the target. A zero
    // _moveDir gives 0 and arrives on the first step.
    if (engine::Vector3::Dot(_targetPos - bullet->Position(), _moveDir) <= 0.0f) {
        bullet->SetPosition(_targetPos);
        // Moved out first, so the arrival cannot be reported twice. The director still plays while
        // the callback runs, as Dispose follows it.
        engine::Action<> callback = std::move(_onMoveEndAction);
        _onMoveEndAction = nullptr;
        engine::InvokeIfSet(callback);
        Dispose();
    }
}

void LastBullet::SetSecondSpeed()
{
    _currentSpeed = _secondSpeed;
}

void LastBullet::Dispose()
{
    _startMove = false;
    if (engine::PlayableDirector* director = _director.Get()) {
        director->Stop();
    }
    _onMoveEndAction = nullptr;
    engine::PoolManager::Instance().Return(GetGameObject());
}

LastBullet* LastBulletCtrl::Create(const engine::Vector3& startPos, const engine::Vector3& endPos,
                                   engine::Action<> onEndAction)
{
    engine::GameObject* go = engine::PoolManager::Instance().Get(PrefabName::lastBullet);
    LastBullet* bullet = go != nullptr ? go->GetComponent<LastBullet>() : nullptr;
    if (bullet == nullptr) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            engine::Log::Error(std::string("No final-kill bullet at '") + PrefabName::lastBullet.c_str() +
                               "' (or it has no LastBullet): such shots are normal shots.");
        }
        // An object without the component was still taken from the pool and has to go back.
        if (go != nullptr) {
            engine::PoolManager::Instance().Return(go);
        }
        return nullptr;
    }
    engine::Transform* t = go->GetTransform();
    t->SetPosition(startPos);
    const engine::Vector3 forward = UnitTowards(startPos, endPos);
    if (forward != engine::Vector3::zero) {
        t->SetForward(forward);
    }
    bullet->Init(endPos, std::move(onEndAction));
    return bullet;
}

} // namespace Tarnwood
