/*
 * Presents a newly obtained weapon and passes control back to the opener when the popup closes.
 * Opening and filling are separate steps: InitWindow resets the state and arms the tutorial timer,
 * and InitAttById then supplies the weapon id and the close callback. The close button, the back
 * key, equipping and an unknown id all go through OnCloseBtnClick, which ends the tutorial step,
 * closes the window and lastly runs the callback. The closing flag is shared by the back key check
 * and the delayed tutorial step, so neither acts once closing has begun.
 */
#include "screens/progression/weapons/UIWeaponGetPopup.h"

#include "core/update/Extension.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/resources/Registration.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Slider.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "platform/assets/GameAudio.h"
#include "platform/audio/AudioCtrl.h"
#include "screens/lobby/BarFill.h"
#include "screens/lobby/GuideCtrl.h"
#include "screens/lobby/WindowBackKey.h"
#include "ui/animations/EffectAnimations.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

namespace Tarnwood {

namespace {

// Runs during static initialisation for its side effect; nothing here reads the constant.
const auto kRegistration = engine::RegisterComponent<UIWeaponGetPopup, UIWindow>("Tarnwood.UIWeaponGetPopup");

// Fills one attribute row; a missing slider or label is skipped, so the other half still shows.
// The bar gets the ratio of value to max, while the text gets the plain value.
void ShowAttribute(engine::Slider* slider, MyTMP* text, float value, float max, const char* format)
{
    if (slider != nullptr) {
        slider->SetValue(BarFill::Ratio(value, max));
    }
    if (text != nullptr) {
        text->SetText(engine::Format(format, value));
    }
}

} // namespace

UIWeaponGetPopup* UIWeaponGetPopup::Present(int id)
{
    UIController* ui = UIController::Instance();
    UIWeaponGetPopup* popup = ui != nullptr ? ui->OpenWindow<UIWeaponGetPopup>(UIPrefabPath::UI_WeaponGetPopup.str(),
                                                                               std::any(), false, false, false)
                                            : nullptr;
    // The window argument is empty, so the weapon has to arrive through this call. For an unknown
    // id the popup has already begun closing when the pointer is returned, so a non-null result
    // does not prove that the weapon is on show.
    if (popup != nullptr) {
        popup->InitAttById(id, {});
    }
    return popup;
}

void UIWeaponGetPopup::Awake()
{
    OpenAnimation.push_back(std::make_shared<ScaleInOutAnimation>(
        _bgImgRect.Get(), 0.0f, 1.0f, engine::tween::Ease::OutQuint, UIAnimationSpeed::NORMAL));
    // The handlers are added here and not in InitWindow, where each further opening of the same
    // instance would add them again.
    if (MyButton* close = _closeBtn.Get()) {
        close->onClick.Add(engine::Action<>(this, &UIWeaponGetPopup::OnCloseBtnClick));
    }
    if (MyButton* equip = _equipBtn.Get()) {
        equip->onClick.Add(engine::Action<>(this, &UIWeaponGetPopup::OnEquipBtnClick));
    }
    AfterOpen.Add(engine::Action<>(this, &UIWeaponGetPopup::PlayGetSound));
}

void UIWeaponGetPopup::InitWindow(const std::any&)
{
    // An instance opened again would still carry the flag from its last close, which would block
    // the back key and the tutorial step.
    _isCloseWin = false;
    InitGuide();
    PlayGetSound();
}

void UIWeaponGetPopup::Update()
{
    if (!_isCloseWin && WindowBackKey::Pressed(this)) {
        OnCloseBtnClick();
    }
}

void UIWeaponGetPopup::OnDestroy()
{
    // The callback is dropped without being called; only OnCloseBtnClick runs it.
    _guideTimer.ForceEnd();
    _closeCallback = nullptr;
}

void UIWeaponGetPopup::InitAttById(int id, engine::Action<> closeCallback)
{
    _curId = id;
    // Stored before the lookup, because the unknown-id branch below closes through
    // OnCloseBtnClick, which takes the callback from this field.
    _closeCallback = std::move(closeCallback);
    WeaponCtrl& weapons = WeaponCtrl::Instance();
    const std::shared_ptr<WeaponData> weapon = weapons.GetWeaponData(id);
    if (weapon == nullptr || weapon->Config == nullptr) {
        engine::Log::Error("The new-weapon popup was asked for weapon " + std::to_string(id) +
                           ", which the weapon table does not know; it closes.");
        OnCloseBtnClick();
        return;
    }
    if (engine::Image* icon = _icon.Get()) {
        icon->SetSprite(weapons.GetWeaponBigIcon(weapon->WeaponId));
        icon->SetNativeSize();
    }
    if (MyTMP* name = _nameText.Get()) {
        LanguageCtrl* language = LanguageCtrl::Instance();
        name->SetText(language != nullptr ? language->GetLanguageById(weapon->Config->nameId) : std::string());
    }
    // A weapon without a level entry is still shown, with all four values at zero.
    const std::shared_ptr<const WeaponUpgradeConfig>& level = weapon->UpgradeConfig;
    const float damage = level != nullptr ? level->damageUINum : 0.0f;
    const float ammo = level != nullptr ? static_cast<float>(level->ammoUINum) : 0.0f;
    const float clip = level != nullptr ? static_cast<float>(level->clipSizeUINum) : 0.0f;
    const float cri = level != nullptr ? level->cri : 0.0f;
    ShowAttribute(_attackSlider.Get(), _attackText.Get(), damage, weapon->GetAttributeMaxUIValue(WeaponAttType::Attack),
                  "{0}");
    // Go by the arguments, not the field names: the speed row carries ammoUINum against the
    // ShotSpeed maximum, and the battle row carries the clip size.
    ShowAttribute(_speedSlider.Get(), _speedText.Get(), ammo, weapon->GetAttributeMaxUIValue(WeaponAttType::ShotSpeed),
                  "{0}");
    ShowAttribute(_battleSlider.Get(), _battleText.Get(), clip, weapon->GetAttributeMaxUIValue(WeaponAttType::ClipSize),
                  "{0}");
    ShowAttribute(_criSlider.Get(), _criText.Get(), cri, weapon->GetAttributeMaxUIValue(WeaponAttType::Cri), "{0}%");
}

void UIWeaponGetPopup::OnEquipBtnClick()
{
    // Equipping comes before closing because the close callback may show another weapon here and
    // so change _curId.
    WeaponCtrl::Instance().EquipWeapon(_curId);
    OnCloseBtnClick();
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::equip.str(), false, 1.0f);
}

