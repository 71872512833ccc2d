#include "app/ScriptRunner.h"

#include "app/RunStats.h"
#include "battle/player/PlayerCharacterController.h"
#include "battle/player/PlayerCtrl.h"
#include "engine/base/Log.h"
#include "engine/base/Rect.h"
#include "engine/base/Strings.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/TmpText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace app {

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::input::TouchEvent;

constexpr std::string_view kSpaces = " \t\r\v\f";

bool IsSpace(char c)
{
    return kSpaces.find(c) != std::string_view::npos;
}

std::string_view Trim(std::string_view s)
{
    const size_t first = s.find_first_not_of(kSpaces);
    return first == std::string_view::npos ? std::string_view()
                                           : s.substr(first, s.find_last_not_of(kSpaces) - first + 1);
}

bool Same(std::string_view a, std::string_view b)
{
    return engine::ToLowerInvariant(a) == engine::ToLowerInvariant(b);
}

template <class T> bool ParseNumber(std::string_view text, T& out)
{
    // An empty text is not a number either: from_chars refuses it.
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, out);
    return error == std::errc() && end == last;
}

std::string Quote(std::string_view s)
{
    return std::string(1, '\'').append(s).append(1, '\'');
}

std::string Pixels(Vector2 p)
{
    std::ostringstream out;
    out << '(' << std::lround(p.x) << ", " << std::lround(p.y) << ')';
    return out.str();
}

/// The words of a line: spaces part them; a word in double quotes keeps its spaces, with \" and \\ inside.
class Words
{
public:
    explicit Words(std::string_view text) : rest_(text) {}

    /// The next word; false at the end or (with `error` set) on an unclosed quote.
    bool Next(std::string& word, std::string& error)
    {
        rest_ = Trim(rest_);
        word.clear();
        quoted_ = false;
        if (rest_.empty()) {
            return false;
        }
        if (rest_.front() != '"') {
            size_t end = 0;
            while (end < rest_.size() && !IsSpace(rest_[end])) {
                ++end;
            }
            word = std::string(rest_.substr(0, end));
            rest_.remove_prefix(end);
            return true;
        }
        quoted_ = true;
        for (size_t i = 1; i < rest_.size(); ++i) {
            const char c = rest_[i];
            if (c == '\\' && i + 1 < rest_.size() && (rest_[i + 1] == '"' || rest_[i + 1] == '\\')) {
                word += rest_[++i];
            } else if (c == '"') {
                rest_.remove_prefix(i + 1);
                return true;
            } else {
                word += c;
            }
        }
        error = "the quote is not closed";
        return false;
    }
    bool WasQuoted() const { return quoted_; }
    /// The rest of the line, trimmed.
    std::string_view Rest() const { return Trim(rest_); }

private:
    std::string_view rest_;
    bool quoted_ = false;
};

/// The line without its comment: `#` outside double quotes.
std::string_view WithoutComment(std::string_view line)
{
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && quoted) {
            ++i;
        } else if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == '#' && !quoted) {
            return line.substr(0, i);
        }
    }
    return line;
}

template <class F> void ForEachRoot(F&& fn)
{
    engine::SceneManager& scenes = engine::Runtime::Current().Scenes();
    for (int i = 0; i < scenes.SceneCount(); ++i) {
        for (GameObject* root : scenes.GetSceneAt(i)->GetRootGameObjects()) {
            fn(root);
        }
    }
    for (GameObject* root : scenes.PersistentScene()->GetRootGameObjects()) {
        fn(root);
    }
}

bool NameMatches(const std::string& name, std::string_view wanted)
{
    constexpr std::string_view kClone = "(Clone)";
    if (name == wanted) {
        return true;
    }
    return name.size() == wanted.size() + kClone.size() && name.compare(0, wanted.size(), wanted) == 0 &&
           name.compare(wanted.size(), kClone.size(), kClone) == 0;
}

void Collect(GameObject* object, const std::vector<std::string_view>& names, size_t at, bool anyDepth,
             std::vector<GameObject*>& out)
{
    if (NameMatches(object->Name(), names[at])) {
        if (at + 1 == names.size()) {
            out.push_back(object);
        } else {
            for (int i = 0; i < object->ChildCount(); ++i) {
                Collect(object->Child(i), names, at + 1, false, out);
            }
        }
    }
    if (anyDepth) {
        for (int i = 0; i < object->ChildCount(); ++i) {
            Collect(object->Child(i), names, at, true, out);
        }
    }
}

GameObject* FirstActive(const std::vector<GameObject*>& objects)
{
    for (GameObject* object : objects) {
        if (object->ActiveInHierarchy()) {
            return object;
        }
    }
    return nullptr;
}

/// The text of an object: its own text component's, else that of the first one below it.
std::optional<std::string> TextOf(const GameObject* object)
{
    if (auto* text = object->GetComponent<engine::Text>()) {
        return text->GetText();
    }
    if (auto* text = object->GetComponent<engine::TmpText>()) {
        return text->GetText();
    }
    if (auto* text = object->GetComponentInChildren<engine::Text>(true)) {
        return text->GetText();
    }
    if (auto* text = object->GetComponentInChildren<engine::TmpText>(true)) {
        return text->GetText();
    }
    return std::nullopt;
}

