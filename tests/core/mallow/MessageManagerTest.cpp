// The older framework's message manager: channels, the unhandled-message line, failing handlers and handlers that
// join during a dispatch.

#include "core/mallow/messages/GameEventMgr.h"
#include "engine/base/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace MallowFramework;
using engine::LogLevel;

namespace {

/// Answers what it is told and remembers the commands it was offered.
class Handler : public IEventHandler
{
public:
    explicit Handler(bool answer = true) : answer(answer) {}
    // The command is noted before onMessage runs, so a handler whose callback throws still shows
    // up in seen. An event without EventData is noted as "?".
    bool HandleMessage(GameEvent& evt) override
    {
        const EventData* data = EventDataOf(evt);
        seen.push_back(data ? data->Cmd : "?");
        if (onMessage) {
            onMessage(evt);
        }
        return answer;
    }
    bool IsHasHandler(GameEvent&) override { return answer; }
    bool answer;
    std::vector<std::string> seen;
    std::function<void(GameEvent&)> onMessage;
};

// The manager is a singleton, so registrations reach beyond one test. The handlers here are locals
// that are either unregistered by hand or leave their channels when they are destroyed.
class MessageManager : public ::testing::Test
{
protected:
    GameEventMgr& mgr = GameEventMgr::GetInstance();
};

} // namespace

TEST_F(MessageManager, ChannelsReachOnlyTheirHandlersAndTheUnhandledLineSparesServerMessages)
{
    Handler ui, server(false), both;
    mgr.RegisterHandler(EventType::UIMsg, &ui);
    mgr.RegisterHandler(EventType::UIMsg, &ui); // twice has no effect
    // Handlers stand in the list in the order they registered, which is why ui comes before both
    // in the check below.
    mgr.RegisterHandler(&both, {EventType::UIMsg, EventType::ServerMsg});
    mgr.RegisterHandler(EventType::ServerMsg, &server);
    // A null handler is ignored; the ServerMsg list checked further down holds server alone.
    mgr.RegisterHandler(EventType::ServerMsg, nullptr);
    EXPECT_EQ(mgr.Handlers(EventType::UIMsg), (std::vector<IEventHandler*>{&ui, &both}));

    engine::LogCapture log;
    mgr.DispatchEvent("OpenUIWithReturn", EventType::UIMsg, {std::string("UILogin")});
    EXPECT_THAT(ui.seen, ::testing::ElementsAre("OpenUIWithReturn"));
    EXPECT_THAT(both.seen, ::testing::ElementsAre("OpenUIWithReturn")) << "every handler is offered it";
    EXPECT_TRUE(server.seen.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    // Nobody answers true: reported on UIMsg, silent on ServerMsg; a channel never registered is dropped.
    ui.answer = both.answer = false;
    mgr.DispatchEvent("CloseUI", EventType::UIMsg);
    // The server handler is offered the command and declines it, as it was built with false; no
    // error line follows on this channel.
    mgr.DispatchEvent("Ping", EventType::ServerMsg);
    mgr.DispatchEvent("Boot", EventType::SystemMsg);
    mgr.DispatchEvent(nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"消息未处理，类型：UIMsg"}));
    EXPECT_THAT(server.seen, ::testing::ElementsAre("Ping"));

    // Naming SystemMsg, which the handler never joined, changes nothing. It leaves ServerMsg but
    // stays on UIMsg, because only the listed channels are touched.
    mgr.UnRegisterHandler(&both, {EventType::ServerMsg, EventType::SystemMsg});
    EXPECT_EQ(mgr.Handlers(EventType::ServerMsg), (std::vector<IEventHandler*>{&server}));
    mgr.UnRegisterHandler(&ui);
    // A second removal finds nothing and has no effect.
    mgr.UnRegisterHandler(&ui);
    EXPECT_EQ(mgr.Handlers(EventType::UIMsg), (std::vector<IEventHandler*>{&both}));
}

TEST_F(MessageManager, TheBuildingFormsCarryTheCommandAndItsArgumentsInOrder)
{
    Handler h;
    std::optional<EventData> got;
    // Copies the data out, so it can be examined once the dispatch is over. Each dispatch
    // overwrites the copy.
    h.onMessage = [&](GameEvent& evt) { got = *EventDataOf(evt); };
    mgr.RegisterHandler(EventType::UIMsg, &h);
    // The text is wrapped in std::string because the arguments are type-erased: a bare literal
    // would be stored as const char*, and the any_cast to std::string would throw.
    mgr.DispatchEvent("OpenUIWithReturn", EventType::UIMsg, {std::string("UILogin"), 3});
    ASSERT_TRUE(got && got->ParaList);
    EXPECT_EQ(got->Cmd, "OpenUIWithReturn");
    ASSERT_EQ(got->ParaList->size(), 2u);
    EXPECT_EQ(std::any_cast<std::string>((*got->ParaList)[0]), "UILogin");
    EXPECT_EQ(std::any_cast<int>((*got->ParaList)[1]), 3);
    mgr.DispatchEvent("CloseUI", EventType::UIMsg);
    // Without arguments the list is absent altogether and not merely empty, so handlers must test
    // ParaList before they read it.
    EXPECT_FALSE(got->ParaList);
    mgr.UnRegisterHandler(&h);
}

TEST_F(MessageManager, AFailingHandlerIsLoggedAndAHandlerJoiningDuringTheWalkIsReached)
{
    Handler thrower, late, joiner;
    thrower.onMessage = [](GameEvent&) { throw std::runtime_error("handler broke"); };
    // The handler list grows while it is being walked, so the walk must not hold iterators that
    // such growth would invalidate. The new handler is offered the very message that made it join.
    joiner.onMessage = [&](GameEvent&) { mgr.RegisterHandler(EventType::UIMsg, &late); };
    mgr.RegisterHandler(EventType::UIMsg, &thrower);
    mgr.RegisterHandler(EventType::UIMsg, &joiner);
    engine::LogCapture log;
    mgr.DispatchEvent("Go", EventType::UIMsg);
    // The exception does not leave DispatchEvent: its text is logged and the walk goes on to
    // joiner, registered after the thrower.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "handler broke"));
    EXPECT_THAT(joiner.seen, ::testing::ElementsAre("Go"));
    EXPECT_THAT(late.seen, ::testing::ElementsAre("Go"));
    mgr.UnRegisterHandler(&thrower);
    mgr.UnRegisterHandler(&joiner);
    mgr.UnRegisterHandler(&late);
}

TEST_F(MessageManager, AHandlerThatGoesAwayLeavesEveryChannel)
{
    {
        // The inner scope ends the handler's life without a call to UnRegisterHandler. If
        // destruction did not take it off both channels, the singleton would keep dangling
        // pointers and the dispatch below would follow one.
        Handler gone;
        mgr.RegisterHandler(&gone, {EventType::UIMsg, EventType::ServerMsg});
        EXPECT_EQ(mgr.Handlers(EventType::UIMsg).size(), 1u);
    }
    EXPECT_TRUE(mgr.Handlers(EventType::UIMsg).empty());
    EXPECT_TRUE(mgr.HasChannel(EventType::UIMsg)) << "a list, once made, stays";
    engine::LogCapture log;
    mgr.DispatchEvent("Any", EventType::ServerMsg);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}
