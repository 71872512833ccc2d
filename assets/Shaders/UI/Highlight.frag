// A highlight for a control a hint points at: the image brightened, with a warm glow that is strongest towards the
// middle of its top half and a bright rim along its edges.
in vec2 v_UV;
in vec4 v_Color;

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _GlowColor;
uniform float _Boost;
uniform float _RimWidth;

out vec4 fragColor;

void main()
{
    vec4 c = texture(_MainTex, v_UV) * v_Color * _Color;
    vec2 d = abs(v_UV - vec2(0.5)) * 2.0;
    float edge = max(d.x, d.y);
    float rim = smoothstep(1.0 - _RimWidth, 1.0, edge);
    float sheen = (1.0 - smoothstep(0.0, 0.9, length(v_UV - vec2(0.5, 0.75)))) * 0.6;
    vec3 lit = c.rgb * _Boost + _GlowColor.rgb * _GlowColor.a * (sheen + rim);
    fragColor = vec4(min(lit, vec3(1.0)), c.a);
}
