#pragma once

#include "engine/base/EnumNames.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/LayoutGroup.h"

#include <cstdint>

namespace engine {
class RectTransform;
class ScrollRect;
} // namespace engine

/// The axis a list runs along.
enum class MovementAxis : int32_t
{
    Horizontal = 0,
    Vertical = 1,
};
ENGINE_ENUM_NAMES(MovementAxis, Horizontal, Vertical)

/// The sizing part of a recycling list: how many cells it needs (those that fit the viewport plus
/// `_preItemCount`, at most one per entry) and how long its content is along `_movementAxis`.
class ScrollRectExBase : public engine::Behaviour
{
public:
    /// Finds the scroll view on its object, its content and its viewport.
    void Awake() override;
    /// InitViewCount.
    void Init();
    /// Computes the number of cells and sizes the content along the axis.
    void InitViewCount();

    /// Number of entries.
    int32_t DataCount() const { return _dataCount; }
    void SetDataCount(int32_t value) { _dataCount = value; }
    /// Number of cells the list needs.
    int32_t ViewCount() const { return _viewCount; }

    /// The axis the list runs along.
    MovementAxis _movementAxis = MovementAxis::Horizontal;
    /// Size of one item.
    engine::Vector2 _itemSize = engine::Vector2(1.0f, 1.0f);
    /// Padding of the content.
    engine::RectOffset _padding;
    /// Gaps between items.
    engine::Vector2 _spacing;
    /// Cells made beyond those that fit the viewport.
    int32_t _preItemCount = 3;

    ENGINE_FIELDS_DERIVED(ScrollRectExBase, engine::Behaviour, _movementAxis, _itemSize, _viewCount, _padding, _spacing,
                          _dataCount, _preItemCount)

protected:
    int32_t _viewCount = 0;
    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Ref<engine::RectTransform> _content;
    engine::Ref<engine::RectTransform> _viewport;
    int32_t _dataCount = 0;
};

/// A horizontal list's sizing.
class HorizontanScrollRectEx : public ScrollRectExBase
{
public:
    ENGINE_FIELDS_INHERIT(HorizontanScrollRectEx, ScrollRectExBase)
};

/// A vertical list's sizing.
class VerticalScrollRectEx : public ScrollRectExBase
{
public:
    ENGINE_FIELDS_INHERIT(VerticalScrollRectEx, ScrollRectExBase)
};
