#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>

/// Base of the cells of a recycling grid (CustomScrollRect): writing Index makes the cell show that entry.
class CustomScrollItem : public engine::Behaviour
{
public:
    /// The entry the cell shows.
    int32_t Index() const { return m_index; }
    /// Stores the entry and shows it (InitData).
    void SetIndex(int32_t value)
    {
        m_index = value;
        InitData();
    }
    /// Shows the entry of Index; empty here.
    virtual void InitData() {}

    ENGINE_FIELDS_INHERIT(CustomScrollItem, engine::Behaviour)

protected:
    int32_t m_index = 0;
};
