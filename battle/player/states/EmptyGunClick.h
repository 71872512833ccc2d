#pragma once

namespace Tarnwood {

/// The click of an empty gun ("Audio/gunEmpty"), held back by an interval of game time.
class EmptyGunClick
{
public:
    /// Plays the click when more than `interval` seconds of game time have passed since `lastPlayTime`, and then
    /// records the time; answers whether it played.
    static bool TryPlay(float& lastPlayTime, float interval);
};

} // namespace Tarnwood
