#pragma once

// A UI test over the build's assets (the UI controller's canvas, fonts and templates) with scripted touches: frames
// with the input fed since the last one, rectangles placed round their parent's centre, and taps.

#include "tests/ui/UiTestSupport.h"

#include "engine/input/InputFeed.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

#include <array>
#include <string>

namespace uitest {

/// A UiTest over the build's assets with a 1080 x 1920 touch screen (canvas scale 1: world space is screen pixels).
class TouchTest : public UiTest
{
public:
    void SetUp() override
    {
        engine::input::Reset();
        engine::input::SetScreenSize(1080, 1920);
        assets_ = BuildAssets();
        UiTest::SetUp();
    }
    void TearDown() override
    {
        UiTest::TearDown();
        engine::input::Reset();
    }

    /// Frames of 1/30 s with the input fed since the last one.
    void Tick(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            engine::input::BeginFrame(1.0f / 30.0f);
            runtime_->Step(1.0f / 30.0f);
        }
    }
    /// A rectangle of `size` centred on its parent's centre plus `pos`.
    static engine::RectTransform* Rect(const std::string& name, engine::Vector2 pos, engine::Vector2 size,
                                       engine::Transform* parent)
    {
        engine::RectTransform* rt = engine::GameObject::CreateWithRectTransform(name, parent)->GetRectTransform();
        rt->SetAnchorMin({0.5f, 0.5f});
        rt->SetAnchorMax({0.5f, 0.5f});
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        return rt;
    }
    /// A press and a release, a frame each, at the middle of a rectangle.
    void Tap(const engine::RectTransform* rect)
    {
        std::array<engine::Vector3, 4> corners;
        rect->GetWorldCorners(corners);
        const float x = (corners[0].x + corners[2].x) * 0.5f;
        const float y = (corners[0].y + corners[2].y) * 0.5f;
        engine::input::FeedTouch(0, engine::input::TouchEvent::Down, x, y);
        Tick();
        engine::input::FeedTouch(0, engine::input::TouchEvent::Up, x, y);
        Tick();
    }
};

} // namespace uitest
