/*
 * Fills one row of the drop-rate list from the rows cached in TreasureBoxHelper. SetIndex passes
 * the index to the base class and then runs InitData, which looks up the row and copies its values
 * into the widgets. Widget references are tested one by one, so a template without one of them
 * still shows the rest.
 */
#include "screens/progression/shop/ChestProbabilityWindowItem.h"

#include "core/numbers/Long2Tools.h"
#include "engine/base/Format.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "game/config/RewardConfigMgr.h"
#include "game/rules/TreasureBoxHelper.h"
#include "platform/assets/AssetLoader.h"
#include "screens/lobby/battle/RewardCells.h"
#include "ui/lists/ScrollRectEx.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/widgets/MyTMP.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<ChestProbabilityWindowItem, ScrollRectItem>("Tarnwood.ChestProbabilityWindowItem");

} // namespace

void ChestProbabilityWindowItem::SetIndex(int32_t value)
{
    // The base call comes first because InitData reads _index, which this class does not set
    // itself.
    ScrollRectItem::SetIndex(value);
    InitData();
}

void ChestProbabilityWindowItem::InitData()
{
    const auto& rows = TreasureBoxHelper::Instance().BoxInfoConfigs;
    // With 5 cached rows, indices 0 to 4 find a row; -1 or 5 gives null, and the method returns
    // before touching a widget.
    _config = _index >= 0 && static_cast<size_t>(_index) < rows.size() ? rows[static_cast<size_t>(_index)] : nullptr;
    if (!_config) {
        return;
    }
    const TreasureProbabilityConfig& row = *_config;
    if (engine::Image* bg = _rewardBg.Get()) {
        bg->SetSprite(AssetLoader::Load<engine::Sprite>(RewardCells::BackgroundPath(row.type)));
    }
    if (MyTMP* num = _numText.Get()) {
        num->SetText(Long2Tools::ToString(Foundation::Long2(row.num), 0));
    }
    if (engine::Image* icon = _icon.Get()) {
        const std::string path = RewardCells::IconPath(RewardConfigData{row.type, row.value, {}});
        icon->SetSprite(path.empty() ? nullptr : AssetLoader::Load<engine::Sprite>(path));
        // An image without a sprite is switched off rather than left blank, and switched on again
        // when the next index has a picture.
        icon->SetEnabled(icon->GetSprite() != nullptr);
        if (icon->GetSprite() != nullptr) {
            icon->SetNativeSize();
        }
    }
    if (engine::GameObject* piece = _pieceIcon.Get()) {
        piece->SetActive(row.type == RewardTypeEnum::WeaponPiece);
    }
    if (MyTMP* probability = _probabilityText.Get()) {
        probability->SetText(engine::Format("{0}%", row.probability));
    }
    if (MyTMP* name = _nameText.Get()) {
        const auto reward = RewardConfigMgr::Instance().GetConfig(row.type, row.value);
        // An unknown reward writes an empty name, so a reused row does not keep the previous one.
        name->SetText(reward ? LanguageCtrl::Instance()->GetLanguageById(reward->nameId) : std::string());
    }
}

} // namespace Tarnwood
