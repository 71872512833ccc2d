#pragma once

#include "battle/view/crosshair/CrossHairData.h"
#include "engine/base/Action.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"

namespace Tarnwood {

/// The crosshair interface that the weapon drives. A crosshair is a UI object taken from the object pool by the path
/// FxPrefabPath::crossHairPath + its name and parented under the UI controller's game root; the weapon then calls
/// these operations. Every operation does nothing in the base.
///
/// Actions passed in are called as each kind documents (some never call them); `data` is read during the call only
/// and may be null.
class CrossHairBase : public engine::Behaviour
{
public:
    /// Applies `data` (the scope's zoom); `onSetDataAction` runs when it has been applied.
    virtual void SetData(engine::Action<> onSetDataAction, const ICrossHairData* data) {}
    /// Shows the crosshair; `onShowAction` runs once it is shown.
    virtual void Show(engine::Action<> onShowAction, const ICrossHairData* data) {}
    /// Hides the crosshair; `onHideAction` runs once it is hidden.
    virtual void Hide(engine::Action<> onHideAction) {}
    /// The view started turning.
    virtual void OnMoved() {}
    /// The view stopped turning.
    virtual void OnMoveEnd() {}
    /// A target came under the centre.
    virtual void OnAimed() {}
    /// No target is under the centre any more.
    virtual void OnMissed() {}
    /// A shot was fired.
    virtual void OnShoot(engine::Action<> onEndAction) {}
    /// The shot's animation is to end.
    virtual void OnShootEnd() {}
    /// Hides the crosshair and gives it back to the object pool.
    virtual void Dispose() {}

    ENGINE_FIELDS_INHERIT(CrossHairBase, engine::Behaviour)
};

} // namespace Tarnwood
