#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <cstdint>

class ScrollRectEx;

/// Base of the cells of a recycling list (ScrollRectEx). The list gives each cell object the entry it shows by
/// writing Index; the base moves the cell to that entry's place, and a screen's cell overrides the setter to also
/// show the entry's data.
class ScrollRectItem : public engine::Behaviour
{
public:
    /// The entry the cell shows.
    virtual int32_t Index() const { return _index; }
    /// Shows entry `value`: stores it and moves the cell to the list's place for it.
    virtual void SetIndex(int32_t value);
    /// Called by the list before the cell gets its first entry; empty here.
    virtual void Init() {}
    /// Called by ScrollRectEx::UpdateItem to refresh the cell; empty here.
    virtual void CreateItem() {}

    /// The list the cell belongs to.
    ScrollRectEx* scroller() const { return _scroller.Get(); }
    /// Sets the list the cell belongs to.
    void SetScroller(ScrollRectEx* value) { _scroller = value; }

    ENGINE_FIELDS_INHERIT(ScrollRectItem, engine::Behaviour)

protected:
    engine::Ref<ScrollRectEx> _scroller;
    int32_t _index = 0;
};
