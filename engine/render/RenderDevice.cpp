#include "engine/render/RenderDevice.h"

#include <algorithm>

namespace engine {

void RenderDevice::SetScreenSize(int width, int height)
{
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

GraphicsDeviceInfo RenderDevice::Info() const
{
    GraphicsDeviceInfo info;
    info.name = Description();
    info.version = Description();
    info.type = IsNull() ? "Null" : "Unknown";
    return info;
}

} // namespace engine
