#pragma once

#include "engine/base/Color.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <vector>

namespace engine {
class Image;
class Slider;
class Sprite;
} // namespace engine

namespace Tarnwood {

/// The main page's chapter map: the chosen chapter's picture, a progress bar and one marker per stage position (a
/// state marker and the stage type's emblem), drawn locked, current or finished. Positions the chapter has no stage
/// for are left as they are.
class UIMainPageMapItem : public engine::Behaviour
{
public:
    /// Not used by the map.
    int32_t _chapter = 0;
    /// The chapter's progress.
    engine::Ref<engine::Slider> _progressSlider;
    /// The chapter's picture.
    engine::Ref<engine::Image> _chapterImg;
    /// The state marker of each stage position.
    std::vector<engine::Ref<engine::Image>> _lvImgs;
    /// The stage type's emblem of each position.
    std::vector<engine::Ref<engine::Image>> _lvIconImgs;
    /// State markers of normal stages.
    std::shared_ptr<engine::Sprite> _lockStateSp;
    std::shared_ptr<engine::Sprite> _curStateSp;
    std::shared_ptr<engine::Sprite> _finishStateSp;
    /// State markers of the other stage types.
    std::shared_ptr<engine::Sprite> _lockStateSp_boss;
    std::shared_ptr<engine::Sprite> _curStateSp_boss;
    std::shared_ptr<engine::Sprite> _finishStateSp_boss;
    /// Emblem tints by state.
    engine::Color _finishColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    engine::Color _curColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    engine::Color _lockColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);

    /// Redraws the markers, the bar and the picture for the chosen chapter.
    void InitData();
    /// The emblem of the chosen chapter's stage `chooseLv`, or null.
    engine::Image* GetCurLvImage(int chooseLv) const;

    ENGINE_FIELDS_DERIVED(UIMainPageMapItem, engine::Behaviour, _chapter, _progressSlider, _chapterImg, _lvImgs,
                          _lvIconImgs, _lockStateSp, _curStateSp, _finishStateSp, _lockStateSp_boss, _curStateSp_boss,
                          _finishStateSp_boss, _finishColor, _curColor, _lockColor)
};

} // namespace Tarnwood
