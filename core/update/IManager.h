#pragma once

namespace MallowFramework {

/// A service of the older framework that its start-up object sets up and tears down.
class IManager
{
public:
    virtual ~IManager() = default;
    /// Sets the service up.
    virtual void Init() = 0;
    /// Tears the service down.
    virtual void Dispose() = 0;
};

} // namespace MallowFramework
