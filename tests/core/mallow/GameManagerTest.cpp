// The older framework's start-up object: what InitGameCore wires, the order of the per-frame tick, the memory
// collector's interval, the quit key, and the message modules' commands.

#include "tests/core/mallow/MallowCoreTestSupport.h"

#include "core/mallow/game/AutoResGCMgr.h"
#include "core/mallow/game/GameManager.h"
#include "core/mallow/game/InputMgr.h"
#include "core/mallow/game/LoginModule.h"
#include "core/mallow/game/Modules.h"
#include "core/mallow/messages/GameEventMgr.h"
#include "core/timers/mallow/Timer.h"
#include "engine/input/InputFeed.h"
#include "engine/scene/Application.h"

#include <gmock/gmock.h>

using namespace MallowFramework;
using engine::LogLevel;

namespace {

class FrameworkStart : public mallowtest::MallowCoreTest
{
protected:
    // The base set-up builds the runtime first; the two singletons are then released, so state
    // left by an earlier test, such as a part-filled gcTick, cannot leak into this one.
    void SetUp() override
    {
        MallowCoreTest::SetUp();
        GameManager::Release();
        AutoResGCMgr::Release();
    }
    void TearDown() override
    {
        // The singletons are released while the runtime still exists, because the base tear-down
        // destroys it.
        GameManager::Release();
        AutoResGCMgr::Release();
        MallowCoreTest::TearDown();
    }
};

/// Remembers the commands that reach it on a channel.
class Listener : public IEventHandler
{
public:
    // Notes "?" for an event that carries no EventData. The first argument must be a std::string:
    // any_cast throws std::bad_any_cast for another type, a string literal's const char* included.
    bool HandleMessage(GameEvent& evt) override
    {
        const EventData* data = EventDataOf(evt);
        seen.push_back(data ? data->Cmd : "?");
        if (data && data->ParaList && !data->ParaList->empty()) {
            argument = std::any_cast<std::string>(data->ParaList->front());
        }
        return true;
    }
    bool IsHasHandler(GameEvent&) override { return true; }
    std::vector<std::string> seen;
    std::string argument;
};

/// Stands for the message centre's tick: what the timers and the collector had done by then.
class OrderProbe : public IUpdateProxy
{
public:
    // Keeps a reference and not a copy, so that Update reads the flag as it is at that moment; the
    // flag must outlive the probe.
    explicit OrderProbe(const bool& timerTicked) : timerTicked_(timerTicked) {}
    float TimeSinceUpdate() const override { return 0.0f; }
    void SetTimeSinceUpdate(float) override {}
    void Update(float) override
    {
        timerBefore = timerTicked_;
        collectorAtTick = AutoResGCMgr::Instance().gcTick;
    }
    bool timerBefore = false;
    // Starts below zero, a value the collector's count does not take here, so a probe that was
    // never ticked fails the comparison.
    float collectorAtTick = -1.0f;

private:
    const bool& timerTicked_;
};

} // namespace

