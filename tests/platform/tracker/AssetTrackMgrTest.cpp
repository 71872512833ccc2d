// The reference-counted asset tracker: group lookups, capacities, instances reused and trimmed, assets held
// strongly then weakly, and the checker on an injected real-time clock.

#include "platform/tracker/AssetTrackMgr.h"
#include "platform/tracker/ContainerMapChecker.h"

#include "engine/base/Log.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace MallowFramework::Foundation;
using engine::GameObject;
using engine::LogLevel;

namespace {

// Fixture with a hand-driven clock: the runtime asks clock_ for real time, so the tests decide how
// many seconds the checker sees pass.
class Tracker : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runtime_ = std::make_unique<engine::Runtime>();
        runtime_->SetRealTimeSource([this] { return clock_; });
        AddTemplate("UI/Main/Bag");
        AddTemplate("Prefabs/Coin");
        // Made after the runtime, because the tracker's root is a scene object.
        tracker_ = std::make_unique<AssetTrackMgr>();
        Frame(); // the checker starts
    }
    void TearDown() override
    {
        // The tracker goes while the runtime holding its objects still exists. Resources is shared
        // by the whole process, so it is emptied to keep these templates out of the next test.
        tracker_.reset();
        runtime_.reset();
        engine::Resources::Clear();
    }
    void AddTemplate(const std::string& path)
    {
        // Takes what follows the last slash, so "UI/Main/Bag" gives "Bag". Without a slash rfind
        // returns npos, which wraps to 0 when 1 is added, and the whole path is the name.
        const std::string name = path.substr(path.rfind('/') + 1);
        auto prefab = engine::Prefab::FromText(
            R"({"name": ")" + name + R"(", "transform": {"position": [1, 2, 3], "scale": 2}})", path);
        templates_.push_back(prefab);
        engine::Resources::Add(path, typeid(engine::Prefab), prefab);
    }
    /// One frame, `seconds` of real time after the last.
    void Frame(double seconds = 0.1)
    {
        // The clock moves before the step, so this very frame already sees the new time.
        clock_ += seconds;
        runtime_->Step(static_cast<float>(seconds));
    }
    /// Frames of 0.26 s covering about `seconds`: the checker then checks every fourth frame, 1.04 s apart.
    void Run(double seconds)
    {
        // Rounds to whole frames, so the time covered is only near the one asked for: 20.0 gives
        // 77 frames or 20.02 s, and 1.5 gives 6 frames or 1.56 s, still enough for one check.
        for (int i = 0; i < static_cast<int>(seconds / 0.26 + 0.5); ++i) {
            Frame(0.26);
        }
    }

    double clock_ = 0.0;
    std::unique_ptr<engine::Runtime> runtime_;
    std::vector<std::shared_ptr<engine::Prefab>> templates_;
    std::unique_ptr<AssetTrackMgr> tracker_;
};

} // namespace

TEST_F(Tracker, GroupsAreTriedInTheOrderAddedAndTheFirstPrefixWins)
{
    tracker_->SetDisposeInterval("UI/", 30);
    tracker_->SetDisposeInterval("UI/Main/", 60);
    struct Case
    {
        const char* path;
        int expected;
    };
    // "UI/Main/Bag" fits both prefixes but gets 30, since "UI/" was added first; the longer prefix
    // has no precedence. Paths without a group get the default of 15.
    for (const Case& c : {Case{"UI/Main/Bag", 30}, Case{"UI/Tips", 30}, Case{"Prefabs/Coin", 15}, Case{"", 15}}) {
        EXPECT_EQ(tracker_->CalcDisposeTime(c.path), c.expected) << c.path;
    }
    // An empty prefix sets the global value, which replaces the default of 15 for paths no group
    // matches. Setting it to 0 marks it as unset again.
    tracker_->SetDisposeInterval("", 20);
    EXPECT_EQ(tracker_->CalcDisposeTime("Prefabs/Coin"), 20);
    EXPECT_EQ(tracker_->CalcDisposeTime(""), 20);
    tracker_->SetDisposeInterval("", 0);
    EXPECT_EQ(tracker_->G_DisposeTime, AssetTrackMgr::ILLEGAL_VALUE);
    EXPECT_EQ(tracker_->CalcDisposeTime("Prefabs/Coin"), 15);

    // Existing containers take the new values; a value of 0 or less removes a group.
    GameObject* bag = tracker_->GetGameObject("UI/Main/Bag", nullptr);
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(tracker_->FindGameObjectContainer("UI/Main/Bag")->DisposeTime, 30);
    tracker_->SetCapcitySize("UI/", 3);
    EXPECT_EQ(tracker_->FindGameObjectContainer("UI/Main/Bag")->Capcaity, 3);
    tracker_->SetCapcitySize("UI/", -3);
    EXPECT_EQ(tracker_->FindGameObjectContainer("UI/Main/Bag")->Capcaity, 15);
    // With "UI/" gone the next matching group, "UI/Main/", applies to the living container at
    // once, hence 60 and not the default.
    tracker_->SetDisposeInterval("UI/", 0);
    EXPECT_EQ(tracker_->FindGameObjectContainer("UI/Main/Bag")->DisposeTime, 60);
}

