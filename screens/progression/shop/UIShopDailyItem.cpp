/*
 * Draws one step of the daily gift chain and hands out its reward when the button is tapped.
 * InitData reads the config row and the player's last taken id and time, then settles on one
 * state: taken, takeable, counting down or later. CanTake is the rule behind both the drawn button
 * and the tap, which tests it afresh before giving anything. The countdown calls InitData again
 * when it ends, so the item turns takeable by itself.
 */
#include "screens/progression/shop/UIShopDailyItem.h"

#include "core/base/MethodExtension.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/config/ShopGoodsMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/KeyValueResolver.h"
#include "game/services/NetworkClock.h"
#include "platform/assets/AssetLoader.h"
#include "screens/lobby/battle/RewardCells.h"
#include "screens/progression/shop/ShopHelper.h"
#include "ui/countdown/DownTimeText.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIShopDailyItem, engine::Behaviour>("Tarnwood.UIShopDailyItem");

/// Seconds since the last item of the chain was taken (or the chain restarted).
double SinceLastTaken()
{
    return NetworkClock::Now().Subtract(PlayerMgr::Instance().GainShopDailyTime()).TotalSeconds();
}

void Show(engine::GameObject* go, bool shown)
{
    if (go != nullptr) {
        go->SetActive(shown);
    }
}

} // namespace

void UIShopDailyItem::Awake()
{
    _itemBgImg = GetGameObject()->GetComponent<engine::Image>();
    _numText = MethodExtension::GetComponentByPath<MyTMP>(this, "numText");
    _icon = MethodExtension::GetComponentByPath<engine::Image>(this, "icon");
    _gainBtn = MethodExtension::GetComponentByPath<MyButton>(this, "gainBtn");
    if (engine::Transform* finish = GetTransform()->Find("finishGo")) {
        _finishGo = finish->GetGameObject();
    }
    _waitText = MethodExtension::GetComponentByPath<DownTimeText>(this, "waitTimeText");
    if (engine::Transform* later = GetTransform()->Find("waitText_2")) {
        _waitText_2 = later->GetGameObject();
    }
    if (MyButton* gain = _gainBtn.Get()) {
        gain->onClick.Add(engine::Action<>(this, &UIShopDailyItem::OnGainBtnClick));
    }
}

bool UIShopDailyItem::CanTake(int id, int updateTime, int last, double elapsed)
{
    // With last 2, item 3 passes once elapsed reaches its updateTime, while items 2 and 4 fail.
    // With nothing taken (last 0 or -1) only item 1 passes, whatever the time.
    return (last > 0 && id == last + 1 && elapsed >= static_cast<double>(updateTime)) || (last <= 0 && id == 1);
}

void UIShopDailyItem::InitData(int id)
{
    std::shared_ptr<const ShopDailyGiftConfig> row = ShopGoodsMgr::Instance().GetShopDailyGiftConfig(id);
    if (!row) {
        return;
    }
    _config = row;
    const RewardConfigData reward = KeyValueResolver::GetRewardConfigData(row->reward);
    if (MyTMP* num = _numText.Get()) {
        num->SetText(RewardCells::AmountText(reward));
    }
    if (engine::Image* icon = _icon.Get()) {
        const std::string path = RewardCells::IconPath(reward);
        icon->SetSprite(path.empty() ? nullptr : AssetLoader::Load<engine::Sprite>(path));
        // Without a path or a loaded sprite the image is switched off; a later InitData with a
        // good sprite switches it on again.
        icon->SetEnabled(icon->GetSprite() != nullptr);
    }

    const int last = PlayerMgr::Instance().GainShopDailyGiftId();
    const double elapsed = SinceLastTaken();
    const bool canTake = CanTake(id, row->updateTime, last, elapsed);
    // Items are taken in order, so comparing ids is enough: last 3 marks items 1 to 3. This can't
    // hold together with canTake, which needs an id above last.
    const bool taken = last >= id;
    Show(_finishGo.Get(), taken);
    if (MyButton* gain = _gainBtn.Get()) {
        gain->GetGameObject()->SetActive(canTake);
    }
    DownTimeText* wait = _waitText.Get();
    if (wait != nullptr) {
        // A timer left from an earlier draw is ended first, or its callback could still redraw the
        // item with the old id.
        wait->DestoryTimer();
        wait->GetGameObject()->SetActive(false);
    }
    Show(_waitText_2.Get(), false);

    engine::Image* bg = _itemBgImg.Get();
    if (taken || canTake) {
        if (bg != nullptr) {
            bg->SetSprite(taken ? _hadGainSp : _canGainSp);
        }
        return;
    }
    if (bg != nullptr) {
        bg->SetSprite(_notGainSp);
    }
    if (id != last + 1) {
        Show(_waitText_2.Get(), true);
        return;
    }
    if (wait != nullptr) {
        wait->GetGameObject()->SetActive(true);
        // The callback holds a Ref because the item may be gone when the countdown ends. The cast
        // drops the fraction and the added 1 gives a margin, so the countdown doesn't end before
        // CanTake would pass: updateTime 600 and elapsed 599.5 give 600 - 599 + 1 = 2.
        const engine::Ref<UIShopDailyItem> self(this);
        wait->InitTime(row->updateTime - static_cast<int32_t>(elapsed) + 1, false, engine::Action<>([self, id] {
                           if (UIShopDailyItem* item = self.Get()) {
                               item->InitData(id);
                           }
                       }));
    }
}

void UIShopDailyItem::OnGainBtnClick()
{
    if (!_config) {
        return;
    }
    const int id = _config->id;
    PlayerMgr& player = PlayerMgr::Instance();
    // The chain may have moved on since the item was drawn (it restarts at midnight): only an item that can be taken
    // now is given, so none is ever given twice.
    if (!CanTake(id, _config->updateTime, player.GainShopDailyGiftId(), SinceLastTaken())) {
        InitData(id);
        return;
    }
    ShopHelper::ShowRewards({_config->reward});
    player.GainShopDailyReward(id);
}

} // namespace Tarnwood
