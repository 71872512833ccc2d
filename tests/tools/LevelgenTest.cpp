#include "tools/common/RecipeNode.h"
#include "tools/levelgen/Cli.h"
#include "tools/levelgen/LevelReader.h"
#include "tools/levelgen/LevelRules.h"
#include "tools/levelgen/SceneWriter.h"
#include "tools/levelgen/Solids.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace levelgen;
using Json = nlohmann::json;

namespace {

// A small street: a house to the right, a crate to the left, one stage with one wave coming down the street.
const char* kBase = R"~({
  "materials": {"Wall": {"texture": "Textures/W", "tile": [3, 3]}},
  "kits": {"Crate": {"parts": [{"name": "Box", "at": [0, 0, 0], "size": [1, 1, 1], "material": "Materials/C"}]}},
  "look": {"sky": "Materials/Sky", "sun": {"rotation": [40, 0, 0]}, "ambient": "#707070"},
  "scenery": [
    {"ground": [0, 20], "size": [60, 80], "material": "Materials/G"},
    {"name": "House", "building": [8, 20], "size": [6, 6, 10], "facade": "Wall"},
    {"name": "Cover", "kit": "Crate", "at": [-3, 12]}
  ],
  "lanes": {"ahead": {"from": [0, 30], "walk": [[0, 2.5]]}},
  "stages": [{"id": 7, "type": "Normal", "path": [{"stop": [0, 0]}],
              "waves": [[{"lane": "ahead", "enemy": 1, "count": 2, "interval": 2}]]}]
})~";

Level Read(const std::string& text, const std::string& file = "test.level.json")
{
    return ParseLevel(text, file, fs::temp_directory_path());
}

std::string ErrorOf(const std::string& text, const std::string& file = "test.level.json")
{
    try {
        CheckLevel(Read(text, file));
    } catch (const tools::RecipeError& e) {
        return e.what();
    }
    return "(no error)";
}

/// The base layout changed by `edit`.
std::string Edited(const std::function<void(Json&)>& edit)
{
    Json j = Json::parse(kBase);
    edit(j);
    return j.dump();
}

Json Scene(const Level& level, bool components = false)
{
    WriteOptions options;
    options.battleComponents = components;
    return Json::parse(WriteLevel(level, options).front().text);
}

const Json* Child(const Json& object, const std::string& name)
{
    if (!object.contains("children")) {
        return nullptr;
    }
    for (const Json& c : object["children"]) {
        if (c["name"] == name) {
            return &c;
        }
    }
    return nullptr;
}

/// The object at a scene path, and its world position and rotation.
struct Placed
{
    const Json* object = nullptr;
    Vector3 position = Vector3::zero;
    Quaternion rotation = Quaternion::identity;
};

Vector3 ReadVec(const Json& v)
{
    return Vector3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
}

Placed Find(const Json& scene, const std::string& path)
{
    Placed placed;
    std::istringstream parts(path);
    std::string name;
    const Json* level = nullptr;
    while (std::getline(parts, name, '/')) {
        const Json* next = nullptr;
        if (!level) {
            for (const Json& o : scene["objects"]) {
                if (o["name"] == name) {
                    next = &o;
                }
            }
        } else {
            next = Child(*level, name);
        }
        if (!next) {
            return {};
        }
        Vector3 local = Vector3::zero;
        Quaternion turn = Quaternion::identity;
        if (next->contains("transform")) {
            const Json& t = (*next)["transform"];
            if (t.contains("position")) {
                local = ReadVec(t["position"]);
            }
            if (t.contains("rotation")) {
                turn = Quaternion::Euler(ReadVec(t["rotation"]));
            }
        }
        placed.position = placed.position + placed.rotation * local;
        placed.rotation = placed.rotation * turn;
        level = next;
    }
    placed.object = level;
    return placed;
}

const Json* ComponentOf(const Json& object, const std::string& type)
{
    if (!object.contains("components")) {
        return nullptr;
    }
    for (const Json& c : object["components"]) {
        if (c["type"] == type) {
            return &c;
        }
    }
    return nullptr;
}

