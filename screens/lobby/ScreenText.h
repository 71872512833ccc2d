#pragma once

#include "engine/base/Format.h"

#include <cstdint>
#include <string>

namespace Tarnwood {

/// The texts and tips the lobby's screens show by language-table id, and the countdowns to a coming midnight of the
/// network clock that their daily limits run to.
class ScreenText
{
public:
    /// The language text of `id` in the current language (empty when the language controller is gone).
    static std::string Get(int32_t id);
    /// The language text of `id` with `args` in place of {0}, {1}...
    template <class... Args> static std::string Format(int32_t id, const Args&... args)
    {
        return engine::Format(Get(id), args...);
    }
    /// A floating tip with the language text of `id`.
    static void Tip(int32_t id);
    /// Whole seconds from the network time now to the start of the UTC calendar day `daysAhead` days after today
    /// (1: the next midnight), raised to a whole number and never below 0.
    static int32_t SecondsToDayStart(int32_t daysAhead);
};

} // namespace Tarnwood
