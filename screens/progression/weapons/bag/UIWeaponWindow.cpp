/*
 * Drives the weapon bag: a toggle picks a weapon kind, the list is rebuilt for it, and one weapon
 * of that kind is selected through WeaponCtrl. The select event then brings control back to
 * OnWeaponSelect, which redraws header and description, and to OnWinSelect, which updates the
 * equip buttons. The selected weapon is held by WeaponCtrl, so handlers ask for it there instead
 * of relying on the event. Guide steps and quest hints run on two timers whose callbacks check the
 * state again when they fire, and EndGuides stops both.
 */
#include "screens/progression/weapons/bag/UIWeaponWindow.h"

#include "core/events/EventArgs.h"
#include "core/update/Extension.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Log.h"
#include "engine/fx2d/SkeletonGraphic.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "game/config/QuestConfigTaskMgr.h"
#include "game/config/WeaponConfigMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "game/rules/WeaponData.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/FxPrefabPath.h"
#include "platform/assets/GameAudio.h"
#include "platform/assets/MaterialPath.h"
#include "platform/assets/TexturePath.h"
#include "platform/audio/AudioCtrl.h"
#include "screens/lobby/GuideCtrl.h"
#include "screens/lobby/WindowBackKey.h"
#include "screens/lobby/battle/UISettingWindow.h"
#include "screens/lobby/reddot/RedDotItem.h"
#include "screens/progression/weapons/bag/UIWeaponUpgradePanel.h"
#include "screens/progression/weapons/bag/UIWeaponWindowItem.h"
#include "ui/animations/EffectAnimations.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/countdown/UITransformAnimation.h"
#include "ui/depth/UIDepth.h"
#include "ui/effects/AssetHelper.h"
#include "ui/effects/UIFxCtrl.h"
#include "ui/effects/UIFxFingerClick.h"
#include "ui/lists/ScrollRectEx.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"
#include "ui/widgets/MyText.h"

#include <algorithm>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIWeaponWindow, UIWindow>("Tarnwood.UIWeaponWindow");
const auto kEmptyRegistration =
    engine::RegisterComponent<UINewWeaponWindow, engine::Behaviour>("Tarnwood.UINewWeaponWindow");

// Skips a control the template does not have, so the window still works without it; BindToggle
// does the same for toggles.
void Bind(MyButton* button, engine::Action<> handler)
{
    if (button != nullptr) {
        button->onClick.Add(std::move(handler));
    }
}

void BindToggle(engine::Toggle* toggle, engine::Action<bool> handler)
{
    if (toggle != nullptr) {
        toggle->onValueChanged.Add(std::move(handler));
    }
}

// An id of 0 or below means no text, and so does a language controller that does not exist yet;
// both give an empty string.
std::string LanguageText(int id)
{
    LanguageCtrl* language = LanguageCtrl::Instance();
    return language != nullptr && id > 0 ? language->GetLanguageById(id) : std::string();
}

void SetText(MyTMP* text, const std::string& value)
{
    if (text != nullptr) {
        text->SetText(value);
    }
}

void SetShown(engine::GameObject* go, bool shown)
{
    if (go != nullptr) {
        go->SetActive(shown);
    }
}

// The two overloads let Awake treat both badge sorts alike: the "new" badges are plain game
// objects, the upgrade badges are RedDotItem components. An empty reference gives null.
engine::Transform* TransformOf(const engine::Ref<engine::GameObject>& go)
{
    return go.Get() != nullptr ? go->GetTransform() : nullptr;
}

engine::Transform* TransformOf(UIFramework::RedDotItem* item)
{
    return item != nullptr ? item->GetTransform() : nullptr;
}

// The common gate for equipping and upgrading. An id that WeaponCtrl has no data for counts as not
// owned.
bool Owned(int id)
{
    const std::shared_ptr<WeaponData> data = WeaponCtrl::Instance().GetWeaponData(id);
    return data != nullptr && data->IsUnlocked;
}

void SetStageTypeSprite(engine::Image* image, const std::string& entry)
{
    if (image == nullptr) {
        return;
    }
    StageType type = StageType::Normal;
    // The entry has to match an enumerator's name exactly as the table spells it. "Normal", for
    // example, loads the path TexturePath::stageType followed by "Normal".
    if (!engine::EnumFromString(entry, type)) {
        engine::Log::Error("The weapon table names the stage type \"" + entry + "\", which does not exist.");
        // Cleared so that the icon of the weapon shown before does not stay beside the new one.
        image->SetSprite(nullptr);
        return;
    }
    image->SetSprite(AssetLoader::Load<engine::Sprite>(TexturePath::stageType + engine::EnumToString(type)));
}

/// Ends `step` at `control` when it is the step shown; lowers the control in any case.
void EndStep(engine::Transform* control, GuideType step)
{
    if (GuideCtrl* guide = GuideCtrl::Instance()) {
        guide->EndStepAt(control, step);
    } else {
        GuideCtrl::LowerControl(control);
    }
}

