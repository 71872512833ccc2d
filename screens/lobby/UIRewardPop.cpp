/*
 * Shows one bag item in a preview window and turns its buttons into events for the main page.
 * InitData copies the item and draws it, and the jump button later reads that copy to choose a
 * destination. Both the jump and use buttons finish through OnCloseBtnClick, which the close
 * button and the back key also use. A closing flag, cleared on each opening, stops the back key
 * from asking for a second close.
 */
#include "screens/lobby/UIRewardPop.h"

#include "core/events/EventDispatcher.h"
#include "core/numbers/Long2.h"
#include "core/numbers/Long2Tools.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Log.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "game/config/RewardConfigMgr.h"
#include "game/player/RuleMath.h"
#include "screens/lobby/UIbagPopItem.h"
#include "screens/lobby/WindowBackKey.h"
#include "ui/animations/EffectAnimations.h"
#include "ui/controller/UIController.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

namespace Tarnwood {

using Foundation::Long2;

namespace {

const auto kRegistration = engine::RegisterComponent<UIRewardPop, UIWindow>("Tarnwood.UIRewardPop");

// A button reference that is not set is skipped, so a template may leave a button out.
void Bind(const engine::Ref<MyButton>& button, UIRewardPop* window, void (UIRewardPop::*method)())
{
    if (MyButton* b = button.Get()) {
        b->onClick.Add(engine::Action<>(window, method));
    }
}

/// The value as a number; text that is none reads as 0.
int NumberOf(const std::string& value)
{
    int number = 0;
    RuleMath::ParseInt(value, number);
    return number;
}

void JumpToShop(GoodsType type)
{
    EventDispatcher::Instance().TriggerEvent(
        EventArgsOne<GoodsType>(EnumEventType::Event_MainPage_JumpShopGoods, type));
}

} // namespace

void UIRewardPop::Awake()
{
    OpenAnimation.push_back(std::make_shared<ScaleInOutAnimation>(
        _bgImgRect.Get(), 0.0f, 1.0f, engine::tween::Ease::OutQuint, UIAnimationSpeed::NORMAL));
    Bind(_jumpBtn, this, &UIRewardPop::OnJumpBtnClick);
    Bind(_useBtn, this, &UIRewardPop::OnUseBtnClick);
    Bind(_closeBtn, this, &UIRewardPop::OnCloseBtnClick);
}

void UIRewardPop::InitWindow(const std::any&)
{
    // A preview opened again after closing would otherwise still carry the flag and ignore the
    // back key.
    _isCloseWin = false;
}

void UIRewardPop::Update()
{
    if (!_isCloseWin && WindowBackKey::Pressed(this)) {
        OnCloseBtnClick();
    }
}

void UIRewardPop::InitData(const RewardConfigData& data)
{
    // The copy outlives this call because OnJumpBtnClick reads the type and value when the player
    // clicks.
    _data = data;
    UIbagPopItem::ShowLook(data, _rewardBg.Get(), _icon.Get(), _pieceIcon.Get());
    const Long2 amount(data.Amount);
    if (MyTMP* num = _numText.Get()) {
        // A zero amount hides the count instead of showing "x0"; any other amount switches it back
        // on, as an earlier item may have hidden it.
        const bool none = amount == Long2::zero;
        num->GetGameObject()->SetActive(!none);
        if (!none) {
            num->SetText(std::string("x").append(Long2Tools::ToString(amount, 0)));
        }
    }
    const auto row = RewardConfigMgr::Instance().GetConfig(data.Type, data.Value);
    if (!row) {
        engine::Log::Error("The reward table has no row for type " + engine::EnumToString(data.Type) + " and value '" +
                           data.Value + "'; its preview shows no name.");
    }
    LanguageCtrl* language = LanguageCtrl::Instance();
    if (MyTMP* name = _nameText.Get()) {
        // Without a row the text is set to empty rather than skipped, so the name of an item shown
        // before cannot remain.
        name->SetText(row ? language->GetLanguageById(row->nameId) : std::string());
    }
    if (MyTMP* desc = _descText.Get()) {
        desc->SetText(row ? language->GetLanguageById(row->descId) : std::string());
    }
    if (MyButton* use = _useBtn.Get()) {
        use->GetGameObject()->SetActive(data.Type == RewardTypeEnum::Money);
    }
}

void UIRewardPop::OnJumpBtnClick()
{
    switch (_data.Type) {
    case RewardTypeEnum::Money:
        // For money the value text holds the number of the coin type. Currencies other than keys
        // send no event, and the click just closes the preview.
        if (static_cast<CoinType>(NumberOf(_data.Value)) == CoinType::key) {
            EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_MainPage_Open_MilitaryWindow));
        }
        break;
    case RewardTypeEnum::Prop:
        // Every prop that is not a treat goes to the grenades, including one whose value does not
        // read as a number of a known prop.
        JumpToShop(static_cast<PropType>(NumberOf(_data.Value)) == PropType::treat ? GoodsType::Treat
                                                                                   : GoodsType::Grenade);
        break;
    case RewardTypeEnum::WeaponPiece:
        JumpToShop(GoodsType::Chest);
        break;
    default:
        break;
    }
    OnCloseBtnClick();
}

void UIRewardPop::OnUseBtnClick()
{
    JumpToShop(GoodsType::Chest);
    OnCloseBtnClick();
}

void UIRewardPop::OnCloseBtnClick()
{
    // Set before the close request so that Update, should it still run while the window closes,
    // does not request it again.
    _isCloseWin = true;
    if (UIController* ui = UIController::getInstance()) {
        ui->CloseWindowByType<UIRewardPop>();
    }
}

} // namespace Tarnwood
