#pragma once

#include "engine/base/Fields.h"
#include "engine/resources/Asset.h"

#include <string>

namespace MallowFramework {

/// How a model is shown in a UI preview (a data asset of the folder Constants::UIModelSettingPath).
class UIModelSettingData : public engine::ScriptableObject
{
public:
    /// The model's resource path.
    std::string modelResPath;
    float cameraPitch = 0.0f;
    float cameraYaw = 90.0f;
    float cameraDistance = 7.0f;
    float cameraHeightOffset = 0.0f;
    float modelCameraDepth = 6.0f;
    float positionX = 0.0f;
    float positionZ = 0.0f;

    ENGINE_FIELDS(UIModelSettingData, modelResPath, cameraPitch, cameraYaw, cameraDistance, cameraHeightOffset,
                  modelCameraDepth, positionX, positionZ)
};

} // namespace MallowFramework
