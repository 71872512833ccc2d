/*
 * Loads one scene without a window and saves pictures of it as seen from anchors in its hierarchy.
 * RunLevelview reads the arguments and opens a ViewSession, which sets up the screen size, the
 * OpenGL context, the renderer, the resources and the scene, in that order. Each picture is then
 * described by a Shot and drawn by Render, which moves the dolly, renews the markers and uses a
 * camera made for that one picture. The exit code is 2 for bad arguments and 1 for a failed load
 * or picture, or for errors logged while loading.
 */
#include "tools/levelview/LevelView.h"

#include "engine/base/Log.h"
#include "engine/camera/PathFollower.h"
#include "engine/camera/SmoothPath.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessGl.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Setup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace levelview {

namespace {

// substr cuts to what is there, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// Looks at direct children only and keeps their order in the scene. The numbers in the names are
// not read, so index k in the result is the k-th match and not necessarily the one named k.
std::vector<engine::Transform*> ChildrenStartingWith(engine::Transform* parent, std::string_view prefix)
{
    std::vector<engine::Transform*> out;
    for (int i = 0; i < parent->ChildCount(); ++i) {
        engine::Transform* child = parent->GetChild(i);
        if (StartsWith(child->GetGameObject()->Name(), prefix)) {
            out.push_back(child);
        }
    }
    return out;
}

// Drops the folders: "Scenes/Forest" gives "Forest", and a name without a slash is returned as it
// is.
std::string SceneName(const std::string& scene)
{
    const std::size_t slash = scene.rfind('/');
    return slash == std::string::npos ? scene : scene.substr(slash + 1);
}

/// Lines of the engine's log at error level or above, while a scene loads.
class ErrorLines
{
public:
    explicit ErrorLines(std::ostream& err) : err_(err)
    {
        // The callback holds `this`, so it must be unsubscribed before the object goes, which the
        // destructor does. Errors are counted just for the object's lifetime.
        id_ = engine::Log::Subscribe([this](const engine::LogEntry& entry) {
            if (entry.level >= engine::LogLevel::Error) {
                err_ << "levelview: engine: " << entry.text << "\n";
                ++count_;
            }
        });
    }
    ~ErrorLines() { engine::Log::Unsubscribe(id_); }
    int Count() const { return count_; }

private:
    std::ostream& err_;
    int id_ = -1;
    int count_ = 0;
};

} // namespace

ViewSession::ViewSession(const ViewOptions& options) : options_(options) {}

ViewSession::~ViewSession()
{
    // The runtime is missing if Open gave up before creating it. Otherwise it is shut down and
    // released ahead of the context, from which its render device was made.
    if (runtime_) {
        runtime_->Quit();
    }
    runtime_.reset();
    context_.reset();
    engine::Resources::Clear();
    engine::Screen::Reset();
}

// Each failure prints its reason and returns null; the half-built session is then taken down by
// its destructor. The screen and the resources are shared by the whole process, so one session
// should be open at a time.
std::unique_ptr<ViewSession> ViewSession::Open(const ViewOptions& options, std::ostream& err)
{
    if (!std::filesystem::is_regular_file(options.assets / "Scenes/BuildList.json")) {
        err << "levelview: " << options.assets.string() << " is not a built assets folder (no Scenes/BuildList.json)\n";
        return nullptr;
    }
    std::unique_ptr<ViewSession> session(new ViewSession(options));
    engine::Screen::Reset();
    engine::Screen::SetSize(options.width, options.height);
    std::string error;
    session->context_ = engine::HeadlessGlContext::Create(error);
    if (!session->context_) {
        err << "levelview: no off-screen OpenGL: " << error << "\n";
        return nullptr;
    }
    std::unique_ptr<engine::RenderDevice> device = session->context_->CreateDevice(error);
    if (!device) {
        err << "levelview: no renderer: " << error << "\n";
        return nullptr;
    }
    session->runtime_ = std::make_unique<engine::Runtime>();
    engine::SetupRendering(*session->runtime_, std::move(device));
    // Listening starts before the resources are set up, so that errors from there, from the
    // scene's load and from the first step are all counted.
    ErrorLines errors(err);
    engine::SetupResources(*session->runtime_, options.assets);
    if (!session->runtime_->Scenes().LoadSceneNow(options.scene)) {
        err << "levelview: the scene '" << options.scene << "' could not be loaded\n";
        return nullptr;
    }
    // One frame wakes everything up (the helicopter's dolly finds its place on its track).
    session->runtime_->Step(1.0f / 30.0f);
    // Copied out because the listener ends with this function. A scene that loaded with errors is
    // still returned, and the caller decides what they mean.
    session->loadErrors_ = errors.Count();
    return session;
}

