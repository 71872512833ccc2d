#pragma once

#include "battle/view/fx/ClawDirection.h"
#include "engine/base/Action.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <string>

namespace engine {
class SkeletonGraphic;
} // namespace engine

namespace Tarnwood {

/// The claw mark of a melee blow: a skeletal slash that runs down (one of two, drawn at random) or, for blows from
/// the top left and top right, up; mirrored for the right-hand directions. It gives itself back to the pool when the
/// animation completes.
class UIClawFx_New : public engine::Behaviour
{
public:
    /// Plays the slash for `dir`; on completion calls `endCallback` and gives the mark back.
    void Play(ClawDirection dir, engine::Action<> endCallback = {});

    /// The animation playing (empty before the first play).
    const std::string& CurrentAnim() const { return _currentAnim; }
    /// The graphic.
    engine::SkeletonGraphic* Anim() const { return _anim.Get(); }

    ENGINE_FIELDS_DERIVED(UIClawFx_New, engine::Behaviour, _anim, _topToDownAnim_01, _topToDownAnim_02, _downToTopAnim)

private:
    engine::Ref<engine::SkeletonGraphic> _anim;
    std::string _topToDownAnim_01 = "claw_down_01";
    std::string _topToDownAnim_02 = "claw_down_02";
    std::string _downToTopAnim = "claw_up";
    engine::Action<> _endCallback;
    std::string _currentAnim;
};

} // namespace Tarnwood
