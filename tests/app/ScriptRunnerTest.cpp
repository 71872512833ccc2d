// The game's input scripts in a small scene built here: lines that cannot be read, object paths, the frames lines
// run at, named touches at the centre of their objects, waits and expectations with the faults they report, the
// closed-loop aim turning a view that answers drags, fights on a range of targets with either kind of trigger,
// repeated blocks, and the lines that write to the log.

#include "app/ScriptRunner.h"

#include "engine/base/Log.h"
#include "engine/base/Quaternion.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/resources/Setup.h"
#include "engine/scene/Application.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

/// Turns its object by the drags of the first finger, as the battle's view does: yaw with x, pitch with y, within
/// limits.
class DragTurner : public engine::Behaviour
{
public:
    float degreesPerPixel = 0.15f;
    float yawLimit = 60.0f;
    float yaw = 0.0f;
    float pitch = 0.0f;
    void Update() override
    {
        if (engine::Input::TouchCount() == 0) {
            return;
        }
        const engine::Touch touch = engine::Input::GetTouch(0);
        yaw = std::clamp(yaw + touch.deltaPosition.x * degreesPerPixel, -yawLimit, yawLimit);
        pitch = std::clamp(pitch - touch.deltaPosition.y * degreesPerPixel, -60.0f, 60.0f);
        GetTransform()->SetRotation(engine::Quaternion::Euler(pitch, yaw, 0.0f));
    }
};

/// Shows its object `after` frames into the run.
class LateShow : public engine::Behaviour
{
public:
    GameObject* target = nullptr;
    int after = 0;
    int frames = 0;
    void Update() override
    {
        if (++frames == after && target != nullptr) {
            target->SetActive(true);
        }
    }
};

/// Whether a finger is down (a lifted one is still counted in its last frame).
bool FingerDown()
{
    for (int i = 0; i < engine::Input::TouchCount(); ++i) {
        const engine::TouchPhase phase = engine::Input::GetTouch(i).phase;
        if (phase != engine::TouchPhase::Ended && phase != engine::TouchPhase::Canceled) {
            return true;
        }
    }
    return false;
}

/// A shooting range for `fight`: its targets fall to a shot while the crosshair is on them. A weapon that fires on
/// release shoots when a finger lifts after being down `drawFrames`; one that fires while held shoots every third
/// frame a finger is down with the crosshair on a target. When every target has fallen it shows `done`.
class Range : public engine::Behaviour
{
public:
    bool onRelease = true;
    bool fightable = true;
    int drawFrames = 5;
    float hitRadius = 4.0f;
    std::vector<GameObject*> targets;
    GameObject* done = nullptr;
    int shots = 0;
    int hits = 0;

    int needed = 0;                      // hits that show `done` (every target when 0)
    std::vector<GameObject*> outOfReach; // never marked, never hit

    app::ScriptRunner::FightView View() const
    {
        return {fightable, onRelease, onRelease && held_ >= drawFrames, OnTarget() != nullptr};
    }
    void Update() override
    {
        const bool down = FingerDown();
        bool shot = false;
        if (onRelease) {
            shot = wasDown_ && !down && wasDrawn_;
        } else if (down && OnTarget() != nullptr) {
            shot = ++onTarget_ % 3 == 0;
        }
        if (shot) {
            ++shots;
            if (GameObject* target = OnTarget()) {
                ++hits;
                target->SetActive(false);
            }
        }
        wasDrawn_ = down && held_ + 1 >= drawFrames;
        held_ = down ? held_ + 1 : 0;
        wasDown_ = down;
        if (done != nullptr && hits == (needed > 0 ? needed : static_cast<int>(targets.size()))) {
            done->SetActive(true);
        }
    }

private:
    GameObject* OnTarget() const
    {
        for (GameObject* target : targets) {
            const std::optional<Vector2> at = app::ScreenPointOf(target);
            if (target->ActiveInHierarchy() && at && Vector2::Distance(*at, Vector2(270, 480)) <= hitRadius &&
                std::find(outOfReach.begin(), outOfReach.end(), target) == outOfReach.end()) {
                return target;
            }
        }
        return nullptr;
    }
    int held_ = 0;
    int onTarget_ = 0;
    bool wasDown_ = false;
    bool wasDrawn_ = false;
};

