/*
 * Holds particle systems at a fixed distance from the sorting order of the canvas on the same
 * object. Start records the offsets, and Update compares the canvas order every frame and rewrites
 * the effects' orders when it has moved. Offsets are measured against canvasOrder, so that value
 * must be current before an effect is recorded.
 */
#include "ui/mallow/views/ParticleOrderAutoSorter.h"

#include "engine/render/ParticleSystem.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace MallowFramework {

namespace {
const auto kRegistration =
    engine::RegisterComponent<ParticleOrderAutoSorter, engine::Behaviour>("MallowFramework.ParticleOrderAutoSorter");
}

int ParticleOrderAutoSorter::CanvasOrderNow() const
{
    const engine::Canvas* canvas = canvas_.Get();
    return canvas ? canvas->SortingOrder() : 0;
}

void ParticleOrderAutoSorter::Awake()
{
    canvas_ = GetComponent<engine::Canvas>();
    // Set before Start so that an effect added in between is measured against the real canvas
    // order.
    canvasOrder = CanvasOrderNow();
}

void ParticleOrderAutoSorter::Start()
{
    ReGetCompenent();
}

void ParticleOrderAutoSorter::ReGetCompenent()
{
    canvas_ = GetComponent<engine::Canvas>();
    canvasOrder = CanvasOrderNow();
    entries_.clear();
    for (engine::ParticleSystem* ps : GetGameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        AddComponent(ps);
    }
    Apply();
}

void ParticleOrderAutoSorter::AddComponent(engine::ParticleSystem* particle)
{
    if (particle == nullptr) {
        return;
    }
    // With the canvas at 10, an effect at 12 is stored as 2; when the canvas moves to 30, Apply
    // sets it to 32.
    entries_.push_back(Entry{particle, particle->renderer.sortingOrder - canvasOrder});
}

void ParticleOrderAutoSorter::RemoveConponent(engine::ParticleSystem* particle)
{
    std::erase_if(entries_, [particle](const Entry& e) { return e.particle.Get() == particle; });
}

void ParticleOrderAutoSorter::Apply()
{
    for (Entry& e : entries_) {
        if (engine::ParticleSystem* ps = e.particle.Get()) {
            ps->renderer.sortingOrder = e.offset + canvasOrder;
        }
    }
}

void ParticleOrderAutoSorter::CheckUpdate(bool force)
{
    const int now = CanvasOrderNow();
    if (now != canvasOrder || force) {
        canvasOrder = now;
        Apply();
    }
}

void ParticleOrderAutoSorter::Update()
{
    CheckUpdate(false);
}

} // namespace MallowFramework
