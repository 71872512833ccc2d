/*
 * Shows a single reward as icon, amount and weapon-piece badge, and can grant it. InitData keeps a
 * copy of the reward, which Recive later passes on, so a grant follows the last fill.
 */
#include "screens/progression/tasks/UITaskRewardItem.h"

#include "core/base/MethodExtension.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/TmpText.h"
#include "platform/assets/AssetLoader.h"
#include "screens/lobby/battle/RewardCells.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UITaskRewardItem, engine::Behaviour>("Tarnwood.UITaskRewardItem");

} // namespace

void UITaskRewardItem::InitData(const RewardConfigData& data)
{
    _data = data;
    // One missing widget triggers the lookup of all four, which also replaces those already set.
    if (!_rewardBg || !_rewardIcon || !_rewardNumText || !_pieceIcon) {
        FindWidgets();
    }
    if (engine::TmpText* text = _rewardNumText.Get()) {
        text->SetText(RewardCells::AmountText(data));
    }
    if (engine::Image* icon = _rewardIcon.Get()) {
        const std::string path = RewardCells::IconPath(data);
        // A reward without an icon path clears the sprite, so a reused cell does not keep the
        // previous reward's icon.
        icon->SetSprite(path.empty() ? nullptr : AssetLoader::Load<engine::Sprite>(path));
        // An image without a sprite would draw as a plain rectangle, so it is switched off, and on
        // again once a sprite is there.
        icon->SetEnabled(icon->GetSprite() != nullptr);
    }
    if (engine::GameObject* piece = _pieceIcon.Get()) {
        piece->SetActive(data.Type == RewardTypeEnum::WeaponPiece);
    }
}

void UITaskRewardItem::Recive(int times)
{
    // The cell's own position is handed over as the place the effects belong to.
    RewardCells::Grant(_data, static_cast<float>(times), GetTransform()->Position(), RewardCells::Show::Effects);
}

void UITaskRewardItem::FindWidgets()
{
    _rewardBg = GetGameObject()->GetComponent<engine::Image>();
    engine::Transform* self = GetTransform();
    // The badge is looked up as a child object because it is switched as a whole; a template
    // without it leaves the reference null.
    engine::Transform* piece = self->Find("pieceIcon");
    _pieceIcon = piece != nullptr ? piece->GetGameObject() : nullptr;
    _rewardIcon = MethodExtension::GetComponentByPath<engine::Image>(GetGameObject(), "icon");
    _rewardNumText = MethodExtension::GetComponentByPath<engine::TmpText>(GetGameObject(), "text");
}

} // namespace Tarnwood