/// The log's info lines while it lives.
class LogLines
{
public:
    LogLines()
    {
        id_ = engine::Log::Subscribe([this](const engine::LogEntry& entry) {
            if (entry.level == engine::LogLevel::Info) {
                lines.push_back(entry.text);
            }
        });
    }
    ~LogLines() { engine::Log::Unsubscribe(id_); }
    std::vector<std::string> lines;

private:
    int id_ = 0;
};

/// One observed touch: the frame, the finger's phase and where.
struct Seen
{
    int64_t frame;
    engine::TouchPhase phase;
    Vector2 at;
};

class ScriptRunnerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        script_ = app::ScriptRunner();
        seen_.clear();
        engine::input::Reset();
        engine::input::SetScreenSize(540, 960);
        engine::Screen::Reset();
        engine::Screen::SetSize(540, 960);
        runtime_ = std::make_unique<engine::Runtime>();
        engine::SetupResources(*runtime_, TARNWOOD_GAME_ASSETS);
        engine::SetupRendering(*runtime_, engine::CreateNullRenderDevice());

        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<engine::Camera>();
        turner_ = cameraObject->AddComponent<DragTurner>();

        // An overlay canvas: its units are screen pixels. The button's centre is at (400, 300).
        GameObject* ui = GameObject::CreateWithRectTransform("UI");
        ui->AddComponent<engine::Canvas>();
        GameObject* panel = GameObject::CreateWithRectTransform("Panel", ui->GetTransform());
        panel->GetRectTransform()->SetAnchorMin(Vector2(0, 0));
        panel->GetRectTransform()->SetAnchorMax(Vector2(1, 1));
        panel->GetRectTransform()->SetSizeDelta(Vector2(0, 0));
        button_ = Rect("Button(Clone)", panel, Vector2(400, 300), Vector2(120, 60));
        GameObject* label = GameObject::CreateWithRectTransform("Label", button_->GetTransform());
        label->AddComponent<engine::Text>()->SetText("Start");
        popup_ = Rect("Popup", ui, Vector2(270, 480), Vector2(300, 200));
        GameObject* popupLabel = GameObject::CreateWithRectTransform("Label", popup_->GetTransform());
        popupLabel->AddComponent<engine::Text>()->SetText("Hello \"you\"");
        popup_->SetActive(false);
        auto* show = ui->AddComponent<LateShow>();
        show->target = popup_;
        show->after = 19;             // shown in frame 20 of a script (the set-up runs a frame)
        runtime_->Step(1.0f / 30.0f); // the canvas takes the screen's size
    }
    void TearDown() override
    {
        runtime_.reset();
        engine::Screen::Reset();
        engine::input::Reset();
    }

    /// A fresh scene for another script.
    void Restart()
    {
        TearDown();
        SetUp();
    }

    /// A UI object of `size` centred at screen point `centre`.
    GameObject* Rect(const std::string& name, GameObject* parent, Vector2 centre, Vector2 size)
    {
        GameObject* go = GameObject::CreateWithRectTransform(name, parent->GetTransform());
        engine::RectTransform* rt = go->GetRectTransform();
        rt->SetAnchorMin(Vector2(0, 0));
        rt->SetAnchorMax(Vector2(0, 0));
        rt->SetPivot(Vector2(0.5f, 0.5f));
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        return go;
    }

    /// A 3D object `distance` in front of the camera's start, turned by yaw and pitch degrees.
    GameObject* Target(const std::string& name, float yaw, float pitch, const std::string& tag = "Untagged")
    {
        GameObject* go = GameObject::Create(name);
        go->SetTag(tag);
        go->GetTransform()->SetPosition(engine::Quaternion::Euler(pitch, yaw, 0.0f) * (Vector3::forward * 10.0f));
        return go;
    }

    /// Runs frames 1..frames (or until the script stops or finishes), recording finger 0's touches.
    void Play(const std::string& text, int64_t frames)
    {
        script_.LoadText(text, "test.input");
        for (frame_ = 1; frame_ <= frames && !script_.Failed(); ++frame_) {
            script_.Apply(frame_);
            engine::input::BeginFrame(1.0f / 30.0f);
            for (int i = 0; i < engine::Input::TouchCount(); ++i) {
                const engine::Touch t = engine::Input::GetTouch(i);
                if (t.phase != engine::TouchPhase::Stationary) {
                    seen_.push_back({frame_, t.phase, t.position});
                }
            }
            runtime_->Step(1.0f / 30.0f);
        }
    }

    /// The frames where finger phases were seen, as "frame:phase" words.
    std::vector<std::string> Timeline() const
    {
        std::vector<std::string> out;
        for (const Seen& s : seen_) {
            out.push_back(std::to_string(s.frame) + ":" + std::string(engine::EnumName(s.phase)));
        }
        return out;
    }

    std::unique_ptr<engine::Runtime> runtime_;
    DragTurner* turner_ = nullptr;
    GameObject* button_ = nullptr;
    GameObject* popup_ = nullptr;
    app::ScriptRunner script_;
    std::vector<Seen> seen_;
    int64_t frame_ = 0;
};

