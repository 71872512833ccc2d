#pragma once

#include "tools/levelgen/Level.h"

namespace levelgen {

/// How far the player's eyes are above its feet, metres.
constexpr float kEyeHeight = 1.6f;
/// How close an enemy may come to a stop: a shot starting inside an enemy's collider would not find it.
constexpr float kMinAttackDistance = 1.5f;
/// How far an attack spot may lie to the side of a stop's facing, degrees.
constexpr float kViewHalfAngle = 60.0f;

/// Checks that every stage of a level can be played as laid out: stops for its waves, enemies that can walk
/// their lanes and reach a spot in view of the player, type rules (defence, helicopter, boss, sniper stages),
/// props on stages of this scene. Throws tools::RecipeError naming the layout entry at fault.
void CheckLevel(const Level& level);

} // namespace levelgen
