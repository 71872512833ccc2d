/*
 * Shows a number inside a skeletal animation and lets events of that animation decide when the
 * number is visible. Play prepares the hidden text, starts the animation and then listens for
 * events, which it recognises by comparing event data pointers. Completion goes through
 * fx::EndAndRecycle with the stored callback.
 */
#include "battle/view/fx/UIComboFx.h"

#include "battle/view/fx/BattleFxPool.h"
#include "battle/view/fx/SkeletonPlay.h"
#include "engine/fx2d/SkeletonGraphic.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/TmpText.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIComboFx, engine::Behaviour>("Tarnwood.UIComboFx");

} // namespace

void UIComboFx::ShowText(bool show)
{
    if (engine::TmpText* text = _comboText.Get()) {
        text->GetGameObject()->SetActive(show);
    }
}

void UIComboFx::Play(int count, engine::Action<> endCallback)
{
    engine::SkeletonGraphic* graphic = _anim.Get();
    if (graphic != nullptr) {
        graphic->Initialize(true);
    }
    // A counter reused from the pool may still have its text on; it stays hidden until the appear
    // event.
    ShowText(false);
    if (engine::TmpText* text = _comboText.Get()) {
        std::string label = "x";
        label += std::to_string(count);
        text->SetText(std::move(label));
    }
    _endCallback = std::move(endCallback);
    const engine::Ref<UIComboFx> self(this);
    fx::PlayOnce(
        graphic, _startAnim,
        [self] {
            if (UIComboFx* fx = self.Get()) {
                fx::EndAndRecycle(fx->_endCallback, fx->GetGameObject());
            }
        },
        GetGameObject());
    // PlayOnce has already ended the effect and given it back, so there are no events to wait for.
    if (graphic == nullptr) {
        return;
    }
    const std::shared_ptr<engine::fx2d::SkeletonData>& data = graphic->SkeletonDataAsset();
    _appearEventData = data != nullptr ? data->FindEvent(_appearEventName) : nullptr;
    _disappearEventData = data != nullptr ? data->FindEvent(_disappearEventName) : nullptr;
    // Added after PlayOnce, whose Initialize would otherwise drop this listener.
    graphic->AnimationState().Event.Add(engine::Action<engine::fx2d::TrackEntry&, const engine::fx2d::SkeletonEvent&>(
        [self](engine::fx2d::TrackEntry&, const engine::fx2d::SkeletonEvent& e) {
            UIComboFx* fx = self.Get();
            // An event without data must not go on to the comparisons: it would equal a stored
            // pointer that is null for want of skeleton data.
            if (fx == nullptr || e.Data() == nullptr) {
                return;
            }
            if (e.Data() == fx->_appearEventData) {
                fx->ShowText(true);
            } else if (e.Data() == fx->_disappearEventData) {
                fx->ShowText(false);
            }
        }));
}

void UIComboFx::Dispose()
{
    // Dropped before the return, so the callback is not run and does not stay stored in a pooled
    // object.
    _endCallback = {};
    BattleFxPool::Recycle(GetGameObject());
}

} // namespace Tarnwood