TEST_F(ScriptRunnerTest, ALineThatCannotBeReadStopsTheScriptBeforeTheFirstFrame)
{
    struct Case
    {
        const char* line;
        const char* reason;
        int at = 2; // the line named
    };
    const Case cases[] = {
        {"tap", "expected 'tap PATH'"},
        {"5 touch began 0 1", "expected 'touch"},
        {"0 key down A", "the frame '0' is not a whole number from 1 up"},
        {"+x tap A", "the frames after '+x'"},
        {"12", "nothing after its frame"},
        {"key press A", "a key is 'down' or 'up'"},
        {"key down Nokey", "there is no key named 'Nokey'"},
        {"wait A sleeping", "the state is active, inactive or gone"},
        {"wait A active max 0", "from 1 up"},
        {"wait frames -1", "from 0 up"},
        {"expect A gone", "the state is active or inactive"},
        {"expect A text Start", "the expected text goes in double quotes"},
        {"expect A text \"open", "the quote is not closed"},
        {"drag A 10 0 0", "from 1 up"},
        {"wait tag: active", "the wait has no tag"},
        {"wait tag:Enemy inactive", "a tag finds active objects only"},
        {"aim tag:", "the aim has no target"},
        {"aim A within 0", "not a number of pixels above 0"},
        {"aim A closely 4", "expected 'within R' or 'max N'"},
        {"quit now", "expected 'quit'"},
        {"jump A", "there is no script line 'jump'"},
        {"fight tag:Enemy", "expected 'fight PATH|tag:NAME until PATH"},
        {"fight A while B active", "expected 'fight PATH|tag:NAME until PATH"},
        {"fight tag: until B gone", "the fight has no target"},
        {"fight A until B dead", "the state is active, inactive or gone"},
        {"fight A until B gone within -2", "not a number of pixels above 0"},
        {"fight A until B gone max 0", "from 1 up"},
        {"fight A until B gone slowly 3", "expected 'within R' or 'max N'"},
        {"print", "expected 'print PATH'"},
        {"stats now", "expected 'stats'"},
        {"repeat 0\nend", "the passes '0' are not a whole number from 1 up"},
        {"repeat for 2 hours\nend", "expected 'repeat N' or 'repeat for M minutes'"},
        {"repeat for -1 minutes\nend", "the minutes '-1' are not a number above 0"},
        {"repeat 2\n+3 tap A\n", "the 'repeat' has no 'end'"},
        {"end", "'end' without 'repeat'"},
        {"repeat 2\n40 tap A\nend", "a line inside 'repeat' cannot run at a frame (use +N)", 3},
        {"repeat 2\n+1 end", "'end' runs after the line before it", 3},
    };
    for (const Case& c : cases) {
        app::ScriptRunner script;
        script.LoadText(std::string("# a comment\n") + c.line + "\nquit\n", "bad.input");
        ASSERT_TRUE(script.Failed()) << c.line;
        EXPECT_EQ(script.Failure().rfind("bad.input:" + std::to_string(c.at) + ": ", 0), 0u) << script.Failure();
        EXPECT_NE(script.Failure().find(c.reason), std::string::npos) << c.line << " -> " << script.Failure();
        EXPECT_NE(script.Failure().find("(before frame 1)"), std::string::npos) << script.Failure();
    }
}

