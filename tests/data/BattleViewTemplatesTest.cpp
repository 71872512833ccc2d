// The templates of the battle view (the camera rig, the crosshairs, the particle and UI effects): each is in the
// build, builds without an error and carries its component, and every animation and event its effect component
// names is in its skeleton.

#include "tests/data/DataTestSupport.h"

#include "engine/base/Log.h"
#include "engine/fx2d/SkeletonData.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Setup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "platform/assets/FxPrefabPath.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using datacheck::BuildAssets;
using datacheck::ReadSource;

// Checks the battle view's content from one list that pairs a template path with a component name.
// The fixture sets up a runtime, the resources of the build and a null render device before each
// test and takes them down again after it. One test loads and instantiates each listed template
// while it captures the error log. Another reads the same templates as prefab JSON, gathers the
// animation and event names by field and looks them up in the loaded skeleton. The camera test
// uses no template list: it reads the scene files themselves.
struct Template
{
    // Has no file extension: the resource load takes it as it stands, and the JSON test appends
    // ".prefab.json" to find the source.
    std::string path;
    // A type name looked up as text, so the list needs no header of the components it names.
    const char* component;
};

const std::vector<Template>& ViewTemplates()
{
    // Built at the first call, while a test runs, so it does not depend on the order in which the
    // static objects of other source files are initialised.
    static const std::vector<Template> templates = {
        {"Prefabs/Camera/CameraMgr", "Tarnwood.CameraMgr"},
        {FxPrefabPath::crossHairPath + "CrossHair_Handgun", "Tarnwood.NormalCrossHair_New"},
        {FxPrefabPath::crossHairPath + "CrossHair_Musket", "Tarnwood.NormalCrossHair_New"},
        {FxPrefabPath::crossHairPath + "CrossHair_Shotgun", "Tarnwood.NormalCrossHair_New"},
        {FxPrefabPath::crossHairPath + "CrossHair_MachineGun", "Tarnwood.NormalCrossHair_New"},
        {FxPrefabPath::crossHairPath + "CrossHair_Crossbow", "Tarnwood.NormalCrossHair"},
        {FxPrefabPath::crossHairPath + "CrossHair_Scope", "Tarnwood.SnipeCrossHair"},
        {FxPrefabPath::fx_GunFire_Pistol, "Tarnwood.ParticleFx"},
        {FxPrefabPath::fx_headshot, "Tarnwood.ParticleFx"},
        {FxPrefabPath::fx_Explosion_Grenade, "Tarnwood.ParticleFx"},
        {FxPrefabPath::fx_Explosion_EnemyBullet, "Tarnwood.ParticleFx"},
        {FxPrefabPath::fx_path + "Fx_Explosion_Zombie", "Tarnwood.ParticleFx"},
        {FxPrefabPath::fx_UI_Damage, "Tarnwood.UIDamageFx"},
        {FxPrefabPath::fx_UI_Recover, "Tarnwood.UISimpleSkeletonFx"},
        {FxPrefabPath::fx_UI_HeadShoot, "Tarnwood.UISimpleSkeletonFx"},
        {FxPrefabPath::fx_UI_Combo, "Tarnwood.UIComboFx"},
        {FxPrefabPath::fx_ui_playerHit, "Tarnwood.UIPlayerHitFx_New"},
        {FxPrefabPath::fx_ui_claw, "Tarnwood.UIClawFx_New"},
        {FxPrefabPath::fx_ui_playerHit_Shoot, "Tarnwood.UIClawFx"},
    };
    return templates;
}

class BattleViewTemplates : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime comes first because both setup calls below take it.
        runtime_ = std::make_unique<engine::Runtime>();
        engine::SetupResources(*runtime_, BuildAssets());
        engine::SetupRendering(*runtime_, engine::CreateNullRenderDevice());
    }
    void TearDown() override
    {
        // Resources is reached through static calls and does not belong to the runtime, so it is
        // cleared separately. Otherwise what one test loaded would still be there for the next.
        runtime_.reset();
        engine::Resources::Clear();
    }

    std::unique_ptr<engine::Runtime> runtime_;
};

TEST_F(BattleViewTemplates, EveryTemplateIsInTheBuildAndCarriesItsComponent)
{
    for (const Template& t : ViewTemplates()) {
        // A new capture for each template, opened before the load, so an error line is reported
        // under the path that caused it.
        engine::LogCapture log;
        std::shared_ptr<engine::Prefab> prefab = engine::Resources::Load<engine::Prefab>(t.path);
        // The prefab goes straight into Instantiate, so a missing one ends the test here and the
        // templates after it in the list are not tried.
        ASSERT_NE(prefab, nullptr) << t.path << " is missing";
        engine::GameObject* go = engine::Instantiate(prefab);
        ASSERT_NE(go, nullptr) << t.path;
        EXPECT_NE(go->GetComponent(std::string_view(t.component)), nullptr) << t.path << " has no " << t.component;
        for (const std::string& line : log.Texts(engine::LogLevel::Error)) {
            ADD_FAILURE() << t.path << ": " << line;
        }
        // No frame runs between two templates, so the object is destroyed at once and the next
        // template does not share the runtime with it.
        engine::Object::DestroyImmediate(go);
    }
}

