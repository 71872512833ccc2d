/*
 * Shows the outcome of a battle, lets the player claim the reward at a multiplier picked by a
 * swinging pointer, pays it and leaves the battle. InitWindow pauses the game and loads amounts
 * from the stage tables and battle counters; after the opening, ShowMoneyChange and
 * ShowMoneyAnimation count the bonuses up, and only then does Update let the labels follow the
 * pointer. The claim buttons and the back key end in GainReward, which grants, closes and leaves
 * in that order. The flag _granted keeps a result from being paid twice: OnDestroy and a repeated
 * InitWindow pay at x1 whatever is still unclaimed.
 */
#include "screens/lobby/battle/UIGameResultWindow.h"

#include "core/numbers/Long2Tools.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Registration.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Slider.h"
#include "game/config/ConstantMgr.h"
#include "game/config/MilitaryConfigMgr.h"
#include "game/config/SnipeStageMgr.h"
#include "game/config/StageMgr.h"
#include "game/config/UnitConvertMgr.h"
#include "game/config/rows/MilitaryConfig.h"
#include "game/config/rows/SnipeStageConfig.h"
#include "game/config/rows/StageConfig.h"
#include "game/flow/GameCtrl.h"
#include "game/flow/IAAMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/KeyValueResolver.h"
#include "game/rules/RewardHelper.h"
#include "game/rules/WeaponCtrl.h"
#include "game/rules/WeaponData.h"
#include "platform/assets/FxPrefabPath.h"
#include "platform/assets/GameAudio.h"
#include "platform/audio/AudioCtrl.h"
#include "screens/lobby/WindowBackKey.h"
#include "screens/lobby/battle/RewardCells.h"
#include "screens/progression/weapons/UIWeaponGetPopup.h"
#include "ui/animations/EffectAnimations.h"
#include "ui/controller/UIController.h"
#include "ui/effects/UIFxCtrl.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Tarnwood {

namespace {

// Initialising this constant performs the registration during static initialisation, so no
// function here has to call it.
const auto kRegistration = engine::RegisterComponent<UIGameResultWindow, UIWindow>("Tarnwood.UIGameResultWindow");

constexpr float kFadeTime = 0.375f;
constexpr float kDownRootScaleTime = 0.5f;
constexpr float kFlightStartScale = 1.3f;
constexpr float kFlightEndScale = 0.9f;

using engine::tween::Ease;

/// A whole number of the stage tables; text that is not one is logged and reads 0.
int ReadInt(const std::string& text, const char* what)
{
    // Leading spaces are skipped because from_chars accepts none. The whole remainder must then be
    // a number: "12" reads 12, while "12a", "1.5" and "+5" are logged and read 0.
    int value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && *begin == ' ') {
        ++begin;
    }
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // An empty cell counts as no bonus and reads 0 without a log entry.
    if (text.empty()) {
        return 0;
    }
    if (ec != std::errc() || ptr != end) {
        engine::Log::Error(engine::Format("The result window reads the {0} \"{1}\" as 0.", what, text));
        return 0;
    }
    return value;
}

// Switches a game object directly and a component through the object that owns it. An empty
// reference is skipped, so optional parts of the layout need no check at the call.
template <class T> void SetActive(const engine::Ref<T>& ref, bool active)
{
    if (T* c = ref.Get()) {
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            c->SetActive(active);
        } else {
            c->GetGameObject()->SetActive(active);
        }
    }
}

void SetText(const engine::Ref<MyTMP>& label, const std::string& text)
{
    if (MyTMP* l = label.Get()) {
        l->SetText(text);
    }
}

void SetInteractable(const engine::Ref<MyButton>& button, bool on)
{
    if (MyButton* b = button.Get()) {
        b->SetInteractable(on);
    }
}

// The reward columns of a stage row, still as text, so that both stage tables can feed the same
// code. While found is false the texts are empty and read as zero.
struct StageRewards
{
    bool found = false;
    std::string money;
    std::string points;
    std::string content;
    std::string head;
    std::string combo;
    std::string kill;
};

// Snipe mode reads the sniper table and every other mode the normal one; content is filled only
// for snipe. A stage without a row is logged and comes back with found false, so the window still
// opens and can be left.
StageRewards ReadStage(GameMode mode, int stageId)
{
    StageRewards r;
    if (mode == GameMode::Snipe) {
        if (auto row = SnipeStageMgr::Instance().GetSnipeStageConfig(stageId)) {
            r = {true,
                 row->moneyReward,
                 row->battlePointReward,
                 row->rewardContent,
                 row->headKillMoneyBase,
                 row->mulitiKillMoneyBase,
                 row->killMoneyBase};
        }
    } else if (auto row = StageMgr::Instance().GetStageConfig(stageId)) {
        r = {true,
             row->moneyReward,
             row->battlePointReward,
             {},
             row->headKillMoneyBase,
             row->mulitiKillMoneyBase,
             row->killMoneyBase};
    }
    // Checked once for both tables, since either lookup may have left the default value in place.
    if (!r.found) {
        engine::Log::Error(
            engine::Format("The result window finds no stage row {0}: it grants no stage reward.", stageId));
    }
    return r;
}

