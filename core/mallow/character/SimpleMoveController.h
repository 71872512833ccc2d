#pragma once

#include "engine/base/Fields.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace engine {
class CharacterController;
class Transform;
} // namespace engine

namespace MallowFramework {

class IAnimCtrl;

/// Walks the main player with the "Horizontal" and "Vertical" axes (A/D and S/W) relative to the main camera's
/// heading: every frame it plays the idle or the run state, moves the entity's capsule by the axes times `speed`
/// and turns the entity towards where it walks.
class SimpleMoveController : public engine::Behaviour
{
public:
    /// The main camera's transform (taken when the component starts).
    engine::Ref<engine::Transform> mainCamTransform;
    /// The last axis values.
    float h = 0.0f;
    float v = 0.0f;
    /// The last move direction, turned by the camera's heading once the entity walks.
    engine::Vector3 moveVec;
    /// The entity's capsule (taken when the component starts).
    engine::Ref<engine::CharacterController> charCtrl;
    /// Units per second.
    float speed = 5.0f;

    /// Keeps the animation controller that plays the idle and run states.
    void Init(std::shared_ptr<IAnimCtrl> animCtrl);
    /// The animation controller, or null.
    const std::shared_ptr<IAnimCtrl>& animCtrl() const { return animCtrl_; }

    void Start() override;
    void Update() override;

    ENGINE_FIELDS_DERIVED(SimpleMoveController, engine::Behaviour, speed)

private:
    void PlayState(int state);

    std::shared_ptr<IAnimCtrl> animCtrl_;
    bool warnedNoCapsule_ = false;
};

} // namespace MallowFramework
