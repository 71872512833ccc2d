/*
 * Draws a reward as a bag cell and opens its preview on a click. InitData keeps a copy of the
 * reward, which the click handler passes on to the preview window. The picture, background and
 * piece mark are drawn by the static ShowLook, which UIRewardPop calls as well, so a change there
 * alters both the cell and the preview.
 */
#include "screens/lobby/UIbagPopItem.h"

#include "core/numbers/Long2.h"
#include "core/numbers/Long2Tools.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/TexturePath.h"
#include "screens/lobby/UIRewardPop.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

namespace Tarnwood {

using Foundation::Long2;

namespace {

const auto kRegistration = engine::RegisterComponent<UIbagPopItem, engine::Behaviour>("Tarnwood.UIbagPopItem");

} // namespace

void UIbagPopItem::Awake()
{
    if (MyButton* button = _rewardBgBtn.Get()) {
        button->onClick.Add(engine::Action<>(this, &UIbagPopItem::OnRewardBgBtnClick));
    }
}

void UIbagPopItem::InitData(const RewardConfigData& data)
{
    _data = data;
    ShowLook(data, _rewardBg.Get(), _icon.Get(), _pieceIcon.Get());
    const Long2 amount(data.Amount);
    // An empty entry shows the add icon in place of a count. Both objects are set on each filling,
    // so a cell can change from one state to the other.
    const bool none = amount == Long2::zero;
    if (engine::GameObject* add = _addIcon.Get()) {
        add->SetActive(none);
    }
    if (MyTMP* num = _numText.Get()) {
        num->GetGameObject()->SetActive(!none);
        if (!none) {
            num->SetText(std::string("x").append(Long2Tools::ToString(amount, 1)));
        }
    }
}

void UIbagPopItem::OnRewardBgBtnClick()
{
    UIController* ui = UIController::Instance();
    if (ui == nullptr) {
        return;
    }
    // The opening argument is empty, so the item reaches the preview through InitData on the
    // returned window. If no window is returned, the click has no further effect.
    if (auto* preview =
            ui->OpenWindow<UIRewardPop>(UIPrefabPath::UI_RewardPop.str(), std::any(), false, false, false)) {
        preview->InitData(_data);
    }
}

std::string UIbagPopItem::IconPath(const RewardConfigData& data)
{
    switch (data.Type) {
    case RewardTypeEnum::Money:
        return TexturePath::rewardIconPath + TexturePath::rewardCoin + data.Value;
    case RewardTypeEnum::Prop:
        return TexturePath::rewardIconPath + TexturePath::rewardProp + data.Value;
    // Pieces share the picture of their weapon; the piece mark set in ShowLook tells the two
    // apart.
    case RewardTypeEnum::WeaponPiece:
    case RewardTypeEnum::Weapon:
        return TexturePath::rewardIconPath + TexturePath::rewardWeapon + data.Value;
    // The empty path tells ShowLook that this type has no icon of its own.
    default:
        return {};
    }
}

void UIbagPopItem::ShowLook(const RewardConfigData& data, engine::Image* background, engine::Image* icon,
                            engine::GameObject* pieceIcon)
{
    if (background != nullptr) {
        // The number of the reward type completes the path, so a type numbered 2 loads the
        // background whose name ends in 2. A new type needs a matching picture.
        background->SetSprite(
            AssetLoader::Load<engine::Sprite>(TexturePath::rewardBgPath + std::to_string(static_cast<int>(data.Type))));
    }
    if (icon != nullptr) {
        const std::string path = IconPath(data);
        icon->SetSprite(path.empty() ? nullptr : AssetLoader::Load<engine::Sprite>(path));
        // Hides the image when the path is empty or no sprite was loaded, and shows it again for
        // the next item that has one.
        icon->SetEnabled(icon->GetSprite() != nullptr);
        if (icon->GetSprite() != nullptr) {
            icon->SetNativeSize();
        }
    }
    if (pieceIcon != nullptr) {
        pieceIcon->SetActive(data.Type == RewardTypeEnum::WeaponPiece);
    }
}

} // namespace Tarnwood
