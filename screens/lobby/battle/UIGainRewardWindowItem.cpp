/*
 * Draws one reward and, on request, pays it out. ShowReward does the work behind InitData: it
 * schedules the delayed pop-in, stores the reward and dresses the background, icon, amount and
 * badges at once, while the cell is still at scale zero. ReviveShopGoods later grants that stored
 * copy, so it pays whatever the latest fill showed.
 */
#include "screens/lobby/battle/UIGainRewardWindowItem.h"

#include "core/update/Extension.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "platform/assets/AssetLoader.h"
#include "screens/lobby/battle/RewardCells.h"
#include "ui/effects/AssetHelper.h"
#include "ui/widgets/MyTMP.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIGainRewardWindowItem, engine::Behaviour>("Tarnwood.UIGainRewardWindowItem");

void ShowIf(const engine::Ref<engine::GameObject>& go, bool show)
{
    if (engine::GameObject* g = go.Get()) {
        g->SetActive(show);
    }
}

} // namespace

void UIGainRewardWindowItem::OnDestroy()
{
    _timerEvent.ForceEnd();
}

void UIGainRewardWindowItem::InitData(const RewardConfigData& data, int index)
{
    ShowReward(data, index, {});
}

void UIGainRewardWindowItem::ShowReward(const RewardConfigData& data, int index, engine::Action<> onFlashDone)
{
    // A refilled cell may still have a pop-in pending; ending it keeps the old fill's flash
    // callback from firing on the new one.
    _timerEvent.ForceEnd();
    engine::Transform* self = GetTransform();
    if (index >= 0) {
        self->SetLocalScale(engine::Vector3::zero);
        const engine::Ref<UIGainRewardWindowItem> cell(this);
        // The delay grows with the index: the cell at index 2 appears after 0.1 + 0.2 x 2 = 0.5
        // seconds.
        _timerEvent = ArcadeFramework::Extension::StartTimer(
            this, kPopInDelay + kPopInStep * static_cast<float>(index), 1,
            [cell, onFlashDone] {
                UIGainRewardWindowItem* item = cell.Get();
                if (item == nullptr) {
                    return;
                }
                item->GetTransform()->SetLocalScale(engine::Vector3::one);
                if (engine::GameObject* anim = item->_anim.Get()) {
                    AssetHelper::PlayUIEffect(anim, onFlashDone, false);
                } else {
                    // A cell without a flash object still reports completion, so whatever waits
                    // for the flash is not held up.
                    engine::InvokeIfSet(onFlashDone);
                }
            },
            nullptr, false);
    } else {
        self->SetLocalScale(engine::Vector3::one);
    }
    _data = data;
    if (_isSetRewardBg) {
        if (engine::Image* bg = _rewardBg.Get()) {
            bg->SetSprite(AssetLoader::Load<engine::Sprite>(RewardCells::BackgroundPath(data.Type)));
        }
    }
    if (MyTMP* num = _numText.Get()) {
        num->SetText(RewardCells::AmountText(data));
    }
    if (engine::Image* icon = _icon.Get()) {
        const std::string path = RewardCells::IconPath(data);
        icon->SetSprite(path.empty() ? nullptr : AssetLoader::Load<engine::Sprite>(path));
        // An empty path or a failed load leaves no sprite; the icon is then disabled and its
        // native size is not applied.
        icon->SetEnabled(icon->GetSprite() != nullptr);
        if (_isSetIconNat && icon->GetSprite() != nullptr) {
            icon->SetNativeSize();
        }
    }
    ShowIf(_pieceIcon, data.Type == RewardTypeEnum::WeaponPiece);
    ShowIf(_starGo, data.Type == RewardTypeEnum::Weapon);
    if (MyTMP* num = _numText.Get()) {
        num->GetGameObject()->SetActive(data.Type != RewardTypeEnum::Weapon);
    }
}

void UIGainRewardWindowItem::ReviveShopGoods(float times)
{
    // Effects start from the cell's current position, so the claim has to grant before the
    // window's cells are destroyed.
    RewardCells::Grant(_data, times, GetTransform()->Position(), RewardCells::Show::Effects);
}

} // namespace Tarnwood
