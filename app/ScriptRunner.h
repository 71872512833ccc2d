#pragma once

#include "engine/base/Vector2.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
} // namespace engine

namespace app {

/// The objects a script path names, in scene order (loaded scenes, then the objects kept across loads), active or
/// not. A path walks names from a root ("UIRoot/Canvas/Start"); a leading "**/" lets its first name match at any
/// depth; every name also matches the same name with "(Clone)" after it.
std::vector<engine::GameObject*> FindScriptObjects(std::string_view path);

/// Where a script taps an object: the centre of a UI object's screen rectangle (through its canvas's camera), or a
/// 3D object's position through the main camera. Empty when the object has no place on the screen (a 3D object
/// behind the camera, or no main camera).
std::optional<engine::Vector2> ScreenPointOf(const engine::GameObject* object);

/// Plays an input script in the game's loop: touches and keys at given frames, and lines that name objects and wait
/// on the game. One line a line (the README lists them):
///
///     [FRAME | +N] touch <began|moved|stationary|ended|cancelled> FINGER X Y
///     [FRAME | +N] key <down|up> NAME
///     [FRAME | +N] tap|press|release PATH
///     [FRAME | +N] drag PATH DX DY FRAMES
///     [FRAME | +N] wait PATH active|inactive|gone [max N]
///     [FRAME | +N] wait frames N
///     [FRAME | +N] aim PATH|tag:NAME [within R] [max N]
///     [FRAME | +N] expect PATH active|inactive
///     [FRAME | +N] expect PATH text "..."
///     [FRAME | +N] fight PATH|tag:NAME until PATH active|inactive|gone [within R] [max N]
///     [FRAME | +N] print PATH
///     [FRAME | +N] repeat N | repeat for M minutes
///                  end
///     [FRAME | +N] shot FILE | log TEXT | stats | quit | exit-now
///
/// Lines run in order. A line with a frame runs at that frame; "+N" runs N frames after the previous line is done;
/// a line with neither runs as soon as the previous one is done. A line is done in the frame it acts in (touch,
/// key, expect, shot, log), in the frame its condition holds (wait), or in the frame after its last touch (tap,
/// press, release, drag, aim). A shot is the last line of its frame (the picture is taken at the frame's end), so
/// the line after it acts in the next frame at the soonest. Pixels are from the bottom left; `#` starts a comment.
///
/// The first fault stops the script: a line that cannot be read (reported before the first frame), a wait or aim
/// that runs out, an unmet expectation, a missing object, a touch that does not fit the fingers' state, or a line
/// whose frame has passed when the previous line is done. The fault names the file, the line and the frame.
///
/// `fight` plays the battle as a player does: it turns the view onto the target nearest the crosshair and shoots it
/// the weapon's way (lifting the finger, once the weapon is drawn, for one that fires on release; holding it down
/// for one that fires while held), target after target, with the finger up while there is nothing to shoot at,
/// until the condition holds. `repeat` runs the lines up to its `end` N times, or again and again until M minutes
/// of wall clock have passed (checked before each pass); lines in a block run at +N or after the line before, never
/// at a frame.
///
/// The loop calls Apply(frame) before the input's BeginFrame of that frame, so that what a line sees is the state
/// the previous frame left.
class ScriptRunner
{
public:
    /// Frames a wait or an aim lasts without `max`.
    static constexpr int64_t kDefaultWaitFrames = 300;
    static constexpr int64_t kDefaultAimFrames = 150;
    /// Pixels from the crosshair that count as aimed without `within`.
    static constexpr float kDefaultAimRadius = 8.0f;
    /// Frames a fight lasts without `max`.
    static constexpr int64_t kDefaultFightFrames = 9000;

    /// What `fight` sees of the battle, as a player sees it on the screen.
    struct FightView
    {
        bool canFight = false;       // in a battle, alive, and not running between stops or in a cut scene
        bool firesOnRelease = false; // the weapon shoots when the finger lifts (else while it is held)
        bool ready = false;          // a weapon firing on release is drawn (its scope open): lifting now shoots
        bool marked = false;         // the crosshair marks a target in reach under it (a weapon firing while held
                                     // fires only then)
    };
    /// Reads the fight view each frame of a `fight`; without one, the battle's player is read.
    void SetFightReader(std::function<FightView()> reader) { fightReader_ = std::move(reader); }

    /// Reads a script file; false when it cannot be opened. Unreadable lines are a fault (see Failed).
    bool Load(const std::filesystem::path& file);
    /// Reads a script from text; `sourceName` names it in messages.
    void LoadText(std::string_view text, std::string_view sourceName);

    /// Runs what is due in frame `frame` (frames count from 1 and grow by one a call).
    void Apply(int64_t frame);

