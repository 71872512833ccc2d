/*
 * Turns axis input into camera-relative walking. Each Update selects the idle or run state and
 * goes on to move and turn the entity only when an axis is not zero. Start looks up the camera and
 * the capsule, while Init supplies the animation controller; until it does, PlayState has no
 * effect.
 */
#include "core/mallow/character/SimpleMoveController.h"

#include "core/mallow/character/IAnimCtrl.h"
#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/base/Quaternion.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace MallowFramework {

namespace {
const auto kRegistration =
    engine::RegisterComponent<SimpleMoveController, engine::Behaviour>("MallowFramework.SimpleMoveController");
}

void SimpleMoveController::Init(std::shared_ptr<IAnimCtrl> animCtrl)
{
    animCtrl_ = std::move(animCtrl);
}

void SimpleMoveController::Start()
{
    if (engine::Camera* main = engine::Camera::Main()) {
        mainCamTransform = main->GetTransform();
    }
    charCtrl = GetComponent<engine::CharacterController>();
}

void SimpleMoveController::PlayState(int state)
{
    if (auto* player = dynamic_cast<IAnimBehavior*>(animCtrl_.get())) {
        player->PlayAnimation(state);
    }
}

void SimpleMoveController::Update()
{
    h = engine::Input::GetAxis("Horizontal");
    v = engine::Input::GetAxis("Vertical");
    moveVec = engine::Vector3(h, 0.0f, v);
    if (h == 0.0f && v == 0.0f) {
        PlayState(AnimCurveEnum::Idle);
        return;
    }
    PlayState(AnimCurveEnum::Run);
    // The camera can be made or replaced after this component started.
    if (!mainCamTransform.Get()) {
        if (engine::Camera* main = engine::Camera::Main()) {
            mainCamTransform = main->GetTransform();
        }
    }
    // Only the heading is taken, so a camera looking down does not tilt the movement towards the
    // ground. Without a camera the yaw is 0 and the axes act along the world's x and z.
    const float yaw = mainCamTransform.Get() ? mainCamTransform->EulerAngles().y : 0.0f;
    moveVec = engine::Quaternion::Euler(0.0f, yaw, 0.0f) * moveVec;
    const engine::Vector3 direction = moveVec;
    const float dt = engine::Time::DeltaTime();
    if (engine::CharacterController* capsule = charCtrl.Get()) {
        // The vector is not normalised, so its length carries the axis strength: one axis at 0.5
        // with speed 5 gives 2.5 units per second.
        capsule->Move(direction * speed * dt);
    } else if (!warnedNoCapsule_) {
        // The flag keeps this from being logged every frame; the entity still turns below.
        warnedNoCapsule_ = true;
        engine::Log::Warning("SimpleMoveController on '" + Name() + "' has no CharacterController to move.");
    }
    engine::Transform* self = GetTransform();
    const engine::Quaternion facing = engine::Quaternion::LookRotation(direction);
    // The factor reaches 1 at a frame time of 0.01 s, where the turn completes at once; a 0.004 s
    // frame covers 0.4 of it.
    self->SetRotation(engine::Quaternion::Lerp(self->Rotation(), facing, engine::Mathf::Clamp01(dt * 100.0f)));
}

} // namespace MallowFramework
