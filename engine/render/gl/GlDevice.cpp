// The OpenGL render device: OpenGL 3.3 core or OpenGL ES 3.0, through the function pointers of GlApi.h.

#include "engine/render/gl/GlApi.h"

#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace engine {

namespace {

using namespace gl;

/// Shared by every GL object of one device; it outlives the device while objects still refer to it, so a
/// later device never mistakes old objects for its own and objects never delete into a destroyed context.
struct GlToken
{
    bool alive = true;
};

struct GlTexture final : DeviceResource
{
    explicit GlTexture(const std::shared_ptr<GlToken>& t) : DeviceResource(t.get()), token(t) {}
    ~GlTexture() override
    {
        if (token->alive && id) {
            glDeleteTextures(1, &id);
        }
    }
    std::shared_ptr<GlToken> token;
    GLuint id = 0;
    uint32_t contentVersion = 0;
    uint32_t samplerVersion = 0;
    bool hasMips = false;
};

struct GlTarget final : DeviceResource
{
    explicit GlTarget(const std::shared_ptr<GlToken>& t) : DeviceResource(t.get()), token(t) {}
    ~GlTarget() override
    {
        if (token->alive) {
            if (fbo) {
                glDeleteFramebuffers(1, &fbo);
            }
            if (color) {
                glDeleteTextures(1, &color);
            }
            if (depth) {
                glDeleteRenderbuffers(1, &depth);
            }
        }
    }
    std::shared_ptr<GlToken> token;
    GLuint fbo = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
    uint32_t storageVersion = 0;
    uint32_t samplerVersion = 0;
};

struct GlMesh final : DeviceResource
{
    explicit GlMesh(const std::shared_ptr<GlToken>& t) : DeviceResource(t.get()), token(t) {}
    ~GlMesh() override
    {
        if (token->alive) {
            if (vao) {
                glDeleteVertexArrays(1, &vao);
            }
            if (vbo) {
                glDeleteBuffers(1, &vbo);
            }
            if (ibo) {
                glDeleteBuffers(1, &ibo);
            }
        }
    }
    std::shared_ptr<GlToken> token;
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint32_t version = 0;
    std::vector<size_t> firstIndex;
    std::vector<GLsizei> indexCount;
};

enum class Builtin
{
    ObjectToWorld,
    NormalMatrix,
    MatrixV,
    MatrixP,
    MatrixVP,
    CameraPosition,
    LightDirection,
    LightColor,
    AmbientColor,
    Time,
    ScreenParams,
    Count
};

constexpr std::array<const char*, static_cast<size_t>(Builtin::Count)> kBuiltinNames = {
    "u_ObjectToWorld",  "u_NormalMatrix", "u_MatrixV",      "u_MatrixP", "u_MatrixVP",    "u_CameraPosition",
    "u_LightDirection", "u_LightColor",   "u_AmbientColor", "u_Time",    "u_ScreenParams"};

struct GlProgram final : DeviceResource
{
    explicit GlProgram(const std::shared_ptr<GlToken>& t) : DeviceResource(t.get()), token(t) {}
    ~GlProgram() override
    {
        if (token->alive && program) {
            glDeleteProgram(program);
        }
    }
    struct Uniform
    {
        std::string name; // the material property it reads
        GLint location = -1;
        GLenum type = 0;
        int unit = -1;   // texture unit of samplers
        bool st = false; // "<texture>_ST": tiling and offset of a texture property
    };
    std::shared_ptr<GlToken> token;
    GLuint program = 0;
    bool failed = false;
    std::array<GLint, static_cast<size_t>(Builtin::Count)> builtins{};
    std::vector<Uniform> uniforms;
    uint64_t viewSerial = 0;
    const Material* lastMaterial = nullptr;
    uint32_t lastMaterialVersion = 0;
    const Texture* lastOverride = nullptr;
    uint64_t lastMaterialSerial = 0;
};

GLenum CompareToGl(CompareFunction f)
{
    switch (f) {
    case CompareFunction::Never:
        return GL_NEVER;
    case CompareFunction::Less:
        return GL_LESS;
    case CompareFunction::Equal:
        return GL_EQUAL;
    case CompareFunction::LessEqual:
        return GL_LEQUAL;
    case CompareFunction::Greater:
        return GL_GREATER;
    case CompareFunction::NotEqual:
        return GL_NOTEQUAL;
    case CompareFunction::GreaterEqual:
        return GL_GEQUAL;
    case CompareFunction::Always:
    case CompareFunction::Disabled:
    default:
        return GL_ALWAYS;
    }
}

GLenum StencilOpToGl(StencilOp op)
{
    switch (op) {
    case StencilOp::Zero:
        return GL_ZERO;
    case StencilOp::Replace:
        return GL_REPLACE;
    case StencilOp::IncrementSaturate:
        return GL_INCR;
    case StencilOp::DecrementSaturate:
        return GL_DECR;
    case StencilOp::Invert:
        return GL_INVERT;
    case StencilOp::IncrementWrap:
        return GL_INCR_WRAP;
    case StencilOp::DecrementWrap:
        return GL_DECR_WRAP;
    case StencilOp::Keep:
    default:
        return GL_KEEP;
    }
}

const char* kCopyVertex = R"(layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_UV;
out vec2 v_UV;
void main()
{
    v_UV = a_UV;
    gl_Position = vec4(a_Position.xy, 0.0, 1.0);
}
)";

