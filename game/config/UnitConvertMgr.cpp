#include "game/config/UnitConvertMgr.h"

#include "core/numbers/Long2Tools.h"

#include "engine/base/Format.h"
#include "game/config/ConfigTable.h"
#include "platform/assets/Files.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tarnwood {

using Foundation::Long2;

void UnitConvertMgr::Init()
{
    ReadFile();
    // Amounts everywhere are displayed through this table.
    Long2Tools::SetFormatter([](const Foundation::Long2& v, int count) {
        return UnitConvertMgr::Instance().GetFloatValue(v, count);
    });
}

void UnitConvertMgr::ReadFile()
{
    const ConfigRows<UnitConvert> rows = ConfigTable::Read<UnitConvert>(Files::unitConvert);
    for (const auto& row : rows) {
        ConfigTable::AddUnique(_unitConvertDic, row->x, row);
    }
}

std::string UnitConvertMgr::GetUnit(int key) const
{
    const std::shared_ptr<const UnitConvert>* row = _unitConvertDic.Find(key);
    return row != nullptr && *row != nullptr ? (*row)->y : std::string();
}

void UnitConvertMgr::Group(const Long2& lhs, int& groups, double& value)
{
    const double digits = std::log10(std::fabs(static_cast<double>(lhs.x))) + static_cast<double>(lhs.y);
    // Amounts below 0.001 would otherwise fall into group -1 and print a thousand times too large.
    const double whole =
        std::clamp(std::trunc(digits / 3.0), 0.0, static_cast<double>(std::numeric_limits<int>::max()));
    groups = static_cast<int>(whole);
    value = std::pow(10.0, static_cast<double>(lhs.y) - 3.0 * whole) * static_cast<double>(lhs.x);
}

std::string UnitConvertMgr::GetFloatValue(const Long2& lhs, int count)
{
    if (lhs.x == 0.0f) {
        return "0";
    }
    int k = 0;
    double v = 0.0;
    Group(lhs, k, v);
    _uni = GetUnit(k);
    const std::string lower = k >= 1 ? GetUnit(k - 1) : std::string();
    const bool small = k >= 1 && v < 10.0;
    const double w = small ? v * 1000.0 : v;
    const double scale = std::pow(10.0, count);
    // The cut is made in single precision, as the display always has been.
    const double cut = std::floor(static_cast<double>(static_cast<float>(w * scale))) / scale;
    std::string text = engine::ToString(cut);
    _aa = text;
    const size_t point = text.find('.');
    if (point != std::string::npos) {
        text.resize(std::min(text.size(), point + 1 + static_cast<size_t>(std::max(count, 0))));
    }
    return text + (small ? lower : _uni);
}

std::string UnitConvertMgr::GetIntValue(const Long2& lhs, int length) const
{
    if (lhs.x == 0.0f) {
        return "0";
    }
    std::string text = engine::ToString(static_cast<double>(lhs.x) * std::pow(10.0, static_cast<double>(lhs.y)));
    const size_t point = text.find('.');
    if (point == std::string::npos) {
        return text;
    }
    text.resize(std::min(text.size(), point + static_cast<size_t>(std::max(length, 0))));
    return text;
}

std::string UnitConvertMgr::GetValue(const Long2& lhs, bool integer)
{
    if (lhs.x == 0.0f) {
        return "0";
    }
    int k = 0;
    double v = 0.0;
    Group(lhs, k, v);
    _uni = GetUnit(k);
    if (!integer) {
        return engine::ToString(v) + _uni;
    }
    const float rounded = std::nearbyint(static_cast<float>(v));
    return engine::ToString(static_cast<double>(rounded)) + _uni;
}

std::string UnitConvertMgr::GetValue(const Long2& lhs, int length)
{
    if (lhs.x == 0.0f) {
        return "0";
    }
    int k = 0;
    double v = 0.0;
    Group(lhs, k, v);
    _uni = GetUnit(k);
    const std::string t = engine::ToString(v);
    size_t n = std::min(static_cast<size_t>(std::max(length, 0)), t.size());
    if (n >= 1 && t.find('.') == n - 1) {
        ++n;
    }
    return t.substr(0, n) + _uni;
}

} // namespace Tarnwood