void ExpectNear(const Vector3& a, const Vector3& b, const std::string& what)
{
    EXPECT_LT(Vector3::Distance(a, b), 0.01f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
}

fs::path TempFolder(const std::string& name)
{
    const fs::path dir = fs::temp_directory_path() / ("tarnwood_levelgen_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

} // namespace

TEST(LevelgenScene, AnchorsStandWhereTheLayoutPutsThemAndStopsFaceTheirWaves)
{
    const Level level = Read(Edited([](Json& j) {
        j["lanes"]["ahead"] = Json::parse(R"~({"from": [-7, 30], "walk": [[-7, 20], [-1, 2.5]]})~");
        j["stages"][0]["also"] = {2001};
    }));
    CheckLevel(level);
    const Json scene = Scene(level);

    const Placed stop = Find(scene, "Stage_7+2001/Stop_0");
    ASSERT_NE(stop.object, nullptr);
    ExpectNear(stop.position, Vector3(0, 0, 0), "stop");
    // It faces where its wave comes from: the point before the attack spot.
    const Vector3 forward = stop.rotation * Vector3::forward;
    EXPECT_NEAR(std::atan2(forward.x, forward.z) * 57.29578f, std::atan2(-7.0f, 20.0f) * 57.29578f, 0.1f);

    ExpectNear(Find(scene, "Stage_7+2001/Wave_0/Spawn_0").position, Vector3(-7, 0, 30), "spawn");
    ExpectNear(Find(scene, "Stage_7+2001/Wave_0/Spawn_0/Path_0").position, Vector3(-7, 0, 20), "first point");
    ExpectNear(Find(scene, "Stage_7+2001/Wave_0/Spawn_0/Path_1").position, Vector3(-1, 0, 2.5f), "attack spot");

    // Scenery: solid pieces on "Env" with box colliders; facades tiled to their size.
    const Placed body = Find(scene, "Scenery/House/Body");
    ASSERT_NE(body.object, nullptr);
    EXPECT_EQ((*body.object)["layer"], "Env");
    EXPECT_NE(ComponentOf(*body.object, "engine.BoxCollider"), nullptr);
    const Json* renderer = ComponentOf(*body.object, "engine.MeshRenderer");
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ((*renderer)["fields"]["materials"][0]["asset"], "Materials/Levels/test/Wall_2x2");
    const std::vector<OutputFile> files = WriteLevel(level);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[1].path, "Materials/Levels/test/Wall_2x2.mat.json");
    EXPECT_EQ(Json::parse(files[1].text)["textureScale"]["_MainTex"], Json::parse("[2, 2]"));
    ExpectNear(Find(scene, "Scenery/Cover/Box").position, Vector3(-3, 0.5f, 12), "kit part centre");
    const Json* ground = ComponentOf(*Find(scene, "Scenery/Ground_1").object, "engine.BoxCollider");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ((*ground)["fields"]["center"], Json::parse("[0.0, -0.5, 0.0]")) << "bullets meet the ground's top";

    // The scene is lit and has a sky, and no camera or listener of its own.
    EXPECT_NE(Find(scene, "Sun").object, nullptr);
    EXPECT_NE(Find(scene, "Render Settings").object, nullptr);
    EXPECT_NE(Find(scene, "Sky").object, nullptr);
    const std::string text = scene.dump();
    EXPECT_EQ(text.find("engine.Camera"), std::string::npos);
    EXPECT_EQ(text.find("engine.AudioListener"), std::string::npos);
}

TEST(LevelgenScene, BattleComponentsCarryTheLayoutsValuesAndEveryReferenceResolves)
{
    const std::string layout = R"~({
  "kits": {"Tank": {"parts": [{"name": "Body", "mesh": "Cylinder", "at": [0, 0, 0], "size": [0.8, 1.2, 0.8],
                               "material": "Materials/T"}]},
           "Gate": {"parts": [{"name": "Leaf", "at": [0, 0, 0], "size": [4, 2, 0.1], "material": "Materials/T"}]}},
  "look": {"sky": "Materials/Sky", "sun": {"rotation": [40, 0, 0]}, "ambient": "#707070"},
  "scenery": [{"ground": [0, 20], "size": [80, 80], "material": "Materials/G"},
              {"name": "Ledge", "box": [12, 18], "size": [4, 3, 4], "material": "Materials/G"},
              {"name": "Gate", "kit": "Gate", "at": [0, 6]}],
  "stages": [
    {"id": 7, "type": "Normal", "survivor": {"from": [-8, 4], "path": [[-4, 2], [-2, 1]], "face": [0, 20]},
     "path": [{"stop": [0, 0]}, {"wait": [0, 3], "move": "Gate", "to": [5, 0, 6], "time": 2},
              {"stop": [0, 12], "face": [4, 24]}],
     "waves": [[{"from": [-10, 20], "walk": [[-4, 4], [-0.5, 3]], "random": [1, 2], "count": 3, "interval": 1.5}],
               [{"from": [12, 3, 19], "climb": true,
                 "walk": [{"jump": [11, 3, 16.1], "land": [9, 0, 16]}, [2, 15]], "enemy": 1, "delay": 2},
                {"from": [-9, 2, 32], "enemy": 4, "placed": true}]]},
    {"id": 8, "type": "Copter", "copter": {"track": [[0, 12, 0], [0, 12, 20], [2, 13, 40]], "speed": 2},
     "waves": [[{"from": [22, 8, 20], "enemy": 4}]]},
    {"id": 12, "type": "Boss", "path": [{"stop": [0, 0]}], "boss": {"at": [0, 14]},
     "waves": [[{"from": [-12, 20], "walk": [[-4, 5], [-1, 2.5]], "enemy": 1}]]}
  ],
  "explosives": [{"kit": "Tank", "at": [5, 20], "stages": [7], "wave": 1, "radius": 4}]
})~";
    const Level level = Read(layout);
    CheckLevel(level);
    const Json scene = Scene(level, true);

    // Every reference names an object of the scene.
    std::function<void(const Json&)> refs = [&](const Json& v) {
        if (v.is_object()) {
            if (v.contains("ref")) {
                EXPECT_NE(Find(scene, v["ref"].get<std::string>()).object, nullptr) << v.dump();
            }
            for (const auto& [key, child] : v.items()) {
                refs(child);
            }
        } else if (v.is_array()) {
            for (const Json& child : v) {
                refs(child);
            }
        }
    };
    refs(scene);

    // Path nodes in order, with their actions; the wait node moves the gate to its end position.
    const char* nodes[] = {"Stage_7/Stop_0", "Stage_7/Wait_0", "Stage_7/Stop_1"};
    const char* actions[] = {"Prepare", "WaitEnvAction", "Prepare"};
    for (int i = 0; i < 3; ++i) {
        const Json* node = ComponentOf(*Find(scene, nodes[i]).object, "Tarnwood.PlayerPathNode");
        ASSERT_NE(node, nullptr) << nodes[i];
        EXPECT_EQ((*node)["fields"]["Level"], 7);
        EXPECT_EQ((*node)["fields"]["Index"], i);
        EXPECT_EQ((*node)["fields"]["ArriveActionType"], actions[i]);
    }
    const Json* move = ComponentOf(*Find(scene, "Stage_7/Wait_0").object, "Tarnwood.EnvAction_SimpleMove");
    ASSERT_NE(move, nullptr);
    EXPECT_EQ((*move)["fields"]["_actionTarget"]["ref"], "Scenery/Gate");
    ExpectNear(Find(scene, "Stage_7/Wait_0/EndPos").position, Vector3(5, 0, 6), "gate's end position");

    // Spawn nodes: waves, counts, random rows, climbing, the jump and its landing, placed spitters.
    const Json& random =
        (*ComponentOf(*Find(scene, "Stage_7/Wave_0/Spawn_0").object, "Tarnwood.EnemyCreateNode"))["fields"];
    EXPECT_EQ(random["EnemyId"], 0);
    EXPECT_EQ(random["_enemyRandomIdList"], Json::parse("[1, 2]"));
    EXPECT_EQ(random["TotalEnemyCount"], 3);
    EXPECT_EQ(random["WaveIndex"], 0);
    EXPECT_EQ(random["NodeType"], "Dynamic");
    const Json& climber =
        (*ComponentOf(*Find(scene, "Stage_7/Wave_1/Spawn_0").object, "Tarnwood.EnemyCreateNode"))["fields"];
    EXPECT_EQ(climber["WaveIndex"], 1);
    EXPECT_EQ(climber["ActionType"], "ClimbUp");
    EXPECT_EQ(climber["_nodeArray"].size(), 2u);
    const Json* jump = ComponentOf(*Find(scene, "Stage_7/Wave_1/Spawn_0/Path_0").object, "Tarnwood.EnemyPathNode");
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ((*jump)["fields"]["ActionType"], "JumpDown");
    ExpectNear(Find(scene, "Stage_7/Wave_1/Spawn_0/Path_0/Land").position, Vector3(9, 0, 16), "landing");
    const Json& spitter =
        (*ComponentOf(*Find(scene, "Stage_7/Wave_1/Spawn_1").object, "Tarnwood.EnemyCreateNode"))["fields"];
    EXPECT_EQ(spitter["NodeType"], "Static");
    ASSERT_EQ(spitter["_nodeArray"].size(), 1u) << "a standing enemy's one path point is where it stands";
    ExpectNear(Find(scene, "Stage_7/Wave_1/Spawn_1/Path_0").position, Vector3(-9, 2, 32), "spitter's place");

    // The survivor ends facing the layout's point; the explosive is shot on its own collider.
    const Placed last = Find(scene, "Stage_7/Survivor/Path_1");
    const Vector3 facing = last.rotation * Vector3::forward;
    EXPECT_NEAR(std::atan2(facing.x, facing.z) * 57.29578f, std::atan2(2.0f, 19.0f) * 57.29578f, 0.1f);
    EXPECT_NE(ComponentOf(*Find(scene, "Stage_7/Survivor").object, "Tarnwood.SurvivorNpcCreater"), nullptr);
    const Placed tank = Find(scene, "Props/Explosive_1");
    ASSERT_NE(tank.object, nullptr);
    EXPECT_EQ((*tank.object)["layer"], "Explosive");
    EXPECT_NE(ComponentOf(*tank.object, "engine.BoxCollider"), nullptr);
    EXPECT_EQ(ComponentOf(*Find(scene, "Props/Explosive_1/Body").object, "engine.BoxCollider"), nullptr);
    const Json& explosive = (*ComponentOf(*tank.object, "Tarnwood.Explosive"))["fields"];
    EXPECT_EQ(explosive["StageIdArray"], Json::parse("[7]"));
    EXPECT_EQ(explosive["WaveIndex"], 1);

    // The helicopter: its seat is the stage's one stop, at the start of its track; it faces out of the door (90
    // degrees from the flight) and looks down as far as the wave's chests lie below the eyes.
    const Json& copter = (*ComponentOf(*Find(scene, "Stage_8/Helicopter").object, "Tarnwood.Helicopter"))["fields"];
    EXPECT_EQ(copter["_stageId"], 8);
    EXPECT_EQ(copter["_moveSpeed"], 2.0);
    ExpectNear(Find(scene, "Stage_8/Stop_0").position, Vector3(0, 12, 0), "seat");
    const Vector3 seat = Find(scene, "Stage_8/Helicopter/Dolly/PlayerRoot").rotation * Vector3::forward;
    EXPECT_NEAR(std::atan2(seat.x, seat.z) * 57.29578f, 90.0f, 0.1f);
    const float chestBelow = (12.0f + kEyeHeight) - (8.0f + kChestHeight);
    EXPECT_NEAR(std::asin(-seat.y), std::atan2(chestBelow, std::hypot(22.0f, 20.0f)), 0.002f);
    const Json* track = ComponentOf(*Find(scene, "Stage_8/Helicopter/Track").object, "engine.SmoothPath");
    ASSERT_NE(track, nullptr);
    EXPECT_EQ((*track)["fields"]["waypoints"].size(), 3u);

    // The boss faces the last stop.
    const Placed boss = Find(scene, "Stage_12/Boss");
    EXPECT_EQ((*ComponentOf(*boss.object, "Tarnwood.BossCreater"))["fields"]["_stageId"], 12);
    const Vector3 bossForward = boss.rotation * Vector3::forward;
    ExpectNear(bossForward, Vector3(0, 0, -1), "boss facing");

    // Without the battle's behaviours the anchors are plain objects.
    EXPECT_EQ(Scene(level).dump().find("Tarnwood."), std::string::npos);
}

