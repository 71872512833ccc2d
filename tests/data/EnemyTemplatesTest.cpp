// The enemies' content: every template the enemy table names is its kind with a rig of joined trigger bones on
// kinematic bodies (each with its group and the template's own pose as its rest pose, a head and a body among them)
// and a health-bar root above the head; its controller has the parameters and base-layer states the behaviour
// drives, with attack clips longer than every row's blow delay; the kinds' effects and bullets, the health bar, the
// arrow and the enemies' sounds are in the build.

#include "tests/data/DataTestSupport.h"
#include "tests/data/TemplateFixture.h"
#include "tests/data/TemplateJson.h"

#include "battle/enemy/AIDirectionModel.h"
#include "battle/enemy/Enemy.h"
#include "battle/enemy/EnemyBase.h"
#include "battle/enemy/EnemyBloodSlider.h"
#include "battle/enemy/EnemyBullet.h"
#include "battle/enemy/Enemy_Animal.h"
#include "battle/enemy/Enemy_Explosion.h"
#include "battle/enemy/Enemy_Remote.h"
#include "battle/enemy/bones/AnimatorBoneData.h"
#include "battle/enemy/bones/AnimatorBones.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/RuntimeAnimatorController.h"
#include "engine/base/Log.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Setup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Slider.h"
#include "platform/assets/PrefabPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace Tarnwood;
using datacheck::BuildAssets;
using datacheck::Data;

// Checks enemy templates, their animator controllers and the shared effects and sounds against the
// enemy table, partly on built objects and partly on template JSON. LongestDelays reduces the
// table to one entry per template name, and the first two tests build, inspect and destroy one
// template per entry. The last test works from fixed lists of paths instead. RootField reads a
// setting from the JSON source, and Near compares vectors with a tolerance. A failed ASSERT leaves
// the whole test at once, so the templates after it in the map are not looked at, while a failed
// EXPECT lets the pass go on.
class EnemyTemplates : public datacheck::TemplateTest
{
protected:
    // A text field of the first component of `type` on the template's root.
    static std::string RootField(const std::string& path, const std::string& type, const std::string& field)
    {
        // The suffix is added here so that callers can pass the same path they give to Build.
        const auto json = datacheck::ReadJson(path + ".prefab.json");
        for (const auto& c : json.value("components", datacheck::ordered_json::array())) {
            if (c.value("type", "") == type) {
                // The first component of the type decides, even if it lacks the field. A missing
                // field and a missing component both give an empty string, while a field that
                // holds something other than text makes value() throw.
                return c.value("fields", datacheck::ordered_json::object()).value(field, "");
            }
        }
        return {};
    }
    static bool Near(const engine::Vector3& a, const engine::Vector3& b)
    {
        // Also used for Euler angles, which are compared as plain vectors: 0 and 360 degrees on
        // one axis are 360 apart here, although they are the same turn.
        return engine::Vector3::Distance(a, b) < 1e-3f;
    }
};

// The longest blow delay of the rows that use each template.
std::map<std::string, float> LongestDelays()
{
    std::map<std::string, float> delays;
    for (const EnemyConfig& row : Data().enemies) {
        // operator[] starts a new name at 0, so the first row simply sets its own delay. Rows of
        // 0.3 and 0.5 for one template leave 0.5, the value its shared attack clips have to
        // outlast.
        delays[row.prefabName] = std::max(delays[row.prefabName], row.damageInterval);
    }
    return delays;
}

