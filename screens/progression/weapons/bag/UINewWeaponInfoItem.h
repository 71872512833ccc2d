#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"

#include <memory>

namespace Tarnwood {

class WeaponData;
struct WeaponUpgradeConfig;

/// An attribute summary of the older weapon screens that shows nothing: Init reads the bound weapon's table row and
/// the other steps do nothing.
class UINewWeaponInfoItem : public engine::Behaviour
{
public:
    /// The bound weapon.
    std::shared_ptr<WeaponData> _data;

    /// InitDamageInfo.
    void Init();
    /// Reads the bound weapon's row; false (logged) without a weapon.
    bool InitDamageInfo();
    void InitAmmoInfo() {}
    void InitClipSizeInfo() {}
    void InitCriInfo() {}
    void UpdateBtn() {}

    ENGINE_FIELDS_INHERIT(UINewWeaponInfoItem, engine::Behaviour)

private:
    std::shared_ptr<const WeaponUpgradeConfig> _nextUpgradeConfig;
    bool _isMaxLv = false;
};

} // namespace Tarnwood