TEST(LevelgenScene, PlayedStagesGetTheirPathAndSpawnNodesAlone)
{
    const std::string layout = Edited([](Json& j) {
        j["stages"].push_back(Json::parse(R"({"id": 9, "type": "Normal", "path": [{"stop": [2, 0]}],
                                             "waves": [[{"lane": "ahead", "enemy": 1}]]})"));
        j["stages"][0]["path"] = Json::parse(R"([{"jump": [0, -4]}, {"stop": [0, 0]}])");
        j["stages"][0]["waves"].push_back(Json::parse(R"([{"from": [1, 2, 20], "enemy": 1,
            "walk": [{"jump": [1, 2, 12], "land": [1, 0, 11]}, [0.5, 2.5]]}])"));
    });
    WriteOptions options;
    options.playedStages = {7};
    const Json scene = Json::parse(WriteLevel(Read(layout), options).front().text);
    const Json* jump = ComponentOf(*Find(scene, "Stage_7/Jump_0").object, "Tarnwood.PlayerPathNode");
    const Json* stop = ComponentOf(*Find(scene, "Stage_7/Stop_0").object, "Tarnwood.PlayerPathNode");
    ASSERT_NE(jump, nullptr);
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ((*jump)["fields"]["ArriveActionType"], "Jump");
    EXPECT_EQ((*stop)["fields"]["Index"], 1);
    const Json* spawn = ComponentOf(*Find(scene, "Stage_7/Wave_1/Spawn_0").object, "Tarnwood.EnemyCreateNode");
    ASSERT_NE(spawn, nullptr) << "the played stage's spawns come with it";
    EXPECT_EQ((*spawn)["fields"]["WaveIndex"], 1);
    EXPECT_NE(ComponentOf(*Find(scene, "Stage_7/Wave_1/Spawn_0/Path_0").object, "Tarnwood.EnemyPathNode"), nullptr)
        << "and the jump of its walk";
    EXPECT_EQ(ComponentOf(*Find(scene, "Stage_9/Stop_0").object, "Tarnwood.PlayerPathNode"), nullptr);
    EXPECT_EQ(ComponentOf(*Find(scene, "Stage_9/Wave_0/Spawn_0").object, "Tarnwood.EnemyCreateNode"), nullptr);
    EXPECT_EQ(scene.dump().find("Tarnwood.Explosive"), std::string::npos) << "the other behaviours stay out";

    std::stringstream err;
    EXPECT_EQ(RunLevelgen({"--played-stages", "1,x", "a.level.json", "out"}, err), 2);
    EXPECT_NE(err.str().find("--played-stages needs stage ids"), std::string::npos);
}