void UIWeaponGetPopup::OnCloseBtnClick()
{
    OnBtnGuideClick();
    // Set before the window is asked to close, so that Update ignores the back key from here on.
    _isCloseWin = true;
    if (UIController* ui = UIController::getInstance()) {
        ui->CloseWindowByType<UIWeaponGetPopup>();
    }
    // Taken before the call: the callback may open this popup again with a callback of its own.
    engine::Action<> callback = std::move(_closeCallback);
    _closeCallback = nullptr;
    engine::InvokeIfSet(callback);
}

void UIWeaponGetPopup::InitGuide()
{
    _guideTimer.ForceEnd();
    PlayerMgr& player = PlayerMgr::Instance();
    // The step is armed only between two tutorial stages: 204 must be complete and 205 not yet.
    if (!player.IsCompleteGuide(GuideType::ClickUnlockWeaponBtn_204) ||
        player.IsCompleteGuide(GuideType::ClickNewWeaponCloseBtn_205)) {
        return;
    }
    const engine::Ref<UIWeaponGetPopup> self(this);
    _guideTimer = ArcadeFramework::Extension::StartTimer(
        this, kGuideDelay, 1,
        [self] {
            UIWeaponGetPopup* popup = self.Get();
            MyButton* equip = popup != nullptr ? popup->_equipBtn.Get() : nullptr;
            GuideCtrl* guide = GuideCtrl::Instance();
            // A null popup also leaves equip null, so the first test guards the read of
            // _isCloseWin; keep that test last.
            if (equip == nullptr || guide == nullptr || popup->_isCloseWin) {
                return;
            }
            GuideCtrl::RaiseControl(equip->GetTransform());
            guide->GuideClick(equip->GetTransform(), GuideType::ClickNewWeaponCloseBtn_205, 40.0f, true, {});
        },
        nullptr, true);
}

void UIWeaponGetPopup::OnBtnGuideClick()
{
    // A popup closed before its step came up must not point at it once it is gone.
    _guideTimer.ForceEnd();
    MyButton* equip = _equipBtn.Get();
    GuideCtrl* guide = GuideCtrl::Instance();
    if (guide != nullptr) {
        guide->EndStepAt(equip != nullptr ? equip->GetTransform() : nullptr, GuideType::ClickNewWeaponCloseBtn_205);
    } else if (equip != nullptr) {
        // Without a guide controller to end the step, the button that the timer may have raised is
        // lowered directly.
        GuideCtrl::LowerControl(equip->GetTransform());
    }
}

void UIWeaponGetPopup::PlayGetSound()
{
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::buyGun.str(), false, 1.0f);
}

} // namespace Tarnwood
