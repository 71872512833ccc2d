// Countdown labels (their four text forms, one redraw a second of real time, the end callback) and the looping
// attention animations (hop, wobble, red-dot bounce).

#include "tests/ui/UiTestSupport.h"

#include "engine/base/EnumNames.h"
#include "engine/resources/Asset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Time.h"
#include "engine/ui/controls/ScrollRect.h"
#include "ui/countdown/DownTimeText.h"
#include "ui/countdown/TextController.h"
#include "ui/countdown/UITransformAnimation.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/widgets/MyTMP.h"
#include "ui/widgets/TextInfo.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;

// The day label (text 64) in two languages, so that a language change can be seen in a running countdown.
constexpr const char* kTable = R"([
  {"Id": 64, "Chinese": "天 ", "ChineseSimplified": "天 ", "ChineseTraditional": "天 ", "English": "d ",
   "Japanese": "日 ", "Korean": "일 ", "German": "T ", "French": "j "}
])";

// Frames of a quarter second: four make one second exactly, so the one-second timer ticks on a known frame.
constexpr float kQuarter = 0.25f;

class CountdownTest : public uitest::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        engine::Resources::Add(LanguageCtrl::kLanguageTablePath, typeid(engine::TextAsset),
                               std::make_shared<engine::TextAsset>(kTable));
        language_ = LanguageCtrl::Instance();
        ASSERT_NE(language_, nullptr);
        language_->ReadFile();
        language_->SetLanguage(Language::English);
    }

    DownTimeText* Label()
    {
        GameObject* go = GameObject::CreateWithRectTransform("Countdown");
        go->SetActive(false);
        auto* info = go->AddComponent<TextInfo>();
        info->isLockFont = true;
        go->AddComponent<MyTMP>();
        auto* label = go->AddComponent<DownTimeText>();
        go->SetActive(true);
        return label;
    }
    static std::string Text(const DownTimeText* label) { return label->Label()->GetText(); }
    void Quarters(int n)
    {
        for (int i = 0; i < n; ++i) {
            Frame(kQuarter);
        }
    }

    LanguageCtrl* language_ = nullptr;
};

