#include "ui/lists/ScrollRectItem.h"

#include "engine/resources/Registration.h"
#include "engine/scene/Transform.h"
#include "ui/lists/ScrollRectEx.h"

namespace {

const auto kRegistration = engine::RegisterComponent<ScrollRectItem, engine::Behaviour>("ScrollRectItem");

} // namespace

void ScrollRectItem::SetIndex(int32_t value)
{
    _index = value;
    if (ScrollRectEx* list = _scroller.Get()) {
        GetTransform()->SetLocalPosition(list->GetPosition(value));
    }
}
