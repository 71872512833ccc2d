/*
 * Turns the direction of a blow into a slash animation and a horizontal scale, and plays it once.
 * The caller's callback is kept in a member until fx::PlayOnce reports the end, when
 * fx::EndAndRecycle takes it from there, calls it and returns the mark to the pool.
 */
#include "battle/view/fx/UIClawFx_New.h"

#include "battle/view/fx/BattleFxPool.h"
#include "battle/view/fx/SkeletonPlay.h"
#include "engine/base/Random.h"
#include "engine/fx2d/SkeletonGraphic.h"
#include "engine/resources/Registration.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIClawFx_New, engine::Behaviour>("Tarnwood.UIClawFx_New");

} // namespace

void UIClawFx_New::Play(ClawDirection dir, engine::Action<> endCallback)
{
    _endCallback = std::move(endCallback);
    engine::SkeletonGraphic* graphic = _anim.Get();
    if (graphic != nullptr) {
        graphic->Initialize(true);
    }
    // Drawn before the switch for every direction, so the top corners use up a random number too.
    // BottomLeft, for example, plays the drawn slash at scale 1, while TopRight plays the upward
    // one at -1.
    const std::string& drawn = engine::Random::Range(0, 2) == 0 ? _topToDownAnim_01 : _topToDownAnim_02;
    float scaleX = -1.0f;
    switch (dir) {
    case ClawDirection::TopLeft:
        _currentAnim = _downToTopAnim;
        scaleX = 1.0f;
        break;
    case ClawDirection::TopRight:
        _currentAnim = _downToTopAnim;
        break;
    case ClawDirection::BottomLeft:
        _currentAnim = drawn;
        scaleX = 1.0f;
        break;
    default:
        _currentAnim = drawn;
        break;
    }
    const engine::Ref<UIClawFx_New> self(this);
    // Without a graphic this ends and recycles the mark before it returns, so _endCallback has to
    // be set by now.
    fx::PlayOnce(
        graphic, _currentAnim,
        [self] {
            if (UIClawFx_New* fx = self.Get()) {
                fx::EndAndRecycle(fx->_endCallback, fx->GetGameObject());
            }
        },
        GetGameObject());
    // After the re-initialisation, which resets the skeleton's scale.
    if (graphic != nullptr) {
        graphic->Skeleton().SetScaleX(scaleX);
    }
}

} // namespace Tarnwood
