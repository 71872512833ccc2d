/*
 * Holds an enemy in its hit reaction until the blend has played, then clears the pending hit,
 * turns the animation off and picks the next state by HasWalk.
 */
#include "battle/enemy/states/EnemyHitBehavior_Hit.h"

#include "battle/enemy/EnemyBase.h"

namespace Tarnwood {

engine::Vector2 EnemyHitBehavior_Hit::HitDirection(EnemyBodyType bodyType)
{
    switch (bodyType) {
    case EnemyBodyType::Head:
        return engine::Vector2(0.0f, 1.0f);
    case EnemyBodyType::RightShoulder:
        return engine::Vector2(-1.0f, 1.0f);
    case EnemyBodyType::LeftShoulder:
        return engine::Vector2(1.0f, 1.0f);
    case EnemyBodyType::RightLeg:
        return engine::Vector2(-1.0f, -1.0f);
    case EnemyBodyType::LeftLeg:
        return engine::Vector2(1.0f, -1.0f);
    case EnemyBodyType::None:
    case EnemyBodyType::Spine:
        break;
    }
    return engine::Vector2(0.0f, 0.0f);
}

void EnemyHitBehavior_Hit::Enter()
{
    _lastBehavior = mFSM->PreviousStateId();
    mTarget->ChangeHitAnim(true, HitDirection(mTarget->CurrentHitBodyType));
}

void EnemyHitBehavior_Hit::Update()
{
    EnemyBase& e = *mTarget;
    float time = 0.0f;
    // While the base layer is in some other state this waits as well, so InHit stays set until the
    // blend has been entered and its time reaches 1: 0.99 returns, 1.0 goes on.
    if (!e.BaseLayerIs("HitBlender", &time) || time < 1.0f) {
        return;
    }
    e.InHit = false;
    e.ChangeHitAnim(false, engine::Vector2::zero);
    if (e.HasWalk) {
        e.ChangeBehavior(_lastBehavior);
    } else {
        e.WalkImmidiately();
    }
}

} // namespace Tarnwood