// Splits at commas and drops empty pieces, so later pieces move forward: "7,,9" gives "7" and "9",
// at positions 0 and 1. Empty text gives an empty list. Spaces are kept as part of a piece.
std::vector<std::string> SplitComma(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // Equality is allowed for text that ends in a comma: for "7," the second pass starts at 2, the
    // text's length, where substr still returns an empty string instead of throwing.
    while (start <= text.size()) {
        const size_t end = text.find(',', start);
        std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!part.empty()) {
            parts.push_back(std::move(part));
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return parts;
}

} // namespace

void UIWeaponWindow::Awake()
{
    Bind(_backBtn.Get(), engine::Action<>(this, &UIWeaponWindow::OnBackBtnClick));
    // Closed windows are parked, not disabled: the spotlight must leave with the window all the same.
    OnClose.Add(engine::Action<>(this, &UIWeaponWindow::EndGuides));
    // The upgrade panel and the guide wait for this, so they start when the opening has finished.
    AfterOpen.Add(engine::Action<>(this, &UIWeaponWindow::AfterOpened));
    EventDispatcher& events = EventDispatcher::Instance();
    // Event_Weapon_Select gets two handlers, this one for header and description and OnWinSelect
    // further down for the buttons. A listener added here needs its counterpart in OnDestroy.
    events.AddListener(EnumEventType::Event_Weapon_Select, EventHandler(this, &UIWeaponWindow::OnWeaponSelect));
    events.AddListener(EnumEventType::Event_Weapon_Unlock, EventHandler(this, &UIWeaponWindow::OnWeaponSelect));
    events.AddListener(EnumEventType::Event_Weapon_UpgradeAtt, EventHandler(this, &UIWeaponWindow::UpgradeAtt));
    if (ScrollRectEx* list = _weaponScrollEx.Get()) {
        // Keeps the list's own view count before OnToggleChanged first overwrites it with a
        // smaller one.
        _viewCount = list->viewCount;
    }
    BindToggle(_handgunToggle.Get(), engine::Action<bool>(this, &UIWeaponWindow::OnHandgunToggleChanged));
    BindToggle(_musketToggle.Get(), engine::Action<bool>(this, &UIWeaponWindow::OnMusketToggleChanged));
    BindToggle(_shotgunToggle.Get(), engine::Action<bool>(this, &UIWeaponWindow::OnShotgunToggleChanged));
    BindToggle(_sniperToggle.Get(), engine::Action<bool>(this, &UIWeaponWindow::OnSniperToggleChanged));
    Bind(_equipBtn.Get(), engine::Action<>(this, &UIWeaponWindow::OnEquipBtnClick));
    Bind(_upgradeBtn.Get(), engine::Action<>(this, &UIWeaponWindow::OnUpgradeBtnClick));
    Bind(_devBtn.Get(), engine::Action<>(this, &UIWeaponWindow::OnDevBtnClick));
    Bind(_gainMatBtn.Get(), engine::Action<>(this, &UIWeaponWindow::OnGainMatBtnClick));
    Bind(_unlockBtn.Get(), engine::Action<>(this, &UIWeaponWindow::OnUnlockBtnClick));
    Bind(_unlockBtn_money.Get(), engine::Action<>(this, &UIWeaponWindow::OnUnlockMoneyBtnClick));
    Bind(_unlockBtn_gold.Get(), engine::Action<>(this, &UIWeaponWindow::OnUnlockGoldBtnClick));
    // Both arrays follow the order handgun, musket, shotgun, sniper, so one index addresses the
    // two badges of a kind. The loop bound of 4 has to change with them, here and in OnDestroy.
    const UIFramework::RedDotItem* const upgrade[] = {_handgunRedDot2.Get(), _musketRedDot2.Get(),
                                                      _shotgunRedDot2.Get(), _sniperRedDot2.Get()};
    const engine::Ref<engine::GameObject>* const news[] = {&_handgunRedDot, &_musketRedDot, &_shotgunRedDot,
                                                           &_sniperRedDot};
    for (size_t i = 0; i < 4; ++i) {
        // The cast takes away only the const that the array type added; InitRedDot2 uses the same
        // components as non-const.
        _upBadges[i] = UITransformAnimation::Play(TransformOf(const_cast<UIFramework::RedDotItem*>(upgrade[i])),
                                                  UITransformAnimationType::Up);
        _newBadges[i] = UITransformAnimation::Play(TransformOf(*news[i]), UITransformAnimationType::New);
    }
    events.AddListener(EnumEventType::Event_WeaponWindow_Select, EventHandler(this, &UIWeaponWindow::OnWinSelect));
    events.AddListener(EnumEventType::Event_Weapon_Select, EventHandler(this, &UIWeaponWindow::OnWinSelect));
    events.AddListener(EnumEventType::Event_Weapon_Equip, EventHandler(this, &UIWeaponWindow::OnWeaponEquip));
    events.AddListener(EnumEventType::Event_Guide_End, EventHandler(this, &UIWeaponWindow::OnGuideEnd));
}

