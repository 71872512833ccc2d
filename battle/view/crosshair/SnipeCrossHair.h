#pragma once

#include "battle/view/crosshair/CrossHairBase.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Transform;
} // namespace engine

namespace Tarnwood {

/// The scope crosshair: fades in over `_fadeAnimTime`, turns its inner ring by the weapon's zoom over
/// `_innerAnimTime` and switches the camera rig to the scope view (or back to the first-person view for a zoom of 0)
/// with the same blend time. Hiding turns the ring back, switches to the first-person view, then fades out: it takes
/// `_innerAnimTime` + `_fadeAnimTime`. Show and Hide always run, with their actions.
class SnipeCrossHair : public CrossHairBase
{
public:
    void OnDestroy() override;

    /// Turns the ring to -360 × the zoom degrees and switches the view; `onSetDataAction` runs when the turn ends.
    /// `data` should be a CrossHairData_MultiPercent; anything else counts as a zoom of 0 (logged).
    void SetData(engine::Action<> onSetDataAction, const ICrossHairData* data) override;
    /// Fades in (then runs `onShowAction`) and applies `data`.
    void Show(engine::Action<> onShowAction, const ICrossHairData* data) override;
    /// Turns back to zoom 0 and the first-person view, then fades out, runs `onHideAction` and deactivates.
    void Hide(engine::Action<> onHideAction) override;
    /// Runs `onEndAction` at once.
    void OnShoot(engine::Action<> onEndAction) override;
    /// Hides (the animation goes on to its end) and gives the crosshair back to the pool.
    void Dispose() override;

    /// The zoom shown; -1 once hidden.
    float CurrentMultiPercent() const { return _currentMultiPercent; }
    /// The alpha of the whole crosshair (0 without its canvas group).
    float Alpha() const;
    /// The ring.
    engine::Transform* Inner() const { return _innerTrans.Get(); }

    ENGINE_FIELDS_DERIVED(SnipeCrossHair, CrossHairBase, _canvasGroup, _innerTrans, _fadeAnimTime, _innerAnimTime)

private:
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Transform> _innerTrans;
    float _fadeAnimTime = 0.3f;
    float _innerAnimTime = 0.2f;

    engine::tween::Sequence _fadeAnimSeq;
    engine::tween::Tween _innerAnimTweener;
    float _currentMultiPercent = -1.0f;
};

} // namespace Tarnwood
