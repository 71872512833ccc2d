#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Material;
class Sprite;
} // namespace engine
class DownTimeText;
class MyButton;
class MyTMP;
class ScrollRectEx;

namespace Tarnwood {

/// The sniper missions of the Special Ops tab (placed in the tab's template above the bounty tasks): one sniper
/// chapter at a time with its picture and name, whether it is open, the sniper games left today (or the countdown
/// to the next day once none is left) and the recycling list of the chapter's levels (UISniperLevelItem). The arrows
/// switch chapters; the change button only shows a tip. The screen that shows it calls InitSubWindow.
class UISniperSubWindow : public engine::Behaviour
{
public:
    /// Tip of the change button.
    static constexpr int32_t kChangeTipText = 203;
    /// "Chapter {0}: {1}" of an open chapter.
    static constexpr int32_t kOpenChapterText = 190;
    /// "Opens when the campaign reaches Chapter {0}".
    static constexpr int32_t kClosedChapterText = 191;
    /// "Sniper missions left today: {0}/{1}".
    static constexpr int32_t kPlayNumText = 192;

    /// The chapter's picture, in grey while the chapter is closed.
    engine::Ref<engine::Image> _chapterIcon;
    std::shared_ptr<engine::Material> _greyMaterial;
    /// Shown for an open chapter, with its name.
    engine::Ref<engine::GameObject> _unlockNode;
    engine::Ref<MyTMP> _chapterDesc;
    /// Shown for a closed chapter, with when it opens.
    engine::Ref<engine::GameObject> _lockNode;
    engine::Ref<MyTMP> _lockDesc;
    engine::Ref<MyButton> _leftBtn;
    engine::Ref<MyButton> _rightBtn;
    engine::Ref<MyButton> _changeBtn;
    /// Games left today.
    engine::Ref<MyTMP> _playNumText;
    /// Countdown to the next day once no game is left.
    engine::Ref<DownTimeText> _timeText;
    /// The level list.
    engine::Ref<ScrollRectEx> _scrollEx;
    /// A star row with its lit and dim sprites.
    std::vector<engine::Ref<engine::Image>> _stars;
    std::shared_ptr<engine::Sprite> _lightStar;
    std::shared_ptr<engine::Sprite> _dimStar;
    /// The chapter shown (0 until set).
    int32_t SelectChapter = 0;

    /// Saves the list's cell count and binds the three buttons.
    void Awake() override;
    /// Shows the highest open chapter (the table's first chapter while none is open).
    void InitSubWindow();
    /// The chapter, the games left and the level list.
    void UpdateWindow();
    /// The first `curStar` stars lit, the others dim.
    void InitCurStarGo(int32_t curStar);

    /// The previous chapter, down to 1.
    void OnLeftBtnClick();
    /// The next chapter, up to the last chapter of the sniper chapter table.
    void OnRightBtnClick();
    /// Shows tip 203.
    void OnChangeBtnClick();

    /// The list's cell count as the template gives it.
    int32_t ViewCount() const { return _viewCount; }
    /// Whether `chapter` is open (it has a current level in the player's sniper progress).
    static bool IsChapterOpen(int32_t chapter);
    /// The current level of an open chapter; 0 for a closed one.
    static int32_t CurrentLevel(int32_t chapter);

    ENGINE_FIELDS_DERIVED(UISniperSubWindow, engine::Behaviour, _chapterIcon, _greyMaterial, _unlockNode, _chapterDesc,
                          _lockNode, _lockDesc, _leftBtn, _rightBtn, _changeBtn, _playNumText, _timeText, _scrollEx,
                          _stars, _lightStar, _dimStar)

private:
    void UpdateChapter();
    void UpdatePlayTimes();
    void UpdateScroll();
    void SelectAndUpdate(int32_t chapter);

    int32_t _viewCount = 0;
};

} // namespace Tarnwood