void UIWeaponWindow::OnDestroy()
{
    // Mirrors the subscriptions of Awake one for one, with the same object and method in each
    // handler. One left out would let the dispatcher call into a destroyed window.
    EventDispatcher& events = EventDispatcher::Instance();
    events.RemoveListener(EnumEventType::Event_Weapon_Select, EventHandler(this, &UIWeaponWindow::OnWeaponSelect));
    events.RemoveListener(EnumEventType::Event_Weapon_Unlock, EventHandler(this, &UIWeaponWindow::OnWeaponSelect));
    events.RemoveListener(EnumEventType::Event_Weapon_UpgradeAtt, EventHandler(this, &UIWeaponWindow::UpgradeAtt));
    events.RemoveListener(EnumEventType::Event_WeaponWindow_Select, EventHandler(this, &UIWeaponWindow::OnWinSelect));
    events.RemoveListener(EnumEventType::Event_Weapon_Select, EventHandler(this, &UIWeaponWindow::OnWinSelect));
    events.RemoveListener(EnumEventType::Event_Weapon_Equip, EventHandler(this, &UIWeaponWindow::OnWeaponEquip));
    events.RemoveListener(EnumEventType::Event_Guide_End, EventHandler(this, &UIWeaponWindow::OnGuideEnd));
    for (size_t i = 0; i < 4; ++i) {
        // The badge animations are killed by hand because they were started apart from the
        // window's own open and close animations.
        _upBadges[i].Kill();
        _newBadges[i].Kill();
    }
    _guideTimer.ForceEnd();
    _mainTaskTimer.ForceEnd();
}

// Covers a window that is hidden without being closed. Closing reaches EndGuides through OnClose,
// so that method has to cope with being called more than once.
void UIWeaponWindow::OnDisable()
{
    EndGuides();
}

void UIWeaponWindow::EndGuides()
{
    // Closed or hidden: no spotlight may stay on a control that is gone, and no timer may point at one later.
    _guideTimer.ForceEnd();
    _mainTaskTimer.ForceEnd();
    GuideCtrl* guide = GuideCtrl::Instance();
    // Works on one control and its step. A control without a UIDepth component is passed over, and
    // the spotlight is closed only if it is showing this very step, so a step that belongs to
    // another control stays up.
    const auto lower = [guide](engine::Transform* control, GuideType step) {
        if (control == nullptr || control->GetGameObject()->GetComponent<UIDepth>() == nullptr) {
            return;
        }
        GuideCtrl::LowerControl(control);
        if (guide != nullptr && guide->CurGuideType() == step) {
            guide->CloseGuideWindow();
        }
    };
    lower(_upgradeBtn.Get() != nullptr ? _upgradeBtn->GetTransform() : nullptr, GuideType::ClickWeaponUpBtn_104);
    lower(_musketToggle.Get() != nullptr ? _musketToggle->GetTransform() : nullptr, GuideType::ClickWeaponToggle_202);
    lower(_unlockBtn_money.Get() != nullptr ? _unlockBtn_money->GetTransform() : nullptr,
          GuideType::ClickUnlockWeaponBtn_204);
    // The close button of step 107 sits on the panel, which exists only after the first upgrade
    // request.
    if (UIWeaponUpgradePanel* panel = _upPanel.Get(); panel != nullptr && panel->_backBtn.Get() != nullptr) {
        lower(panel->_backBtn->GetTransform(), GuideType::ClickWeaponUpCloseBtn_107);
    }
    // The weapon cells point at themselves, so each one clears its own guide.
    if (ScrollRectEx* list = _weaponScrollEx.Get()) {
        for (const auto& item : list->ItemList()) {
            if (auto* cell = dynamic_cast<UIWeaponWindowItem*>(item.Get())) {
                cell->EndGuide();
            }
        }
    }
}

void UIWeaponWindow::Update()
{
    if (!_isCloseWin && WindowBackKey::Pressed(this)) {
        OnBackBtnClick();
    }
}

void UIWeaponWindow::InitWindow(const std::any& arg)
{
    // The pointer form of any_cast returns null for another type instead of throwing, which lets
    // an unexpected argument be logged and ignored.
    if (const bool* open = std::any_cast<bool>(&arg)) {
        _needOpenUpgrade = *open;
    } else if (arg.has_value()) {
        engine::Log::Error("The weapon bag window takes a bool (open the upgrade panel); the argument is ignored.");
    }
    // Has to be cleared before the guide starts, since the timer callback gives up while the
    // window counts as closing.
    _isCloseWin = false;
    InitAtt();
    // Runs after InitAtt: the header first shows the equipped weapon, then choosing its kind
    // selects a weapon and redraws the header through the normal path.
    InitDown();
    InitGuide();
}

void UIWeaponWindow::AfterOpened()
{
    // Restarts the timer that InitWindow began, so the delay counts from the end of the opening.
    InitGuide();
    if (_needOpenUpgrade) {
        // The request is used up here; otherwise a later opening would bring the panel up unasked.
        _needOpenUpgrade = false;
        OnUpgradeBtnClick();
    }
}

