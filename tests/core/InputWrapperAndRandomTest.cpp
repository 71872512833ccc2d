// The single-touch state and UI rectangle geometry of the input wrapper, and the clock-seeded random utilities with
// an injected clock.

#include "core/input/InputWrapper.h"
#include "core/random/RandomUtils.h"

#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

constexpr float kDt = 1.0f / 30.0f;

class InputWrapperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::input::Reset();
        engine::Screen::SetSize(1080, 1920);
        canvasObject = engine::GameObject::CreateWithRectTransform("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
        engine::GameObject* button =
            engine::GameObject::CreateWithRectTransform("Button", canvasObject->GetTransform());
        rect = button->GetRectTransform();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta({200, 100});
        rect->SetAnchoredPosition({300, 400});
        runtime.Step(kDt);
    }
    void TearDown() override
    {
        runtime.Quit();
        engine::input::Reset();
        engine::Screen::Reset();
    }
    void Frame(std::function<void()> feed)
    {
        feed();
        engine::input::BeginFrame(kDt);
        runtime.Step(kDt);
    }

    engine::Runtime runtime;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* rect = nullptr;
};

using engine::input::FeedTouch;
using engine::input::TouchEvent;

} // namespace

TEST_F(InputWrapperTest, OneFingerIsATouchAndTheCursorIsTheFirstFinger)
{
    InputWrapper& input = InputWrapper::Instance();
    EXPECT_FALSE(input.IsTouchScreen());
    EXPECT_TRUE(input.GetCursorPosition() == engine::Vector3::zero);
    Frame([] { FeedTouch(0, TouchEvent::Down, 120, 340); });
    EXPECT_TRUE(input.IsTouchScreen());
    EXPECT_TRUE(input.GetCursorPosition() == engine::Vector3(120, 340, 0));
    Frame([] { FeedTouch(1, TouchEvent::Down, 700, 900); });
    EXPECT_FALSE(input.IsTouchScreen()) << "two fingers";
    EXPECT_TRUE(input.GetCursorPosition() == engine::Vector3(120, 340, 0)) << "the first finger";
}

TEST_F(InputWrapperTest, OnAnOverlayCanvasTheRectanglesWorldPlaceIsItsScreenPlace)
{
    InputWrapper& input = InputWrapper::Instance();
    EXPECT_TRUE(input.GetSpacePos(rect, canvas, nullptr) == engine::Vector3(300, 400, 0));
    const engine::Rect screen = input.GetSpaceRect(canvas, rect, nullptr);
    EXPECT_FLOAT_EQ(screen.x, 200);
    EXPECT_FLOAT_EQ(screen.y, 350);
    EXPECT_FLOAT_EQ(screen.width, 200);
    EXPECT_FLOAT_EQ(screen.height, 100);
    std::array<engine::Vector3, 4> corners;
    input.GetSpaceCorners(rect, canvas, corners);
    EXPECT_TRUE(corners[0] == engine::Vector3(200, 350, 0));
    EXPECT_TRUE(corners[2] == engine::Vector3(400, 450, 0));

    struct Case
    {
        engine::Vector2 point;
        bool inside;
    };
    for (const Case c :
         {Case{{300, 400}, true}, Case{{201, 351}, true}, Case{{199, 400}, false}, Case{{300, 451}, false}}) {
        EXPECT_EQ(input.RectContainsScreenPoint(c.point, canvas, rect, nullptr), c.inside)
            << c.point.x << ", " << c.point.y;
    }
    // The overall scale scales the rectangle on the screen round its place.
    rect->SetLocalScale({2, 3, 1});
    const engine::Rect scaled = input.GetSpaceRect(canvas, rect, nullptr);
    EXPECT_FLOAT_EQ(scaled.x, 100);
    EXPECT_FLOAT_EQ(scaled.y, 250);
    EXPECT_FLOAT_EQ(scaled.width, 400);
    EXPECT_FLOAT_EQ(scaled.height, 300);
}

