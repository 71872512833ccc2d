#pragma once

#include "engine/base/Action.h"

#include <cstdint>
#include <string>

namespace MallowFramework {

/// An animation controller of a scene character, released with its character.
class IAnimCtrl
{
public:
    virtual ~IAnimCtrl() = default;
    /// Stops what it plays and lets go of the entity's animation component.
    virtual void Release() = 0;
};

/// What plays animations: named clips or the states of an integer parameter. A controller answers the forms it
/// supports and ignores the others.
class IAnimBehavior
{
public:
    virtual ~IAnimBehavior() = default;
    /// Plays a named clip.
    virtual void PlayAnimation(const std::string& animName) = 0;
    /// Plays a named clip; `callback` is kept for callers that want to know when it ends.
    virtual void PlayAnimation(const std::string& animName, engine::Action<bool> callback) = 0;
    /// Plays the state of a value of the integer parameter.
    virtual void PlayAnimation(int animState) = 0;
    /// Plays the state of a value; `callback` as above.
    virtual void PlayAnimation(int animState, engine::Action<bool> callback) = 0;
    /// Stops playing.
    virtual void StopPlay() = 0;
};

/// Kinds of animation controller.
enum class AnimCtrlEnum : uint8_t
{
    CharAnimator = 1,  // an animator state machine with an integer parameter
    CharAnimation = 2, // named clips of a legacy clip player
};

/// Names of the animator parameters and states the controllers use.
struct AnimCurveNames
{
    /// The integer parameter that picks the state.
    static constexpr const char* IAnimName = "AnimEnum";
    static constexpr const char* Idle = "Idle";
    static constexpr const char* Run = "Run";
};

/// Values of the integer parameter.
struct AnimCurveEnum
{
    static constexpr int Idle = 0;
    static constexpr int Run = 1;
};

} // namespace MallowFramework