/// The whole number of an amount, held to 0 .. the largest 32-bit integer.
int WholeInt(const Foundation::Long2& amount)
{
    // The amount goes through its digit text because it is held as a mantissa and an exponent.
    // Text that does not start with a number leaves whole at 0.
    const std::string digits = UnitConvertMgr::Instance().GetIntValue(amount, 0);
    long long whole = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), whole);
    return static_cast<int>(std::clamp<long long>(whole, 0, std::numeric_limits<int>::max()));
}

// Level 0 stands for points that match no row, which lets Grant compare two levels without
// handling null.
int MilitaryLevel(const Foundation::Long2& points)
{
    auto row = MilitaryConfigMgr::Instance().GetMilitaryConfigByExp(WholeInt(points));
    return row != nullptr ? row->lv : 0;
}

} // namespace

// Maps the pointer's local x to one of five multiplier zones. The lower bound of a zone is
// excluded and the upper one included, so neighbours never overlap: -260 is zone 0, 0 is zone 2
// and 88 is still zone 2. Positions beyond the outer bounds read zone 0.
int UIGameResultWindow::ZoneOf(float x)
{
    if (x > -425.0f && x <= -260.0f) {
        return 0;
    }
    if (x > -260.0f && x <= -88.0f) {
        return 1;
    }
    if (x > -88.0f && x <= 88.0f) {
        return 2;
    }
    if (x > 88.0f && x <= 260.0f) {
        return 3;
    }
    if (x > 260.0f && x <= 425.0f) {
        return 4;
    }
    return 0;
}

// Multiplies and rounds down to a whole amount. Update uses it for the labels and Grant for the
// payout, so both must keep calling it or the player is shown a different sum than is paid. For
// example 7 at 1.5 is 10.5 and becomes 10.
Foundation::Long2 UIGameResultWindow::Multiplied(const Foundation::Long2& value, float times)
{
    const Foundation::Long2 product = value * times;
    const double mantissa = product[0];
    const double exponent = product[1];
    if (exponent >= 15.0) {
        return product; // far beyond what a float mantissa holds below the decimal point
    }
    double v = mantissa * std::pow(10.0, exponent);
    // The float mantissa carries about seven digits: a product that is whole at that precision is whole.
    const double nearest = std::round(v);
    // The tolerance is relative: 11.9999995 lies within 0.000012 of 12 and becomes 12, where the
    // floor below alone would give 11. From 500000 upwards it reaches half a unit, so larger
    // values are rounded to the nearest whole number instead of down.
    if (std::fabs(v - nearest) <= std::fabs(v) * 1e-6) {
        v = nearest;
    }
    return Foundation::Long2::Convert(Foundation::Long2(std::floor(v)));
}

std::string UIGameResultWindow::MultiplierText(float times)
{
    return engine::Format("x{0}", times);
}

// One-time setup: the handlers and the pointer tween are attached here, not in InitWindow, because
// InitWindow can run again on the same window and would add them a second time.
void UIGameResultWindow::Awake()
{
    if (engine::CanvasGroup* group = _bgCanvas.Get()) {
        OpenAnimation.push_back(std::make_shared<FadeInOutAnimation>(group, 0.0f, 1.0f, kFadeTime));
    }
    auto bind = [this](const engine::Ref<MyButton>& button, void (UIGameResultWindow::*method)()) {
        if (MyButton* b = button.Get()) {
            b->onClick.Add(engine::Action<>(this, method));
        }
    };
    bind(_vedioBtn, &UIGameResultWindow::OnVedioBtnClick);
    bind(_claimBtn, &UIGameResultWindow::OnClaimBtnClick);
    bind(_receiveBtn, &UIGameResultWindow::OnReceiveBtnClick);
    bind(_jumpBtn, &UIGameResultWindow::OnJumpBtnClick);
    AfterOpen.Add(engine::Action<>(this, &UIGameResultWindow::AfterOpenStep));
    if (engine::RectTransform* pointer = _trunRectTrans.Get()) {
        _pointerStartX = pointer->LocalPosition().x;
        // Swings the pointer back and forth without end. It is created paused and kept alive, so
        // InitWindow can start it and a claim can stop it. SetUpdate(true) lets it move while
        // InitWindow holds the time scale at 0.
        _idleSpinAnim = engine::tween::LocalMoveX(pointer, kPointerReach, kPointerSweep)
                            .SetEase(Ease::Linear)
                            .SetLoops(-1, engine::tween::LoopType::Yoyo)
                            .SetUpdate(true)
                            .SetAutoKill(false)
                            .Pause();
    }
}

