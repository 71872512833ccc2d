// The run-time navigation mesh built from tagged objects: the build box, one rebuild per enable or disable, sources
// that keep their first place, the builder's end, and an agent walked over the mesh by the agent mover.

#include "core/movers/NavMeshAgentMove.h"
#include "core/navigation/DynamicNavMeshBuilder.h"
#include "core/navigation/NavMeshSourceTag.h"

#include "engine/base/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

namespace {

using ArcadeFramework::DynamicNavMeshBuilder;
using ArcadeFramework::NavMeshSourceTag;
using engine::Vector3;

class NavMeshBuilderTest : public ::testing::Test
{
protected:
    void TearDown() override { runtime.Quit(); }

    // A plane of 10 x 10 times `scale` (walkable from above), tagged once it is placed.
    engine::GameObject* Ground(const Vector3& position, float scale = 1.0f)
    {
        engine::GameObject* go = engine::GameObject::Create("Ground");
        go->SetActive(false);
        go->GetTransform()->SetPosition(position);
        go->GetTransform()->SetLocalScale({scale, 1, scale});
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Primitives::Get(engine::PrimitiveType::Plane));
        go->AddComponent<NavMeshSourceTag>();
        go->SetActive(true);
        return go;
    }

    static bool OnMesh(const Vector3& point)
    {
        engine::NavMeshHit hit;
        return engine::NavMesh::SamplePosition(point, hit, 0.3f) && hit.hit;
    }

    engine::Runtime runtime;
};

} // namespace

TEST_F(NavMeshBuilderTest, TheBuildBoxFollowsTheBuilderInStepsOfATenthOfItsSize)
{
    DynamicNavMeshBuilder* builder = DynamicNavMeshBuilder::Instance();
    ASSERT_NE(builder, nullptr);
    struct Case
    {
        Vector3 position;
        Vector3 centre;
    };
    // The default box of 200 x 20 x 200 moves in steps of 20 x 2 x 20.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{19.9f, 1.9f, 7}, {0, 0, 0}},
        {{20, 2, 20}, {20, 2, 20}},
        {{-0.5f, -0.1f, 45}, {-20, -2, 40}},
    };
    for (const Case& c : cases) {
        builder->GetTransform()->SetPosition(c.position);
        const engine::Bounds box = builder->BuildBounds();
        EXPECT_TRUE(box.center == c.centre) << c.position.x << ", " << c.position.y << ", " << c.position.z;
        EXPECT_TRUE(box.Size() == Vector3(200, 20, 200));
    }
    builder->_size = {50, 10, 0};
    builder->GetTransform()->SetPosition({12, 3, 7});
    EXPECT_TRUE(builder->BuildBounds().center == Vector3(10, 3, 7)) << "an axis without size keeps the position";
}

TEST_F(NavMeshBuilderTest, EachEnableOrDisableOfATagRebuildsTheMeshOnce)
{
    EXPECT_EQ(DynamicNavMeshBuilder::Instance()->Data(), nullptr) << "no mesh before a tag";
    engine::GameObject* ground = Ground({0, 0, 0});
    DynamicNavMeshBuilder* builder = DynamicNavMeshBuilder::Instance();
    ASSERT_TRUE(builder->Data());
    EXPECT_EQ(builder->Data()->Version(), 1u);
    EXPECT_EQ(builder->SourceList().size(), 1u);
    EXPECT_TRUE(OnMesh({2, 0, 2}));

    ground->SetActive(false);
    EXPECT_EQ(builder->Data()->Version(), 2u);
    EXPECT_TRUE(builder->SourceList().empty());
    EXPECT_FALSE(OnMesh({2, 0, 2}));

    ground->SetActive(true);
    ground->SetActive(true); // already enabled: nothing happens
    EXPECT_EQ(builder->Data()->Version(), 3u);
    EXPECT_EQ(builder->SourceList().size(), 1u);

    Ground({30, 0, 0});
    EXPECT_EQ(builder->Data()->Version(), 4u);
    EXPECT_EQ(builder->SourceList().size(), 2u);
    EXPECT_TRUE(OnMesh({30, 0, 2}));
}

TEST_F(NavMeshBuilderTest, AnObjectThatMovedKeepsContributingAtItsFirstPlace)
{
    engine::GameObject* ground = Ground({0, 0, 0});
    NavMeshSourceTag* tag = ground->GetComponent<NavMeshSourceTag>();
    const engine::Matrix4x4 first = tag->SourceData()->Source().transform;
    ground->SetActive(false);
    ground->GetTransform()->SetPosition({40, 0, 0});
    ground->SetActive(true);
    EXPECT_TRUE(tag->SourceData()->Source().transform == first);
    EXPECT_TRUE(OnMesh({2, 0, 2}));
    EXPECT_FALSE(OnMesh({40, 0, 2}));
}

TEST_F(NavMeshBuilderTest, AfterTheBuilderIsGoneTagsOnlyKeepTheirFlag)
{
    engine::GameObject* ground = Ground({0, 0, 0});
    NavMeshSourceTag* tag = ground->GetComponent<NavMeshSourceTag>();
    engine::Object::DestroyImmediate(DynamicNavMeshBuilder::Instance()->GetGameObject());
    EXPECT_EQ(DynamicNavMeshBuilder::Instance(), nullptr);
    EXPECT_FALSE(OnMesh({2, 0, 2})) << "the mesh left with its builder";
    ground->SetActive(false);
    EXPECT_FALSE(tag->SourceData()->InMeshBuilder());
    ground->SetActive(true);
    EXPECT_TRUE(tag->SourceData()->InMeshBuilder());
    EXPECT_EQ(DynamicNavMeshBuilder::Instance(), nullptr) << "no builder is made again";
}

TEST_F(NavMeshBuilderTest, AnObjectWithoutAMeshIsReportedAndNeverRegistered)
{
    engine::LogCapture log;
    engine::GameObject::Create("Empty")->AddComponent<NavMeshSourceTag>();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Empty: the object has no mesh"));
    EXPECT_TRUE(DynamicNavMeshBuilder::Instance()->SourceList().empty());
}

TEST_F(NavMeshBuilderTest, TheAgentMoverWalksAnAgentOverTheTaggedGroundToItsTarget)
{
    Ground({0, 0, 0}, 2.0f);
    engine::GameObject* walker = engine::GameObject::Create("Walker");
    walker->GetTransform()->SetPosition({-8, 0, -8});
    walker->GetTransform()->SetRotation(engine::Quaternion::Euler(0, 30, 0));
    auto* agent = walker->AddComponent<engine::NavMeshAgent>();
    agent->SetSpeed(4.0f);
    agent->SetStoppingDistance(0.1f);
    ArcadeFramework::NavMeshAgentMove move;
    move.Init(agent);
    EXPECT_EQ(agent->AngularSpeed(), 0.0f);
    EXPECT_FALSE(agent->UpdateRotation());
    runtime.Step(1.0f / 30.0f);

    move.SetTarget({7, 0, 6});
    EXPECT_FALSE(move.Arrive());
    float seconds = 0.0f;
    while (!move.Arrive() && seconds < 15.0f) {
        runtime.Step(1.0f / 30.0f);
        seconds += 1.0f / 30.0f;
    }
    EXPECT_TRUE(move.Arrive());
    EXPECT_LT(Vector3::Distance(walker->GetTransform()->Position(), {7, 0, 6}), 0.3f);
    EXPECT_NEAR(walker->GetTransform()->EulerAngles().y, 30.0f, 0.01f) << "the agent does not turn the body";
}