/// Where a 3D object is aimed at: the middle of its collider where it has one (a head's sphere sits above the head
/// bone's joint), else its position.
engine::Vector3 AimPoint(const GameObject* object)
{
    if (const auto* collider = object->GetComponent<engine::Collider>()) {
        const engine::Bounds bounds = collider->GetBounds();
        if (bounds.extents.SqrMagnitude() > 0.0f) {
            return bounds.center;
        }
    }
    return object->GetTransform()->Position();
}

/// Whether a shot from the main camera at a 3D object would reach it, as a player sees it: no wall or roof in
/// between (a part of the same body in front counts as reaching it). UI marks are always in sight.
bool InLineOfSight(const GameObject* object)
{
    const engine::Camera* camera = engine::Camera::Main();
    if (object->GetRectTransform() != nullptr || camera == nullptr) {
        return true;
    }
    // What stands this close to the aimed point is taken for the target's own body.
    constexpr float kSameBody = 0.6f;
    const engine::Vector3 from = camera->GetTransform()->Position();
    const engine::Vector3 to = AimPoint(object);
    const engine::Vector3 way = to - from;
    const float distance = way.Magnitude();
    engine::RaycastHit hit;
    if (distance <= kSameBody || !engine::Physics::Raycast(from, way / distance, hit, distance)) {
        return true;
    }
    const engine::Collider* struck = hit.collider.Get();
    return (struck != nullptr && struck->GetGameObject() == object) ||
           engine::Vector3::Distance(hit.point, to) <= kSameBody;
}

/// Whether a path names objects, and whether one of them is active.
struct PathState
{
    bool exists = false;
    bool active = false;
};

PathState ReadState(const std::string& path)
{
    const std::vector<GameObject*> matches = FindScriptObjects(path);
    return {!matches.empty(), FirstActive(matches) != nullptr};
}

/// The same for the active objects that carry a tag (the engine finds no inactive one).
PathState ReadTagState(const std::string& tag)
{
    const bool any = !GameObject::FindGameObjectsWithTag(tag).empty();
    return {any, any};
}

template <class State> bool Holds(PathState now, State wanted)
{
    return wanted == State::Gone ? !now.exists : wanted == State::Active ? now.active : now.exists && !now.active;
}

template <class State> const char* StateName(State state)
{
    return state == State::Gone ? "gone" : state == State::Active ? "active" : "inactive";
}

std::string Describe(PathState now)
{
    return !now.exists ? "there is no such object" : now.active ? "it is active" : "it is inactive";
}

/// The battle as a player sees it: whether there is a fight, and how the weapon in hand fires.
app::ScriptRunner::FightView BattleFightView()
{
    app::ScriptRunner::FightView view;
    const Tarnwood::PlayerCharacterController* player = Tarnwood::PlayerCtrl::Instance().Player();
    if (player == nullptr || !player->Alive() || !player->EnableInput || player->Success) {
        return view;
    }
    using Tarnwood::PlayerBehaviorState;
    const PlayerBehaviorState state = player->CurrentState();
    view.canFight = state != PlayerBehaviorState::Run && state != PlayerBehaviorState::Die &&
                    state != PlayerBehaviorState::Jump && state != PlayerBehaviorState::WaitForEnvAction &&
                    state != PlayerBehaviorState::Inspect && state != PlayerBehaviorState::None;
    view.firesOnRelease = player->ShootMode() == Tarnwood::TriggerShootMode::Release;
    view.ready = (state == PlayerBehaviorState::Idle || state == PlayerBehaviorState::Aim) &&
                 player->MirrorState() == Tarnwood::MirrorState::Opened;
    view.marked = player->Aimed;
    return view;
}

/// The share of the error a turn's step drags, and the most it drags in a frame (pixels).
constexpr float kDamping = 0.6f;
constexpr float kMaxStep = 60.0f;
/// Pixels from the crosshair at which a fight's view stops following its target.
constexpr float kSettled = 0.5f;

/// The crosshair: the centre of the main camera's view.
std::optional<Vector2> Crosshair()
{
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        return std::nullopt;
    }
    const engine::Vector3 centre = camera->ViewportToScreenPoint(engine::Vector3(0.5f, 0.5f, 1.0f));
    return Vector2(centre.x, centre.y);
}

} // namespace

std::vector<GameObject*> FindScriptObjects(std::string_view path)
{
    bool anyDepth = false;
    if (path.substr(0, 3) == "**/") {
        anyDepth = true;
        path.remove_prefix(3);
    }
    std::vector<std::string_view> names;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        names.push_back(path.substr(0, slash));
        path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
    }
    std::vector<GameObject*> out;
    if (names.empty() || std::any_of(names.begin(), names.end(), [](std::string_view n) { return n.empty(); })) {
        return out;
    }
    ForEachRoot([&](GameObject* root) { Collect(root, names, 0, anyDepth, out); });
    return out;
}

std::optional<Vector2> ScreenPointOf(const GameObject* object)
{
    if (const engine::RectTransform* rect = object->GetRectTransform()) {
        if (auto* canvas = object->GetComponentInParent<engine::Canvas>(true)) {
            const engine::Canvas* root = canvas->RootCanvas() != nullptr ? canvas->RootCanvas() : canvas;
            const engine::Camera* camera = root->EventCamera();
            std::array<engine::Vector3, 4> corners;
            rect->GetWorldCorners(corners);
            Vector2 sum;
            for (const engine::Vector3& corner : corners) {
                sum = sum + engine::RectTransformUtility::WorldToScreenPoint(camera, corner);
            }
            return sum * 0.25f;
        }
    }
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        return std::nullopt;
    }
    const engine::Vector3 p = camera->WorldToScreenPoint(AimPoint(object));
    if (!(p.z > 0.0f)) {
        return std::nullopt;
    }
    return Vector2(p.x, p.y);
}

