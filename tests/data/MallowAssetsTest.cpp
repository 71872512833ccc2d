// The older framework's content: the UI root, the sample views and the demo's labels have the objects the code
// finds by name and path and only texts of the table; the character's controller is where the character's name
// leads and plays clips that exist; the runtime sprite, the version asset and the layers the framework names.

#include "tests/data/DataTestSupport.h"
#include "tests/data/TemplateJson.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using datacheck::CollectTextIds;
using datacheck::Data;
using datacheck::HasPath;
using datacheck::ReadJson;
using nlohmann::ordered_json;

} // namespace

// Holds names, object paths, text ids, clips and layers in the JSON sources against fixed lists
// and the language table; nothing is built or played. HasPath looks up a slash-separated path
// below a template's root, and CollectTextIds gathers the ids a template names, as strings. The
// tests share no state and can run in any order. The second follows a chain, from the character's
// name to its controller and from there to each state's clip.
TEST(MallowAssets, TheUiRootAndTheViewsHaveTheObjectsTheCodeFindsAndOnlyKnownTexts)
{
    const ordered_json root = ReadJson("UGUIRoot.prefab.json");
    EXPECT_EQ(root.value("tag", ""), "UIRoot");
    EXPECT_TRUE(HasPath(root, "Canvas"));
    EXPECT_TRUE(HasPath(root, "UICamera"));
    EXPECT_TRUE(HasPath(root, "EventSystem"));

    const ordered_json login = ReadJson("Prefabs/UI/Mallow/UILogin.prefab.json");
    for (const char* path : {"bg", "center", "center/logo", "center/usernameDes", "center/usernameInput",
                             "center/passwordInput", "bottom/okBtn", "bottom/cancelBtn"}) {
        EXPECT_TRUE(HasPath(login, path)) << path;
    }
    const ordered_json loading = ReadJson("Prefabs/UI/Mallow/UILoading.prefab.json");
    EXPECT_TRUE(HasPath(loading, "progress_text"));
    EXPECT_TRUE(HasPath(loading, "bg"));

    for (const char* file : {"Prefabs/UI/Mallow/UILogin.prefab.json", "Prefabs/UI/Mallow/UILoading.prefab.json",
                             "Prefabs/UI/Mallow/HUDNameTag.prefab.json", "Prefabs/UI/Mallow/HUDHint.prefab.json"}) {
        std::vector<std::string> ids;
        CollectTextIds(ReadJson(file), ids);
        // Without this a template whose ids are not found at all would pass, because the loop
        // below would have nothing to check.
        EXPECT_FALSE(ids.empty()) << file;
        for (const std::string& id : ids) {
            // stoi throws on an id that does not start with a number, which fails the test as
            // well.
            EXPECT_TRUE(Data().HasText(std::stoi(id))) << file << " names text " << id;
        }
    }
    EXPECT_FALSE(datacheck::ReadSource("Scenes/MallowFrameworkDemo.scene.json").empty());
}

// The links are made of names alone, so renaming the character, its controller or a clip on one
// side only breaks the chain here.
TEST(MallowAssets, TheCharactersControllerIsFoundByItsNameAndPlaysClipsThatExist)
{
    const ordered_json hero = ReadJson("Prefabs/Mallow/Hero.prefab.json");
    const std::string name = hero.value("name", "");
    ASSERT_EQ(name, "Hero");
    // The path is put together from the template's own name: "Hero" leads to
    // Arts/Animator/Hero.controller.json.
    const ordered_json controller = ReadJson("Arts/Animator/" + name + ".controller.json");
    std::vector<std::string> parameters;
    for (const auto& p : controller.value("parameters", ordered_json::array())) {
        parameters.push_back(p.value("name", ""));
    }
    // Compares the whole list, so an extra parameter or a different order fails as well as a
    // missing one.
    EXPECT_EQ(parameters, (std::vector<std::string>{"AnimEnum", "Idle"}));
    for (const auto& layer : controller.value("layers", ordered_json::array())) {
        for (const auto& state : layer["stateMachine"].value("states", ordered_json::array())) {
            // The motion is a path without its suffix. The states of every layer are checked, and
            // one without a motion fails because no clip path results.
            const std::string clip = state.value("motion", "");
            EXPECT_FALSE(datacheck::ReadSource(clip + ".anim.json").empty()) << clip;
        }
    }
    bool capsule = false;
    for (const auto& component : hero.value("components", ordered_json::array())) {
        capsule = capsule || component.value("type", "") == "engine.CharacterController";
    }
    EXPECT_TRUE(capsule) << "the walker moves the character's capsule";
}

// Three separate checks of settings and assets that are referred to by fixed names.
TEST(MallowAssets, TheRuntimeSpriteTheVersionAssetAndTheFrameworksLayers)
{
    const ordered_json marker = ReadJson("SpritesRuntime/marker.prefab.json");
    // Follows fixed steps, so the sprite must belong to the first component on the marker's root.
    const std::string sprite = marker["components"][0]["fields"]["sprite"].value("asset", "");
    EXPECT_EQ(sprite, "Textures/UI/mallow/marker");
    EXPECT_FALSE(datacheck::ReadSource("Textures/UI/mallow/mallow.art.json").empty());

    const ordered_json version = ReadJson("GameData/AppVersion.asset.json");
    EXPECT_EQ(version.value("Version", ""), std::to_string(version.value("MainVersion", -1)) + "." +
                                                std::to_string(version.value("StoreVersion", -1)) + "." +
                                                std::to_string(version.value("HotUpdateVersion", -1)) + "." +
                                                std::to_string(version.value("BuildVersion", -1)));

    const ordered_json layers = ReadJson("Settings/Layers.asset.json");
    const auto names = layers.value("layers", std::vector<std::string>{});
    // Only the presence of each name is checked; its position in the list, and with it the layer's
    // number, is free.
    for (const char* layer :
         {"Default", "Water", "Terrain", "Building", "SmallBuilding", "Sky", "Grass", "Ground", "UI"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), layer), names.end()) << layer;
    }
    const auto tags = layers.value("tags", std::vector<std::string>{});
    EXPECT_NE(std::find(tags.begin(), tags.end(), "UIRoot"), tags.end());
    EXPECT_NE(std::find(tags.begin(), tags.end(), "MainCamera"), tags.end()) << "the engine's tags stay";
}
