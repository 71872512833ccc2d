/*
 * Computes a scroll view's bounds in world units and hands them to an image's material for
 * clipping. Awake settles which rectangle counts, and Start then reads the canvas scale and writes
 * the bounds once.
 */
#include "ui/components/EffectClip.h"

#include "engine/render/Material.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/ScrollRect.h"

namespace UI {

namespace {

const auto kRegistration = engine::RegisterComponent<EffectClip, engine::Behaviour>("UI.EffectClip");

} // namespace

void EffectClip::Awake()
{
    if (!rect) {
        if (auto* scroll = GetGameObject()->GetComponentInParent<engine::ScrollRect>(true)) {
            rect = scroll->GetGameObject()->GetRectTransform();
        }
    }
}

void EffectClip::Start()
{
    // The scale has to be known before CalculateArea runs; without an object named "Canvas" it
    // stays 1.
    if (engine::GameObject* canvas = engine::GameObject::Find("Canvas")) {
        _canvasScale = canvas->GetTransform()->LocalScale().x;
    }
    engine::RectTransform* area = rect.Get();
    auto* image = GetGameObject()->GetComponent<engine::Image>();
    if (area == nullptr || image == nullptr || !image->GetMaterial()) {
        return;
    }
    image->GetMaterial()->SetVector("_Area", CalculateArea(area->Position()));
}

engine::Vector4 EffectClip::CalculateArea(const engine::Vector3& position) const
{
    engine::RectTransform* area = rect.Get();
    if (area == nullptr) {
        // Without a rectangle the area shrinks to the single point given.
        return engine::Vector4(position.x, position.y, position.x, position.y);
    }
    const engine::Rect r = area->GetRect();
    // At scale 0.01, a 400 by 200 rectangle around (1, 2) has half sizes 2 and 1, giving (-1, 1,
    // 3, 3).
    const float halfWidth = _canvasScale * r.width / 2.0f;
    const float halfHeight = _canvasScale * r.height / 2.0f;
    return engine::Vector4(position.x - halfWidth, position.y - halfHeight, position.x + halfWidth,
                           position.y + halfHeight);
}

} // namespace UI