// Goes through each template from the outside in: its kind, its rig, every bone, the bar's root,
// then what only that kind has. Pointers that later lines dereference are checked with ASSERT,
// plain properties with EXPECT, so one run reports as many wrong properties as it can.
TEST_F(EnemyTemplates, EveryEnemyIsItsKindWithARigOfJoinedTriggerBonesAtRestAndABarAboveTheHead)
{
    // With no rows the loop below would run zero times and the test would pass without checking
    // anything.
    ASSERT_FALSE(Data().enemies.empty());
    // Template name to the class its root must carry. A new template name in the enemy table needs
    // an entry here, or the lookup in the loop stops the test.
    const std::map<std::string, std::string> kinds = {{"Zombie_Walker", "Enemy"},
                                                      {"Zombie_Hound", "Enemy_Animal"},
                                                      {"Zombie_Bloater", "Enemy_Explosion"},
                                                      {"Zombie_Spitter", "Enemy_Remote"}};
    for (const auto& entry : LongestDelays()) {
        const std::string& name = entry.first;
        SCOPED_TRACE(name);
        const std::string path = PrefabPath::enemyPath + name;
        engine::GameObject* go = Build(path);
        ASSERT_NE(go, nullptr);
        auto* enemy = go->GetComponent<EnemyBase>();
        ASSERT_NE(enemy, nullptr);
        ASSERT_TRUE(kinds.count(name)) << "a template the check does not know";
        const std::string& kind = kinds.at(name);
        // Each of these four lines compares two truths, so the right class must match and the
        // other three must not. For Zombie_Hound only the Enemy_Animal cast may succeed. This also
        // means the four kinds must not derive from one another: an Enemy_Animal that was an Enemy
        // would fail the first line.
        EXPECT_EQ(kind == "Enemy", dynamic_cast<Enemy*>(enemy) != nullptr);
        EXPECT_EQ(kind == "Enemy_Animal", dynamic_cast<Enemy_Animal*>(enemy) != nullptr);
        EXPECT_EQ(kind == "Enemy_Explosion", dynamic_cast<Enemy_Explosion*>(enemy) != nullptr);
        EXPECT_EQ(kind == "Enemy_Remote", dynamic_cast<Enemy_Remote*>(enemy) != nullptr);
        ASSERT_NE(enemy->Animator(), nullptr);
        AnimatorBones* rig = enemy->Bones();
        ASSERT_NE(rig, nullptr);
        EXPECT_FALSE(rig->Enable());
        const std::vector<AnimatorBoneData*> bones = rig->Bones();
        // A bone has one group, so a separate head and body need at least two bones.
        ASSERT_GE(bones.size(), 2u);
        // The three counts tie the rig's lists to each other and to the hierarchy. The child
        // search finds a bone that exists under the object but was left out of the rig's list.
        EXPECT_EQ(rig->Rigs().size(), bones.size());
        EXPECT_EQ(rig->Colliders().size(), bones.size());
        EXPECT_EQ(go->GetComponentsInChildren<AnimatorBoneData>(true).size(), bones.size()) << "every bone listed";
        const AnimatorBoneData* head = nullptr;
        bool body = false;
        int joined = 0;
        for (AnimatorBoneData* bone : bones) {
            const std::string bname = bone->GetGameObject()->Name();
            ASSERT_NE(bone->Rig, nullptr) << bname;
            ASSERT_NE(bone->Collider, nullptr) << bname;
            // A kinematic body is not moved by forces, and a trigger collider reports overlaps
            // without blocking, so bones in this state leave the pose to whatever sets their
            // transforms.
            EXPECT_TRUE(bone->Rig->IsKinematic()) << bname;
            EXPECT_FALSE(bone->Rig->UseGravity()) << bname;
            EXPECT_TRUE(bone->Collider->IsTrigger()) << bname;
            EXPECT_NE(bone->GroupType, BonesGroupType::None) << bname;
            const engine::Transform* t = bone->Rig->GetTransform();
            // The stored rest pose is in local space and must equal the transform as built. Moving
            // a bone in the template without storing its rest pose again fails here.
            EXPECT_TRUE(Near(bone->RestPose().Position, t->LocalPosition())) << bname << ": rest position";
            EXPECT_TRUE(Near(bone->RestPose().Euler, t->LocalEulerAngles())) << bname << ": rest turn";
            EXPECT_TRUE(Near(bone->RestPose().Scale, t->LocalScale())) << bname << ": rest scale";
            // A bone without a joint is accepted here, because the root has none; the count after
            // the loop decides whether too many lack one.
            if (auto* joint = bone->GetGameObject()->GetComponent<engine::CharacterJoint>()) {
                EXPECT_NE(joint->ConnectedBody(), nullptr) << bname;
                ++joined;
            }
            // With several head bones the last one in the rig's order is kept, and the bar's
            // height is measured against that one.
            head = bone->GroupType == BonesGroupType::Head ? bone : head;
            body = body || bone->GroupType == BonesGroupType::Body;
        }
        ASSERT_NE(head, nullptr) << "a head bone";
        EXPECT_TRUE(body) << "a body bone";
        // A tree with a single root has one joint fewer than it has bones: 12 bones need 11. A
        // second loose bone, or a joint on the root, changes the count.
        EXPECT_EQ(joined, static_cast<int>(bones.size()) - 1) << "every bone but the root joined to its parent";
        engine::Transform* bloodRoot = go->GetTransform()->Find("BloodRoot");
        ASSERT_NE(bloodRoot, nullptr);
        // Both heights are taken from the template as built, before any animation has moved the
        // head.
        EXPECT_GT(bloodRoot->Position().y, head->GetTransform()->Position().y) << "the bar above the head";

        if (kind == "Enemy_Animal") {
            // Its falling body lies dormant in the template.
            EXPECT_FALSE(go->GetComponentsInChildren<engine::Rigidbody>(true).empty());
        }
        if (kind == "Enemy_Explosion") {
            // The field holds a bare name that is joined to the effect folder. If the component or
            // the field is missing, the name is empty and the load is tried on the folder path
            // alone.
            const std::string fx = RootField(path, "Tarnwood.Enemy_Explosion", "_explosionFx");
            EXPECT_NE(engine::Resources::Load<engine::Prefab>("Prefabs/Effect/" + fx), nullptr) << fx;
        }
        if (kind == "Enemy_Remote") {
            const std::string bullet = RootField(path, "Tarnwood.Enemy_Remote", "_bulletFx");
            engine::GameObject* shot = Build(PrefabPath::bulletPath + bullet);
            ASSERT_NE(shot, nullptr) << bullet;
            EXPECT_NE(shot->GetComponent<EnemyBullet>(), nullptr) << bullet;
            engine::Object::DestroyImmediate(shot);
            EXPECT_GT(static_cast<Enemy_Remote*>(enemy)->BulletCreateDelay(), 0.0f);
        }
        engine::Object::DestroyImmediate(go);
    }
}