// Lists the pictures without drawing them. File names join scene, stage and stop, as in
// "Forest_Stage_7_Stop_0.png", so the pictures of different stages can share a folder.
std::vector<Shot> ViewSession::EveryStop(const std::filesystem::path& folder) const
{
    std::vector<Shot> shots;
    const std::string scene = SceneName(options_.scene);
    engine::Scene* active = runtime_->Scenes().GetActiveScene();
    for (engine::GameObject* root : active->GetRootGameObjects()) {
        const std::string group = root->Name();
        if (!StartsWith(group, "Stage_")) {
            continue;
        }
        const std::string prefix = scene + "_" + group + "_";
        // This path is the one the level generator writes for a helicopter stage. Such a stage is
        // seen from its seat, and its stops, if it has any, are passed over.
        engine::Transform* seat = root->GetTransform()->Find("Helicopter/Dolly/PlayerRoot");
        if (seat) {
            // Three views along the track: i / 2 gives 0, 0.5 and 1, which are its start, middle
            // and end.
            for (int i = 0; i < 3; ++i) {
                shots.push_back({group + "/Helicopter/Dolly/PlayerRoot", i / 2.0f,
                                 folder / (prefix + "Seat_" + std::to_string(i) + ".png")});
            }
            continue;
        }
        for (engine::Transform* stop : ChildrenStartingWith(root->GetTransform(), "Stop_")) {
            const std::string name = stop->GetGameObject()->Name();
            shots.push_back({group + "/" + name, 0.0f, folder / (prefix + name + ".png")});
        }
    }
    return shots;
}

void ViewSession::ClearMarkers()
{
    if (engine::GameObject* markers = markers_.Get()) {
        // Destroyed at once, because Render takes its picture without stepping the runtime in
        // between and old markers would still show.
        engine::Object::DestroyImmediate(markers);
    }
    markers_ = nullptr;
}

// Marks the enemies of the stage that the anchor belongs to. Old markers go first, so an anchor
// outside any stage is left with none.
void ViewSession::PlaceMarkers(engine::GameObject* anchor)
{
    ClearMarkers();
    // Climbs from the anchor to the stage's object, since the anchor may be a direct child, like a
    // stop, or deeper, like a helicopter's seat.
    engine::Transform* stage = anchor->GetTransform();
    while (stage->Parent() && !StartsWith(stage->GetGameObject()->Name(), "Stage_")) {
        stage = stage->Parent();
    }
    if (!StartsWith(stage->GetGameObject()->Name(), "Stage_")) {
        return;
    }
    // The waves fought at this stop: its own, and on the last stop every wave after it too.
    const std::vector<engine::Transform*> stops = ChildrenStartingWith(stage, "Stop_");
    const std::vector<engine::Transform*> waves = ChildrenStartingWith(stage, "Wave_");
    // The whole range is the default and stays for an anchor that is not a stop, such as a
    // helicopter's seat.
    std::size_t first = 0;
    std::size_t last = waves.size();
    for (std::size_t k = 0; k < stops.size(); ++k) {
        if (stops[k] == anchor->GetTransform()) {
            // With two stops and five waves, the first stop shows wave 0 and the second shows
            // waves 1 to 4. Limiting both ends to the number of waves gives an empty range for a
            // stop that has no wave.
            first = std::min(k, waves.size());
            last = k + 1 == stops.size() ? waves.size() : std::min(k + 1, waves.size());
        }
    }
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Lit"));
    material->SetColor("_Color", engine::Color(0.62f, 0.27f, 0.2f, 1.0f)); // the enemies' warm skin
    engine::GameObject* root = engine::GameObject::Create("PreviewMarkers");
    // Kept before the figures are added below it, so ClearMarkers can remove them all through this
    // one object.
    markers_ = root;
    // `center` is in world space and is the middle of the shape, which is why the callers raise it
    // above the anchor on the ground.
    auto mark = [&](engine::PrimitiveType shape, const engine::Vector3& center, const engine::Vector3& scale) {
        engine::GameObject* m = engine::CreatePrimitive(shape, root->GetTransform());
        m->GetTransform()->SetPosition(center);
        m->GetTransform()->SetLocalScale(scale);
        m->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    };
    if (engine::Transform* boss = stage->Find("Boss")) {
        // The boss stands taller than its minions.
        mark(engine::PrimitiveType::Capsule, boss->Position() + engine::Vector3(0, 1.6f, 0),
             engine::Vector3(1.3f, 1.6f, 1.3f));
    }
    for (std::size_t w = first; w < last; ++w) {
        for (engine::Transform* spawn : ChildrenStartingWith(waves[w], "Spawn_")) {
            // A full-size figure where the enemies appear; a disc on the ground where they end up, which would
            // otherwise fill the view.
            mark(engine::PrimitiveType::Capsule, spawn->Position() + engine::Vector3(0, 0.9f, 0),
                 engine::Vector3(0.55f, 0.9f, 0.55f));
            const std::vector<engine::Transform*> path = ChildrenStartingWith(spawn, "Path_");
            // An enemy that stands still has one path point at its own place, and a disc there
            // would only sit under its figure. The distance allows for rounding; a longer path
            // gets its disc in any case.
            if (path.size() > 1 ||
                (path.size() == 1 && engine::Vector3::Distance(path[0]->Position(), spawn->Position()) > 0.1f)) {
                mark(engine::PrimitiveType::Sphere, path.back()->Position() + engine::Vector3(0, 0.03f, 0),
                     engine::Vector3(0.5f, 0.06f, 0.5f));
            }
        }
    }
}

