/*
 * Draws one cell of the stage list and turns a tap on it into a scroll. SetIndex lets the base
 * class take the index first, then Draw reads it back and rebuilds the cell from a fresh
 * MainPageStages state. A cell can be given a new index at any time, so Draw sets every mark both
 * ways instead of relying on what was there.
 */
#include "screens/lobby/main/UIMainPageLvItem.h"

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "game/config/StageMgr.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/TexturePath.h"
#include "screens/lobby/main/MainPageStages.h"
#include "screens/lobby/main/MainPageTexts.h"
#include "screens/lobby/main/MainPageWidgets.h"
#include "ui/lists/ScrollRectEx.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIMainPageLvItem, ScrollRectItem>("Tarnwood.UIMainPageLvItem");

/// "Mission {0}".
constexpr int kMissionTextId = 109;

} // namespace

void UIMainPageLvItem::Awake()
{
    _selfRect = GetGameObject()->GetRectTransform();
    if (engine::Image* card = _curImg.Get()) {
        _selfBtn = card->GetGameObject()->GetComponent<MyButton>();
    }
    if (MyButton* button = _selfBtn.Get()) {
        button->onClick.Add(engine::Action<>(this, &UIMainPageLvItem::OnSelfBtnClick));
    }
}

void UIMainPageLvItem::SetIndex(int32_t value)
{
    ScrollRectItem::SetIndex(value);
    Draw();
}

void UIMainPageLvItem::Draw()
{
    const MainPageStages state = MainPageStages::Now();
    const int position = Index() - 1;
    // With 10 stages, cells 1 to 10 map to positions 0 to 9, while cells 0 and 11 get no stage.
    const auto stage = Index() > 0 && Index() <= state.count ? state.StageAt(position) : nullptr;
    engine::Image* card = _curImg.Get();
    if (card != nullptr) {
        card->GetGameObject()->SetActive(stage != nullptr);
    }
    if (stage == nullptr) {
        // The list's blank ends (and a position the table does not have) draw nothing.
        SetShown(_lockBg, false);
        SetShown(_finishBg, false);
        if (MyTMP* label = _lvText.Get()) {
            label->GetGameObject()->SetActive(false);
        }
        return;
    }
    const bool locked = state.IsLocked(position);
    SetShown(_lockBg, locked);
    SetShown(_finishBg, state.IsFinished(position));
    if (card != nullptr) {
        card->SetSprite(AssetLoader::Load<engine::Sprite>(TexturePath::lvIconPath.str() + std::to_string(stage->id)));
        // Passing null takes the grey material off a cell that showed a locked stage before.
        card->SetMaterial(locked ? _grayMat : nullptr);
    }
    if (MyTMP* label = _lvText.Get()) {
        label->GetGameObject()->SetActive(true);
        // The number comes from a lookup by stage id, not from the position in the chapter; an
        // index of 0 is labelled 1.
        const std::string number = std::to_string(StageMgr::Instance().GetStageIndexOfTotalConfig(stage->id) + 1);
        MainPageTexts::Show(label, [number] { return MainPageTexts::LanguageFormat(kMissionTextId, number); });
    }
}

void UIMainPageLvItem::OnSelfBtnClick()
{
    ScrollRectEx* list = scroller();
    if (list == nullptr) {
        return;
    }
    list->SetToIndex(Index() - 1, 0);
    // A tap has no drag of its own, so the list's end-of-drag handling is called by hand, without
    // event data.
    list->OnEndDrag(nullptr);
}

} // namespace Tarnwood
