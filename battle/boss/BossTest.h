#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
} // namespace engine

namespace Tarnwood {

/// A keyboard driver of a boss animator for looking at its clips: A attacks left, S interrupts, D dies.
class BossTest : public engine::Behaviour
{
public:
    void Update() override;

    ENGINE_FIELDS_DERIVED(BossTest, engine::Behaviour, _animator)

private:
    engine::Ref<engine::Animator> _animator;
    bool _inAttack = false;
};

} // namespace Tarnwood
