// The older framework's scene manager: its warnings, the frames its callbacks come on, what it records as the
// current scene, the progress lines of its progress form, and scenes that do not exist.

#include "platform/additive/SceneMgr.h"

#include "tests/platform/PlatformTestSupport.h"

#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Setup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using engine::LogLevel;
using MallowFramework::SceneMgr;

namespace {

class SceneMgrTest : public testing::Test
{
protected:
    SceneMgrTest()
    {
        platform_test::WriteFile(assets.Path() / "Scenes/BuildList.json",
                                 R"({"scenes": ["Scenes/Lobby", "Scenes/Battle"]})");
        platform_test::WriteFile(assets.Path() / "Scenes/Lobby.scene.json", R"({"objects": [{"name": "LobbyRoot"}]})");
        platform_test::WriteFile(assets.Path() / "Scenes/Battle.scene.json",
                                 R"({"objects": [{"name": "BattleRoot"}]})");
        engine::SetupResources(runtime, assets.Path());
        EXPECT_TRUE(runtime.Scenes().LoadSceneNow("Lobby"));
        engine::GameObject* launcher = engine::GameObject::Create("Launcher");
        engine::Object::DontDestroyOnLoad(launcher);
        mgr = launcher->AddComponent<SceneMgr>();
    }
    ~SceneMgrTest() override { engine::Resources::Clear(); }

    /// Steps frames until `done` holds (at most 60); answers the frame count then.
    int64_t StepUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 60 && !done(); ++i) {
            runtime.Step(1.0f / 30.0f);
        }
        return engine::Time::FrameCount();
    }
    std::string Active() { return runtime.Scenes().GetActiveScene()->Name(); }

    platform_test::TempFolder assets;
    engine::Runtime runtime;
    SceneMgr* mgr = nullptr;
};

} // namespace

TEST_F(SceneMgrTest, ASingleLoadCallsBackAFrameAfterTheSceneIsActiveAndRecordsIt)
{
    std::string calledWith;
    int64_t calledAt = -1;
    mgr->LoadSceneAsync("Battle", [&](const std::string& name) {
        calledWith = name;
        calledAt = engine::Time::FrameCount();
    });
    const int64_t activeAt = StepUntil([&] { return Active() == "Battle"; });
    EXPECT_EQ(calledAt, -1);
    runtime.Step(1.0f / 30.0f);
    EXPECT_EQ(calledWith, "Battle");
    EXPECT_EQ(calledAt, activeAt + 1);
    EXPECT_EQ(mgr->CurrentScene(), runtime.Scenes().GetActiveScene());
    EXPECT_EQ(engine::GameObject::Find("LobbyRoot"), nullptr);
}

TEST_F(SceneMgrTest, LoadingTheActiveSceneWarnsAndLoadsItAgain)
{
    engine::LogCapture log;
    mgr->LoadScene("Lobby");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "名为Lobby的场景已经加载过了！"));
    EXPECT_NE(engine::GameObject::Find("LobbyRoot"), nullptr);
    EXPECT_EQ(mgr->CurrentScene(), runtime.Scenes().GetActiveScene());

    int index = -1;
    mgr->LoadSceneAsync(0, [&](int i) { index = i; });
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "索引为0的场景已经加载过了！"));
    StepUntil([&] { return index >= 0; });
    EXPECT_EQ(index, 0);
    mgr->LoadSceneAsync(1, nullptr); // an empty callback is skipped
    StepUntil([&] { return Active() == "Battle"; });
    runtime.Step(1.0f / 30.0f);
    ASSERT_NE(mgr->CurrentScene(), nullptr);
    EXPECT_EQ(mgr->CurrentScene()->Name(), "Battle");
}

TEST_F(SceneMgrTest, AnAdditiveLoadKeepsTheOldSceneAndMakesTheNewOneActive)
{
    bool called = false;
    mgr->LoadSceneAdditiveAsync("Battle", [&](const std::string&) { called = true; });
    StepUntil([&] { return called; });
    EXPECT_TRUE(called);
    EXPECT_EQ(runtime.Scenes().SceneCount(), 2);
    EXPECT_EQ(Active(), "Battle");
    ASSERT_NE(mgr->CurrentScene(), nullptr);
    EXPECT_EQ(mgr->CurrentScene()->Name(), "Battle");
    EXPECT_NE(engine::GameObject::Find("LobbyRoot"), nullptr);

    // Unloading records the scene active after it, and calls back a frame later.
    std::string unloaded;
    int64_t calledAt = -1;
    mgr->UnloadSceneAsync("Battle", [&](const std::string& name) {
        unloaded = name;
        calledAt = engine::Time::FrameCount();
    });
    const int64_t recordedAt =
        StepUntil([&] { return mgr->CurrentScene() == runtime.Scenes().GetSceneByName("Lobby"); });
    EXPECT_EQ(runtime.Scenes().SceneCount(), 1);
    EXPECT_TRUE(unloaded.empty());
    StepUntil([&] { return !unloaded.empty(); });
    EXPECT_EQ(unloaded, "Battle");
    EXPECT_EQ(calledAt, recordedAt + 1);
}

TEST_F(SceneMgrTest, TheProgressFormLogsEveryFrameOfTheLoadAndLeavesTheCurrentSceneAlone)
{
    engine::LogCapture log;
    std::vector<float> progress;
    int64_t calledAt = -1;
    mgr->LoadSceneAdditiveAsync(
        "Battle", [&](float p) { progress.push_back(p); },
        [&](const std::string&) { calledAt = engine::Time::FrameCount(); });
    StepUntil([&] { return calledAt >= 0; });
    ASSERT_GE(calledAt, 0);
    const std::vector<std::string> lines = log.Texts(LogLevel::Info);
    size_t progressLines = 0;
    for (const std::string& l : lines) {
        progressLines += l.rfind("progress===", 0) == 0 ? 1 : 0;
    }
    EXPECT_GE(progress.size(), 1u);
    EXPECT_EQ(progressLines, progress.size()) << "one line for each report";
    for (size_t i = 1; i < progress.size(); ++i) {
        EXPECT_GE(progress[i], progress[i - 1]);
    }
    EXPECT_LT(progress.back(), 1.0f) << "none once it is done";
    EXPECT_EQ(mgr->CurrentScene(), nullptr) << "the progress form records nothing";
    runtime.Step(1.0f / 30.0f);
    EXPECT_EQ(log.Texts(LogLevel::Info).size(), lines.size());
}

TEST_F(SceneMgrTest, ASceneThatDoesNotExistIsLoggedAndNeverCallsBack)
{
    engine::LogCapture log;
    int calls = 0;
    mgr->LoadSceneAsync("Nowhere", [&](const std::string&) { ++calls; });
    mgr->LoadSceneAdditiveAsync("Nowhere", [&](const std::string&) { ++calls; });
    mgr->LoadSceneAdditiveAsync("Nowhere", nullptr, [&](const std::string&) { ++calls; });
    mgr->LoadSceneAsync(7, [&](int) { ++calls; });
    mgr->UnloadSceneAsync("Nowhere", [&](const std::string&) { ++calls; });
    for (int i = 0; i < 10; ++i) {
        runtime.Step(1.0f / 30.0f);
    }
    EXPECT_EQ(calls, 0);
    EXPECT_GE(log.Count(LogLevel::Error), 5u);
    EXPECT_EQ(Active(), "Lobby");
}
