#pragma once

namespace MallowFramework {

/// A service of the older framework that its start-up object ticks every frame with the frame's delta time.
class IUpdateProxy
{
public:
    virtual ~IUpdateProxy() = default;
    /// Time since the last tick, kept for the service's own use.
    virtual float TimeSinceUpdate() const = 0;
    /// Sets the time since the last tick.
    virtual void SetTimeSinceUpdate(float value) = 0;
    /// One tick of `deltaTime` seconds.
    virtual void Update(float deltaTime) = 0;
};

} // namespace MallowFramework
