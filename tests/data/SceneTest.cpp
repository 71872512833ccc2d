// The battle scenes that the tables name, as the game loads them: through the engine's own loader from the build's
// assets, without an error line, light enough for a phone, and with the anchors of every stage id they serve: the
// player's stops, waves from 0 without gaps whose spawns each have a walk, and what each stage type needs.

#include "tests/data/DataTestSupport.h"

#include "engine/audio/AudioListener.h"
#include "engine/base/Bounds.h"
#include "engine/base/Log.h"
#include "engine/camera/SmoothPath.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Setup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "platform/assets/Layers.h"
#include "tools/levelview/LevelView.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Tarnwood;
using datacheck::BuildAssets;
using datacheck::Data;

/// A scene of the tables: the stage ids it serves and each one's type.
struct BattleScene
{
    // Repeats the key of the map that BattleScenes groups by, because only the mapped values are
    // moved into the returned list and the key stays behind.
    std::string name;
    // One type per stage id, walked in rising id order when the anchors are checked.
    std::map<int, StageType> stages;
};

// Groups the rows of three tables by scene name, so a scene that several stages share is loaded
// and checked once, with all its ids together. The grouping map is ordered, so the scenes come
// back sorted by name and a test run visits them in the same order each time.
std::vector<BattleScene> BattleScenes()
{
    std::map<std::string, BattleScene> scenes;
    auto add = [&](const std::string& scene, int id, StageType type) {
        // Indexing creates the entry on first sight and finds it again later. If an id turns up
        // twice for one scene, the later type replaces the earlier one.
        scenes[scene].name = scene;
        scenes[scene].stages[id] = type;
    };
    for (const auto& s : Data().stages) {
        add(s.sceneName, s.id, s.stageType);
    }
    // The type is given here as Snipe rather than read from the row, so every id of this table
    // gets the height check for a sniper's perch in CheckStage.
    for (const auto& s : Data().snipeStages) {
        add(s.sceneName, s.id, StageType::Snipe);
    }
    for (const auto& s : Data().offerStages) {
        add(s.sceneName, s.id, s.stageType);
    }
    std::vector<BattleScene> out;
    for (auto& [name, scene] : scenes) {
        out.push_back(std::move(scene));
    }
    return out;
}

/// Stage ids whose row in assets/README.md's scene table says "a survivor on N".
std::set<int> SurvivorStages()
{
    std::set<int> ids;
    const std::string readme = datacheck::ReadSource("README.md");
    // Each match yields the one number that directly follows the phrase: "a survivor on 12" gives
    // 12, while "a survivor on 3 and 5" gives only 3. A second stage needs the whole phrase again
    // in the README.
    const std::regex survivor("a survivor on ([0-9]+)");
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), survivor); it != std::sregex_iterator(); ++it) {
        ids.insert(std::stoi((*it)[1].str()));
    }
    return ids;
}

// Looks at direct children only and keeps their order under the parent. CheckStage relies on that
// order when it compares the position of a wave with the number in its name.
std::vector<engine::Transform*> Children(engine::Transform* parent, const std::string& prefix)
{
    std::vector<engine::Transform*> out;
    for (int i = 0; i < parent->ChildCount(); ++i) {
        engine::Transform* child = parent->GetChild(i);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // "starts with" test: "Wave_0" passes for "Wave_", "OldWave_0" does not.
        if (child->GetGameObject()->Name().rfind(prefix, 0) == 0) {
            out.push_back(child);
        }
    }
    return out;
}

/// How far the battle's camera rig sees: the far plane of its first-person view.
float RigFarPlane()
{
    // The last two arguments switch exceptions off and allow comments in the JSON. A malformed
    // file then gives a discarded value, which is not an object, and the function falls through to
    // 0 instead of throwing.
    const nlohmann::json rig =
        nlohmann::json::parse(datacheck::ReadSource("Prefabs/Camera/CameraMgr.prefab.json"), nullptr, false, true);
    if (rig.is_object() && rig.contains("children")) {
        for (const nlohmann::json& child : rig["children"]) {
            if (child.value("name", "") == "CM FirstPerson") {
                // The lens is read from the child's first component, so that component has to stay
                // first in the prefab. A lens without the field gives 0.
                return child["components"][0]["fields"]["lens"].value("farClipPlane", 0.0f);
            }
        }
    }
    // Zero stands for "not found"; the scene test asserts a value above zero before it measures
    // any sky against it.
    return 0.0f;
}

