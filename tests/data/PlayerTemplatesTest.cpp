// The player's content: the first-person rig and its controller (states, parameters and clip events), one in-battle
// and one lobby controller per weapon model, the weapon templates with their crosshairs and sounds, the bullets, the
// grenade, the lobby figure, and the battle's physics layers. Everything the weapon table names must be in the build.

#include "tests/data/DataTestSupport.h"
#include "tests/data/TemplateFixture.h"

#include "battle/player/PlayerAnimEvent.h"
#include "battle/player/PlayerCharacterController.h"
#include "battle/player/PlayerEnvBehavior.h"
#include "battle/player/ViewPlayerController.h"
#include "battle/weapon/Grenade.h"
#include "battle/weapon/NormalBullet.h"
#include "battle/weapon/PlayerWeaponManager.h"
#include "battle/weapon/Weapon.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/RuntimeAnimatorController.h"
#include "engine/base/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Setup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "platform/assets/ACPath.h"
#include "platform/assets/FxPrefabPath.h"
#include "platform/assets/GameAudio.h"
#include "platform/assets/Layers.h"
#include "platform/assets/PrefabName.h"
#include "platform/assets/PrefabPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Tarnwood;
using datacheck::BuildAssets;
using datacheck::Data;

// The animator states of the rig, with the events their clips must call.
struct RigState
{
    // Must match the state's name in the controller exactly, including case.
    const char* name;
    // Functions that every clip of the state must call. An empty list means the state only has to
    // exist and have clips.
    std::vector<std::string> events;
};

// The list is built on the first call and lives until the program ends, so callers may keep
// references into it.
const std::vector<RigState>& RigStates()
{
    static const std::vector<RigState> states = {
        {"Idle", {}},
        {"Run", {}},
        {"Shoot", {"OnShootStart", "OnShootEnd"}},
        {"Reload", {}},
        {"ReloadLoop", {"OnLoopLoadingStart", "OnLoopLoadingEnd"}},
        {"ReloadEnd", {}},
        {"Throw", {"SetWeaponHand", "OnThrow"}},
        {"Inspect", {}},
        {"Jump", {}},
    };
    return states;
}

// Weapons that share a model give one entry, so each model's controllers and template are checked
// once.
std::set<std::string> ResourceNames()
{
    std::set<std::string> names;
    for (const WeaponConfig& w : Data().weapons) {
        names.insert(w.resourceName);
    }
    return names;
}

using PlayerTemplates = datacheck::TemplateTest;

// NameToLayer gives a negative number for an unknown name, so zero, a valid layer, has to pass.
TEST_F(PlayerTemplates, TheBattleLayersAreNamedBesideTheEngineDefaults)
{
    for (const char* layer : {"Default", "TransparentFX", "Ignore Raycast", "Water", "UI", "Player", "Enemy",
                              "DieEnemy", "Env", "Explosive"}) {
        EXPECT_GE(engine::LayerMask::NameToLayer(layer), 0) << layer;
    }
}

// Checks the objects and roots that the rig's controller hands out, on a freshly built template
// with no weapon given to it by the test.
TEST_F(PlayerTemplates, ThePlayerRigCarriesItsControllerRootsAndHitFlash)
{
    engine::GameObject* go = Build(PrefabPath::playerPath + "Player");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->Layer(), engine::LayerMask::NameToLayer(Layers::Player));
    auto* player = go->GetComponent<PlayerCharacterController>();
    ASSERT_NE(player, nullptr);
    EXPECT_NE(go->GetComponent<PlayerWeaponManager>(), nullptr);
    // Stops the test here because the next line goes through the animator. The event receiver must
    // be on the animator's own object; one on the rig's root or on another child does not count.
    ASSERT_NE(player->Animator(), nullptr);
    EXPECT_NE(player->Animator()->GetGameObject()->GetComponent<PlayerAnimEvent>(), nullptr);
    ASSERT_NE(player->MainCamFollowRoot(), nullptr);
    // This is the height in the world right after the build, so an offset on any parent within the
    // template counts too.
    EXPECT_GT(player->MainCamFollowRoot()->Position().y, 1.4f) << "at eye height";
    EXPECT_NE(player->RightWeaponRoot(), nullptr);
    EXPECT_NE(player->LeftWeaponRoot(), nullptr);
    EXPECT_NE(player->ThrowRoot(), nullptr);
    EXPECT_FALSE(go->GetComponentsInChildren<PlayerEnvBehavior>(true).empty());
    engine::Object::DestroyImmediate(go);
}

