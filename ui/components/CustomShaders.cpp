/*
 * Builds three transparent UI shaders that share one vertex stage and one render state and differ
 * in fragment code and extra properties. Each accessor holds its shader in a function-local
 * static, so the first call compiles the description through Make and registers it, while later
 * calls return the same object. The vertex stage passes on both the tiled texture coordinates and
 * the raw ones; the ramp and the rounded corners work on the raw ones, which therefore have to
 * span 0 to 1 across the rectangle.
 */
#include "ui/components/CustomShaders.h"

#include "engine/base/Vector4.h"
#include "engine/render/Shader.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using engine::ShaderProperty;
using engine::ShaderPropertyType;
using engine::Vector4;

// The vertex stage of the UI shaders, also handing the world position on (for clipping by area).
constexpr const char* kVertex = R"(layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;

uniform mat4 u_ObjectToWorld;
uniform mat4 u_MatrixVP;
uniform vec4 _MainTex_ST;

out vec2 v_UV;
out vec2 v_Local;
out vec4 v_Color;
out vec3 v_World;

void main()
{
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Local = a_UV;
    v_Color = a_Color;
    vec4 world = u_ObjectToWorld * vec4(a_Position, 1.0);
    v_World = world.xyz;
    gl_Position = u_MatrixVP * world;
}
)";

// At 0 degrees the direction is (0, 1) and reach is 0.5, so t equals the local y. At 45 degrees
// reach is about 0.707, and the corner (1, 1) projects to 0.707 / 1.414 + 0.5 = 1. Reach never
// falls below 0.5, so the division always has a valid divisor.
constexpr const char* kGradientRampFragment = R"(in vec2 v_UV;
in vec2 v_Local;
in vec4 v_Color;
in vec3 v_World;

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _Color1;
uniform vec4 _Color2;
uniform float _Angle;

out vec4 fragColor;

void main()
{
    float a = radians(_Angle);
    vec2 dir = vec2(sin(a), cos(a));
    // Project onto the ramp's direction, scaled so that the rectangle's corners reach 0 and 1.
    float reach = 0.5 * (abs(dir.x) + abs(dir.y));
    float t = clamp(dot(v_Local - vec2(0.5), dir) / (2.0 * reach) + 0.5, 0.0, 1.0);
    vec4 ramp = mix(_Color1, _Color2, t);
    fragColor = texture(_MainTex, v_UV) * ramp * v_Color * _Color;
}
)";

// Coverage comes from the distance to the rounded outline. For 100 by 40 pixels and radius 10, the
// corner pixel (0, 0) gives q = (10, 10), a distance of 14.1 - 10 = 4.1 outside, and coverage 0;
// the centre gives -10 and coverage 1. The outline itself gets 0.5, which makes a soft edge one
// pixel wide. The radius is limited to half the shorter side, here 20.
constexpr const char* kRoundedRectFragment = R"(in vec2 v_UV;
in vec2 v_Local;
in vec4 v_Color;
in vec3 v_World;

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _RoundedRadius;

out vec4 fragColor;

void main()
{
    // The rectangle's size in screen pixels, from how fast its 0..1 coordinates change per pixel.
    vec2 perPixel = vec2(length(vec2(dFdx(v_Local.x), dFdy(v_Local.x))),
                         length(vec2(dFdx(v_Local.y), dFdy(v_Local.y))));
    vec2 size = 1.0 / max(perPixel, vec2(1e-6));
    vec2 p = v_Local * size;
    float r = clamp(_RoundedRadius, 0.0, 0.5 * min(size.x, size.y));
    vec2 q = abs(p - 0.5 * size) - (0.5 * size - vec2(r));
    float outside = length(max(q, vec2(0.0))) - r;
    float coverage = clamp(0.5 - outside, 0.0, 1.0);
    vec4 c = texture(_MainTex, v_UV) * v_Color * _Color;
    fragColor = vec4(c.rgb, c.a * coverage);
}
)";

// The comparisons are strict, so a fragment exactly on the border of the area is still drawn;
// world z plays no part.
constexpr const char* kEffectClipFragment = R"(in vec2 v_UV;
in vec2 v_Local;
in vec4 v_Color;
in vec3 v_World;

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _Area;

out vec4 fragColor;

void main()
{
    if (v_World.x < _Area.x || v_World.y < _Area.y || v_World.x > _Area.z || v_World.y > _Area.w) {
        discard;
    }
    fragColor = texture(_MainTex, v_UV) * v_Color * _Color;
}
)";

// Every call creates and registers another shader under the given name, so call it only from a
// static initialiser as below.
std::shared_ptr<engine::Shader> Make(std::string name, const char* fragment, std::vector<ShaderProperty> extra)
{
    engine::ShaderRenderState state;
    state.blend = engine::BlendMode::Alpha;
    // Depth is tested but not written, so these transparent surfaces do not hide what is drawn
    // after them.
    state.zWrite = false;
    state.zTest = engine::CompareFunction::LessEqual;
    state.cull = engine::CullMode::Off;
    state.queue = engine::RenderQueue::Transparent;
    std::vector<ShaderProperty> properties = {
        {"_Color", ShaderPropertyType::Color, Vector4(1, 1, 1, 1), "white"},
        {"_MainTex", ShaderPropertyType::Texture, Vector4(), "white"},
    };
    for (ShaderProperty& p : extra) {
        properties.push_back(std::move(p));
    }
    auto shader = std::make_shared<engine::Shader>(std::move(name), kVertex, fragment, state, std::move(properties));
    engine::Shader::Register(shader);
    return shader;
}

} // namespace

void CustomShaders::Ensure()
{
    // The returned references are ignored; the calls matter for their registration.
    GradientRamp();
    RoundedRect();
    EffectClip();
}

const std::shared_ptr<engine::Shader>& CustomShaders::GradientRamp()
{
    static const std::shared_ptr<engine::Shader> shader =
        Make("Custom/GradientRamp", kGradientRampFragment,
             {{"_Color1", ShaderPropertyType::Color, Vector4(1, 1, 1, 1), "white"},
              {"_Color2", ShaderPropertyType::Color, Vector4(1, 1, 1, 1), "white"},
              {"_Angle", ShaderPropertyType::Float, Vector4(), "white"},
              {"_Texture", ShaderPropertyType::Texture, Vector4(), "white"}});
    return shader;
}

const std::shared_ptr<engine::Shader>& CustomShaders::RoundedRect()
{
    static const std::shared_ptr<engine::Shader> shader =
        Make("Custom/RoundedRect", kRoundedRectFragment,
             {{"_RoundedRadius", ShaderPropertyType::Float, Vector4(), "white"}});
    return shader;
}

const std::shared_ptr<engine::Shader>& CustomShaders::EffectClip()
{
    // The default area reaches a billion units each way, so a material whose area has not been set
    // yet shows practically everything.
    static const std::shared_ptr<engine::Shader> shader =
        Make("Custom/EffectClip", kEffectClipFragment,
             {{"_Area", ShaderPropertyType::Vector, Vector4(-1e9f, -1e9f, 1e9f, 1e9f), "white"}});
    return shader;
}
