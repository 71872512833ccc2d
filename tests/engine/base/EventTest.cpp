#include "engine/base/Event.h"
#include "engine/base/Log.h"
#include "engine/base/OrderedMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Counter
{
    int hits = 0;
    void Hit() { ++hits; }
    void Other() { hits += 100; }
};

void FreeHandler(int& x)
{
    x += 1;
}

} // namespace

TEST(ActionTest, EqualityFollowsTargetAndMethod)
{
    Counter a, b;
    engine::Action<> a1(&a, &Counter::Hit), a2(&a, &Counter::Hit), a3(&a, &Counter::Other), b1(&b, &Counter::Hit);
    EXPECT_EQ(a1, a2);
    EXPECT_NE(a1, a3);
    EXPECT_NE(a1, b1);

    auto lambda = [] {};
    engine::Action<> l1(lambda), l2(lambda);
    engine::Action<> l1copy = l1;
    EXPECT_NE(l1, l2);
    EXPECT_EQ(l1, l1copy);

    engine::Action<int&> f1(&FreeHandler), f2(&FreeHandler);
    EXPECT_EQ(f1, f2);
    EXPECT_FALSE(engine::Action<>());
    EXPECT_EQ(engine::Action<>(), nullptr);
}

TEST(EventTest, FreshHandlerRemovesEarlierOneAndDuplicatesDeliverTwice)
{
    Counter c;
    engine::Event<> e;
    e.Add({&c, &Counter::Hit});
    e.Add({&c, &Counter::Hit});
    e.Invoke();
    EXPECT_EQ(c.hits, 2);
    EXPECT_TRUE(e.Remove({&c, &Counter::Hit}));
    e.Invoke();
    EXPECT_EQ(c.hits, 3);
    EXPECT_TRUE(e.Remove({&c, &Counter::Hit}));
    EXPECT_FALSE(e.Remove({&c, &Counter::Hit}));
    e.Invoke();
    EXPECT_EQ(c.hits, 3);
}

TEST(EventTest, ChangesDuringInvocationApplyFromTheNextInvocation)
{
    engine::Event<> e;
    std::vector<std::string> calls;
    engine::Action<> second = [&] { calls.push_back("second"); };
    engine::Action<> first;
    first = [&] {
        calls.push_back("first");
        e.Remove(first);
        e.Remove(second);
        e.Add([&] { calls.push_back("added"); });
    };
    e.Add(first);
    e.Add(second);
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
}

TEST(EventTest, ACopyKeepsItsHandlersWhileEitherSideChanges)
{
    Counter a, b;
    engine::Event<> original;
    original.Add({&a, &Counter::Hit});
    engine::Event<> copy = original;
    original.Add({&b, &Counter::Hit});
    copy.Remove({&a, &Counter::Hit});
    copy.Add({&b, &Counter::Other});
    original.Invoke();
    EXPECT_EQ(a.hits, 1);
    EXPECT_EQ(b.hits, 1);
    copy.Invoke();
    EXPECT_EQ(a.hits, 1);
    EXPECT_EQ(b.hits, 101);
    EXPECT_EQ(original.Count(), 2u);
    EXPECT_EQ(copy.Count(), 1u);
}

TEST(OrderedMapTest, KeepsInsertionOrderThroughRemovalAndReassignment)
{
    engine::OrderedMap<std::string, int> m;
    m.Set("b", 1);
    m.Set("a", 2);
    m.Set("c", 3);
    m.Set("b", 10);
    EXPECT_TRUE(m.Remove("a"));
    m["d"] = 4;
    EXPECT_EQ(m.Keys(), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_EQ(m.At("b"), 10);
    EXPECT_EQ(m.At("d"), 4);
    EXPECT_THROW(m.Add("c", 0), std::invalid_argument);
    EXPECT_EQ(m.Find("a"), nullptr);
}

TEST(LogTest, SubscribersSeeLevelTextAndStack)
{
    engine::LogCapture capture;
    engine::Log::Info("hello");
    engine::Log::Warning("careful");
    engine::Log::Error("broken");
    auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].level, engine::LogLevel::Info);
    EXPECT_TRUE(entries[0].stack.empty());
    EXPECT_EQ(entries[2].text, "broken");
    EXPECT_NE(entries[2].stack.find('\n'), std::string::npos) << entries[2].stack;
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "care"));
}