bool ScriptRunner::Load(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::Error("Input script " + Quote(file.string()) + " cannot be read");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    LoadText(text.str(), file.string());
    return true;
}

void ScriptRunner::LoadText(std::string_view text, std::string_view sourceName)
{
    std::function<FightView()> reader = std::move(fightReader_);
    *this = ScriptRunner();
    fightReader_ = std::move(reader);
    source_ = std::string(sourceName);
    auto readError = [this](int number, const std::string& error) {
        failure_ = source_ + ":" + std::to_string(number) + ": " + error + " (before frame 1)";
        engine::Log::Error(failure_);
    };
    std::vector<size_t> open; // the repeats without their end yet
    int number = 0;
    while (!text.empty() && failure_.empty()) {
        const size_t newline = text.find('\n');
        const std::string_view raw = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        ++number;
        const std::string_view line = Trim(WithoutComment(raw));
        if (line.empty()) {
            continue;
        }
        Line parsed;
        std::string error;
        if (!ParseLine(line, number, parsed, error)) {
            readError(number, error);
            return;
        }
        if (!open.empty() && parsed.timing == Timing::Absolute) {
            readError(number, "a line inside 'repeat' cannot run at a frame (use +N)");
            return;
        }
        if (parsed.op == Op::Repeat) {
            open.push_back(lines_.size());
        } else if (parsed.op == Op::End) {
            if (open.empty()) {
                readError(number, "'end' without 'repeat'");
                return;
            }
            parsed.partner = open.back();
            lines_[open.back()].partner = lines_.size();
            open.pop_back();
        }
        lines_.push_back(std::move(parsed));
    }
    if (failure_.empty() && !open.empty()) {
        readError(lines_[open.back()].number, "the 'repeat' has no 'end'");
    }
}

