/*
 * Puts whole points into the player singleton and reads back what the tests compare: big numbers
 * as doubles and the number of recorded events with exactly a given name.
 */
#include "tests/screens/TaskScreensSupport.h"

#include "core/numbers/Long2.h"
#include "game/player/PlayerMgr.h"

#include <algorithm>
#include <cmath>

namespace screentest {

void TaskScreensTest::SetMilitary(int points)
{
    Tarnwood::PlayerMgr::Instance().SetMilitaryPoint(Foundation::Long2(points));
}

void TaskScreensTest::SetBattlePoints(int points)
{
    Tarnwood::PlayerMgr::Instance().SetBattlePoint(Foundation::Long2(points));
}

double TaskScreensTest::Value(const Foundation::Long2& value)
{
    // The number is x times ten to the power y, so x = 1.8 with y = 3 gives 1800.
    return static_cast<double>(value.x) * std::pow(10.0, static_cast<double>(value.y));
}

double TaskScreensTest::Military()
{
    return Value(Tarnwood::PlayerMgr::Instance().MilitaryPoint());
}

int TaskScreensTest::Raised(const std::string& name) const
{
    return static_cast<int>(std::count(Events().begin(), Events().end(), name));
}

} // namespace screentest
