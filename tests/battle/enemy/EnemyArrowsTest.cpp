// The off-screen arrows: where an arrow sits on the frame for a canvas point, pushing two apart along an edge, arrows
// of a running wave shown for enemies out of view and hidden for those in view (partly on screen counts), and their
// removal after a death and at the wave's end.

#include "tests/battle/enemy/EnemyStageTest.h"

#include "battle/enemy/AIDirectionCtrl.h"
#include "battle/enemy/AIDirectionModel.h"
#include "battle/enemy/EnemyBase.h"
#include "battle/enemy/EnemyCtrl.h"
#include "engine/render/Camera.h"
#include "engine/resources/PoolManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "game/config/EnemyMgr.h"
#include "game/config/rows/EnemyStageConfig.h"
#include "ui/controller/UIController.h"

#include <cmath>
#include <string_view>

namespace battletest {
namespace {

using namespace Tarnwood;
using engine::Vector2;
using engine::Vector3;
using Edge = AIDirectionModel::DirectionModelOrientation;

class EnemyArrowsTest : public EnemyStageTest
{
protected:
    // A loose arrow under the direction root, with no enemy.
    AIDirectionModel* LooseArrow()
    {
        engine::GameObject* go =
            engine::PoolManager::Instance().Get("Prefabs/UI/UIAIAnchor", UIController::Instance()->DirectionRoot());
        EXPECT_NE(go, nullptr);
        return go != nullptr ? go->GetComponent<AIDirectionModel>() : nullptr;
    }
    static Vector2 At(AIDirectionModel* arrow) { return arrow->Rect()->AnchoredPosition(); }
    // The turn of the arrow's graphic, as the direction its up points to.
    static Vector2 Pointing(AIDirectionModel* arrow)
    {
        const Vector3 up = arrow->BgRect()->Up();
        return Vector2(up.x, up.y);
    }
    // Enemies of stage 1 standing where they are put (they attack from there, harmlessly), the wave started; walkers
    // unless `enemyIds` names the kind of each.
    std::vector<EnemyBase*> Standing(const std::vector<Vector3>& places, const std::vector<int>& enemyIds = {})
    {
        MakeEnemyStage(1);
        for (size_t i = 0; i < places.size(); ++i) {
            SpawnSpec spec;
            spec.enemyId = i < enemyIds.size() ? enemyIds[i] : 1;
            auto& row = const_cast<EnemyStageConfig&>(*EnemyMgr::Instance().GetEnemyStageConfig(1, spec.enemyId));
            row.speed = 0.0f;
            row.attack = 0.0f;
            spec.at = places[i];
            spec.path = {places[i]};
            AddSpawn(spec);
        }
        StartFirstWave();
        Frame();
        return Enemies();
    }
    static engine::Transform* Part(engine::Transform* t, std::string_view name)
    {
        if (t->GetGameObject()->Name() == name) {
            return t;
        }
        for (int i = 0; i < t->ChildCount(); ++i) {
            if (engine::Transform* found = Part(t->GetChild(i), name)) {
                return found;
            }
        }
        return nullptr;
    }
    static AIDirectionModel* ArrowOf(EnemyBase* enemy)
    {
        for (AIDirectionModel* m : AIDirectionCtrl::Instance().Models()) {
            if (m->Enemy() == enemy) {
                return m;
            }
        }
        return nullptr;
    }
};

TEST_F(EnemyArrowsTest, AnArrowSitsSixtyInsideTheEdgeOnTheLineFromTheCentre)
{
    MakeEnemyStage(1);
    AIDirectionModel* arrow = LooseArrow();
    ASSERT_NE(arrow, nullptr);
    ASSERT_FLOAT_EQ(arrow->LimitVecX().y, 540.0f) << "a root of 1080 x 1920";
    ASSERT_FLOAT_EQ(arrow->LimitVecY().y, 960.0f);
    struct Case
    {
        Vector2 dir;
        Edge edge;
        Vector2 at;
    };
    for (const Case& c : {
             Case{Vector2(100, 0), Edge::Right, Vector2(480, 0)},
             Case{Vector2(0, 100), Edge::Up, Vector2(0, 900)},
             Case{Vector2(-100, -50), Edge::Left, Vector2(-480, -240)},
             Case{Vector2(10, -100), Edge::Down, Vector2(90, -900)},
             Case{Vector2(-300, 600), Edge::Up, Vector2(-450, 900)},
             Case{Vector2(100, 170), Edge::Right, Vector2(480, 816)},
         }) {
        SCOPED_TRACE(testing::Message() << "dir " << c.dir.x << ", " << c.dir.y);
        arrow->SetPos(c.dir, c.dir.Normalized());
        EXPECT_EQ(arrow->orientation, c.edge);
        EXPECT_NEAR(At(arrow).x, c.at.x, 0.01f);
        EXPECT_NEAR(At(arrow).y, c.at.y, 0.01f);
        const Vector2 pointing = Pointing(arrow);
        EXPECT_NEAR(pointing.x, c.dir.Normalized().x, 1e-4f);
        EXPECT_NEAR(pointing.y, c.dir.Normalized().y, 1e-4f);
    }
    // The centre itself: a Down arrow straight below it, still turned as before.
    const Vector2 before = Pointing(arrow);
    arrow->SetPos(Vector2::zero, Vector2::zero);
    EXPECT_EQ(arrow->orientation, Edge::Down);
    EXPECT_FLOAT_EQ(At(arrow).x, 0.0f);
    EXPECT_FLOAT_EQ(At(arrow).y, -900.0f);
    EXPECT_NEAR(Pointing(arrow).x, before.x, 1e-5f);
    EXPECT_NEAR(Pointing(arrow).y, before.y, 1e-5f);
}

TEST_F(EnemyArrowsTest, TwoArrowsTooCloseOnAnEdgeArePushedApartAlongIt)
{
    MakeEnemyStage(1);
    AIDirectionModel* low = LooseArrow();
    AIDirectionModel* high = LooseArrow();
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    low->SetPos(Vector2(100, 10), Vector2(1, 0));  // (480, 48)
    high->SetPos(Vector2(100, 20), Vector2(1, 0)); // (480, 96)
    ASSERT_LT(high->CompareTo(*low), 0) << "the right edge runs downwards";
    high->AdjustPostion(nullptr);
    low->AdjustPostion(high);
    EXPECT_TRUE(low->needAdjust);
    EXPECT_EQ(low->orientation, Edge::Right);
    EXPECT_NEAR(At(low).x, 480.0f, 0.01f) << "projected back onto the frame";
    EXPECT_NEAR(At(low).y, 26.0f, 0.01f) << "70 below the other";

    // Apart already, and not ordered before a pushed one: no move.
    high->SetPos(Vector2(100, 100), Vector2(1, 0)); // (480, 480)
    low->SetPos(Vector2(100, 10), Vector2(1, 0));
    low->AdjustPostion(high);
    EXPECT_FALSE(low->needAdjust);
    EXPECT_NEAR(At(low).y, 48.0f, 0.01f);

    // On the top edge the later one moves right of the earlier one.
    AIDirectionModel* left = LooseArrow();
    AIDirectionModel* right = LooseArrow();
    left->SetPos(Vector2(-2, 100), Vector2(0, 1)); // (-18, 900)
    right->SetPos(Vector2(2, 100), Vector2(0, 1)); // (18, 900)
    ASSERT_LT(left->CompareTo(*right), 0);
    right->AdjustPostion(left);
    EXPECT_EQ(right->orientation, Edge::Up);
    EXPECT_NEAR(At(right).x, At(left).x + 70.0f, 0.01f);
    EXPECT_NEAR(At(right).y, 900.0f, 0.01f);
}

TEST_F(EnemyArrowsTest, AWaveShowsArrowsForEnemiesOutOfViewOnlyAndTakesThemAwayAfterDeath)
{
    // Ahead in view; far to the left; just off the right edge but with its shoulder on screen; behind.
    std::vector<EnemyBase*> enemies =
        Standing({Vector3(0, 0, 12), Vector3(-40, 0, 8), Vector3(3, 0, 14), Vector3(0, 0, -12)});
    ASSERT_EQ(enemies.size(), 4u);
    // The third stands at the right edge of the view at its distance, its middle just outside.
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const Vector3 eye = camera->GetTransform()->Position();
    const Vector3 edge = camera->ScreenToWorldPoint(Vector3(1080.0f + 20.0f, 900.0f, 10.0f));
    enemies[2]->GetTransform()->SetPosition(Vector3(edge.x, 0.0f, edge.z));
    Frame();
    EXPECT_GT(Vector3::Dot(enemies[2]->GetTransform()->Position() - eye, camera->GetTransform()->Forward()), 0.0f);

    AIDirectionModel* ahead = ArrowOf(enemies[0]);
    AIDirectionModel* aside = ArrowOf(enemies[1]);
    AIDirectionModel* partly = ArrowOf(enemies[2]);
    AIDirectionModel* behind = ArrowOf(enemies[3]);
    ASSERT_TRUE(ahead && aside && partly && behind);
    EXPECT_FALSE(ahead->isShow());
    EXPECT_FALSE(partly->isShow()) << "part of it is on screen";
    ASSERT_TRUE(aside->isShow());
    EXPECT_EQ(aside->orientation, Edge::Left);
    EXPECT_NEAR(At(aside).x, -480.0f, 0.01f);
    EXPECT_LT(Pointing(aside).x, -0.9f) << "it points left";
    ASSERT_TRUE(behind->isShow());
    EXPECT_EQ(behind->orientation, Edge::Down) << "behind the camera: mirrored to the bottom";

    // A death: back in the pool on the next frame, out of the list on the one after.
    HitBone(enemies[1], BonesGroupType::Body, 100000.0f);
    Frame();
    EXPECT_FALSE(aside->Enable());
    EXPECT_TRUE(engine::PoolManager::Instance().IsParked(aside->GetGameObject()));
    Frame();
    EXPECT_EQ(ArrowOf(enemies[1]), nullptr);
    EXPECT_EQ(AIDirectionCtrl::Instance().Models().size(), 3u);
    EXPECT_FALSE(behind->needAdjust) << "one shown arrow is never pushed";

    // The wave's end takes them all.
    for (EnemyBase* e : {enemies[0], enemies[2], enemies[3]}) {
        HitBone(e, BonesGroupType::Body, 100000.0f);
    }
    EXPECT_FALSE(AIDirectionCtrl::Instance().Running());
    EXPECT_TRUE(AIDirectionCtrl::Instance().Models().empty());
    EXPECT_TRUE(engine::PoolManager::Instance().IsParked(behind->GetGameObject()));
}

TEST_F(EnemyArrowsTest, AnEnemyWithAnyPartOfItsBodyOnScreenShowsNoArrow)
{
    // Where a part reaches across the left edge while the enemy's own position lies outside it, a part well inside
    // the view while the feet and head are out of it, or the whole body lies beyond the edge.
    enum class Placement
    {
        PartAcrossLeftEdge,
        BeyondLeftEdge,
        FillingANarrowView,
    };
    struct Case
    {
        const char* what;
        int enemyId;
        const char* part;
        Placement placement;
        bool shown;
    };
    for (const Case& c : {
             Case{"a walker side-on, its hand across the edge", 1, "LeftHand", Placement::PartAcrossLeftEdge, false},
             Case{"a hound side-on, its snout across the edge", 2, "Snout", Placement::PartAcrossLeftEdge, false},
             Case{"a walker side-on, wholly beyond the edge", 1, "LeftHand", Placement::BeyondLeftEdge, true},
             Case{"a walker filling a scope's view", 1, "Head", Placement::FillingANarrowView, false},
         }) {
        SCOPED_TRACE(c.what);
        std::vector<EnemyBase*> enemies = Standing({Vector3(0, 0, 10)}, {c.enemyId});
        ASSERT_EQ(enemies.size(), 1u);
        EnemyBase* enemy = enemies[0];
        engine::Transform* body = enemy->GetTransform();
        engine::Transform* part = Part(body, c.part);
        ASSERT_NE(part, nullptr);
        engine::Camera* camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        engine::Transform* eye = camera->GetTransform();
        const float width = static_cast<float>(camera->PixelWidth());
        const float height = static_cast<float>(camera->PixelHeight());
        auto screen = [camera](const Vector3& p) { return camera->WorldToScreenPoint(p); };

        if (c.placement == Placement::FillingANarrowView) {
            // Facing the camera 6 m away, seen through a lens about 1 m tall there, aimed at its waist.
            body->SetForward(Vector3(0, 0, -1));
            camera->SetFieldOfView(9.0f);
            eye->SetForward(body->Position() + Vector3(0, 1, 0) - eye->Position());
            body->SetPosition(eye->Position() + eye->Forward() * 6.0f - Vector3(0, 1, 0));
            ASSERT_GT(screen(part->Position()).y, height) << "the head is above the view";
            ASSERT_LT(screen(body->Position()).y, 0.0f) << "the feet are below it";
        } else {
            // Side-on, walking across the view towards its centre: the part is ahead of the enemy's position.
            Vector3 right = eye->Right();
            right.y = 0.0f;
            right = right.Normalized();
            body->SetForward(right);
            const Vector3 mid = (body->Position() + part->Position()) * 0.5f;
            const float depth = Vector3::Dot(mid - eye->Position(), eye->Forward());
            const Vector3 edge = camera->ScreenToWorldPoint(Vector3(0.0f, screen(part->Position()).y, depth));
            float shift = Vector3::Dot(edge - mid, right);
            if (c.placement == Placement::BeyondLeftEdge) {
                shift -= 2.0f;
            }
            body->SetPosition(body->Position() + right * shift);
            ASSERT_LT(screen(body->Position()).x, 0.0f) << "the enemy's own position is off screen";
            const Vector3 at = screen(part->Position());
            if (c.placement == Placement::PartAcrossLeftEdge) {
                ASSERT_GT(at.x, 0.0f) << "the part is on screen";
                ASSERT_GT(at.y, 0.0f);
                ASSERT_LT(at.y, height);
                ASSERT_LT(at.x, width);
            } else {
                ASSERT_LT(at.x, 0.0f);
            }
        }
        AIDirectionCtrl::Instance().UpdatePass();
        AIDirectionModel* arrow = ArrowOf(enemy);
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->isShow(), c.shown);
        if (c.shown) {
            EXPECT_EQ(arrow->orientation, Edge::Left);
        }
        TearDown();
        SetUp();
    }
}

} // namespace
} // namespace battletest