TEST_F(Tracker, InstancesAreReusedUnderTheirNewParentAndASixteenthIdleOneIsDestroyed)
{
    GameObject* parent = GameObject::Create("Parent");
    GameObject* coin = tracker_->GetGameObject("Prefabs/Coin", parent->GetTransform());
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->Name(), "Coin");
    EXPECT_EQ(coin->GetTransform()->Parent(), parent->GetTransform());
    EXPECT_EQ(coin->GetTransform()->LocalPosition(), engine::Vector3(1, 2, 3));
    // The template's single scale number fills all three axes.
    EXPECT_EQ(coin->GetTransform()->LocalScale(), engine::Vector3(2, 2, 2));

    // Moved away from the template's position to show that reuse does not restore it: a caller
    // that needs the template's values must set them again.
    coin->GetTransform()->SetLocalPosition({7, 7, 7});
    tracker_->ReleaseGameObject("Prefabs/Coin", coin);
    EXPECT_FALSE(coin->ActiveSelf());
    EXPECT_EQ(coin->GetTransform()->Parent(), tracker_->rootTF());
    GameObject* again = tracker_->GetGameObject("Prefabs/Coin", parent->GetTransform());
    EXPECT_EQ(again, coin);
    EXPECT_TRUE(again->ActiveSelf());
    EXPECT_EQ(again->GetTransform()->LocalPosition(), engine::Vector3(7, 7, 7)) << "as it was handed back";

    // Fifteen idle, then a sixteenth hand-back is destroyed at once.
    std::vector<GameObject*> out{again};
    for (int i = 0; i < 15; ++i) {
        out.push_back(tracker_->GetGameObject("Prefabs/Coin", nullptr));
    }
    GameObjectContainer* container = tracker_->FindGameObjectContainer("Prefabs/Coin");
    // The count is of living instances, not only of those handed out: it is 16 here with all out,
    // and 15 below when all the remaining ones are idle.
    EXPECT_EQ(container->refCount, 16);
    // Handed back in order, so the last of the vector is the one that finds the fifteen places
    // taken.
    for (GameObject* go : out) {
        tracker_->ReleaseGameObject("Prefabs/Coin", go);
    }
    EXPECT_EQ(container->IdleCount(), 15);
    EXPECT_EQ(container->refCount, 15);
    EXPECT_TRUE(out.back()->IsDestroying());
}

TEST_F(Tracker, ATemplateUsedOnceLosesItsInstanceAfterTwentySecondsAndItsContainerFiveLater)
{
    GameObject* coin = tracker_->GetGameObject("Prefabs/Coin", nullptr);
    tracker_->ReleaseGameObject("Prefabs/Coin", coin);
    // The raw pointer can't be asked about an object that is gone, whereas the Ref yields null
    // once it is destroyed.
    const engine::Ref<GameObject> idle(coin);
    // 15 s of rest, 5 s before the trimming step, which comes at the first check after that.
    Run(20.0);
    // After 77 frames, 20.02 s, the last check came at about 19.76 s, so the 20 s are not yet
    // counted in full. The ten frames that follow bring the total to 22.62 s and the trimming with
    // it.
    EXPECT_TRUE(idle.Get());
    Run(2.5);
    EXPECT_FALSE(idle.Get());
    EXPECT_EQ(tracker_->GameObjectContainerCount(), 1u);
    // No instance out: another 5 s, and the container dies at the check after.
    Run(4.0);
    // The container outlives its last instance for a while: it is still there at 26.52 s in total
    // and gone by 29.64 s.
    EXPECT_EQ(tracker_->GameObjectContainerCount(), 1u);
    Run(3.0);
    EXPECT_EQ(tracker_->GameObjectContainerCount(), 0u);

    // An instance that is out keeps its container alive however long.
    GameObject* held = tracker_->GetGameObject("Prefabs/Coin", nullptr);
    Run(60.0);
    EXPECT_EQ(tracker_->GameObjectContainerCount(), 1u);
    EXPECT_TRUE(engine::Object::IsAlive(held));
}

