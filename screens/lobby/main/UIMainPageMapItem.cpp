/*
 * Paints the chosen chapter's map: a marker and a type icon for each stage, the progress bar and
 * the chapter picture. InitData redraws all of it from one MainPageStages state, and GetCurLvImage
 * finds a stage's icon by its id. Both pair _lvImgs with _lvIconImgs by index, so the two lists
 * must keep the same order.
 */
#include "screens/lobby/main/UIMainPageMapItem.h"

#include "engine/base/EnumNames.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Registration.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Slider.h"
#include "game/config/rows/StageConfig.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/TexturePath.h"
#include "screens/lobby/main/MainPageStages.h"
#include "screens/lobby/main/MainPageTexts.h"

#include <algorithm>

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIMainPageMapItem, engine::Behaviour>("Tarnwood.UIMainPageMapItem");

} // namespace

void UIMainPageMapItem::InitData()
{
    const MainPageStages state = MainPageStages::Now();
    if (!_lvImgs.empty() && !_lvIconImgs.empty()) {
        // The shorter list sets the limit, so lists of unequal length are not read past their end.
        const size_t positions = std::min(_lvImgs.size(), _lvIconImgs.size());
        for (size_t i = 0; i < positions; ++i) {
            const int position = static_cast<int>(i);
            const auto stage = state.StageAt(position);
            if (stage == nullptr) {
                continue;
            }
            const bool locked = state.IsLocked(position);
            // Locked takes precedence, so each position ends up in exactly one of three states:
            // locked, finished or current.
            const bool finished = !locked && state.IsFinished(position);
            if (engine::Image* icon = _lvIconImgs[i].Get()) {
                icon->SetSprite(AssetLoader::Load<engine::Sprite>(TexturePath::stageType.str() +
                                                                  engine::EnumToString(stage->stageType)));
                icon->SetColor(locked ? _lockColor : (finished ? _finishColor : _curColor));
            }
            if (engine::Image* marker = _lvImgs[i].Get()) {
                const bool plain = stage->stageType == StageType::Normal;
                // The state is carried by the marker's sprite, so its tint is reset to white; only
                // the icon is coloured by state.
                marker->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
                marker->SetSprite(locked     ? (plain ? _lockStateSp : _lockStateSp_boss)
                                  : finished ? (plain ? _finishStateSp : _finishStateSp_boss)
                                             : (plain ? _curStateSp : _curStateSp_boss));
                // Has to follow SetSprite, because the size is taken from the sprite now in place.
                marker->SetNativeSize();
            }
        }
    }
    if (engine::Slider* bar = _progressSlider.Get()) {
        // The chapter's last stage stands at position count - 1.
        const float last = static_cast<float>(state.count - 1);
        // A chapter before the current one is full whatever curIndex says. Otherwise, with 10
        // stages and a curIndex of 3, Fill gets 3 out of 9.
        bar->SetValueWithoutNotify(state.chooseChapter < state.currentChapter
                                       ? 1.0f
                                       : MainPageTexts::Fill(static_cast<float>(state.curIndex), last));
    }
    if (engine::Image* picture = _chapterImg.Get()) {
        picture->SetSprite(
            AssetLoader::Load<engine::Sprite>(TexturePath::chapter.str() + std::to_string(state.chooseChapter)));
    }
}

// Takes a stage id, not a position, and returns the icon rather than the marker. The result is
// null when the chosen chapter has no such stage within the listed images.
engine::Image* UIMainPageMapItem::GetCurLvImage(int chooseLv) const
{
    if (_lvImgs.empty() || _lvIconImgs.empty()) {
        return nullptr;
    }
    const MainPageStages state = MainPageStages::Now();
    const size_t positions = std::min(_lvImgs.size(), _lvIconImgs.size());
    for (size_t i = 0; i < positions; ++i) {
        const auto stage = state.StageAt(static_cast<int>(i));
        if (stage != nullptr && stage->id == chooseLv) {
            return _lvIconImgs[i].Get();
        }
    }
    return nullptr;
}

} // namespace Tarnwood