bool ScriptRunner::ParseLine(std::string_view text, int number, Line& out, std::string& error) const
{
    out.number = number;
    Words words(text);
    std::string word;
    if (!words.Next(word, error)) {
        return false;
    }
    if (!word.empty() && (word.front() == '+' || std::isdigit(static_cast<unsigned char>(word.front())))) {
        const bool relative = word.front() == '+';
        if (!ParseNumber(std::string_view(word).substr(relative ? 1 : 0), out.at) || out.at < (relative ? 0 : 1)) {
            error = relative ? "the frames after " + Quote(word) + " are not a whole number from 0 up"
                             : "the frame " + Quote(word) + " is not a whole number from 1 up";
            return false;
        }
        out.timing = relative ? Timing::Relative : Timing::Absolute;
        if (!words.Next(word, error)) {
            error = error.empty() ? "the line has nothing after its frame" : error;
            return false;
        }
    }
    const std::string command = word;
    std::vector<std::string> args;
    std::vector<bool> quoted;
    if (Same(command, "log")) {
        out.op = Op::Log;
        out.text = std::string(words.Rest());
        return true;
    }
    if (Same(command, "key")) {
        if (!words.Next(word, error)) {
            error = error.empty() ? "a key is 'down' or 'up'" : error;
            return false;
        }
        out.op = Op::Key;
        if (Same(word, "down")) {
            out.down = true;
        } else if (!Same(word, "up")) {
            error = "a key is 'down' or 'up', not " + Quote(word);
            return false;
        }
        const std::string_view name = words.Rest();
        if (name.empty()) {
            error = "the key has no name";
            return false;
        }
        if (!engine::KeyCodeFromName(name, out.key) || out.key == engine::KeyCode::None) {
            error = "there is no key named " + Quote(name);
            return false;
        }
        return true;
    }
    while (words.Next(word, error)) {
        args.push_back(word);
        quoted.push_back(words.WasQuoted());
    }
    if (!error.empty()) {
        return false;
    }
    auto argCount = [&](size_t n, const char* form) {
        if (args.size() != n) {
            error = "expected '" + std::string(form) + "'";
            return false;
        }
        return true;
    };
    auto state = [&](const std::string& w, bool allowGone) {
        if (Same(w, "active")) {
            out.state = State::Active;
        } else if (Same(w, "inactive")) {
            out.state = State::Inactive;
        } else if (allowGone && Same(w, "gone")) {
            out.state = State::Gone;
        } else {
            error = std::string("the state is ") + (allowGone ? "active, inactive or gone" : "active or inactive") +
                    ", not " + Quote(w);
            return false;
        }
        return true;
    };
    auto frames = [&](const std::string& w, int64_t from, int64_t& n) {
        if (!ParseNumber(std::string_view(w), n) || n < from) {
            error = "the frames " + Quote(w) + " are not a whole number from " + std::to_string(from) + " up";
            return false;
        }
        return true;
    };

    if (Same(command, "touch")) {
        out.op = Op::Touch;
        if (!argCount(4, "touch began|moved|stationary|ended|cancelled FINGER X Y")) {
            return false;
        }
        const std::string& action = args[0];
        if (Same(action, "began")) {
            out.touch = TouchEvent::Down;
        } else if (Same(action, "moved")) {
            out.touch = TouchEvent::Move;
        } else if (Same(action, "stationary")) {
            out.stationary = true;
        } else if (Same(action, "ended")) {
            out.touch = TouchEvent::Up;
        } else if (Same(action, "cancelled") || Same(action, "canceled")) {
            out.touch = TouchEvent::Cancel;
        } else {
            error = "a touch is began, moved, stationary, ended or cancelled, not " + Quote(action);
            return false;
        }
        if (!ParseNumber(std::string_view(args[1]), out.finger) || out.finger < 0 || out.finger > 63) {
            error = "the finger " + Quote(args[1]) + " is not a whole number from 0 to 63";
            return false;
        }
        if (!ParseNumber(std::string_view(args[2]), out.x) || !ParseNumber(std::string_view(args[3]), out.y) ||
            !std::isfinite(out.x) || !std::isfinite(out.y)) {
            error = "the position " + Quote(args[2] + " " + args[3]) + " is not two numbers";
            return false;
        }
        return true;
    }
    if (Same(command, "tap") || Same(command, "press") || Same(command, "release")) {
        out.op = Same(command, "tap") ? Op::Tap : Same(command, "press") ? Op::Press : Op::Release;
        if (!argCount(1, (command + " PATH").c_str())) {
            return false;
        }
        out.path = args[0];
        return true;
    }
    if (Same(command, "drag")) {
        out.op = Op::Drag;
        if (!argCount(4, "drag PATH DX DY FRAMES")) {
            return false;
        }
        out.path = args[0];
        if (!ParseNumber(std::string_view(args[1]), out.dx) || !ParseNumber(std::string_view(args[2]), out.dy) ||
            !std::isfinite(out.dx) || !std::isfinite(out.dy)) {
            error = "the distance " + Quote(args[1] + " " + args[2]) + " is not two numbers";
            return false;
        }
        return frames(args[3], 1, out.count);
    }
    if (Same(command, "wait")) {
        if (args.size() == 2 && Same(args[0], "frames") && !quoted[0]) {
            out.op = Op::WaitFrames;
            return frames(args[1], 0, out.count);
        }
        out.op = Op::WaitState;
        out.count = kDefaultWaitFrames;
        if (args.size() != 2 && !(args.size() == 4 && Same(args[2], "max"))) {
            error = "expected 'wait PATH|tag:NAME active|inactive|gone [max N]' or 'wait frames N'";
            return false;
        }
        out.path = args[0];
        if (out.path.rfind("tag:", 0) == 0) {
            out.byTag = true;
            out.path = out.path.substr(4);
            if (out.path.empty()) {
                error = "the wait has no tag";
                return false;
            }
        }
        if (!state(args[1], true)) {
            return false;
        }
        if (out.byTag && out.state == State::Inactive) {
            error = "a tag finds active objects only: wait for it to be active or gone";
            return false;
        }
        return args.size() == 2 || frames(args[3], 1, out.count);
    }
    // The target of an aim or a fight, then its options from `first` on.
    auto aimed = [&](const char* what, size_t first) {
        out.path = args[0];
        if (out.path.rfind("tag:", 0) == 0) {
            out.byTag = true;
            out.path = out.path.substr(4);
        }
        if (out.path.empty()) {
            error = std::string("the ") + what + " has no target";
            return false;
        }
        for (size_t i = first; i + 1 < args.size(); i += 2) {
            if (Same(args[i], "within")) {
                if (!ParseNumber(std::string_view(args[i + 1]), out.within) || !(out.within > 0.0f)) {
                    error = "the radius " + Quote(args[i + 1]) + " is not a number of pixels above 0";
                    return false;
                }
            } else if (Same(args[i], "max")) {
                if (!frames(args[i + 1], 1, out.count)) {
                    return false;
                }
            } else {
                error = "expected 'within R' or 'max N', not " + Quote(args[i]);
                return false;
            }
        }
        return true;
    };
    if (Same(command, "aim")) {
        out.op = Op::Aim;
        out.count = kDefaultAimFrames;
        if (args.empty() || args.size() % 2 == 0) {
            error = "expected 'aim PATH|tag:NAME [within R] [max N]'";
            return false;
        }
        return aimed("aim", 1);
    }
    if (Same(command, "fight")) {
        out.op = Op::Fight;
        out.count = kDefaultFightFrames;
        if (args.size() < 4 || args.size() % 2 != 0 || !Same(args[1], "until")) {
            error = "expected 'fight PATH|tag:NAME until PATH active|inactive|gone [within R] [max N]'";
            return false;
        }
        out.until = args[2];
        return state(args[3], true) && aimed("fight", 4);
    }
    if (Same(command, "print")) {
        out.op = Op::Print;
        if (!argCount(1, "print PATH")) {
            return false;
        }
        out.path = args[0];
        return true;
    }
    if (Same(command, "repeat")) {
        out.op = Op::Repeat;
        if (args.size() == 1) {
            if (!ParseNumber(std::string_view(args[0]), out.count) || out.count < 1) {
                error = "the passes " + Quote(args[0]) + " are not a whole number from 1 up";
                return false;
            }
            return true;
        }
        if (args.size() != 3 || !Same(args[0], "for") || !(Same(args[2], "minutes") || Same(args[2], "minute"))) {
            error = "expected 'repeat N' or 'repeat for M minutes'";
            return false;
        }
        if (!ParseNumber(std::string_view(args[1]), out.minutes) || !std::isfinite(out.minutes) ||
            !(out.minutes > 0.0)) {
            error = "the minutes " + Quote(args[1]) + " are not a number above 0";
            return false;
        }
        return true;
    }
    if (Same(command, "end") || Same(command, "stats")) {
        out.op = Same(command, "end") ? Op::End : Op::Stats;
        if (out.op == Op::End && out.timing != Timing::Next) {
            error = "'end' runs after the line before it, at no frame of its own";
            return false;
        }
        return argCount(0, command.c_str());
    }
    if (Same(command, "expect")) {
        if (args.size() == 3 && Same(args[1], "text")) {
            if (!quoted[2]) {
                error = "the expected text goes in double quotes";
                return false;
            }
            out.op = Op::ExpectText;
            out.path = args[0];
            out.text = args[2];
            return true;
        }
        out.op = Op::ExpectState;
        if (!argCount(2, "expect PATH active|inactive' or 'expect PATH text \"...\"")) {
            return false;
        }
        out.path = args[0];
        return state(args[1], false);
    }
    if (Same(command, "shot")) {
        out.op = Op::Shot;
        if (!argCount(1, "shot FILE")) {
            return false;
        }
        out.text = args[0];
        return true;
    }
    if (Same(command, "quit") || Same(command, "exit-now")) {
        out.op = Same(command, "quit") ? Op::Quit : Op::ExitNow;
        return argCount(0, command.c_str());
    }
    error = "there is no script line " + Quote(command);
    return false;
}

