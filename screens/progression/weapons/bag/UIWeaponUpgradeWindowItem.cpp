/*
 * Sells one level of a weapon attribute at a time, colours the price by what the player can
 * afford, and points out its money button for the guide and the main quest. Both click handlers
 * end in Buy, which checks the balance, then whether the row may rise, then takes the coins,
 * raises the level and plays the effect. Weapon, attribute and prices are read from public fields
 * that others fill in.
 */
#include "screens/progression/weapons/bag/UIWeaponUpgradeWindowItem.h"

#include "battle/view/fx/BattleFxPool.h"
#include "battle/view/fx/UISimpleSkeletonFx.h"
#include "core/events/EventArgs.h"
#include "core/numbers/Long2Tools.h"
#include "core/update/Extension.h"
#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Slider.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "game/rules/WeaponData.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/FxPrefabPath.h"
#include "platform/assets/GameAudio.h"
#include "platform/assets/MaterialPath.h"
#include "platform/audio/AudioCtrl.h"
#include "screens/lobby/GuideCtrl.h"
#include "screens/progression/shop/ShopHelper.h"
#include "screens/progression/weapons/bag/UIWeaponUpgradeWindow.h"
#include "ui/controller/UIController.h"
#include "ui/effects/UIFxCtrl.h"
#include "ui/effects/UIFxFingerClick.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIWeaponUpgradeWindowItem, engine::Behaviour>("Tarnwood.UIWeaponUpgradeWindowItem");

engine::Transform* FindChild(engine::GameObject* root, const char* path)
{
    return root->GetTransform()->Find(path);
}

// A row without a price is treated as costing a default-constructed amount, so comparisons need no
// special case.
Foundation::Long2 PriceOf(const std::optional<Foundation::Long2>& price)
{
    return price.value_or(Foundation::Long2());
}

} // namespace

void UIWeaponUpgradeWindowItem::Awake()
{
    engine::GameObject* self = GetGameObject();
    // Each child is optional: if the template lacks one, its reference stays empty, and PlayEffect
    // tests for that.
    if (engine::Transform* bg = FindChild(self, "iconBg")) {
        _iconBg = bg->GetGameObject()->GetComponent<engine::Image>();
    }
    if (engine::Transform* canUp = FindChild(self, "canUpGo")) {
        _canUpGo = canUp->GetGameObject();
    }
    if (engine::Transform* desc = FindChild(self, "descText")) {
        _descText = desc->GetGameObject()->GetComponent<MyTMP>();
    }
    if (MyButton* button = _moneyBtn.Get()) {
        button->onClick.Add(engine::Action<>(this, &UIWeaponUpgradeWindowItem::OnMoneyBtnClick));
    }
    EventDispatcher::Instance().AddListener(EnumEventType::Event_Weapon_UpgradeAtt,
                                            EventHandler(this, &UIWeaponUpgradeWindowItem::UpgradeAtt));
}

void UIWeaponUpgradeWindowItem::OnDestroy()
{
    EventDispatcher::Instance().RemoveListener(EnumEventType::Event_Weapon_UpgradeAtt,
                                               EventHandler(this, &UIWeaponUpgradeWindowItem::UpgradeAtt));
    // Ends a guide timer that is still waiting, so it does not outlive the row.
    _guideTimer.ForceEnd();
}

void UIWeaponUpgradeWindowItem::InitData(const std::shared_ptr<WeaponData>&, WeaponAttType) {}

void UIWeaponUpgradeWindowItem::UpgradeAtt(const BaseEventArgs& args)
{
    const auto* payload = dynamic_cast<const EventArgsOne<WeaponAttType>*>(&args);
    // Buying on another row may have spent the money that this row's colour was based on. An event
    // for the row's own attribute changes nothing here.
    if (payload != nullptr && payload->param1 != _attType) {
        InitBtnText();
    }
}

void UIWeaponUpgradeWindowItem::InitBtnText()
{
    MyTMP* text = _moneyText.Get();
    if (text == nullptr) {
        return;
    }
    text->SetText(_money.has_value() ? Long2Tools::ToString(*_money, 0) : std::string());
    const bool covered = PlayerMgr::Instance().IsEnoughCoin(CoinType::money, PriceOf(_money));
    engine::Color color;
    // The parsed colour is used only if the string is valid; otherwise the text keeps the colour
    // it had.
    if (engine::Color::TryParseHtmlString(covered ? kAffordableColor : kShortColor, color)) {
        text->SetColor(color);
    }
}

