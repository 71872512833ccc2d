// Scroll views: dragging with the rubber band, gliding with inertia, springing back, positions and scrollbars.

#include "InteractiveTestSupport.h"

#include "engine/base/Mathf.h"
#include "engine/scene/Time.h"
#include "engine/ui/Mask.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Scrollbar.h"

#include <cmath>

using namespace engine;

namespace {

class ScrollRectTest : public uitest::InteractiveUiTest
{
protected:
    // A view 600 x 800 at the centre of the screen (top edge at y 1360) over a content 2000 tall.
    void Build(MovementType type)
    {
        Canvas* canvas = MakeInteractiveCanvas();
        Image* view = MakeImage("View", canvas->GetTransform(), {0, 0}, {600, 800});
        view->GetGameObject()->AddComponent<RectMask2D>();
        scroll_ = view->GetGameObject()->AddComponent<ScrollRect>();
        content_ = MakeRect("Content", view->GetTransform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 2000});
        scroll_->SetContent(content_);
        scroll_->SetHorizontal(false);
        scroll_->SetMovementType(type);
        Tick();
    }
    float Y() const { return content_->AnchoredPosition().y; }
    /// A finger dragging from (540, y0) by `dy` in `steps` equal moves, one a frame, then held.
    void Drag(float y0, float dy, int steps)
    {
        Down(540, y0);
        Tick();
        for (int i = 1; i <= steps; ++i) {
            Move(540, y0 + dy * static_cast<float>(i) / static_cast<float>(steps));
            Tick();
        }
    }

    ScrollRect* scroll_ = nullptr;
    RectTransform* content_ = nullptr;
};

TEST_F(ScrollRectTest, ReleasedContentGlidesWithAVelocityThatDecaysByTheDecelerationRatePerSecond)
{
    Build(MovementType::Elastic);
    scroll_->SetVelocity({0, 900});
    // Real time drives the glide: a paused game still scrolls.
    Time::SetTimeScale(0.0f);
    float v = 900.0f;
    float expected = 0.0f;
    for (int frame = 0; frame < 40; ++frame) {
        Tick();
        v *= std::pow(0.135f, kDt);
        if (std::abs(v) < 1.0f) {
            v = 0.0f;
        }
        expected += v * kDt;
        ASSERT_NEAR(Y(), expected, 0.05f) << "frame " << frame;
    }
    Time::SetTimeScale(1.0f);
    EXPECT_NEAR(scroll_->Velocity().y, v, 0.05f);
    // Stopped, it stays.
    scroll_->StopMovement();
    const float at = Y();
    Tick(5);
    EXPECT_FLOAT_EQ(Y(), at);
}

TEST_F(ScrollRectTest, AFlingKeepsMovingAfterTheFingerLiftsAndStopsInsideTheContent)
{
    Build(MovementType::Elastic);
    Drag(960, 300, 6);
    const float atRelease = Y();
    Up(540, 1260);
    Tick();
    EXPECT_GT(scroll_->Velocity().y, 500.0f);
    float last = Y();
    float lastStep = last - atRelease;
    EXPECT_GT(lastStep, 0.0f);
    for (int frame = 0; frame < 20; ++frame) {
        Tick();
        const float step = Y() - last;
        EXPECT_GT(step, 0.0f);
        EXPECT_LT(step, lastStep + 1e-3f) << "the glide slows every frame";
        last = Y();
        lastStep = step;
    }
    Tick(200);
    EXPECT_EQ(scroll_->Velocity(), Vector2::zero);
    EXPECT_GE(Y(), 0.0f);
    EXPECT_LE(Y(), 1200.0f + 0.5f);
}

struct EdgeCase
{
    MovementType type;
    float heldAt;  // content y while the finger is 300 past the top edge
    float restsAt; // content y a second after the release
};

class ScrollRectEdgeTest : public ScrollRectTest, public ::testing::WithParamInterface<EdgeCase>
{};