// Both tweens are killed at the end because their callbacks and targets belong to this window and
// must not outlive it.
void UIGameResultWindow::OnDestroy()
{
    // A result that leaves the screen unclaimed (its page closed, the game quit) still pays at x1, once, and does not
    // leave the game paused.
    if (_hasArg && !_granted) {
        Grant(CoinType::money, 1.0f);
        GameCtrl::Instance().SetTimeScale(1.0f);
    }
    if (_countSequence) {
        _countSequence.Kill();
    }
    if (_idleSpinAnim) {
        _idleSpinAnim.Kill();
    }
}

bool UIGameResultWindow::IsSnipe() const
{
    return GameCtrl::Instance().GameMode() == GameMode::Snipe;
}

// A zone with no entry in the table pays x1, so an empty table still leaves every claim valid.
float UIGameResultWindow::Multiplier(int zone) const
{
    return zone >= 0 && zone < static_cast<int>(_trunTableTimes.size()) ? _trunTableTimes[zone] : 1.0f;
}

// Each count times its base, added up: 3 head shots at 10, a combo of 5 at 2 and 12 kills at 1
// give 30 + 10 + 12 = 52. ShowMoneyAnimation repeats this sum for its count-up, so a change here
// has to be made there too.
Foundation::Long2 UIGameResultWindow::BonusTotal() const
{
    return Foundation::Long2(_headBase) * _h + Foundation::Long2(_comboBase) * _c + Foundation::Long2(_killBase) * _k;
}

// Prepares the window for one result. The argument is expected to hold a bool that is true for a
// win.
void UIGameResultWindow::InitWindow(const std::any& arg)
{
    PlayerMgr& player = PlayerMgr::Instance();
    player.UpdateTreasureBoxData();
    // A window filled again before its claim pays the earlier result first.
    if (_hasArg && !_granted) {
        // This has to run before the fields below are refilled, because Grant reads the win flag,
        // rewards and counts of the earlier result from them.
        Grant(CoinType::money, 1.0f);
    }
    _isCloseWin = false;
    _granted = false;
    // Keeps Update away from the reward labels until the count-up has finished; otherwise both
    // would write to them.
    _startChange = false;
    GameCtrl& game = GameCtrl::Instance();
    // The battle stands still while the result is open. CloseWindow, or OnDestroy for an unclaimed
    // result, sets the scale back to 1.
    game.SetTimeScale(0.0f);
    if (_idleSpinAnim) {
        _idleSpinAnim.Play();
    }
    SetText(_moneyText, Long2Tools::ToString(player.Money(), 0));
    if (engine::RectTransform* down = _downRoot.Get()) {
        // Starts at zero size; ShowMoneyAnimation scales it up once the totals are known.
        down->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
    }
    SetActive(_receiveBtn, false);
    const auto& constants = ConstantMgr::Config();
    // Without constants the limit is 0, so no free claim is offered. Exactly one of the claim and
    // video buttons is switched on.
    const int freeMax = constants != nullptr ? constants->freeClaimRewardMaxTimes : 0;
    const bool free = player.FreeClaimRewardTimes() < freeMax;
    SetActive(_claimBtn, free);
    SetActive(_vedioBtn, !free);
    // GainReward disables these buttons, so a window that is filled again has to enable them.
    for (const auto& button : {_claimBtn, _vedioBtn, _receiveBtn, _jumpBtn}) {
        SetInteractable(button, true);
    }

    // Assigned only after the check above has used the old value. With no argument nothing is
    // owed, and OnDestroy then pays nothing.
    _hasArg = arg.has_value();
    if (_hasArg) {
        // The pointer form of any_cast gives null for another type instead of throwing, so an
        // argument that is not a bool counts as a loss.
        const bool* won = std::any_cast<bool>(&arg);
        _isWin = won != nullptr && *won;
        SetActive(_winGo, _isWin);
        SetActive(_winGo_2, _isWin);
        SetActive(_loseGo, !_isWin);
        const GameModel& model = game.GameModel();
        const StageRewards stage = ReadStage(game.GameMode(), model.CurrentStageId);
        _rewardMoney = Foundation::Long2::zero;
        _rewardBattlePoint = Foundation::Long2::zero;
        // Emptied here because only a sniper win fills the list; entries of an earlier result
        // would otherwise be granted again.
        rewards.clear();
        _weaponId = -1;
        _h = model.HeadKillEnemyCount;
        _c = model.MaxComboCount;
        _k = model.KillEnemyCount;
        _headBase = ReadInt(stage.head, "head-shot bonus");
        _comboBase = ReadInt(stage.combo, "combo bonus");
        _killBase = ReadInt(stage.kill, "kill bonus");
        // Starting value of the points count-up after a win. It stays 0 for sniper stages, which
        // grant no military points, and for a stage without a row.
        _pointsBase = IsSnipe() || !stage.found ? 0 : WholeInt(Foundation::Long2(stage.points));
        // A loss keeps both stage rewards at zero, and a normal stage then pays only the kill
        // bonuses. A sniper win gets a reward list where a normal win gets battle points.
        if (_isWin) {
            if (stage.found) {
                _rewardMoney = Foundation::Long2(stage.money);
                if (IsSnipe()) {
                    KeyValueResolver::GetRewardConfigDataArray(stage.content, rewards);
                } else {
                    _rewardBattlePoint = Foundation::Long2(stage.points);
                }
            }
            // Runs after both win panels were switched on, and leaves just one of them visible.
            InitWeaponData(true);
        }
        InitKill();
        InitText();
        SetActive(_jumpNode, !_isWin);
    }
    SetTrunTableText();
    // Stay at zero until UpdateTotalMoney fills them at the end of the count-up.
    _allMoney = Foundation::Long2::zero;
    _allBattlePoint = Foundation::Long2::zero;
}

