#pragma once

#include "engine/scene/Ref.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
class HeadlessGlContext;
class Runtime;
class Texture2D;
class GameObject;
} // namespace engine

namespace levelview {

/// One picture to take: the view from an anchor of the scene, as the player would see it there.
struct Shot
{
    std::string anchor; ///< scene path of the anchor ("Stage_7/Stop_0", "Stage_8/Helicopter/Dolly/PlayerRoot")
    float along = 0.0f; ///< for a helicopter seat: how far along its track, 0 to 1
    std::filesystem::path file;
};

struct ViewOptions
{
    std::filesystem::path assets; ///< the build's assets folder
    std::string scene;            ///< name in the build list, or "Scenes/<name>"
    int width = 540;
    int height = 960;
    float fieldOfView = 60.0f;
    float eyeHeight = 1.6f;
    float farClipPlane = 400.0f; ///< as far as the battle's camera rig sees
    float pitch = 4.0f;          ///< degrees looking down, from an anchor that does not look up or down itself
    bool markers = true;         ///< stand-in enemies where the waves of the viewed stop appear and attack
};

/// A scene loaded through the engine's own loader, off-screen, ready to be looked at from its anchors.
class ViewSession
{
public:
    /// Loads the scene; null (with the reason in `err`) when the renderer or the scene is missing. Every error
    /// line the engine logs while loading is written to `err` and counted in LoadErrors().
    static std::unique_ptr<ViewSession> Open(const ViewOptions& options, std::ostream& err);
    ~ViewSession();

    /// Error lines logged while the scene loaded.
    int LoadErrors() const { return loadErrors_; }

    /// Every stop of every stage, and the seat at the start, middle and end of each helicopter track, named
    /// "<folder>/<scene>_<group>_<anchor>.png".
    std::vector<Shot> EveryStop(const std::filesystem::path& folder) const;

    /// The picture from a shot's anchor; null (with the reason in `err`) when the anchor is missing.
    std::shared_ptr<engine::Texture2D> Render(const Shot& shot, std::ostream& err);

    /// Renders a shot into its file.
    bool Take(const Shot& shot, std::ostream& err);

private:
    explicit ViewSession(const ViewOptions& options);
    void PlaceMarkers(engine::GameObject* anchor);
    void ClearMarkers();

    ViewOptions options_;
    std::unique_ptr<engine::HeadlessGlContext> context_;
    std::unique_ptr<engine::Runtime> runtime_;
    engine::Ref<engine::GameObject> markers_;
    int loadErrors_ = 0;
};

/// The levelview command; returns the process exit code.
int RunLevelview(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace levelview