const char* kCopyFragment = R"(in vec2 v_UV;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main()
{
    fragColor = texture(_MainTex, v_UV);
}
)";

constexpr GLuint kUnknown = static_cast<GLuint>(-1);

struct MeshVertex
{
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};
static_assert(sizeof(MeshVertex) == 36, "packed mesh vertex");
static_assert(sizeof(UIVertex) == 24, "packed dynamic vertex");

class GlDevice final : public RenderDevice
{
public:
    explicit GlDevice(const GlDeviceOptions& options) : options_(options) {}

    ~GlDevice() override
    {
        screenTarget_.reset();
        if (dynamicVao_) {
            glDeleteVertexArrays(1, &dynamicVao_);
            glDeleteBuffers(1, &dynamicVbo_);
            glDeleteBuffers(1, &dynamicIbo_);
        }
        if (quadVao_) {
            glDeleteVertexArrays(1, &quadVao_);
            glDeleteBuffers(1, &quadVbo_);
            glDeleteBuffers(1, &quadIbo_);
        }
        copyMaterial_.reset();
        uiMaterial_.reset();
        copyShader_.reset();
        token_->alive = false;
    }

    bool Init(std::string& error)
    {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        if (!version) {
            error = "no current OpenGL context";
            return false;
        }
        description_ = std::string(options_.gles ? "OpenGL ES " : "OpenGL ") + version + " (" +
                       (renderer ? renderer : "unknown") + ")";
        const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
        info_.name = renderer ? renderer : "";
        info_.vendor = vendor ? vendor : "";
        // Desktop drivers answer the bare version number, ES drivers begin with "OpenGL ES".
        info_.version = options_.gles ? std::string(version) : "OpenGL " + std::string(version);
        info_.type = options_.gles ? "OpenGLES3" : "OpenGLCore";
        GLint drawBuffers = 1;
        glGetIntegerv(GL_MAX_DRAW_BUFFERS, &drawBuffers);
        info_.supportedRenderTargetCount = drawBuffers > 0 ? drawBuffers : 1;
        GLint major = 0;
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        if (major < 3) {
            error = "OpenGL 3.3 or OpenGL ES 3.0 is needed, the context offers " + std::string(version);
            return false;
        }
        // Clockwise front faces: the engine's space is left-handed.
        glFrontFace(GL_CW);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);