// Draws one picture and returns it, or prints why not and returns null. It may move the dolly,
// which stays there until a later shot moves it.
std::shared_ptr<engine::Texture2D> ViewSession::Render(const Shot& shot, std::ostream& err)
{
    engine::GameObject* anchor = engine::GameObject::Find(shot.anchor);
    if (!anchor) {
        err << "levelview: no anchor '" << shot.anchor << "' in " << options_.scene << "\n";
        return nullptr;
    }
    // Only an anchor whose parent follows a track is moved. This has to come before the anchor's
    // position and direction are read below, as both change with the dolly.
    if (engine::Transform* dolly = anchor->GetTransform()->Parent()) {
        if (auto* follower = dolly->GetGameObject()->GetComponent<engine::PathFollower>()) {
            if (engine::SmoothPath* track = follower->path.Get()) {
                // `along` is a fraction of the track's length: 0.5 on a track of 120 metres puts
                // the dolly at 60.
                follower->SetCartPosition(track->PathLength() * shot.along);
            }
        }
    }
    if (options_.markers) {
        PlaceMarkers(anchor);
    } else {
        // Takes away markers that an earlier shot may have left.
        ClearMarkers();
    }
    engine::GameObject* eye = engine::GameObject::Create("PreviewCamera");
    engine::Camera* camera = eye->AddComponent<engine::Camera>();
    camera->SetFieldOfView(options_.fieldOfView);
    camera->SetNearClipPlane(0.1f);
    camera->SetFarClipPlane(options_.farClipPlane);
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    const engine::Vector3 forward = anchor->GetTransform()->Forward();
    // The heading on the ground, in degrees (57.29578 is 180 / pi): a forward of (1, 0, 0) gives
    // 90. Any roll of the anchor is dropped, so the picture stays level.
    const float yaw = std::atan2(forward.x, forward.z) * 57.29578f;
    // An anchor that looks down (or up) itself, as a helicopter seat does, is seen its own way.
    const float own = std::asin(std::clamp(-forward.y, -1.0f, 1.0f)) * 57.29578f;
    // Downward is positive: a forward with y = -0.5 gives 30. The clamp above keeps asin from
    // returning NaN when rounding takes y just past 1. Under a tenth of a degree the anchor counts
    // as level and the option's pitch is used.
    const float pitch = std::abs(own) > 0.1f ? own : options_.pitch;
    // The eye height is added straight up in the world, however the anchor itself is tilted.
    eye->GetTransform()->SetPosition(anchor->GetTransform()->Position() + engine::Vector3(0, options_.eyeHeight, 0));
    eye->GetTransform()->SetRotation(engine::Quaternion::Euler(pitch, yaw, 0));
    std::shared_ptr<engine::Texture2D> picture =
        engine::ScreenCapture::CaptureCamera(*camera, options_.width, options_.height);
    // Removed before the result is tested, so no camera is left behind when the capture fails.
    engine::Object::DestroyImmediate(eye);
    if (!picture) {
        err << "levelview: the camera at '" << shot.anchor << "' drew nothing\n";
    }
    return picture;
}

