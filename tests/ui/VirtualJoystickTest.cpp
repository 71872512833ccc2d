// The on-screen joystick driven by scripted touches and keys through the UI controller's event system: dead zone
// and curve, the hotkeys, the spring, relocation and hiding, a second finger, and enabling and disabling.

#include "tests/ui/TouchTestSupport.h"

#include "engine/input/InputFeed.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "ui/controller/UIController.h"
#include "ui/joystick/VirtualJoystick.h"

#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::input::FeedKey;
using engine::input::FeedTouch;
using engine::input::TouchEvent;

// A 400 x 400 joystick at the screen's centre (the canvas is 1080 x 1920 at scale 1) with a 120 x 120 knob.
class VirtualJoystickTest : public uitest::TouchTest
{
public:
    void SetUp() override
    {
        TouchTest::SetUp();
        UIController* ui = UIController::Instance();
        ASSERT_NE(ui, nullptr);
        RectTransform* area = Rect("Joystick", {0, 0}, {400, 400}, ui->UIContent());
        GameObject* go = area->GetGameObject();
        go->SetActive(false);
        go->AddComponent<engine::Image>();
        stick = go->AddComponent<VirtualJoystick>();
        knob = Rect("Knob", {0, 0}, {120, 120}, area);
        stick->SetJoystickGraphic(knob);
        go->SetActive(true);
        stick->onValueChange.Add([this](Vector2 v) { values.push_back(v); });
        stick->onPress.Add([this](bool down) { presses.push_back(down); });
        Tick();
        values.clear();
        presses.clear();
    }
    // Screen pixels `offset` from the screen's centre.
    static Vector2 At(Vector2 offset) { return {540.0f + offset.x, 960.0f + offset.y}; }
    static void Touch(int finger, TouchEvent e, Vector2 offset)
    {
        const Vector2 p = At(offset);
        FeedTouch(finger, e, p.x, p.y);
    }
    std::vector<Vector2> TakeValues()
    {
        std::vector<Vector2> out;
        out.swap(values);
        return out;
    }

    VirtualJoystick* stick = nullptr;
    RectTransform* knob = nullptr;
    std::vector<Vector2> values;
    std::vector<bool> presses;
};

} // namespace

TEST_F(VirtualJoystickTest, TheOutputIsZeroInsideTheDeadZoneAndShapedByTheCurve)
{
    struct Case
    {
        Vector2 set;
        Vector2 raw;
        Vector2 output;
    };
    const Case cases[] = {
        {{0.1f, 0}, {0.1f, 0}, {0, 0}},             // exactly the dead zone
        {{0, -0.05f}, {0, -0.05f}, {0, 0}},         // inside it
        {{0.5f, 0}, {0.5f, 0}, {0.25f, 0}},         // linear curve: scaled by the length
        {{0.6f, 0.8f}, {0.6f, 0.8f}, {0.6f, 0.8f}}, // length 1
        {{3, 4}, {0.6f, 0.8f}, {0.6f, 0.8f}},       // cut to length 1
    };
    for (const Case& c : cases) {
        stick->SetAxis(c.set);
        EXPECT_TRUE(stick->RawAxis() == c.raw) << c.set.x << ", " << c.set.y;
        EXPECT_TRUE(stick->JoystickAxis() == c.output) << c.set.x << ", " << c.set.y;
        ASSERT_FALSE(values.empty());
        EXPECT_TRUE(values.back() == c.output);
    }
    stick->SetAxis({1, 0});
    EXPECT_TRUE(knob->LocalPosition() == engine::Vector3(200, 0, 0)) << "the knob at half the larger side";
}

