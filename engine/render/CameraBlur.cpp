#include "engine/render/CameraBlur.h"

#include "engine/base/Log.h"
#include "engine/base/RectInt.h"
#include "engine/base/Vector4.h"
#include "engine/render/BlitShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/resources/Registration.h"

#include <algorithm>

namespace engine {

namespace {

const auto kRegistration = RegisterComponent<CameraBlur, Behaviour>("engine.CameraBlur");

// Nine taps of a Gaussian along one axis; `_TexelOffset` is the step between taps in texture coordinates.
const char* kBlurFragment = R"(in vec2 v_UV;
uniform sampler2D _MainTex;
uniform vec4 _TexelOffset;
out vec4 fragColor;
void main()
{
    vec2 step = _TexelOffset.xy;
    vec4 c = texture(_MainTex, v_UV) * 0.227027;
    c += (texture(_MainTex, v_UV + step) + texture(_MainTex, v_UV - step)) * 0.1945946;
    c += (texture(_MainTex, v_UV + 2.0 * step) + texture(_MainTex, v_UV - 2.0 * step)) * 0.1216216;
    c += (texture(_MainTex, v_UV + 3.0 * step) + texture(_MainTex, v_UV - 3.0 * step)) * 0.054054;
    c += (texture(_MainTex, v_UV + 4.0 * step) + texture(_MainTex, v_UV - 4.0 * step)) * 0.016216;
    fragColor = vec4(c.rgb, 1.0);
}
)";

} // namespace

CameraBlur::CameraBlur() = default;
CameraBlur::~CameraBlur() = default;

std::shared_ptr<RenderTexture> CameraBlur::FinalTexture()
{
    if (!final_) {
        Refresh();
    }
    return final_;
}

void CameraBlur::ClearFinalTexture()
{
    final_.reset();
}

void CameraBlur::OnDestroy()
{
    final_.reset();
}

Material& CameraBlur::BlurMaterial()
{
    if (!material_) {
        ShaderRenderState state;
        state.zWrite = false;
        state.zTest = CompareFunction::Always;
        state.cull = CullMode::Off;
        auto shader = std::make_shared<Shader>("Hidden/CameraBlur", detail::kBlitVertexSource, kBlurFragment, state);
        material_ = std::make_shared<Material>(shader);
    }
    return *material_;
}

bool CameraBlur::Refresh()
{
    final_.reset();
    RenderSystem* rs = RenderSystem::Current();
    if (!rs || rs->IsNull()) {
        return false;
    }
    Camera* camera = GetComponent<Camera>();
    if (!camera) {
        Log::Warning("CameraBlur on '" + Name() + "' has no camera to render.");
        return false;
    }
    const int divisor = std::max(1, downsample);
    const int w = std::max(1, rs->Device().ScreenWidth() / divisor);
    const int h = std::max(1, rs->Device().ScreenHeight() / divisor);
    auto picture = std::make_shared<RenderTexture>(w, h, 24);
    auto pong = std::make_shared<RenderTexture>(w, h, 0);
    if (!picture->Create() || !pong->Create()) {
        return false;
    }

    std::shared_ptr<RenderTexture> previous = camera->TargetTexture();
    camera->SetTargetTexture(picture);
    rs->RenderCameraNow(*camera);
    camera->SetTargetTexture(previous);

    // The material is shared by the passes: the device draws each Blit at once, with the offset set just before.
    Material& material = BlurMaterial();
    const RectInt all(0, 0, w, h);
    for (int i = 0; i < iterations; ++i) {
        // Each pass reaches a little further, so few passes give a wide, smooth blur.
        const float spread = blurSpread * static_cast<float>(i + 1);
        material.SetVector("_TexelOffset", Vector4(spread / static_cast<float>(w), 0.0f, 0.0f, 0.0f));
        rs->Device().Blit(picture.get(), pong.get(), all, &material);
        material.SetVector("_TexelOffset", Vector4(0.0f, spread / static_cast<float>(h), 0.0f, 0.0f));
        rs->Device().Blit(pong.get(), picture.get(), all, &material);
    }
    final_ = std::move(picture);
    return true;
}

} // namespace engine