TEST_F(ScriptRunnerTest, PathsWalkFromARootOrMatchAtAnyDepthWithCopiesOptional)
{
    struct Case
    {
        const char* path;
        size_t matches;
    };
    const Case cases[] = {
        {"UI/Panel/Button", 1},        // the "(Clone)" suffix is optional
        {"UI/Panel/Button(Clone)", 1}, // and may be written
        {"**/Label", 2},               // at any depth, inactive ones too
        {"**/Button/Label", 1},        // a path below the first name
        {"**/UI", 1},                  // roots match at any depth too
        {"Panel/Button", 0},           // without "**/" a path starts at a root
        {"UI/Button", 0},              // and walks every level
        {"UI//Button", 0},             // an empty name matches nothing
        {"UI/Panel/Butto", 0},         // names match whole
        {"**/Popup/Label(Clone)", 0},  // the suffix is not taken off a name that lacks it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::FindScriptObjects(c.path).size(), c.matches) << c.path;
    }
    const std::optional<Vector2> centre = app::ScreenPointOf(button_);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 400.0f, 0.5f);
    EXPECT_NEAR(centre->y, 300.0f, 0.5f);
}

TEST_F(ScriptRunnerTest, LinesRunAtTheirFramesAfterThePreviousLineAndNamedTouchesHitTheCentre)
{
    Play("10 touch began 0 5 5\n"
         "+3 touch ended 0 5 5\n"
         "+2 tap UI/Panel/Button\n"  // down at 15, up at 16, done at 17
         "drag **/Button 40 -20 4\n" // down at 17, moves 18..21, up at 22, done at 23
         "+1 press **/Button\n"      // down at 24, done at 25
         "release UI/Popup\n"        // up at 25 over the popup (shown from frame 20)
         "30 quit\n",
         40);
    ASSERT_FALSE(script_.Failed()) << script_.Failure();
    EXPECT_TRUE(script_.Finished());
    const std::vector<std::string> expected = {"10:Began", "13:Ended", "15:Began", "16:Ended", "17:Began", "18:Moved",
                                               "19:Moved", "20:Moved", "21:Moved", "22:Ended", "24:Began", "25:Ended"};
    EXPECT_EQ(Timeline(), expected);
    ASSERT_EQ(seen_.size(), expected.size());
    EXPECT_EQ(seen_[2].at, Vector2(400, 300)) << "the tap at the button's centre";
    EXPECT_EQ(seen_[3].at, Vector2(400, 300));
    EXPECT_EQ(seen_[5].at, Vector2(410, 295)) << "a quarter of the drag";
    EXPECT_EQ(seen_[9].at, Vector2(440, 280)) << "the drag's end";
    EXPECT_EQ(seen_[11].at, Vector2(270, 480)) << "released over the popup";
    EXPECT_TRUE(engine::Application::QuitRequested());
}

