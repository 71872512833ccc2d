#pragma once

#include "engine/base/Action.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
} // namespace engine

namespace Tarnwood {

/// A mark of a blow on the player's screen drawn as an icon: the claw icon or the bullet mark, popping from nothing
/// over `_animTime`, staying `_delay`, then calling back and giving itself back to the pool.
class UIClawFx : public engine::Behaviour
{
public:
    void OnDestroy() override;

    /// Shows the claw icon (`isClaw`) or the bullet mark and plays; `destroyCallback` runs at the end.
    void Init(bool isClaw, engine::Action<> destroyCallback = {});
    /// Stops the animation and gives the mark back to the pool, without the callback.
    void Dispose();

    /// Whether the mark's animation runs.
    bool IsPlaying() const { return _seq.IsActive(); }

    ENGINE_FIELDS_DERIVED(UIClawFx, engine::Behaviour, _icon_claw, _icon_shoot, _animTime, _delay)

private:
    engine::Ref<engine::GameObject> _icon_claw;
    engine::Ref<engine::GameObject> _icon_shoot;
    float _animTime = 0.15f;
    float _delay = 0.6f;
    engine::tween::Sequence _seq;
};

} // namespace Tarnwood
