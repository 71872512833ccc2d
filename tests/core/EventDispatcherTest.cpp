#include "core/events/EventDispatcher.h"
#include "core/numbers/Long2.h"
#include "core/types/GameTypes.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Foundation::Long2;
using Tarnwood::BaseEventArgs;
using Tarnwood::EnumEventType;
using Tarnwood::EventArgsOne;
using Tarnwood::EventDispatcher;
using Tarnwood::TriggerEventException;

struct Listener
{
    std::vector<std::string>* log = nullptr;
    std::string name;
    void On(const BaseEventArgs&) { log->push_back(name); }
};

class EventDispatcherTest : public ::testing::Test
{
protected:
    void SetUp() override { EventDispatcher::Release(); }
    void TearDown() override { EventDispatcher::Release(); }
    EventDispatcher& Bus() { return EventDispatcher::Instance(); }
    std::vector<std::string> log;
};

TEST_F(EventDispatcherTest, HandlersRunInSubscriptionOrderAndRemoveByObjectAndMethod)
{
    Listener a{&log, "A"};
    Listener b{&log, "B"};
    Listener c{&log, "C"};
    Bus().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_Success)); // nobody listens: nothing happens
    Bus().AddListener(EnumEventType::Event_Game_Success, {&a, &Listener::On});
    Bus().AddListener(EnumEventType::Event_Game_Success, {&b, &Listener::On});
    Bus().AddListener(EnumEventType::Event_Game_Success, {&c, &Listener::On});
    Bus().AddListener(EnumEventType::Event_Game_Success, {&a, &Listener::On});
    Bus().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_Success));
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C", "A"}));

    // A freshly made handler of the same object and method removes the last subscription.
    log.clear();
    Bus().RemoveListener(EnumEventType::Event_Game_Success, {&a, &Listener::On});
    Bus().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_Success));
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C"}));

    Bus().RemoveListener(EnumEventType::Event_Game_Exit, {&a, &Listener::On}); // never subscribed
    Bus().RemoveListener(EnumEventType::Event_Game_Success, {&a, &Listener::On});
    Bus().RemoveListener(EnumEventType::Event_Game_Success, {&b, &Listener::On});
    EXPECT_TRUE(Bus().Router().ContainsKey(EnumEventType::Event_Game_Success));
    Bus().RemoveListener(EnumEventType::Event_Game_Success, {&c, &Listener::On});
    EXPECT_FALSE(Bus().Router().ContainsKey(EnumEventType::Event_Game_Success));
    EXPECT_FALSE(Bus().Router().ContainsKey(EnumEventType::Event_Game_Exit));

    // An empty handler subscribes nothing and leaves no entry behind.
    Bus().AddListener(EnumEventType::Event_Game_Exit, Tarnwood::EventHandler());
    EXPECT_FALSE(Bus().Router().ContainsKey(EnumEventType::Event_Game_Exit));
    Bus().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_Exit));
}

TEST_F(EventDispatcherTest, ChangesDuringARaiseApplyFromTheNextRaise)
{
    Listener late{&log, "late"};
    Listener removed{&log, "removed"};
    Bus().AddListener(EnumEventType::Event_Game_Exit, [&](const BaseEventArgs&) {
        log.push_back("first");
        Bus().RemoveListener(EnumEventType::Event_Game_Exit, {&removed, &Listener::On});
        Bus().AddListener(EnumEventType::Event_Game_Exit, {&late, &Listener::On});
    });
    Bus().AddListener(EnumEventType::Event_Game_Exit, {&removed, &Listener::On});
    Bus().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_Exit));
    EXPECT_EQ(log, (std::vector<std::string>{"first", "removed"}));
    log.clear();
    Bus().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_Exit));
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST_F(EventDispatcherTest, AThrowingHandlerEndsTheRaiseAndReachesTheRaiserWrapped)
{
    Bus().AddListener(EnumEventType::Event_Game_Success, [&](const BaseEventArgs&) { log.push_back("A"); });
    Bus().AddListener(EnumEventType::Event_Game_Success, [&](const BaseEventArgs&) {
        log.push_back("B");
        throw std::runtime_error("B failed");
    });
    Bus().AddListener(EnumEventType::Event_Game_Success, [&](const BaseEventArgs&) { log.push_back("C"); });

    engine::LogCapture capture;
    testing::internal::CaptureStdout();
    try {
        Bus().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_Success));
        FAIL() << "the raise did not throw";
    } catch (const TriggerEventException& e) {
        EXPECT_STREQ(e.what(), "TriggerEvent error");
        try {
            std::rethrow_exception(e.InnerException());
        } catch (const std::runtime_error& inner) {
            EXPECT_STREQ(inner.what(), "B failed");
        }
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(out, "TriggerEvent Event_Game_Success error: B failed\n");
    EXPECT_EQ(capture.Texts(engine::LogLevel::Error),
              std::vector<std::string>{"TriggerEvent Event_Game_Success error: B failed"});
    // Subscriptions are unchanged.
    EXPECT_EQ(Bus().Router().Find(EnumEventType::Event_Game_Success)->Count(), 3u);
}

TEST_F(EventDispatcherTest, PayloadsCarryTheirValuesAndAWrongPayloadTypeFailsTheRaise)
{
    Long2 received;
    Bus().AddListener(EnumEventType::Event_Player_KeyAg,
                      [&](const BaseEventArgs& args) { received = args.As<EventArgsOne<Long2>>().param1; });
    Bus().TriggerEvent(EventArgsOne<Long2>(EnumEventType::Event_Player_KeyAg, Long2(-3)));
    EXPECT_EQ(received, Long2(-3));
    EXPECT_EQ(static_cast<int>(EnumEventType::Event_Player_KeyAg), 9);

    Tarnwood::GuideType guide = Tarnwood::GuideType::None;
    Bus().AddListener(EnumEventType::Event_Guide_End,
                      [&](const BaseEventArgs& args) { guide = args.As<EventArgsOne<Tarnwood::GuideType>>().param1; });
    Bus().TriggerEvent(
        EventArgsOne<Tarnwood::GuideType>(EnumEventType::Event_Guide_End, Tarnwood::GuideType::ClickJujiPlay_210));
    EXPECT_EQ(guide, Tarnwood::GuideType::ClickJujiPlay_210);

    engine::LogCapture capture;
    testing::internal::CaptureStdout();
    EXPECT_THROW(Bus().TriggerEvent(EventArgsOne<int>(EnumEventType::Event_Player_KeyAg, 5)), TriggerEventException);
    testing::internal::GetCapturedStdout();
    const std::vector<std::string> errors = capture.Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "TriggerEvent Event_Player_KeyAg error: Unable to cast object of type "
                         "'Tarnwood.EventArgsOne<int>' to type 'Tarnwood.EventArgsOne<Foundation.Long2>'.");
}

TEST_F(EventDispatcherTest, EventIdsPrintTheirNames)
{
    EXPECT_EQ(engine::EnumToString(EnumEventType::Event_StagePreview_Init), "Event_StagePreview_Init");
    EXPECT_EQ(static_cast<int>(EnumEventType::Event_StagePreview_Init), 80);
    EXPECT_EQ(static_cast<int>(EnumEventType::EventTypeEnd), 81);
    EXPECT_EQ(static_cast<int>(EnumEventType::Event_MainPage_JumpShopGoods), 21);
    EXPECT_EQ(engine::EnumToString(static_cast<EnumEventType>(15)), "15");
    EXPECT_EQ(engine::EnumToString(Tarnwood::CoinType::keyAg), "keyAg");
}

} // namespace
