#pragma once

#include "engine/base/Vector3.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace MallowFramework {

/// A character placed in a scene: its entity, pose, visibility and validity.
class ISceneCharacter
{
public:
    virtual ~ISceneCharacter() = default;

    /// The entity (null once released).
    virtual engine::GameObject* GetGameObject() const = 0;
    virtual void SetGameObject(engine::GameObject* value) = 0;
    /// The entity's transform (null once released).
    virtual engine::Transform* GetTransform() const = 0;
    virtual void SetTransform(engine::Transform* value) = 0;
    /// World position.
    virtual engine::Vector3 Position() const = 0;
    virtual void SetPosition(const engine::Vector3& value) = 0;
    /// Local rotation as Euler angles in degrees, each in [0, 360).
    virtual engine::Vector3 Rotation() const = 0;
    virtual void SetRotation(const engine::Vector3& value) = 0;
    /// The forward axis.
    virtual engine::Vector3 Direction() const = 0;
    virtual void SetDirection(const engine::Vector3& value) = 0;
    /// The entity's own active flag.
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool value) = 0;
    /// A flag set by the owner (false until set).
    virtual bool IsValid() const = 0;
    virtual void SetIsValid(bool value) = 0;
    /// Moves the entity to (x, its height, z).
    virtual void SetPosition2D(float x, float z) = 0;
    /// Points the forward axis along (x, 0, z).
    virtual void SetRotation2D(float x, float z) = 0;
    /// Puts the entity back at the origin, releases the animation controller and forgets the entity.
    virtual void Release() = 0;
};

} // namespace MallowFramework
