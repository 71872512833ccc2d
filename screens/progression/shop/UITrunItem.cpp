/*
 * Paints one wheel slot from its row: the reward string yields the amount and the icon, and
 * PlayerMgr says whether the slot is dimmed. Awake looks the children up by path, and InitData
 * repeats that if neither icon nor amount label has been found yet.
 */
#include "screens/progression/shop/UITrunItem.h"

#include "core/numbers/Long2Tools.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/KeyValueResolver.h"
#include "platform/assets/AssetLoader.h"
#include "screens/lobby/battle/RewardCells.h"
#include "ui/widgets/MyTMP.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UITrunItem, engine::Behaviour>("Tarnwood.UITrunItem");

template <class T> T* ChildComponent(engine::Transform* parent, const char* path)
{
    // A missing child gives null, which InitData tolerates by skipping that part.
    engine::Transform* child = parent->Find(path);
    return child != nullptr ? child->GetGameObject()->GetComponent<T>() : nullptr;
}

} // namespace

void UITrunItem::Awake()
{
    FindChildren();
}

void UITrunItem::FindChildren()
{
    engine::Transform* self = GetTransform();
    _icon = ChildComponent<engine::Image>(self, "icon");
    _numText = ChildComponent<MyTMP>(self, "icon/numText");
    if (engine::Transform* mask = self->Find("mask")) {
        _mask = mask->GetGameObject();
    }
}

void UITrunItem::InitData(std::shared_ptr<const TrunConfig> config)
{
    // Covers a call that comes before Awake has run; one found part is enough to skip the search.
    if (_icon.Get() == nullptr && _numText.Get() == nullptr) {
        FindChildren();
    }
    // From here on a null row clears the slot: empty text, no icon and no mask.
    _config = std::move(config);
    const RewardConfigData reward =
        _config != nullptr ? KeyValueResolver::GetRewardConfigData(_config->reward) : RewardConfigData{};
    if (MyTMP* num = _numText.Get()) {
        const auto amount = RewardCells::ReadAmount(reward.Amount);
        num->SetText(_config != nullptr ? Long2Tools::ToString(amount.value_or(Foundation::Long2::zero), 1)
                                        : std::string());
    }
    if (engine::Image* icon = _icon.Get()) {
        const std::string path = _config != nullptr ? RewardCells::IconPath(reward) : std::string();
        icon->SetSprite(path.empty() ? nullptr : AssetLoader::Load<engine::Sprite>(path));
        icon->SetEnabled(icon->GetSprite() != nullptr);
    }
    if (engine::GameObject* mask = _mask.Get()) {
        // The index asked for is one below the row's id, so the row with id 3 checks index 2.
        mask->SetActive(_config != nullptr && PlayerMgr::Instance().IsHaveTrunIndex(_config->id - 1));
    }
}

} // namespace Tarnwood
