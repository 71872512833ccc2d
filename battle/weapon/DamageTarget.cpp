/*
 * Leads a hit from a struck collider to whatever takes it. The path runs from the collider to the
 * bone data on the same object, then up the parents to the nearest target, and ends in that
 * target's virtual Hit. BlastBone walks the whole path for area damage, while RaiseKillEvents
 * tells the rest of the game how a target died.
 */
#include "battle/weapon/DamageTarget.h"

#include "battle/enemy/bones/AnimatorBoneData.h"
#include "battle/weapon/ShootableProp.h"
#include "core/events/EventDispatcher.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/flow/GameCtrl.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<DamageTarget, engine::Behaviour>("Tarnwood.DamageTarget");
const auto kProp = engine::RegisterComponent<ShootableProp, engine::Behaviour>("Tarnwood.ShootableProp");

} // namespace

DamageTarget* DamageTarget::Above(const engine::Component* bone)
{
    return bone != nullptr ? bone->GetComponentInParent<DamageTarget>(true) : nullptr;
}

AnimatorBoneData* DamageTarget::BoneOf(const engine::Collider* collider)
{
    return collider != nullptr ? collider->GetComponent<AnimatorBoneData>() : nullptr;
}

bool DamageTarget::BlastBone(const engine::Collider* collider, const engine::Vector3& center, float damage, float force,
                             DamageSource damageSource)
{
    AnimatorBoneData* bone = BoneOf(collider);
    if (bone == nullptr) {
        return false;
    }
    DamageTarget* target = Above(bone);
    if (target == nullptr) {
        return false;
    }
    // A collider alone carries no contact point, so the bone's position serves as the hit point.
    const engine::Vector3 bonePos = bone->GetTransform()->Position();
    const engine::Vector3 offset = bonePos - center;
    const float distance = offset.Magnitude();
    // Distance sets the direction but not the strength: an offset of (0, 3, 4) has length 5 and
    // direction (0, 0.6, 0.8), so a force of 50 gives (0, 30, 40). The threshold keeps the
    // division away from zero.
    const engine::Vector3 dir = distance > 1e-5f ? offset / distance : engine::Vector3::zero;
    target->Hit(damage, 1.0f, damageSource, bone, bonePos, dir * force);
    return true;
}

void DamageTarget::RaiseKillEvents(DamageSource damageSource, const AnimatorBoneData* bone)
{
    EventDispatcher& events = EventDispatcher::Instance();
    switch (damageSource) {
    case DamageSource::Grenade:
        events.TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_Page_GrenadeKill));
        break;
    case DamageSource::Bullet:
        // A null bone counts as a body shot.
        if (bone != nullptr && bone->GroupType == BonesGroupType::Head) {
            GameCtrl::Instance().OnHeadShotKillEnemy();
            events.TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_Page_Play_Head_Shot));
        } else {
            events.TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_Page_Play_Body_Shot));
        }
        break;
    case DamageSource::Zombie_Explosion:
    case DamageSource::Explosive:
        break;
    }
}

} // namespace Tarnwood