std::string ScriptRunner::Position() const
{
    if (index_ >= lines_.size()) {
        return source_ + ": the end";
    }
    return source_ + ":" + std::to_string(lines_[index_].number);
}

void ScriptRunner::FailUnfinished(int64_t frame)
{
    if (Failed() || Finished()) {
        return;
    }
    Fail(lines_[index_].number, frame, "the run ended before the script did (--frames)");
}

std::vector<std::filesystem::path> ScriptRunner::TakeShots()
{
    return std::exchange(shots_, {});
}

bool ScriptRunner::Fail(int line, int64_t frame, const std::string& what)
{
    failure_ = source_ + ":" + std::to_string(line) + ": " + what + " (frame " + std::to_string(frame) + ")";
    engine::Log::Error(failure_);
    return false;
}

void ScriptRunner::Apply(int64_t frame)
{
    // Lines that loop without ever waiting a frame would hold the game in this one.
    constexpr int64_t kMaxLinesInAFrame = 1'000'000;
    int64_t run = 0;
    while (!Failed() && !Finished()) {
        if (++run > kMaxLinesInAFrame) {
            Fail(lines_[index_].number, frame,
                 "the script ran " + std::to_string(kMaxLinesInAFrame) +
                     " lines in one frame: a repeat that never "
                     "waits a frame");
            return;
        }
        const Line& line = lines_[index_];
        if (!started_) {
            int64_t due = ready_;
            if (line.timing == Timing::Absolute) {
                if (line.at < ready_) {
                    Fail(line.number, frame,
                         "the line is for frame " + std::to_string(line.at) +
                             ", but the line before it was done at frame " + std::to_string(ready_));
                    return;
                }
                due = line.at;
            } else if (line.timing == Timing::Relative) {
                due = ready_ + line.at;
            }
            if (due > frame) {
                return;
            }
            started_ = true;
            progress_ = Progress();
            progress_.start = frame;
        }
        const Step step = Run(line, frame);
        if (step != Step::Done) {
            return; // running on next frame, or failed
        }
        started_ = false;
        ready_ = frame;
        index_ = jump_.value_or(index_ + 1);
        jump_.reset();
        if (line.op == Op::Shot) {
            return; // the picture is of this frame as the lines before left it: the next line acts in the next
        }
    }
}

int ScriptRunner::FreeFinger() const
{
    int finger = 0;
    while (fingers_.count(finger) != 0) {
        ++finger;
    }
    return finger;
}

void ScriptRunner::Feed(int finger, TouchEvent event, Vector2 at)
{
    engine::input::FeedTouch(finger, event, at.x, at.y);
    if (event == TouchEvent::Up || event == TouchEvent::Cancel) {
        fingers_.erase(finger);
        pressed_.erase(std::remove(pressed_.begin(), pressed_.end(), finger), pressed_.end());
    } else {
        fingers_[finger] = at;
    }
}

bool ScriptRunner::TouchPoint(const Line& line, int64_t frame, Vector2& point)
{
    const std::vector<GameObject*> matches = FindScriptObjects(line.path);
    if (matches.empty()) {
        return Fail(line.number, frame, "no object " + Quote(line.path));
    }
    GameObject* object = FirstActive(matches);
    if (object == nullptr) {
        return Fail(line.number, frame, Quote(line.path) + " is inactive");
    }
    const std::optional<Vector2> at = ScreenPointOf(object);
    if (!at) {
        return Fail(line.number, frame, Quote(line.path) + " is not in view");
    }
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    if (at->x < 0.0f || at->y < 0.0f || at->x > width || at->y > height) {
        return Fail(line.number, frame, Quote(line.path) + " is off the screen at " + Pixels(*at));
    }
    point = *at;
    return true;
}