/// Where the player's eyes can be in a stage: above every stop and along a helicopter's flight.
std::vector<engine::Vector3> Eyes(engine::Transform* group)
{
    std::vector<engine::Vector3> eyes;
    for (engine::Transform* stop : Children(group, "Stop_")) {
        eyes.push_back(stop->Position() + engine::Vector3(0, 1.6f, 0));
    }
    if (engine::Transform* track = group->Find("Helicopter/Track")) {
        if (const auto* path = track->GetGameObject()->GetComponent<engine::SmoothPath>()) {
            // Eleven samples from the start of the track to its end, both included. On a path 200
            // units long they lie at 0, 20, 40 and so on up to 200.
            for (int i = 0; i <= 10; ++i) {
                eyes.push_back(path->EvaluatePositionAtUnits(path->PathLength() * i / 10.0f) +
                               engine::Vector3(0, 1.6f, 0));
            }
        }
    }
    return eyes;
}

/// The stage ids a group serves, from its name ("Stage_1+2001").
std::vector<int> GroupIds(const std::string& name)
{
    std::vector<int> ids;
    // Cuts off the six characters of "Stage_", so the caller must have checked that prefix; substr
    // throws on a name shorter than six. "Stage_1+2001" leaves "1+2001", which splits into 1 and
    // 2001.
    std::istringstream parts(name.substr(6));
    std::string id;
    while (std::getline(parts, id, '+')) {
        // A part that does not parse as a number is skipped, so its stage shows up later as one
        // without a group.
        if (std::optional<long long> v = datacheck::ParseInt(id)) {
            ids.push_back(static_cast<int>(*v));
        }
    }
    return ids;
}

/// The anchors of one stage id in its scene's groups.
void CheckStage(const std::map<int, engine::Transform*>& groups, int id, StageType type, const std::set<int>& survivors)
{
    auto found = groups.find(id);
    // A failed ASSERT returns from this function only. The caller goes on to the next stage id, so
    // one missing group does not hide the faults of the others.
    ASSERT_NE(found, groups.end()) << "no Stage_" << id << " group";
    engine::Transform* group = found->second;
    const std::vector<engine::Transform*> stops = Children(group, "Stop_");
    ASSERT_FALSE(stops.empty()) << "no stop";
    const std::vector<engine::Transform*> waves = Children(group, "Wave_");
    for (std::size_t w = 0; w < waves.size(); ++w) {
        // Compares position with name, so both gaps and a wrong order fail: children Wave_0 and
        // Wave_2 fail at the second, where Wave_1 is expected.
        EXPECT_EQ(waves[w]->GetGameObject()->Name(), "Wave_" + std::to_string(w)) << "waves run from 0";
        const std::vector<engine::Transform*> spawns = Children(waves[w], "Spawn_");
        EXPECT_FALSE(spawns.empty()) << waves[w]->GetGameObject()->Name() << " has no spawn";
        for (engine::Transform* spawn : spawns) {
            EXPECT_FALSE(Children(spawn, "Path_").empty()) << "a spawn without a walk";
        }
    }
    // A boss stage may do without waves, since its enemy is the Boss anchor checked below.
    if (type != StageType::Boss) {
        EXPECT_FALSE(waves.empty()) << "no wave";
    }
    // Either one stop serves the whole stage or each wave has its own: three waves allow one stop
    // or three, but not two. A boss stage without waves is left with exactly one stop.
    EXPECT_TRUE(stops.size() == 1 || stops.size() == waves.size())
        << stops.size() << " stops for " << waves.size() << " waves";
    switch (type) {
    case StageType::Defense:
        // Together with the rule above this leaves one stop, or two stops with exactly two waves.
        EXPECT_LE(stops.size(), 2u);
        break;
    case StageType::Copter: {
        engine::Transform* track = group->Find("Helicopter/Track");
        // This has to be an ASSERT, because the next line dereferences the track.
        ASSERT_NE(track, nullptr) << "no helicopter track";
        EXPECT_NE(track->GetGameObject()->GetComponent<engine::SmoothPath>(), nullptr);
        EXPECT_NE(group->Find("Helicopter/Dolly/PlayerRoot"), nullptr);
        EXPECT_NE(group->Find("Helicopter/Dolly/HelicopterRoot"), nullptr);
        EXPECT_EQ(stops.size(), 1u);
        break;
    }
    case StageType::Boss:
        EXPECT_NE(group->Find("Boss"), nullptr) << "no boss";
        break;
    case StageType::Snipe:
        for (engine::Transform* stop : stops) {
            EXPECT_GE(stop->Position().y, 4.0f) << "a sniper's perch stands up high";
        }
        break;
    default:
        break;
    }
    // Compares both ways: a listed stage without the anchor fails, and so does a Survivor anchor
    // in a stage that the README does not list.
    EXPECT_EQ(group->Find("Survivor") != nullptr, survivors.count(id) > 0) << "survivor";
}

