// The tutorial's spotlight: the image's colour everywhere except a round hole. _Origin.xy is the hole's centre
// and _Origin.z its size, both measured from the image's centre; _MaskExtent is the image's size in canvas units
// (the window sets it), so the hole stays round on any screen. The hole's radius is _Origin.z * _HoleScale units,
// its edge fades over _Softness units and carries a thin accent ring that draws the eye to it.
in vec2 v_UV;
in vec4 v_Color;

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _Origin;
uniform vec4 _MaskExtent;
uniform float _HoleScale;
uniform float _Softness;
uniform vec4 _RingColor;
uniform float _RingWidth;

out vec4 fragColor;

void main()
{
    vec4 shade = texture(_MainTex, v_UV) * v_Color * _Color;
    vec2 offset = (v_UV - vec2(0.5)) * _MaskExtent.xy - _Origin.xy;
    float distance = length(offset);
    float radius = max(_Origin.z, 0.0) * _HoleScale;
    float softness = max(_Softness, 0.001);
    float outside = smoothstep(radius, radius + softness, distance);
    float ring = (1.0 - smoothstep(_RingWidth * 0.5, _RingWidth * 0.5 + 1.5, abs(distance - radius - softness * 0.5)));
    vec4 color = vec4(shade.rgb, shade.a * outside);
    float ringAlpha = ring * _RingColor.a;
    color.rgb = mix(color.rgb, _RingColor.rgb, ringAlpha);
    color.a = max(color.a, ringAlpha);
    fragColor = color;
}
