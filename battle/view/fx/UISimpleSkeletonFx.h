#pragma once

#include "engine/base/Action.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <string>

namespace engine {
class SkeletonGraphic;
} // namespace engine

namespace Tarnwood {

/// A pooled UI effect that plays one skeletal animation and gives itself back to the pool when it completes: the
/// head-shot mark and the healing effect.
class UISimpleSkeletonFx : public engine::Behaviour
{
public:
    /// Plays `_startAnim`; on completion calls `endCallback` and gives the effect back.
    void Play(engine::Action<> endCallback = {});
    /// Gives the effect back at once, without the end callback.
    void Dispose();

    /// The graphic.
    engine::SkeletonGraphic* Anim() const { return _anim.Get(); }
    /// The animation played.
    const std::string& StartAnim() const { return _startAnim; }

    ENGINE_FIELDS_DERIVED(UISimpleSkeletonFx, engine::Behaviour, _anim, _startAnim)

private:
    engine::Ref<engine::SkeletonGraphic> _anim;
    std::string _startAnim = "start";
    engine::Action<> _endCallback;
};

} // namespace Tarnwood
