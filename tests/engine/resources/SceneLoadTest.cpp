#include "Fixtures.h"

#include "engine/base/Log.h"
#include "engine/resources/ObjectPool.h"
#include "engine/resources/PoolManager.h"
#include "engine/resources/Setup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

/// Gives its pooled object back to the pool when it goes, as owners of pooled models and effects do.
class PoolUser : public Behaviour
{
public:
    Ref<GameObject> pooled;
    void OnDestroy() override { PoolManager::Instance().Return(pooled.Get()); }
};

class SceneLoadTest : public ::testing::Test
{
protected:
    void SetUp() override { SetupResources(runtime, TEST_ASSETS); }
    Runtime runtime;
};

} // namespace

TEST_F(SceneLoadTest, AsyncLoadRunsOverFramesAndKeepsObjectsMarkedToSurvive)
{
    SceneManager& scenes = runtime.Scenes();
    ASSERT_EQ(scenes.BuildList().size(), 2u);
    ASSERT_TRUE(scenes.LoadSceneNow("First"));
    GameObject* keeper = GameObject::Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(GameObject::Find("Local")->GetComponent<tests::Health>()->head.Get(), keeper->GetTransform())
        << "scene references are paths from the scene's roots";
    Ref<GameObject> local(GameObject::Find("Local"));

    auto op = scenes.LoadSceneAsync("Scenes/Second");
    op->SetAllowSceneActivation(false);
    int completed = 0;
    op->AddCompleted([&](AsyncOperation&) { ++completed; });
    EXPECT_FLOAT_EQ(op->Progress(), 0.0f);
    runtime.Step(0.1f);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    runtime.StepFrames(3, 0.1f);
    EXPECT_FALSE(op->IsDone()) << "waits for activation";
    EXPECT_TRUE(local);
    op->SetAllowSceneActivation(true);
    runtime.Step(0.1f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(scenes.GetActiveScene()->Name(), "Second");
    EXPECT_FALSE(local) << "the old scene's objects are gone";
    EXPECT_NE(GameObject::Find("Keeper"), nullptr) << "the kept object survives";
    EXPECT_NE(GameObject::Find("SceneEnemy/Body/Head"), nullptr);
}

TEST_F(SceneLoadTest, AnUnknownSceneFailsWithAnErrorAndNothingWaits)
{
    LogCapture log;
    auto op = runtime.Scenes().LoadSceneAsync("Nowhere");
    runtime.Step(0.1f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere"));
}

TEST_F(SceneLoadTest, PoolParksReturnedObjectsAndHandsThemOutAgain)
{
    PoolManager& pool = PoolManager::Instance();
    GameObject* a = pool.Get("Prefabs/Enemy", nullptr, {1, 2, 3});
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_FLOAT_EQ(a->GetTransform()->Position().y, 2.0f);
    pool.Return(a);
    pool.Return(a); // ignored
    EXPECT_FALSE(a->ActiveInHierarchy());
    EXPECT_EQ(pool.ParkedCount("Prefabs/Enemy"), 1);
    GameObject* b = pool.Get("Prefabs/Enemy");
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->GetComponent<tests::Health>()->awakeCount, 1) << "a parked object is reused, not rebuilt";

    pool.Return(b);
    Object::DestroyImmediate(b); // destroyed while parked, for example with the pool root's scene
    EXPECT_EQ(pool.ParkedCount("Prefabs/Enemy"), 0);
    GameObject* c = pool.Get("Prefabs/Enemy");
    ASSERT_NE(c, nullptr);

    LogCapture log;
    EXPECT_EQ(pool.Get("Prefabs/Nothing"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Prefabs/Nothing"));
    GameObject* stranger = GameObject::Create("Stranger");
    Ref<GameObject> strangerRef(stranger);
    pool.Return(stranger);
    runtime.Step(0.1f);
    EXPECT_FALSE(strangerRef) << "objects the pool did not make are destroyed";
}

TEST_F(SceneLoadTest, ObjectsReturnedWhileTheirOwnersGoAreNotParked)
{
    PoolManager& pool = PoolManager::Instance();
    ASSERT_TRUE(runtime.Scenes().LoadSceneNow("First"));
    // An owner whose pooled object is its child: both go with the scene.
    GameObject* owner = GameObject::Create("Owner");
    GameObject* model = pool.Get("Prefabs/Enemy", owner->GetTransform());
    ASSERT_NE(model, nullptr);
    owner->AddComponent<PoolUser>()->pooled = model;
    Ref<GameObject> modelRef(model);
    ASSERT_TRUE(runtime.Scenes().LoadSceneNow("Second"));
    EXPECT_FALSE(modelRef) << "an object destroyed with its owner is not parked half destroyed";
    EXPECT_EQ(pool.ParkedCount("Prefabs/Enemy"), 0);
    EXPECT_NE(pool.Get("Prefabs/Enemy"), nullptr) << "the pool hands out a whole new one";
}

TEST_F(SceneLoadTest, ObjectsReturnedWhileTheRuntimeQuitsAreDestroyed)
{
    PoolManager& pool = PoolManager::Instance();
    // Kept across loads and made before the pool root, so they go after it: a pooled object of its own, an owner
    // giving it back and a pooled child of the owner's back when they go.
    GameObject* model = pool.Get("Prefabs/Enemy");
    Object::DontDestroyOnLoad(model);
    GameObject* owner = GameObject::Create("KeptOwner");
    Object::DontDestroyOnLoad(owner);
    GameObject* child = pool.Get("Prefabs/Enemy", owner->GetTransform());
    owner->AddComponent<PoolUser>()->pooled = model;
    owner->AddComponent<PoolUser>()->pooled = child;
    GameObject* parked = pool.Get("Prefabs/Enemy");
    pool.Return(parked); // makes the pool root
    Ref<GameObject> refs[] = {Ref<GameObject>(model), Ref<GameObject>(child), Ref<GameObject>(parked)};
    runtime.Quit();
    for (const Ref<GameObject>& ref : refs) {
        EXPECT_FALSE(ref) << "nothing is parked once the runtime quits";
    }
}

TEST(ObjectPoolTest, KeepsAtMostItsMaximumAndRefusesADoubleRelease)
{
    int created = 0, released = 0, destroyed = 0;
    ObjectPool<int> pool(
        [&] {
            ++created;
            return std::make_unique<int>(created);
        },
        {}, [&](int&) { ++released; }, [&](int&) { ++destroyed; }, true, 4, 2);
    std::vector<std::unique_ptr<int>> out;
    for (int i = 0; i < 3; ++i) {
        out.push_back(pool.Get());
    }
    EXPECT_EQ(pool.CountActive(), 3);
    int* first = out[0].get();
    for (auto& p : out) {
        pool.Release(std::move(p));
    }
    EXPECT_EQ(released, 3);
    EXPECT_EQ(pool.CountInactive(), 2);
    EXPECT_EQ(destroyed, 1);
    LogCapture log;
    std::unique_ptr<int> again = pool.Get();
    int* raw = again.get();
    pool.Release(std::move(again));
    pool.Release(std::unique_ptr<int>(raw)); // the same object a second time
    EXPECT_TRUE(log.Contains(LogLevel::Error, "already been released"));
    EXPECT_EQ(pool.CountInactive(), 2);
    (void)first;
}
