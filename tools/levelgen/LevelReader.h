#pragma once

#include "tools/levelgen/Level.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace levelgen {

/// How layouts are read.
struct ReadOptions
{
    /// The source assets folder: when set, every material a layout names must exist there.
    std::optional<std::filesystem::path> sourceAssets;
};

/// Reads a layout file and the kit files it includes, and expands its scenery, anchors and stages. Faults throw
/// tools::RecipeError naming the file and the field ("Battle_X.level.json: stages[2].path[0].stop: ...").
Level LoadLevel(const std::filesystem::path& file, const ReadOptions& options = {});

/// Reads layout text; `fileName` names it in messages (its stem is the scene's name) and includes are found
/// beside it in `folder`.
Level ParseLevel(std::string_view text, const std::string& fileName, const std::filesystem::path& folder,
                 const ReadOptions& options = {});

} // namespace levelgen
