#pragma once

#include "engine/base/Color.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"

#include <memory>

namespace engine {
class Material;
class Texture;
} // namespace engine

/// A background drawn with a two-colour ramp at an angle over a texture: on creation it gives the image on its
/// object a material of its own with the shader "Custom/GradientRamp" and writes the properties into it.
class GradientRampBg : public engine::Behaviour
{
public:
    /// Makes the material, hands it to the image and writes the properties.
    void Awake() override;

    /// The texture under the ramp.
    const std::shared_ptr<engine::Texture>& BgTexture() const { return bgTexture; }
    /// Sets the texture (also as "_Texture") and rewrites the properties.
    void SetBgTexture(std::shared_ptr<engine::Texture> value);
    /// The ramp's first colour.
    const engine::Color& Color1() const { return color1; }
    void SetColor1(const engine::Color& value);
    /// The ramp's second colour.
    const engine::Color& Color2() const { return color2; }
    void SetColor2(const engine::Color& value);
    /// The ramp's direction in degrees (0: bottom to top).
    float Angle() const { return angle; }
    void SetAngle(float value);

    /// The material made on creation (null before).
    const std::shared_ptr<engine::Material>& RampMaterial() const { return _material; }

    ENGINE_FIELDS_DERIVED(GradientRampBg, engine::Behaviour, bgTexture, color1, color2, angle)

private:
    void Refresh();

    std::shared_ptr<engine::Texture> bgTexture;
    engine::Color color1 = engine::Color(0.122f, 0.165f, 0.267f, 1.0f);
    engine::Color color2 = engine::Color(0.078f, 0.106f, 0.176f, 1.0f);
    float angle = 0.0f;
    std::shared_ptr<engine::Material> _material;
};
