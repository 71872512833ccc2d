#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"

#include <array>
#include <memory>

namespace engine {
class Image;
} // namespace engine

namespace Tarnwood {

class WeaponData;
struct WeaponUpgradeConfig;

/// One attribute bar of the weapon screens: two filled images over one track, the current level's value in front
/// (`_img_min`) and the next level's behind it (`_img_max`, the longer one). A record of a screen's fields, with no
/// behaviour of its own on screen.
struct UIProcessView
{
    /// The current level's fill.
    engine::Ref<engine::Image> _img_min;
    /// The next level's fill.
    engine::Ref<engine::Image> _img_max;

    /// Sets the current level's fill (clamped to 0..1).
    void UpdateMin(float value);
    /// Sets the next level's fill (clamped to 0..1).
    void UpdateMax(float value);
    /// Sets both fills.
    void UpdateMinMax(float min, float max);

    /// Fills `image` with value / goal clamped to 0..1; a goal of 0 or less reads full once the value reaches it.
    static void SetFill(engine::Image* image, float value, float goal);

    /// The four attribute bars of a weapon (damage, total bullets, clip size, crit chance): the current level's
    /// values over the weapon's full scales in front and `next`'s behind (empty when `next` is null). A weapon
    /// without an upgrade row for its level shows empty bars.
    static void ShowWeapon(const std::array<UIProcessView*, 4>& bars, const WeaponData& data,
                           const WeaponUpgradeConfig* next);
    /// The four attribute values of an upgrade row, in the bars' order (zeros for none).
    static std::array<float, 4> Values(const WeaponUpgradeConfig* level);

    ENGINE_FIELDS(UIProcessView, _img_min, _img_max)
};

} // namespace Tarnwood
