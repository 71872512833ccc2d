#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"

namespace MallowFramework {

/// Marks a view's panel for sorting: its place among its siblings and its depth step in 3D.
class SorterTag : public engine::Behaviour
{
public:
    /// The depth step of the panel (set on the template).
    int Space3D = 0;

    /// The panel's sibling index.
    int GetSorter() const;
    /// Makes the panel the first sibling for -1, else puts it at that sibling index.
    void SetSorter(int index);
    /// Sets the panel's local z, keeping x and y.
    void SetSpace3D(float z);

    ENGINE_FIELDS_DERIVED(SorterTag, engine::Behaviour, Space3D)
};

} // namespace MallowFramework