// Gives each test a new runtime over the build's assets. The null render device lets scenes load
// without a graphics context, so these tests examine objects and bounds but no pixels.
class BattleSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Data(); // read first: it points the resources at the source assets while it reads
        engine::Resources::Clear();
        runtime_ = std::make_unique<engine::Runtime>();
        engine::SetupRendering(*runtime_, engine::CreateNullRenderDevice());
        engine::SetupResources(*runtime_, BuildAssets());
    }
    void TearDown() override
    {
        // The runtime is shut down and destroyed before the resources are cleared, so its scenes
        // are gone by then. Resources and layer names are reached through static calls and outlive
        // the runtime, so they are reset here to keep one test from affecting the next.
        runtime_->Quit();
        runtime_.reset();
        engine::Resources::Clear();
        engine::LayerMask::ResetDefaults();
    }

    std::unique_ptr<engine::Runtime> runtime_;
};

TEST_F(BattleSceneTest, TheBattleLayersAreNamedInTheLayerSettings)
{
    for (const PathText* layer :
         {&Layers::Default, &Layers::Player, &Layers::Enemy, &Layers::DieEnemy, &Layers::Env, &Layers::Explosive}) {
        EXPECT_GE(engine::LayerMask::NameToLayer(layer->str()), 0) << layer->str();
    }
    EXPECT_EQ(engine::LayerMask::NameToLayer("UI"), 5) << "the engine's own layers keep their places";
}

TEST_F(BattleSceneTest, EveryBattleSceneLoadsAndCarriesTheAnchorsOfEveryStageItServes)
{
    const std::set<int> survivors = SurvivorStages();
    // If the README's wording changed, the pattern would match nothing and every stage with a
    // survivor would fail for a misleading reason. Stopping here names the real cause.
    ASSERT_FALSE(survivors.empty()) << "assets/README.md names no survivor stage";
    const std::vector<std::string>& buildList = runtime_->Scenes().BuildList();
    const float farPlane = RigFarPlane();
    ASSERT_GT(farPlane, 0.0f) << "no first-person view in Prefabs/Camera/CameraMgr";
    // The checks sit in a lambda so that a failed ASSERT leaves only the current scene; the loop
    // at the end still goes through the remaining ones.
    auto check = [&](const BattleScene& scene) {
        EXPECT_NE(std::find(buildList.begin(), buildList.end(), "Scenes/" + scene.name), buildList.end())
            << "not in Scenes/BuildList.json";
        // Opened before the load and still open during the first step, so errors of either are
        // caught.
        engine::LogCapture log;
        const bool loadedNow = runtime_->Scenes().LoadSceneNow("Scenes/" + scene.name);
        runtime_->Step(1.0f / 30.0f);
        for (const std::string& line : log.Texts(engine::LogLevel::Error)) {
            ADD_FAILURE() << "error line while loading: " << line;
        }
        // Asserted only after the error lines are reported, so a scene that fails to load also
        // prints why.
        ASSERT_TRUE(loadedNow) << "the scene does not load";
        engine::Scene* loaded = runtime_->Scenes().GetActiveScene();
        ASSERT_NE(loaded, nullptr);

        // Lit, shown by the game's own camera rig, and light enough for a phone.
        int meshes = 0, lights = 0;
        std::map<int, engine::Transform*> groups;
        for (engine::GameObject* root : loaded->GetRootGameObjects()) {
            meshes += static_cast<int>(root->GetComponentsInChildren<engine::MeshRenderer>(true).size());
            lights += static_cast<int>(root->GetComponentsInChildren<engine::Light>(true).size());
            EXPECT_TRUE(root->GetComponentsInChildren<engine::Camera>(true).empty()) << root->Name();
            EXPECT_TRUE(root->GetComponentsInChildren<engine::AudioListener>(true).empty()) << root->Name();
            if (root->Name().rfind("Stage_", 0) == 0) {
                for (int id : GroupIds(root->Name())) {
                    // A group with several ids is entered under each of them, and CheckStage then
                    // tests it once per id with that id's own type. An id already taken by another
                    // group is refused by emplace and reported.
                    EXPECT_TRUE(groups.emplace(id, root->GetTransform()).second) << "stage " << id << " twice";
                }
            }
        }
        EXPECT_EQ(lights, 1);
        EXPECT_LE(meshes, 500) << "meshes";

        // The sky dome is drawn behind everything, so scenery past the rig's far plane merely ends against the
        // sky; but a dome cut by the far plane would show the screen's clear colour.
        std::vector<engine::Vector3> eyes;
        for (const auto& [id, group] : groups) {
            const std::vector<engine::Vector3> more = Eyes(group);
            eyes.insert(eyes.end(), more.begin(), more.end());
        }
        engine::GameObject* sky = engine::GameObject::Find("Sky");
        ASSERT_NE(sky, nullptr) << "no sky dome";
        const engine::Bounds dome = sky->GetComponent<engine::MeshRenderer>()->GetBounds();
        for (const engine::Vector3& eye : eyes) {
            // The farthest point of the dome is the eye's distance from its centre plus its
            // radius, taken from the x extent. An eye 30 units off centre in a dome of radius 400
            // needs a far plane of at least 430.
            EXPECT_LE(engine::Vector3::Distance(eye, dome.center) + dome.extents.x, farPlane)
                << "the sky's far side from (" << eye.x << ", " << eye.y << ", " << eye.z << ")";
        }

        // Driven by the tables and not by the groups found, so a stage the scene forgot is
        // reported as missing.
        for (const auto& [id, type] : scene.stages) {
            SCOPED_TRACE("stage " + std::to_string(id));
            CheckStage(groups, id, type, survivors);
        }
    };
    for (const BattleScene& scene : BattleScenes()) {
        SCOPED_TRACE(scene.name);
        check(scene);
    }
}

