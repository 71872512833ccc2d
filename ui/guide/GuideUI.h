#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <string>

namespace UIFramework {

/// One step of a scripted guide: the object to press (looked up once, when the guide file is read) and the step's
/// texts.
struct GuideUI
{
    /// The step's object, or none when its path found nothing.
    engine::Ref<engine::GameObject> go;
    /// The object's path below the guide's target.
    std::string hierarchyPath;
    /// What the guide says at this step.
    std::string speak;
    /// The step's name.
    std::string name;
    /// The same as `name`.
    std::string nextNameUI;

    ENGINE_FIELDS(GuideUI, go, hierarchyPath, speak, name, nextNameUI)
};

} // namespace UIFramework