// Reloads the multipliers that Multiplier reads, so labels and payout share one table. Labels
// beyond its length are blanked, and without constants the table stays empty.
void UIGameResultWindow::SetTrunTableText()
{
    _trunTableTimes.clear();
    if (const auto& constants = ConstantMgr::Config()) {
        _trunTableTimes = constants->trunRewardTimes;
    }
    for (size_t i = 0; i < _trunItemTexts.size(); ++i) {
        SetText(_trunItemTexts[i], i < _trunTableTimes.size() ? MultiplierText(_trunTableTimes[i]) : std::string());
    }
}

// Shows the counts at once but leaves the bonus amounts at 0, from where ShowMoneyChange counts
// them up.
void UIGameResultWindow::InitKill()
{
    SetText(_headKillText_num, engine::Format("x{0}", _h));
    SetText(_comboKillText_num, engine::Format("x{0}", _c));
    SetText(_killText_num, engine::Format("x{0}", _k));
    // Sniper claims grant no military points, so the rows show no bonus there (with its icon beside it).
    const bool bonus = !IsSnipe();
    for (const auto* label : {&_headKillText_money, &_comboKillText_money, &_killText_money}) {
        SetText(*label, "0");
        if (MyTMP* l = label->Get()) {
            l->GetGameObject()->SetActive(bonus);
            if (engine::Transform* icon = l->GetTransform()->Parent()->Find("Icon")) {
                icon->GetGameObject()->SetActive(bonus);
            }
        }
    }
}

// Sets the reward area for the four cases of win or loss and sniper or normal. A normal loss keeps
// its points row visible at 0, because the kill bonuses are still counted into it.
void UIGameResultWindow::InitText()
{
    const bool snipe = IsSnipe();
    if (_isWin) {
        SetText(_rewardText_money, Long2Tools::ToString(_rewardMoney, 0));
        if (snipe) {
            SetActive(_pointNode, false);
            InitRewardData();
        } else {
            for (const auto& cell : _rewardNodes) {
                SetActive(cell, false);
            }
            SetActive(_pointNode, true);
            SetText(_rewardText_battlePoint, Long2Tools::ToString(_rewardBattlePoint, 0));
        }
        return;
    }
    SetText(_rewardText_money, "0");
    for (const auto& cell : _rewardNodes) {
        SetActive(cell, false);
    }
    SetActive(_pointNode, !snipe);
    if (!snipe) {
        SetText(_rewardText_battlePoint, "0");
    }
}

void UIGameResultWindow::InitRewardData()
{
    if (rewards.size() > _rewardNodes.size()) {
        engine::Log::Error(engine::Format("The sniper level lists {0} rewards for {1} cells: the first {1} show, every "
                                          "one is granted.",
                                          rewards.size(), _rewardNodes.size()));
    }
    // Runs over the cells, not the rewards, so that spare cells are hidden. Cell and reward share
    // an index: a cell that is not set is skipped together with its reward, which is granted all
    // the same.
    for (size_t i = 0; i < _rewardNodes.size(); ++i) {
        engine::GameObject* cell = _rewardNodes[i].Get();
        if (cell == nullptr) {
            continue;
        }
        if (i >= rewards.size()) {
            cell->SetActive(false);
            continue;
        }
        cell->SetActive(true);
        const RewardConfigData& reward = rewards[i];
        if (engine::Transform* text = cell->GetTransform()->Find("Text")) {
            if (auto* label = text->GetGameObject()->GetComponent<MyTMP>()) {
                label->SetText(Long2Tools::ToString(Foundation::Long2(reward.Amount), 1));
            }
        }
        if (engine::Transform* icon = cell->GetTransform()->Find("Icon")) {
            if (auto* image = icon->GetGameObject()->GetComponent<engine::Image>()) {
                const std::string path = RewardCells::IconPath(reward);
                image->SetSprite(path.empty() ? nullptr : engine::Resources::Load<engine::Sprite>(path));
            }
        }
    }
}