void UIWeaponUpgradeWindowItem::OnMoneyBtnClick()
{
    // A press within the 0.5 s delay must stop the timer, or it would still be waiting to point at
    // a button already used.
    _guideTimer.ForceEnd();
    MyButton* button = _moneyBtn.Get();
    engine::Transform* control = button != nullptr ? button->GetTransform() : nullptr;
    GuideCtrl::LowerControl(control);
    if (GuideCtrl* guide = GuideCtrl::Instance()) {
        guide->CloseGuideWindow();
    }
    // Ends the step before the purchase is tried, so a short balance completes it as well.
    // PointAtCloseStep takes the end of step 105 as its cue for step 107.
    PlayerMgr::Instance().OverGuideType(GuideType::ClickWeaponUpAttackBtn_105, true);
    Buy(CoinType::money, _money, false);
}

void UIWeaponUpgradeWindowItem::OnGoldBtnClick()
{
    Buy(CoinType::gold, _gold, true);
}

void UIWeaponUpgradeWindowItem::Buy(CoinType coinType, const std::optional<Foundation::Long2>& price,
                                    bool closeUpgradeWindowOnJump)
{
    PlayerMgr& player = PlayerMgr::Instance();
    const Foundation::Long2 cost = PriceOf(price);
    // The balance is tested before the right to rise, so a row that may not rise still opens the
    // shortage popup when the player is short.
    if (!player.IsEnoughCoin(coinType, cost)) {
        engine::Action<> goTo;
        if (closeUpgradeWindowOnJump) {
            goTo = [] {
                if (UIController* ui = UIController::getInstance()) {
                    ui->CloseWindowByType<UIWeaponUpgradeWindow>();
                }
            };
        } else {
            // The money path passes an action that does nothing, so it requests no close of the
            // upgrade window.
            goTo = [] {};
        }
        ShopHelper::ShowShortage(coinType, cost, std::move(goTo), true);
        engine::Log::Error("货币不足");
        return;
    }
    // A row that was given no weapon cannot rise, whatever it was told.
    if (!_isCanUp || _data == nullptr || !_data->IsUnlocked) {
        engine::Log::Error("不能升级");
        return;
    }
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::upgrade.str(), false, 1.0f);
    // The coins go before the level rises, so code that reacts to the upgrade and reads the
    // balance finds the reduced amount.
    player.CutCoin(coinType, cost);
    WeaponCtrl::Instance().UpgradeWeapon(_data, _attType, 1);
    PlayEffect();
}

void UIWeaponUpgradeWindowItem::PlayEffect()
{
    engine::Image* bg = _iconBg.Get();
    if (bg == nullptr) {
        return;
    }
    if (auto* fx = BattleFxPool::Take<UISimpleSkeletonFx>(FxPrefabPath::fx_spine_weaponIconUp, bg->GetTransform())) {
        fx->Play();
    }
}

// Starts the delay afresh on each call, leaving at most one timer waiting per row.
void UIWeaponUpgradeWindowItem::InitGuide()
{
    _guideTimer.ForceEnd();
    const engine::Ref<UIWeaponUpgradeWindowItem> self(this);
    _guideTimer = ArcadeFramework::Extension::StartTimer(
        this, kGuideDelay, 1,
        [self] {
            UIWeaponUpgradeWindowItem* row = self.Get();
            MyButton* button = row != nullptr ? row->_moneyBtn.Get() : nullptr;
            GuideCtrl* guide = GuideCtrl::Instance();
            // Tested when the timer fires and not when it starts, because within the delay the row
            // can go, the button can be hidden or the step can be completed.
            if (button == nullptr || guide == nullptr ||
                PlayerMgr::Instance().IsCompleteGuide(GuideType::ClickWeaponUpAttackBtn_105) ||
                !button->GetGameObject()->ActiveInHierarchy()) {
                return;
            }
            GuideCtrl::RaiseControl(button->GetTransform());
            guide->GuideClick(button->GetTransform(), GuideType::ClickWeaponUpAttackBtn_105, 20.0f, true, {});
        },
        nullptr, true);
}

void UIWeaponUpgradeWindowItem::MainTaskPlayToggle()
{
    MyButton* button = _moneyBtn.Get();
    if (_mainTaskPlayed || button == nullptr) {
        return;
    }
    // Set only once a button was found, so a call made without one does not use up the row's
    // single hint.
    _mainTaskPlayed = true;
    if (UIFxCtrl* fx = UIFxCtrl::Instance()) {
        _fingerClick = fx->PlayFingerClick(FxPrefabPath::fx_UI_FingerClick, button->GetTransform());
    }
    if (auto* image = button->GetGameObject()->GetComponent<engine::Image>()) {
        image->SetMaterial(AssetLoader::Load<engine::Material>(MaterialPath::lightMat));
    }
}

} // namespace Tarnwood
