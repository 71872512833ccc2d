#pragma once

#include "screens/lobby/reddot/RedDotType.h"

namespace UIFramework {

/// The base of the badge rules: a rule answers whether its badge shows. `objs` are the screen's arguments of the
/// check and `selfObjes` the widget's own data; either may be null (absent). A rule may throw on arguments it
/// cannot read; RedDotCtrl logs that and counts it as false.
class RedDotBase
{
public:
    virtual ~RedDotBase() = default;

    /// Whether the badge shows; the base answers false.
    virtual bool ShowRedDot(const RedDotArgs* objs, const RedDotArgs* selfObjes) { return false; }
};

} // namespace UIFramework