TEST_F(ScriptRunnerTest, AShotPicturesItsFrameBeforeTheLineAfterItActs)
{
    // The picture is taken at the end of the shot's frame: a line after it in that frame would be in it.
    script_.LoadText("5 touch began 0 5 5\n"
                     "shot down.png\n"
                     "touch ended 0 5 5\n"
                     "+0 shot up.png\n"
                     "+0 log done\n"
                     "8 shot late.png\n"
                     "8 touch began 0 5 5\n",
                     "test.input");
    std::vector<std::string> events;
    for (frame_ = 1; frame_ <= 9 && !script_.Failed(); ++frame_) {
        script_.Apply(frame_);
        engine::input::BeginFrame(1.0f / 30.0f);
        for (int i = 0; i < engine::Input::TouchCount(); ++i) {
            events.push_back(std::to_string(frame_) + ":" +
                             std::string(engine::EnumName(engine::Input::GetTouch(i).phase)));
        }
        for (const std::filesystem::path& shot : script_.TakeShots()) {
            events.push_back(std::to_string(frame_) + ":" + shot.string());
        }
        runtime_->Step(1.0f / 30.0f);
    }
    ASSERT_FALSE(script_.Failed()) << script_.Failure();
    EXPECT_TRUE(script_.Finished());
    const std::vector<std::string> expected = {"5:Began", "5:down.png", "6:Ended", "6:up.png", "8:late.png", "9:Began"};
    EXPECT_EQ(events, expected);
}

TEST_F(ScriptRunnerTest, WaitsAndExpectationsHoldOrStopTheScriptNamingLineAndFrame)
{
    Play("wait UI/Popup active max 30\n"
         "expect UI/Popup active\n"
         "expect **/Popup/Label text \"Hello \\\"you\\\"\"\n"
         "expect UI/Panel/Button text \"Start\"\n"
         "wait **/Nothing gone\n"
         "log all seen\n",
         40);
    EXPECT_FALSE(script_.Failed()) << script_.Failure();
    EXPECT_TRUE(script_.Finished());

    struct Case
    {
        const char* script;
        const char* failure;
    };
    const Case cases[] = {
        {"wait UI/Popup active max 5\n", "test.input:1: waited 5 frames for 'UI/Popup' to be active, but it is "
                                         "inactive (frame 6)"},
        {"+2 expect UI/Popup active\n", "test.input:1: expected 'UI/Popup' active, but it is inactive (frame 3)"},
        {"expect UI/Panel/Button inactive\n", "expected 'UI/Panel/Button' inactive, but it is active (frame 1)"},
        {"expect UI/Panel/Button text \"Stop\"\n", "to read \"Stop\", but it reads \"Start\" (frame 1)"},
        {"expect \"Main Camera\" text \"x\"\n", "'Main Camera' shows no text"},
        {"\n\nexpect UI/Missing active\n", "test.input:3: no object 'UI/Missing' (frame 1)"},
        {"tap UI/Missing\n", "no object 'UI/Missing' (frame 1)"},
        {"tap UI/Popup\n", "'UI/Popup' is inactive (frame 1)"},
        {"wait UI/Panel gone max 3\n", "to be gone, but it is active (frame 4)"},
        {"release UI/Panel/Button\n", "no finger is held by 'press'"},
        {"3 touch moved 0 1 1\n", "finger 0 is not down (frame 3)"},
        {"touch began 1 1 1\n+1 touch began 1 2 2\n", "test.input:2: finger 1 is already down (frame 2)"},
        {"wait frames 10\n5 tap UI/Panel\n", "test.input:2: the line is for frame 5, but the line before it was "
                                             "done at frame 11"},
    };
    for (const Case& c : cases) {
        Restart();
        Play(c.script, 40);
        ASSERT_TRUE(script_.Failed()) << c.script;
        EXPECT_NE(script_.Failure().find(c.failure), std::string::npos) << c.script << " -> " << script_.Failure();
    }
}

