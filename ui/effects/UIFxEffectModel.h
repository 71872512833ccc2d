#pragma once

#include "engine/base/Action.h"
#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "ui/effects/UIFxModel.h"

#include <vector>

namespace engine {
class ParticleSystem;
class RectTransform;
} // namespace engine

namespace MallowFramework {

/// Runs the particle systems of a pooled effect for their natural lifetime (or a given one), then calls back and
/// goes back to its pool. A looping one, or one with a lifetime of 0, runs until something else ends it.
///
/// The natural lifetime is the longest of its systems' lives: start delay + duration + start lifetime for a system
/// that emits over time, else start delay + the longer of duration and start lifetime.
class UIFxEffectModel : public UIFxModel
{
public:
    /// Caches its rectangle and computes the lifetime.
    void Awake() override;
    /// Counts the lifetime down on game time (unless looping) and stops at its end.
    void Update() override;

    /// args[0] parent rectangle (RectTransform*, may be null), args[1] completion (engine::Action<>), args[2] loop
    /// (bool), args[3] lifetime in seconds (float; -1: the computed lifetime). Missing or mistyped arguments count as
    /// none, no completion, not looping and -1.
    void Init(const std::vector<std::any>& args) override;
    /// Restarts every particle system from time 0.
    void Play();
    /// Calls the completion once and goes back to the pool.
    void Stop();
    /// Computes the lifetime when no systems are cached yet.
    void InitData();

    /// The computed lifetime in seconds.
    float MaxLifetime() const { return _maxt; }
    /// Seconds left before it stops.
    float Remaining() const { return _t; }

    ENGINE_FIELDS_INHERIT(UIFxEffectModel, UIFxModel)

private:
    std::vector<engine::Ref<engine::ParticleSystem>> _particles;
    float _maxt = 0.0f;
    engine::Ref<engine::RectTransform> _rectTrans;
    engine::Ref<engine::RectTransform> _parent;
    float _t = 0.0f;
    engine::Action<> _callback;
    bool _isLoop = false;
};

} // namespace MallowFramework
