/*
 * Tells the player how much of a currency is missing for a purchase and offers a jump to the shop.
 * InitData stores the currency and the callback and fills the widgets; the jump button later uses
 * both. Jumping raises the shop event, closes the popup and runs the callback in that order, while
 * closing by button or back key skips the event and the callback.
 */
#include "screens/progression/shop/UIGetGoldPop.h"

#include "core/events/EventDispatcher.h"
#include "core/numbers/Long2Tools.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Registration.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "game/player/PlayerMgr.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/GameAudio.h"
#include "platform/assets/TexturePath.h"
#include "platform/audio/AudioCtrl.h"
#include "screens/lobby/WindowBackKey.h"
#include "ui/animations/EffectAnimations.h"
#include "ui/controller/UIController.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

namespace Tarnwood {

using Foundation::Long2;

namespace {

const auto kRegistration = engine::RegisterComponent<UIGetGoldPop, UIWindow>("Tarnwood.UIGetGoldPop");

/// The texts of one currency: title, jump label, shortfall format.
struct ShortageTexts
{
    int title;
    int charge;
    int desc;
};

// Text ids for the three currencies the popup can describe. For any other type the empty result
// makes InitData skip the balance lookup and the texts.
std::optional<ShortageTexts> TextsOf(CoinType type)
{
    switch (type) {
    case CoinType::money:
        return ShortageTexts{146, 147, 144};
    case CoinType::gear:
        return ShortageTexts{148, 149, 145};
    case CoinType::gold:
        return ShortageTexts{139, 142, 140};
    default:
        return std::nullopt;
    }
}

} // namespace

void UIGetGoldPop::Awake()
{
    OpenAnimation.push_back(std::make_shared<ScaleInOutAnimation>(
        _bgImgRect.Get(), 0.0f, 1.0f, engine::tween::Ease::OutQuint, UIAnimationSpeed::NORMAL));
    if (MyButton* jump = _jumpBtn.Get()) {
        jump->onClick.Add(engine::Action<>(this, &UIGetGoldPop::OnJumpBtnClick));
    }
    if (MyButton* close = _closeBtn.Get()) {
        close->onClick.Add(engine::Action<>(this, &UIGetGoldPop::OnCloseBtnClick));
    }
}

void UIGetGoldPop::InitWindow(const std::any&)
{
    _isCloseWin = false;
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::tips.str(), false, 1.0f);
}

void UIGetGoldPop::Update()
{
    if (!_isCloseWin && WindowBackKey::Pressed(this)) {
        OnCloseBtnClick();
    }
}

void UIGetGoldPop::OnDestroy()
{
    // Releases whatever the callback captured, so a destroyed popup does not keep it alive.
    _goToCallback = {};
}

void UIGetGoldPop::InitData(CoinType type, const Long2& num, engine::Action<> goToCallback, bool isSecondaryPop)
{
    _type = type;
    if (const std::optional<ShortageTexts> texts = TextsOf(type)) {
        PlayerMgr& player = PlayerMgr::Instance();
        // Gold can be the last branch because TextsOf has already ruled out everything but money,
        // gear and gold.
        const Long2 balance = type == CoinType::money  ? player.Money()
                              : type == CoinType::gear ? player.Gear()
                                                       : player.Gold();
        // Callers open the popup only when the balance is short; a stale call must not show a negative amount.
        Long2 shortfall = num - balance;
        if (shortfall < Long2::zero) {
            shortfall = Long2::zero;
        }
        if (MyTMP* title = _titleText.Get()) {
            title->SetText(texts->title);
        }
        if (MyTMP* charge = _chargeText.Get()) {
            charge->SetText(texts->charge);
        }
        if (MyTMP* desc = _goldDescText.Get()) {
            const std::string format = LanguageCtrl::Instance()->GetLanguageById(texts->desc);
            // The translated text is itself the format string and takes the shortfall as its
            // argument: a price of 80 with a balance of 30 inserts 50.
            desc->SetText(engine::Format(format, Long2Tools::ToString(shortfall, 0)));
        }
    }
    if (engine::Image* icon = _icon.Get()) {
        // The sprite path ends in the numeric value of the currency, so renumbering CoinType would
        // also change which pictures are loaded.
        icon->SetSprite(AssetLoader::Load<engine::Sprite>(engine::Format(
            "{0}{1}{2}", TexturePath::rewardIconPath.str(), TexturePath::rewardCoin.str(), static_cast<int>(type))));
        if (icon->GetSprite() != nullptr) {
            icon->SetNativeSize();
        }
    }
    if (engine::Image* bg = _bg.Get()) {
        bg->SetColor(isSecondaryPop ? secondaryPopColor : primaryPopColor);
    }
    // Stored outside the text branch, so the callback is kept for currencies without texts too. A
    // new call replaces the earlier callback.
    _goToCallback = std::move(goToCallback);
}

GoodsType UIGetGoldPop::JumpTarget(CoinType type)
{
    switch (type) {
    case CoinType::money:
        return GoodsType::Money;
    case CoinType::gear:
        return GoodsType::Gear;
    default:
        return GoodsType::Gold;
    }
}

void UIGetGoldPop::OnJumpBtnClick()
{
    // A second tap during closing would otherwise raise the jump and run the callback again.
    if (_isCloseWin) {
        return;
    }
    // Kept before closing: a page that closes its windows on the jump must not cost the caller its callback.
    const engine::Action<> callback = _goToCallback;
    // Raised while the popup is still open; the caller's callback runs last, once the shop has
    // been told where to go and the close has been requested.
    EventDispatcher::Instance().TriggerEvent(
        EventArgsOne<GoodsType>(EnumEventType::Event_MainPage_JumpShopGoods, JumpTarget(_type)));
    OnCloseBtnClick();
    if (callback) {
        callback();
    }
}

void UIGetGoldPop::OnCloseBtnClick()
{
    // Set first, which blocks both the back key and a late tap on the jump button.
    _isCloseWin = true;
    if (UIController* ui = UIController::getInstance()) {
        ui->CloseWindowByType<UIGetGoldPop>();
    }
}

} // namespace Tarnwood
