#pragma once

#include "core/containers/ContainerBase.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Vector2Int.h"

#include <list>
#include <vector>

namespace ArcadeFramework {

/// The corner of a grid layer where filling starts.
enum class ContainerCorner
{
    UpperLeft = 0,
    UpperRight = 1,
    LowerLeft = 2,
    LowerRight = 3,
};
ENGINE_ENUM_NAMES(ContainerCorner, UpperLeft, UpperRight, LowerLeft, LowerRight)

/// A grid of cells centred on the root in x and z that grows by whole layers stacked upwards whenever every cell is
/// taken. A layer's cells are listed column by column from the start corner; the most recently returned cell is
/// handed out first. Layers are never removed.
class NormalContainer : public ContainerBase
{
public:
    /// Computes the spacing and the start corner; builds no cell yet.
    void Init() override;
    /// The head of the free list, building a new layer first when no cell is free. A grid with fewer than one column
    /// or row has no cells: it logs an error and answers the empty point.
    ContainerPoint UsePoint() override;
    /// Puts the cell at the head of the free list.
    void ReturnPoint(const ContainerPoint& point) override;
    /// Builds the next layer and lists its cells as free, after the cells already free.
    void AddLayer() override;

    /// Centre of the start corner's cell in layer `currentLayerIndex`, relative to the root.
    engine::Vector3 GetStartPos(int currentLayerIndex) const;
    /// Centre of cell (xIndex, zIndex) of layer `currentLayerIndex`, counted from the start corner.
    engine::Vector3 GetPointPos(int currentLayerIndex, int xIndex, int zIndex) const;

    /// Layers built so far.
    int CurrentLayerCount() const { return _currentLayerCount; }
    /// Every cell built.
    const std::vector<ContainerPoint>& AllPoints() const { return _allPointList; }
    /// The free cells, head first.
    const std::list<int>& UnusedIndices() const { return _unusedIndexList; }

    /// Cells per layer: x columns along the x axis, y rows along the z axis (setting).
    engine::Vector2Int _cellCount{1, 1};
    /// Size of a cell (setting).
    engine::Vector3 _cellSize;
    /// Gap between cells (setting).
    engine::Vector3 _padding;
    /// Corner where filling starts (setting).
    ContainerCorner _startCorner = ContainerCorner::UpperLeft;

    ENGINE_FIELDS_DERIVED(NormalContainer, ContainerBase, _cellCount, _cellSize, _padding, _startCorner)

private:
    bool HasCells() const { return _cellCount.x >= 1 && _cellCount.y >= 1; }

    int _currentLayerCount = 0;
    std::vector<ContainerPoint> _allPointList;
    std::list<int> _unusedIndexList;
    engine::Vector3 _spacing;
    engine::Vector3 _startPos;
};

} // namespace ArcadeFramework
