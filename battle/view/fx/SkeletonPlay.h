#pragma once

#include "engine/base/Action.h"

#include <functional>
#include <string_view>

namespace engine {
class GameObject;
class SkeletonGraphic;
} // namespace engine

namespace Tarnwood::fx {

/// The way every skeletal battle effect plays: re-initialises `graphic` (fresh pose, no listeners of an earlier
/// use), plays `animation` once on track 0 and calls `onComplete` once when it completes. Without a graphic it logs
/// that once per effect object name and calls `onComplete` at once, so nothing waits for it.
void PlayOnce(engine::SkeletonGraphic* graphic, std::string_view animation, std::function<void()> onComplete,
              const engine::GameObject* owner);

/// How a pooled effect ends: calls `endCallback` once (it is cleared first, so the call may start the effect
/// again), then gives `effect` back to the pool.
void EndAndRecycle(engine::Action<>& endCallback, engine::GameObject* effect);

} // namespace Tarnwood::fx
