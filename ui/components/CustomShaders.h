#pragma once

#include <memory>

namespace engine {
class Shader;
}

/// The shaders of the UI components, made in code and registered under their names the first time one is asked for:
/// - "Custom/GradientRamp": the texture tinted by a two-colour ramp (`_Color1` to `_Color2`) running across the
///   rectangle at `_Angle` degrees (0: bottom to top, 90: left to right);
/// - "Custom/RoundedRect": the texture with its corners rounded by `_RoundedRadius` screen pixels;
/// - "Custom/EffectClip": the texture shown only inside `_Area` (world x min, y min, x max, y max), for effects in
///   scroll views.
class CustomShaders
{
public:
    /// Registers the three shaders (once per process).
    static void Ensure();
    /// "Custom/GradientRamp".
    static const std::shared_ptr<engine::Shader>& GradientRamp();
    /// "Custom/RoundedRect".
    static const std::shared_ptr<engine::Shader>& RoundedRect();
    /// "Custom/EffectClip".
    static const std::shared_ptr<engine::Shader>& EffectClip();
};
