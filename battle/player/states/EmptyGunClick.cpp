/*
 * Plays the empty-gun sound when enough game time has passed; the caller owns the stored time, so
 * each caller is limited separately.
 */
#include "battle/player/states/EmptyGunClick.h"

#include "engine/scene/Time.h"
#include "platform/assets/GameAudio.h"
#include "platform/audio/AudioCtrl.h"

namespace Tarnwood {

bool EmptyGunClick::TryPlay(float& lastPlayTime, float interval)
{
    const float now = engine::Time::GameTime();
    // With an interval of 1 and a last click at 5.0, a call at 6.0 is refused and one at 6.5
    // plays.
    if (now - lastPlayTime <= interval) {
        return false;
    }
    lastPlayTime = now;
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::outOfBullets, false, 1.0f);
    return true;
}

} // namespace Tarnwood
