/*
 * Holds the ramp's settings in fields and copies them into a material owned by this object.
 * Setters may run before Awake: they then only store their values, and Awake writes them all once
 * the material exists.
 */
#include "ui/components/GradientRampBg.h"

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "ui/components/CustomShaders.h"

#include <utility>

namespace {

const auto kRegistration = engine::RegisterComponent<GradientRampBg, engine::Behaviour>("GradientRampBg");

} // namespace

void GradientRampBg::Awake()
{
    _material = std::make_shared<engine::Material>(CustomShaders::GradientRamp());
    if (auto* image = GetGameObject()->GetComponent<engine::Image>()) {
        image->SetMaterial(_material);
    }
    // The argument is passed by value, so moving it back into the same field does not lose the
    // texture; the call also ends in Refresh, which writes the colours and the angle.
    SetBgTexture(bgTexture);
}

void GradientRampBg::SetBgTexture(std::shared_ptr<engine::Texture> value)
{
    bgTexture = std::move(value);
    if (_material) {
        _material->SetTexture("_Texture", bgTexture);
    }
    Refresh();
}

void GradientRampBg::SetColor1(const engine::Color& value)
{
    color1 = value;
    Refresh();
}

void GradientRampBg::SetColor2(const engine::Color& value)
{
    color2 = value;
    Refresh();
}

void GradientRampBg::SetAngle(float value)
{
    angle = value;
    Refresh();
}

void GradientRampBg::Refresh()
{
    if (!_material) {
        return;
    }
    _material->SetColor("_Color1", color1);
    _material->SetColor("_Color2", color2);
    _material->SetFloat("_Angle", angle);
    // This is the slot the ramp's fragment code samples.
    _material->SetTexture("_MainTex", bgTexture);
}
