/*
 * Ties a badge object to the registry: the widget registers in Awake, may check itself in Start,
 * and leaves in OnDestroy. Check asks RedDotCtrl and forces the answer through SetData, while
 * NotifyAll calls SetData unforced.
 */
#include "screens/lobby/reddot/RedDotItem.h"

#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "screens/lobby/reddot/RedDotCtrl.h"

namespace UIFramework {

namespace {

const auto kRegistration = engine::RegisterComponent<RedDotItem, engine::Behaviour>("UIFramework.RedDotItem");

} // namespace

void RedDotItem::Awake()
{
    RedDotCtrl::Instance().RegisterRedDot(redDotTypes, this);
}

void RedDotItem::Start()
{
    if (_isStartCheck) {
        Check();
    }
}

void RedDotItem::OnDestroy()
{
    RedDotCtrl::Instance().UnRegisterRedDot(this);
}

void RedDotItem::Check(const RedDotArgs* objs)
{
    SetData(RedDotCtrl::Instance().Check(redDotTypes, objs, &selfDatas), true);
}

void RedDotItem::SetData(bool bRedDot, bool bForceRefresh)
{
    // The cached state starts as false, so a first unforced false leaves the badge object in its
    // template state.
    if (!bForceRefresh && bRedDot == bCachedRedDot) {
        return;
    }
    if (engine::Transform* dot = _RedDot.Get()) {
        dot->GetGameObject()->SetActive(bRedDot);
    }
    bCachedRedDot = bRedDot;
}

void RedDotItem::SetSelfData(const RedDotArgs* args)
{
    if (args != nullptr) {
        selfDatas = *args;
    }
}

} // namespace UIFramework