// Shows how far the player has come towards the next stage that awards a weapon. The stage looked
// at is the one before the current progress number, and _weaponId is set only if that stage itself
// awards one; LeaveBattle relies on this to unlock it.
void UIGameResultWindow::InitWeaponData(bool isWin)
{
    if (!isWin) {
        return;
    }
    StageMgr& stages = StageMgr::Instance();
    const int n = PlayerMgr::Instance().CurrentStageNum();
    const int total = stages.GetMaxStageCount();
    // Once the progress number exceeds the number of stages there is no next weapon to show: with
    // 50 stages and progress 51 the second panel replaces the progress panel.
    SetActive(_winGo, total >= n);
    SetActive(_winGo_2, total < n);
    auto hideProgress = [this]() {
        SetActive(_winGo, false);
        SetActive(_winGo_2, true);
    };
    if (total < n) {
        return;
    }
    const auto row = stages.GetStageConfigByNum(n - 1);
    if (row == nullptr) {
        engine::Log::Error(engine::Format("The result window finds no stage row before progress {0}: the weapon "
                                          "progress is hidden.",
                                          n));
        hideProgress();
        return;
    }
    // The share still to go, from 1 just after a weapon stage down to 0 at the next one. It stays
    // 0 when this stage awards the weapon, which shows as 100%.
    float e = 0.0f;
    std::shared_ptr<const StageConfig> shown = row;
    if (row->weaponId >= 1) {
        _weaponId = row->weaponId;
    } else {
        const int last = stages.GetLastIconStageId(row->id);
        const int next = stages.GetNextIconStageId(row->id);
        const int iR = stages.GetStageIndexOfTotalConfig(row->id);
        const int iL = stages.GetStageIndexOfTotalConfig(last);
        const int iX = stages.GetStageIndexOfTotalConfig(next);
        // With the last weapon stage at index 4, the next at 8 and this one at 6, e is 1 - 2/4 =
        // 0.5. Equal indexes would divide by zero, so they read as nothing left to go.
        e = iX != iL ? 1.0f - static_cast<float>(iR - iL) / static_cast<float>(iX - iL) : 0.0f;
        shown = stages.GetStageConfig(next);
    }
    // Covers both a lookup that found no next stage and a stage that has no weapon.
    if (shown == nullptr || shown->weaponId < 1) {
        hideProgress();
        return;
    }
    const auto sprite = WeaponCtrl::Instance().GetWeaponBigIcon(shown->weaponId);
    if (engine::Image* img = _weaponImg.Get()) {
        img->SetSprite(sprite);
        img->SetNativeSize();
    }
    if (engine::Image* cover = _weaponImg_progress.Get()) {
        // The cover takes the same picture as the weapon and shrinks from full to the share still
        // to go, uncovering the part already earned. The slider and the text below jump to their
        // final values.
        cover->SetSprite(sprite);
        cover->SetFillAmount(1.0f);
        engine::tween::To(
            cover, [](engine::Image& i) { return i.FillAmount(); },
            [](engine::Image& i, float v) { i.SetFillAmount(v); }, e, kCountTime)
            .SetUpdate(true);
    }
    if (engine::Slider* slider = _progressSlider.Get()) {
        slider->SetValue(1.0f - e);
    }
    // One decimal, halves to even.
    const double percent = std::nearbyint((1.0 - static_cast<double>(e)) * 1000.0) / 10.0;
    SetText(_progressSlider_text, engine::Format("{0}%", percent));
}

// Runs through AfterOpen, so the music changes and the counting starts only when the window has
// opened.
void UIGameResultWindow::AfterOpenStep()
{
    AudioCtrl& audio = AudioCtrl::Instance();
    audio.StopBackgroundMusic();
    audio.PlayBackgroundMusic(_isWin ? GameAudio::bgm_mission_win.str() : GameAudio::bgm_mission_lose.str(), true,
                              1.0f);
    ShowMoneyChange();
}