TEST(LevelgenErrors, BadLayoutsNameTheEntryAndTheFault)
{
    struct Case
    {
        std::function<void(Json&)> edit;
        std::string expected;
    };
    auto stage = [](const char* text) { return [text](Json& j) { j["stages"][0] = Json::parse(text); }; };
    auto lane = [](const char* text) { return [text](Json& j) { j["lanes"]["ahead"] = Json::parse(text); }; };
    auto spawn = [](const char* text) {
        return [text](Json& j) { j["stages"][0]["waves"][0][0] = Json::parse(text); };
    };
    // A helicopter flying north past the house, the gunner looking out east at the spot of `spawnText`.
    auto copter = [](const char* spawnText, const char* track = "[[0, 4, 0], [0, 4, 40]]") {
        return [spawnText, track](Json& j) {
            j["stages"][0] = Json{{"id", 7},
                                  {"type", "Copter"},
                                  {"copter", {{"track", Json::parse(track)}}},
                                  {"waves", {{Json::parse(spawnText)}}}};
        };
    };
    const Case cases[] = {
        {[](Json& j) { j["stages"][0]["wavez"] = 1; }, "test.level.json: stages[0].wavez: unknown field"},
        {[](Json& j) { j["stages"][0]["type"] = "Siege"; }, "expected Normal, Snipe, Defense, Boss or Copter"},
        {[](Json& j) { j["stages"][0]["path"] = Json::array(); }, "needs a path with at least one \"stop\""},
        {[](Json& j) { j["stages"][0]["path"].push_back(Json::parse(R"~({"turn": [0, 5]})~")); },
         "stages[0].path[1]: the path goes on after its last stop"},
        {[](Json& j) { j["stages"][0]["path"].push_back(Json::parse(R"~({"stop": [0, 5]})~")); },
         "has 2 stops and 1 waves"},
        {[](Json& j) {
             j["stages"][0]["type"] = "Defense";
             j["stages"][0]["path"] = Json::parse(R"~([{"stop": [0, 0]}, {"stop": [0, 4]}, {"stop": [0, 8]}])~");
             j["stages"][0]["waves"] = {j["stages"][0]["waves"][0], j["stages"][0]["waves"][0],
                                        j["stages"][0]["waves"][0]};
         },
         "keeps the player on one or two stops, not 3"},
        {[](Json& j) {
             j["stages"][0]["type"] = "Copter";
             j["stages"][0].erase("path");
         },
         "needs a \"copter\" with its track"},
        {[](Json& j) {
             j["stages"][0]["type"] = "Copter";
             j["stages"][0]["copter"] = Json::parse(R"~({"track": [[0, 12, 0], [0, 12, 30]]})~");
         },
         "stages[0].path: a Copter stage gives no path"},
        {[](Json& j) { j["stages"][0]["type"] = "Boss"; }, "needs a \"boss\" where the boss stands"},
        {[](Json& j) {
             j["stages"][0]["also"] = {2001};
             j["stages"][0]["survivor"] = Json::parse(R"~({"from": [-6, 3], "path": [[-3, 1]]})~");
         },
         "has a survivor, which serves one stage"},
        {[](Json& j) { j["stages"][0]["type"] = "Snipe"; }, "a sniper's perch stands at least 4 m up"},
        {[](Json& j) { j["stages"][0]["waves"][0] = Json::array(); },
         "stages[0].waves[0]: a wave has at least one spawn"},
        {[](Json& j) { j["stages"].push_back(j["stages"][0]); }, "stage 7 is laid out twice"},
        {[](Json& j) { j["stages"][0]["also"] = {7}; }, "stage 7 is laid out twice"},
        {spawn(R"~({"lane": "nope", "enemy": 1})~"), "stages[0].waves[0][0].lane: no lane 'nope'"},
        {spawn(R"~({"lane": "ahead"})~"), "gives \"enemy\" (a row, 1 to 4) or \"random\""},
        {spawn(R"~({"lane": "ahead", "enemy": 6})~"), "enemies are rows 1 to 4"},
        {spawn(R"~({"lane": "ahead", "random": [1, 5]})~"), "random picks are rows 1 to 4, got 5"},
        {spawn(R"~({"lane": "ahead", "enemy": 1, "count": 3})~"), "a spawn of 3 needs an \"interval\" above 0"},
        {spawn(R"~({"lane": "ahead", "enemy": 4})~"), "spitters (row 4) shoot from where they appear"},
        {spawn(R"~({"from": [2, 30], "enemy": 4, "count": 2, "interval": 1})~"), "one to a spawn, not 2"},
        {spawn(R"~({"from": [2, 30], "enemy": 1})~"), "enemies that walk need a walk"},
        {spawn(R"~({"lane": "ahead", "enemy": 2, "from": [0, 30]})~"), "names a lane or gives its own"},
        {spawn(R"~({"from": [0, 30], "climb": true, "walk": [[0, 2.5]], "enemy": 2})~"),
         "only walkers and bloaters (rows 1 and 3) climb"},
        {lane(R"~({"from": [0, 30], "walk": [[0, 1]]})~"), "lane 'ahead' ends 1.00 m from its stop"},
        {lane(R"~({"from": [0, 4], "walk": [[0, 2.5]]})~"), "starts 4.00 m from its stop"},
        {lane(R"~({"from": [0, 30], "walk": [[3, 15], [3, 1]]})~"), "degrees off the facing of its stop"},
        {lane(R"~({"from": [9, 40], "walk": [[9, 28]]})~"), "ends out of sight of its stop at (0.0, 0.0, 0.0): "
                                                            "Scenery/House/Body (8.0, 3.0, 20.0) is in the way"},
        {lane(R"~({"from": [8, 35], "walk": [[8, 6], [0.5, 2.5]]})~"), "walks through Scenery/House/Body"},
        {lane(R"~({"from": [0, 30], "walk": [{"jump": [0, 3, 10], "land": [0, 0, 8]}]})~"),
         "a jump is followed by a point to walk to"},
        {lane(R"~({"from": [0, 30], "walk": [{"jump": [0, 0.2, 10], "land": [0, 0, 8]}, [0, 2.5]]})~"),
         "a jump lands at least 0.5 m lower"},
        {[](Json& j) {
             j["scenery"].push_back(Json::parse(R"~({"kit": "Crate", "at": [0, 14]})~"));
             j["stages"][0]["path"].push_back(Json::parse(R"~({"stop": [0, 20]})~"));
             j["stages"][0]["waves"].push_back(j["stages"][0]["waves"][0]);
         },
         "stages[0].path[1]: the run to this node passes through Scenery/Crate_1/Box"},
        {[](Json& j) {
             j["stages"][0]["path"] = Json::parse(R"~([{"wait": [0, -3], "move": "Shed", "to": [0, 9]},
                                                       {"stop": [0, 0]}])~");
         },
         "stages[0].path[0].move: no piece of scenery named 'Shed' to move"},
        {[](Json& j) { j["scenery"][2]["kit"] = "Car"; }, "scenery[2].kit: no kit 'Car'"},
        {[](Json& j) { j["scenery"][1]["facade"] = "Brick"; }, "scenery[1].facade: no tiled material 'Brick'"},
        {[](Json& j) { j["scenery"][0]["material"] = "Materials/../../secret"; }, "leaves the assets folder"},
        {[](Json& j) { j["scenery"][1]["box"] = Json::parse("[0, 0]"); }, "is one of ground, box, building"},
        {[](Json& j) { j["scenery"][2]["name"] = "House"; }, "already named 'House'"},
        {[](Json& j) {
             j["explosives"] = Json::parse(R"~([{"kit": "Crate", "at": [4, 8], "stages": [9], "wave": 0}])~");
         },
         "explosives[0]: stage 9 is not laid out in this scene"},
        {[](Json& j) {
             j["explosives"] = Json::parse(R"~([{"kit": "Crate", "at": [4, 8], "stages": [7], "wave": 3}])~");
         },
         "stage 7 has waves 0 to 0, not 3"},
        {stage(R"~({"id": 7, "type": "Normal", "path": [{"stop": [0, 0], "face": [0, 9], "yaw": 3}],
                   "waves": [[{"lane": "ahead", "enemy": 1}]]})~"),
         "give \"face\" (a point to look at) or \"yaw\" (degrees), not both"},
        // The door gunner's spots, from every point of the track: in the gun's reach, in the doorway (round and
        // down), and in sight (the house hides the spot only from the middle of the flight).
        {copter(R"~({"from": [48, 0, 20], "enemy": 4})~"),
         "stages[0].waves[0][0]: stage 7: lane '(own)' attacks from (48.0, 0.0, 20.0), 52.19 m from the seat at "
         "(0.0, 4.0, 0.0): the machine gun reaches 50.00 m"},
        {copter(R"~({"from": [10, 0, 40], "enemy": 4})~"),
         "attacks from (10.0, 0.0, 40.0), 76.0 degrees off the facing of the seat at (0.0, 4.0, 0.0): the doorway "
         "shows 45.0 degrees either side"},
        {copter(R"~({"from": [2, 0, 20], "enemy": 4})~", "[[0, 4, 19], [0, 4, 21]]"),
         "attacks from (2.0, 0.0, 20.0), 63.1 degrees below level from the seat at (0.0, 4.0, 19.0): the doorway "
         "shows 30.0 degrees above and 55.0 degrees below level"},
        {copter(R"~({"from": [24, 0, 20], "enemy": 4})~"),
         "attacks from (24.0, 0.0, 20.0), out of sight of the seat at (0.0, 4.0, 11.0): Scenery/House/Body"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(Edited(c.edit));
        EXPECT_NE(error.find(c.expected), std::string::npos) << "expected \"" << c.expected << "\" in: " << error;
    }
    EXPECT_EQ(ErrorOf(kBase), "(no error)");
    Json west = Json::parse(kBase);
    copter(R"~({"from": [-24, 0, 20], "enemy": 4})~")(west);
    west["stages"][0]["copter"]["side"] = -90;
    EXPECT_EQ(ErrorOf(west.dump()), "(no error)") << "the spot lies in the west doorway's view all the way";
    EXPECT_NE(ErrorOf("{\"look\": \n  {,}\n}").find("test.level.json:2: not valid JSON"), std::string::npos);
    EXPECT_NE(ErrorOf(kBase, "test.json").find("a layout file is named <Scene>.level.json"), std::string::npos);
}

