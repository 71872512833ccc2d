#pragma once

#include "engine/base/Vector2.h"

#include <string>

namespace engine {
class Camera;
class Canvas;
class GameObject;
} // namespace engine

namespace MallowFramework {

class MainCameraCtrl;

/// Builds, on first use, the older framework's UI root (the object tagged "UIRoot", else a copy of the template
/// "UGUIRoot" kept across scene loads, with its "Canvas" and "UICamera"), the main-camera rig "Main Camera Root"
/// with its orbit controller, and the "EffectCamera" whose blur gives the blurred backdrops. Every getter makes
/// sure its object exists first. Main thread only.
class GUIHelper
{
public:
    /// The union of the masks of the layers "Default", "Water", "Terrain", "Building", "SmallBuilding", "Sky",
    /// "Grass" and "Ground" (a missing layer adds nothing).
    static int DefaultSceneCullMask();

    /// Finds or makes the UI root.
    static void UGUICreate();
    static engine::GameObject* GetUIRootObj();
    static engine::Canvas* GetUIRoot();
    static engine::GameObject* GetUICameraObj();
    static engine::Camera* GetUICamera();

    /// Makes the main-camera rig once.
    static void CreateMainCamera();
    static engine::Camera* GetMainCamera();
    static engine::GameObject* GetMainGameObj();
    static MainCameraCtrl* GetMainCamCtrl();

    /// Makes the effect camera once; on every call moves it to the main camera's position.
    static void CreateEffectCamera();
    static engine::GameObject* GetEffectCameraObj();
    static engine::Camera* GetEffectCamera();

    /// The camera-drag mask's drag: turns and zooms the main camera by the drag's movement.
    static void MainCameraOnDrag(const std::string& name, engine::Vector2 deltaPos, engine::Vector2 curPos);
    /// The end of the drag: a zero movement.
    static void MainCameraOnEndDrag(const std::string& name, engine::Vector2 deltaPos, engine::Vector2 curPos);
};

} // namespace MallowFramework
