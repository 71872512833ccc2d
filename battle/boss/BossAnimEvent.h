#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Tarnwood {

class CloseBoss;

/// Beside the boss model's animator: relays the attack clips' events to the CloseBoss above it.
class BossAnimEvent : public engine::Behaviour
{
public:
    void Start() override;

    /// The blow.
    void OnApplyDamage();
    /// The start of the weak window: the attack almost stops and its weak points show.
    void OnAttackSlowDown();

    CloseBoss* Boss() const { return _boss.Get(); }

    ENGINE_FIELDS_INHERIT(BossAnimEvent, engine::Behaviour)

private:
    CloseBoss* Find();

    engine::Ref<CloseBoss> _boss;
};

} // namespace Tarnwood