// For each model both controllers must load, but only the in-battle one is examined further: two
// parameters with their types, then every state of RigStates with its clips and their events.
TEST_F(PlayerTemplates, EveryWeaponModelHasItsControllersWithTheRigsStatesParametersAndEvents)
{
    for (const std::string& model : ResourceNames()) {
        auto ac = engine::Resources::Load<engine::RuntimeAnimatorController>(ACPath::gamePlayerACName + model);
        ASSERT_NE(ac, nullptr) << ACPath::gamePlayerACName + model;
        ASSERT_NE(engine::Resources::Load<engine::RuntimeAnimatorController>(ACPath::viewPlayerACName + model), nullptr)
            << ACPath::viewPlayerACName + model;
        const engine::AnimatorController* base = ac->Controller();
        ASSERT_NE(base, nullptr);
        const int state = base->FindParameter("State");
        const int shootType = base->FindParameter("ShootTypeValue");
        // Both indices are checked before they are cast to size_t below, where a negative one
        // would turn into a huge index.
        ASSERT_GE(state, 0) << model;
        ASSERT_GE(shootType, 0) << model;
        EXPECT_EQ(base->Parameters()[static_cast<size_t>(state)].type, engine::AnimatorControllerParameterType::Int);
        EXPECT_EQ(base->Parameters()[static_cast<size_t>(shootType)].type,
                  engine::AnimatorControllerParameterType::Float);
        ASSERT_FALSE(base->Layers().empty());
        for (const RigState& expected : RigStates()) {
            const engine::AnimatorState* found = nullptr;
            for (const engine::AnimatorState& s : base->Layers().front().states) {
                // Looks through the first layer only and does not stop at a match, so of two
                // states with the same name the later one is checked.
                found = s.name == expected.name ? &s : found;
            }
            ASSERT_NE(found, nullptr) << model << ": no state " << expected.name;
            const auto clips = ClipsOf(*ac, *found);
            // A state without clips would pass the loops below untouched, events included, so it
            // is stopped here.
            ASSERT_FALSE(clips.empty()) << model << ": " << expected.name << " plays nothing";
            for (const auto& clip : clips) {
                ASSERT_NE(clip, nullptr) << model << ": " << expected.name;
                // Each clip must carry all of the state's events by itself. If a state can play
                // two clips and only one calls OnThrow, the other fails.
                for (const std::string& event : expected.events) {
                    bool has = false;
                    for (const engine::AnimationEvent& e : clip->Events()) {
                        has = has || e.functionName == event;
                    }
                    EXPECT_TRUE(has) << model << ": the " << expected.name << " clip does not call " << event;
                }
                // Presence was checked above; this is about timing. In a 0.8 second clip
                // OnShootStart must come before 0.2 seconds and OnShootEnd after 0.6. Every event
                // of these names is measured, so a second, late OnShootStart fails as well.
                if (std::string(expected.name) == "Shoot") {
                    for (const engine::AnimationEvent& e : clip->Events()) {
                        if (e.functionName == "OnShootStart") {
                            EXPECT_LT(e.time, clip->Length() * 0.25f) << model << ": the shot comes early";
                        } else if (e.functionName == "OnShootEnd") {
                            EXPECT_GT(e.time, clip->Length() * 0.75f) << model << ": the end comes late";
                        }
                    }
                }
            }
        }
    }
}

