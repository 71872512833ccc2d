/*
 * Gives a scene entity one interface for placement, visibility and animation. The constructor
 * chooses the animation controller and, for the main player, hands that same controller to a
 * walker and points the camera orbit at the entity. Placement calls fetch the transform from its
 * reference each time: with none, reads return defaults and writes do nothing. Animation calls go
 * through Player() in the same way, and Release ends the use of the controller and entity.
 */
#include "core/mallow/character/SceneCharacter.h"

#include "core/mallow/character/CharAnimCtrl.h"
#include "core/mallow/character/MainCameraCtrl.h"
#include "core/mallow/character/SimpleMoveController.h"
#include "core/mallow/roles/FrameworkServices.h"
#include "core/mallow/roles/IGUIHelper.h"
#include "engine/base/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace MallowFramework {

namespace {

// Brings an angle into [0, 360). fmod keeps the sign of its input, so -450 becomes -90 and then
// 270, while 725 becomes 5.
float Wrap360(float degrees)
{
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) {
        a += 360.0f;
    }
    // fmod of a value just below 0 can round up to 360 itself.
    return a >= 360.0f ? 0.0f : a;
}

} // namespace

SceneCharacter::SceneCharacter(std::string path, engine::GameObject* entity, AnimCtrlEnum animCtrlEnum,
                               bool isMainPlayer)
    : animCtrlEnum_(animCtrlEnum), isMainPlayer_(isMainPlayer), gameObject_(entity),
      transform_(entity ? entity->GetTransform() : nullptr), prefabPath_(std::move(path))
{
    std::shared_ptr<IAnimCtrl> animator = FrameworkServices::Get().MakeAnimatorCtrl(entity);
    if (animCtrlEnum_ == AnimCtrlEnum::CharAnimation) {
        animCtrl_ = std::make_shared<CharAnimCtrl>(entity);
    } else {
        animCtrl_ = std::move(animator);
    }
    // Without an entity even the main player gets no walker, and the camera's target stays as it
    // was.
    if (isMainPlayer_ && entity != nullptr) {
        SimpleMoveController* walker = entity->GetOrAddComponent<SimpleMoveController>();
        walker->Init(animCtrl_);
        moveController_ = walker;
        if (IGUIHelper* gui = FrameworkServices::Get().GUI()) {
            if (MainCameraCtrl* orbit = gui->GetMainCamCtrl()) {
                orbit->target = entity->GetTransform();
            }
        }
    }
}

SceneCharacter::~SceneCharacter() = default;

engine::Vector3 SceneCharacter::Position() const
{
    engine::Transform* t = transform_.Get();
    return t ? t->Position() : engine::Vector3::zero;
}

void SceneCharacter::SetPosition(const engine::Vector3& value)
{
    if (engine::Transform* t = transform_.Get()) {
        t->SetPosition(value);
    }
}

engine::Vector3 SceneCharacter::Rotation() const
{
    engine::Transform* t = transform_.Get();
    if (!t) {
        return engine::Vector3::zero;
    }
    const engine::Vector3 e = t->LocalEulerAngles();
    // Each axis is wrapped separately, so a caller that sets -90 through SetRotation may read back
    // 270.
    return engine::Vector3(Wrap360(e.x), Wrap360(e.y), Wrap360(e.z));
}

void SceneCharacter::SetRotation(const engine::Vector3& value)
{
    if (engine::Transform* t = transform_.Get()) {
        t->SetLocalEulerAngles(value);
    }
}

engine::Vector3 SceneCharacter::Direction() const
{
    engine::Transform* t = transform_.Get();
    return t ? t->Forward() : engine::Vector3::forward;
}

void SceneCharacter::SetDirection(const engine::Vector3& value)
{
    if (engine::Transform* t = transform_.Get()) {
        t->SetForward(value);
    }
}

bool SceneCharacter::Visible() const
{
    engine::GameObject* go = gameObject_.Get();
    return go && go->ActiveSelf();
}

void SceneCharacter::SetVisible(bool value)
{
    if (engine::GameObject* go = gameObject_.Get()) {
        go->SetActive(value);
    }
}

void SceneCharacter::SetPosition2D(float x, float z)
{
    if (engine::Transform* t = transform_.Get()) {
        // The current height is kept; only x and z change.
        t->SetPosition(engine::Vector3(x, t->Position().y, z));
    }
}

void SceneCharacter::SetRotation2D(float x, float z)
{
    // The arguments are a direction on the ground plane, not angles: (1, 0) faces along +x. The
    // zero y keeps the facing level.
    SetDirection(engine::Vector3(x, 0.0f, z));
}

void SceneCharacter::Release()
{
    // The entity is not destroyed here but put back at the origin without local rotation, which
    // has to happen before the reference is cleared. A second Release finds the references and the
    // controller null and skips every step.
    if (engine::Transform* t = transform_.Get()) {
        t->SetPosition(engine::Vector3::zero);
        t->SetLocalRotation(engine::Quaternion::identity);
    }
    transform_ = nullptr;
    if (animCtrl_) {
        // Released explicitly because the main player's walker holds its own shared pointer, so
        // the reset below need not destroy the controller.
        animCtrl_->Release();
        animCtrl_.reset();
    }
    gameObject_ = nullptr;
}

IAnimBehavior* SceneCharacter::Player() const
{
    // Null both after Release and when the controller does not implement IAnimBehavior; the play
    // and stop calls then do nothing.
    return dynamic_cast<IAnimBehavior*>(animCtrl_.get());
}

void SceneCharacter::PlayAnimation(const std::string& animName)
{
    if (IAnimBehavior* p = Player()) {
        p->PlayAnimation(animName);
    }
}

void SceneCharacter::PlayAnimation(const std::string& animName, engine::Action<bool> callback)
{
    if (IAnimBehavior* p = Player()) {
        // Without a player the callback is dropped uncalled, so a caller must not count on it to
        // continue.
        p->PlayAnimation(animName, std::move(callback));
    }
}

void SceneCharacter::PlayAnimation(int animState)
{
    if (IAnimBehavior* p = Player()) {
        p->PlayAnimation(animState);
    }
}

void SceneCharacter::PlayAnimation(int animState, engine::Action<bool> callback)
{
    if (IAnimBehavior* p = Player()) {
        p->PlayAnimation(animState, std::move(callback));
    }
}

void SceneCharacter::StopPlay()
{
    if (IAnimBehavior* p = Player()) {
        p->StopPlay();
    }
}

} // namespace MallowFramework