TEST_F(InputWrapperTest, OnACameraCanvasPointsGoThroughTheCamera)
{
    engine::GameObject* eye = engine::GameObject::Create("UICamera");
    eye->GetTransform()->SetPosition({0, 0, -10});
    engine::Camera* camera = eye->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(960);
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    runtime.Step(kDt);
    InputWrapper& input = InputWrapper::Instance();
    const engine::Vector3 pos = input.GetSpacePos(rect, canvas, camera);
    const engine::Vector3 expected = camera->WorldToScreenPoint(rect->Position());
    EXPECT_NEAR(pos.x, expected.x, 0.01f);
    EXPECT_NEAR(pos.y, expected.y, 0.01f);
    EXPECT_NEAR(pos.x, 300, 0.5f) << "the canvas fills the camera's view";
    EXPECT_TRUE(input.RectContainsScreenPoint({300, 400}, canvas, rect, camera));
    EXPECT_FALSE(input.RectContainsScreenPoint({100, 400}, canvas, rect, camera));
}

namespace {

// The wall clock fixed at a given second (the tests move it by hand).
class RandomUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override { At(0); }
    void TearDown() override { engine::Clock::ClearOverride(); }
    void At(int second)
    {
        const engine::DateTime t(2024, 5, 17, 9, 30, second, engine::DateTimeKind::Utc);
        engine::Clock::SetUtcNowOverride([t] { return t; });
    }
};

} // namespace

TEST_F(RandomUtilsTest, EveryDrawWithinOneSecondRepeatsTheSameValue)
{
    At(17);
    const int a = RandomUtils::GetRandomInt(1000);
    EXPECT_EQ(RandomUtils::GetRandomInt(1000), a);
    EXPECT_EQ(RandomUtils::GetRandomInt(), engine::SeededRandom(17).Next()) << "seeded with the second";
    EXPECT_EQ(RandomUtils::GetRandom(5, 9), engine::SeededRandom(17).Next(5, 9));
    EXPECT_EQ(RandomUtils::GetRandomDouble(2.0, 4.0), 2.0 * engine::SeededRandom(17).NextDouble() + 2.0);
    EXPECT_EQ(RandomUtils::GetRandomDouble(10.0), engine::SeededRandom(17).NextDouble() * 10.0);

    const std::string four = RandomUtils::GetRandomString(4);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(four, std::string(4, four[0])) << "one character repeated";
    EXPECT_EQ(RandomUtils::GetRandomString(0), "");

    std::vector<int> values{1, 2, 3, 4, 5};
    RandomUtils::GetRandomArray(values);
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 4, 5})) << "both indices of each swap coincide";

    // Over a minute, no second draws "Z" (index 35 lies outside the draw).
    std::set<char> seen;
    for (int second = 0; second < 60; ++second) {
        At(second);
        seen.insert(RandomUtils::GetRandomString(1)[0]);
    }
    EXPECT_EQ(seen.count('Z'), 0u);
    EXPECT_GT(seen.size(), 20u);
}

TEST_F(RandomUtilsTest, ARandomCodeNeverUsesTheLastEntryNorRepeatsOneInARow)
{
    for (int second = 0; second < 60; second += 7) {
        At(second);
        const std::string code = RandomUtils::GetRandomCode("a,b,c,d", 3);
        ASSERT_EQ(code.size(), 3u) << second;
        EXPECT_EQ(code.find('d'), std::string::npos) << code;
        EXPECT_NE(code[0], code[1]) << code;
        EXPECT_NE(code[1], code[2]) << code;
    }
    EXPECT_EQ(RandomUtils::GetRandomCode("xy,z", 1), "xy") << "one entry of two: only the first can be drawn";
    EXPECT_EQ(RandomUtils::GetRandomCode("a,b,c", 0), "");

    engine::LogCapture log;
    EXPECT_EQ(RandomUtils::GetRandomCode("a,b", 2), "") << "would never find a second entry";
    EXPECT_EQ(RandomUtils::GetRandomCode("solo", 3), "");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

TEST_F(RandomUtilsTest, CheckCodesHoldDigitsAndCapitalsAndDifferFromCallToCall)
{
    EXPECT_EQ(RandomUtils::GenerateCheckCodeNum(0), "");
    const int before = RandomUtils::Rep();
    const std::string digits = RandomUtils::GenerateCheckCodeNum(12);
    ASSERT_EQ(digits.size(), 12u);
    EXPECT_TRUE(std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) << digits;
    const std::string mixed = RandomUtils::GetCheckCode(40);
    ASSERT_EQ(mixed.size(), 40u);
    EXPECT_TRUE(std::all_of(mixed.begin(), mixed.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
    })) << mixed;
    EXPECT_EQ(RandomUtils::Rep(), before + 2) << "each generator counts";
    EXPECT_NE(RandomUtils::GetCheckCode(40), mixed) << "the count changes the seed within one clock tick";
}
