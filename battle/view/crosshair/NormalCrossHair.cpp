/*
 * Maps the crosshair events onto the arm and highlight steps of the shared base: Awake records the
 * arm positions, turns of the view spread or gather the arms, and aiming repaints the images. Show
 * and Hide run their action only when the shown state really changes.
 */
#include "battle/view/crosshair/NormalCrossHair.h"

#include "battle/view/fx/BattleFxPool.h"
#include "engine/resources/Registration.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<NormalCrossHair, CrossHairBase>("Tarnwood.NormalCrossHair");

} // namespace

void NormalCrossHair::Awake()
{
    InitArms();
}

void NormalCrossHair::OnDestroy()
{
    KillArms();
}

void NormalCrossHair::Show(engine::Action<> onShowAction, const ICrossHairData*)
{
    if (ShowArms()) {
        engine::InvokeIfSet(onShowAction);
    }
}

void NormalCrossHair::Hide(engine::Action<> onHideAction)
{
    if (HideArms()) {
        // Cleared on hiding, because the next ShowArms resets the aiming flag without repainting
        // the images.
        OnMissed();
        engine::InvokeIfSet(onHideAction);
    }
}

void NormalCrossHair::OnAimed()
{
    SetAiming(true);
}

void NormalCrossHair::OnMissed()
{
    SetAiming(false);
}

void NormalCrossHair::OnMoved()
{
    SpreadOut();
}

void NormalCrossHair::OnMoveEnd()
{
    GatherIn();
}

void NormalCrossHair::Dispose()
{
    Hide(engine::Action<>());
    BattleFxPool::Recycle(GetGameObject());
}

} // namespace Tarnwood