// Builds each weapon model's template and follows the names it holds to the crosshair prefabs and
// sound files, then checks that its reload and trigger settings agree with each other and with its
// model.
TEST_F(PlayerTemplates, EveryWeaponModelIsAWeaponWithItsMuzzleCrosshairsSoundsAndTrigger)
{
    for (const std::string& model : ResourceNames()) {
        const std::string path = PrefabPath::weaponPath + ("Weapon_" + model);
        engine::GameObject* go = Build(path);
        ASSERT_NE(go, nullptr) << path;
        auto* weapon = go->GetComponent<Weapon>();
        ASSERT_NE(weapon, nullptr) << path;
        EXPECT_NE(weapon->ShootPos(), nullptr) << path;
        EXPECT_NE(weapon->GunFirePos(), nullptr) << path;
        for (const std::string& crossHair : {weapon->NormalCrossHairName(), weapon->MirrorCrossHairName()}) {
            // Comes before the load because an empty name would leave only the folder as the path.
            ASSERT_FALSE(crossHair.empty()) << path << " names both crosshairs";
            EXPECT_NE(engine::Resources::Load<engine::Prefab>(FxPrefabPath::crossHairPath + crossHair), nullptr)
                << path << ": " << crossHair;
        }
        for (const std::string& sound : {weapon->ShootAudio, weapon->ReloadAudio, weapon->ReloadLoopAudio}) {
            // An empty name is skipped here because the loop sound is optional; the two sounds
            // every weapon needs are required after the loop.
            if (!sound.empty()) {
                EXPECT_TRUE(std::filesystem::exists(BuildAssets() / ("Audio/Weapon/" + sound + ".wav")))
                    << path << ": no sound " << sound;
            }
        }
        EXPECT_FALSE(weapon->ShootAudio.empty()) << path;
        EXPECT_FALSE(weapon->ReloadAudio.empty()) << path;
        // Works in both directions: a weapon loaded round by round must have the loop sound, and
        // any other weapon must not name one.
        EXPECT_EQ(weapon->AddSingleAmmo(), !weapon->ReloadLoopAudio.empty()) << path << ": one sound a shell";
        // The models that fire on release are listed by name, so another weapon of that sort must
        // be added here, or it is expected to be Auto.
        const bool onRelease = model == "Sniper" || model == "Crossbow";
        EXPECT_EQ(weapon->ShootMode, onRelease ? TriggerShootMode::Release : TriggerShootMode::Auto) << path;
        // The lens size matters only when the weapon can open its scope; without one any value is
        // accepted.
        if (weapon->EnableOpenMirror) {
            EXPECT_GT(weapon->MirrorCamSize, 0.0f) << path << ": a scope with a lens";
        }
        engine::Object::DestroyImmediate(go);
    }
}

// Bullet names come from the weapon table, and the set drops repeats, so a bullet shared by
// several weapons is built once.
TEST_F(PlayerTemplates, EveryBulletTheWeaponsFireAndTheGrenadeAreInTheBuild)
{
    std::set<std::string> bullets;
    for (const WeaponConfig& w : Data().weapons) {
        bullets.insert(w.bulletPrefab);
    }
    for (const std::string& bullet : bullets) {
        engine::GameObject* go = Build(PrefabPath::bulletPath + bullet);
        ASSERT_NE(go, nullptr) << bullet;
        EXPECT_NE(go->GetComponent<NormalBullet>(), nullptr) << bullet;
        engine::Object::DestroyImmediate(go);
    }
    // The grenade is not in the weapon table's bullet list; its constant is used as the whole
    // path, with no folder put in front.
    engine::GameObject* grenade = Build(PrefabName::grenade);
    ASSERT_NE(grenade, nullptr);
    EXPECT_NE(grenade->GetComponent<Grenade>(), nullptr);
    engine::Object::DestroyImmediate(grenade);
}

// The view controller is asserted because the remaining checks go through it; those are
// independent of each other, so one run reports each part that is missing.
TEST_F(PlayerTemplates, TheLobbyFigureHoldsItsWeaponInItsRightHand)
{
    engine::GameObject* go = Build(PrefabPath::playerPath + "Player_Bow");
    ASSERT_NE(go, nullptr);
    auto* view = go->GetComponent<ViewPlayerController>();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->WeaponManager(), nullptr);
    EXPECT_NE(view->RightHand(), nullptr);
    EXPECT_NE(view->Animator(), nullptr);
    engine::Object::DestroyImmediate(go);
}

} // namespace
