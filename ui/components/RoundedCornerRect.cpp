#include "ui/components/RoundedCornerRect.h"

#include "engine/render/Material.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "ui/components/CustomShaders.h"

namespace {

const auto kRegistration = engine::RegisterComponent<RoundedCornerRect, engine::Behaviour>("RoundedCornerRect");

} // namespace

void RoundedCornerRect::Awake()
{
    _material = std::make_shared<engine::Material>(CustomShaders::RoundedRect());
    engine::GameObject* go = GetGameObject();
    if (auto* raw = go->GetComponent<engine::RawImage>()) {
        raw->SetMaterial(_material);
    } else if (auto* image = go->GetComponent<engine::Image>()) {
        image->SetMaterial(_material);
    }
    SetRoundedRadius(roundedRadius);
}

void RoundedCornerRect::SetRoundedRadius(float value)
{
    roundedRadius = value;
    if (_material) {
        _material->SetFloat("_RoundedRadius", roundedRadius);
    }
}