        glGenVertexArrays(1, &dynamicVao_);
        glGenBuffers(1, &dynamicVbo_);
        glGenBuffers(1, &dynamicIbo_);
        glBindVertexArray(dynamicVao_);
        glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo_);
        SetupDynamicLayout();

        const UIVertex quad[4] = {{{-1, -1, 0}, {255, 255, 255, 255}, {0, 0}},
                                  {{1, -1, 0}, {255, 255, 255, 255}, {1, 0}},
                                  {{1, 1, 0}, {255, 255, 255, 255}, {1, 1}},
                                  {{-1, 1, 0}, {255, 255, 255, 255}, {0, 1}}};
        const uint32_t quadIndices[6] = {0, 1, 2, 0, 2, 3};
        glGenVertexArrays(1, &quadVao_);
        glGenBuffers(1, &quadVbo_);
        glGenBuffers(1, &quadIbo_);
        glBindVertexArray(quadVao_);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
        glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(quadIndices), quadIndices, GL_STATIC_DRAW);
        SetupDynamicLayout();
        glBindVertexArray(0);
        // Draws without normals (dynamic geometry) read this constant.
        glVertexAttrib4f(1, 0.0f, 0.0f, -1.0f, 0.0f);

        ShaderRenderState copyState;
        copyState.zWrite = false;
        copyState.zTest = CompareFunction::Always;
        copyState.cull = CullMode::Off;
        copyShader_ = std::make_shared<Shader>("Hidden/BlitCopy", kCopyVertex, kCopyFragment, copyState);
        copyMaterial_ = std::make_shared<Material>(copyShader_);
        InvalidateState();
        GLenum err = glGetError();
        if (err != GL_NO_ERROR) {
            Log::Warning("OpenGL reported error " + std::to_string(err) + " while the renderer started.");
        }
        return true;
    }

    bool IsNull() const override { return false; }
    std::string Description() const override { return description_; }
    GraphicsDeviceInfo Info() const override { return info_; }

    void BeginFrame() override { InvalidateState(); }

    void SetTarget(RenderTexture* target, const RectInt& viewport) override
    {
        GLuint fbo = 0;
        int w = screenWidth_, h = screenHeight_;
        if (target) {
            GlTarget* t = EnsureTarget(*target);
            fbo = t ? t->fbo : 0;
            w = target->Width();
            h = target->Height();
        } else if (options_.offscreenScreen) {
            fbo = EnsureScreenTarget()->fbo;
        }
        RebindFramebuffer(fbo);
        currentTarget_ = target;
        targetWidth_ = w;
        targetHeight_ = h;
        viewport_ = viewport;
        viewport_.ClampToBounds(RectInt(0, 0, w, h));
        glViewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
        SetScissor(viewport_);
        ++viewSerial_;
    }

    void Clear(bool color, bool depth, bool stencil, const Color& clearColor) override
    {
        if (!color && !depth && !stencil) {
            return;
        }
        ++stats_.clears;
        GLbitfield mask = 0;
        if (color) {
            SetColorMask(ColorWriteMask::All);
            glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        if (depth) {
            SetDepthWrite(true);
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        if (stencil) {
            if (stencilWriteMask_ != 0xFF) {
                glStencilMask(0xFF);
                stencilWriteMask_ = 0xFF;
                stencilKnown_ = false;
            }
            glClearStencil(0);
            mask |= GL_STENCIL_BUFFER_BIT;
        }
        SetScissor(viewport_);
        glClear(mask);
    }

    void SetView(const ViewState& view) override
    {
        view_ = view;
        viewProjection_ = view.projection * view.view;
        ++viewSerial_;
    }

    void SetLighting(const LightState& light) override
    {
        light_ = light;
        ++viewSerial_;
    }

    void DrawMesh(const Mesh& mesh, int submesh, const Matrix4x4& objectToWorld, const Material& material) override
    {
        GlMesh* gm = EnsureMesh(mesh);
        if (!gm || submesh < 0 || submesh >= static_cast<int>(gm->indexCount.size()) ||
            gm->indexCount[static_cast<size_t>(submesh)] == 0) {
            return;
        }
        const Shader& shader = *material.GetShader();
        GlProgram* program = UseProgram(shader);
        if (!program) {
            return;
        }
        const Shader& stateShader = program == errorProgram_ ? *Shader::ErrorShader() : shader;
        ApplyState(stateShader.State(), std::nullopt, ColorWriteMask::All, StencilState{});
        SetScissor(viewport_);
        ApplyViewUniforms(*program);
        ApplyMaterial(*program, material, nullptr);
        ApplyObject(*program, objectToWorld);
        BindVao(gm->vao);
        glDrawElements(GL_TRIANGLES, gm->indexCount[static_cast<size_t>(submesh)], GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(gm->firstIndex[static_cast<size_t>(submesh)] * sizeof(uint32_t)));
        ++stats_.drawCalls;
        stats_.triangles += gm->indexCount[static_cast<size_t>(submesh)] / 3;
    }

    void DrawDynamic(std::span<const UIVertex> vertices, std::span<const uint32_t> indices,
                     const DynamicDrawSettings& settings) override
    {
        if (vertices.empty() || indices.size() < 3) {
            return;
        }
        const Material* material = settings.material ? settings.material : &DefaultUiMaterial();
        const Shader& shader = *material->GetShader();
        GlProgram* program = UseProgram(shader);
        if (!program) {
            return;
        }
        const Shader& stateShader = program == errorProgram_ ? *Shader::ErrorShader() : shader;
        ApplyState(stateShader.State(), settings.depthTest, settings.colorMask, settings.stencil);
        RectInt clip = viewport_;
        if (settings.scissor) {
            clip = IntersectRects(clip, *settings.scissor);
            if (clip.width <= 0 || clip.height <= 0) {
                return;
            }
        }
        SetScissor(clip);
        ApplyViewUniforms(*program);
        ApplyMaterial(*program, *material, settings.texture);
        ApplyObject(*program, settings.matrix);
        BindVao(dynamicVao_);
        glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(),
                     GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size() - indices.size() % 3), GL_UNSIGNED_INT,
                       nullptr);
        ++stats_.dynamicDraws;
        stats_.triangles += static_cast<int>(indices.size() / 3);
        SetScissor(viewport_);
    }

    void Blit(const Texture* source, RenderTexture* destination, const RectInt& viewport,
              const Material* material) override
    {
        if (!source) {
            return;
        }
        SetTarget(destination, viewport);
        const Material& mat = material ? *material : *copyMaterial_;
        GlProgram* program = UseProgram(*mat.GetShader());
        if (!program) {
            return;
        }
        ShaderRenderState state = mat.GetShader()->State();
        state.zWrite = false;
        state.zTest = CompareFunction::Always;
        state.cull = CullMode::Off;
        ApplyState(state, std::nullopt, ColorWriteMask::All, StencilState{});
        SetScissor(viewport_);
        ApplyViewUniforms(*program);
        ApplyMaterial(*program, mat, source);
        ApplyObject(*program, Matrix4x4::identity);
        BindVao(quadVao_);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        ++stats_.blits;
    }

    bool ReadPixels(RenderTexture* source, const RectInt& rect, std::vector<Color32>& out) override
    {
        GLuint fbo = 0;
        int w = screenWidth_, h = screenHeight_;
        if (source) {
            GlTarget* t = EnsureTarget(*source);
            if (!t) {
                return false;
            }
            fbo = t->fbo;
            w = source->Width();
            h = source->Height();
        } else if (options_.offscreenScreen) {
            fbo = EnsureScreenTarget()->fbo;
        }
        if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 || rect.x + rect.width > w ||
            rect.y + rect.height > h) {
            Log::Error("ReadPixels: the rectangle lies outside the render target.");
            return false;
        }
        const GLuint previous = boundFbo_;
        RebindFramebuffer(fbo);
        out.resize(static_cast<size_t>(rect.width) * rect.height);
        glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        if (previous != kUnknown) {
            RebindFramebuffer(previous);
        }
        GLenum err = glGetError();
        if (err != GL_NO_ERROR) {
            Log::Error("ReadPixels: OpenGL error " + std::to_string(err) + ".");
            return false;
        }
        return true;
    }

    void UploadTexture(const Texture2D& texture) override { EnsureTexture(texture); }

    bool CreateRenderTexture(RenderTexture& target) override { return EnsureTarget(target) != nullptr; }

    void Present() override
    {
        if (options_.present) {
            options_.present();
        }
    }

    void Finish() override { glFinish(); }

