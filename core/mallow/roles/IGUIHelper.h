#pragma once

#include "core/mallow/roles/UIEventHandlers.h"
#include "engine/base/Vector2.h"

#include <string>

namespace engine {
class Camera;
class Canvas;
class GameObject;
class Transform;
} // namespace engine

namespace MallowFramework {

class MainCameraCtrl;

/// The older framework's UI-root builder as its utilities reach it: the UI root with its canvas and camera, the
/// main-camera rig with its orbit controller and the effect camera, each made on first use; and the touch helper
/// that attaches drag callbacks to an object. The UI layer implements it.
class IGUIHelper
{
public:
    virtual ~IGUIHelper() = default;

    /// The object of the UI root's canvas.
    virtual engine::GameObject* GetUIRootObj() = 0;
    /// The UI root's canvas.
    virtual engine::Canvas* GetUIRoot() = 0;
    /// The UI camera's object.
    virtual engine::GameObject* GetUICameraObj() = 0;
    /// The UI camera.
    virtual engine::Camera* GetUICamera() = 0;
    /// The main camera of the rig.
    virtual engine::Camera* GetMainCamera() = 0;
    /// The main camera's object.
    virtual engine::GameObject* GetMainGameObj() = 0;
    /// The orbit controller of the main camera.
    virtual MainCameraCtrl* GetMainCamCtrl() = 0;
    /// The effect camera's object (moved to the main camera's position on every call).
    virtual engine::GameObject* GetEffectCameraObj() = 0;
    /// The effect camera.
    virtual engine::Camera* GetEffectCamera() = 0;
    /// Turns and zooms the main camera by a drag's movement.
    virtual void MainCameraOnDrag(const std::string& name, engine::Vector2 deltaPos, engine::Vector2 curPos) = 0;
    /// Ends the main camera's drag.
    virtual void MainCameraOnEndDrag(const std::string& name, engine::Vector2 deltaPos, engine::Vector2 curPos) = 0;

    /// Makes `onDrag` the one drag callback of the object's drag listener (added when missing).
    virtual void AddDragListener(engine::GameObject* go, UIDragEventHandlerDetail onDrag) = 0;
    /// Makes `onEndDrag` the one end-drag callback of the object's drag listener (added when missing).
    virtual void AddEndDragListener(engine::GameObject* go, UIDragEventHandlerDetail onEndDrag) = 0;
};

} // namespace MallowFramework