TEST_F(ScriptRunnerTest, AWaitForATagHoldsWhileAnActiveObjectCarriesIt)
{
    GameObject* enemy = Target("Walker", 10.0f, 0.0f, "Enemy");
    Play("wait tag:Enemy active max 5\nlog seen\n", 10);
    EXPECT_FALSE(script_.Failed()) << script_.Failure();
    EXPECT_TRUE(script_.Finished());

    Restart();
    enemy = Target("Walker", 10.0f, 0.0f, "Enemy");
    Play("wait tag:Enemy gone max 3\n", 10);
    ASSERT_TRUE(script_.Failed());
    EXPECT_NE(script_.Failure().find("waited 3 frames for tag:Enemy to be gone, but it is active (frame 4)"),
              std::string::npos)
        << script_.Failure();

    // An inactive carrier does not count: the tag is gone, and a wait for it to be active runs out.
    Restart();
    enemy = Target("Walker", 10.0f, 0.0f, "Enemy");
    enemy->SetActive(false);
    Play("wait tag:Enemy gone max 3\nlog gone\n", 10);
    EXPECT_FALSE(script_.Failed()) << script_.Failure();
    Restart();
    Target("Walker", 10.0f, 0.0f, "Enemy")->SetActive(false);
    Play("wait tag:Enemy active max 3\n", 10);
    ASSERT_TRUE(script_.Failed());
    EXPECT_NE(script_.Failure().find("to be active, but there is no such object"), std::string::npos)
        << script_.Failure();
}

TEST_F(ScriptRunnerTest, ARunThatEndsFirstIsAFaultOfTheLineStillRunning)
{
    Play("wait frames 3\nwait frames 100\n", 10);
    EXPECT_FALSE(script_.Failed());
    script_.FailUnfinished(10);
    EXPECT_EQ(script_.Failure(), "test.input:2: the run ended before the script did (--frames) (frame 10)");
}

TEST_F(ScriptRunnerTest, AimTurnsTheViewUntilTheNearestTargetSitsOnTheCrosshair)
{
    GameObject* near = Target("Near", 25.0f, -10.0f, "Enemy");
    Target("Far", -50.0f, 5.0f, "Enemy");
    Play("aim tag:Enemy within 4 max 60\nlog aimed\n", 80);
    ASSERT_FALSE(script_.Failed()) << script_.Failure();
    ASSERT_TRUE(script_.Finished());
    const std::optional<Vector2> point = app::ScreenPointOf(near);
    ASSERT_TRUE(point);
    EXPECT_LE(Vector2::Distance(*point, Vector2(270, 480)), 4.0f);
    EXPECT_NEAR(turner_->yaw, 25.0f, 1.0f);
    ASSERT_FALSE(seen_.empty());
    EXPECT_EQ(seen_.front().phase, engine::TouchPhase::Began);
    EXPECT_EQ(seen_.back().phase, engine::TouchPhase::Ended) << "the aim's own finger is lifted";

    // Aimed already: the own finger still goes down and up at the centre (the shot of a weapon firing on release).
    Restart();
    Target("Ahead", 0.0f, 0.0f);
    Play("aim Ahead\n", 10);
    ASSERT_FALSE(script_.Failed()) << script_.Failure();
    EXPECT_EQ(Timeline(), (std::vector<std::string>{"1:Began", "2:Ended"}));
    EXPECT_EQ(turner_->yaw, 0.0f);
}

