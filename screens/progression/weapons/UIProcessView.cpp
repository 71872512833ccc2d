/*
 * Turns weapon values into bar fills. ShowWeapon takes the raw numbers of two upgrade rows from
 * Values, divides each by the weapon's full scale for that attribute and hands the ratios to the
 * bars, whose fills are clamped on the way to the image.
 */
#include "screens/progression/weapons/UIProcessView.h"

#include "engine/ui/Image.h"
#include "game/config/rows/WeaponUpgradeConfig.h"
#include "game/rules/WeaponData.h"
#include "screens/lobby/BarFill.h"

#include <algorithm>

namespace Tarnwood {

namespace {

// The scale looked up for each bar. Index i has to mean the same attribute here, in the array from
// Values and in the `bars` passed to ShowWeapon; reordering one alone would measure a value
// against another attribute's scale.
constexpr WeaponAttType kShown[4] = {WeaponAttType::Attack, WeaponAttType::ShotSpeed, WeaponAttType::ClipSize,
                                     WeaponAttType::Cri};

void Fill(engine::Image* image, float ratio)
{
    if (image != nullptr) {
        image->SetFillAmount(std::clamp(ratio, 0.0f, 1.0f));
    }
}

} // namespace

void UIProcessView::UpdateMin(float value)
{
    Fill(_img_min.Get(), value);
}

void UIProcessView::UpdateMax(float value)
{
    Fill(_img_max.Get(), value);
}

void UIProcessView::UpdateMinMax(float min, float max)
{
    UpdateMin(min);
    UpdateMax(max);
}

void UIProcessView::SetFill(engine::Image* image, float value, float goal)
{
    Fill(image, BarFill::Ratio(value, goal));
}

std::array<float, 4> UIProcessView::Values(const WeaponUpgradeConfig* level)
{
    if (level == nullptr) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    return {level->damageUINum, static_cast<float>(level->ammoUINum), static_cast<float>(level->clipSizeUINum),
            level->cri};
}

void UIProcessView::ShowWeapon(const std::array<UIProcessView*, 4>& bars, const WeaponData& data,
                               const WeaponUpgradeConfig* next)
{
    const std::array<float, 4> current = Values(data.UpgradeConfig.get());
    const std::array<float, 4> coming = Values(next);
    for (size_t i = 0; i < bars.size(); ++i) {
        if (bars[i] == nullptr) {
            continue;
        }
        // Both levels share one scale, so their fills compare directly: 30 and 45 on a scale of
        // 120 fill 0.25 and 0.375.
        const float scale = data.GetAttributeMaxUIValue(kShown[i]);
        bars[i]->UpdateMin(data.UpgradeConfig != nullptr ? BarFill::Ratio(current[i], scale) : 0.0f);
        bars[i]->UpdateMax(next != nullptr ? BarFill::Ratio(coming[i], scale) : 0.0f);
    }
}

} // namespace Tarnwood
