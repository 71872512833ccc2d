#include "screens/progression/weapons/bag/UIWeaponWindowItem.h"

#include "core/events/EventArgs.h"
#include "core/update/Extension.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "game/config/ConstantMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "game/rules/WeaponData.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/GameAudio.h"
#include "platform/assets/TexturePath.h"
#include "platform/audio/AudioCtrl.h"
#include "screens/lobby/GuideCtrl.h"
#include "ui/countdown/UITransformAnimation.h"
#include "ui/depth/UIDepth.h"
#include "ui/lists/ScrollRectEx.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/tips/TipsCtrl.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIWeaponWindowItem, ScrollRectItem>("Tarnwood.UIWeaponWindowItem");

void Show(engine::GameObject* go, bool shown)
{
    if (go != nullptr) {
        go->SetActive(shown);
    }
}

engine::Transform* TransformOf(const engine::Ref<engine::GameObject>& go)
{
    return go.Get() != nullptr ? go->GetTransform() : nullptr;
}

} // namespace

void UIWeaponWindowItem::Awake()
{
    _selfRect = GetGameObject()->GetRectTransform();
    _selfBtn = GetGameObject()->GetComponent<MyButton>();
    if (MyButton* self = _selfBtn.Get()) {
        self->onClick.Add(engine::Action<>(this, &UIWeaponWindowItem::OnSelfBtnClick));
    }
    EventDispatcher& events = EventDispatcher::Instance();
    events.AddListener(EnumEventType::Event_Weapon_Equip, EventHandler(this, &UIWeaponWindowItem::OnWeaponEquip));
    events.AddListener(EnumEventType::Event_Weapon_Select, EventHandler(this, &UIWeaponWindowItem::OnWeaponSelect));
    events.AddListener(EnumEventType::Event_Weapon_UpgradeAtt, EventHandler(this, &UIWeaponWindowItem::UpgradeAtt));
    events.AddListener(EnumEventType::Event_Weapon_Unlock, EventHandler(this, &UIWeaponWindowItem::OnWeaponUnlock));
    _upBadge = UITransformAnimation::Play(TransformOf(_redDot_up), UITransformAnimationType::Up);
    _newBadge = UITransformAnimation::Play(TransformOf(_redDot_unlock), UITransformAnimationType::New);
}

void UIWeaponWindowItem::OnDestroy()
{
    EventDispatcher& events = EventDispatcher::Instance();
    events.RemoveListener(EnumEventType::Event_Weapon_Equip, EventHandler(this, &UIWeaponWindowItem::OnWeaponEquip));
    events.RemoveListener(EnumEventType::Event_Weapon_Select, EventHandler(this, &UIWeaponWindowItem::OnWeaponSelect));
    events.RemoveListener(EnumEventType::Event_Weapon_UpgradeAtt, EventHandler(this, &UIWeaponWindowItem::UpgradeAtt));
    events.RemoveListener(EnumEventType::Event_Weapon_Unlock, EventHandler(this, &UIWeaponWindowItem::OnWeaponUnlock));
    _upBadge.Kill();
    _newBadge.Kill();
    _guideTimer.ForceEnd();
}

void UIWeaponWindowItem::SetIndex(int32_t value)
{
    ScrollRectItem::SetIndex(value);
    InitData();
}

void UIWeaponWindowItem::InitData()
{
    WeaponCtrl& weapons = WeaponCtrl::Instance();
    const std::vector<int>& ids = weapons.CurWeaponTypeList;
    _data = _index >= 0 && static_cast<size_t>(_index) < ids.size() ? weapons.GetWeaponData(ids[_index]) : nullptr;
    if (_data == nullptr || _data->Config == nullptr) {
        _data = nullptr;
        return;
    }
    const WeaponConfig& row = *_data->Config;
    if (MyTMP* name = _nameText.Get()) {
        LanguageCtrl* language = LanguageCtrl::Instance();
        name->SetText(language != nullptr ? language->GetLanguageById(row.nameId) : std::string());
        name->GetGameObject()->SetActive(row.isClick);
    }
    if (engine::Image* icon = _icon.Get()) {
        icon->SetSprite(weapons.GetWeaponIcon(_data->WeaponId));
    }
    InitStars();
    OnWeaponSelect(BaseEventArgs(EnumEventType::Event_Weapon_Select));
    ShowEquipAndPiece();
    InitLockImg();
    InitRedDot();
    InitGuide();
}

void UIWeaponWindowItem::InitStars()
{
    if (_data == nullptr) {
        return;
    }
    const bool shown = _data->Config->isClick;
    const int starLv = _data->PlayerWeapon != nullptr ? _data->PlayerWeapon->starLv : 0;
    for (size_t i = 0; i < _stars.size(); ++i) {
        engine::Image* star = _stars[i].Get();
        if (star == nullptr) {
            continue;
        }
        star->GetGameObject()->SetActive(shown);
        star->SetSprite(static_cast<int>(i) < starLv ? _lightStar : _dimStar);
    }
}

void UIWeaponWindowItem::OnWeaponSelect(const BaseEventArgs&)
{
    if (_data != nullptr) {
        Show(_chooseImg.Get(), _data->WeaponId == WeaponCtrl::Instance().SelectedWeaponId());
    }
}