// First phase: the bonus amounts count up side by side, and its completion starts
// ShowMoneyAnimation. A sequence still running is killed first, so its callbacks cannot start the
// second phase twice.
void UIGameResultWindow::ShowMoneyChange()
{
    if (_countSequence) {
        _countSequence.Kill();
    }
    using namespace engine::tween;
    _countSequence = Sequence::Create();
    bool any = false;
    // Adds one counter to the sequence. The first is appended and later ones join it, so all run
    // at the same time whichever counts are zero; a count of zero adds none and its label stays at
    // 0.
    auto count = [this, &any](int n, int base, const engine::Ref<MyTMP>& label) {
        if (n <= 0) {
            return;
        }
        MyTMP* l = label.Get();
        // Multiplied as 64-bit, since 100000 times 50000 is 5000000000 and would overflow an int.
        const float end = static_cast<float>(static_cast<long long>(base) * n);
        Tween t = Value(0.0f, end, kCountTime, [l](float v) {
                      // The tween holds a bare pointer, and the label can be destroyed while the
                      // tween is running.
                      if (engine::Object::IsAlive(l)) {
                          l->SetText(engine::Format("{0}", static_cast<long long>(std::floor(v))));
                      }
                  }).SetTarget(this);
        if (any) {
            _countSequence.Join(t);
        } else {
            _countSequence.Append(t);
        }
        any = true;
    };
    if (!IsSnipe()) {
        count(_h, _headBase, _headKillText_money);
        count(_c, _comboBase, _comboKillText_money);
        count(_k, _killBase, _killText_money);
    }
    _countSequence.OnComplete([this]() { ShowMoneyAnimation(); }).SetUpdate(true).SetTarget(this);
}

// Second phase: icons fly from the bonus rows to the points label, the points count up, the totals
// are fixed, the lower part opens and the receive button follows after a delay. The order matters,
// because Update multiplies the totals as soon as _startChange is set.
void UIGameResultWindow::ShowMoneyAnimation()
{
    bool flew = false;
    if (_hasArg && !IsSnipe()) {
        UIFxCtrl* fx = UIFxCtrl::Instance();
        MyTMP* target = _rewardText_battlePoint.Get();
        const engine::Image* icon = _headMoney.Get();
        auto fly = [&](int n, const engine::Ref<MyTMP>& from) {
            if (n <= 0 || fx == nullptr || from.Get() == nullptr || target == nullptr) {
                return;
            }
            fx->PlayAddScorePrizeTween(FxPrefabPath::fx_feiTitleUnlockPrize.str(), from->GetTransform()->Position(),
                                       target->GetTransform()->Position(),
                                       icon != nullptr ? icon->GetSprite() : nullptr, {}, kFlightStartScale,
                                       kFlightEndScale);
            flew = true;
        };
        fly(_h, _headKillText_money);
        fly(_c, _comboKillText_money);
        fly(_k, _killText_money);
    }
    using namespace engine::tween;
    _countSequence = Sequence::Create();
    const bool bonus = !IsSnipe() && (_h > 0 || _c > 0 || _k > 0);
    if (flew || bonus) {
        _countSequence.AppendInterval(kFlightWait);
        // The bonus is added on top of the stage points after a win: 100 points and a bonus of 52
        // count from 100 to 152, while a loss counts from 0 to 52.
        const float start = _isWin ? static_cast<float>(_pointsBase) : 0.0f;
        const float end = start + static_cast<float>(static_cast<long long>(_headBase) * _h +
                                                     static_cast<long long>(_comboBase) * _c +
                                                     static_cast<long long>(_killBase) * _k);
        MyTMP* label = _rewardText_battlePoint.Get();
        _countSequence.Append(Value(start, end, kCountTime, [label](float v) {
                                  if (engine::Object::IsAlive(label)) {
                                      label->SetText(engine::Format("{0}", static_cast<long long>(std::floor(v))));
                                  }
                              }).SetTarget(this));
    }
    // The totals are known once the count-up is over, kills or not, so the labels follow the pointer from what a
    // claim grants.
    _countSequence.AppendCallback([this]() { UpdateTotalMoney(); });
    if (engine::RectTransform* down = _downRoot.Get()) {
        _countSequence.Append(Scale(down, 1.0f, kDownRootScaleTime).SetEase(Ease::OutQuint));
    }
    // From here Update owns the reward labels. The plain x1 claim button appears kReceiveDelay
    // later than the multiplier buttons.
    _countSequence.AppendCallback([this]() { _startChange = true; })
        .AppendInterval(kReceiveDelay)
        .AppendCallback([this]() { SetActive(_receiveBtn, true); })
        .SetUpdate(true)
        .SetTarget(this);
}

// Fixes the amounts before the multiplier, by the same rule as Grant: stage rewards count only
// after a win, kill bonuses in both cases. The two must stay in step.
void UIGameResultWindow::UpdateTotalMoney()
{
    _allMoney = _isWin ? _rewardMoney : Foundation::Long2::zero;
    _allBattlePoint = (_isWin ? _rewardBattlePoint : Foundation::Long2::zero) + BonusTotal();
    SetText(_rewardText_money, Long2Tools::ToString(_allMoney, 0));
    if (!IsSnipe()) {
        SetText(_rewardText_battlePoint, Long2Tools::ToString(_allBattlePoint, 0));
    }
}

