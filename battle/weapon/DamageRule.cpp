/*
 * Decides critical hits by chance: RollMulti turns RollCritical's answer into a damage factor, so
 * one call uses up one random draw.
 */
#include "battle/weapon/DamageRule.h"

#include "engine/base/Random.h"

namespace Tarnwood {

bool DamageRule::RollCritical(float criticalRate)
{
    const int r = engine::Random::Range(0, 100);
    return criticalRate >= static_cast<float>(r);
}

float DamageRule::RollMulti(float criticalRate, float criticalMulti)
{
    return RollCritical(criticalRate) ? criticalMulti : 1.0f;
}

} // namespace Tarnwood
