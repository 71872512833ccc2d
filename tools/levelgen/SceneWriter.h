#pragma once

#include "tools/levelgen/Level.h"

#include <string>
#include <vector>

namespace levelgen {

/// What goes into a written scene.
struct WriteOptions
{
    /// Also give the anchors the battle's behaviours (path nodes, spawn nodes, props, helicopter, boss and
    /// survivor creators), named as the battle registers them. Without it the anchors are plain objects.
    bool battleComponents = false;
    /// Stages whose path and spawn anchors get their behaviours (PlayerPathNode, EnemyCreateNode and the jump's
    /// EnemyPathNode) without the others (props, helicopter, boss and survivor creators, moving scenery): the stages
    /// the battle can already play.
    std::vector<int> playedStages;
};

/// One file the tool writes, by its path below the assets folder.
struct OutputFile
{
    std::string path;
    std::string text;
};

/// The scene file ("Scenes/<scene>.scene.json") and the tiled material copies it uses.
std::vector<OutputFile> WriteLevel(const Level& level, const WriteOptions& options = {});

} // namespace levelgen