TEST_P(ScrollRectEdgeTest, DraggingPastAnEdgeResistsAsTheMovementTypeSaysAndSpringsBack)
{
    const EdgeCase c = GetParam();
    Build(c.type);
    // Only the edge rule moves the content after the release: no glide.
    scroll_->SetInertia(false);
    // Pull the content down from the top, past its edge; the drag begins 10 px down (at the threshold).
    Drag(1300, -10, 1);
    Drag(1290, -300, 3);
    EXPECT_NEAR(Y(), c.heldAt, 0.5f);
    Up(540, 990);
    Tick();
    float last = Y();
    for (int frame = 0; frame < 30; ++frame) {
        Tick();
        if (c.type == MovementType::Elastic) {
            EXPECT_GE(Y(), last - 1e-3f) << "springs back without overshooting";
            EXPECT_LE(Y(), 1e-3f);
        }
        last = Y();
    }
    EXPECT_NEAR(Y(), c.restsAt, 0.5f);
}

// Elastic: the rubber band lets the content follow (1 - 1 / (300 * 0.55 / 800 + 1)) * 800 of a 300 pull.
INSTANTIATE_TEST_SUITE_P(MovementTypes, ScrollRectEdgeTest,
                         ::testing::Values(EdgeCase{MovementType::Elastic,
                                                    -(1.0f - 1.0f / (300.0f * 0.55f / 800.0f + 1.0f)) * 800.0f, 0.0f},
                                           EdgeCase{MovementType::Clamped, 0.0f, 0.0f},
                                           EdgeCase{MovementType::Unrestricted, -300.0f, -300.0f}));

TEST_F(ScrollRectTest, NormalizedPositionsScrollbarsAndValueChangesFollowTheContent)
{
    Build(MovementType::Elastic);
    std::vector<Vector2> reported;
    scroll_->onValueChanged.Add([&](Vector2 p) { reported.push_back(p); });
    EXPECT_FLOAT_EQ(scroll_->VerticalNormalizedPosition(), 1.0f) << "at the top";
    scroll_->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(Y(), 900.0f, 0.01f);
    EXPECT_TRUE(reported.empty()) << "reported once a frame, after the frame's moves";
    Tick();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NEAR(reported[0].y, 0.25f, 1e-4f);
    Tick();
    EXPECT_EQ(reported.size(), 1u) << "nothing moved";

    // A vertical scrollbar shows the view's share and follows both ways.
    Canvas* canvas = scroll_->GetComponentInParent<Canvas>();
    Image* bar = MakeImage("Bar", canvas->GetTransform(), {320, 0}, {20, 800});
    RectTransform* handle = MakeRect("Handle", bar->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* scrollbar = bar->GetGameObject()->AddComponent<Scrollbar>();
    scrollbar->SetDirection(ScrollbarDirection::BottomToTop);
    scrollbar->SetHandleRect(handle);
    scroll_->SetVerticalScrollbar(scrollbar);
    Tick();
    EXPECT_NEAR(scrollbar->Size(), 0.4f, 1e-4f);
    EXPECT_NEAR(scrollbar->Value(), 0.25f, 1e-4f);
    scrollbar->SetValue(1.0f);
    EXPECT_NEAR(Y(), 0.0f, 0.01f);
    scroll_->SetNormalizedPosition({0.0f, 0.0f});
    EXPECT_NEAR(Y(), 1200.0f, 0.01f);
    Tick();
    EXPECT_NEAR(scrollbar->Value(), 0.0f, 1e-4f);

    // Content that fits the view cannot move.
    content_->SetSizeDelta({0, 500});
    Tick(30);
    EXPECT_NEAR(Y(), 0.0f, 0.5f);
    EXPECT_NEAR(scrollbar->Size(), 1.0f, 1e-3f);
}

TEST_F(ScrollRectTest, AViewGrowingFromScaleZeroLeavesTheContentWhereItWas)
{
    // A window's opening animation scales its list up from nothing.
    Build(MovementType::Elastic);
    Transform* view = scroll_->GetTransform();
    view->SetLocalScale(Vector3::zero);
    Tick(3);
    for (int frame = 1; frame <= 10; ++frame) {
        const float s = static_cast<float>(frame) / 10.0f;
        view->SetLocalScale(Vector3(s, s, 1.0f));
        Tick();
    }
    Tick(30);
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    EXPECT_EQ(scroll_->Velocity(), Vector2::zero);
}

} // namespace