TEST_F(Tracker, ChecksComeOnceASecondOfRealTimeWhateverTheFramesDo)
{
    GameObject* coin = tracker_->GetGameObject("Prefabs/Coin", nullptr);
    tracker_->ReleaseGameObject("Prefabs/Coin", coin);
    GameObjectContainer* container = tracker_->FindGameObjectContainer("Prefabs/Coin");
    // Many short frames: the rest counts down by the real time between checks only.
    for (int i = 0; i < 110; ++i) {
        Frame(0.01);
    }
    // The rest starts at 15 s and the single check takes off 1.01 s, leaving 13.99. The last 0.09
    // s of these frames are not counted yet.
    EXPECT_NEAR(container->sleepTimerTicker, 13.99f, 0.005f) << "one check, 1.01 s after the checker started";
    // One long frame counts all of it at once.
    Frame(10.0);
    // The long frame triggers one check, which takes off the 0.09 s left over plus the 10 s: 13.99
    // - 10.09 = 3.90.
    EXPECT_NEAR(container->sleepTimerTicker, 3.9f, 0.005f);
}

TEST_F(Tracker, AnAssetIsHeldStronglyForItsIdleTimeThenWeaklyAndStrongAgainWhenAskedFor)
{
    auto text = std::make_shared<engine::TextAsset>("hello");
    engine::Resources::Add("Texts/hello", typeid(engine::TextAsset), text);
    std::shared_ptr<engine::Asset> got = tracker_->GetAsset("Texts/hello", typeid(engine::TextAsset));
    EXPECT_EQ(got, text);
    EXPECT_EQ(tracker_->GetAsset<engine::TextAsset>("Texts/hello"), text);
    AssetContainer* container = tracker_->FindAssetContainer("Texts/hello");
    // Drops the test's extra reference; text and Resources go on holding the asset, which is why
    // the weak reference still finds it after the strong one is let go.
    got.reset();
    // Rounds to 14.04 s, just short of the 15 s idle time; the next run takes the total to 17.16
    // s, past it.
    Run(14.0);
    EXPECT_EQ(container->hardRef(), text);
    Run(3.0);
    EXPECT_EQ(container->hardRef(), nullptr);
    EXPECT_EQ(container->WeakTarget(), text);

    EXPECT_EQ(tracker_->GetAsset("Texts/hello", typeid(engine::TextAsset)), text);
    EXPECT_EQ(container->hardRef(), text) << "strong again, from the weak reference";

    // Once nothing else holds it, the weakly held asset is freed and its container goes.
    Run(17.0);
    // The asset must be weakly held again by now, or the container's strong reference would keep
    // it alive after the two resets below. The watch is taken before text lets go, as it could not
    // be made from an empty pointer.
    const std::weak_ptr<engine::TextAsset> watch = text;
    text.reset();
    engine::Resources::Clear();
    EXPECT_TRUE(watch.expired());
    Run(1.5);
    EXPECT_EQ(tracker_->AssetContainerCount(), 0u);
}

TEST_F(Tracker, ReleaseLetsGoAndTheNextCheckRemovesWhatNothingHolds)
{
    auto text = std::make_shared<engine::TextAsset>("x");
    engine::Resources::Add("Texts/x", typeid(engine::TextAsset), text);
    tracker_->GetAsset("Texts/x", typeid(engine::TextAsset));
    GameObject* coin = tracker_->GetGameObject("Prefabs/Coin", nullptr);
    tracker_->ReleaseGameObject("Prefabs/Coin", coin);
    // Unlike the idle timeout, this drops the strong reference without leaving a weak one. The
    // containers themselves stay until the next check, so looking one up right afterwards still
    // works.
    tracker_->Release();
    EXPECT_TRUE(coin->IsDestroying());
    EXPECT_EQ(tracker_->FindAssetContainer("Texts/x")->hardRef(), nullptr);
    Run(1.5);
    // The container goes although the test and Resources still hold the asset, which shows that
    // the asset being alive elsewhere does not keep it.
    EXPECT_EQ(tracker_->AssetContainerCount(), 0u) << "never demoted: no weak reference keeps it";
    EXPECT_EQ(tracker_->GameObjectContainerCount(), 0u) << "no instance out and no time left";
}

