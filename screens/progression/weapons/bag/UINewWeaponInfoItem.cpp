/*
 * Copies the bound weapon's IsMaxLv flag into the item, so _data has to be set before Init runs.
 */
#include "screens/progression/weapons/bag/UINewWeaponInfoItem.h"

#include "engine/base/Log.h"
#include "engine/resources/Registration.h"
#include "game/rules/WeaponData.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UINewWeaponInfoItem, engine::Behaviour>("Tarnwood.UINewWeaponInfoItem");

} // namespace

void UINewWeaponInfoItem::Init()
{
    InitDamageInfo();
}

bool UINewWeaponInfoItem::InitDamageInfo()
{
    // Init drops the result, so without a weapon _isMaxLv keeps its earlier value.
    if (_data == nullptr || _data->Config == nullptr) {
        engine::Log::Error("The weapon summary has no weapon to show.");
        return false;
    }
    _isMaxLv = _data->IsMaxLv;
    return true;
}

} // namespace Tarnwood