void UIWeaponWindow::InitAtt()
{
    InitAttById(PlayerMgr::Instance().EquipWeaponId());
}

// Each value has its own condition: the name needs the table row, the power only the data, and the
// stars the player's record. Whatever is lacking is blanked or set to 0, so nothing of the
// previous weapon remains.
void UIWeaponWindow::InitAttById(int id)
{
    _curId = id;
    const std::shared_ptr<WeaponData> data = WeaponCtrl::Instance().GetWeaponData(id);
    SetText(_nameText.Get(), data != nullptr && data->Config != nullptr ? LanguageText(data->Config->nameId) : "");
    if (MyText* power = _powerText.Get()) {
        power->SetText(data != nullptr ? std::to_string(data->GetPower()) : std::string());
    }
    InitCurStarGo(data != nullptr && data->PlayerWeapon != nullptr ? data->PlayerWeapon->starLv : 0);
}

void UIWeaponWindow::InitCurStarGo(int curStar)
{
    for (size_t i = 0; i < _stars.size(); ++i) {
        if (engine::SkeletonGraphic* star = _stars[i].Get()) {
            // With curStar 3, stars 0 to 2 play "idle" and the others "empty". Each star is set on
            // every call, so a lower count also puts stars out.
            star->AnimationState().SetAnimation(0, static_cast<int>(i) < curStar ? "idle" : "empty", false);
        }
    }
}

void UIWeaponWindow::InitDown()
{
    // Set before SelectKind, whose handler reads it: the list built while opening makes no tab
    // sound, and later changes do.
    _isFirst = true;
    const std::shared_ptr<WeaponData> equipped = WeaponCtrl::Instance().EquipedWeaponData();
    if (equipped != nullptr && equipped->Config != nullptr) {
        SelectKind(equipped->Config->weaponType);
    }
    // A panel kept from an earlier opening goes back to its parked position, so the window does
    // not reopen with it in view.
    if (UIWeaponUpgradePanel* panel = _upPanel.Get()) {
        panel->GetTransform()->SetLocalPosition(engine::Vector3(0.0f, kPanelParkedY, 0.0f));
    }
}

// Finds the toggle for a weapon kind together with the handler Awake bound to it. The pair must
// match, because the handler is called directly when the toggle is already on. Kinds without a
// toggle of their own change nothing.
void UIWeaponWindow::SelectKind(WeaponType type)
{
    engine::Toggle* toggle = nullptr;
    void (UIWeaponWindow::*handler)(bool) = nullptr;
    switch (type) {
    case WeaponType::Handgun:
        toggle = _handgunToggle.Get();
        handler = &UIWeaponWindow::OnHandgunToggleChanged;
        break;
    case WeaponType::Musket:
        toggle = _musketToggle.Get();
        handler = &UIWeaponWindow::OnMusketToggleChanged;
        break;
    case WeaponType::Sniper:
        toggle = _sniperToggle.Get();
        handler = &UIWeaponWindow::OnSniperToggleChanged;
        break;
    // Machine guns share the toggle named for shotguns, as OnShotgunToggleChanged also assumes.
    case WeaponType::MachineGun:
        toggle = _shotgunToggle.Get();
        handler = &UIWeaponWindow::OnShotgunToggleChanged;
        break;
    default:
        return;
    }
    if (toggle == nullptr) {
        return;
    }
    // A toggle that is on already raises no change: its list is built all the same.
    if (toggle->IsOn()) {
        (this->*handler)(true);
    } else {
        // Raises the change event, which arrives at the same handler through the binding made in
        // Awake.
        toggle->SetIsOn(true);
    }
}

void UIWeaponWindow::OnHandgunToggleChanged(bool isOn)
{
    // Only the toggle that goes on builds a list. Reacting to the one that goes off would build
    // the list of the kind just left as well.
    if (isOn) {
        OnToggleChanged(WeaponType::Handgun);
    }
}

void UIWeaponWindow::OnMusketToggleChanged(bool isOn)
{
    if (isOn) {
        // Ends guide step 202 if it is showing. This also happens when SelectKind turns the toggle
        // on from code, without a touch.
        OnToggleBtnGuideClick();
        OnToggleChanged(WeaponType::Musket);
    }
}

void UIWeaponWindow::OnShotgunToggleChanged(bool isOn)
{
    if (isOn) {
        OnToggleChanged(WeaponType::MachineGun);
    }
}

void UIWeaponWindow::OnSniperToggleChanged(bool isOn)
{
    if (isOn) {
        OnToggleChanged(WeaponType::Sniper);
    }
}

// The order counts: MainTaskPlayToggle gives its hint to the first of these that is active.
// Entries can be null, so each caller tests them.
std::vector<MyButton*> UIWeaponWindow::UnlockButtons() const
{
    return {_unlockBtn.Get(), _unlockBtn_gold.Get(), _unlockBtn_money.Get()};
}

