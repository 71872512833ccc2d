#include "battle/view/crosshair/CrossHair.h"

#include "battle/view/fx/BattleFxPool.h"
#include "engine/resources/Registration.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<CrossHair, engine::Behaviour>("Tarnwood.CrossHair");

} // namespace

void CrossHair::Awake()
{
    InitArms();
}

void CrossHair::OnDestroy()
{
    KillArms();
}

void CrossHair::Show()
{
    ShowArms();
}

void CrossHair::Hide()
{
    if (HideArms()) {
        OnExitAimed();
    }
}

void CrossHair::OnEnterAimed()
{
    SetAiming(true);
}

void CrossHair::OnExitAimed()
{
    SetAiming(false);
}

void CrossHair::PlayScaleOutAnim()
{
    SpreadOut();
}

void CrossHair::PlayScaleInAnim()
{
    GatherIn();
}

void CrossHair::PlayShootAnim()
{
    PulseArms();
}

void CrossHair::Dispose()
{
    Hide();
    BattleFxPool::Recycle(GetGameObject());
}

} // namespace Tarnwood
