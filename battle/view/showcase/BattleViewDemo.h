#pragma once

#include "engine/base/Fields.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <vector>

namespace engine {
class Transform;
} // namespace engine

namespace Tarnwood {

class CrossHairBase;

/// The battle view demo (scene "Scenes/BattleViewDemo"): over a plain backdrop with a target dummy it plays, every
/// `period` seconds, the five normal crosshairs (spreading, aimed, shooting), a run of hits on the dummy (blood, damage
/// numbers, a head shot and the combo), the scope opening on the dummy, the player-hit overlay with claw and bullet
/// marks, and the death tint.
class BattleViewDemo : public engine::Behaviour
{
public:
    void Start() override;
    void Update() override;

    ENGINE_FIELDS_DERIVED(BattleViewDemo, engine::Behaviour, eyes, target, targetHead, period)

private:
    struct Step
    {
        float time;
        std::function<void()> action;
    };

    void BuildScript();
    CrossHairBase* Cross(const char* name, float x, float y);
    void DisposeCrossHairs();
    void Hit(float damage, bool critical, bool headShot);
    engine::Vector3 HudPoint(float x, float y) const;

    engine::Ref<engine::Transform> eyes;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> targetHead;
    float period = 10.0f;

    std::vector<Step> _script;
    size_t _next = 0;
    float _time = 0.0f;
    std::vector<engine::Ref<CrossHairBase>> _crossHairs;
    engine::Ref<CrossHairBase> _scope;
};

} // namespace Tarnwood
