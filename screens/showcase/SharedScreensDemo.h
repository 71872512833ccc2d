#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"

#include <filesystem>

namespace Tarnwood {

/// Starts the showcase of the shared screen pieces when its scene starts (scene "Scenes/SharedScreensDemo"): reads
/// the game's tables and texts, makes a scratch player record in a temporary folder (never the player's save),
/// starts the weapon collection and the badge rules, and opens the sample page UISharedScreensPage.
class SharedScreensDemo : public engine::Behaviour
{
public:
    /// Resource path of the sample page.
    static constexpr const char* kPagePath = "Prefabs/UI/Showcase/UISharedScreensPage";

    /// Everything above.
    void Start() override;
    /// Removes the scratch folder.
    void OnApplicationQuit() override;

    ENGINE_FIELDS_INHERIT(SharedScreensDemo, engine::Behaviour)

private:
    std::filesystem::path _scratch;
};

} // namespace Tarnwood
