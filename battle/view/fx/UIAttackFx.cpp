/*
 * Shows one of two icons growing from zero scale, holds it for a moment and returns the object to
 * the pool. Both public entry points lead to Play, which picks the icon by a flag and replaces any
 * earlier sequence. Dispose ends the use early and does not call the callback itself.
 */
#include "battle/view/fx/UIAttackFx.h"

#include "battle/view/fx/BattleFxPool.h"
#include "engine/base/Vector3.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIAttackFx, engine::Behaviour>("Tarnwood.UIAttackFx");

} // namespace

void UIAttackFx::OnDestroy()
{
    _animSeq.Kill();
}

void UIAttackFx::OnHeadShot(engine::Action<> callback)
{
    Play(true, std::move(callback));
}

void UIAttackFx::OnBodyShot(engine::Action<> callback)
{
    Play(false, std::move(callback));
}

void UIAttackFx::Play(bool headShot, engine::Action<> callback)
{
    if (engine::Image* icon = _headShotIcon.Get()) {
        icon->GetGameObject()->SetActive(headShot);
    }
    if (engine::Image* icon = _bodyShotIcon.Get()) {
        icon->GetGameObject()->SetActive(!headShot);
    }
    // An earlier sequence would go on scaling the same transform and recycle the mark at its own
    // end, in the middle of the new use.
    _animSeq.Kill();
    engine::Transform* t = GetTransform();
    t->SetLocalScale(engine::Vector3::zero);
    const engine::Ref<UIAttackFx> self(this);
    // With the default times the sequence completes 0.2 + 0.1 = 0.3 seconds after it starts.
    _animSeq = engine::tween::Sequence::Create()
                   .Append(engine::tween::Scale(t, 1.0f, _animTime))
                   .AppendInterval(_delayTime)
                   .SetTarget(t)
                   .OnComplete([self, callback] {
                       if (UIAttackFx* fx = self.Get()) {
                           BattleFxPool::Recycle(fx->GetGameObject());
                       }
                       // Outside the check above, so the caller is told even when the mark no
                       // longer exists.
                       engine::InvokeIfSet(callback);
                   });
}

void UIAttackFx::Dispose()
{
    _animSeq.Kill();
    BattleFxPool::Recycle(GetGameObject());
}

} // namespace Tarnwood