TEST_F(FrameworkStart, TheTickDoesNothingBeforeTheCoreIsWiredThenRunsTimersMessagesAndCollectorInOrder)
{
    mallowtest::FakeServices& fakes = InstallFakes();
    GameManager& gm = GameManager::Instance();
    bool timerTicked = false;
    // The timer is registered before the core is wired, so it would fire if Update ran the timers
    // while init is still false.
    const int64_t timer = Timer::RunPerFrame([&](float) { timerTicked = true; });
    gm.Update(0.5f);
    EXPECT_FALSE(timerTicked);
    EXPECT_TRUE(fakes.centre.ticks.empty());

    engine::GameObject* launcher = engine::GameObject::Create("Launcher");
    gm.InitGameCore(launcher);
    EXPECT_TRUE(gm.init);
    EXPECT_EQ(fakes.centre.inits, 1);
    EXPECT_EQ(gm.gameLauncherObj.Get(), launcher);
    EXPECT_NE(launcher->GetComponent<mallowtest::FakeSceneMgr>(), nullptr);
    EXPECT_EQ(gm.inputMgr.Get(), launcher->GetComponent<InputMgr>());
    EXPECT_EQ(fakes.trackersMade, 1) << "the asset tracker is made";

    // Within one tick the timers run before the message centre, and the collector after it.
    OrderProbe probe(timerTicked);
    gm.netMessageCenterUpdate = &probe;
    // Cleared again so that only the coming tick can set it; timerBefore then proves that the
    // timers ran earlier in the same Update.
    timerTicked = false;
    const float gcBefore = AutoResGCMgr::Instance().gcTick;
    gm.Update(0.25f);
    EXPECT_TRUE(probe.timerBefore);
    // An unchanged gcTick inside the probe, followed by a rise of 0.25 after Update returns,
    // places the collector behind the message centre.
    EXPECT_FLOAT_EQ(probe.collectorAtTick, gcBefore);
    EXPECT_FLOAT_EQ(AutoResGCMgr::Instance().gcTick, gcBefore + 0.25f);
    // The callback holds a reference to the local timerTicked, so the timer is cancelled before
    // the test ends.
    Timer::Cancel(timer);
    TimerManager::Instance().Update(0.0f);
}

TEST_F(FrameworkStart, TheCollectorRunsOnTheTickThatReachesThirtySecondsAndStartsAgainFromZero)
{
    AutoResGCMgr& gc = AutoResGCMgr::Instance();
    std::vector<int> runsAt;
    // Steps of 0.5 reach 30 seconds on tick 60 and, counting from zero again, on tick 120. The ten
    // ticks left over add up to the 5.0 checked below.
    for (int tick = 1; tick <= 130; ++tick) {
        const int before = gc.Collections();
        gc.Update(0.5f);
        if (gc.Collections() != before) {
            runsAt.push_back(tick);
        }
    }
    EXPECT_THAT(runsAt, ::testing::ElementsAre(60, 120));
    EXPECT_FLOAT_EQ(gc.gcTick, 5.0f);
    // 5 + 40 = 45 passes the limit by 15, yet the count goes back to 0 and not to 15.
    gc.Update(40.0f);
    EXPECT_FLOAT_EQ(gc.gcTick, 0.0f) << "the surplus is not carried over";
}

TEST_F(FrameworkStart, TheManagersGettersWarnWhileTheirSlotsAreEmpty)
{
    InstallFakes();
    GameManager& gm = GameManager::Instance();
    engine::LogCapture log;
    // The services are installed, but InitGameCore has not run, so nothing has filled the slots.
    EXPECT_EQ(gm.GetUIMgr(), nullptr);
    EXPECT_EQ(gm.GetSceneMgr(), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Warning), (std::vector<std::string>{"uiMgr构造异常", "sceneMgr构造异常"}));

    engine::GameObject* launcher = engine::GameObject::Create("Launcher");
    gm.InitGameCore(launcher);
    EXPECT_NE(gm.GetSceneMgr(), nullptr);
    // Destroying the launcher takes its FakeSceneMgr component with it. The manager is not told,
    // so the getter itself has to notice that the object it refers to is dead.
    engine::Object::DestroyImmediate(launcher);
    log.Clear();
    EXPECT_EQ(gm.GetSceneMgr(), nullptr) << "a scene manager that is gone is not handed out";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "sceneMgr构造异常"));
}

