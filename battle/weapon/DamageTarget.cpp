#include "battle/weapon/DamageTarget.h"

#include "battle/enemy/bones/AnimatorBoneData.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<DamageTarget, engine::Behaviour>("Tarnwood.DamageTarget");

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
    const engine::Vector3 bonePos = bone->GetTransform()->Position();
    const engine::Vector3 offset = bonePos - center;
    const float distance = offset.Magnitude();
    const engine::Vector3 dir = distance > 1e-5f ? offset / distance : engine::Vector3::zero;
    target->Hit(damage, 1.0f, damageSource, bone, bonePos, dir * force);
    return true;
}

} // namespace Tarnwood
