/*
 * Switches a whole character between animated and ragdoll physics and keeps the lists of its
 * bones. SetBones builds three lists from the bones it is given; the mode switches, the layer
 * change and the pose reset then walk them through Live, which passes over references that do not
 * resolve. `_enable` remembers the mode, so a repeated switch without `force` leaves the bodies
 * alone. CheckBoneType stands apart: it uses no rig state and only sorts a transform into a body
 * part.
 */
#include "battle/enemy/bones/AnimatorBones.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Avatar.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <array>
#include <utility>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<AnimatorBones, engine::Behaviour>("Tarnwood.AnimatorBones");

// Order is kept, but entries that resolve to null drop out, so callers can use the pointers
// untested and must not match results by index.
template <class T> std::vector<T*> Live(const std::vector<engine::Ref<T>>& refs)
{
    std::vector<T*> out;
    out.reserve(refs.size());
    for (const engine::Ref<T>& ref : refs) {
        if (T* t = ref.Get()) {
            out.push_back(t);
        }
    }
    return out;
}

using HB = engine::HumanBodyBones;

// The humanoid bones of each group, in the order they are tested.
const std::array<std::pair<BonesGroupType, std::vector<HB>>, 6>& GroupBones()
{
    // Built on the first call and shared after that. No bone is listed under two groups, so the
    // order matters only if the avatar maps one transform to several bones.
    static const std::array<std::pair<BonesGroupType, std::vector<HB>>, 6> groups = {{
        {BonesGroupType::Body, {HB::Chest, HB::Hips, HB::Spine, HB::UpperChest}},
        {BonesGroupType::Head, {HB::Head, HB::LeftEye, HB::RightEye, HB::Neck}},
        {BonesGroupType::LeftLeg, {HB::LeftFoot, HB::LeftLowerLeg, HB::LeftUpperLeg}},
        {BonesGroupType::LeftArm, {HB::LeftHand, HB::LeftLowerArm, HB::LeftShoulder, HB::LeftUpperArm}},
        {BonesGroupType::RightLeg, {HB::RightFoot, HB::RightLowerLeg, HB::RightUpperLeg}},
        {BonesGroupType::RightArm, {HB::RightHand, HB::RightLowerArm, HB::RightShoulder, HB::RightUpperArm}},
    }};
    return groups;
}

} // namespace

void AnimatorBones::DisableBones(bool force)
{
    // A rig starts with `_enable` false, so this skips the bodies of a new rig; `force` writes
    // them whatever the recorded mode says.
    if (!force && !_enable) {
        return;
    }
    _enable = false;
    for (engine::Rigidbody* rig : Live(_allRigList)) {
        rig->SetUseGravity(false);
        rig->SetIsKinematic(true);
    }
    for (engine::Collider* collider : Live(_allColldierList)) {
        collider->SetIsTrigger(true);
    }
}

void AnimatorBones::EnableBones(bool force)
{
    if (!force && _enable) {
        return;
    }
    _enable = true;
    for (engine::Rigidbody* rig : Live(_allRigList)) {
        rig->SetUseGravity(true);
        rig->SetIsKinematic(false);
    }
    for (engine::Collider* collider : Live(_allColldierList)) {
        collider->SetIsTrigger(false);
    }
}

void AnimatorBones::SetActive(bool active)
{
    if (active) {
        EnableBones(false);
    } else {
        DisableBones(false);
    }
}

void AnimatorBones::SetLayers(int layer)
{
    for (engine::Collider* collider : Live(_allColldierList)) {
        collider->GetGameObject()->SetLayer(layer);
    }
}

void AnimatorBones::ResetBones()
{
    // Only transforms are written: the mode stays, so a ragdoll remains under physics.
    for (AnimatorBoneData* bone : Live(_allBonesDataList)) {
        bone->ResetTransform();
    }
}

std::vector<AnimatorBoneData*> AnimatorBones::Bones() const
{
    return Live(_allBonesDataList);
}

std::vector<engine::Rigidbody*> AnimatorBones::Rigs() const
{
    return Live(_allRigList);
}

std::vector<engine::Collider*> AnimatorBones::Colliders() const
{
    return Live(_allColldierList);
}

void AnimatorBones::SetBones(const std::vector<AnimatorBoneData*>& bones)
{
    _allBonesDataList.clear();
    _allRigList.clear();
    _allColldierList.clear();
    for (AnimatorBoneData* bone : bones) {
        if (bone == nullptr) {
            continue;
        }
        _allBonesDataList.emplace_back(bone);
        // A bone may lack either part, so the three lists can differ in length.
        if (engine::Rigidbody* rig = bone->GetRig()) {
            _allRigList.emplace_back(rig);
        }
        if (engine::Collider* collider = bone->GetCollider()) {
            _allColldierList.emplace_back(collider);
        }
    }
}

BonesGroupType AnimatorBones::CheckBoneType(const engine::Animator* animator, const engine::Transform* transform)
{
    // Without this test a null transform would match the first bone for which GetBoneTransform
    // gives null.
    if (animator == nullptr || transform == nullptr) {
        return BonesGroupType::None;
    }
    for (const auto& [group, bones] : GroupBones()) {
        for (HB bone : bones) {
            if (animator->GetBoneTransform(bone) == transform) {
                return group;
            }
        }
    }
    return BonesGroupType::None;
}

} // namespace Tarnwood