    /// Whether the script stopped on a fault.
    bool Failed() const { return !failure_.empty(); }
    /// The fault: "FILE:LINE: what (frame N)".
    const std::string& Failure() const { return failure_; }
    /// Whether every line has run (or `quit` or `exit-now` ended the script).
    bool Finished() const { return index_ >= lines_.size() || ended_; }
    /// Where the script stands, "FILE:LINE" of the line running or waiting.
    std::string Position() const;
    /// Records the run's end at `frame` before the script finished as a fault ("--frames" ran out).
    void FailUnfinished(int64_t frame);
    /// Screenshots that `shot` lines asked for in the last Apply (taken from the runner).
    std::vector<std::filesystem::path> TakeShots();
    /// Whether an `exit-now` line ran.
    bool ExitNowAsked() const { return exitNow_; }
    /// Number of lines read.
    size_t LineCount() const { return lines_.size(); }

private:
    enum class Op
    {
        Touch,
        Key,
        Tap,
        Press,
        Release,
        Drag,
        WaitState,
        WaitFrames,
        Aim,
        ExpectState,
        ExpectText,
        Fight,
        Print,
        Repeat,
        End,
        Stats,
        Shot,
        Log,
        Quit,
        ExitNow,
    };
    enum class Timing
    {
        Next,     // when the previous line is done
        Absolute, // at a frame
        Relative, // N frames after the previous line
    };
    enum class State
    {
        Active,
        Inactive,
        Gone,
    };
    struct Line
    {
        int number = 0;
        Timing timing = Timing::Next;
        int64_t at = 0;
        Op op = Op::Log;
        engine::input::TouchEvent touch = engine::input::TouchEvent::Move;
        bool stationary = false;
        int finger = 0;
        float x = 0.0f;
        float y = 0.0f;
        engine::KeyCode key = engine::KeyCode::None;
        bool down = false;
        std::string path; // an object path, or for aim, fight and wait a tag when byTag
        bool byTag = false;
        std::string until; // the path of a fight's condition
        State state = State::Active;
        float dx = 0.0f;
        float dy = 0.0f;
        int64_t count = 0;    // drag frames, wait frames, max frames, passes of a repeat
        double minutes = 0.0; // the wall clock of a repeat (when above 0)
        size_t partner = 0;   // a repeat's end, an end's repeat (line indices)
        float within = kDefaultAimRadius;
        std::string text; // expected text, shot file, log text
    };
    // A repeat that is running.
    struct Loop
    {
        int64_t passes = 0;
        std::chrono::steady_clock::time_point start;
    };
    // The target nearest the crosshair of those in front of the camera.
    struct Sighting
    {
        std::optional<engine::Vector2> point;
        const engine::GameObject* object = nullptr;
        bool anyActive = false; // some match is active (in front or not)
    };
    enum class Step
    {
        Running,
        Done,
        Failed,
    };
    // The progress of the line that is running.
    struct Progress
    {
        int64_t start = 0;
        int phase = 0;
        int finger = -1;
        bool ownFinger = false;
        engine::Vector2 from;
        engine::Vector2 to;
        engine::Vector2 lastError;
        engine::Vector2 lastMove;
        engine::Vector2 gain{1.0f, 1.0f};
        const engine::GameObject* target = nullptr; // what a fight aims at
        int64_t loosed = 0;                         // the frame a fight last lifted its finger to shoot
        int64_t unmarkedSince = 0; // the frame from which a fight has held the crosshair on an unmarked target
        std::map<const engine::GameObject*, int64_t> passedOver; // targets out of reach, until a frame
    };

    bool ParseLine(std::string_view text, int number, Line& out, std::string& error) const;
    Step Run(const Line& line, int64_t frame);
    Step RunTouch(const Line& line, int64_t frame);
    Step RunNamedTouch(const Line& line, int64_t frame);
    Step RunAim(const Line& line, int64_t frame);
    Step RunFight(const Line& line, int64_t frame);
    Step RunRepeat(const Line& line);
    // The nearest match to the crosshair. A fight's (with `passedOver`) leaves out what a wall or roof hides, and
    // those passed over until a later frame than `frame` unless no other is left.
    Sighting Sight(const Line& line, engine::Vector2 crosshair,
                   const std::map<const engine::GameObject*, int64_t>* passedOver = nullptr, int64_t frame = 0) const;
    // Makes sure a finger turns the view: a finger held by `press` (when `pressedToo`), else the own one put down at
    // the centre; false when it was put down just now (it turns from the next frame).
    bool HoldFinger(engine::Vector2 error, bool pressedToo);
    // One frame of the closed-loop turn: moves the finger by the error's share for the view's observed response.
    void Turn(engine::Vector2 error, bool seen);
    // Lifts the line's own finger when it is down.
    void LiftOwnFinger();
    bool Fail(int line, int64_t frame, const std::string& what);
    // Resolves a path to the object to touch: the first active match; false (fault set) when there is none.
    bool TouchPoint(const Line& line, int64_t frame, engine::Vector2& point);
    int FreeFinger() const;
    void Feed(int finger, engine::input::TouchEvent event, engine::Vector2 at);

    std::string source_;
    std::vector<Line> lines_;
    size_t index_ = 0;
    std::optional<size_t> jump_; // the line to go on with instead of the next (set by repeat and end)
    std::map<size_t, Loop> loops_;
    bool fromEnd_ = false; // the repeat is reached from its own end
    std::function<FightView()> fightReader_;
    bool started_ = false;
    int64_t ready_ = 1; // the frame from which the next line may run
    Progress progress_;
    std::map<int, engine::Vector2> fingers_; // fingers down and where
    std::vector<int> pressed_;               // fingers held by `press`, the latest last
    std::vector<std::filesystem::path> shots_;
    std::string failure_;
    bool ended_ = false;
    bool exitNow_ = false;
};

} // namespace app
