#include "ui/countdown/TextController.h"

#include "engine/base/Vector2.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/controls/ScrollRect.h"

namespace {

const auto kRegistration = engine::RegisterComponent<TextController, engine::Behaviour>("TextController");

} // namespace

void TextController::Start()
{
    _scrollRect = GetGameObject()->GetComponent<engine::ScrollRect>();
    _rect = GetGameObject()->GetRectTransform();
}

void TextController::Update()
{
    engine::ScrollRect* scroll = _scrollRect.Get();
    engine::RectTransform* own = _rect.Get();
    engine::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
    if (content == nullptr || own == nullptr) {
        return;
    }
    const engine::Vector2 position = content->AnchoredPosition() + engine::Vector2(0.0f, speed);
    content->SetAnchoredPosition(position);
    if (position.y + own->GetRect().height >= content->GetRect().height) {
        content->SetAnchoredPosition(engine::Vector2::zero);
    }
}