TEST_F(ScriptRunnerTest, AimWithAPressedFingerKeepsItDownAndAnOutOfReachTargetRunsOut)
{
    Target("Crate", -30.0f, 8.0f);
    turner_->degreesPerPixel = 0.4f;
    Play("press UI/Panel/Button\naim **/Crate within 3\n", 40);
    ASSERT_FALSE(script_.Failed()) << script_.Failure();
    ASSERT_TRUE(script_.Finished());
    EXPECT_NEAR(turner_->yaw, -30.0f, 1.0f);
    EXPECT_NEAR(turner_->pitch, 8.0f, 1.0f);
    ASSERT_FALSE(seen_.empty());
    EXPECT_EQ(seen_.front().phase, engine::TouchPhase::Began);
    EXPECT_EQ(
        std::count_if(seen_.begin(), seen_.end(), [](const Seen& s) { return s.phase != engine::TouchPhase::Moved; }),
        1)
        << "the pressed finger turned the view and is still down";
    EXPECT_EQ(engine::Input::TouchCount(), 1);

    // The view turns at most 60 degrees: a target behind it is never reached.
    Restart();
    Target("Behind", 150.0f, 0.0f);
    Play("aim Behind max 40\n", 60);
    ASSERT_TRUE(script_.Failed());
    EXPECT_NE(script_.Failure().find("test.input:1: aimed 40 frames at 'Behind', still"), std::string::npos)
        << script_.Failure();
}

TEST_F(ScriptRunnerTest, FightShootsEveryTargetTheWeaponsWayAndWaitsWithTheFingerUpWhenThereIsNoneToShoot)
{
    for (const bool onRelease : {true, false}) {
        Restart();
        Range* range = turner_->GetGameObject()->AddComponent<Range>();
        range->onRelease = onRelease;
        range->fightable = false;
        script_.SetFightReader([range] { return range->View(); });
        range->done = Rect("Cleared", app::FindScriptObjects("UI/Panel").front(), Vector2(10, 10), Vector2(4, 4));
        range->done->SetActive(false);
        for (const auto& [yaw, pitch] : {std::pair(20.0f, -6.0f), std::pair(-25.0f, 4.0f), std::pair(5.0f, 10.0f)}) {
            range->targets.push_back(Target("Head", yaw, pitch, "Enemy"));
        }
        // The second wave stands up later.
        range->targets.back()->SetActive(false);
        auto* late = turner_->GetGameObject()->AddComponent<LateShow>();
        late->target = range->targets.back();
        late->after = 150;
        script_.LoadText("fight tag:Enemy until **/Cleared active within 3 max 400\nlog cleared\n", "test.input");
        int touchedBeforeFightable = 0;
        int touchedWithNoTarget = 0;
        for (frame_ = 1; frame_ <= 420 && !script_.Failed() && !script_.Finished(); ++frame_) {
            range->fightable = frame_ > 20; // running to the stop: nothing to fight
            script_.Apply(frame_);
            engine::input::BeginFrame(1.0f / 30.0f);
            const bool anyTarget = std::any_of(range->targets.begin(), range->targets.end(),
                                               [](GameObject* t) { return t->ActiveInHierarchy(); });
            touchedBeforeFightable += !range->fightable && FingerDown() ? 1 : 0;
            touchedWithNoTarget += !anyTarget && !range->done->ActiveSelf() && FingerDown() ? 1 : 0;
            runtime_->Step(1.0f / 30.0f);
        }
        const char* weapon = onRelease ? "on release" : "while held";
        ASSERT_FALSE(script_.Failed()) << weapon << ": " << script_.Failure();
        EXPECT_TRUE(script_.Finished()) << weapon;
        EXPECT_EQ(range->hits, 3) << weapon;
        EXPECT_EQ(range->shots, 3) << weapon << ": no shot misses";
        EXPECT_EQ(touchedBeforeFightable, 0) << weapon;
        EXPECT_EQ(touchedWithNoTarget, 0) << weapon << ": the finger is up between the waves";
        EXPECT_FALSE(FingerDown()) << weapon << ": the fight lifts its finger at the end";
    }

    // A weapon firing while held fires only at a target in reach: the fight passes over the nearer one it cannot
    // hit and turns to the next.
    Restart();
    {
        Range* range = turner_->GetGameObject()->AddComponent<Range>();
        range->onRelease = false;
        script_.SetFightReader([range] { return range->View(); });
        range->done = Rect("Cleared", app::FindScriptObjects("UI/Panel").front(), Vector2(10, 10), Vector2(4, 4));
        range->done->SetActive(false);
        range->targets = {Target("Far", 8.0f, 0.0f, "Enemy"), Target("Near", 30.0f, 0.0f, "Enemy")};
        range->outOfReach = {range->targets[0]};
        range->needed = 1;
        Play("fight tag:Enemy until **/Cleared active within 3 max 200\n", 220);
        ASSERT_FALSE(script_.Failed()) << script_.Failure();
        EXPECT_TRUE(script_.Finished());
        EXPECT_FALSE(range->targets[1]->ActiveSelf()) << "the target in reach was shot";
        EXPECT_TRUE(range->targets[0]->ActiveSelf());
    }

    // A condition that never holds runs out, naming it; a finger held by `press` is not the fight's to use.
    Restart();
    script_.SetFightReader([] { return app::ScriptRunner::FightView{true, false, false}; });
    Play("fight tag:Enemy until UI/Never active max 20\n", 40);
    EXPECT_NE(script_.Failure().find("test.input:1: fought 20 frames until 'UI/Never' is active, but there is no "
                                     "such object (frame 21)"),
              std::string::npos)
        << script_.Failure();
    Restart();
    Play("press UI/Panel/Button\nfight tag:Enemy until UI/Never active\n", 40);
    EXPECT_NE(script_.Failure().find("test.input:2: a finger is held by 'press'"), std::string::npos)
        << script_.Failure();
}

