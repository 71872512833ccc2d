#pragma once

#include "engine/base/Fields.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector2Int.h"
#include "engine/scene/Ref.h"
#include "engine/ui/controls/ScrollRect.h"

#include <cstdint>
#include <list>

namespace engine {
class GridLayoutGroup;
}
class CustomScrollItem;

/// A scroll view that recycles the cells of a grid: the content's grid layout holds only the cells that fit the
/// view plus two rows (or columns), and as the content moves past a row, that row's cells move to the other end with
/// the entries coming into view, while the content shifts back by one row, so a list of any length scrolls with a
/// handful of cells. The scroll direction is vertical when the view scrolls vertically, else horizontal.
class CustomScrollRect : public engine::ScrollRect
{
public:
    /// The content's grid layout (set on the template).
    engine::Ref<engine::GridLayoutGroup> m_gridLayoutGroup;

    /// Number of entries.
    int32_t MaxCellCount() const { return m_maxCellCount; }
    /// Sets the number of entries and rebuilds the cells.
    void SetMaxCellCount(int32_t value);
    /// Rebuilds the cells for MaxCellCount entries, the content back at its start.
    void CreateViewItem();

    /// Columns and rows of live cells.
    engine::Vector2Int RunCellGrid() const { return m_runCellGrid; }
    /// Number of cell objects.
    int32_t ViewCount() const { return m_viewCount; }
    /// The highest first entry.
    int32_t MaxEndIndex() const { return m_maxEndIndex; }
    /// The cell objects in display order.
    const std::list<engine::Ref<CustomScrollItem>>& ItemList() const { return m_itemList; }

    ENGINE_FIELDS_DERIVED(CustomScrollRect, engine::ScrollRect, m_gridLayoutGroup, m_maxCellCount)

protected:
    /// Moves the content, then recycles a row (or column) of cells when it has passed one.
    void SetContentAnchoredPosition(engine::Vector2 position) override;

private:
    bool IsVerticalView() const { return vertical; }
    void VerticalStep();
    void HorizontalStep();
    void MoveFirstToEnd(int count);
    void MoveLastToFront(int count);
    void ShiftContent(const engine::Vector2& delta);

    int32_t m_maxCellCount = 0;
    engine::Vector2Int m_runCellGrid;
    int32_t m_maxItemCount = 0;
    int32_t m_viewCount = 0;
    engine::Vector2 m_itemSize;
    engine::Vector2 m_offset;
    float m_deltaX = 0.0f;
    float m_deltaY = 0.0f;
    int32_t m_maxEndIndex = 0;
    engine::Vector2 m_limitX;
    engine::Vector2 m_limitY;
    std::list<engine::Ref<CustomScrollItem>> m_itemList;
};