ScriptRunner::Step ScriptRunner::Run(const Line& line, int64_t frame)
{
    switch (line.op) {
    case Op::Touch:
        return RunTouch(line, frame);
    case Op::Key:
        engine::input::FeedKey(line.key, line.down);
        return Step::Done;
    case Op::Tap:
    case Op::Press:
    case Op::Release:
    case Op::Drag:
        return RunNamedTouch(line, frame);
    case Op::Aim:
        return RunAim(line, frame);
    case Op::WaitFrames:
        return frame >= progress_.start + line.count ? Step::Done : Step::Running;
    case Op::Fight:
        return RunFight(line, frame);
    case Op::Repeat:
        return RunRepeat(line);
    case Op::End:
        ++loops_[line.partner].passes;
        fromEnd_ = true;
        jump_ = line.partner;
        return Step::Done;
    case Op::WaitState:
    case Op::ExpectState: {
        const PathState now = line.byTag ? ReadTagState(line.path) : ReadState(line.path);
        if (Holds(now, line.state)) {
            return Step::Done;
        }
        const char* wanted = StateName(line.state);
        if (line.op == Op::ExpectState) {
            if (!now.exists) {
                Fail(line.number, frame, "no object " + Quote(line.path));
            } else {
                Fail(line.number, frame, "expected " + Quote(line.path) + " " + wanted + ", but " + Describe(now));
            }
            return Step::Failed;
        }
        if (frame - progress_.start >= line.count) {
            Fail(line.number, frame,
                 "waited " + std::to_string(line.count) + " frames for " +
                     (line.byTag ? "tag:" + line.path : Quote(line.path)) + " to be " + wanted + ", but " +
                     Describe(now));
            return Step::Failed;
        }
        return Step::Running;
    }
    case Op::ExpectText:
    case Op::Print: {
        const std::vector<GameObject*> matches = FindScriptObjects(line.path);
        if (matches.empty()) {
            Fail(line.number, frame, "no object " + Quote(line.path));
            return Step::Failed;
        }
        GameObject* object = FirstActive(matches) != nullptr ? FirstActive(matches) : matches.front();
        const std::optional<std::string> text = TextOf(object);
        if (!text) {
            Fail(line.number, frame, Quote(line.path) + " shows no text");
            return Step::Failed;
        }
        if (line.op == Op::Print) {
            engine::Log::Info(source_ + ":" + std::to_string(line.number) + ": " + line.path + " = \"" + *text + "\"");
            return Step::Done;
        }
        if (*text != line.text) {
            Fail(line.number, frame,
                 "expected " + Quote(line.path) + " to read \"" + line.text + "\", but it reads \"" + *text + "\"");
            return Step::Failed;
        }
        return Step::Done;
    }
    case Op::Shot:
        shots_.push_back(line.text);
        return Step::Done;
    case Op::Log:
        engine::Log::Info(source_ + ":" + std::to_string(line.number) + ": " + line.text + " (frame " +
                          std::to_string(frame) + ")");
        return Step::Done;
    case Op::Stats:
        engine::Log::Info(source_ + ":" + std::to_string(line.number) + ": " + RunStats::Read(frame).Line());
        return Step::Done;
    case Op::Quit:
        engine::Application::Quit();
        ended_ = true;
        return Step::Done;
    case Op::ExitNow:
        exitNow_ = true;
        ended_ = true;
        return Step::Done;
    }
    return Step::Done;
}

ScriptRunner::Step ScriptRunner::RunTouch(const Line& line, int64_t frame)
{
    const auto it = fingers_.find(line.finger);
    const std::string finger = "finger " + std::to_string(line.finger);
    if (!line.stationary && line.touch == TouchEvent::Down) {
        if (it != fingers_.end()) {
            Fail(line.number, frame, finger + " is already down");
            return Step::Failed;
        }
    } else if (it == fingers_.end()) {
        Fail(line.number, frame, finger + " is not down");
        return Step::Failed;
    }
    if (line.stationary) {
        if (it->second.x != line.x || it->second.y != line.y) {
            engine::Log::Warning(source_ + ":" + std::to_string(line.number) + ": " + finger + " is at " +
                                 Pixels(it->second) + ", not " + Pixels(Vector2(line.x, line.y)) +
                                 "; it stays where it is");
        }
        return Step::Done;
    }
    Feed(line.finger, line.touch, Vector2(line.x, line.y));
    return Step::Done;
}

ScriptRunner::Step ScriptRunner::RunNamedTouch(const Line& line, int64_t frame)
{
    Progress& p = progress_;
    const int64_t step = frame - p.start;
    if (step == 0) {
        if (!TouchPoint(line, frame, p.from)) {
            return Step::Failed;
        }
        if (line.op == Op::Release) {
            if (pressed_.empty()) {
                Fail(line.number, frame, "no finger is held by 'press'");
                return Step::Failed;
            }
            Feed(pressed_.back(), TouchEvent::Up, p.from);
            return Step::Running;
        }
        p.finger = FreeFinger();
        Feed(p.finger, TouchEvent::Down, p.from);
        if (line.op == Op::Press) {
            pressed_.push_back(p.finger);
        }
        p.to = p.from + Vector2(line.dx, line.dy);
        return Step::Running;
    }
    switch (line.op) {
    case Op::Tap:
        if (step == 1) {
            Feed(p.finger, TouchEvent::Up, p.from);
            return Step::Running;
        }
        return Step::Done;
    case Op::Drag:
        if (step <= line.count) {
            const float t = static_cast<float>(step) / static_cast<float>(line.count);
            Feed(p.finger, TouchEvent::Move, p.from + (p.to - p.from) * t);
            return Step::Running;
        }
        if (step == line.count + 1) {
            Feed(p.finger, TouchEvent::Up, p.to);
            return Step::Running;
        }
        return Step::Done;
    default: // press and release: done the frame after their touch
        return Step::Done;
    }
}