bool ViewSession::Take(const Shot& shot, std::ostream& err)
{
    std::shared_ptr<engine::Texture2D> picture = Render(shot, err);
    if (!picture) {
        return false;
    }
    // The error code is not looked at: if the folder could not be made, saving fails and is
    // reported there.
    std::error_code ec;
    if (shot.file.has_parent_path()) {
        std::filesystem::create_directories(shot.file.parent_path(), ec);
    }
    if (!engine::ScreenCapture::SaveTexture(*picture, shot.file)) {
        err << "levelview: could not write " << shot.file.string() << "\n";
        return false;
    }
    return true;
}

namespace {

/// One picture of many small ones, `columns` to a row, each shrunk by `shrink` (a box filter).
std::shared_ptr<engine::Texture2D> ContactSheet(const std::vector<std::shared_ptr<engine::Texture2D>>& pictures,
                                                int columns, int shrink)
{
    if (pictures.empty()) {
        return nullptr;
    }
    // The cell size comes from the first picture, so the others must be at least as large.
    // Division drops the remainder: a width of 1280 shrunk by 3 gives 426 and leaves out the last
    // two columns of pixels.
    const int cellW = pictures.front()->Width() / shrink;
    const int cellH = pictures.front()->Height() / shrink;
    const int gap = 4;
    // Rounds up: 7 pictures at 6 to a row give (7 + 5) / 6 = 2 rows. With fewer pictures than
    // `columns` the sheet is made only as wide as needed.
    const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    const int cols = std::min(columns, static_cast<int>(pictures.size()));
    // The extra gap closes the far edge, so there is a border on all four sides.
    auto sheet = std::make_shared<engine::Texture2D>(cols * (cellW + gap) + gap, rows * (cellH + gap) + gap,
                                                     engine::TextureFormat::RGB24, false);
    std::vector<engine::Color> fill(static_cast<std::size_t>(sheet->Width() * sheet->Height()),
                                    engine::Color(0.1f, 0.1f, 0.12f, 1.0f));
    sheet->SetPixels(fill);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const engine::Texture2D& p = *pictures[i];
        // Counts from zero: picture 6 of a sheet with 6 columns starts the second row, at column
        // 0.
        const int ox = gap + static_cast<int>(i % static_cast<std::size_t>(columns)) * (cellW + gap);
        // Rows of the sheet count from the bottom: the first picture goes top left.
        const int oy =
            sheet->Height() - (gap + static_cast<int>(i / static_cast<std::size_t>(columns)) * (cellH + gap)) - cellH;
        for (int y = 0; y < cellH; ++y) {
            for (int x = 0; x < cellW; ++x) {
                engine::Color sum(0, 0, 0, 0);
                // Averages a square of source pixels, 9 of them for a shrink of 3, and sets the
                // alpha to opaque.
                for (int dy = 0; dy < shrink; ++dy) {
                    for (int dx = 0; dx < shrink; ++dx) {
                        sum += p.GetPixel(x * shrink + dx, y * shrink + dy);
                    }
                }
                const float n = static_cast<float>(shrink * shrink);
                sheet->SetPixel(ox + x, oy + y, engine::Color(sum.r / n, sum.g / n, sum.b / n, 1.0f));
            }
        }
    }
    sheet->Apply(false);
    return sheet;
}

