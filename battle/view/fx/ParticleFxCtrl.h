#pragma once

#include "core/base/Singleton.h"

namespace Tarnwood {

/// The particle effects' controller: a place for effect-wide state; it has none yet (each ParticleFx gives itself
/// back to the pool).
class ParticleFxCtrl : public Singleton<ParticleFxCtrl>
{};

} // namespace Tarnwood
