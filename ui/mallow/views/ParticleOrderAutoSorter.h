#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {
class Canvas;
class ParticleSystem;
} // namespace engine

namespace MallowFramework {

/// Keeps the particle effects below a panel in front of its canvas: each effect keeps the offset of its sorting
/// order from the canvas's that it had when recorded, and follows the canvas whenever the canvas's order changes.
class ParticleOrderAutoSorter : public engine::Behaviour
{
public:
    /// The canvas order the effects were last set for.
    int canvasOrder = 0;

    /// Records one more effect's offset.
    void AddComponent(engine::ParticleSystem* particle);
    /// Forgets an effect.
    void RemoveConponent(engine::ParticleSystem* particle);
    /// Reads the canvas and every effect's offset again, then applies.
    void ReGetCompenent();
    /// Sets the effects' orders when the canvas order changed, or always with `force`.
    void CheckUpdate(bool force);
    /// The canvas whose order is followed, or null.
    engine::Canvas* Canvas() const { return canvas_.Get(); }
    /// Number of effects recorded.
    int Count() const { return static_cast<int>(entries_.size()); }

    void Awake() override;
    void Start() override;
    void Update() override;

    ENGINE_FIELDS_INHERIT(ParticleOrderAutoSorter, engine::Behaviour)

private:
    struct Entry
    {
        engine::Ref<engine::ParticleSystem> particle;
        int offset = 0;
    };
    void Apply();
    int CanvasOrderNow() const;

    engine::Ref<engine::Canvas> canvas_;
    std::vector<Entry> entries_;
};

} // namespace MallowFramework
