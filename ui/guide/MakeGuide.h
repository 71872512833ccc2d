#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "ui/guide/GuideUI.h"

#include <vector>

namespace UIFramework {

/// Holds a list of guide steps for authoring; the guide controller does not read it.
class MakeGuide : public engine::Behaviour
{
public:
    /// The steps.
    std::vector<GuideUI> guideList;

    ENGINE_FIELDS_DERIVED(MakeGuide, engine::Behaviour, guideList)
};

} // namespace UIFramework