// Besides the back key, this keeps the labels showing what a claim would pay at the pointer's
// present position.
void UIGameResultWindow::Update()
{
    // The back key claims at x1 and does not wait for the count-up or for the receive button to
    // appear.
    if (!_isCloseWin && WindowBackKey::Pressed(this)) {
        OnReceiveBtnClick();
        return;
    }
    const engine::RectTransform* pointer = _trunRectTrans.Get();
    // Without a pointer the position reads 0, which is the middle zone 2; GetWeightId does the
    // same.
    nowWeightId = ZoneOf(pointer != nullptr ? pointer->LocalPosition().x : 0.0f);
    if (!_startChange || _isCloseWin) {
        return;
    }
    const float m = Multiplier(nowWeightId);
    // The whole total is multiplied, not its parts, so rounding down happens once: 5 + 5 at 1.5
    // gives 15, where two separate parts would give 7 + 7 = 14.
    nowMoney = Multiplied(_allMoney, m);
    nowBattlePoint = Multiplied(_allBattlePoint, m);
    UnitConvertMgr& units = UnitConvertMgr::Instance();
    SetText(_rewardText_money, units.GetIntValue(nowMoney, 0));
    if (!IsSnipe()) {
        SetText(_rewardText_battlePoint, units.GetIntValue(nowBattlePoint, 0));
    } else if (_isWin) {
        for (size_t i = 0; i < rewards.size() && i < _rewardNodes.size(); ++i) {
            engine::GameObject* cell = _rewardNodes[i].Get();
            engine::Transform* text = cell != nullptr ? cell->GetTransform()->Find("Text") : nullptr;
            if (auto* label = text != nullptr ? text->GetGameObject()->GetComponent<MyTMP>() : nullptr) {
                // Starts from the listed base amount on each frame, so the multiplier never builds
                // up on an already multiplied value.
                const auto amount = Foundation::Long2(ReadInt(rewards[i].Amount, "sniper reward amount"));
                label->SetText(units.GetIntValue(Multiplied(amount, m), 0));
            }
        }
    }
}

// Stores the zone that a claim is paid at. It reads the pointer itself instead of relying on the
// zone from the last Update; callers pause the pointer first.
void UIGameResultWindow::GetWeightId()
{
    const engine::RectTransform* pointer = _trunRectTrans.Get();
    _weightId = ZoneOf(pointer != nullptr ? pointer->LocalPosition().x : 0.0f);
}

void UIGameResultWindow::OnReceiveBtnClick()
{
    if (_isCloseWin) {
        return;
    }
    GainReward(CoinType::money, nullptr, 1.0f);
}

void UIGameResultWindow::OnClaimBtnClick()
{
    if (_isCloseWin) {
        return;
    }
    if (_idleSpinAnim) {
        _idleSpinAnim.Pause();
    }
    // Counts this claim against the limit InitWindow compares with when it chooses between the
    // free and the video button.
    PlayerMgr::Instance().AddFreeClaimRewardTime();
    GetWeightId();
    GainReward(CoinType::money, nullptr, Multiplier(_weightId));
}

void UIGameResultWindow::OnVedioBtnClick()
{
    if (_isCloseWin || !IAAMgr::Instance().IsRewardLoaded()) {
        return;
    }
    // Paused before the video starts, so the zone read in the callback is the one where the
    // pointer stood when the button was pressed.
    if (_idleSpinAnim) {
        _idleSpinAnim.Pause();
    }
    // The result of the video arrives later, when the window may be gone or already claimed. The
    // callback therefore holds a Ref and checks it before paying; without success it grants
    // nothing.
    engine::Ref<UIGameResultWindow> self(this);
    IAAMgr::Instance().ShowRewardedVideo(kAdvertPlacement, engine::Action<bool>([self](bool success) {
                                             UIGameResultWindow* window = self.Get();
                                             if (!success || window == nullptr || window->_isCloseWin) {
                                                 return;
                                             }
                                             window->GetWeightId();
                                             window->GainReward(CoinType::money, nullptr,
                                                                window->Multiplier(window->_weightId));
                                         }),
                                         false);
}

// Offered only after a loss. It pays at x1 like the receive button and also leaves a request in
// the game model to open the weapon screen.
void UIGameResultWindow::OnJumpBtnClick()
{
    if (_isCloseWin) {
        return;
    }
    GameCtrl::Instance().GameModel().NeedOpenWeapon = true;
    GainReward(CoinType::money, nullptr, 1.0f);
}