void UIWeaponWindowItem::ShowEquipAndPiece()
{
    Show(_equipImg.Get(), _data->WeaponId == PlayerMgr::Instance().EquipWeaponId());
    engine::Image* piece = _pieceImg.Get();
    if (piece == nullptr) {
        return;
    }
    const bool shown = !_data->IsUnlocked && _data->Config->isClick && _data->Config->pieceCost > 0;
    piece->GetGameObject()->SetActive(shown);
    if (shown) {
        const std::string path = TexturePath::rewardIconPath + TexturePath::rewardWeapon +
                                 std::to_string(static_cast<int>(_data->Config->weaponType));
        piece->SetSprite(AssetLoader::Load<engine::Sprite>(path));
    }
}

void UIWeaponWindowItem::OnWeaponEquip(const BaseEventArgs&)
{
    if (_data == nullptr) {
        return;
    }
    ShowEquipAndPiece();
    InitLockImg();
}

void UIWeaponWindowItem::InitLockImg()
{
    if (_data == nullptr) {
        return;
    }
    Show(_lockImg.Get(), !_data->IsUnlocked);
    if (engine::Image* bg = _iconBg.Get()) {
        bg->SetSprite(_data->Config->isClick ? _unlockBg : _lockBg);
    }
}

void UIWeaponWindowItem::InitRedDot()
{
    if (_data == nullptr) {
        return;
    }
    Show(_redDot_up.Get(), _data->IsUnlocked);
    Show(_redDot_unlock.Get(), !_data->IsUnlocked);
    Show(_lockIconImg.Get(), true);
}

void UIWeaponWindowItem::UpgradeAtt(const BaseEventArgs&)
{
    InitStars();
    InitRedDot();
}

void UIWeaponWindowItem::OnWeaponUnlock(const BaseEventArgs& args)
{
    const auto* payload = dynamic_cast<const EventArgsOne<int>*>(&args);
    if (payload != nullptr && _data != nullptr && payload->param1 == _data->WeaponId) {
        InitData();
    }
}

void UIWeaponWindowItem::OnSelfBtnClick()
{
    _guideTimer.ForceEnd();
    MyButton* self = _selfBtn.Get();
    engine::Transform* control = self != nullptr ? self->GetTransform() : nullptr;
    if (GuideCtrl* guide = GuideCtrl::Instance()) {
        guide->EndStepAt(control, GuideType::ClickWeapon_203);
    } else {
        GuideCtrl::LowerControl(control);
    }
    if (_data == nullptr) {
        return;
    }
    if (!_data->Config->isClick) {
        LanguageCtrl* language = LanguageCtrl::Instance();
        TipsCtrl* tips = TipsCtrl::Instance();
        if (language != nullptr && tips != nullptr) {
            tips->ShowNormalTips(language->GetLanguageById(kCannotChooseTip));
        }
        return;
    }
    const int id = _data->WeaponId;
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::choose.str(), false, 1.0f);
    WeaponCtrl::Instance().OnWeaponSelected(id);
    EventDispatcher::Instance().TriggerEvent(EventArgsOne<int>(EnumEventType::Event_WeaponWindow_Select, id));
}

namespace {

bool IsGuideWeapon(const std::shared_ptr<WeaponData>& data)
{
    const auto& constants = ConstantMgr::Config();
    return data != nullptr && constants != nullptr && data->WeaponId == constants->guideUnlockWeaponId;
}

} // namespace

void UIWeaponWindowItem::EndGuide()
{
    _guideTimer.ForceEnd();
    MyButton* self = _selfBtn.Get();
    if (self == nullptr || self->GetGameObject()->GetComponent<UIDepth>() == nullptr) {
        return;
    }
    GuideCtrl::LowerControl(self->GetTransform());
    GuideCtrl* guide = GuideCtrl::Instance();
    if (guide != nullptr && guide->CurGuideType() == GuideType::ClickWeapon_203) {
        guide->CloseGuideWindow();
    }
}

void UIWeaponWindowItem::InitGuide()
{
    _guideTimer.ForceEnd();
    if (!IsGuideWeapon(_data)) {
        return;
    }
    const engine::Ref<UIWeaponWindowItem> self(this);
    _guideTimer = ArcadeFramework::Extension::StartTimer(
        this, kGuideDelay, 1,
        [self] {
            UIWeaponWindowItem* cell = self.Get();
            MyButton* button = cell != nullptr ? cell->_selfBtn.Get() : nullptr;
            GuideCtrl* guide = GuideCtrl::Instance();
            PlayerMgr& player = PlayerMgr::Instance();
            if (button == nullptr || guide == nullptr || !IsGuideWeapon(cell->_data) ||
                !player.IsCompleteGuide(GuideType::ClickWeaponToggle_202) ||
                player.IsCompleteGuide(GuideType::ClickWeapon_203) || !button->GetGameObject()->ActiveInHierarchy()) {
                return;
            }
            GuideCtrl::RaiseControl(button->GetTransform());
            guide->GuideClick(cell->_icon.Get() != nullptr ? cell->_icon->GetTransform() : button->GetTransform(),
                              GuideType::ClickWeapon_203, 50.0f, true, {});
        },
        nullptr, true);
}

} // namespace Tarnwood
