#include "core/containers/ConstantContainer.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace ArcadeFramework {

void ConstantContainer::Init()
{
    for (const engine::Ref<engine::Transform>& marker : _posTransList) {
        const engine::Transform* t = marker.Get();
        if (t == nullptr) {
            engine::Log::Warning("ConstantContainer: a marker of the list is missing; it gives the root's origin.");
        }
        ContainerPoint point;
        const int index = static_cast<int>(_allPointList.size());
        point.Init(_root.Get(), t != nullptr ? t->LocalPosition() : engine::Vector3::zero, 0, index);
        _allPointList.push_back(point);
        _unusedIndexList.push_back(index);
    }
}

ContainerPoint ConstantContainer::UsePoint()
{
    if (_unusedIndexList.empty()) {
        return {};
    }
    const int index = _unusedIndexList.front();
    _unusedIndexList.erase(_unusedIndexList.begin());
    return _allPointList[index];
}

void ConstantContainer::ReturnPoint(const ContainerPoint& point)
{
    if (point.index < 0 || point.index >= MaxPointCount()) {
        engine::Log::Error("ConstantContainer.ReturnPoint: index " + std::to_string(point.index) +
                           " is not a place of this container.");
        return;
    }
    _unusedIndexList.push_back(point.index);
    std::sort(_unusedIndexList.begin(), _unusedIndexList.end());
}

} // namespace ArcadeFramework
