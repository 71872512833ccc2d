#include "ui/lists/ScrollRectExBase.h"

#include "engine/base/Log.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/controls/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace {

const auto kBase = engine::RegisterComponent<ScrollRectExBase, engine::Behaviour>("ScrollRectExBase")
                       .Method("Init", &ScrollRectExBase::Init);
const auto kHorizontal = engine::RegisterComponent<HorizontanScrollRectEx, ScrollRectExBase>("HorizontanScrollRectEx");
const auto kVertical = engine::RegisterComponent<VerticalScrollRectEx, ScrollRectExBase>("VerticalScrollRectEx");

} // namespace

void ScrollRectExBase::Awake()
{
    if (auto* scroll = GetGameObject()->GetComponent<engine::ScrollRect>()) {
        _scrollRect = scroll;
        _content = scroll->Content();
        _viewport = scroll->ViewRect();
    }
}

void ScrollRectExBase::Init()
{
    InitViewCount();
}

void ScrollRectExBase::InitViewCount()
{
    engine::RectTransform* content = _content.Get();
    engine::RectTransform* viewport = _viewport.Get();
    if (content == nullptr || viewport == nullptr) {
        return;
    }
    const bool horizontal = _movementAxis == MovementAxis::Horizontal;
    const float item = horizontal ? _itemSize.x : _itemSize.y;
    if (item <= 0.0f) {
        engine::Log::Error("ScrollRectExBase on \"" + GetGameObject()->Name() + "\": the item size is empty");
        return;
    }
    const engine::Rect view = viewport->GetRect();
    const float length = horizontal ? view.width : view.height;
    _viewCount = std::min(_dataCount, static_cast<int32_t>(std::ceil(length / item)) + _preItemCount);
    const float spacing = horizontal ? _spacing.x : _spacing.y;
    const int pad = horizontal ? _padding.left + _padding.right : _padding.top + _padding.bottom;
    const float size =
        item * static_cast<float>(_viewCount) + spacing * static_cast<float>(_viewCount - 1) + static_cast<float>(pad);
    content->SetSizeWithCurrentAnchors(horizontal ? engine::RectAxis::Horizontal : engine::RectAxis::Vertical, size);
}