TEST_F(ScriptRunnerTest, RepeatRunsItsBlockNTimesOrForMinutesAndNests)
{
    Play("repeat 2\n"
         "+2 tap UI/Panel/Button\n"
         "repeat 2\n"
         "+1 touch began 0 5 5\n"
         "+1 touch ended 0 5 5\n"
         "end\n"
         "end\n"
         "log done\n",
         40);
    ASSERT_FALSE(script_.Failed()) << script_.Failure();
    ASSERT_TRUE(script_.Finished());
    // A tap is down, up and done in three frames; a touch is done in its frame.
    const std::vector<std::string> expected = {"3:Began",  "4:Ended",  "6:Began",  "7:Ended",  "8:Began",  "9:Ended",
                                               "11:Began", "12:Ended", "14:Began", "15:Ended", "16:Began", "17:Ended"};
    EXPECT_EQ(Timeline(), expected);

    // On the wall clock: passes until the minutes are up, checked before each.
    Restart();
    script_.LoadText("repeat for 0.005 minutes\nwait frames 1\nend\nlog done\n", "test.input");
    const auto start = std::chrono::steady_clock::now();
    int64_t frames = 0;
    while (!script_.Finished() && !script_.Failed() && frames < 100'000) {
        script_.Apply(++frames);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(script_.Finished()) << script_.Failure();
    EXPECT_GE(seconds, 0.3);
    EXPECT_LT(seconds, 5.0);
    EXPECT_GT(frames, 2);

    // A block that never waits a frame is a fault, not a hang.
    Restart();
    Play("repeat for 1 minutes\nwait frames 0\nend\n", 3);
    EXPECT_NE(script_.Failure().find("test.input:2: the script ran 1000000 lines in one frame"), std::string::npos)
        << script_.Failure();
}

TEST_F(ScriptRunnerTest, PrintAndStatsWriteTheirLineWithTheirPlace)
{
    LogLines log;
    Play("print **/Popup/Label\n+1 stats\nprint UI/Missing\n", 10);
    ASSERT_GE(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "test.input:1: **/Popup/Label = \"Hello \"you\"\"") << "an inactive object's text too";
    EXPECT_EQ(log.lines[1].rfind("test.input:2: Stats: frame 2, ", 0), 0u) << log.lines[1];
    EXPECT_NE(script_.Failure().find("test.input:3: no object 'UI/Missing'"), std::string::npos) << script_.Failure();
}

} // namespace