const char* kUsage =
    "usage: levelview [--assets DIR] [--size WxH] [--fov DEGREES] [--no-markers] SCENE ANCHOR OUT.png\n"
    "       levelview [--assets DIR] [--size WxH] [--fov DEGREES] [--no-markers] --every-stop SCENE FOLDER\n"
    "Looks at a scene of the build from one anchor (\"Stage_7/Stop_0\"), or from every stop of every stage, as the\n"
    "player would see it there; stand-in enemies mark where the stop's waves appear and attack.\n";

} // namespace

int RunLevelview(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    ViewOptions options;
#ifdef LEVELVIEW_DEFAULT_ASSETS
    // A folder fixed when the tool is built; --assets replaces it.
    options.assets = LEVELVIEW_DEFAULT_ASSETS;
#endif
    bool everyStop = false;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Fetches the argument after an option and moves `i` past it, so the loop does not read it
        // again as an option or a name. At the end of the list it prints the usage and returns
        // null.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                err << "levelview: " << a << " needs a value\n" << kUsage;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--assets") {
            const std::string* v = value();
            if (!v) {
                return 2;
            }
            options.assets = *v;
        } else if (a == "--size") {
            const std::string* v = value();
            // The null test must come first, as sscanf reads through the pointer. Both numbers
            // have to be found, so "1280x720" passes and "1280" does not.
            if (!v || std::sscanf(v->c_str(), "%dx%d", &options.width, &options.height) != 2 || options.width < 16 ||
                options.height < 16 || options.width > 4096 || options.height > 4096) {
                err << "levelview: --size is WIDTHxHEIGHT, 16 to 4096 each\n";
                return 2;
            }
        } else if (a == "--fov") {
            const std::string* v = value();
            if (!v || std::sscanf(v->c_str(), "%f", &options.fieldOfView) != 1 || options.fieldOfView < 5 ||
                options.fieldOfView > 150) {
                err << "levelview: --fov is 5 to 150 degrees\n";
                return 2;
            }
        } else if (a == "--no-markers") {
            options.markers = false;
        } else if (a == "--every-stop") {
            everyStop = true;
        } else if (a == "-h" || a == "--help") {
            out << kUsage;
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            err << "levelview: unknown option " << a << "\n" << kUsage;
            return 2;
        } else {
            positional.push_back(a);
        }
    }
    // Checked after the loop because --every-stop may stand before or after the names and changes
    // how many are needed: scene and folder, or scene, anchor and file.
    if (positional.size() != (everyStop ? 2u : 3u)) {
        err << kUsage;
        return 2;
    }
    options.scene = positional[0];
    std::unique_ptr<ViewSession> session = ViewSession::Open(options, err);
    if (!session) {
        return 1;
    }
    std::vector<Shot> shots;
    if (everyStop) {
        shots = session->EveryStop(positional[1]);
    } else {
        // A single picture uses the start of the track when the anchor is a helicopter's seat.
        shots.push_back({positional[1], 0.0f, positional[2]});
    }
    std::vector<std::shared_ptr<engine::Texture2D>> pictures;
    // Stops at the first failure. Pictures saved before it stay on disk, and no overview page is
    // made.
    for (const Shot& shot : shots) {
        std::error_code ec;
        if (shot.file.has_parent_path()) {
            std::filesystem::create_directories(shot.file.parent_path(), ec);
        }
        std::shared_ptr<engine::Texture2D> picture = session->Render(shot, err);
        if (!picture || !engine::ScreenCapture::SaveTexture(*picture, shot.file)) {
            err << "levelview: could not write " << shot.file.string() << "\n";
            return 1;
        }
        // Printed only after the file is saved, so the output lists files that were really
        // written.
        out << shot.file.string() << "\n";
        pictures.push_back(std::move(picture));
    }
    if (everyStop && !pictures.empty()) {
        // Every view of the scene on one page, to look over at a glance.
        const std::filesystem::path sheet = std::filesystem::path(positional[1]) / (SceneName(options.scene) + ".png");
        // Six to a row, each at a third of its size. The sheet is not null here, since the list
        // was tested above.
        if (!engine::ScreenCapture::SaveTexture(*ContactSheet(pictures, 6, 3), sheet)) {
            return 1;
        }
        out << sheet.string() << "\n";
    }
    // Errors logged during loading do not hold back the pictures, but they still make the run
    // count as failed.
    return session->LoadErrors() > 0 ? 1 : 0;
}

} // namespace levelview