TEST(LevelgenSolids, SegmentsMeetTurnedBoxesWhereTheyEnter)
{
    Solid box;
    box.center = Vector3(0, 1, 10);
    box.half = Vector3(2, 1, 0.5f);
    Solid turned = box;
    turned.rotation = Quaternion::Euler(0, 90, 0); // now 1 m deep along x, 4 m wide along z
    struct Case
    {
        const Solid* solid;
        Vector3 a, b;
        float expected; // fraction where it enters, -1 for a miss
    };
    const Case cases[] = {
        {&box, {0, 1, 0}, {0, 1, 20}, 0.475f},   // straight through the front face
        {&box, {0, 2.5f, 0}, {0, 2.5f, 20}, -1}, // passes over
        {&box, {3, 1, 0}, {3, 1, 20}, -1},       // passes beside
        {&box, {0, 1, 10}, {0, 1, 20}, 0.0f},    // starts inside
        {&box, {0, 1, 0}, {0, 1, 9}, -1},        // stops short
        {&turned, {3, 1, 0}, {3, 1, 20}, -1},    // beside the turned box too
        {&turned, {0.4f, 1, 0}, {0.4f, 1, 20}, 0.4f},
    };
    for (const Case& c : cases) {
        const std::optional<float> t = SegmentHitsSolid(c.a, c.b, *c.solid);
        if (c.expected < 0) {
            EXPECT_FALSE(t) << "from z " << c.a.z << " at x " << c.a.x << " y " << c.a.y;
        } else {
            ASSERT_TRUE(t) << "from z " << c.a.z << " at x " << c.a.x;
            EXPECT_NEAR(*t, c.expected, 1e-4f);
        }
    }
}

