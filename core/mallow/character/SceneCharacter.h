#pragma once

#include "core/mallow/character/IAnimCtrl.h"
#include "core/mallow/character/ISceneCharacter.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace MallowFramework {

class SimpleMoveController;

/// A character placed in a scene: its entity, its animation controller chosen by kind and, for the main player, a
/// keyboard walker and the main camera's orbit following it. Main thread only.
class SceneCharacter : public ISceneCharacter, public IAnimBehavior
{
public:
    /// Builds the animation controller for the entity (CharAnimation: the animator driver is built first and then
    /// replaced by the clip player's; any other kind: the animator driver); for the main player adds or reuses a
    /// SimpleMoveController with that controller and makes the main camera's orbit follow the entity.
    SceneCharacter(std::string path, engine::GameObject* entity, AnimCtrlEnum animCtrlEnum, bool isMainPlayer);
    ~SceneCharacter() override;

    engine::GameObject* GetGameObject() const override { return gameObject_.Get(); }
    void SetGameObject(engine::GameObject* value) override { gameObject_ = value; }
    engine::Transform* GetTransform() const override { return transform_.Get(); }
    void SetTransform(engine::Transform* value) override { transform_ = value; }
    engine::Vector3 Position() const override;
    void SetPosition(const engine::Vector3& value) override;
    engine::Vector3 Rotation() const override;
    void SetRotation(const engine::Vector3& value) override;
    engine::Vector3 Direction() const override;
    void SetDirection(const engine::Vector3& value) override;
    bool Visible() const override;
    void SetVisible(bool value) override;
    bool IsValid() const override { return isValid_; }
    void SetIsValid(bool value) override { isValid_ = value; }
    void SetPosition2D(float x, float z) override;
    void SetRotation2D(float x, float z) override;
    void Release() override;

    void PlayAnimation(const std::string& animName) override;
    void PlayAnimation(const std::string& animName, engine::Action<bool> callback) override;
    void PlayAnimation(int animState) override;
    void PlayAnimation(int animState, engine::Action<bool> callback) override;
    void StopPlay() override;

    /// The resource path of the entity's template.
    const std::string& PrefabPath() const { return prefabPath_; }
    /// The kind of animation controller.
    AnimCtrlEnum animCtrlEnum() const { return animCtrlEnum_; }
    /// Whether this is the main player.
    bool isMainPlayer() const { return isMainPlayer_; }
    /// The animation controller (null once released).
    const std::shared_ptr<IAnimCtrl>& animCtrl() const { return animCtrl_; }
    /// The walker of the main player, or null.
    SimpleMoveController* moveController() const { return moveController_.Get(); }

private:
    IAnimBehavior* Player() const;

    std::shared_ptr<IAnimCtrl> animCtrl_;
    engine::Ref<SimpleMoveController> moveController_;
    AnimCtrlEnum animCtrlEnum_;
    bool isMainPlayer_;
    engine::Ref<engine::GameObject> gameObject_;
    engine::Ref<engine::Transform> transform_;
    std::string prefabPath_;
    bool isValid_ = false;
};

} // namespace MallowFramework
