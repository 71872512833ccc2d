/*
 * Fills one recycled weapon card from a WeaponData and keeps it current while it stays bound.
 * SetData stores the pointer and runs the fill steps in turn; apart from InitLockState and
 * CheckBadge, those steps read _data without a null check, so a caller has to test it first, as
 * SetData and the event handlers do. Later the equip, unlock and upgrade events rerun just a part
 * of the steps. _equipped, worked out in UpdateEquipState, also helps decide which events concern
 * the card.
 */
#include "screens/progression/weapons/UIWeaponInfoItem.h"

#include "core/events/EventArgs.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/TmpText.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "game/rules/WeaponData.h"
#include "screens/lobby/reddot/RedDotItem.h"
#include "screens/progression/weapons/UIWeaponDetailWindow.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIWeaponInfoItem, engine::TableViewCell>("Tarnwood.UIWeaponInfoItem");

} // namespace

void UIWeaponInfoItem::Awake()
{
    if (engine::GameObject* lock = _node_lock.Get()) {
        _rect_lockNode = lock->GetRectTransform();
    }
    if (MyButton* self = _selfBtn.Get()) {
        self->onClick.Add(engine::Action<>(this, &UIWeaponInfoItem::OnSelfBtnClick));
    }
    if (MyTMP* line = _text_unlockChapter.Get()) {
        // The line is a formatted text: write it again in the new language.
        line->SetFontAction(engine::Action<>(this, &UIWeaponInfoItem::InitLockState));
    }
    EventDispatcher& events = EventDispatcher::Instance();
    events.AddListener(EnumEventType::Event_Weapon_Equip, EventHandler(this, &UIWeaponInfoItem::OnWeaponEquipped));
    events.AddListener(EnumEventType::Event_Weapon_Unlock, EventHandler(this, &UIWeaponInfoItem::OnWeaponUnlock));
    events.AddListener(EnumEventType::Event_Weapon_Upgrade, EventHandler(this, &UIWeaponInfoItem::OnWeaponUpgrade));
}

void UIWeaponInfoItem::OnDestroy()
{
    // The removals mirror the subscriptions in Awake one for one: each handler carries this card's
    // pointer, so an entry left behind would outlive the card. An event added in Awake needs its
    // line here too.
    EventDispatcher& events = EventDispatcher::Instance();
    events.RemoveListener(EnumEventType::Event_Weapon_Equip, EventHandler(this, &UIWeaponInfoItem::OnWeaponEquipped));
    events.RemoveListener(EnumEventType::Event_Weapon_Unlock, EventHandler(this, &UIWeaponInfoItem::OnWeaponUnlock));
    events.RemoveListener(EnumEventType::Event_Weapon_Upgrade, EventHandler(this, &UIWeaponInfoItem::OnWeaponUpgrade));
}

void UIWeaponInfoItem::SetData(const std::shared_ptr<WeaponData>& data)
{
    _data = data;
    // A null weapon unbinds the card but leaves the old texts and icon in place; the tap and the
    // event handlers then do nothing, since they test _data.
    if (_data == nullptr) {
        return;
    }
    InitBaseInfo();
    UpdatePower();
    UpdateEquipState();
    InitFuncBtns();
    UpdateAttributeInfo();
    InitLockState();
    CheckBadge(_redDotItem.Get());
    CheckBadge(_redDotItem_lock.Get());
}

void UIWeaponInfoItem::InitBaseInfo()
{
    if (MyTMP* name = _text_name.Get(); name != nullptr && _data->Config != nullptr) {
        name->SetText(_data->Config->nameId);
    }
    if (engine::Image* icon = _icon.Get()) {
        icon->SetSprite(WeaponCtrl::Instance().GetWeaponBigIcon(_data->WeaponId));
    }
}

void UIWeaponInfoItem::UpdatePower()
{
    if (engine::TmpText* power = _text_power.Get()) {
        power->SetText(_data->UpgradeConfig != nullptr ? std::to_string(_data->UpgradeConfig->power) : std::string());
    }
}

void UIWeaponInfoItem::UpdateEquipState()
{
    // A weapon without a config row is compared with the equipped handgun. The ids must still
    // match, so the fallback alone does not set the mark.
    const WeaponType type = _data->Config != nullptr ? _data->Config->weaponType : WeaponType::Handgun;
    const std::shared_ptr<WeaponData> equipped = WeaponCtrl::Instance().GetEquipedWeaponData(type);
    _equipped = equipped != nullptr && equipped->WeaponId == _data->WeaponId;
    if (engine::GameObject* mark = _img_equiped.Get(); mark != nullptr && mark->ActiveSelf() != _equipped) {
        mark->SetActive(_equipped);
    }
}

WeaponBtnState UIWeaponInfoItem::ChooseState(const WeaponData& data)
{
    if (data.IsUnlocked) {
        // The order of the tests matters: UpgradeConfig is read for its pieceCost after it has
        // been found non-null. With a cost of 20, an owned weapon below the top level gets Upgrade
        // if the player's pieces cover 20, else Info.
        const bool canLevel = !data.IsMaxLv && data.UpgradeConfig != nullptr &&
                              PlayerMgr::Instance().IsEnoughWeaponPiece(data.WeaponId, data.UpgradeConfig->pieceCost);
        return canLevel ? WeaponBtnState::Upgrade : WeaponBtnState::Info;
    }
    switch (data.FirstUnlockWay) {
    case WeaponUnlockWay::Money:
    case WeaponUnlockWay::Gold:
        return WeaponBtnState::Buy;
    case WeaponUnlockWay::Other:
        return WeaponBtnState::Get;
    default:
        return WeaponBtnState::Unlock;
    }
}

