/*
 * Pops up one of two icons by scaling the object from zero, holds it, then ends the use. Init
 * chooses the icon, kills the sequence of an earlier use and builds a new one, whose completion
 * calls back first and recycles second.
 */
#include "battle/view/fx/UIClawFx.h"

#include "battle/view/fx/BattleFxPool.h"
#include "engine/base/Vector3.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIClawFx, engine::Behaviour>("Tarnwood.UIClawFx");

} // namespace

void UIClawFx::OnDestroy()
{
    _seq.Kill();
}

void UIClawFx::Init(bool isClaw, engine::Action<> destroyCallback)
{
    if (engine::GameObject* icon = _icon_claw.Get()) {
        icon->SetActive(isClaw);
    }
    if (engine::GameObject* icon = _icon_shoot.Get()) {
        icon->SetActive(!isClaw);
    }
    _seq.Kill();
    engine::Transform* t = GetTransform();
    t->SetLocalScale(engine::Vector3::zero);
    const engine::Ref<UIClawFx> self(this);
    // With the default times the mark ends 0.15 + 0.6 = 0.75 seconds after Init.
    _seq = engine::tween::Sequence::Create()
               .Append(engine::tween::Scale(t, 1.0f, _animTime))
               .AppendInterval(_delay)
               .SetTarget(t)
               .OnComplete([self, destroyCallback] {
                   engine::InvokeIfSet(destroyCallback);
                   // The Ref is resolved after the callback, not before, because the callback may
                   // itself have destroyed the mark.
                   if (UIClawFx* fx = self.Get()) {
                       BattleFxPool::Recycle(fx->GetGameObject());
                   }
               });
}

void UIClawFx::Dispose()
{
    _seq.Kill();
    BattleFxPool::Recycle(GetGameObject());
}

} // namespace Tarnwood