ScriptRunner::Sighting ScriptRunner::Sight(const Line& line, Vector2 crosshair,
                                           const std::map<const GameObject*, int64_t>* passedOver, int64_t frame) const
{
    Sighting sighting;
    Sighting passed; // the nearest of those passed over
    const std::vector<GameObject*> matches =
        line.byTag ? GameObject::FindGameObjectsWithTag(line.path) : FindScriptObjects(line.path);
    for (GameObject* object : matches) {
        if (!object->ActiveInHierarchy()) {
            continue;
        }
        sighting.anyActive = true;
        const std::optional<Vector2> at = ScreenPointOf(object); // a UI mark where it shows, a 3D point in view
        if (!at || (passedOver != nullptr && !InLineOfSight(object))) {
            continue; // a fight shoots at what it can see
        }
        bool over = false;
        if (passedOver != nullptr) {
            const auto it = passedOver->find(object);
            over = it != passedOver->end() && it->second > frame;
        }
        Sighting& best = over ? passed : sighting;
        if (!best.point || Vector2::Distance(*at, crosshair) < Vector2::Distance(*best.point, crosshair)) {
            best.point = at;
            best.object = object;
        }
    }
    if (!sighting.point) {
        sighting.point = passed.point;
        sighting.object = passed.object;
    }
    return sighting;
}

bool ScriptRunner::HoldFinger(Vector2 error, bool pressedToo)
{
    Progress& p = progress_;
    if (p.finger >= 0 && fingers_.count(p.finger) != 0) {
        return true;
    }
    if (pressedToo && !pressed_.empty()) {
        p.finger = pressed_.back();
        p.ownFinger = false;
        return true;
    }
    // Down where the drag the view's response asks for ends near the centre, so that it rarely meets the screen's
    // edge (lifting there shoots a weapon that fires on release); within the middle of the screen, away from the
    // buttons along its edges.
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    const Vector2 travel(error.x * kDamping / p.gain.x, error.y * kDamping / p.gain.y);
    const Vector2 down(std::clamp(width * 0.5f - travel.x, width * 0.1f, width * 0.9f),
                       std::clamp(height * 0.5f - travel.y, height * 0.3f, height * 0.7f));
    p.finger = FreeFinger();
    p.ownFinger = true;
    Feed(p.finger, TouchEvent::Down, down);
    p.lastError = error;
    p.lastMove = Vector2();
    return false;
}

void ScriptRunner::LiftOwnFinger()
{
    Progress& p = progress_;
    if (p.ownFinger && p.finger >= 0 && fingers_.count(p.finger) != 0) {
        Feed(p.finger, TouchEvent::Up, fingers_[p.finger]);
    }
    p.finger = -1;
    p.lastMove = Vector2();
}

void ScriptRunner::Turn(Vector2 error, bool seen)
{
    Progress& p = progress_;
    // How far the target moved for the finger's last move gives the view's response, axis by axis.
    for (int axis = 0; axis < 2; ++axis) {
        const float moved = axis == 0 ? p.lastMove.x : p.lastMove.y;
        const float change = axis == 0 ? error.x - p.lastError.x : error.y - p.lastError.y;
        float& gain = axis == 0 ? p.gain.x : p.gain.y;
        if (seen && std::fabs(moved) >= 2.0f) {
            float observed = -change / moved;
            if (std::fabs(observed) >= 0.05f) {
                observed = std::clamp(observed, -20.0f, 20.0f);
                gain = (observed > 0.0f) == (gain > 0.0f) ? 0.5f * gain + 0.5f * observed : observed;
            }
        }
    }
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    Vector2 move(std::clamp(error.x * kDamping / p.gain.x, -kMaxStep, kMaxStep),
                 std::clamp(error.y * kDamping / p.gain.y, -kMaxStep, kMaxStep));
    const Vector2 at = fingers_[p.finger];
    Vector2 next(std::clamp(at.x + move.x, 1.0f, width - 1.0f), std::clamp(at.y + move.y, 1.0f, height - 1.0f));
    p.lastError = error;
    if (move.Magnitude() >= 0.5f && (next - at).Magnitude() < 0.5f && p.ownFinger) {
        // At the screen's edge: the own finger is put down again.
        LiftOwnFinger();
        return;
    }
    Feed(p.finger, TouchEvent::Move, next);
    p.lastMove = next - at;
}

