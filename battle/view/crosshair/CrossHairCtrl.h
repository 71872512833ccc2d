#pragma once

#include "core/base/Singleton.h"

namespace Tarnwood {

/// The crosshairs' controller: a place for crosshair-wide state; it has none yet (the weapon owns its crosshairs).
class CrossHairCtrl : public Singleton<CrossHairCtrl>
{};

} // namespace Tarnwood
