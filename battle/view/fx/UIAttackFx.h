#pragma once

#include "engine/base/Action.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
} // namespace engine

namespace Tarnwood {

/// The older kill mark: a head-shot or body-shot icon that pops from nothing over `_animTime`, stays `_delayTime`
/// and gives itself back to the pool, then calls back.
class UIAttackFx : public engine::Behaviour
{
public:
    void OnDestroy() override;

    /// Shows the head-shot icon.
    void OnHeadShot(engine::Action<> callback = {});
    /// Shows the body-shot icon.
    void OnBodyShot(engine::Action<> callback = {});
    /// Stops the animation and gives the mark back to the pool.
    void Dispose();

    ENGINE_FIELDS_DERIVED(UIAttackFx, engine::Behaviour, _headShotIcon, _bodyShotIcon, _animTime, _delayTime)

private:
    void Play(bool headShot, engine::Action<> callback);

    engine::Ref<engine::Image> _headShotIcon;
    engine::Ref<engine::Image> _bodyShotIcon;
    float _animTime = 0.2f;
    float _delayTime = 0.1f;
    engine::tween::Sequence _animSeq;
};

} // namespace Tarnwood
