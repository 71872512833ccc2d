#pragma once

namespace Tarnwood {

/// The damage rule of the player's bullets, applied by each bullet when it hits: the base damage is the weapon
/// level's damageGameNum; a draw r of 0 to 99 makes the hit critical when the level's cri (a percentage) is at least
/// r, so a cri of 0 still gives one hit in a hundred and a cri of 99 or more every hit; a critical hit multiplies the
/// damage by the weapon's criDamageMulti. The target applies its own body-part factor on top.
class DamageRule
{
public:
    /// Whether a hit is critical at `criticalRate` percent (one draw of the game's random generator).
    static bool RollCritical(float criticalRate);
    /// The multiplier of one hit: `criticalMulti` when critical, else 1.
    static float RollMulti(float criticalRate, float criticalMulti);
};

} // namespace Tarnwood
