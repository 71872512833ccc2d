#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "game/rules/RewardConfigData.h"
#include "ui/panels/UIWindow.h"

#include <any>

namespace engine {
class GameObject;
class Image;
class RectTransform;
} // namespace engine
class MyButton;
class MyTMP;

namespace Tarnwood {

/// The preview of one item of the bag (template "Prefabs/UI/UIRewardPop/UIRewardPop"): its picture, count, name and
/// description, and the buttons that lead to where more can be had. Jump: keys to the military rank window
/// (Event_MainPage_Open_MilitaryWindow), medkits to the shop's medkits, other props to its grenades, weapon pieces
/// to its chests (Event_MainPage_JumpShopGoods); use (currencies only): to the shop's chests. Both then close the
/// preview. The opener fills it with InitData right after opening it.
class UIRewardPop : public UIWindow
{
public:
    engine::Ref<engine::RectTransform> _bgImgRect;
    engine::Ref<engine::Image> _rewardBg;
    engine::Ref<engine::Image> _icon;
    engine::Ref<MyTMP> _numText;
    engine::Ref<engine::GameObject> _pieceIcon;
    engine::Ref<MyTMP> _nameText;
    engine::Ref<MyTMP> _descText;
    engine::Ref<MyButton> _jumpBtn;
    engine::Ref<MyButton> _useBtn;
    engine::Ref<MyButton> _closeBtn;

    /// Adds the dialog's scale-in and binds the buttons.
    void Awake() override;
    /// Clears the closing flag; the argument is ignored.
    void InitWindow(const std::any& arg) override;
    /// The back key.
    void Update() override;

    /// Stores `data` and shows it (an item without a reward-table row shows no name or description).
    void InitData(const RewardConfigData& data);
    /// Sends the player where more of the item can be had, then closes.
    void OnJumpBtnClick();
    /// Sends the player to the shop's chests, then closes.
    void OnUseBtnClick();
    /// Closes the preview.
    void OnCloseBtnClick();

    /// The item shown.
    const RewardConfigData& Data() const { return _data; }
    /// Closing has begun (the back key is ignored while set).
    bool IsCloseWin() const { return _isCloseWin; }

    ENGINE_FIELDS_DERIVED(UIRewardPop, UIWindow, _bgImgRect, _rewardBg, _icon, _numText, _pieceIcon, _nameText,
                          _descText, _jumpBtn, _useBtn, _closeBtn)

private:
    RewardConfigData _data;
    bool _isCloseWin = false;
};

} // namespace Tarnwood
