#pragma once

#include "core/numbers/Long2.h"
#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "game/rules/RewardConfigData.h"
#include "ui/panels/UIWindow.h"

#include <any>
#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Slider;
class Transform;
} // namespace engine
class MyButton;
class MyTMP;

namespace Tarnwood {

enum class CoinType : int32_t;

/// The result of a normal or sniper battle (template "Prefabs/UI/UIGameResultWindow/UIGameResultWindow"), opened on
/// the battle HUD with the won flag. It pauses the game, counts up the kill bonuses, shows the stage's rewards beside
/// a swinging pointer over five multipliers, grants once (plain x1, a free multiplied claim while free claims remain,
/// or a multiplied claim after an advert; go-to-weapons on a loss), then leaves the battle. A first win of a stage
/// that awards a weapon unlocks it and shows the new-weapon popup before leaving. What is granted is what the labels
/// show: every multiplied amount is floored to a whole number.
class UIGameResultWindow : public UIWindow
{
public:
    /// How far the pointer swings either side of the centre (local x), and how long one sweep takes.
    static constexpr float kPointerReach = 425.0f;
    static constexpr float kPointerSweep = 1.0f;
    /// Count-up timings (real time).
    static constexpr float kCountTime = 0.5f;
    static constexpr float kFlightWait = 0.5f;
    static constexpr float kReceiveDelay = 3.0f;
    /// The advert placement of the multiplied claim.
    static constexpr const char* kAdvertPlacement = "BossResultWindow";

    engine::Ref<engine::RectTransform> _bgRect;
    engine::Ref<engine::CanvasGroup> _bgCanvas;
    /// Win with the next weapon's progress, win without it, loss.
    engine::Ref<engine::GameObject> _winGo;
    engine::Ref<engine::GameObject> _winGo_2;
    engine::Ref<engine::GameObject> _loseGo;
    /// The player's money.
    engine::Ref<MyTMP> _moneyText;
    /// The next weapon's picture, its covering fill, the progress bar and its percentage.
    engine::Ref<engine::Image> _weaponImg;
    engine::Ref<engine::Image> _weaponImg_progress;
    engine::Ref<engine::Slider> _progressSlider;
    engine::Ref<MyTMP> _progressSlider_text;
    /// Money reward.
    engine::Ref<MyTMP> _rewardText_money;
    /// Military points reward and its row.
    engine::Ref<MyTMP> _rewardText_battlePoint;
    engine::Ref<engine::GameObject> _pointNode;
    /// Bonus rows: head shots, longest combo, kills ("x{0}" and the bonus).
    engine::Ref<MyTMP> _headKillText_num;
    engine::Ref<MyTMP> _headKillText_money;
    engine::Ref<MyTMP> _comboKillText_num;
    engine::Ref<MyTMP> _comboKillText_money;
    engine::Ref<MyTMP> _killText_num;
    engine::Ref<MyTMP> _killText_money;
    /// The image whose sprite flies from the bonus rows to the points.
    engine::Ref<engine::Image> _headMoney;
    /// The lower block, scaled in once the bonuses are counted.
    engine::Ref<engine::RectTransform> _downRoot;
    /// The swinging pointer and the five multiplier labels in zone order.
    engine::Ref<engine::RectTransform> _trunRectTrans;
    std::vector<engine::Ref<MyTMP>> _trunItemTexts;
    /// Free multiplied claim, advert multiplied claim, plain claim.
    engine::Ref<MyButton> _claimBtn;
    engine::Ref<MyButton> _vedioBtn;
    engine::Ref<MyButton> _receiveBtn;
    /// Go to the weapons (loss).
    engine::Ref<MyButton> _jumpBtn;
    engine::Ref<engine::GameObject> _jumpNode;
    /// Two reward cells of sniper wins; each has the children "Icon" (image) and "Text" (MyTMP).
    std::vector<engine::Ref<engine::GameObject>> _rewardNodes;

