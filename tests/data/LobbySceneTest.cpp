// The lobby scene and the lobby preview's templates, read as their sources: a stage place for every stage of the
// stage table with its three anchors, the places of a chapter together and in play order, no camera or audio
// listener of its own (the camera rig's camera frames the lobby), and the preview node, the world panel and a
// lobby model for every weapon model of the weapon table.

#include "tests/data/DataTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using datacheck::Data;
using Json = nlohmann::json;

// Reads the lobby scene, the layer settings and the preview templates as JSON and compares them
// with the chapter, stage and weapon tables, without building any engine object. Source yields a
// discarded value instead of throwing when the text does not parse, and it accepts comments in the
// JSON; its callers therefore test is_object() before they rely on the content. Walk carries a
// check through a whole object tree, while Component and ChildNames look at one object only. The
// first test collects all places during the walk and compares them with the stage table
// afterwards.
Json Source(const std::string& path)
{
    return Json::parse(datacheck::ReadSource(path), nullptr, false, true);
}

/// Calls `visit` on `object` and every object under it, with its path from the root.
void Walk(const Json& object, const std::string& path,
          const std::function<void(const Json&, const std::string&)>& visit)
{
    // The parent comes before its children, and children come in file order. The play-order check
    // depends on this, because stage ids are collected in the order of the visits.
    visit(object, path);
    if (object.contains("children")) {
        for (const Json& child : object["children"]) {
            Walk(child, path + "/" + child.value("name", ""), visit);
        }
    }
}

// Returns the first component of the type, or null. The pointer leads into the parsed document, so
// it is valid only while that document lives and stays unchanged.
const Json* Component(const Json& object, const std::string& type)
{
    if (object.contains("components")) {
        for (const Json& c : object["components"]) {
            if (c.value("type", "") == type) {
                return &c;
            }
        }
    }
    return nullptr;
}

// Direct children only, so an anchor nested one level deeper counts as missing. A child without a
// name is entered as an empty string.
std::set<std::string> ChildNames(const Json& object)
{
    std::set<std::string> names;
    if (object.contains("children")) {
        for (const Json& child : object["children"]) {
            names.insert(child.value("name", ""));
        }
    }
    return names;
}

// One walk over the scene fills two maps, from stage to place and from parent to stages. The stage
// table is then held against both, which finds missing stages, doubled ones, and chapters that are
// split, mixed or out of order.
TEST(LobbyScene, EveryStageHasOnePlaceWithItsAnchorsInItsChaptersGroupInPlayOrderAndTheSceneHasNoCamera)
{
    const Json scene = Source("Scenes/Lobby.scene.json");
    ASSERT_TRUE(scene.is_object() && scene.contains("objects")) << "Scenes/Lobby.scene.json does not parse";
    const std::string buildList = datacheck::ReadSource("Scenes/BuildList.json");
    // The quotes are part of the search, so a longer scene name that merely starts the same way
    // does not match.
    EXPECT_NE(buildList.find("\"Scenes/Lobby\""), std::string::npos);
    for (const auto& chapter : Data().chapters) {
        EXPECT_EQ(chapter.sceneName, "Lobby") << "chapter " << chapter.chapter;
    }

    std::map<int, std::string> places;              // stage id -> the place's path
    std::map<std::string, std::vector<int>> groups; // the place's parent -> its stage ids in scene order
    for (const Json& root : scene["objects"]) {
        Walk(root, root.value("name", ""), [&](const Json& object, const std::string& path) {
            // Walk sees only what the scene source itself contains. A camera or a stage place
            // inside a nested template would go unnoticed, so such references are not allowed.
            EXPECT_FALSE(object.contains("prefab")) << path << ": the check reads no nested templates";
            EXPECT_EQ(Component(object, "engine.Camera"), nullptr) << path << ": the camera rig frames the lobby";
            EXPECT_EQ(Component(object, "engine.AudioListener"), nullptr) << path;
            const Json* preview = Component(object, "Tarnwood.StagePreview");
            // Leaves only this visit; Walk still goes down into the object's children.
            if (preview == nullptr) {
                return;
            }
            const std::set<std::string> anchors = ChildNames(object);
            for (const char* anchor : {"CamPos", "CamPos_Start", "InfoPos"}) {
                EXPECT_TRUE(anchors.count(anchor)) << path << " lacks " << anchor;
            }
            // "Lobby/ChapterA/Place1" gives "Lobby/ChapterA". A place at the root has no slash,
            // rfind returns npos, and the whole path serves as its own group.
            const std::string parent = path.substr(0, path.rfind('/'));
            for (int id : (*preview)["fields"].value("_allStageIdList", std::vector<int>{})) {
                // emplace keeps the first place and reports false for a repeated id. The id still
                // goes into the group below, so a stage listed twice under one parent also breaks
                // the comparison of the orders.
                EXPECT_TRUE(places.emplace(id, path).second) << "stage " << id << " has two places";
                groups[parent].push_back(id);
            }
        });
    }

    std::map<int, std::vector<int>> byChapter; // in the stage table's order
    for (const auto& stage : Data().stages) {
        EXPECT_TRUE(places.count(stage.id)) << "stage " << stage.id << " has no place";
        byChapter[stage.chapter].push_back(stage.id);
    }
    for (const auto& [chapter, ids] : byChapter) {
        // Finds the group through the chapter's first stage; any count above zero is true. ids[0]
        // exists because an entry in byChapter is created only together with its first id.
        const auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) {
            return std::count(g.second.begin(), g.second.end(), ids[0]);
        });
        ASSERT_NE(group, groups.end());
        // Compares whole lists. For stages 1, 2, 3 a group of 1, 3, 2 fails on order, 1, 2 on a
        // missing stage, and 1, 2, 3, 4 on one from elsewhere.
        EXPECT_EQ(group->second, ids) << "chapter " << chapter << " stands together in " << group->first
                                      << ", in play order";
    }
}

