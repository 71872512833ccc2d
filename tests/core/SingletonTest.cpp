#include "core/base/Singleton.h"
#include "core/base/DDOLSingleton.h"
#include "core/base/MonoSingleton.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <string>

namespace CoreTest {

class Counter : public Singleton<Counter>
{
public:
    Counter() { ++constructed; }
    static inline int constructed = 0;
    int value = 0;
};

class Ticker : public MonoSingleton<Ticker>
{
public:
    int awakes = 0;
    void Awake() override
    {
        MonoSingleton<Ticker>::Awake();
        ++awakes;
    }
};

class FirstShared : public DDOLSingleton<FirstShared>
{
public:
    int inits = 0;
    // Counted outside the object, which is gone once it was released.
    static inline int releases = 0;
    void Init() override { ++inits; }
    void Release() override { ++releases; }
};

class SecondShared : public DDOLSingleton<SecondShared>
{
public:
    int inits = 0;
    void Init() override { ++inits; }
};

} // namespace CoreTest

namespace {

using CoreTest::Counter;
using CoreTest::FirstShared;
using CoreTest::SecondShared;
using CoreTest::Ticker;

TEST(SingletonTest, OneInstanceUntilReleasedAndASecondConstructionThrows)
{
    Counter::Release();
    Counter& first = Counter::Instance();
    EXPECT_EQ(&first, &Counter::Instance());
    try {
        Counter second;
        FAIL() << "a second construction succeeded";
    } catch (const SingletonException& e) {
        EXPECT_STREQ(e.what(), "This CoreTest.Counter Singleton Instance is not null !!!");
    }
    EXPECT_EQ(&first, &Counter::Instance());

    Counter::Release();
    const int before = Counter::constructed;
    Counter& fresh = Counter::Instance();
    EXPECT_EQ(Counter::constructed, before + 1);
    EXPECT_EQ(fresh.value, 0);
    Counter::Release();
}

TEST(MonoSingletonTest, FirstReadMakesOneObjectNamedAfterTheTypeKeptAcrossScenes)
{
    engine::Runtime runtime;
    engine::Scene* start = runtime.Scenes().GetActiveScene();
    Ticker* ticker = Ticker::Instance();
    ASSERT_NE(ticker, nullptr);
    EXPECT_EQ(ticker->GetGameObject()->Name(), "Ticker");
    EXPECT_EQ(ticker->awakes, 1);
    EXPECT_EQ(Ticker::Instance(), ticker);
    EXPECT_EQ(ticker->GetGameObject()->GetScene(), runtime.Scenes().PersistentScene());

    engine::Scene* next = runtime.Scenes().CreateScene("Next");
    runtime.Scenes().SetActiveScene(next);
    runtime.Scenes().UnloadSceneAsync(start);
    runtime.StepFrames(2, 0.1f);
    EXPECT_EQ(Ticker::Instance(), ticker);
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("Untagged").size(), 1u);
}

TEST(MonoSingletonTest, AComponentPlacedBeforeTheFirstReadBecomesTheInstance)
{
    engine::Runtime runtime;
    engine::GameObject* placed = engine::GameObject::Create("Placed");
    Ticker* ticker = placed->AddComponent<Ticker>();
    EXPECT_EQ(Ticker::Instance(), ticker);
    EXPECT_EQ(placed->GetScene(), runtime.Scenes().PersistentScene());

    // A second one wakes beside it without being adopted.
    engine::GameObject* other = engine::GameObject::Create("Other");
    Ticker* duplicate = other->AddComponent<Ticker>();
    EXPECT_EQ(Ticker::Instance(), ticker);
    EXPECT_EQ(duplicate->awakes, 1);
}

TEST(MonoSingletonTest, DestroyingAnyComponentOfTheTypeEndsItForTheRun)
{
    {
        engine::Runtime runtime;
        Ticker* ticker = Ticker::Instance();
        Ticker* duplicate = engine::GameObject::Create("Other")->AddComponent<Ticker>();
        engine::Object::DestroyImmediate(duplicate);
        EXPECT_EQ(Ticker::Instance(), nullptr);
        EXPECT_TRUE(engine::Object::IsAlive(ticker));
        runtime.Step(0.1f);
        EXPECT_EQ(Ticker::Instance(), nullptr);
    }
    // A new runtime is a new run.
    engine::Runtime runtime;
    EXPECT_NE(Ticker::Instance(), nullptr);
}

TEST(MonoSingletonTest, QuitDestroysTheInstanceAndNothingIsMadeAfterwards)
{
    engine::Runtime runtime;
    Ticker* ticker = Ticker::Instance();
    engine::Ref<Ticker> ref(ticker);
    runtime.Quit();
    EXPECT_FALSE(ref);
    EXPECT_EQ(Ticker::Instance(), nullptr);
}

TEST(MonoSingletonTest, ReleaseInstanceDestroysTheObjectAtTheEndOfTheFrame)
{
    engine::Runtime runtime;
    engine::Ref<Ticker> ref(Ticker::Instance());
    Ticker::ReleaseInstance();
    EXPECT_TRUE(ref);
    runtime.Step(0.1f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Ticker::Instance(), nullptr);
}

TEST(DDOLSingletonTest, TypesShareOneObjectAndInitOnceEach)
{
    engine::Runtime runtime;
    FirstShared::releases = 0;
    FirstShared* first = FirstShared::Instance();
    SecondShared* second = SecondShared::Instance();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetGameObject(), second->GetGameObject());
    EXPECT_EQ(first->GetGameObject()->Name(), "DDOLGameObject");
    EXPECT_EQ(first->GetGameObject()->GetScene(), runtime.Scenes().PersistentScene());
    EXPECT_EQ(FirstShared::Instance(), first);
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(second->inits, 1);

    runtime.Quit();
    EXPECT_EQ(FirstShared::releases, 1);
}

} // namespace