    /// The fade, the buttons, the after-open step and the pointer.
    void Awake() override;
    void OnDestroy() override;
    /// `arg` is the boxed won flag; empty sets up only the buttons and the multiplier labels.
    void InitWindow(const std::any& arg) override;
    /// The back key, the pointer's zone and the labels that follow it.
    void Update() override;

    void OnVedioBtnClick();
    void OnClaimBtnClick();
    void OnReceiveBtnClick();
    void OnJumpBtnClick();
    /// Grants everything once, `time` times over (each amount floored), then leaves.
    void GainReward(CoinType coinType, engine::Transform* trans, float time);
    /// Stores the pointer's zone.
    void GetWeightId();
    void CloseWindow();
    void OnJumpMilitaryUpWindow();

    /// The zone (0 to 4) of a pointer at local x.
    static int ZoneOf(float x);
    /// `value` × `times`, floored to a whole number.
    static Foundation::Long2 Multiplied(const Foundation::Long2& value, float times);
    /// "x{0}" with the multiplier as a float.
    static std::string MultiplierText(float times);

    bool IsWin() const { return _isWin; }
    bool IsCloseWin() const { return _isCloseWin; }
    bool StartChange() const { return _startChange; }
    int WeightId() const { return _weightId; }
    int NowWeightId() const { return nowWeightId; }
    int WeaponId() const { return _weaponId; }
    const std::vector<float>& TrunTableTimes() const { return _trunTableTimes; }
    const Foundation::Long2& AllMoney() const { return _allMoney; }
    const Foundation::Long2& AllBattlePoint() const { return _allBattlePoint; }
    const engine::tween::Tween& PointerTween() const { return _idleSpinAnim; }

    ENGINE_FIELDS_DERIVED(UIGameResultWindow, UIWindow, _bgRect, _bgCanvas, _winGo, _winGo_2, _loseGo, _moneyText,
                          _weaponImg, _weaponImg_progress, _progressSlider, _progressSlider_text, _rewardText_money,
                          _rewardText_battlePoint, _pointNode, _headKillText_num, _headKillText_money,
                          _comboKillText_num, _comboKillText_money, _killText_num, _killText_money, _headMoney,
                          _downRoot, _trunRectTrans, _trunItemTexts, _claimBtn, _vedioBtn, _receiveBtn, _jumpBtn,
                          _jumpNode, _rewardNodes)

private:
    void AfterOpenStep();
    void ShowMoneyChange();
    void ShowMoneyAnimation();
    void UpdateTotalMoney();
    void InitWeaponData(bool isWin);
    void InitKill();
    void InitText();
    void InitRewardData();
    void SetTrunTableText();
    void LeaveBattle();
    void Grant(CoinType coinType, float time);
    bool IsSnipe() const;
    float Multiplier(int zone) const;
    Foundation::Long2 BonusTotal() const;

    engine::tween::Tween _idleSpinAnim;
    engine::tween::Sequence _countSequence;
    std::vector<float> _trunTableTimes;
    int _weightId = 0;
    int nowWeightId = 0;
    Foundation::Long2 _rewardMoney;
    Foundation::Long2 _rewardBattlePoint;
    std::vector<RewardConfigData> rewards;
    bool _isWin = false;
    bool _hasArg = false;
    int _weaponId = -1;
    Foundation::Long2 _allMoney;
    Foundation::Long2 _allBattlePoint;
    Foundation::Long2 nowMoney;
    Foundation::Long2 nowBattlePoint;
    bool _startChange = false;
    bool _isCloseWin = false;
    bool _granted = false;
    // The kill counts and bonus bases read at opening.
    int _h = 0;
    int _c = 0;
    int _k = 0;
    int _headBase = 0;
    int _comboBase = 0;
    int _killBase = 0;
    int _pointsBase = 0;
    float _pointerStartX = -kPointerReach;
};

} // namespace Tarnwood
