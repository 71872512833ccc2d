#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "ui/lists/ScrollRectItem.h"

#include <memory>

namespace engine {
class GameObject;
class Image;
class Material;
class RectTransform;
} // namespace engine
class MyButton;
class MyTMP;

namespace Tarnwood {

/// One cell of the main page's stage list: cell i (1 to the chosen chapter's stage count) shows the chapter's stage
/// at position i - 1 as its card, greyed and marked locked past the player's furthest stage, marked finished before
/// it, and labelled with the mission's number; cells 0 and count + 1 are the list's blank ends. Tapping a cell
/// centres it, which selects its stage.
class UIMainPageLvItem : public ScrollRectItem
{
public:
    /// Not used by the cell.
    engine::Ref<engine::GameObject> _enemyGo;
    /// The stage's card; it carries the cell's button.
    engine::Ref<engine::Image> _curImg;
    /// The lock mark.
    engine::Ref<engine::Image> _lockBg;
    /// The finished mark.
    engine::Ref<engine::Image> _finishBg;
    /// "Mission N".
    engine::Ref<MyTMP> _lvText;
    /// The card's material while locked.
    std::shared_ptr<engine::Material> _grayMat;

    /// Takes the cell's rectangle and the card's button and binds it.
    void Awake() override;
    /// Places the cell at the list's position for `value` and draws its stage.
    void SetIndex(int32_t value) override;
    /// Centres this cell.
    void OnSelfBtnClick();

    /// The cell's button (on the card).
    MyButton* SelfBtn() const { return _selfBtn.Get(); }

    ENGINE_FIELDS_DERIVED(UIMainPageLvItem, ScrollRectItem, _enemyGo, _curImg, _lockBg, _finishBg, _lvText, _grayMat)

private:
    void Draw();

    engine::Ref<engine::RectTransform> _selfRect;
    engine::Ref<MyButton> _selfBtn;
};

} // namespace Tarnwood
