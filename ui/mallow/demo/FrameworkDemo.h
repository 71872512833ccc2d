#pragma once

#include "engine/base/Color.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Coroutine.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class RectTransform;
class Transform;
} // namespace engine

namespace MallowAbandoned {
class LoginModule;
}

namespace MallowFramework {

class SceneCharacter;
class UIMgr;

/// The older framework's demo: the launcher object of the scene "Scenes/MallowFrameworkDemo". It installs the
/// framework's higher parts, runs the framework's own start-up on its object and ticks it every frame, gives the
/// framework game manager a view manager, places a scene character (taken from the asset tracker) that walks with
/// W/A/S/D under the orbit camera, turns the camera with drags on a full-screen mask, hangs head-up labels over the
/// character and the screen's foot, and a few frames in lets the login module open the login view through the
/// message manager, over a blurred backdrop. Its OK or Cancel button closes the view again with "CloseUI".
class FrameworkDemo : public engine::Behaviour
{
public:
    FrameworkDemo();
    ~FrameworkDemo() override;

    /// The character's template.
    std::string heroPath = "Prefabs/Mallow/Hero";
    /// Where the character stands (its height comes from the ground below).
    float heroX = 0.0f;
    float heroZ = 0.0f;
    /// Frames before the login view opens.
    int loginDelayFrames = 3;
    /// The main camera's background (the framework's rig clears to black).
    engine::Color skyColor = engine::Color(0.35f, 0.42f, 0.52f, 1.0f);

    /// The character, or null before the demo started.
    SceneCharacter* Character() const { return character_.get(); }
    /// The view manager.
    const std::shared_ptr<UIMgr>& ViewManager() const { return uiMgr_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    ENGINE_FIELDS_DERIVED(FrameworkDemo, engine::Behaviour, heroPath, heroX, heroZ, loginDelayFrames, skyColor)

private:
    engine::Coroutine OpenLoginLater();
    void PlaceHero();
    void MakeDragMask();
    void MakeHud();
    void WireLoginButtons();

    std::shared_ptr<UIMgr> uiMgr_;
    std::unique_ptr<SceneCharacter> character_;
    std::unique_ptr<MallowAbandoned::LoginModule> login_;
    engine::Ref<engine::RectTransform> nameTag_;
    engine::Ref<engine::RectTransform> hint_;
};

} // namespace MallowFramework
