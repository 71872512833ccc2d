#pragma once

#include "engine/base/Color.h"
#include "engine/render/RenderTypes.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Material;
class Mesh;
class RenderTexture;
class Texture;
class Texture2D;

/// The camera a device draws for: view (world to GL eye space) and projection matrices, and the camera's world
/// position.
struct ViewState
{
    Matrix4x4 view = Matrix4x4::identity;
    Matrix4x4 projection = Matrix4x4::identity;
    Vector3 cameraPosition;
    /// Seconds of game time (for u_Time).
    float time = 0.0f;
};

/// The scene's light: one directional light (if any) and the ambient colour.
struct LightState
{
    bool hasLight = false;
    /// Unit vector from the surface towards the light, in world space.
    Vector3 direction = Vector3::up;
    /// The light's colour times its intensity.
    Color color = Color::black;
    /// Light that reaches every surface.
    Color ambient = Color(0.2f, 0.2f, 0.2f, 1.0f);
};

/// What a graphics device is, as a device report shows it.
struct GraphicsDeviceInfo
{
    /// The device's name ("llvmpipe (LLVM 15.0.6, 256 bits)"; "Null Device" for the null device).
    std::string name;
    /// Who made it ("Mesa"; empty for the null device).
    std::string vendor;
    /// The API and its version as the driver gives them ("OpenGL 4.5 (Core Profile) Mesa 22.3.6"; "null").
    std::string version;
    /// The kind of API: "OpenGLCore", "OpenGLES3" or "Null".
    std::string type;
    /// Identifiers of the device and its vendor (0: the API does not tell).
    int id = 0;
    int vendorId = 0;
    /// Video memory in megabytes (0: the API does not tell).
    int memorySize = 0;
    /// Whether the device is driven from a rendering thread of its own.
    bool multiThreaded = false;
    /// How many colour targets one draw can write.
    int supportedRenderTargetCount = 1;
};

/// The drawing backend: a GL implementation and a null one that draws nothing (headless tests, `--no-render`).
/// The render system drives it; other modules draw through RenderContext instead.
///
/// The null device keeps a CPU image per render target that only clears and copies (Blit) change, so read-back
/// paths (ScreenCapture, Texture2D::ReadPixels) give well-defined pictures without a GPU.
class RenderDevice
{
public:
    virtual ~RenderDevice() = default;

    /// True for the null device.
    virtual bool IsNull() const = 0;
    /// What the device runs on ("OpenGL 4.5 (Mesa llvmpipe)", "null").
    virtual std::string Description() const = 0;
    /// The device's name, vendor, version and type (by default its description and whether it is null).
    virtual GraphicsDeviceInfo Info() const;

    /// Size of the screen target in pixels.
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    /// Follows a change of the window's size.
    virtual void SetScreenSize(int width, int height);

    /// Starts a frame: forgets cached state.
    virtual void BeginFrame() {}
    /// Directs drawing to a target (null: the screen) and a viewport in its pixels; drawing outside the viewport
    /// is clipped.
    virtual void SetTarget(RenderTexture* target, const RectInt& viewport) = 0;
    /// Clears the viewport of the current target.
    virtual void Clear(bool color, bool depth, bool stencil, const Color& clearColor) = 0;
    /// Sets the camera matrices for the draws that follow.
    virtual void SetView(const ViewState& view) = 0;
    /// Sets the light for the draws that follow.
    virtual void SetLighting(const LightState& light) = 0;
    /// Draws one submesh with a material.
    virtual void DrawMesh(const Mesh& mesh, int submesh, const Matrix4x4& objectToWorld, const Material& material) = 0;
    /// Draws triangles of dynamic geometry (indices into `vertices`, three per triangle).
    virtual void DrawDynamic(std::span<const UIVertex> vertices, std::span<const uint32_t> indices,
                             const DynamicDrawSettings& settings) = 0;
    /// Copies `source` over the viewport of `destination` (null: the screen) through a material (null: a plain
    /// copy). The material's shader reads the source as `_MainTex`.
    virtual void Blit(const Texture* source, RenderTexture* destination, const RectInt& viewport,
                      const Material* material) = 0;
    /// Reads a rectangle of a target (null: the screen) as bytes, row by row from the bottom.
    virtual bool ReadPixels(RenderTexture* source, const RectInt& rect, std::vector<Color32>& out) = 0;
    /// Sends a texture's pixels to the device (Texture2D::Apply calls it).
    virtual void UploadTexture(const Texture2D& texture) = 0;
    /// Makes a render target's storage; false on failure (logged).
    virtual bool CreateRenderTexture(RenderTexture& target) = 0;
    /// Shows the finished frame (swaps the window's buffers).
    virtual void Present() {}
    /// Waits until every submitted command has run (benchmarks).
    virtual void Finish() {}

    /// Counters since the last reset.
    RenderStats& Stats() { return stats_; }

protected:
    int screenWidth_ = 540;
    int screenHeight_ = 960;
    RenderStats stats_;
};

/// The device that draws nothing.
std::unique_ptr<RenderDevice> CreateNullRenderDevice();

/// Finds a GL function by name (SDL_GL_GetProcAddress, eglGetProcAddress).
using GlProcLoader = void* (*)(const char* name);

/// How the GL device is set up.
struct GlDeviceOptions
{
    /// The context is OpenGL ES 3.0 (shaders get the "#version 300 es" prefix).
    bool gles = false;
    /// The context has no window: the screen is an off-screen target of the screen's size.
    bool offscreenScreen = false;
    /// Shows a frame (the window's buffer swap); may be empty.
    std::function<void()> present;
};

/// The OpenGL device over a current context; null with `error` set when the context lacks what it needs.
std::unique_ptr<RenderDevice> CreateGlRenderDevice(GlProcLoader loader, const GlDeviceOptions& options,
                                                   std::string& error);

} // namespace engine