TEST_F(CountdownTest, FormsDrawTheRemainingTimeAtStartAndAfterEachSecond)
{
    struct Case
    {
        const char* name;
        std::function<void(DownTimeText*, int)> start;
        int seconds;
        const char* atStart;
        const char* afterOneSecond;
    };
    const auto day = [](DownTimeText* l, int s) { l->InitTime(s, {}); };
    const auto dayFlag = [](DownTimeText* l, int s) { l->InitTime(s, true, {}); };
    const auto minutes = [](DownTimeText* l, int s) { l->InitTime(s, false, {}); };
    const auto head = [](DownTimeText* l, int s) { l->InitTime(std::string("Refresh in"), s, {}); };
    const auto format = [](DownTimeText* l, int s) { l->InitFormatTime("<color=#3DEC2F>{0}</color>", s, {}); };
    const std::vector<Case> cases = {
        {"day form over a day", day, 90061, "1d 01:01:01", "1d 01:01:00"},
        {"day form with the flag", dayFlag, 90061, "1d 01:01:01", "1d 01:01:00"},
        {"day form, one second short of a day", day, 86399, "23:59:59", "23:59:58"},
        {"day form, exactly a day", day, 86400, "1d 00:00:00", "23:59:59"},
        {"day form at one second", day, 1, "00:00:01", "00:00:00"},
        {"minutes form, minutes not wrapped", minutes, 90061, "1501:01", "1501:00"},
        {"minutes form crossing a minute", minutes, 60, "01:00", "00:59"},
        {"head form", head, 90061, "Refresh in 1501:01", "Refresh in 1501:00"},
        {"format form, hours not wrapped", format, 90061, "<color=#3DEC2F>25:01:01</color>",
         "<color=#3DEC2F>25:01:00</color>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DownTimeText* label = Label();
        c.start(label, c.seconds);
        EXPECT_EQ(Text(label), c.atStart);
        Quarters(3);
        EXPECT_EQ(Text(label), c.atStart);
        Quarters(1);
        EXPECT_EQ(Text(label), c.afterOneSecond);
        label->DestoryTimer();
    }
}

TEST_F(CountdownTest, EndCallbackComesOnceAFrameAfterTheLastRedrawOnRealTime)
{
    engine::Time::SetTimeScale(0.0f);
    DownTimeText* label = Label();
    int ends = 0;
    label->InitTime(3, false, [&] { ++ends; });
    Quarters(11);
    EXPECT_EQ(Text(label), "00:01");
    Quarters(1);
    EXPECT_EQ(Text(label), "00:00");
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(label->IsCounting());
    Quarters(1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(label->IsCounting());
    Quarters(12);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Text(label), "00:00");
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(CountdownTest, ZeroOrNegativeStartShowsZeroAndEndsOnTheFirstTick)
{
    for (int start : {0, -5}) {
        SCOPED_TRACE(start);
        DownTimeText* label = Label();
        int ends = 0;
        label->InitTime(start, [&] { ++ends; });
        EXPECT_EQ(Text(label), "00:00:00");
        Quarters(3);
        EXPECT_EQ(ends, 0);
        Quarters(1);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(Text(label), "00:00:00");
        Quarters(8);
        EXPECT_EQ(ends, 1);
    }
}

TEST_F(CountdownTest, ReplacedStoppedOrDestroyedCountdownsNeverCallTheirEnd)
{
    DownTimeText* label = Label();
    int first = 0;
    int second = 0;
    label->InitTime(2, [&] { ++first; });
    Quarters(4);
    label->InitTime(std::string("Go"), 2, [&] { ++second; });
    EXPECT_EQ(Text(label), "Go 00:02");
    Quarters(20);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    int stopped = 0;
    label->InitTime(1, [&] { ++stopped; });
    label->DestoryTimer();
    Quarters(8);
    EXPECT_EQ(stopped, 0);

    int destroyed = 0;
    label->InitTime(1, [&] { ++destroyed; });
    engine::Object::Destroy(label->GetGameObject());
    Quarters(8);
    EXPECT_EQ(destroyed, 0);
}

TEST_F(CountdownTest, AnEndCallbackMayStartTheNextCountdownOnTheSameLabel)
{
    DownTimeText* label = Label();
    int rounds = 0;
    std::function<void()> restart = [&] {
        ++rounds;
        if (rounds < 3) {
            label->InitTime(1, false, restart);
        }
    };
    label->InitTime(1, false, restart);
    Quarters(30);
    EXPECT_EQ(rounds, 3);
    EXPECT_FALSE(label->IsCounting());
}

TEST_F(CountdownTest, DayLabelFollowsTheLanguageAtTheNextTick)
{
    DownTimeText* label = Label();
    label->InitTime(2 * 86400 + 5, {});
    EXPECT_EQ(Text(label), "2d 00:00:05");
    language_->SetLanguage(Language::German);
    Quarters(4);
    EXPECT_EQ(Text(label), "2T 00:00:04");
}

// --- attention animations ---

class AttentionTest : public uitest::UiTest
{
protected:
    static constexpr float kY0 = 100.0f;
    engine::Transform* Animated(UITransformAnimationType type)
    {
        GameObject* go = GameObject::CreateWithRectTransform("Badge");
        go->SetActive(false);
        go->GetTransform()->SetLocalPosition(engine::Vector3(20.0f, kY0, 0.0f));
        go->AddComponent<UITransformAnimation>()->_type = type;
        go->SetActive(true);
        return go->GetTransform();
    }
    /// Runs until `seconds` after the start, in frames of 1/40 s.
    void RunTo(float seconds)
    {
        while (elapsed_ + 0.0125f < seconds) {
            Frame(0.025f);
            elapsed_ += 0.025f;
        }
    }
    float elapsed_ = 0.0f;
};

TEST_F(AttentionTest, HopsAndBouncesRiseSquashAndComeBackInALoop)
{
    struct Step
    {
        float time;
        float y;
        float scaleX;
        float scaleY;
    };
    struct Case
    {
        UITransformAnimationType type;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {UITransformAnimationType::Up,
         {{0.25f, kY0 + 10, 0.8f, 1.2f},
          {0.70f, kY0 - 10, 1.0f, 1.0f},
          {0.95f, kY0 - 10, 1.0f, 1.0f},
          {1.25f, kY0 + 10, 0.8f, 1.2f},
          {1.70f, kY0 - 10, 1.0f, 1.0f}}},
        {UITransformAnimationType::RedDot,
         {{0.40f, kY0 + 40, 0.8f, 1.2f},
          {0.90f, kY0, 1.0f, 1.0f},
          {1.85f, kY0, 1.0f, 1.0f},
          {2.30f, kY0 + 40, 0.8f, 1.2f},
          {2.80f, kY0, 1.0f, 1.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.type));
        elapsed_ = 0.0f;
        engine::Transform* t = Animated(c.type);
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.time);
            RunTo(s.time);
            EXPECT_NEAR(t->LocalPosition().y, s.y, 0.05f);
            EXPECT_NEAR(t->LocalPosition().x, 20.0f, 1e-4f);
            EXPECT_NEAR(t->LocalScale().x, s.scaleX, 0.005f);
            EXPECT_NEAR(t->LocalScale().y, s.scaleY, 0.005f);
        }
        engine::Object::Destroy(t->GetGameObject());
        Frame(0.025f);
    }
}

TEST_F(AttentionTest, NewBadgeWobblesBackAndForth)
{
    engine::Transform* t = Animated(UITransformAnimationType::New);
    const auto z = [t] { return std::remainder(t->LocalEulerAngles().z, 360.0f); };
    RunTo(0.4f);
    EXPECT_NEAR(z(), -4.0f, 0.05f);
    RunTo(0.8f);
    EXPECT_NEAR(z(), -8.0f, 0.05f);
    RunTo(1.6f);
    EXPECT_NEAR(z(), 8.0f, 0.05f);
    // The second loop plays the way back.
    RunTo(2.4f);
    EXPECT_NEAR(z(), -8.0f, 0.05f);
    RunTo(3.2f);
    EXPECT_NEAR(z(), 0.0f, 0.05f);
    RunTo(4.0f);
    EXPECT_NEAR(z(), -8.0f, 0.05f);
}

TEST_F(AttentionTest, AnimationsRunOnGameTimeAndStopWithTheirObject)
{
    engine::Transform* t = Animated(UITransformAnimationType::Up);
    engine::Time::SetTimeScale(0.0f);
    RunTo(1.0f);
    EXPECT_FLOAT_EQ(t->LocalPosition().y, kY0);
    engine::Time::SetTimeScale(1.0f);

    // A type without an animation leaves its object alone.
    engine::Transform* still = Animated(static_cast<UITransformAnimationType>(7));
    RunTo(2.0f);
    EXPECT_FLOAT_EQ(still->LocalPosition().y, kY0);
    EXPECT_FALSE(still->GetGameObject()->GetComponent<UITransformAnimation>()->Animation().IsActive());

    UITransformAnimation* animation = t->GetGameObject()->GetComponent<UITransformAnimation>();
    engine::tween::Sequence sequence = animation->Animation();
    EXPECT_TRUE(sequence.IsActive());
    engine::Object::Destroy(t->GetGameObject());
    Frame(0.025f);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(AttentionTest, CreditsScrollUpAFixedStepEachFrameAndStartOverAtTheirEnd)
{
    struct Case
    {
        float contentHeight;
        int frames;
        float y;
    };
    // The view is 400 high; the content rises 2 units a frame, whatever the frame's length.
    const std::vector<Case> cases = {
        {1000, 10, 20},                   // still rising
        {1000, 299, 598}, {1000, 300, 0}, // its end came into view: back to the start
        {1000, 301, 2},   {300, 5, 0},    // not taller than the view: back to the start every frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.contentHeight) + " after " + std::to_string(c.frames));
        GameObject* view = GameObject::CreateWithRectTransform("Credits");
        view->SetActive(false);
        view->GetRectTransform()->SetSizeDelta({600, 400});
        GameObject* content = GameObject::CreateWithRectTransform("Content", view->GetTransform());
        content->GetRectTransform()->SetSizeDelta({600, c.contentHeight});
        auto* scroll = view->AddComponent<engine::ScrollRect>();
        scroll->SetContent(content->GetRectTransform());
        scroll->SetMovementType(engine::MovementType::Unrestricted);
        scroll->SetInertia(false);
        view->AddComponent<TextController>()->speed = 2.0f;
        view->SetActive(true);
        for (int i = 0; i < c.frames; ++i) {
            Frame(i % 2 == 0 ? 0.01f : 0.1f);
        }
        EXPECT_FLOAT_EQ(content->GetRectTransform()->AnchoredPosition().y, c.y);
        engine::Object::Destroy(view);
        Frame(0.01f);
    }
}

} // namespace
