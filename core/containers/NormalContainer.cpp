#include "core/containers/NormalContainer.h"

#include "engine/base/Log.h"

#include <string>

namespace ArcadeFramework {

void NormalContainer::Init()
{
    _spacing = _cellSize + _padding;
    _currentLayerCount = 0;
    _startPos = GetStartPos(0);
}

engine::Vector3 NormalContainer::GetStartPos(int currentLayerIndex) const
{
    const float hx = _spacing.x * static_cast<float>(_cellCount.x - 1) * 0.5f;
    const float hz = _spacing.z * static_cast<float>(_cellCount.y - 1) * 0.5f;
    const float y = _spacing.y * static_cast<float>(currentLayerIndex) + _cellSize.y * 0.5f;
    switch (_startCorner) {
    case ContainerCorner::UpperLeft:
        return {-hx, y, hz};
    case ContainerCorner::UpperRight:
        return {hx, y, hz};
    case ContainerCorner::LowerLeft:
        return {-hx, y, -hz};
    case ContainerCorner::LowerRight:
        return {hx, y, -hz};
    }
    return engine::Vector3::zero;
}

engine::Vector3 NormalContainer::GetPointPos(int currentLayerIndex, int xIndex, int zIndex) const
{
    const float y = _startPos.y + _spacing.y * static_cast<float>(currentLayerIndex);
    const float dx = _spacing.x * static_cast<float>(xIndex);
    const float dz = _spacing.z * static_cast<float>(zIndex);
    switch (_startCorner) {
    case ContainerCorner::UpperLeft:
        return {_startPos.x + dx, y, _startPos.z - dz};
    case ContainerCorner::UpperRight:
        return {_startPos.x - dx, y, _startPos.z - dz};
    case ContainerCorner::LowerLeft:
        return {_startPos.x + dx, y, _startPos.z + dz};
    case ContainerCorner::LowerRight:
        return {_startPos.x - dx, y, _startPos.z + dz};
    }
    return engine::Vector3::zero;
}

void NormalContainer::AddLayer()
{
    if (!HasCells()) {
        return;
    }
    const int layer = _currentLayerCount;
    _currentLayerCount += 1;
    for (int xIndex = 0; xIndex < _cellCount.x; ++xIndex) {
        for (int zIndex = 0; zIndex < _cellCount.y; ++zIndex) {
            ContainerPoint point;
            const int index = static_cast<int>(_allPointList.size());
            point.Init(_root.Get(), GetPointPos(layer, xIndex, zIndex), layer, index);
            _allPointList.push_back(point);
            _unusedIndexList.push_back(index);
        }
    }
}

ContainerPoint NormalContainer::UsePoint()
{
    if (!HasCells()) {
        engine::Log::Error("NormalContainer.UsePoint: the grid has " + std::to_string(_cellCount.x) + " columns and " +
                           std::to_string(_cellCount.y) + " rows, so it has no cell to give.");
        return {};
    }
    if (_unusedIndexList.empty()) {
        AddLayer();
    }
    const int index = _unusedIndexList.front();
    _unusedIndexList.pop_front();
    return _allPointList[index];
}

void NormalContainer::ReturnPoint(const ContainerPoint& point)
{
    if (point.index < 0 || point.index >= static_cast<int>(_allPointList.size())) {
        engine::Log::Error("NormalContainer.ReturnPoint: index " + std::to_string(point.index) +
                           " is not a cell of this container.");
        return;
    }
    _unusedIndexList.push_front(point.index);
}

} // namespace ArcadeFramework
