// The bone rig: the animated and ragdoll modes (idempotent unless forced), the rest poses after a ragdoll, the layer
// switch of the collider objects alone, and the push of a bone.

#include "tests/battle/enemy/EnemyStageTest.h"

#include "battle/enemy/Enemy.h"
#include "battle/enemy/bones/AnimatorBones.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/PoolManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "platform/assets/PrefabPath.h"

namespace battletest {
namespace {

using namespace Tarnwood;
using engine::Vector3;

// Takes a pooled enemy prefab, switches its rig between modes, and reads back body and collider
// flags, local poses and layers. Rig() keeps the prefab's root in root_, so it has to run before a
// test reads that field. Animated() judges the whole rig at once, while a single probed body tells
// a repeated switch from a forced one.
class EnemyBonesTest : public EnemyStageTest
{
protected:
    // EXPECT_NE records a missing prefab but does not stop the helper, so null is passed on and
    // each caller asserts on it before use.
    AnimatorBones* Rig(const std::string& name = "Zombie_Walker")
    {
        engine::GameObject* go = engine::PoolManager::Instance().Get(PrefabPath::enemyPath + name);
        EXPECT_NE(go, nullptr);
        root_ = go;
        return go != nullptr ? go->GetComponent<AnimatorBones>() : nullptr;
    }
    // True only if every body is kinematic with gravity off and every collider is a trigger; the
    // first mismatch ends the search. Empty lists would also give true.
    static bool Animated(AnimatorBones* rig)
    {
        for (engine::Rigidbody* body : rig->Rigs()) {
            if (!body->IsKinematic() || body->UseGravity()) {
                return false;
            }
        }
        for (engine::Collider* collider : rig->Colliders()) {
            if (!collider->IsTrigger()) {
                return false;
            }
        }
        return true;
    }
    engine::GameObject* root_ = nullptr;
};

TEST_F(EnemyBonesTest, ModeSwitchesChangeTheBodiesOnceUnlessForced)
{
    MakeStage(1);
    AnimatorBones* rig = Rig();
    ASSERT_NE(rig, nullptr);
    ASSERT_GE(rig->Bones().size(), 2u);
    EXPECT_FALSE(rig->Enable());
    EXPECT_TRUE(Animated(rig)) << "a new rig is animated as its template holds it";

    struct Case
    {
        const char* what;
        bool ragdoll;
        bool force;
        bool touched;
    };
    // Each case first marks one body against the mode the rig is in; a switch that applies puts it right.
    const Case cases[] = {
        {"ragdoll from animated", true, false, true}, {"ragdoll again", true, false, false},
        {"ragdoll again, forced", true, true, true},  {"animated from ragdoll", false, false, true},
        {"animated again", false, false, false},      {"animated again, forced", false, true, true},
    };
    engine::Rigidbody* probe = rig->Rigs().front();
    for (const Case& c : cases) {
        // Enable() is true in ragdoll mode, where bodies are not kinematic, so this writes the
        // value that is wrong for the current mode.
        probe->SetIsKinematic(rig->Enable());
        if (c.ragdoll) {
            rig->EnableBones(c.force);
        } else {
            rig->DisableBones(c.force);
        }
        EXPECT_EQ(rig->Enable(), c.ragdoll) << c.what;
        // In the second case the probe was set kinematic and EnableBones(false) leaves it so: true
        // == !true gives false, which matches touched. In the third, force makes it non-kinematic
        // again: false == !true gives true.
        EXPECT_EQ(probe->IsKinematic() == !c.ragdoll, c.touched) << c.what;
    }
    // The table ends in animated mode, so this is a real switch. The last body and collider are
    // read because the probe was the first body.
    rig->SetActive(true);
    EXPECT_TRUE(rig->Enable());
    EXPECT_FALSE(rig->Rigs().back()->IsKinematic());
    EXPECT_TRUE(rig->Rigs().back()->UseGravity());
    EXPECT_FALSE(rig->Colliders().back()->IsTrigger());
    rig->SetActive(false);
    EXPECT_TRUE(Animated(rig));
}

TEST_F(EnemyBonesTest, AfterARagdollFallEveryBoneReturnsToItsRestPose)
{
    MakeStage(1);
    AnimatorBones* rig = Rig();
    ASSERT_NE(rig, nullptr);
    // Filled in the order of Bones(), so index i means the same bone before and after the fall.
    std::vector<BoneRigTransData> rest;
    for (AnimatorBoneData* bone : rig->Bones()) {
        rest.emplace_back(*bone->GetTransform());
        const BoneRigTransData& stored = bone->RestPose();
        EXPECT_LT(Vector3::Distance(stored.Position, rest.back().Position), 1e-4f) << bone->GetGameObject()->Name();
    }
    rig->EnableBones(false);
    AnimatorBoneData* head = BoneOf(root_->GetComponent<EnemyBase>(), BonesGroupType::Head);
    ASSERT_NE(head, nullptr);
    head->Hit(Vector3(0, 0, 40), head->GetTransform()->Position());
    Run(1.0f);
    // Without proof that the head moved, the pose checks below could pass on a rig that never left
    // its rest pose.
    EXPECT_LT(head->GetTransform()->Position().y, 1.2f) << "the ragdoll fell";
    rig->ResetBones();
    const std::vector<AnimatorBoneData*> bones = rig->Bones();
    for (size_t i = 0; i < bones.size(); ++i) {
        const engine::Transform* t = bones[i]->GetTransform();
        EXPECT_LT(Vector3::Distance(t->LocalPosition(), rest[i].Position), 1e-4f) << bones[i]->GetGameObject()->Name();
        // Comparing the angle between rotations avoids false failures on Euler triples that differ
        // but mean the same turn, such as 0 and 360 degrees.
        EXPECT_LT(engine::Quaternion::Angle(t->LocalRotation(), engine::Quaternion::Euler(rest[i].Euler)), 0.01f)
            << bones[i]->GetGameObject()->Name();
        EXPECT_LT(Vector3::Distance(t->LocalScale(), rest[i].Scale), 1e-4f);
    }
}

TEST_F(EnemyBonesTest, LayersMoveOnlyTheColliderObjectsAndSetDataRecordsTheRestPose)
{
    MakeStage(1);
    AnimatorBones* rig = Rig();
    ASSERT_NE(rig, nullptr);
    const int rootLayer = root_->Layer();
    const int enemy = engine::LayerMask::NameToLayer("Enemy");
    const int dieEnemy = engine::LayerMask::NameToLayer("DieEnemy");
    // Going through DieEnemy first makes the second call a real change even if the colliders began
    // on Enemy.
    rig->SetLayers(dieEnemy);
    rig->SetLayers(enemy);
    for (engine::Collider* collider : rig->Colliders()) {
        EXPECT_EQ(collider->GetGameObject()->Layer(), enemy);
    }
    EXPECT_EQ(root_->Layer(), rootLayer) << "the model's root keeps its layer";
    engine::Transform* visual = rig->Bones().front()->GetTransform()->GetChild(0);
    ASSERT_NE(visual, nullptr);
    EXPECT_NE(visual->GetGameObject()->Layer(), enemy) << "a bone's mesh keeps its layer";

    // Authoring a bone: its pose now is its rest pose; a bone without a body ignores pushes and resets.
    AnimatorBoneData* bone = rig->Bones().back();
    bone->GetTransform()->SetLocalPosition(Vector3(0.1f, -0.2f, 0.3f));
    // Has to follow the move above, since the pose is read during this call. The bone's own body
    // and collider are passed back in, so only the group and the rest pose change.
    bone->SetData(BonesGroupType::RightLeg, bone->GetRig(), bone->GetCollider());
    EXPECT_EQ(bone->GroupType, BonesGroupType::RightLeg);
    EXPECT_LT(Vector3::Distance(bone->RestPose().Position, Vector3(0.1f, -0.2f, 0.3f)), 1e-5f);
    engine::GameObject* loose = engine::GameObject::Create("Loose");
    AnimatorBoneData* bodiless = loose->AddComponent<AnimatorBoneData>();
    bodiless->Hit(Vector3(0, 10, 0), Vector3::zero);
    bodiless->ResetTransform();
    EXPECT_EQ(loose->GetTransform()->Position(), Vector3::zero);
}

} // namespace
} // namespace battletest