private:
    // --- resources ---
    template <class T> T* Own(DeviceResource* data) const
    {
        return data && data->Owner() == token_.get() ? static_cast<T*>(data) : nullptr;
    }

    void ApplySampler(GLuint id, const Texture& texture, bool mips)
    {
        GLint mag = texture.GetFilterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        GLint min = mag;
        if (mips) {
            switch (texture.GetFilterMode()) {
            case FilterMode::Point:
                min = GL_NEAREST_MIPMAP_NEAREST;
                break;
            case FilterMode::Bilinear:
                min = GL_LINEAR_MIPMAP_NEAREST;
                break;
            case FilterMode::Trilinear:
                min = GL_LINEAR_MIPMAP_LINEAR;
                break;
            }
        }
        GLint wrap = GL_REPEAT;
        if (texture.GetWrapMode() == TextureWrapMode::Clamp) {
            wrap = GL_CLAMP_TO_EDGE;
        } else if (texture.GetWrapMode() == TextureWrapMode::Mirror) {
            wrap = GL_MIRRORED_REPEAT;
        }
        BindTextureUnit(0, id, true);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }

    GlTexture* EnsureTexture(const Texture2D& texture)
    {
        GlTexture* gt = Own<GlTexture>(texture.DeviceData());
        const bool hasPixels = !texture.RawPixels().empty();
        if (gt && gt->contentVersion == texture.ContentVersion()) {
            if (gt->samplerVersion != texture.SamplerVersion()) {
                ApplySampler(gt->id, texture, gt->hasMips);
                gt->samplerVersion = texture.SamplerVersion();
            }
            return gt;
        }
        if (!hasPixels) {
            return gt; // non-readable with pixels already released: keep what was uploaded
        }
        if (!gt) {
            auto fresh = std::make_unique<GlTexture>(token_);
            glGenTextures(1, &fresh->id);
            gt = fresh.get();
            texture.SetDeviceData(std::move(fresh));
        }
        BindTextureUnit(0, gt->id, true);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture.RawPixels().data());
        gt->hasMips = texture.WantsMipmaps();
        if (gt->hasMips) {
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        ApplySampler(gt->id, texture, gt->hasMips);
        gt->contentVersion = texture.ContentVersion();
        gt->samplerVersion = texture.SamplerVersion();
        texture.ReleasePixels();
        return gt;
    }

    GlTarget* CreateTargetStorage(std::unique_ptr<GlTarget>& out, int w, int h, bool depth)
    {
        out = std::make_unique<GlTarget>(token_);
        GlTarget* t = out.get();
        t->width = w;
        t->height = h;
        glGenTextures(1, &t->color);
        BindTextureUnit(0, t->color, true);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &t->fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->color, 0);
        if (depth) {
            // Depth with stencil, so masks work in every target.
            glGenRenderbuffers(1, &t->depth);
            glBindRenderbuffer(GL_RENDERBUFFER, t->depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t->depth);
        }
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, boundFbo_ == kUnknown ? 0 : boundFbo_);
        if (boundFbo_ == kUnknown) {
            boundFbo_ = 0;
        }
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("A render target of " + std::to_string(w) + " x " + std::to_string(h) +
                       " could not be made (framebuffer status " + std::to_string(status) + ").");
            out.reset();
            return nullptr;
        }
        return t;
    }

    GlTarget* EnsureTarget(RenderTexture& target)
    {
        GlTarget* t = Own<GlTarget>(target.DeviceData());
        if (t && t->storageVersion == target.StorageVersion()) {
            if (t->samplerVersion != target.SamplerVersion()) {
                ApplySampler(t->color, target, false);
                t->samplerVersion = target.SamplerVersion();
            }
            return t;
        }
        std::unique_ptr<GlTarget> fresh;
        if (!CreateTargetStorage(fresh, target.Width(), target.Height(), target.Depth() > 0)) {
            target.SetDeviceData(nullptr);
            return nullptr;
        }
        fresh->storageVersion = target.StorageVersion();
        ApplySampler(fresh->color, target, false);
        fresh->samplerVersion = target.SamplerVersion();
        t = fresh.get();
        if (GlTarget* old = Own<GlTarget>(target.DeviceData()); old && old->fbo == boundFbo_) {
            RebindFramebuffer(0);
        }
        target.SetDeviceData(std::move(fresh));
        return t;
    }

    GlTarget* EnsureScreenTarget()
    {
        if (!screenTarget_ || screenTarget_->width != screenWidth_ || screenTarget_->height != screenHeight_) {
            if (screenTarget_ && screenTarget_->fbo == boundFbo_) {
                RebindFramebuffer(0);
            }
            if (!CreateTargetStorage(screenTarget_, screenWidth_, screenHeight_, true)) {
                Log::Error("The off-screen screen target could not be made.");
            }
        }
        return screenTarget_.get();
    }

    GlMesh* EnsureMesh(const Mesh& mesh)
    {
        GlMesh* gm = Own<GlMesh>(mesh.DeviceData());
        if (gm && gm->version == mesh.Version()) {
            return gm;
        }
        if (!gm) {
            auto fresh = std::make_unique<GlMesh>(token_);
            glGenVertexArrays(1, &fresh->vao);
            glGenBuffers(1, &fresh->vbo);
            glGenBuffers(1, &fresh->ibo);
            BindVao(fresh->vao);
            glBindBuffer(GL_ARRAY_BUFFER, fresh->vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fresh->ibo);
            const GLsizei stride = sizeof(MeshVertex);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
            gm = fresh.get();
            mesh.SetDeviceData(std::move(fresh));
        }
        const auto& pos = mesh.Vertices();
        const auto& nrm = mesh.Normals();
        const auto& uv = mesh.UV();
        const auto& col = mesh.Colors32();
        std::vector<MeshVertex> data(pos.size());
        for (size_t i = 0; i < pos.size(); ++i) {
            MeshVertex& v = data[i];
            v.position[0] = pos[i].x;
            v.position[1] = pos[i].y;
            v.position[2] = pos[i].z;
            Vector3 n = i < nrm.size() ? nrm[i] : Vector3(0, 0, -1);
            v.normal[0] = n.x;
            v.normal[1] = n.y;
            v.normal[2] = n.z;
            Vector2 t = i < uv.size() ? uv[i] : Vector2(0, 0);
            v.uv[0] = t.x;
            v.uv[1] = t.y;
            Color32 c = i < col.size() ? col[i] : Color32(255, 255, 255, 255);
            v.color[0] = c.r;
            v.color[1] = c.g;
            v.color[2] = c.b;
            v.color[3] = c.a;
        }
        std::vector<uint32_t> indices;
        gm->firstIndex.clear();
        gm->indexCount.clear();
        for (int s = 0; s < mesh.SubMeshCount(); ++s) {
            auto sub = mesh.GetIndices(s);
            gm->firstIndex.push_back(indices.size());
            gm->indexCount.push_back(static_cast<GLsizei>(sub.size()));
            indices.insert(indices.end(), sub.begin(), sub.end());
        }
        BindVao(gm->vao);
        glBindBuffer(GL_ARRAY_BUFFER, gm->vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(MeshVertex)), data.data(),
                     GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        gm->version = mesh.Version();
        return gm;
    }

    // --- programs ---
    GLuint Compile(GLenum stage, const std::string& body, const std::string& shaderName, std::string& log)
    {
        std::string source = options_.gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                             "#define ENGINE_GLES 1\n"
                                           : "#version 330 core\n";
        source += "#line 1\n";
        source += body;
        GLuint s = glCreateShader(stage);
        const char* text = source.c_str();
        glShaderSource(s, 1, &text, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            GLint length = 0;
            glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
            std::string info(static_cast<size_t>(std::max(length, 1)), '\0');
            glGetShaderInfoLog(s, length, nullptr, info.data());
            log = "shader '" + shaderName + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                  ") does not compile: " + info.c_str();
            glDeleteShader(s);
            return 0;
        }
        return s;
    }

    std::unique_ptr<GlProgram> Build(const Shader& shader)
    {
        auto p = std::make_unique<GlProgram>(token_);
        std::string log;
        GLuint vs = Compile(GL_VERTEX_SHADER, shader.VertexSource(), shader.Name(), log);
        GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, shader.FragmentSource(), shader.Name(), log) : 0;
        if (!vs || !fs) {
            if (vs) {
                glDeleteShader(vs);
            }
            Log::Error(log);
            p->failed = true;
            return p;
        }
        GLuint prog = glCreateProgram();
        glAttachShader(prog, vs);
        glAttachShader(prog, fs);
        glBindAttribLocation(prog, 0, "a_Position");
        glBindAttribLocation(prog, 1, "a_Normal");
        glBindAttribLocation(prog, 2, "a_UV");
        glBindAttribLocation(prog, 3, "a_Color");
        glLinkProgram(prog);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(prog, GL_LINK_STATUS, &ok);
        if (!ok) {
            GLint length = 0;
            glGetProgramiv(prog, GL_INFO_LOG_LENGTH, &length);
            std::string info(static_cast<size_t>(std::max(length, 1)), '\0');
            glGetProgramInfoLog(prog, length, nullptr, info.data());
            Log::Error("shader '" + shader.Name() + "' does not link: " + info.c_str());
            glDeleteProgram(prog);
            p->failed = true;
            return p;
        }
        p->program = prog;
        for (size_t i = 0; i < kBuiltinNames.size(); ++i) {
            p->builtins[i] = glGetUniformLocation(prog, kBuiltinNames[i]);
        }
        glUseProgram(prog);
        currentProgram_ = prog;
        GLint count = 0;
        glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
        int unit = 0;
        for (GLint i = 0; i < count; ++i) {
            char name[256];
            GLsizei length = 0;
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(prog, static_cast<GLuint>(i), sizeof(name), &length, &size, &type, name);
            std::string n(name, static_cast<size_t>(length));
            if (n.rfind("u_", 0) == 0 || n.rfind("gl_", 0) == 0) {
                continue;
            }
            if (size_t bracket = n.find('['); bracket != std::string::npos) {
                n = n.substr(0, bracket);
            }
            GlProgram::Uniform u;
            u.location = glGetUniformLocation(prog, n.c_str());
            u.type = type;
            if (u.location < 0) {
                continue;
            }
            if (type == GL_SAMPLER_2D) {
                u.unit = unit++;
                glUniform1i(u.location, u.unit);
            } else if (n.size() > 3 && n.compare(n.size() - 3, 3, "_ST") == 0 && type == GL_FLOAT_VEC4) {
                u.st = true;
                n = n.substr(0, n.size() - 3);
            }
            u.name = n;
            p->uniforms.push_back(std::move(u));
        }
        return p;
    }

    GlProgram* ProgramOf(const Shader& shader)
    {
        GlProgram* p = Own<GlProgram>(shader.DeviceData());
        if (!p) {
            auto built = Build(shader);
            p = built.get();
            shader.SetDeviceData(std::move(built));
        }
        return p;
    }

    GlProgram* UseProgram(const Shader& shader)
    {
        GlProgram* p = ProgramOf(shader);
        if (p->failed) {
            p = ProgramOf(*Shader::ErrorShader());
            errorProgram_ = p;
            if (p->failed) {
                return nullptr;
            }
        }
        if (p->program != currentProgram_) {
            glUseProgram(p->program);
            currentProgram_ = p->program;
        }
        return p;
    }

    const Material& DefaultUiMaterial()
    {
        if (!uiMaterial_ || uiMaterial_->GetShader()->IsErrorShader()) {
            uiMaterial_ = std::make_shared<Material>(Shader::Find("UI/Default"));
        }
        return *uiMaterial_;
    }

    // --- uniforms ---
    static void SetMatrix4(GLint loc, const Matrix4x4& m)
    {
        if (loc >= 0) {
            glUniformMatrix4fv(loc, 1, GL_FALSE, m.data());
        }
    }

    void ApplyViewUniforms(GlProgram& p)
    {
        if (p.viewSerial == viewSerial_) {
            return;
        }
        p.viewSerial = viewSerial_;
        auto loc = [&p](Builtin b) { return p.builtins[static_cast<size_t>(b)]; };
        SetMatrix4(loc(Builtin::MatrixV), view_.view);
        SetMatrix4(loc(Builtin::MatrixP), view_.projection);
        SetMatrix4(loc(Builtin::MatrixVP), viewProjection_);
        if (GLint l = loc(Builtin::CameraPosition); l >= 0) {
            glUniform3f(l, view_.cameraPosition.x, view_.cameraPosition.y, view_.cameraPosition.z);
        }
        if (GLint l = loc(Builtin::LightDirection); l >= 0) {
            glUniform3f(l, light_.direction.x, light_.direction.y, light_.direction.z);
        }
        if (GLint l = loc(Builtin::LightColor); l >= 0) {
            Color c = light_.hasLight ? light_.color : Color::black;
            glUniform3f(l, c.r, c.g, c.b);
        }
        if (GLint l = loc(Builtin::AmbientColor); l >= 0) {
            glUniform3f(l, light_.ambient.r, light_.ambient.g, light_.ambient.b);
        }
        if (GLint l = loc(Builtin::Time); l >= 0) {
            float t = view_.time;
            glUniform4f(l, t / 20.0f, t, t * 2.0f, t * 3.0f);
        }
        if (GLint l = loc(Builtin::ScreenParams); l >= 0) {
            float w = static_cast<float>(targetWidth_), h = static_cast<float>(targetHeight_);
            glUniform4f(l, w, h, 1.0f + 1.0f / w, 1.0f + 1.0f / h);
        }
    }

    void ApplyObject(GlProgram& p, const Matrix4x4& objectToWorld)
    {
        SetMatrix4(p.builtins[static_cast<size_t>(Builtin::ObjectToWorld)], objectToWorld);
        if (GLint l = p.builtins[static_cast<size_t>(Builtin::NormalMatrix)]; l >= 0) {
            Matrix4x4 inv = objectToWorld.Inverse();
            // The transpose of the inverse's upper 3x3, column by column.
            const float n[9] = {inv.m00, inv.m01, inv.m02, inv.m10, inv.m11, inv.m12, inv.m20, inv.m21, inv.m22};
            glUniformMatrix3fv(l, 1, GL_FALSE, n);
        }
    }

    const Texture* DefaultTexture(const std::string& name) const
    {
        if (name == "black") {
            return Texture2D::BlackTexture().get();
        }
        if (name == "grey" || name == "gray") {
            return Texture2D::GrayTexture().get();
        }
        return Texture2D::WhiteTexture().get();
    }

    void ApplyMaterial(GlProgram& p, const Material& material, const Texture* mainOverride)
    {
        const bool same = p.lastMaterial == &material && p.lastMaterialVersion == material.Version() &&
                          p.lastOverride == mainOverride && p.lastMaterialSerial == materialSerial_;
        const Shader& shader = *material.GetShader();
        for (const GlProgram::Uniform& u : p.uniforms) {
            if (u.unit >= 0) {
                // Textures are bound every time: other draws may have used the same units.
                const Texture* tex = nullptr;
                if (mainOverride && u.name == "_MainTex") {
                    tex = mainOverride;
                } else if (const Material::Property* prop = material.FindProperty(u.name, ShaderPropertyType::Texture);
                           prop && prop->texture) {
                    tex = prop->texture.get();
                } else {
                    const ShaderProperty* decl = shader.FindProperty(u.name);
                    tex = DefaultTexture(decl ? decl->texture : "white");
                }
                BindTextureUnit(u.unit, TextureId(*tex));
                continue;
            }
            if (same) {
                continue;
            }
            Vector4 v;
            if (u.st) {
                const Material::Property* prop = material.FindProperty(u.name, ShaderPropertyType::Texture);
                v = prop ? prop->value : Vector4(1, 1, 0, 0);
            } else {
                v = material.GetVector(u.name);
            }
            switch (u.type) {
            case GL_FLOAT:
                glUniform1f(u.location, v.x);
                break;
            case GL_FLOAT_VEC2:
                glUniform2f(u.location, v.x, v.y);
                break;
            case GL_FLOAT_VEC3:
                glUniform3f(u.location, v.x, v.y, v.z);
                break;
            case GL_FLOAT_VEC4:
                glUniform4f(u.location, v.x, v.y, v.z, v.w);
                break;
            case GL_INT:
            case GL_BOOL:
                glUniform1i(u.location, static_cast<GLint>(v.x));
                break;
            default:
                break;
            }
        }
        p.lastMaterial = &material;
        p.lastMaterialVersion = material.Version();
        p.lastOverride = mainOverride;
        p.lastMaterialSerial = materialSerial_;
    }

    GLuint TextureId(const Texture& texture)
    {
        if (texture.IsRenderTexture()) {
            auto& rt = const_cast<RenderTexture&>(static_cast<const RenderTexture&>(texture));
            GlTarget* t = EnsureTarget(rt);
            return t ? t->color : 0;
        }
        GlTexture* gt = EnsureTexture(static_cast<const Texture2D&>(texture));
        return gt ? gt->id : 0;
    }

    // --- state ---
    void InvalidateState()
    {
        currentProgram_ = static_cast<GLuint>(-1);
        boundVao_ = static_cast<GLuint>(-1);
        blend_ = -1;
        depthTest_ = -1;
        depthWrite_ = -1;
        cull_ = -1;
        colorMask_ = -1;
        stencilKnown_ = false;
        stencilWriteMask_ = -1;
        scissorKnown_ = false;
        boundTextures_.fill(kUnknown);
        activeUnit_ = -1;
        boundFbo_ = kUnknown;
        ++materialSerial_;
        ++viewSerial_;
        glFrontFace(GL_CW);
        glEnable(GL_SCISSOR_TEST);
    }

    void BindVao(GLuint vao)
    {
        if (vao != boundVao_) {
            glBindVertexArray(vao);
            boundVao_ = vao;
        }
    }

    // Binds a texture to a unit; `edit` also makes the unit active, for calls that change the bound texture.
    void BindTextureUnit(int unit, GLuint id, bool edit = false)
    {
        if (unit < 0 || unit >= static_cast<int>(boundTextures_.size())) {
            return;
        }
        if (boundTextures_[static_cast<size_t>(unit)] == id && !edit) {
            return;
        }
        if (activeUnit_ != unit) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
            activeUnit_ = unit;
        }
        if (boundTextures_[static_cast<size_t>(unit)] != id) {
            glBindTexture(GL_TEXTURE_2D, id);
            boundTextures_[static_cast<size_t>(unit)] = id;
        }
    }

    void RebindFramebuffer(GLuint fbo)
    {
        if (fbo != boundFbo_) {
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            boundFbo_ = fbo;
        }
    }

    static RectInt IntersectRects(const RectInt& a, const RectInt& b)
    {
        int x0 = std::max(a.XMin(), b.XMin()), y0 = std::max(a.YMin(), b.YMin());
        int x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
        return RectInt(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    }

    void SetScissor(const RectInt& r)
    {
        if (scissorKnown_ && r == scissor_) {
            return;
        }
        glScissor(r.x, r.y, r.width, r.height);
        scissor_ = r;
        scissorKnown_ = true;
    }

    void SetColorMask(ColorWriteMask mask)
    {
        int m = static_cast<int>(mask);
        if (m == colorMask_) {
            return;
        }
        glColorMask((m & 8) != 0, (m & 4) != 0, (m & 2) != 0, (m & 1) != 0);
        colorMask_ = m;
    }

    void SetDepthWrite(bool on)
    {
        if (depthWrite_ != static_cast<int>(on)) {
            glDepthMask(on ? GL_TRUE : GL_FALSE);
            depthWrite_ = on;
        }
    }

    void ApplyState(const ShaderRenderState& state, std::optional<CompareFunction> depthOverride,
                    ColorWriteMask colorMask, const StencilState& stencil)
    {
        int blend = static_cast<int>(state.blend);
        if (blend != blend_) {
            switch (state.blend) {
            case BlendMode::Off:
                glDisable(GL_BLEND);
                break;
            case BlendMode::Alpha:
                glEnable(GL_BLEND);
                glBlendEquation(GL_FUNC_ADD);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Premultiplied:
                glEnable(GL_BLEND);
                glBlendEquation(GL_FUNC_ADD);
                glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Additive:
                glEnable(GL_BLEND);
                glBlendEquation(GL_FUNC_ADD);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                break;
            case BlendMode::Multiply:
                glEnable(GL_BLEND);
                glBlendEquation(GL_FUNC_ADD);
                glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
                break;
            }
            blend_ = blend;
        }
        CompareFunction zTest = depthOverride ? *depthOverride : state.zTest;
        int depth = static_cast<int>(zTest);
        if (depth != depthTest_) {
            if (zTest == CompareFunction::Disabled) {
                glDisable(GL_DEPTH_TEST);
            } else {
                glEnable(GL_DEPTH_TEST);
                glDepthFunc(CompareToGl(zTest));
            }
            depthTest_ = depth;
        }
        SetDepthWrite(state.zWrite);
        int cull = static_cast<int>(state.cull);
        if (cull != cull_) {
            if (state.cull == CullMode::Off) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glCullFace(state.cull == CullMode::Back ? GL_BACK : GL_FRONT);
            }
            cull_ = cull;
        }
        SetColorMask(colorMask);
        if (!stencilKnown_ || !(stencil == stencil_)) {
            if (stencil.enabled) {
                glEnable(GL_STENCIL_TEST);
                glStencilFunc(CompareToGl(stencil.compare), stencil.reference, stencil.readMask);
                glStencilOp(StencilOpToGl(stencil.fail), StencilOpToGl(stencil.zFail), StencilOpToGl(stencil.pass));
                glStencilMask(stencil.writeMask);
                stencilWriteMask_ = stencil.writeMask;
            } else {
                glDisable(GL_STENCIL_TEST);
            }
            stencil_ = stencil;
            stencilKnown_ = true;
        }
    }

    void SetupDynamicLayout()
    {
        const GLsizei stride = sizeof(UIVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(UIVertex, position)));
        glDisableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UIVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(UIVertex, color)));
    }

    GlDeviceOptions options_;
    std::shared_ptr<GlToken> token_ = std::make_shared<GlToken>();
    std::string description_;
    GraphicsDeviceInfo info_;
    std::unique_ptr<GlTarget> screenTarget_;
    GLuint dynamicVao_ = 0, dynamicVbo_ = 0, dynamicIbo_ = 0;
    GLuint quadVao_ = 0, quadVbo_ = 0, quadIbo_ = 0;
    std::shared_ptr<Shader> copyShader_;
    std::shared_ptr<Material> copyMaterial_;
    std::shared_ptr<Material> uiMaterial_;
    GlProgram* errorProgram_ = nullptr;

    RenderTexture* currentTarget_ = nullptr;
    int targetWidth_ = 1, targetHeight_ = 1;
    RectInt viewport_;
    ViewState view_;
    Matrix4x4 viewProjection_ = Matrix4x4::identity;
    LightState light_;
    uint64_t viewSerial_ = 1;
    uint64_t materialSerial_ = 1;

    GLuint currentProgram_ = static_cast<GLuint>(-1);
    GLuint boundVao_ = static_cast<GLuint>(-1);
    GLuint boundFbo_ = static_cast<GLuint>(-1);
    std::array<GLuint, 16> boundTextures_{};
    int activeUnit_ = -1;
    int blend_ = -1, depthTest_ = -1, depthWrite_ = -1, cull_ = -1, colorMask_ = -1;
    bool stencilKnown_ = false;
    StencilState stencil_;
    int stencilWriteMask_ = -1;
    bool scissorKnown_ = false;
    RectInt scissor_;
};

} // namespace

std::unique_ptr<RenderDevice> CreateGlRenderDevice(GlProcLoader loader, const GlDeviceOptions& options,
                                                   std::string& error)
{
    if (!gl::LoadFunctions(loader, error)) {
        return nullptr;
    }
    auto device = std::make_unique<GlDevice>(options);
    if (!device->Init(error)) {
        return nullptr;
    }
    return device;
}

} // namespace engine