TEST(LobbyScene, ThePreviewNodeThePanelAndTheLobbyWeaponModelsAreInTheBuild)
{
    const Json layers = Source("Settings/Layers.asset.json");
    ASSERT_TRUE(layers.is_object());
    const auto layerNames = layers.value("layers", std::vector<std::string>{});
    const auto tags = layers.value("tags", std::vector<std::string>{});
    EXPECT_NE(std::find(layerNames.begin(), layerNames.end(), "Preview"), layerNames.end());
    for (const char* tag : {"RoleTexture", "WeaponTexture"}) {
        EXPECT_NE(std::find(tags.begin(), tags.end(), tag), tags.end()) << tag;
    }

    const Json node = Source("Prefabs/Models/Preview/PreviewNode.prefab.json");
    ASSERT_TRUE(node.is_object());
    int cameras = 0;
    std::set<std::string> names;
    Walk(node, "", [&](const Json& object, const std::string&) {
        names.insert(object.value("name", ""));
        // Every object needs the layer written on itself, the root included; it is not taken over
        // from the parent, and a missing entry fails.
        EXPECT_EQ(object.value("layer", ""), "Preview") << object.value("name", "");
        cameras += Component(object, "engine.Camera") != nullptr ? 1 : 0;
    });
    EXPECT_TRUE(names.count("MainRoleP") && names.count("MainWeaponP"));
    EXPECT_EQ(cameras, 2);
    // The component must sit on the root, since Component does not look into children.
    EXPECT_NE(Component(node, "Tarnwood.PreviewCameras"), nullptr);

    const Json panel = Source("Prefabs/Models/Preview/WorldUIStageInfo.prefab.json");
    ASSERT_TRUE(panel.is_object());
    EXPECT_NE(Component(panel, "Tarnwood.WorldUIStageInfo"), nullptr);
    bool worldCanvas = false;
    Walk(panel, "", [&](const Json& object, const std::string&) {
        if (const Json* canvas = Component(object, "engine.Canvas")) {
            // One world-space canvas at any depth is enough; further canvases may use another
            // mode.
            worldCanvas = worldCanvas || (*canvas)["fields"].value("renderMode", "") == "WorldSpace";
        }
    });
    EXPECT_TRUE(worldCanvas);

    // Several weapons may share a model, and the set makes each model's file be read once.
    std::set<std::string> models;
    for (const auto& weapon : Data().weapons) {
        models.insert(weapon.resourceName);
    }
    for (const std::string& model : models) {
        const Json lobby = Source("Prefabs/Models/Weapon/UIWeapon/Weapon_" + model + ".prefab.json");
        EXPECT_TRUE(lobby.is_object()) << "no lobby model for " << model;
    }
}

} // namespace
