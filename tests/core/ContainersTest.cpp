// The slot containers (fixed places and a growing grid) and the line queue.

#include "core/containers/ConstantContainer.h"
#include "core/containers/LineQueue.h"
#include "core/containers/NormalContainer.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ArcadeFramework::ContainerCorner;
using ArcadeFramework::ContainerPoint;
using ArcadeFramework::NormalContainer;
using engine::Vector3;

class ContainersTest : public ::testing::Test
{
protected:
    void TearDown() override { runtime.Quit(); }

    engine::Transform* Object(const char* name, const Vector3& position, engine::Transform* parent = nullptr)
    {
        engine::GameObject* go = engine::GameObject::Create(name, parent);
        go->GetTransform()->SetLocalPosition(position);
        return go->GetTransform();
    }

    // The 2 x 3 grid of unit cells without gaps.
    NormalContainer Grid(ContainerCorner corner)
    {
        NormalContainer grid;
        grid._root = Object("Shelf", {0, 0, 0});
        grid._cellCount = {2, 3};
        grid._cellSize = {1, 1, 1};
        grid._startCorner = corner;
        grid.Init();
        return grid;
    }

    engine::Runtime runtime;
};

} // namespace

TEST_F(ContainersTest, AGridFillsColumnByColumnFromItsCornerAndStacksANewLayerWhenFull)
{
    struct Case
    {
        ContainerCorner corner;
        Vector3 first;
        Vector3 second;
        Vector3 fourth;
    };
    const Case cases[] = {
        {ContainerCorner::UpperLeft, {-0.5f, 0.5f, 1}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 1}},
        {ContainerCorner::UpperRight, {0.5f, 0.5f, 1}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 1}},
        {ContainerCorner::LowerLeft, {-0.5f, 0.5f, -1}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, -1}},
        {ContainerCorner::LowerRight, {0.5f, 0.5f, -1}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, -1}},
    };
    for (const Case& c : cases) {
        NormalContainer grid = Grid(c.corner);
        EXPECT_EQ(grid.CurrentLayerCount(), 0) << "no cell before the first request";
        std::vector<ContainerPoint> points;
        for (int i = 0; i < 7; ++i) {
            points.push_back(grid.UsePoint());
        }
        const int corner = static_cast<int>(c.corner);
        EXPECT_TRUE(points[0].offset == c.first) << "corner " << corner;
        EXPECT_TRUE(points[1].offset == c.second) << "corner " << corner;
        EXPECT_TRUE(points[3].offset == c.fourth) << "corner " << corner;
        EXPECT_EQ(grid.CurrentLayerCount(), 2) << "the seventh request builds layer 1";
        EXPECT_EQ(points[6].layer, 1);
        EXPECT_TRUE(points[6].offset == c.first + Vector3(0, 1, 0)) << "corner " << corner;
        EXPECT_EQ(points[6].index, 6);
        EXPECT_TRUE(points[6].root.Get() == grid.Root());
    }
}

TEST_F(ContainersTest, TheGridsPlacesAreInTheRootsSpaceAndPaddingWidensTheSpacing)
{
    engine::Transform* root = Object("Yard", {10, 0, 5});
    root->SetLocalScale({2, 2, 2});
    NormalContainer grid;
    grid._root = root;
    grid._cellCount = {3, 1};
    grid._cellSize = {1, 2, 1};
    grid._padding = {0.5f, 0, 0};
    grid.Init();
    const ContainerPoint first = grid.UsePoint();
    EXPECT_TRUE(first.offset == Vector3(-1.5f, 1, 0)) << "three columns 1.5 apart, centred";
    EXPECT_TRUE(first.Position() == Vector3(7, 2, 5)) << "scaled and moved with the root";
}

TEST_F(ContainersTest, FreeListsHandOutTheLastReturnedCellOrTheLowestFreePlace)
{
    NormalContainer grid = Grid(ContainerCorner::UpperLeft);
    for (int i = 0; i < 3; ++i) {
        grid.UsePoint();
    }
    grid.ReturnPoint(grid.AllPoints()[2]);
    grid.ReturnPoint(grid.AllPoints()[0]);
    EXPECT_EQ(grid.UnusedIndices(), (std::list<int>{0, 2, 3, 4, 5}));
    EXPECT_EQ(grid.UsePoint().index, 0) << "the grid gives the cell returned last";
    EXPECT_EQ(grid.UsePoint().index, 2);
    EXPECT_EQ(grid.UsePoint().index, 3);

    ArcadeFramework::ConstantContainer places;
    places._root = Object("Hall", {0, 0, 0});
    for (int i = 0; i < 4; ++i) {
        places._posTransList.emplace_back(Object("Mark", {float(i), 0, 0}, places._root.Get()));
    }
    places.Init();
    EXPECT_EQ(places.MaxPointCount(), 4);
    for (int i = 0; i < 3; ++i) {
        places.UsePoint();
    }
    places.ReturnPoint(places.AllPoints()[2]);
    places.ReturnPoint(places.AllPoints()[0]);
    EXPECT_EQ(places.UnusedIndices(), (std::vector<int>{0, 2, 3}));
    const ContainerPoint lowest = places.UsePoint();
    EXPECT_EQ(lowest.index, 0) << "fixed places go lowest index first";
    EXPECT_TRUE(lowest.offset == Vector3(0, 0, 0));
    EXPECT_EQ(places.UsePoint().index, 2);
    EXPECT_EQ(places.UsePoint().index, 3);
    EXPECT_TRUE(places.UsePoint().IsEmpty()) << "exhausted";
}

TEST_F(ContainersTest, AGridWithoutCellsAnswersTheEmptyPointWithAnError)
{
    for (engine::Vector2Int count : {engine::Vector2Int{0, 3}, engine::Vector2Int{2, 0}, engine::Vector2Int{-1, -1}}) {
        NormalContainer grid;
        grid._root = Object("Shelf", {0, 0, 0});
        grid._cellCount = count;
        grid._cellSize = {1, 1, 1};
        grid.Init();
        engine::LogCapture log;
        EXPECT_TRUE(grid.UsePoint().IsEmpty());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no cell"));
        grid.AddLayer();
        EXPECT_EQ(grid.CurrentLayerCount(), 0) << "no layers are built";
        EXPECT_TRUE(grid.AllPoints().empty());
    }
}

TEST_F(ContainersTest, ALineQueueSpacesItsPlacesAlongTheMarkers)
{
    ArcadeFramework::LineQueue queue;
    queue._posTrans1 = Object("Head", {0, 0, 0});
    queue._posTrans2 = Object("Tail", {0, 0, 10});
    queue._spacing = 2.0f;
    queue.Init();
    EXPECT_TRUE(queue.GetPos(3) == Vector3(0, 0, 6));
    EXPECT_TRUE(queue.GetPos(0) == Vector3(0, 0, 0));

    queue._posTrans2.Get()->SetPosition({0, 0.000001f, 0});
    queue.Init();
    for (int i : {0, 1, 5}) {
        EXPECT_TRUE(queue.GetPos(i) == Vector3(0, 0, 0)) << "markers at one place: every place is the origin";
    }
}