/// A small off-screen view of a battle scene of the build; null (the reason in `err`) without one.
std::unique_ptr<levelview::ViewSession> Preview(const std::string& scene, bool markers, std::ostream& err)
{
    levelview::ViewOptions options;
    options.assets = BuildAssets();
    options.scene = scene;
    // A 9:16 portrait picture like a phone's, small enough that the loops over its 32,400 pixels
    // stay short.
    options.width = 135;
    options.height = 240;
    options.markers = markers;
    return levelview::ViewSession::Open(options, err);
}

TEST(BattleScenePreview, TheFirstStopOfTheFirstStageIsLitAndShowsItsWave)
{
    std::ostringstream err;
    std::unique_ptr<levelview::ViewSession> session = Preview("Battle_Outskirts", true, err);
    // Only a machine without off-screen OpenGL skips the test; any other reason for a null session
    // falls through to the ASSERT and fails.
    if (!session && err.str().find("no off-screen OpenGL") != std::string::npos) {
        GTEST_SKIP() << err.str();
    }
    ASSERT_NE(session, nullptr) << err.str();
    EXPECT_EQ(session->LoadErrors(), 0) << err.str();
    std::shared_ptr<engine::Texture2D> picture = session->Render({"Stage_1/Stop_0", 0.0f, {}}, err);
    ASSERT_NE(picture, nullptr) << err.str();
    // Sky above (muted, light), street below (darker), and warm stand-in enemies somewhere between.
    auto brightness = [&](int y) {
        float sum = 0;
        for (int x = 0; x < picture->Width(); ++x) {
            const engine::Color c = picture->GetPixel(x, y);
            sum += (c.r + c.g + c.b) / 3.0f;
        }
        return sum / static_cast<float>(picture->Width());
    };
    // Row 0 is the bottom of the picture, so with 240 rows this compares row 235 with row 10.
    // Averaging a whole row keeps a single lamp or enemy from deciding the result.
    EXPECT_GT(brightness(picture->Height() - 5), brightness(10) + 0.15f) << "sky above the street";
    int warm = 0;
    for (int y = 0; y < picture->Height(); ++y) {
        for (int x = 0; x < picture->Width(); ++x) {
            const engine::Color c = picture->GetPixel(x, y);
            // Adds one for each pixel whose red leads both other channels by more than 0.15: (0.6,
            // 0.4, 0.3) counts, (0.6, 0.5, 0.3) does not, because green is too close.
            warm += c.r > c.g + 0.15f && c.r > c.b + 0.15f;
        }
    }
    EXPECT_GT(warm, 0) << "the wave's stand-ins stand out from the scenery";
    // The spread between the strongest and weakest channel, zero for pure grey. A sky pixel of
    // (0.7, 0.75, 0.85) gives 0.15 and passes the limit below.
    const float skySaturation = [&] {
        const engine::Color c = picture->GetPixel(picture->Width() / 2, picture->Height() - 5);
        return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
    }();
    EXPECT_LT(skySaturation, 0.2f) << "a muted sky";
}