TEST(LevelgenCli, WritesTheSceneItsMaterialsStampAndDependenciesAndFailsClearly)
{
    const fs::path dir = TempFolder("cli");
    Json base = Json::parse(kBase);
    Json kit{{"materials", base["materials"]}, {"kits", base["kits"]}};
    base.erase("materials");
    base.erase("kits");
    base["include"] = "Street.kit.json";
    std::ofstream(dir / "Street.kit.json") << kit.dump();
    std::ofstream(dir / "Battle_Test.level.json") << base.dump();
    fs::create_directories(dir / "Textures");
    std::ostringstream err;
    const int code = RunLevelgen({"--depfile", (dir / "out.d").string(), "--stamp", (dir / "out.stamp").string(),
                                  (dir / "Battle_Test.level.json").string(), (dir / "out").string()},
                                 err);
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_TRUE(fs::exists(dir / "out/Scenes/Battle_Test.scene.json"));
    EXPECT_TRUE(fs::exists(dir / "out/Materials/Levels/Battle_Test/Wall_2x2.mat.json"));
    EXPECT_NE(tools::ReadTextFile(dir / "out.stamp").find("Battle_Test.scene.json"), std::string::npos);
    const std::string deps = tools::ReadTextFile(dir / "out.d");
    EXPECT_NE(deps.find("Street.kit.json"), std::string::npos) << deps;

    // Materials must exist when the source assets are given.
    std::ostringstream missing;
    EXPECT_EQ(RunLevelgen(
                  {"--source-assets", dir.string(), (dir / "Battle_Test.level.json").string(), (dir / "out").string()},
                  missing),
              1);
    EXPECT_NE(missing.str().find("Street.kit.json: kits.Crate.parts[0].material: no material Materials/C.mat.json"),
              std::string::npos)
        << missing.str();

    std::ostringstream usage;
    EXPECT_EQ(RunLevelgen({(dir / "Battle_Test.level.json").string()}, usage), 2);
    EXPECT_NE(usage.str().find("usage: levelgen"), std::string::npos);
    std::ostringstream unreadable;
    EXPECT_EQ(RunLevelgen({(dir / "None.level.json").string(), (dir / "out").string()}, unreadable), 1);
    EXPECT_NE(unreadable.str().find("None.level.json: cannot be read"), std::string::npos) << unreadable.str();
}