ScriptRunner::Step ScriptRunner::RunAim(const Line& line, int64_t frame)
{
    Progress& p = progress_;
    const std::optional<Vector2> crosshair = Crosshair();
    if (!crosshair) {
        Fail(line.number, frame, "there is no main camera to aim with");
        return Step::Failed;
    }
    if (p.phase == 2) {
        return Step::Done; // the own finger was lifted in the frame before
    }
    const Sighting sighting = Sight(line, *crosshair);
    const std::string name = line.byTag ? "tag:" + line.path : Quote(line.path);
    if (!sighting.anyActive) {
        Fail(line.number, frame, "nothing to aim at: no active object " + name);
        return Step::Failed;
    }
    // Behind the camera: turn sideways at full speed.
    const Vector2 error =
        sighting.point ? *sighting.point - *crosshair : Vector2(static_cast<float>(engine::Screen::Width()), 0.0f);
    const float distance = error.Magnitude();
    // A finger held by `press` turns the view and stays down; else the aim puts its own down (also when it is aimed
    // already: lifting it is the shot of a weapon that fires on release).
    if (!HoldFinger(error, true)) {
        return Step::Running;
    }
    if (sighting.point && distance <= line.within) {
        if (p.ownFinger) {
            LiftOwnFinger();
            p.phase = 2;
            return Step::Running;
        }
        return Step::Done;
    }
    if (frame - p.start >= line.count) {
        Fail(line.number, frame,
             sighting.point
                 ? "aimed " + std::to_string(line.count) + " frames at " + name + ", still " +
                       std::to_string(std::lround(distance)) + " px from the crosshair"
                 : "aimed " + std::to_string(line.count) + " frames at " + name + ", still behind the camera");
        return Step::Failed;
    }
    Turn(error, sighting.point.has_value());
    return Step::Running;
}

ScriptRunner::Step ScriptRunner::RunFight(const Line& line, int64_t frame)
{
    Progress& p = progress_;
    if (p.phase == 2) {
        return Step::Done; // the own finger was lifted in the frame before
    }
    if (frame == p.start && !pressed_.empty()) {
        Fail(line.number, frame, "a finger is held by 'press': release it before the fight");
        return Step::Failed;
    }
    const PathState now = ReadState(line.until);
    if (Holds(now, line.state)) {
        if (p.finger >= 0) {
            LiftOwnFinger();
            p.phase = 2;
            return Step::Running;
        }
        return Step::Done;
    }
    if (frame - p.start >= line.count) {
        Fail(line.number, frame,
             "fought " + std::to_string(line.count) + " frames until " + Quote(line.until) + " is " +
                 StateName(line.state) + ", but " + Describe(now));
        return Step::Failed;
    }
    const FightView view = fightReader_ ? fightReader_() : BattleFightView();
    const std::optional<Vector2> crosshair = Crosshair();
    std::erase_if(p.passedOver, [frame](const auto& entry) { return entry.second <= frame; });
    const Sighting sighting = view.canFight && crosshair ? Sight(line, *crosshair, &p.passedOver, frame) : Sighting();
    // After a shot on release the finger stays up until the weapon has taken it (it is no longer drawn), a second
    // at most.
    constexpr int64_t kShotFrames = 30;
    if (p.loosed > 0 && (!view.ready || frame - p.loosed >= kShotFrames)) {
        p.loosed = 0;
    }
    const bool shooting = p.loosed > 0;
    if (!sighting.point || shooting) {
        LiftOwnFinger(); // nothing to shoot at now: wait with the finger up
        return Step::Running;
    }
    const Vector2 error = *sighting.point - *crosshair;
    if (sighting.object != p.target) {
        p.target = sighting.object; // another target: the last move says nothing of the view's response
        p.lastMove = Vector2();
        p.lastError = error;
    }
    if (!HoldFinger(error, false)) {
        return Step::Running; // pressed now: it draws a weapon that fires on release
    }
    // A weapon firing while held fires only at a target the crosshair marks (one in reach): on another for a while,
    // the fight passes it over for a few seconds, as a player turns to the next.
    constexpr int64_t kUnmarkedFrames = 20;
    constexpr int64_t kPassOverFrames = 150;
    if (!view.firesOnRelease && error.Magnitude() <= line.within && !view.marked) {
        if (p.unmarkedSince == 0) {
            p.unmarkedSince = frame;
        } else if (frame - p.unmarkedSince >= kUnmarkedFrames) {
            p.passedOver[sighting.object] = frame + kPassOverFrames;
            p.unmarkedSince = 0;
        }
    } else {
        p.unmarkedSince = 0;
    }
    if (view.firesOnRelease && view.ready && error.Magnitude() <= line.within) {
        LiftOwnFinger(); // the shot
        p.loosed = frame;
        return Step::Running;
    }
    // On the way, while drawing, and while a weapon that fires while held fires: the view follows the target.
    if (error.Magnitude() > kSettled) {
        Turn(error, true);
    } else {
        p.lastMove = Vector2(); // held still: the next step learns nothing from this one
        p.lastError = error;
    }
    return Step::Running;
}

ScriptRunner::Step ScriptRunner::RunRepeat(const Line& line)
{
    const auto now = std::chrono::steady_clock::now();
    Loop& loop = loops_[index_];
    if (!fromEnd_) {
        loop = Loop{0, now};
    }
    fromEnd_ = false;
    const bool again = line.minutes > 0.0
                           ? std::chrono::duration<double, std::ratio<60>>(now - loop.start).count() < line.minutes
                           : loop.passes < line.count;
    if (!again) {
        loops_.erase(index_);
        jump_ = line.partner + 1;
    }
    return Step::Done;
}

} // namespace app
