/*
 * Gates a pooled bullet's frame work on the Alive flag: Update reaches the derived OnUpdate while
 * it is set, and Dispose clears it before the object returns to the pool.
 */
#include "battle/weapon/BulletBase.h"

#include "engine/resources/PoolManager.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<BulletBase, engine::Behaviour>("Tarnwood.BulletBase");

} // namespace

void BulletBase::Update()
{
    if (Alive) {
        OnUpdate();
    }
}

void BulletBase::Dispose()
{
    Alive = false;
    engine::PoolManager::Instance().Return(GetGameObject());
}

} // namespace Tarnwood