TEST_F(Tracker, BadArgumentsAndForeignObjectsAreLoggedRefusedOrAdopted)
{
    engine::LogCapture log;
    EXPECT_EQ(tracker_->GetAsset("", typeid(engine::TextAsset)), nullptr);
    EXPECT_EQ(tracker_->GetGameObject("", nullptr), nullptr);
    EXPECT_EQ(tracker_->GetGameObject("Prefabs/None", nullptr), nullptr);
    // Both arguments are bad, but only the path is reported: it is looked at first and the call
    // ends there.
    tracker_->ReleaseGameObject("", nullptr);
    tracker_->ReleaseGameObject("Prefabs/Coin", nullptr);
    tracker_->ReleaseAsset("", std::shared_ptr<engine::Asset>());
    tracker_->ReleaseAsset("Texts/a", std::shared_ptr<engine::Asset>());
    const std::vector<std::string> expected = {
        "AssetTrackMgr GetAsset param path is null or empty!",
        "AssetTrackMgr GetGameObject param path is null or empty!",
        "AssetTrackMgr GetGameObject load prefab failed!The path is:Prefabs/None",
        "AssetTrackMgr ReleaseGameObject param path is null or empty!",
        "AssetTrackMgr ReleaseGameObject param Obj is null! Prefabs/Coin",
        "AssetTrackMgr ReleaseAsset param path is null or empty!",
        "AssetTrackMgr ReleaseAsset param Obj is null! Texts/a",
    };
    // Compares the whole list, so an additional message, a missing one or a different order fails
    // too.
    EXPECT_EQ(log.Texts(LogLevel::Error), expected);
    EXPECT_EQ(tracker_->GameObjectContainerCount(), 0u) << "no container for a template that did not load";

    // An object the tracker never made is destroyed; an asset it never gave out is adopted.
    log.Clear();
    GameObject* stranger = GameObject::Create("Stranger");
    tracker_->ReleaseGameObject("Prefabs/Stranger", stranger);
    EXPECT_TRUE(stranger->IsDestroying());
    auto loose = std::make_shared<engine::TextAsset>("loose");
    tracker_->ReleaseAsset("Texts/loose", loose);
    EXPECT_EQ(tracker_->FindAssetContainer("Texts/loose")->hardRef(), loose);
    GameObject* other = GameObject::Create("Other");
    tracker_->DiscardGameObject("Prefabs/Other", other);
    EXPECT_TRUE(other->IsDestroying());
    // The three calls since the log was cleared leave three errors, so adopting the asset is
    // reported as well, not just the two destroyed objects.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);

    // Scene objects are no assets.
    GameObject* sceneObject = GameObject::Create("InScene");
    // A scene object is refused by an exception and not by a log line, so callers have to expect a
    // throw here.
    EXPECT_THROW(tracker_->ReleaseAsset("Texts/scene", sceneObject), std::invalid_argument);
}

TEST_F(Tracker, TheRootIsKeptAcrossLoadsAndCarriesOneChecker)
{
    GameObject* root = tracker_->rootTF()->GetGameObject();
    EXPECT_EQ(root->Name(), "AssetTrackRoot");
    // Living in the persistent scene is what keeps the root, and the idle instances parked under
    // it, when other scenes are loaded.
    EXPECT_EQ(root->GetScene(), runtime_->Scenes().PersistentScene());
    EXPECT_EQ(root->GetComponent<ContainerMapChecker>()->assetTrackMgr, tracker_.get());

    // A second tracker on the same root takes over its checker; a custom maker makes the instances.
    int made = 0;
    // The maker holds made by reference, so the counter is declared before the tracker and
    // outlives it.
    AssetTrackMgr second(tracker_->rootTF(), [&](const std::shared_ptr<engine::Prefab>& p) {
        ++made;
        return engine::Instantiate(p);
    });
    EXPECT_EQ(root->GetComponents<ContainerMapChecker>().size(), 1u);
    EXPECT_EQ(root->GetComponent<ContainerMapChecker>()->assetTrackMgr, &second);
    EXPECT_NE(second.GetGameObject("Prefabs/Coin", nullptr), nullptr);
    // The one instance came through the custom maker, not through a built-in path beside it.
    EXPECT_EQ(made, 1);
}
