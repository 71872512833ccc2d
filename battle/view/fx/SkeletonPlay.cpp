/*
 * Runs a skeletal animation once, reports its end, and offers the common ending for pooled
 * effects. PlayOnce itself recycles nothing: its caller does that from onComplete, typically
 * through EndAndRecycle.
 */
#include "battle/view/fx/SkeletonPlay.h"

#include "battle/view/fx/BattleFxPool.h"
#include "engine/base/Action.h"
#include "engine/base/Log.h"
#include "engine/fx2d/SkeletonGraphic.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"

#include <memory>
#include <set>
#include <string>

namespace Tarnwood::fx {

namespace {

struct Reported
{
    std::set<std::string, std::less<>> names;
};

} // namespace

void PlayOnce(engine::SkeletonGraphic* graphic, std::string_view animation, std::function<void()> onComplete,
              const engine::GameObject* owner)
{
    if (graphic == nullptr) {
        const std::string name = owner != nullptr ? owner->Name() : std::string("(none)");
        if (engine::Runtime* runtime = engine::Runtime::TryCurrent()) {
            // The insert succeeds just for a name not seen in this runtime, so a second effect of
            // the same name ends without another log line.
            if (runtime->GetOrAddService<Reported>()->names.insert(name).second) {
                engine::Log::Error("Battle effect '" + name + "' has no skeleton graphic; it ends at once.");
            }
        }
        if (onComplete) {
            onComplete();
        }
        return;
    }
    graphic->Initialize(true);
    graphic->AnimationState().SetAnimation(0, animation, false);
    // The flag is shared by all copies of the listener, so a repeated Complete does nothing. The
    // listener is added after Initialize, which would drop it.
    auto done = std::make_shared<bool>(false);
    graphic->AnimationState().Complete.Add(
        engine::Action<engine::fx2d::TrackEntry&>([done, onComplete](engine::fx2d::TrackEntry&) {
            if (*done) {
                return;
            }
            *done = true;
            if (onComplete) {
                onComplete();
            }
        }));
}

void EndAndRecycle(engine::Action<>& endCallback, engine::GameObject* effect)
{
    engine::Action<> callback = std::move(endCallback);
    // A move alone need not leave the source empty, so it is emptied explicitly.
    endCallback = {};
    engine::InvokeIfSet(callback);
    BattleFxPool::Recycle(effect);
}

} // namespace Tarnwood::fx