void UIWeaponWindow::OnToggleChanged(WeaponType type)
{
    // Removes the highlight that MainTaskPlayToggle may have put on a button. For that reason
    // InitMainTask chooses the kind first and highlights afterwards.
    for (MyButton* button : UnlockButtons()) {
        if (auto* image = button != nullptr ? button->GetGameObject()->GetComponent<engine::Image>() : nullptr) {
            image->SetMaterial(nullptr);
        }
    }
    if (_isFirst) {
        _isFirst = false;
    } else {
        AudioCtrl::Instance().PlayMultipleSound(GameAudio::tab.str(), false, 1.0f);
    }
    WeaponCtrl& weapons = WeaponCtrl::Instance();
    const std::vector<int> ids = weapons.GetPlayerWeaponDatasByWeaponType(type);
    const int count = static_cast<int>(ids.size());
    if (ScrollRectEx* list = _weaponScrollEx.Get()) {
        // Takes the minimum with the saved count and not with the list's current one. With a saved
        // count of 5, a kind of 3 weapons sets 3 and a following kind of 8 sets 5 again; the
        // current value would have stayed at 3.
        list->viewCount = std::min(_viewCount, count);
        list->UpdateContne(count);
    }
    // Tested after the list was updated, so a kind without weapons shows an empty list while the
    // selection stays as it was.
    if (ids.empty()) {
        return;
    }
    // The equipped weapon is preferred if it belongs to this kind, otherwise the first one is
    // taken. With ids 11, 14, 17 and 14 equipped, id becomes 14 and the list moves to index 1;
    // with 20 equipped, id stays 11.
    int id = ids.front();
    const auto equipped = std::find(ids.begin(), ids.end(), PlayerMgr::Instance().EquipWeaponId());
    if (equipped != ids.end()) {
        id = *equipped;
        if (ScrollRectEx* list = _weaponScrollEx.Get()) {
            list->SetToIndex(static_cast<int32_t>(equipped - ids.begin()), 0);
        }
    }
    // Has to be read before the next call, which changes the selected id.
    const bool changes = weapons.SelectedWeaponId() != id;
    weapons.OnWeaponSelected(id);
    if (!changes) {
        // The selection stands, so no select event comes: the header and buttons follow it here.
        RefreshSelection();
    }
}

// Calls the two select handlers directly instead of raising the event, so other listeners are not
// told of a selection that did not change. The argument carries no weapon id, so OnWinSelect
// leaves _selectWeaponId alone.
void UIWeaponWindow::RefreshSelection()
{
    const BaseEventArgs select(EnumEventType::Event_Weapon_Select);
    OnWeaponSelect(select);
    OnWinSelect(select);
}

void UIWeaponWindow::OnWeaponSelect(const BaseEventArgs&)
{
    // The event is not read, which lets one handler serve both the select and the unlock event:
    // either way the header follows the weapon WeaponCtrl has selected.
    const int id = WeaponCtrl::Instance().SelectedWeaponId();
    InitAttById(id);
    InitWeaponDesc(id);
}

void UIWeaponWindow::InitWeaponDesc(int id)
{
    const std::shared_ptr<WeaponData> data = WeaponCtrl::Instance().GetWeaponData(id);
    // Without a table row the texts and icons on screen are left unchanged.
    if (data == nullptr || data->Config == nullptr) {
        return;
    }
    const WeaponConfig& row = *data->Config;
    // A descId of 0 means the weapon has no description, so the whole backdrop is hidden and its
    // text is not touched.
    SetShown(_descBgGo.Get(), row.descId > 0);
    if (row.descId > 0) {
        SetText(_descBgText.Get(), LanguageText(row.descId));
    }
    SetText(_useBgText.Get(), LanguageText(row.useId));
    const std::vector<std::string> types = SplitComma(row.stageTypes);
    if (!types.empty()) {
        SetStageTypeSprite(_stageTypeImg_1.Get(), types[0]);
    }
    if (engine::Image* second = _stageTypeImg_2.Get()) {
        // The second icon is shown for two or more stage types. "Normal" alone splits into one
        // entry and hides it; entries after the second are not shown.
        second->GetGameObject()->SetActive(types.size() >= 2);
        if (types.size() >= 2) {
            SetStageTypeSprite(second, types[1]);
        }
    }
}

void UIWeaponWindow::OnWinSelect(const BaseEventArgs& args)
{
    // Two events arrive here. Only an int payload updates _selectWeaponId; the buttons below
    // always follow the selection in WeaponCtrl.
    if (const auto* payload = dynamic_cast<const EventArgsOne<int>*>(&args)) {
        _selectWeaponId = payload->param1;
    }
    const int id = WeaponCtrl::Instance().SelectedWeaponId();
    if (MyButton* equip = _equipBtn.Get()) {
        equip->GetGameObject()->SetActive(Owned(id));
    }
    if (MyButton* mark = _hadEquipBtn.Get()) {
        // A weapon counts as equipped in any of the three slots: the main one, the sniper one or
        // the machine gun one.
        PlayerMgr& player = PlayerMgr::Instance();
        mark->GetGameObject()->SetActive(id == player.EquipWeaponId() || id == player.EquipSnipeWeaponId() ||
                                         id == player.EquipMachineGunId());
    }
}