void UIWeaponInfoItem::InitFuncBtns()
{
    UIButtonGroup* group = _buttonGroup.Get();
    if (group == nullptr) {
        return;
    }
    // The group is given the weapon before a face is started, so the state entered below starts in
    // a group already bound to this card's weapon.
    group->Init(_data);
    if (_data->IsUnlocked) {
        InitUnlockedFuncBtns();
    } else {
        InitLockedFuncBtns();
    }
}

void UIWeaponInfoItem::InitUnlockedFuncBtns()
{
    StartFace(ChooseState(*_data));
}

void UIWeaponInfoItem::InitLockedFuncBtns()
{
    StartFace(ChooseState(*_data));
}

void UIWeaponInfoItem::StartFace(WeaponBtnState state)
{
    UIButtonGroup* group = _buttonGroup.Get();
    // A group without a state machine, or one that lacks the wanted state, stays as Init left it.
    if (group != nullptr && group->FSM() != nullptr && group->FSM()->HasState(state)) {
        group->FSM()->StartState(state);
    }
}

void UIWeaponInfoItem::UpdateAttributeInfo()
{
    // A locked weapon passes null as its next level. The local shared pointer keeps the row alive
    // while ShowWeapon uses the raw one.
    const std::shared_ptr<const WeaponUpgradeConfig> next =
        _data->IsUnlocked ? WeaponCtrl::Instance().GetNextUpgradeConfig(_data) : nullptr;
    UIProcessView::ShowWeapon({&_process_damage, &_process_totalBullet, &_process_clipSize, &_process_critChance},
                              *_data, next.get());
}

void UIWeaponInfoItem::InitLockState()
{
    // The language callback set in Awake can call this before a weapon is bound, so this step
    // tests _data itself.
    if (_data == nullptr) {
        return;
    }
    engine::GameObject* lock = _node_lock.Get();
    if (_data->IsUnlocked) {
        if (lock != nullptr && lock->ActiveSelf()) {
            lock->SetActive(false);
        }
        return;
    }
    if (lock != nullptr && !lock->ActiveSelf()) {
        lock->SetActive(true);
    }
    if (MyTMP* line = _text_unlockChapter.Get()) {
        std::string text;
        // The chapter line is filled while the chapter condition is unmet: with unlockChapter 3
        // the localized format receives 3. Once the condition holds, the text is empty, though the
        // panel stays up until the weapon is unlocked.
        if (!_data->CheckChapterCondition() && _data->Config != nullptr) {
            LanguageCtrl* language = LanguageCtrl::Instance();
            const std::string format = language != nullptr ? language->GetLanguageById(_lockTextId) : std::string();
            // The format comes from language data and may be malformed. Catching here shows the
            // raw format instead of letting the exception cut SetData short before the badges are
            // checked.
            try {
                text = engine::Format(format, _data->Config->unlockChapter);
            } catch (const std::exception& e) {
                engine::Log::Error("The weapon card's lock line \"" + format + "\" is not a valid format: " + e.what());
                text = format;
            }
        }
        // The qualified call picks the base class's SetText for finished text; InitBaseInfo uses
        // MyTMP's own SetText with the config's nameId instead.
        line->engine::TmpText::SetText(text);
    }
    // The text has just changed, so the panel is laid out again at once rather than at a later
    // layout pass.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_rect_lockNode.Get());
}

void UIWeaponInfoItem::OnSelfBtnClick()
{
    if (_data != nullptr) {
        UIWeaponDetailWindow::OpenFor(_data);
    }
}

void UIWeaponInfoItem::CheckBadge(UIFramework::RedDotItem* badge) const
{
    if (badge != nullptr && _data != nullptr) {
        badge->Check(UIFramework::RedDotArgs{std::any(_data->WeaponId)});
    }
}

int UIWeaponInfoItem::EventWeaponId(const BaseEventArgs& args)
{
    // An event with another payload type makes the cast yield null, and the result is then -1.
    const auto* payload = dynamic_cast<const EventArgsOne<int>*>(&args);
    return payload != nullptr ? payload->param1 : -1;
}

void UIWeaponInfoItem::OnWeaponEquipped(const BaseEventArgs& args)
{
    // Two cards can change on one event. If card 5 is marked and the event carries 7, card 7
    // refreshes by its id and card 5 because _equipped is still true from before, which lets it
    // drop its mark.
    if (_data != nullptr && (_equipped || EventWeaponId(args) == _data->WeaponId)) {
        UpdateEquipState();
    }
}

void UIWeaponInfoItem::OnWeaponUnlock(const BaseEventArgs& args)
{
    if (_data == nullptr || EventWeaponId(args) != _data->WeaponId) {
        return;
    }
    // The lock panel, the button face and the next-level bars depend on IsUnlocked, so they are
    // redone; the name, icon and power do not read it.
    InitLockState();
    InitFuncBtns();
    UpdateAttributeInfo();
    CheckBadge(_redDotItem_lock.Get());
}

void UIWeaponInfoItem::OnWeaponUpgrade(const BaseEventArgs& args)
{
    // The card marked as equipped refreshes on another weapon's upgrade as well; an unmarked card
    // answers to its own id alone.
    if (_data == nullptr || !(_equipped || EventWeaponId(args) == _data->WeaponId)) {
        return;
    }
    UpdatePower();
    InitFuncBtns();
    UpdateAttributeInfo();
    CheckBadge(_redDotItem.Get());
}

} // namespace Tarnwood