TEST_F(FrameworkStart, HoldingTheBackKeyQuitsThroughTheEnginesQuit)
{
    engine::GameObject* launcher = engine::GameObject::Create("Launcher");
    launcher->AddComponent<InputMgr>();
    // The input frame begins before the runtime steps, so InputMgr sees the key state fed for that
    // same frame.
    engine::input::BeginFrame(1.0f / 30.0f);
    Frame();
    EXPECT_FALSE(engine::Application::QuitRequested());
    engine::input::FeedKey(engine::KeyCode::Escape, true);
    engine::input::BeginFrame(1.0f / 30.0f);
    Frame();
    EXPECT_TRUE(engine::Application::QuitRequested());
    // Key state lives outside the fixture. The release is fed and one more input frame begun so
    // that Escape is not still held for a later test.
    engine::input::FeedKey(engine::KeyCode::Escape, false);
    engine::input::BeginFrame(1.0f / 30.0f);
}

TEST(MessageModules, CommandsReachAnInitialisedModuleOnTheServerChannelOnly)
{
    MallowAbandoned::LoginModule module;
    int calls = 0;
    // This handler is dropped, not stored for later: the count after the dispatch below is 1, and
    // the same command can be registered afresh after Init.
    module.RegisterEvent("Login", [&](const EventData&) { ++calls; });
    EXPECT_FALSE(module.HasCommandTable()) << "a module that was never initialised takes no command";

    module.Init();
    EXPECT_TRUE(module.IsInit);
    module.RegisterEvent("Login", [&](const EventData& data) {
        ++calls;
        EXPECT_EQ(data.Cmd, "Login");
    });
    engine::LogCapture log;
    // Adding 100 makes a wrongly kept duplicate stand out: calls would then be 100 or 101 instead
    // of 1.
    module.RegisterEvent("Login", [&](const EventData&) { calls += 100; });
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "消息Login重复注册！"));

    GameEventMgr& mgr = GameEventMgr::GetInstance();
    mgr.DispatchEvent("Login", EventType::ServerMsg);
    EXPECT_EQ(calls, 1) << "the first handler is kept";
    // The command is the same one the module knows, so the refusal can only come from the channel.
    GameEvent ui{EventType::UIMsg, EventData{"Login", std::nullopt}};
    EXPECT_FALSE(module.HandleMessage(ui));
    EXPECT_FALSE(module.IsHasHandler(ui));
    GameEvent server{EventType::ServerMsg, EventData{"Login", std::nullopt}};
    EXPECT_TRUE(module.IsHasHandler(server));
    // Here the channel is right, but the payload is a plain string and not EventData; matching
    // text alone does not run a command.
    GameEvent notData{EventType::ServerMsg, std::string("Login")};
    EXPECT_FALSE(module.HandleMessage(notData));
    EXPECT_EQ(calls, 1);

    module.UnRegisterEvent("Login");
    EXPECT_FALSE(module.IsHasHandler(server));
    // Exit undoes Init: the command table goes and the module leaves the ServerMsg channel, which
    // matters because the manager is a singleton that outlives this local module.
    module.Exit();
    EXPECT_FALSE(module.IsInit);
    EXPECT_FALSE(module.HasCommandTable());
    EXPECT_TRUE(mgr.Handlers(EventType::ServerMsg).empty());
}

TEST(MessageModules, LoginAsksTheUiChannelForTheLoginViewAndTheCollectionHoldsOneModule)
{
    Listener ui;
    GameEventMgr::GetInstance().RegisterHandler(EventType::UIMsg, &ui);
    // The module is a temporary that was never initialised; Login only sends a message, so it
    // needs no command table.
    MallowAbandoned::LoginModule().Login();
    EXPECT_THAT(ui.seen, ::testing::ElementsAre("OpenUIWithReturn"));
    EXPECT_EQ(ui.argument, "UILogin");
    GameEventMgr::GetInstance().UnRegisterHandler(&ui);

    MallowAbandoned::Modules modules;
    ASSERT_EQ(modules.AllModules.size(), 1u);
    EXPECT_EQ(modules.AllModules[0]->GetModuleType(), MallowAbandoned::ModuleType::Login);
    // Building the collection does not initialise its modules; that remains a separate step.
    EXPECT_FALSE(modules.AllModules[0]->IsInit);
}