// Handles an upgrade in one of two ways. For Cri the star plays an effect first and the header is
// redrawn when it ends; for other attributes header and badges are redrawn at once.
void UIWeaponWindow::UpgradeAtt(const BaseEventArgs& args)
{
    const auto* payload = dynamic_cast<const EventArgsOne<WeaponAttType>*>(&args);
    if (payload == nullptr) {
        return;
    }
    const int id = WeaponCtrl::Instance().SelectedWeaponId();
    if (payload->param1 == WeaponAttType::Cri) {
        const std::shared_ptr<WeaponData> data = WeaponCtrl::Instance().GetWeaponData(id);
        // Picks the star just reached: starLv 3 gives index 2, the third star. A level of 0 or no
        // player record gives a negative index and therefore no star.
        const int index = data != nullptr && data->PlayerWeapon != nullptr ? data->PlayerWeapon->starLv - 1 : -1;
        engine::SkeletonGraphic* star = index >= 0 && static_cast<size_t>(index) < _stars.size()
                                            ? _stars[static_cast<size_t>(index)].Get()
                                            : nullptr;
        PlayUpAnim();
        const engine::Ref<UIWeaponWindow> self(this);
        // Waits for the effect because InitAttById sets an animation on each star and would
        // disturb the one playing. The window may be gone by then, so it is held by reference and
        // tested.
        const auto refresh = [self, id] {
            if (UIWeaponWindow* window = self.Get()) {
                window->InitAttById(id);
                window->InitRedDot2();
            }
        };
        if (star != nullptr) {
            AssetHelper::PlayUIEffect(star->GetGameObject(), refresh, false);
        } else {
            // With no star to animate no callback will come, so the redraw is done directly.
            refresh();
        }
        return;
    }
    InitAttById(id);
    InitRedDot2();
    PlayUpAnim();
}

void UIWeaponWindow::PlayUpAnim()
{
    engine::SkeletonGraphic* anim = _upAnim.Get();
    if (anim == nullptr) {
        return;
    }
    const engine::Ref<engine::SkeletonGraphic> flourish(anim);
    // When the effect has played, the graphic goes back to its looping "idle". The callback tests
    // its reference, as the graphic can be destroyed in the meantime.
    AssetHelper::PlayUIEffect(
        anim->GetGameObject(),
        [flourish] {
            if (engine::SkeletonGraphic* graphic = flourish.Get()) {
                graphic->AnimationState().SetAnimation(0, "idle", true);
            }
        },
        false);
}

// Rechecks the upgrade badge of each kind and not just the selected one, since the coins an
// upgrade costs can matter to the others too.
void UIWeaponWindow::InitRedDot2()
{
    for (UIFramework::RedDotItem* badge :
         {_handgunRedDot2.Get(), _musketRedDot2.Get(), _shotgunRedDot2.Get(), _sniperRedDot2.Get()}) {
        if (badge != nullptr) {
            badge->Check();
        }
    }
}

void UIWeaponWindow::OnEquipBtnClick()
{
    const int id = WeaponCtrl::Instance().SelectedWeaponId();
    // OnWinSelect hides the button for a locked weapon, but the selection can change without it,
    // so ownership is tested again before anything is equipped.
    if (!Owned(id)) {
        return;
    }
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::equip.str(), false, 1.0f);
    WeaponCtrl::Instance().EquipWeapon(id);
}

// Also called without a press, by AfterOpened and InitMainTask. The ownership test comes first, so
// a locked weapon neither completes guide step 104 nor creates the panel.
void UIWeaponWindow::OnUpgradeBtnClick()
{
    const int id = WeaponCtrl::Instance().SelectedWeaponId();
    if (!Owned(id)) {
        return;
    }
    OnWeaponBtnGuideClick();
    // The panel is made on the first request and reused afterwards. It needs both the prefab and
    // the parent; if either is absent, the error below is logged.
    if (_upPanel.Get() == nullptr && _upgradePanelGo != nullptr && _down.Get() != nullptr) {
        engine::GameObject* go = engine::Instantiate(_upgradePanelGo, _down->GetTransform());
        if (go != nullptr) {
            // Parked first, so the new panel does not appear at the prefab's own position.
            go->GetTransform()->SetLocalPosition(engine::Vector3(0.0f, kPanelParkedY, 0.0f));
            _upPanel = go->GetComponent<UIWeaponUpgradePanel>();
        }
    }
    if (UIWeaponUpgradePanel* panel = _upPanel.Get()) {
        // Runs on every request, so a reused panel is given the weapon selected now and slides up
        // again.
        panel->InitData(id);
    } else {
        engine::Log::Error("The weapon bag window has no upgrade panel to show.");
    }
}

void UIWeaponWindow::OnGainMatBtnClick()
{
    // The close is requested before the shop jump is announced, so listeners of the jump find this
    // window already on its way out.
    OnBackBtnClick();
    EventDispatcher::Instance().TriggerEvent(
        EventArgsOne<GoodsType>(EnumEventType::Event_MainPage_JumpShopGoods, GoodsType::Chest));
}

