#pragma once

#include "core/events/EventDispatcher.h"
#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/ui/controls/TableView.h"
#include "screens/progression/weapons/UIButtonGroup.h"
#include "screens/progression/weapons/UIProcessView.h"

#include <cstdint>
#include <memory>

namespace engine {
class GameObject;
class Image;
class RectTransform;
class TmpText;
} // namespace engine
namespace UIFramework {
class RedDotItem;
}
class MyButton;
class MyTMP;

namespace Tarnwood {

class WeaponData;

/// One weapon card of the weapon window's list (template "Prefabs/UI/UIWeaponWindow_New/UIWeaponInfoItem"): name,
/// big icon, power, four attribute bars (the current level and the next), the equipped mark, the lock panel with
/// its chapter line, an upgrade and an unlock badge, and the one action button the weapon's state calls for. A
/// tap anywhere else on the card opens the weapon detail window. Cards are recycled by the list: SetData binds
/// one to a weapon, and a card follows the weapon events for whatever weapon it is bound to.
class UIWeaponInfoItem : public engine::TableViewCell
{
public:
    /// The whole card.
    engine::Ref<MyButton> _selfBtn;
    /// The weapon's name.
    engine::Ref<MyTMP> _text_name;
    /// The big icon.
    engine::Ref<engine::Image> _icon;
    /// The power of the current level.
    engine::Ref<engine::TmpText> _text_power;
    /// The lock panel, shown while the weapon is locked.
    engine::Ref<engine::GameObject> _node_lock;
    /// The chapter line of the lock panel.
    engine::Ref<MyTMP> _text_unlockChapter;
    /// The equipped mark.
    engine::Ref<engine::GameObject> _img_equiped;
    /// The attribute bars.
    UIProcessView _process_damage;
    UIProcessView _process_totalBullet;
    UIProcessView _process_clipSize;
    UIProcessView _process_critChance;
    /// The action buttons.
    engine::Ref<UIButtonGroup> _buttonGroup;
    /// Language id of the chapter line's format (one placeholder, the chapter).
    int32_t _lockTextId = 0;
    /// The upgrade badge, asked with the weapon id.
    engine::Ref<UIFramework::RedDotItem> _redDotItem;
    /// The unlock badge, asked with the weapon id.
    engine::Ref<UIFramework::RedDotItem> _redDotItem_lock;

    /// Takes the lock panel's rectangle, binds the tap and subscribes to the weapon events.
    void Awake() override;
    /// Ends the subscriptions.
    void OnDestroy() override;

    /// Binds the card to `data` and fills it.
    void SetData(const std::shared_ptr<WeaponData>& data);
    /// The weapon's name and big icon.
    void InitBaseInfo();
    /// The power of the current level (empty without an upgrade row).
    void UpdatePower();
    /// The equipped mark: the weapon is the equipped one of its slot.
    void UpdateEquipState();
    /// The action button: binds the group and starts the face the weapon's state calls for.
    void InitFuncBtns();
    /// The attribute bars: the current level's values and, for an owned weapon below the top, the next level's.
    void UpdateAttributeInfo();
    /// The lock panel and its chapter line.
    void InitLockState();
    /// Starts the face of an owned weapon: Upgrade with the pieces for the next level, else Info.
    void InitUnlockedFuncBtns();
    /// Starts the face of a locked weapon by its first way of unlocking: Buy, Get or Unlock.
    void InitLockedFuncBtns();
    /// Opens the weapon detail window with the bound weapon; nothing without one.
    void OnSelfBtnClick();

    /// The face a weapon's state calls for: owned, Upgrade when below the top level with the pieces the level-up
    /// costs (an entry for the weapon's pieces must exist), else Info; locked, Buy for a weapon sold for money or
    /// gold, Get for one earned another way, else Unlock.
    static WeaponBtnState ChooseState(const WeaponData& data);

    /// The bound weapon.
    const std::shared_ptr<WeaponData>& Data() const { return _data; }
    /// The bound weapon is the equipped one of its slot.
    bool Equipped() const { return _equipped; }

    ENGINE_FIELDS_DERIVED(UIWeaponInfoItem, engine::TableViewCell, _selfBtn, _text_name, _icon, _text_power, _node_lock,
                          _text_unlockChapter, _img_equiped, _process_damage, _process_totalBullet, _process_clipSize,
                          _process_critChance, _buttonGroup, _lockTextId, _redDotItem, _redDotItem_lock)

private:
    void OnWeaponEquipped(const BaseEventArgs& args);
    void OnWeaponUnlock(const BaseEventArgs& args);
    void OnWeaponUpgrade(const BaseEventArgs& args);
    void StartFace(WeaponBtnState state);
    void CheckBadge(UIFramework::RedDotItem* badge) const;
    /// The weapon id an event carries, or -1.
    static int EventWeaponId(const BaseEventArgs& args);

    engine::Ref<engine::RectTransform> _rect_lockNode;
    std::shared_ptr<WeaponData> _data;
    bool _equipped = false;
};

} // namespace Tarnwood
