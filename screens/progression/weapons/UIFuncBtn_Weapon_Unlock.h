#pragma once

#include "core/update/TimerEvent.h"
#include "screens/progression/weapons/UIFuncBtn_Weapon.h"

#include <cstdint>

namespace engine {
class Image;
class TmpText;
} // namespace engine

namespace Tarnwood {

/// The Unlock face of a weapon card, for a locked weapon unlocked with pieces: the pieces held over the unlock
/// cost, on the amber button when the weapon's chapter is reached and the pieces suffice, else on its grey twin,
/// whose tap explains which condition fails. The amber button unlocks the weapon and presents it in the new-weapon
/// popup. The tutorial's weapon carries step 204 on this button.
class UIFuncBtn_Weapon_Unlock : public UIFuncBtn_Weapon
{
public:
    /// Seconds of real time after a set-up before step 204 points at the button.
    static constexpr float kGuideDelay = 0.3f;

    /// The face shown while a condition fails.
    engine::Ref<MyButton> _grayBtn;
    /// Pieces held over the unlock cost.
    engine::Ref<engine::TmpText> _text_process;
    /// The piece fill.
    engine::Ref<engine::Image> _img_process;
    /// Language id of the tip while the weapon's chapter is not reached.
    int32_t _chapterTipsId = 0;
    /// Language id of the tip while pieces are short.
    int32_t _lackPieceTipsId = 0;

    /// Binds the taps of both faces.
    void Awake() override;
    /// Ends the tutorial timer and takes the spotlight off the button.
    void OnDisable() override;
    /// Keeps `data`, hides the button and, for the tutorial's weapon while step 204 is open, raises the face
    /// and shows the step at it 0.3 s later (if the amber face is on screen by then).
    void Init(const std::shared_ptr<WeaponData>& data);
    /// Shows the pieces and the face the conditions allow.
    void Enter() override;
    /// Ends step 204, unlocks the weapon with its pieces and opens the new-weapon popup.
    void OnSelfBtnClick();
    /// The tip of the failing condition.
    void OnGrayBtnClick();

    /// The weapon's chapter was reached at the last Enter.
    bool CheckCondition() const { return _checkCondition; }
    /// The pieces sufficed at the last Enter.
    bool EnoughCost() const { return _enouphCost; }

    ENGINE_FIELDS_DERIVED(UIFuncBtn_Weapon_Unlock, UIFuncBtn_Weapon, _grayBtn, _text_process, _img_process,
                          _chapterTipsId, _lackPieceTipsId)

private:
    void InitGuide();
    void ShowGuide();
    void LeaveGuide();

    bool _checkCondition = false;
    bool _enouphCost = false;
    ArcadeFramework::TimerEventHandle _guideTimer;
};

} // namespace Tarnwood
