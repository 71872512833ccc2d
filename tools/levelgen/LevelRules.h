#pragma once

#include "tools/levelgen/Level.h"

namespace levelgen {

/// How far the player's eyes are above its feet, metres.
constexpr float kEyeHeight = 1.6f;
/// How close an enemy may come to a stop: a shot starting inside an enemy's collider would not find it.
constexpr float kMinAttackDistance = 1.5f;
/// How far an attack spot may lie to the side of a stop's facing, degrees.
constexpr float kViewHalfAngle = 60.0f;
/// The point of an enemy that sight lines and the helicopter seat's look go to: its chest, this far above its
/// feet, metres.
constexpr float kChestHeight = 1.2f;

// The door gunner of a helicopter stage.
/// How far the machine gun reaches from the player's eyes, metres: the crosshair marks an enemy, and the gun fires
/// at it, up to the weapon's aim distance.
constexpr float kGunReach = 50.0f;
/// How far round from the seat's facing the doorway shows, degrees (the cabin's door pillars stand further round).
constexpr float kDoorHalfAngle = 45.0f;
/// How far above and below level the doorway shows from the seat's eyes, degrees (the cabin's roof and floor).
constexpr float kDoorAbove = 30.0f;
constexpr float kDoorBelow = 55.0f;
/// The seat's poses are checked this far apart along the track, metres.
constexpr float kSeatStep = 0.5f;

/// Checks that every stage of a level can be played as laid out: stops for its waves, enemies that can walk
/// their lanes and reach a spot in view of the player (a helicopter's door gunner: from every point of its track),
/// type rules (defence, helicopter, boss, sniper stages), props on stages of this scene. Throws tools::RecipeError
/// naming the layout entry at fault.
void CheckLevel(const Level& level);

} // namespace levelgen
