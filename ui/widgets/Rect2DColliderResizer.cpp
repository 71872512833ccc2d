#include "ui/widgets/Rect2DColliderResizer.h"

#include "engine/base/Rect.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/controls/BoxCollider2D.h"

namespace {

const auto kRegistration = engine::RegisterComponent<Rect2DColliderResizer, engine::Behaviour>("Rect2DColliderResizer");

} // namespace

void Rect2DColliderResizer::Start()
{
    if (engine::RectTransform* rect = GetGameObject()->GetRectTransform(); rect != nullptr && !_listening) {
        rect->OnDimensionsChanged().Add(engine::Action<>(this, &Rect2DColliderResizer::Resize));
        _listening = true;
    }
    Resize();
}

void Rect2DColliderResizer::OnDestroy()
{
    if (engine::RectTransform* rect = GetGameObject()->GetRectTransform(); rect != nullptr && _listening) {
        rect->OnDimensionsChanged().Remove(engine::Action<>(this, &Rect2DColliderResizer::Resize));
        _listening = false;
    }
}

void Rect2DColliderResizer::Resize()
{
    engine::RectTransform* rect = GetGameObject()->GetRectTransform();
    auto* collider = GetComponent<engine::BoxCollider2D>();
    if (rect == nullptr || collider == nullptr) {
        return;
    }
    const engine::Rect r = rect->GetRect();
    const engine::Vector2 pivot = rect->Pivot();
    collider->SetSize(engine::Vector2(r.width, r.height));
    collider->SetOffset(engine::Vector2((0.5f - pivot.x) * r.width, (0.5f - pivot.y) * r.height));
}
