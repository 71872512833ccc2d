#pragma once

#include "engine/base/Action.h"
#include "engine/base/Vector2.h"

#include <string>

namespace MallowFramework {

// The callbacks of the older framework's UI event listeners. Each first argument is the name of the control's
// scene object, so one handler can serve every control of a view by name.

/// A plain event of a control.
using UIEventHandler = engine::Action<const std::string&>;
/// A pointer event with the pointer's movement since the last event and its screen position.
using UIDragEventHandlerDetail = engine::Action<const std::string&, engine::Vector2, engine::Vector2>;
/// A text value.
using StrValueChangeAction = engine::Action<const std::string&, const std::string&>;
/// A whole-number value.
using IntValueChangeAction = engine::Action<const std::string&, int>;
/// A number value.
using FloatValueChangeAction = engine::Action<const std::string&, float>;
/// A switch's new state.
using BoolValueChangeAction = engine::Action<const std::string&, bool>;
/// A two-dimensional value.
using RectValueChangeAction = engine::Action<const std::string&, engine::Vector2>;
/// The name of the event that happened.
using UIEventNameHandler = engine::Action<const std::string&>;

} // namespace MallowFramework