TEST_F(BattleViewTemplates, TheLauncherPlacesTheCameraRigAndNoOtherSceneOfTheGameHasACamera)
{
    const nlohmann::json launcher = nlohmann::json::parse(ReadSource("Scenes/Launcher.scene.json"));
    bool placed = false;
    for (const auto& object : launcher["objects"]) {
        // Objects without a "prefab" key read as an empty name and do not match. Once an object
        // has matched, the flag stays true for the rest of the loop.
        placed = placed || object.value("prefab", "") == "Prefabs/Camera/CameraMgr";
    }
    EXPECT_TRUE(placed);
    // The rig's main camera is the only one: the lobby and the battle scenes (those already authored) have none.
    for (const datacheck::SceneEntry& scene : datacheck::ReadmeScenes()) {
        const std::string text = ReadSource("Scenes/" + scene.name + ".scene.json");
        // Searches the raw text for the type name with its quotes, so a longer type name that
        // merely starts the same way does not count.
        EXPECT_EQ(text.find("\"engine.Camera\""), std::string::npos) << scene.name << " has a camera of its own";
    }
}

// The names an effect component plays or listens to, by field.
const char* const kAnimationFields[] = {"_startAnim", "_topToDownAnim_01", "_topToDownAnim_02", "_downToTopAnim"};
// Each of these fields holds one name. The list field _bgAnimList is read on its own in
// CollectSkeletons.
const char* const kEventFields[] = {"_appearEventName", "_disappearEventName"};

// Visits the node's own components, then calls itself for each child. The results are appended and
// never cleared, so the caller passes in empty vectors and gets the names of the whole tree,
// repeats included.
void CollectSkeletons(const nlohmann::json& node, std::vector<std::string>& skeletons,
                      std::vector<std::string>& animations, std::vector<std::string>& events)
{
    for (const auto& component : node.value("components", nlohmann::json::array())) {
        const nlohmann::json fields = component.value("fields", nlohmann::json::object());
        // A graphic without a skeletonData field adds nothing, so the count checked later covers
        // only graphics that have one.
        if (component.value("type", "") == "engine.SkeletonGraphic" && fields.contains("skeletonData")) {
            skeletons.push_back(fields["skeletonData"].value("asset", ""));
        }
        // The fields are looked up on every component whatever its type. A new effect that reuses
        // these field names is covered without a change, while a new field name has to be added to
        // the arrays above.
        for (const char* field : kAnimationFields) {
            if (fields.contains(field)) {
                animations.push_back(fields[field].get<std::string>());
            }
        }
        for (const std::string& name : fields.value("_bgAnimList", std::vector<std::string>())) {
            animations.push_back(name);
        }
        for (const char* field : kEventFields) {
            if (fields.contains(field)) {
                events.push_back(fields[field].get<std::string>());
            }
        }
    }
    for (const auto& child : node.value("children", nlohmann::json::array())) {
        CollectSkeletons(child, skeletons, animations, events);
    }
}

TEST_F(BattleViewTemplates, EveryAnimationAndEventAnEffectNamesIsInItsSkeleton)
{
    // Counts the templates whose names were really looked up, so the test cannot pass by finding
    // no names at all, for example after the fields were renamed.
    int checked = 0;
    for (const Template& t : ViewTemplates()) {
        const std::string text = ReadSource(t.path + ".prefab.json");
        // The JSON parser throws on empty input, so an empty source is reported here with its path
        // first.
        ASSERT_FALSE(text.empty()) << t.path;
        std::vector<std::string> skeletons;
        std::vector<std::string> animations;
        std::vector<std::string> events;
        CollectSkeletons(nlohmann::json::parse(text), skeletons, animations, events);
        // A template that names no animation and no event needs no skeleton, so the rule of one
        // skeleton does not apply to it.
        if (animations.empty() && events.empty()) {
            continue;
        }
        // The collected names do not say which skeleton they belong to. With exactly one there is
        // no doubt where to look them up.
        ASSERT_EQ(skeletons.size(), 1u) << t.path << ": one skeleton per effect";
        auto data = engine::Resources::Load<engine::fx2d::SkeletonData>(skeletons.front());
        ASSERT_NE(data, nullptr) << t.path << ": " << skeletons.front();
        for (const std::string& name : animations) {
            EXPECT_NE(data->FindAnimation(name), nullptr) << t.path << ": no animation '" << name << "'";
        }
        for (const std::string& name : events) {
            EXPECT_NE(data->FindEvent(name), nullptr) << t.path << ": no event '" << name << "'";
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

} // namespace
