/*
 * Accumulates tick time and clears memory at the interval: with 30, 29.9 + 0.2 collects and
 * restarts from 0.
 */
#include "core/mallow/game/AutoResGCMgr.h"

#include "core/mallow/utils/CommonHelper.h"

namespace MallowFramework {

void AutoResGCMgr::Update(float dt)
{
    gcTick += dt;
    if (gcTick >= static_cast<float>(AutoGCInterval)) {
        CommonHelper::ClearMemory();
        ++collections_;
        gcTick = 0.0f;
    }
}

} // namespace MallowFramework
