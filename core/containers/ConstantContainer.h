#pragma once

#include "core/containers/ContainerBase.h"

#include <vector>

namespace ArcadeFramework {

/// A fixed set of places given by marker transforms (their local positions), handed out lowest index first.
class ConstantContainer : public ContainerBase
{
public:
    /// Appends a point per marker, in list order, and lists each as free. Calling it again appends them again.
    void Init() override;
    /// The lowest free place, or the empty point when every place is taken.
    ContainerPoint UsePoint() override;
    /// Lists the place as free again, keeping the free list ascending.
    void ReturnPoint(const ContainerPoint& point) override;

    /// Number of places.
    int MaxPointCount() const { return static_cast<int>(_allPointList.size()); }
    /// Every place.
    const std::vector<ContainerPoint>& AllPoints() const { return _allPointList; }
    /// The free indices, ascending.
    const std::vector<int>& UnusedIndices() const { return _unusedIndexList; }

    /// The markers (setting).
    std::vector<engine::Ref<engine::Transform>> _posTransList;

    ENGINE_FIELDS_DERIVED(ConstantContainer, ContainerBase, _posTransList)

private:
    std::vector<ContainerPoint> _allPointList;
    std::vector<int> _unusedIndexList;
};

} // namespace ArcadeFramework