TEST(BattleScenePreview, TheSpinningRotorAboveTheHelicoptersDoorIsAFaintBlurTheSkyShowsThrough)
{
    std::ostringstream err;
    std::unique_ptr<levelview::ViewSession> session = Preview("Battle_Skyline", false, err);
    if (!session && err.str().find("no off-screen OpenGL") != std::string::npos) {
        GTEST_SKIP() << err.str();
    }
    ASSERT_NE(session, nullptr) << err.str();
    engine::GameObject* seat = engine::GameObject::Find("Stage_8/Helicopter/Dolly/PlayerRoot");
    engine::GameObject* root = engine::GameObject::Find("Stage_8/Helicopter/Dolly/HelicopterRoot");
    ASSERT_TRUE(seat && root);
    // The helicopter where the battle puts it, and a look out of the door and up toward the rotor, as a player
    // drags the view up from the seat.
    engine::GameObject* helicopter = engine::Instantiate(
        engine::Resources::Load<engine::Prefab>("Prefabs/Models/Traffic/Helicopter"), root->GetTransform());
    ASSERT_NE(helicopter, nullptr);
    engine::Transform* rotor = helicopter->GetTransform()->Find("MainRotor");
    ASSERT_NE(rotor, nullptr);
    const engine::Vector3 out = seat->GetTransform()->Forward();
    engine::GameObject* look = engine::GameObject::Create("RotorLook");
    look->GetTransform()->SetPosition(seat->GetTransform()->Position());
    // Keeps only the seat's heading and replaces its pitch with the upward look. The factor turns
    // radians into degrees: a forward of (1, 0, 0) gives a yaw of 90.
    look->GetTransform()->SetRotation(engine::Quaternion::Euler(-25.0f, std::atan2(out.x, out.z) * 57.29578f, 0));

    // Frame after frame of a turn, the rotor dims the view over the doorway a little, and never much anywhere.
    auto luma = [](const engine::Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; };
    std::vector<std::shared_ptr<engine::Texture2D>> turn;
    // Six pictures, at 0, 15, 30, 45, 60 and 75 degrees; 90 itself is left out.
    for (float angle = 0.0f; angle < 90.0f; angle += 15.0f) {
        rotor->SetLocalEulerAngles(engine::Vector3(0, angle, 0));
        turn.push_back(session->Render({"RotorLook", 0.0f, {}}, err));
        ASSERT_NE(turn.back(), nullptr) << err.str();
    }
    // The same view without the rotor is the reference for every picture of the turn, so nothing
    // but the rotor may change between these renders.
    rotor->GetGameObject()->SetActive(false);
    std::shared_ptr<engine::Texture2D> clear = session->Render({"RotorLook", 0.0f, {}}, err);
    ASSERT_NE(clear, nullptr) << err.str();
    for (std::size_t i = 0; i < turn.size(); ++i) {
        SCOPED_TRACE("rotor turned " + std::to_string(15 * i) + " degrees");
        int blurred = 0;
        float mostDimmed = 0.0f;
        for (int y = 0; y < clear->Height(); ++y) {
            for (int x = 0; x < clear->Width(); ++x) {
                const float behind = luma(clear->GetPixel(x, y));
                const float drop = behind - luma(turn[i]->GetPixel(x, y));
                blurred += drop > 0.01f ? 1 : 0;
                // The loss is measured as a share of the light behind: 0.8 dimmed to 0.7 is a drop
                // of 0.1 and a share of 0.125, within the limit. Black pixels count as no loss,
                // which avoids dividing by zero.
                mostDimmed = std::max(mostDimmed, behind > 0.0f ? drop / behind : 0.0f);
            }
        }
        // A tenth of the picture, 3,240 of its 32,400 pixels, must be visibly darker, so a rotor
        // that is missing or out of view fails too.
        EXPECT_GT(blurred, clear->Width() * clear->Height() / 10) << "the rotor's blur shows over the doorway";
        EXPECT_LT(mostDimmed, 0.25f) << "the rotor takes more than a faint share of the light behind it";
    }
}

} // namespace
