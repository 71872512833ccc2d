/*
 * Ties one bone's body part, rigidbody and collider to the local pose recorded when they were set,
 * so a bone thrown about by physics can be put back.
 */
#include "battle/enemy/bones/AnimatorBoneData.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Registration.h"
#include "engine/scene/Transform.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<AnimatorBoneData, engine::Behaviour>("Tarnwood.AnimatorBoneData");

} // namespace

engine::Rigidbody* AnimatorBoneData::GetRig() const
{
    return Rig.Get();
}

engine::Collider* AnimatorBoneData::GetCollider() const
{
    return Collider.Get();
}

void AnimatorBoneData::Hit(const engine::Vector3& force, const engine::Vector3& hitPoint)
{
    if (engine::Rigidbody* rig = Rig.Get()) {
        rig->AddForceAtPosition(force, hitPoint, engine::ForceMode::Impulse);
    }
}

void AnimatorBoneData::ResetTransform()
{
    // The pose is local, so the bone returns to its place relative to its parent wherever the
    // character stands.
    if (engine::Rigidbody* rig = Rig.Get()) {
        _rigTransData.ApplyTo(*rig->GetTransform());
    }
}

void AnimatorBoneData::SetData(BonesGroupType groupType, engine::Rigidbody* rig, engine::Collider* collider)
{
    GroupType = groupType;
    Rig = rig;
    Collider = collider;
    // Without a rigidbody the pose recorded earlier stays, and ResetTransform then has no
    // transform to write it to.
    if (rig != nullptr) {
        _rigTransData = BoneRigTransData(*rig->GetTransform());
    }
}

} // namespace Tarnwood
