#pragma once

#include "battle/view/fx/ClawDirection.h"
#include "engine/base/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class RectTransform;
} // namespace engine

namespace Tarnwood {

class UIClawFx;

/// The older player-hit overlay: a frame image that fades in over `_animTime`, stays `_delayTime` and calls back,
/// with a claw or shot mark ("Prefabs/Effect/Fx_UI_Claw", played as a UIClawFx) on the side of the blow, one per
/// side and kind, a new one replacing the old.
class UIPlayerHitFx : public engine::Behaviour
{
public:
    /// Makes the frame's start colour: white, transparent.
    void Awake() override;
    void OnDestroy() override;

    /// Fades the frame in, adds the mark, and calls `callback` after the stay.
    void PlayAnim(bool isClaw, ClawDirection dir, engine::Action<> callback = {});

    ENGINE_FIELDS_DERIVED(UIPlayerHitFx, engine::Behaviour, _frameImg, _leftRect, _rightRect, _leftShootRect,
                          _rightShootRect, _animTime, _delayTime)

private:
    engine::Ref<UIClawFx>* Slot(bool isClaw, ClawDirection dir);

    engine::Ref<engine::Image> _frameImg;
    engine::Ref<engine::RectTransform> _leftRect;
    engine::Ref<engine::RectTransform> _rightRect;
    engine::Ref<engine::RectTransform> _leftShootRect;
    engine::Ref<engine::RectTransform> _rightShootRect;
    float _animTime = 0.2f;
    float _delayTime = 0.5f;
    engine::Color _fadeColor = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
    engine::tween::Sequence _animSeq;
    engine::Ref<UIClawFx> _clawFx_right;
    engine::Ref<UIClawFx> _clawFx_left;
    engine::Ref<UIClawFx> _clawFx_center;
    engine::Ref<UIClawFx> _clawShootFx_right;
    engine::Ref<UIClawFx> _clawShootFx_left;
    engine::Ref<UIClawFx> _clawShootFx_center;
};

} // namespace Tarnwood
