#pragma once

#include "core/events/EventArgs.h"
#include "engine/base/Fields.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Slider.h"
#include "game/config/rows/MilitaryConfig.h"
#include "ui/lists/ScrollRectEx.h"
#include "ui/lists/ScrollRectItem.h"
#include "ui/panels/UIWindow.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <any>
#include <memory>

namespace Tarnwood {

/// One rank of the military window (rank level Index + 1): its title banner and name, badge, threshold, health
/// ("HP=" on the first rank, "HP+" above; green once reached), the reached mark and the bar from the rank before.
class UIMilitaryWindowItem : public ScrollRectItem
{
public:
    engine::Ref<engine::Image> _titleBg;
    engine::Ref<MyTMP> _titleText;
    engine::Ref<engine::Image> _icon;
    engine::Ref<MyTMP> _roleAttText;
    engine::Ref<engine::GameObject> _finishGo;
    engine::Ref<engine::Image> _expBg;
    engine::Ref<MyTMP> _expText;
    engine::Ref<engine::Slider> _expSlider;
    std::shared_ptr<engine::Sprite> _expBgSp_1;
    std::shared_ptr<engine::Sprite> _expBgSp_2;
    engine::Ref<engine::RectTransform> _selfRect;

    /// Subscribes the military points' event.
    void Awake() override;
    /// Unsubscribes.
    void OnDestroy() override;
    int32_t Index() const override { return _index; }
    /// Moves to the rank's place and shows it.
    void SetIndex(int32_t value) override;
    /// Shows rank level Index + 1; a level missing from the table leaves the cell as it was.
    void InitData();

    /// The rank shown (null before a fill).
    const std::shared_ptr<const MilitaryConfig>& Config() const { return _config; }

    ENGINE_FIELDS_DERIVED(UIMilitaryWindowItem, ScrollRectItem, _titleBg, _titleText, _icon, _roleAttText, _finishGo,
                          _expBg, _expText, _expSlider, _expBgSp_1, _expBgSp_2, _selfRect)

private:
    void OnMilitaryPoint(const BaseEventArgs& args);

    std::shared_ptr<const MilitaryConfig> _config;
};

/// The military ranks (template "Prefabs/UI/UIMilitaryWindow/UIMilitaryWindow"): the player's points, the button to
/// buy more, and one row per rank level.
class UIMilitaryWindow : public UIWindow
{
public:
    engine::Ref<MyTMP> _expText;
    engine::Ref<MyButton> _buyExpBtn;
    engine::Ref<ScrollRectEx> _militaryScrollEx;
    engine::Ref<MyButton> _backBtn;

    /// Binds the buttons, keeps the list's cell count and subscribes the military points' event.
    void Awake() override;
    /// Unsubscribes.
    void OnDestroy() override;
    /// The points and the ranks; the argument is ignored.
    void InitWindow(const std::any& arg) override;
    /// The back key.
    void Update() override;

    /// The player's points.
    void InitExp();
    /// One row per rank level.
    void InitScroll();
    void OnBackBtnClick();
    void OnBuyExpBtnClick();

    /// Closing has begun (the back key is ignored while set).
    bool IsCloseWin() const { return _isCloseWin; }

    ENGINE_FIELDS_DERIVED(UIMilitaryWindow, UIWindow, _expText, _buyExpBtn, _militaryScrollEx, _backBtn)

private:
    void OnMilitaryPoint(const BaseEventArgs& args);

    int _viewCount = 0;
    bool _isCloseWin = false;
};

} // namespace Tarnwood