// Announces the jump and plays the click sound. Unlike OnGainMatBtnClick it makes no close request
// itself.
void UIWeaponWindow::JumpShop(GoodsType type)
{
    EventDispatcher::Instance().TriggerEvent(
        EventArgsOne<GoodsType>(EnumEventType::Event_MainPage_JumpShopGoods, type));
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::Button_Click_Big.str(), false, 1.0f);
}

void UIWeaponWindow::OnMoneyAddBtnClick()
{
    JumpShop(GoodsType::Money);
}

void UIWeaponWindow::OnGoldAddBtnClick()
{
    JumpShop(GoodsType::Gold);
}

void UIWeaponWindow::OnGearAddBtnClick()
{
    JumpShop(GoodsType::Gear);
}

void UIWeaponWindow::OnSettingBtnClick()
{
    if (UIController* ui = UIController::Instance()) {
        ui->OpenWindow<UISettingWindow>(UIPrefabPath::UI_SettingWindow.str(), std::any(true), false, false, false);
    }
}

void UIWeaponWindow::OnBackBtnClick()
{
    // Set before the close is requested, so Update stops reading the back key and a guide timer
    // that still fires does nothing.
    _isCloseWin = true;
    if (UIController* ui = UIController::getInstance()) {
        ui->CloseWindowByType<UIWeaponWindow>();
    }
}

// The single way this window puts a spotlight on one of its controls. A null control is allowed
// and does nothing, which lets callers pass on a button the template may lack.
void UIWeaponWindow::PointAt(engine::Transform* control, GuideType step, float maskSize)
{
    GuideCtrl* guide = GuideCtrl::Instance();
    // The spotlight takes every touch outside its hole: never point at a control that is not on screen.
    if (control == nullptr || guide == nullptr || !control->GetGameObject()->ActiveInHierarchy()) {
        return;
    }
    // The control is raised before the spotlight opens, and has to be lowered again by the click
    // handler of its step or by EndGuides.
    GuideCtrl::RaiseControl(control);
    guide->GuideClick(control, step, maskSize, true, {});
}

// Restarts the delay on each call and decides only when it fires which step to show, because the
// player can close the window or complete a step in between.
void UIWeaponWindow::InitGuide()
{
    _guideTimer.ForceEnd();
    const engine::Ref<UIWeaponWindow> self(this);
    _guideTimer = ArcadeFramework::Extension::StartTimer(
        this, kGuideDelay, 1,
        [self] {
            UIWeaponWindow* window = self.Get();
            if (window == nullptr || window->_isCloseWin) {
                return;
            }
            PlayerMgr& player = PlayerMgr::Instance();
            // Tests step 105 and not 104: until the upgrade itself has been done, each opening
            // points at the upgrade button again, even if 104 is already complete.
            if (!player.IsCompleteGuide(GuideType::ClickWeaponUpAttackBtn_105)) {
                MyButton* upgrade = window->_upgradeBtn.Get();
                window->PointAt(upgrade != nullptr ? upgrade->GetTransform() : nullptr, GuideType::ClickWeaponUpBtn_104,
                                30.0f);
            } else if (player.IsCompleteGuide(GuideType::ClickWeaponBtn_201) &&
                       !player.IsCompleteGuide(GuideType::ClickWeaponToggle_202)) {
                engine::Toggle* musket = window->_musketToggle.Get();
                window->PointAt(musket != nullptr ? musket->GetTransform() : nullptr, GuideType::ClickWeaponToggle_202,
                                30.0f);
            }
        },
        nullptr, true);
}

void UIWeaponWindow::OnGuideEnd(const BaseEventArgs& args)
{
    // Other events on this channel, such as the end of 105, fail one of these tests. Only the end
    // of step 203 leads on to 204, and only while 204 is not complete.
    const auto* payload = dynamic_cast<const EventArgsOne<GuideType>*>(&args);
    if (payload == nullptr || payload->param1 != GuideType::ClickWeapon_203 ||
        PlayerMgr::Instance().IsCompleteGuide(GuideType::ClickUnlockWeaponBtn_204)) {
        return;
    }
    MyButton* money = _unlockBtn_money.Get();
    PointAt(money != nullptr ? money->GetTransform() : nullptr, GuideType::ClickUnlockWeaponBtn_204, 30.0f);
}

// Completes step 104 whether or not it was on screen, unlike EndStep, which ends a step only if it
// is the one shown. The timer is stopped first so it cannot point at the button afterwards.
void UIWeaponWindow::OnWeaponBtnGuideClick()
{
    _guideTimer.ForceEnd();
    MyButton* upgrade = _upgradeBtn.Get();
    GuideCtrl::LowerControl(upgrade != nullptr ? upgrade->GetTransform() : nullptr);
    if (GuideCtrl* guide = GuideCtrl::Instance()) {
        guide->CloseGuideWindow();
    }
    PlayerMgr::Instance().OverGuideType(GuideType::ClickWeaponUpBtn_104, true);
}