// Checks the controller's parameters by name and type, then its states by name, and for the attack
// also how long its clips play. The delay is the longest among the rows that share the template,
// so passing for it covers the shorter ones too.
TEST_F(EnemyTemplates, EveryEnemyControllerHasTheDrivenParametersAndStatesWithLongEnoughAttacks)
{
    using Type = engine::AnimatorControllerParameterType;
    // Name and type must both fit: a Hit stored as an Int would be found and still fail.
    const std::map<std::string, Type> parameters = {
        {"State", Type::Int},   {"JumpState", Type::Int},   {"Hit", Type::Bool},         {"Hit_X", Type::Float},
        {"Hit_Y", Type::Float}, {"MoveSpeed", Type::Float}, {"Attack_Pos", Type::Float}, {"Attack_Right", Type::Bool},
    };
    for (const auto& [name, delay] : LongestDelays()) {
        SCOPED_TRACE(name);
        engine::GameObject* go = Build(PrefabPath::enemyPath + name);
        ASSERT_NE(go, nullptr);
        engine::Animator* animator = go->GetComponent<EnemyBase>()->Animator();
        ASSERT_NE(animator, nullptr);
        const engine::RuntimeAnimatorController* ac = animator->GetRuntimeAnimatorController().get();
        ASSERT_NE(ac, nullptr);
        const engine::AnimatorController* base = ac->Controller();
        ASSERT_NE(base, nullptr);
        for (const auto& [parameter, type] : parameters) {
            const int index = base->FindParameter(parameter);
            // This has to stop the test before the next line, since a negative index cast to
            // size_t would become a huge one.
            ASSERT_GE(index, 0) << parameter;
            EXPECT_EQ(base->Parameters()[static_cast<size_t>(index)].type, type) << parameter;
        }
        ASSERT_FALSE(base->Layers().empty());
        // Just the first layer is searched, so a state of the right name in another layer does not
        // count.
        for (const char* state :
             {"Idle", "Walk", "Attack", "HitBlender", "Climb", "Jump_Start", "Jump_Loop", "Jump_End", "GetUp", "Die"}) {
            const engine::AnimatorState* found = nullptr;
            for (const engine::AnimatorState& s : base->Layers().front().states) {
                found = s.name == state ? &s : found;
            }
            ASSERT_NE(found, nullptr) << "no state " << state;
            // The other nine states need only exist; clip length matters for the attack alone.
            if (std::string(state) != "Attack") {
                continue;
            }
            // Every clip the attack can play outlasts the blow's delay (a shorter one never lands).
            const auto clips = ClipsOf(*ac, *found);
            for (const auto& clip : clips) {
                ASSERT_NE(clip, nullptr);
                // Playing time is length divided by state speed. A 1.2 second clip at speed 1.5
                // plays for 0.8 seconds, which is enough for a delay of 0.6 (more than 0.7 needed)
                // but not for 0.75 (more than 0.85 needed). The lower bound on the speed prevents
                // a division by zero.
                EXPECT_GT(clip->Length() / std::max(found->speed, 1e-3f), delay + 0.1f) << clip->Name();
            }
            // An attack with no clips would skip the loop above without a failure, so emptiness is
            // checked on its own.
            EXPECT_FALSE(clips.empty());
        }
        engine::Object::DestroyImmediate(go);
    }
}

// These names are not taken from the enemy table, so a renamed bar, arrow, sound or effect has to
// be changed here as well.
TEST_F(EnemyTemplates, TheHealthBarTheArrowAndTheEnemiesSoundsAreInTheBuild)
{
    engine::GameObject* bar = Build("Prefabs/Models/Enemy/EnemyBloodSlider");
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->GetComponent<EnemyBloodSlider>(), nullptr);
    EXPECT_FALSE(bar->GetComponentsInChildren<engine::Slider>(true).empty());
    engine::Object::DestroyImmediate(bar);
    engine::GameObject* arrow = Build("Prefabs/UI/UIAIAnchor");
    ASSERT_NE(arrow, nullptr);
    auto* model = arrow->GetComponent<AIDirectionModel>();
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model->BgRect(), nullptr);
    engine::Object::DestroyImmediate(arrow);
    for (const char* sound : {"zombieDeath_0", "zombieDeath_1", "enemyDeath_1", "enemyDeath_2", "enemyDeath_3",
                              "zombieShout", "enemyHeadShot", "enemyBodyShot", "explosion_grenade", "bulletHit"}) {
        // Sounds are only looked up as files on disk, whereas the effects below are loaded, so an
        // effect that is present but does not load as a prefab fails too.
        EXPECT_TRUE(std::filesystem::exists(BuildAssets() / ("Audio/" + std::string(sound) + ".wav"))) << sound;
    }
    for (const char* fx : {"Fx_headshot", "Fx_UIDamage"}) {
        EXPECT_NE(engine::Resources::Load<engine::Prefab>(std::string("Prefabs/Effect/") + fx), nullptr) << fx;
    }
}

} // namespace