TEST_F(VirtualJoystickTest, ADragReportsOnceAFrameWhileHeldAndTheSpringBringsItBack)
{
    Touch(0, TouchEvent::Down, {100, 0});
    Tick();
    EXPECT_EQ(presses, std::vector<bool>{true});
    EXPECT_TRUE(stick->IsPressed());
    EXPECT_TRUE(stick->RawAxis() == Vector2(0.5f, 0)) << "100 px right of the centre of a 400 px area";
    EXPECT_EQ(TakeValues().size(), 1u) << "the press reports once";

    Tick(3);
    EXPECT_EQ(TakeValues(), std::vector<Vector2>(3, Vector2(0.25f, 0))) << "held still: once a frame";

    Touch(0, TouchEvent::Move, {300, 0});
    Tick();
    EXPECT_TRUE(stick->RawAxis() == Vector2(1, 0)) << "beyond the half size: length 1";
    EXPECT_EQ(TakeValues(), std::vector<Vector2>{Vector2(1, 0)});
    EXPECT_TRUE(knob->LocalPosition() == engine::Vector3(200, 0, 0));

    Touch(0, TouchEvent::Up, {300, 0});
    Tick();
    EXPECT_EQ(presses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(stick->IsPressed());
    // Spring 25 at 30 frames a second: a sixth a frame, zero once the squared length is at most 1e-4.
    const float expected[] = {1.0f / 6.0f, 1.0f / 36.0f, 0.0f};
    EXPECT_NEAR(stick->RawAxis().x, expected[0], 1e-5f);
    Tick();
    EXPECT_NEAR(stick->RawAxis().x, expected[1], 1e-5f);
    Tick();
    EXPECT_TRUE(stick->RawAxis() == Vector2(0, 0));
    TakeValues();
    Tick(3);
    EXPECT_TRUE(TakeValues().empty()) << "idle at the centre: silent";
}

TEST_F(VirtualJoystickTest, HotkeysDriveTheAxisAndAFingerIsIgnoredMeanwhile)
{
    FeedKey(engine::KeyCode::W, true);
    FeedKey(engine::KeyCode::D, true);
    Tick();
    EXPECT_EQ(presses, std::vector<bool>{true});
    EXPECT_NEAR(stick->RawAxis().x, 0.7071f, 1e-4f);
    EXPECT_NEAR(stick->RawAxis().y, 0.7071f, 1e-4f);

    Touch(0, TouchEvent::Down, {-150, 0});
    Tick();
    Touch(0, TouchEvent::Up, {-150, 0});
    Tick();
    EXPECT_NEAR(stick->RawAxis().x, 0.7071f, 1e-4f) << "held by keys: the finger changes nothing";
    EXPECT_EQ(presses, std::vector<bool>{true});

    FeedKey(engine::KeyCode::W, false);
    Tick();
    EXPECT_TRUE(stick->RawAxis() == Vector2(1, 0));
    FeedKey(engine::KeyCode::D, false);
    values.clear();
    Tick();
    EXPECT_EQ(presses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(stick->RawAxis() == Vector2(0, 0)) << "keys up: back to the centre at once";
    EXPECT_TRUE(values.empty()) << "silently";

    // Held by a finger, the keys are ignored.
    Touch(0, TouchEvent::Down, {0, 100});
    Tick();
    FeedKey(engine::KeyCode::A, true);
    Tick();
    EXPECT_TRUE(stick->RawAxis() == Vector2(0, 0.5f));
    EXPECT_EQ(presses, (std::vector<bool>{true, false, true}));
}

TEST_F(VirtualJoystickTest, ASecondFingerDoesNotDisturbTheFirst)
{
    Touch(0, TouchEvent::Down, {100, 0});
    Tick();
    Touch(1, TouchEvent::Down, {-100, 100});
    Tick();
    Touch(1, TouchEvent::Move, {-180, 150});
    Touch(0, TouchEvent::Move, {0, -100});
    Tick();
    Touch(1, TouchEvent::Up, {-180, 150});
    Tick();
    EXPECT_TRUE(stick->IsPressed()) << "the second finger's release does not end the first's drag";
    EXPECT_TRUE(stick->RawAxis() == Vector2(0, -0.5f)) << "only the first finger moves it";
    EXPECT_EQ(presses, std::vector<bool>{true});
    Touch(0, TouchEvent::Up, {0, -100});
    Tick();
    EXPECT_EQ(presses, (std::vector<bool>{true, false}));
}

TEST_F(VirtualJoystickTest, RelocationMovesTheGroupUnderThePressAndAutoHideShowsItOnlyWhileHeld)
{
    RectTransform* area = stick->GetGameObject()->GetRectTransform();
    RectTransform* back = Rect("Back", {0, -100}, {200, 200}, area);
    RectTransform* group = Rect("Group", {0, -100}, {200, 200}, area);
    knob->SetParent(group, false);
    stick->SetJoystickGroup(group);
    stick->SetJoystickBack(back);
    stick->SetIsRelocation(true);
    stick->SetIsAutoHide(true);
    stick->SetEnabled(false);
    stick->SetEnabled(true); // ends control: the group hides at the back picture's place
    EXPECT_FALSE(group->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(back->GetGameObject()->ActiveSelf());

    Touch(0, TouchEvent::Down, {120, 80});
    Tick();
    EXPECT_TRUE(group->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(back->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(group->LocalPosition() == engine::Vector3(120, 80, 0)) << "the group went under the finger";
    EXPECT_TRUE(stick->RawAxis() == Vector2(0, 0)) << "pressed at the group's centre";
    Touch(0, TouchEvent::Move, {170, 80});
    Tick();
    EXPECT_TRUE(stick->RawAxis() == Vector2(0.5f, 0)) << "50 px in a 200 px group";

    Touch(0, TouchEvent::Up, {170, 80});
    Tick();
    EXPECT_FALSE(group->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(back->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(group->LocalPosition() == back->LocalPosition());
}

TEST_F(VirtualJoystickTest, EnablingAndDisablingEndControlEvenWhenIdle)
{
    stick->SetEnabled(false);
    EXPECT_EQ(presses, std::vector<bool>{false});
    stick->SetEnabled(true);
    EXPECT_EQ(presses, (std::vector<bool>{false, false}));

    Touch(0, TouchEvent::Down, {0, 150});
    Tick();
    stick->GetGameObject()->SetActive(false);
    EXPECT_FALSE(stick->IsPressed());
    EXPECT_EQ(presses, (std::vector<bool>{false, false, true, false}));
    Touch(0, TouchEvent::Up, {0, 150});
    Tick();
    EXPECT_EQ(presses.size(), 4u);
}