void UIWeaponWindow::OnToggleBtnGuideClick()
{
    engine::Toggle* musket = _musketToggle.Get();
    EndStep(musket != nullptr ? musket->GetTransform() : nullptr, GuideType::ClickWeaponToggle_202);
}

void UIWeaponWindow::OnUnlockBtnGuideClick()
{
    MyButton* money = _unlockBtn_money.Get();
    EndStep(money != nullptr ? money->GetTransform() : nullptr, GuideType::ClickUnlockWeaponBtn_204);
}

// Brings the weapon of the current main quest into view and hints at the control the quest needs.
// A purchase quest highlights an unlock button; an attribute quest opens the upgrade panel and
// marks a row there. Other quest types change nothing.
void UIWeaponWindow::InitMainTask()
{
    const std::shared_ptr<const MainQuestConfig> quest =
        QuestConfigTaskMgr::Instance().GetMainQuestConfigById(PlayerMgr::Instance().MainTaskID());
    if (quest == nullptr) {
        return;
    }
    const auto select = [this](int weaponId) -> std::shared_ptr<WeaponData> {
        const std::shared_ptr<WeaponData> data = WeaponCtrl::Instance().GetWeaponData(weaponId);
        if (data == nullptr || data->Config == nullptr) {
            engine::Log::Error("The main quest names weapon " + std::to_string(weaponId) +
                               ", which is not in the table.");
            return nullptr;
        }
        // The kind has to be chosen first: its handler selects the equipped or first weapon of
        // that kind, and the next call then replaces it with the quest's weapon.
        SelectKind(data->Config->weaponType);
        WeaponCtrl::Instance().OnWeaponSelected(weaponId);
        return data;
    };
    if (quest->questType == static_cast<int>(QuestType::BuyWeapon_Main)) {
        const std::shared_ptr<WeaponData> data = select(std::atoi(quest->questValue.c_str()));
        // A weapon already unlocked has nothing left to buy, so it is selected without a hint.
        if (data != nullptr && !data->IsUnlocked) {
            MainTaskPlayToggle();
        }
        return;
    }
    if (quest->questType != static_cast<int>(QuestType::UpWeaponAttLv_Main)) {
        return;
    }
    // A value of "12,1,5" selects weapon 12 and attribute 1; the third piece must be present but
    // is not read. Because empty pieces are dropped, "12,,5" has only two and ends here.
    const std::vector<std::string> parts = SplitComma(quest->questValue);
    if (parts.size() < 3) {
        return;
    }
    const std::shared_ptr<WeaponData> data = select(std::atoi(parts[0].c_str()));
    // Only an owned weapon can be upgraded, so a locked one stays selected and no panel is opened.
    if (data == nullptr || !data->IsUnlocked) {
        return;
    }
    const auto attType = static_cast<WeaponAttType>(std::atoi(parts[1].c_str()));
    OnUpgradeBtnClick();
    // A second call replaces the waiting hint instead of adding another.
    _mainTaskTimer.ForceEnd();
    const engine::Ref<UIWeaponWindow> self(this);
    // The callback keeps the id and looks the weapon up again, so it judges the weapon's state at
    // the time it fires.
    const int weaponId = data->WeaponId;
    _mainTaskTimer = ArcadeFramework::Extension::StartTimer(
        this, kMainTaskPanelDelay, 1,
        [self, weaponId, attType] {
            UIWeaponWindow* window = self.Get();
            const std::shared_ptr<WeaponData> weapon = WeaponCtrl::Instance().GetWeaponData(weaponId);
            // OnUpgradeBtnClick may have failed to make a panel, and the window may have gone
            // since, so each link is tested before the row is marked.
            if (window != nullptr && window->UpPanel() != nullptr && weapon != nullptr &&
                weapon->PlayerWeapon != nullptr && weapon->IsUnlocked) {
                window->UpPanel()->InitMainTask(attType);
            }
        },
        nullptr, true);
}

// Gives its hint once in the life of the window object, to the first unlock button that is on
// screen.
void UIWeaponWindow::MainTaskPlayToggle()
{
    if (_mainTaskPlayed) {
        return;
    }
    for (MyButton* button : UnlockButtons()) {
        if (button == nullptr || !button->GetGameObject()->ActiveInHierarchy()) {
            continue;
        }
        // Set only after an active button was found, so a call made while all of them are hidden
        // can be repeated later.
        _mainTaskPlayed = true;
        if (UIFxCtrl* fx = UIFxCtrl::Instance()) {
            _fingerClick = fx->PlayFingerClick(FxPrefabPath::fx_UI_FingerClick, button->GetTransform());
        }
        // The light material stays on the button until OnToggleChanged clears it at the next
        // change of kind.
        if (auto* image = button->GetGameObject()->GetComponent<engine::Image>()) {
            image->SetMaterial(AssetLoader::Load<engine::Material>(MaterialPath::lightMat));
        }
        return;
    }
}

} // namespace Tarnwood
