/*
 * Looks up language texts, shows them as tips and counts the seconds to a coming midnight. Without
 * its controller a text is empty and a tip is skipped.
 */
#include "screens/lobby/ScreenText.h"

#include "engine/base/DateTime.h"
#include "game/services/NetworkClock.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/tips/TipsCtrl.h"

#include <algorithm>
#include <cmath>

namespace Tarnwood {

std::string ScreenText::Get(int32_t id)
{
    LanguageCtrl* language = LanguageCtrl::Instance();
    return language != nullptr ? language->GetLanguageById(id) : std::string();
}

void ScreenText::Tip(int32_t id)
{
    if (TipsCtrl* tips = TipsCtrl::Instance()) {
        tips->ShowNormalTips(Get(id));
    }
}

int32_t ScreenText::SecondsToDayStart(int32_t daysAhead)
{
    const engine::DateTime now = NetworkClock::Now();
    const engine::DateTime start = now.Date().AddDays(static_cast<double>(daysAhead));
    // Rounding up holds the count at 1 until the day has really begun: 0.2 s left gives 1. The
    // clamp keeps the cast inside int32_t and turns a past start into 0.
    const double seconds = std::ceil(start.Subtract(now).TotalSeconds());
    return static_cast<int32_t>(std::clamp(seconds, 0.0, 2147483647.0));
}

} // namespace Tarnwood