// Only sets a flag in the game model; Grant calls it when the new points raise the military level.
void UIGameResultWindow::OnJumpMilitaryUpWindow()
{
    GameCtrl::Instance().GameModel().NeedOpenMilitary = true;
}

// The single path for every claim made by the player. Granting comes before closing, because a
// window destroyed with an unpaid result would pay it at x1 in OnDestroy. The Transform argument
// is ignored.
void UIGameResultWindow::GainReward(CoinType coinType, engine::Transform*, float time)
{
    if (_isCloseWin) {
        return;
    }
    for (const auto& button : {_vedioBtn, _receiveBtn, _claimBtn, _jumpBtn}) {
        SetInteractable(button, false);
    }
    Grant(coinType, time);
    CloseWindow();
    LeaveBattle();
}

// Pays the result once at the given multiplier and records the amounts in the game model. The coin
// type applies to the money only; military points have their own type. A lost sniper stage adds
// zero money and nothing else.
void UIGameResultWindow::Grant(CoinType coinType, float time)
{
    // Set before anything is paid, so the checks in OnDestroy and InitWindow see the result as
    // settled.
    _granted = true;
    PlayerMgr& player = PlayerMgr::Instance();
    GameModel& model = GameCtrl::Instance().GameModel();
    const Foundation::Long2 money = Multiplied(_isWin ? _rewardMoney : Foundation::Long2::zero, time);
    player.AddCoin(coinType, money);
    if (!IsSnipe()) {
        // The old points are taken before the coins are added; the level comparison needs the
        // value from before the payout.
        const Foundation::Long2 before = player.MilitaryPoint();
        const Foundation::Long2 total = (_isWin ? _rewardBattlePoint : Foundation::Long2::zero) + BonusTotal();
        const Foundation::Long2 points = Multiplied(total, time);
        if (MilitaryLevel(before + points) > MilitaryLevel(before)) {
            OnJumpMilitaryUpWindow();
        }
        model.ResultReward_Militart = points;
        player.AddCoin(CoinType::militaryPoint, points);
    } else if (_isWin) {
        for (const RewardConfigData& reward : rewards) {
            // The multiplied amount goes into a copy, so the list keeps its base amounts. An
            // amount of 3 at x1.5 is 4.5 and is granted as 4.
            RewardConfigData copy = reward;
            const auto amount = Foundation::Long2(ReadInt(reward.Amount, "sniper reward amount"));
            copy.Amount = UnitConvertMgr::Instance().GetIntValue(Multiplied(amount, time), 0);
            RewardHelper::Instance().ReviveReward(copy);
        }
    }
    model.ResultReward = money;
}

// Ends the battle, either directly or through the weapon popup. Exactly one of the two paths may
// request ExitGame here.
void UIGameResultWindow::LeaveBattle()
{
    GameCtrl& game = GameCtrl::Instance();
    const GameModel& model = game.GameModel();
    // A first win of a stage that awards a weapon: the weapon is unlocked once, its popup shows, and closing the
    // popup leaves the battle.
    if (_isWin && _weaponId >= 1 && game.GameMode() == GameMode::Normal) {
        // The stage just played must be the one right before the current progress. Replaying an
        // older stage fails this test and awards no weapon, as does a weapon that is already
        // unlocked.
        const auto row = StageMgr::Instance().GetStageConfigByNum(PlayerMgr::Instance().CurrentStageNum() - 1);
        const auto weapon = WeaponCtrl::Instance().GetWeaponData(_weaponId);
        if (row != nullptr && row->id == model.CurrentStageId && weapon != nullptr && !weapon->IsUnlocked) {
            WeaponCtrl::Instance().UnlockWeapon(_weaponId, WeaponUnlockWay::Other);
            UIController* ui = UIController::Instance();
            auto* popup = ui != nullptr ? ui->OpenWindow<UIWeaponGetPopup>(UIPrefabPath::UI_WeaponGetPopup.str(),
                                                                           std::any(), false, false, false)
                                        : nullptr;
            // If the popup cannot be opened, control falls through to the direct exit, so the
            // player is not left in the battle.
            if (popup != nullptr) {
                popup->InitAttById(_weaponId, engine::Action<>([]() {
                                       GameCtrl::Instance().ChangeProcedure(GameProcedureState::ExitGame);
                                   }));
                return;
            }
        }
    }
    game.ChangeProcedure(GameProcedureState::ExitGame);
}

// The flag is set first, so that Update, the buttons and a late video callback stop acting on this
// window while it closes. The time scale returns to 1 to undo the pause from InitWindow.
void UIGameResultWindow::CloseWindow()
{
    _isCloseWin = true;
    if (UIController* ui = UIController::getInstance()) {
        ui->CloseWindowByType<UIGameResultWindow>();
    }
    GameCtrl::Instance().SetTimeScale(1.0f);
}

} // namespace Tarnwood
