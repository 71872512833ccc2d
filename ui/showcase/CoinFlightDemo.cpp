#include "ui/showcase/CoinFlightDemo.h"

#include "core/types/GameTypes.h"
#include "engine/base/Format.h"
#include "engine/resources/Registration.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/TmpText.h"
#include "platform/assets/FxPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/effects/UIFxCtrl.h"
#include "ui/effects/UIFxFingerClick.h"

#include <string>

namespace {

const auto kRegistration = engine::RegisterComponent<CoinFlightDemo, engine::Behaviour>("CoinFlightDemo")
                               .Method("Play", &CoinFlightDemo::Play);

} // namespace

void CoinFlightDemo::Start()
{
    UIFxCtrl* fx = UIFxCtrl::Instance();
    if (UIController::Instance() == nullptr || fx == nullptr) {
        return;
    }
    fx->InitRect(moneyCounter.Get(), goldCounter.Get(), nullptr, nullptr, nullptr);
    ShowBalance();
    Play();
    if (replayInterval > 0.0f) {
        InvokeRepeating("Play", replayInterval, replayInterval);
    }
}

void CoinFlightDemo::Play()
{
    UIFxCtrl* fx = UIFxCtrl::Instance();
    engine::RectTransform* from = rewardIcon.Get();
    if (fx == nullptr || from == nullptr) {
        return;
    }
    const engine::Ref<CoinFlightDemo> self(this);
    fx->PlayAddCoinEffect(FxPrefabPath::fx_Coins, from->Position(), Tarnwood::CoinType::money, [self] {
        CoinFlightDemo* demo = self.Get();
        if (demo == nullptr) {
            return;
        }
        demo->balance += demo->amount;
        demo->ShowBalance();
        if (engine::RectTransform* counter = demo->moneyCounter.Get()) {
            if (UIFxCtrl* effects = UIFxCtrl::Instance()) {
                effects->PlayUIMoneyFx(FxPrefabPath::uiAddMoney, counter->Position() + engine::Vector3(0, -90, 0),
                                       std::string("+").append(engine::ToString(demo->amount, "N0")));
            }
        }
    });
    if (!_finger) {
        if (engine::RectTransform* button = claimButton.Get()) {
            _finger = fx->PlayFingerClick(FxPrefabPath::fx_UI_FingerClick, button);
        }
    }
}

void CoinFlightDemo::ShowBalance()
{
    if (engine::TmpText* text = moneyText.Get()) {
        text->SetText(engine::ToString(balance, "N0"));
    }
}
