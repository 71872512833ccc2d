// The boss stages' content: every boss the boss table names is a CloseBoss with the enemies' rig of trigger bones, its
// animation relay beside the animator, one to three attacks and a group of weak points for each attack type it
// plays; the bosses' controller has the parameters, states, clip events and the attack machine's behaviour the boss
// drives; the final kill's bullet plays a timeline with its camera track; the weak-point mark, the helicopter, the
// survivor and the explosive prop are in the build.

#include "tests/data/DataTestSupport.h"
#include "tests/data/TemplateFixture.h"
#include "tests/data/TemplateJson.h"

#include "battle/boss/BossAnimEvent.h"
#include "battle/boss/CloseBoss.h"
#include "battle/boss/WeakPointGroupView.h"
#include "battle/enemy/bones/AnimatorBoneData.h"
#include "battle/enemy/bones/AnimatorBones.h"
#include "battle/scene/Explosive.h"
#include "battle/scene/SurvivorNpc.h"
#include "battle/weapon/LastBullet.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/TimelineAsset.h"
#include "platform/assets/PrefabName.h"
#include "platform/assets/PrefabPath.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

using namespace Tarnwood;
using datacheck::Data;
using datacheck::ordered_json;

// Builds the boss prefabs and props through the shared template fixture and reads the animator
// controllers and clips as JSON, then checks that both sides fit together. The boss test starts
// from the rows of the boss table and ties each boss's attack list to its bones and weak-point
// groups. The controller test goes from the attack sub-state machine to its states, from each
// state to its clip file, and from there to the times of two events. The other tests cover the
// final bullet's timeline and the remaining props.
class BossTemplates : public datacheck::TemplateTest
{
protected:
    // Climbs the parents from t until it meets root or runs out. The root counts as below itself,
    // and a null t gives false.
    static bool IsBelow(const engine::Transform* t, const engine::Transform* root)
    {
        for (; t != nullptr; t = t->Parent()) {
            if (t == root) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(BossTemplates, EveryBossIsACloseBossWithItsRigAttacksAndAGroupForEachAttack)
{
    // With an empty table the loop below would pass without having checked a boss.
    ASSERT_FALSE(Data().bosses.empty());
    for (const BossConfig& row : Data().bosses) {
        // Adds the prefab name to each failure in this iteration, since most messages below do not
        // carry it.
        SCOPED_TRACE(row.prefabName);
        engine::GameObject* go = Build(PrefabPath::bossPath.str() + row.prefabName);
        ASSERT_NE(go, nullptr);
        auto* boss = go->GetComponent<CloseBoss>();
        ASSERT_NE(boss, nullptr);
        ASSERT_NE(boss->Animator(), nullptr);
        // Looks only at the object that holds the animator, so a relay on the boss's root does not
        // count when the animator sits on a child.
        EXPECT_NE(boss->Animator()->GetGameObject()->GetComponent<BossAnimEvent>(), nullptr)
            << "the relay sits beside the animator";
        AnimatorBones* rig = boss->Bones();
        ASSERT_NE(rig, nullptr);
        // A set, because several bones may belong to the same part. Only the head and the body are
        // required.
        std::set<BonesGroupType> parts;
        for (AnimatorBoneData* bone : rig->Bones()) {
            parts.insert(bone->GroupType);
            EXPECT_TRUE(bone->Collider->IsTrigger()) << bone->GetGameObject()->Name();
        }
        EXPECT_TRUE(parts.count(BonesGroupType::Head) && parts.count(BonesGroupType::Body));
        const std::vector<BossAttackAnimType>& attacks = boss->AttackAnimList();
        EXPECT_GE(attacks.size(), 1u);
        EXPECT_LE(attacks.size(), 3u);
        const std::vector<WeakPointGroupView*> views = go->GetComponentsInChildren<WeakPointGroupView>(true);
        for (BossAttackAnimType attack : attacks) {
            // None is not an attack, so it may not stand in the list. Comparing with greater-than
            // also rules out values below it.
            EXPECT_GT(attack, BossAttackAnimType::None);
            int groups = 0;
            for (WeakPointGroupView* view : views) {
                // The group's condition and the attack are compared as numbers, so the two enums
                // must keep the same values. For attack 2 and groups with conditions 1, 2 and 3
                // the sum is 0 + 1 + 0 = 1, which passes; no group or two groups for one attack
                // fail.
                groups += static_cast<int>(view->ConditionType) == static_cast<int>(attack) ? 1 : 0;
            }
            EXPECT_EQ(groups, 1) << "attack " << static_cast<int>(attack);
        }
        // Covers all groups of the prefab, including one whose attack is not in the boss's list.
        for (WeakPointGroupView* view : views) {
            EXPECT_FALSE(view->WeakPointTransList().empty()) << view->GetGameObject()->Name();
            for (const auto& point : view->WeakPointTransList()) {
                ASSERT_NE(point.Get(), nullptr);
                // The first bone of the rig's list is taken as the top of the skeleton, so the
                // order of that list matters: points hung on bones outside the first one's branch
                // would fail.
                EXPECT_TRUE(IsBelow(point.Get(), rig->Bones().front()->GetTransform()))
                    << "a weak point follows a bone";
            }
        }
    }
}

TEST_F(BossTemplates, TheBossControllerHasWhatTheBossDrives)
{
    const ordered_json controller = datacheck::ReadJson("AnimatorController/Boss.controller.json");
    std::map<std::string, std::string> parameters;
    for (const auto& p : controller["parameters"]) {
        // A parameter that is absent later reads as an empty type through the map, so it fails the
        // comparison like one of the wrong type.
        parameters[p.value("name", "")] = p.value("type", "");
    }
    EXPECT_EQ(parameters["State"], "Int");
    EXPECT_EQ(parameters["AttackType"], "Int");
    EXPECT_EQ(parameters["AttackSpeed"], "Float");
    const ordered_json& machine = controller["layers"][0]["stateMachine"];
    std::set<std::string> states;
    for (const auto& s : machine["states"]) {
        states.insert(s.value("name", ""));
    }
    // Only states directly in the layer's machine are collected. A "Hit" state inside a sub-state
    // machine would not be found.
    EXPECT_TRUE(states.count("Hit")) << "the interrupted reaction on layer 0";
    bool attackMachine = false;
    for (const auto& sub : machine.value("stateMachines", ordered_json::array())) {
        bool behaviour = false;
        // The attack machine is recognised by its behaviour and not by its name, so it can be
        // renamed freely. Sub-machines without the behaviour are skipped, as their clips need no
        // attack events.
        for (const auto& b : sub.value("behaviours", ordered_json::array())) {
            behaviour = behaviour || b.value("type", "") == "Tarnwood.BossAttackStateBehavior";
        }
        if (!behaviour) {
            continue;
        }
        attackMachine = true;
        for (const auto& s : sub["states"]) {
            SCOPED_TRACE(s.value("name", ""));
            // Ties the state's playback speed to the Float parameter checked above.
            EXPECT_EQ(s.value("speedParameter", ""), "AttackSpeed");
            const ordered_json clip = datacheck::ReadJson(s.value("motion", "") + ".anim.json");
            // Minus one stands for an event that is absent, and both checks below then fail by
            // themselves. With the slow-down at 0.4 and the blow at 0.9 the clip passes; without a
            // blow the test is -1 > 0.4, and without a slow-down -1 >= 0. Equal times fail too.
            float slowDown = -1.0f, blow = -1.0f;
            for (const auto& e : clip.value("events", ordered_json::array())) {
                if (e.value("function", "") == "OnAttackSlowDown") {
                    slowDown = e.value("time", -1.0f);
                }
                if (e.value("function", "") == "OnApplyDamage") {
                    blow = e.value("time", -1.0f);
                }
            }
            EXPECT_GE(slowDown, 0.0f);
            EXPECT_GT(blow, slowDown) << "the weak window opens before the blow";
        }
    }
    // Without this, a controller that has lost the behaviour would skip every sub-machine and
    // pass.
    EXPECT_TRUE(attackMachine) << "an attack sub-state machine with BossAttackStateBehavior";
}

TEST_F(BossTemplates, TheFinalKillBulletPlaysATimelineWithItsCameraTrack)
{
    engine::GameObject* go = Build(PrefabName::lastBullet.str());
    ASSERT_NE(go, nullptr);
    auto* bullet = go->GetComponent<LastBullet>();
    ASSERT_NE(bullet, nullptr);
    ASSERT_NE(bullet->Director(), nullptr);
    // Unscaled time keeps the timeline's pace apart from the game's time scale.
    EXPECT_EQ(bullet->Director()->TimeUpdateMode(), engine::DirectorUpdateMode::UnscaledGameTime);
    const auto& timeline = bullet->Director()->PlayableAsset();
    ASSERT_NE(timeline, nullptr);
    const engine::TrackAsset* track = timeline->FindTrack("CameraTrack");
    ASSERT_NE(track, nullptr);
    // The track is found by name, which says nothing about its type, so the kind is checked as
    // well.
    EXPECT_EQ(track->Kind(), engine::TrackKind::Camera);
    // The second speed must be strictly higher; equal speeds fail.
    EXPECT_GT(bullet->SecondSpeed(), bullet->FirstSpeed());
}

TEST_F(BossTemplates, TheMarkTheHelicopterTheSurvivorAndTheExplosivePropAreInTheBuild)
{
    EXPECT_NE(Build(PrefabName::UIWeakPoint.str()), nullptr);
    EXPECT_NE(Build("Prefabs/Models/Traffic/Helicopter"), nullptr);
    engine::GameObject* survivor = Build("Prefabs/Models/NPC/SurvivorNpc");
    ASSERT_NE(survivor, nullptr);
    ASSERT_NE(survivor->GetComponent<SurvivorNpc>(), nullptr);
    const ordered_json controller = datacheck::ReadJson("AnimatorController/Survivor.controller.json");
    bool terrified = false;
    for (const auto& p : controller["parameters"]) {
        // Name and type must match on the same parameter, so a "Terrified" of another type does
        // not count.
        terrified = terrified || (p.value("name", "") == "Terrified" && p.value("type", "") == "Bool");
    }
    EXPECT_TRUE(terrified);
    engine::GameObject* prop = Build("Prefabs/Models/Scene/ExplosiveDrum");
    ASSERT_NE(prop, nullptr);
    EXPECT_NE(prop->GetComponent<Explosive>(), nullptr);
    ASSERT_NE(prop->GetComponent<engine::Collider>(), nullptr);
    // The layer's number is looked up by its name, so the check still holds when the layers are
    // renumbered.
    EXPECT_EQ(prop->Layer(), engine::LayerMask::NameToLayer("Explosive"));
}

} // namespace
