/*
 * Plays one skeletal animation and ends in one of two ways: completion hands the stored end action
 * and the object to fx::EndAndRecycle, while Dispose recycles at once.
 */
#include "battle/view/fx/UISimpleSkeletonFx.h"

#include "battle/view/fx/BattleFxPool.h"
#include "battle/view/fx/SkeletonPlay.h"
#include "engine/fx2d/SkeletonGraphic.h"
#include "engine/resources/Registration.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UISimpleSkeletonFx, engine::Behaviour>("Tarnwood.UISimpleSkeletonFx");

} // namespace

void UISimpleSkeletonFx::Play(engine::Action<> endCallback)
{
    _endCallback = std::move(endCallback);
    const engine::Ref<UISimpleSkeletonFx> self(this);
    fx::PlayOnce(
        _anim.Get(), _startAnim,
        [self] {
            if (UISimpleSkeletonFx* fx = self.Get()) {
                fx::EndAndRecycle(fx->_endCallback, fx->GetGameObject());
            }
        },
        GetGameObject());
}

void UISimpleSkeletonFx::Dispose()
{
    // Cleared first, so what the action captured is not held by an object waiting in the pool.
    _endCallback = {};
    BattleFxPool::Recycle(GetGameObject());
}

} // namespace Tarnwood
