/*
 * Plays a hit in two independent parts: a tween sequence fades the frame image in and then calls
 * back, while a pooled claw or shot mark runs on its own. The marks live in six slots, picked by
 * kind and side; PlayAnim fills a slot and the mark's end action empties it again.
 */
#include "battle/view/fx/UIPlayerHitFx.h"

#include "battle/view/fx/BattleFxPool.h"
#include "battle/view/fx/UIClawFx.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "platform/assets/FxPrefabPath.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIPlayerHitFx, engine::Behaviour>("Tarnwood.UIPlayerHitFx");

} // namespace

void UIPlayerHitFx::Awake()
{
    _fadeColor = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
}

void UIPlayerHitFx::OnDestroy()
{
    _animSeq.Kill();
}

engine::Ref<UIClawFx>* UIPlayerHitFx::Slot(bool isClaw, ClawDirection dir)
{
    switch (dir) {
    case ClawDirection::Center:
        return isClaw ? &_clawFx_center : &_clawShootFx_center;
    case ClawDirection::Right:
        return isClaw ? &_clawFx_right : &_clawShootFx_right;
    case ClawDirection::Left:
        return isClaw ? &_clawFx_left : &_clawShootFx_left;
    default:
        return nullptr;
    }
}

void UIPlayerHitFx::PlayAnim(bool isClaw, ClawDirection dir, engine::Action<> callback)
{
    _animSeq.Kill();
    engine::Image* frame = _frameImg.Get();
    if (frame != nullptr) {
        frame->SetColor(_fadeColor);
        _animSeq = engine::tween::Sequence::Create()
                       .Append(engine::tween::Fade(frame, 1.0f, _animTime))
                       .AppendInterval(_delayTime)
                       .SetTarget(frame)
                       .OnComplete([callback] { engine::InvokeIfSet(callback); });
    } else {
        // With no frame image there is nothing to wait for, so the callback runs at once, before
        // the mark is added.
        engine::InvokeIfSet(callback);
    }

    engine::Ref<UIClawFx>* slot = Slot(isClaw, dir);
    if (slot == nullptr) {
        return;
    }
    if (UIClawFx* old = slot->Get()) {
        old->Dispose();
    }
    // Emptied before the pool is asked, so a failed Take leaves no reference to the disposed mark.
    slot->Reset();
    engine::RectTransform* parent = dir != ClawDirection::Left ? _rightRect.Get() : _leftRect.Get();
    UIClawFx* mark = BattleFxPool::Take<UIClawFx>(FxPrefabPath::fx_ui_claw, parent);
    if (mark == nullptr) {
        return;
    }
    *slot = mark;
    const engine::Ref<UIPlayerHitFx> self(this);
    const engine::Ref<UIClawFx> shown(mark);
    mark->Init(isClaw, [self, shown, isClaw, dir] {
        UIPlayerHitFx* fx = self.Get();
        if (fx == nullptr) {
            return;
        }
        // A mark that ends after being replaced finds the newer one in its slot and must leave it
        // there, or the next hit could not dispose of it.
        if (engine::Ref<UIClawFx>* s = fx->Slot(isClaw, dir); s != nullptr && *s == shown) {
            s->Reset();
        }
    });
}

} // namespace Tarnwood
