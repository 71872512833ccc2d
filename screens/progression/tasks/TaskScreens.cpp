/*
 * Gives several screens the same widget steps and progress figures. ShowTask builds a task cell
 * out of the small setters, which skip missing widgets, while Military and Pass turn PlayerMgr's
 * points and the config tables into header values that the caller displays. The functions are
 * static and keep nothing between calls: what has to last, such as the tab flag, the pulse
 * sequence or the reward list, belongs to the caller and is passed by reference.
 */
#include "screens/progression/tasks/TaskScreens.h"

#include "engine/base/Color.h"
#include "engine/base/Format.h"
#include "engine/fx2d/SkeletonGraphic.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Slider.h"
#include "game/config/BattleConfigMgr.h"
#include "game/config/ConstantConfig.h"
#include "game/config/ConstantMgr.h"
#include "game/config/MilitaryConfigMgr.h"
#include "game/config/rows/QuestConfig.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/KeyValueResolver.h"
#include "game/services/NetworkClock.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/GameAudio.h"
#include "platform/assets/TexturePath.h"
#include "platform/audio/AudioCtrl.h"
#include "screens/lobby/ScreenNumbers.h"
#include "screens/progression/tasks/UITaskRewardItem.h"
#include "ui/controller/UIController.h"
#include "ui/effects/AssetHelper.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/widgets/MyTMP.h"

#include <algorithm>
#include <cmath>

namespace Tarnwood {

std::string TaskScreens::Text(int id)
{
    LanguageCtrl* language = LanguageCtrl::Instance();
    return id != 0 && language != nullptr ? language->GetLanguageById(id) : std::string();
}

void TaskScreens::SetShown(engine::GameObject* go, bool shown)
{
    // Compares first, so that refreshing a screen does not set an object to the state it already
    // has.
    if (go != nullptr && go->ActiveSelf() != shown) {
        go->SetActive(shown);
    }
}

void TaskScreens::SetText(const engine::Ref<MyTMP>& label, const std::string& text)
{
    if (MyTMP* l = label.Get()) {
        l->SetText(text);
    }
}

void TaskScreens::SetSprite(engine::Image* image, const std::string& path, bool nativeSize)
{
    if (image == nullptr) {
        return;
    }
    image->SetSprite(path.empty() ? nullptr : AssetLoader::Load<engine::Sprite>(path));
    image->SetEnabled(image->GetSprite() != nullptr);
    // The native size comes from the sprite, so this has to follow the assignment and needs a
    // sprite that loaded.
    if (nativeSize && image->GetSprite() != nullptr) {
        image->SetNativeSize();
    }
}

void TaskScreens::SetBar(engine::Slider* slider, float value)
{
    if (slider != nullptr) {
        // clamp lets NaN through, so a value that is not finite, such as the result of 0/0, is
        // turned into an empty bar first.
        slider->SetValueWithoutNotify(std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f);
    }
}

std::string TaskScreens::RankIconPath(int lv)
{
    return engine::Format("{0}military_{1}", TexturePath::military.str(), lv);
}

void TaskScreens::PlayTabAudio(bool& isFirst)
{
    // The flag reads the other way round from its name: false means no tab has been shown yet, and
    // the first call sets it to true. The caller must keep it for as long as the window's tabs
    // live.
    if (isFirst) {
        AudioCtrl::Instance().PlayMultipleSound(GameAudio::tab.str(), false, 1.0f);
    } else {
        isFirst = true;
    }
}

std::string TaskScreens::Coloured(const std::string& colour, const std::string& text)
{
    return engine::Format("<color={0}>{1}</color>", colour, text);
}

void TaskScreens::FillRewards(const std::string& rewardNum, const std::vector<engine::Ref<UITaskRewardItem>>& cells,
                              std::vector<RewardConfigData>& datas)
{
    datas.clear();
    std::vector<std::string> parts;
    size_t start = 0;
    // The <= keeps a trailing empty part: "a&" splits into "a" and "", and an empty string gives
    // one empty part. An empty part still takes up its cell position.
    while (start <= rewardNum.size()) {
        const size_t end = rewardNum.find('&', start);
        parts.push_back(rewardNum.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    for (size_t k = 0; k < cells.size(); ++k) {
        UITaskRewardItem* cell = cells[k].Get();
        // A missing cell also skips its part, so the later cells keep their own positions and
        // datas holds only what is shown.
        if (cell == nullptr) {
            continue;
        }
        RewardConfigData data;
        if (k < parts.size()) {
            data = KeyValueResolver::GetRewardConfigData(parts[k]);
        }
        const bool shown = data.Type != RewardTypeEnum{};
        SetShown(cell->GetGameObject(), shown);
        if (shown) {
            // Callers can rely on datas matching the visible cells, since a reward is added only
            // together with its cell.
            datas.push_back(data);
            cell->InitData(data);
        }
    }
}

std::vector<RewardConfigData> TaskScreens::Doubled(const std::vector<RewardConfigData>& rewards)
{
    std::vector<RewardConfigData> twice = rewards;
    // Copies from rewards and not from twice, because inserting a vector's own range into itself
    // is not allowed.
    twice.insert(twice.end(), rewards.begin(), rewards.end());
    return twice;
}

void TaskScreens::ShowTask(const TaskCellView& view, const QuestConfig& row, int index, const TaskState& state,
                           const char* doneFill, const char* todoFill)
{
    SetSprite(view.iconBg, engine::Format("{0}iconBg_{1}", TexturePath::taskPath.str(), index + 1));
    SetSprite(view.icon, TexturePath::taskPath.str() + row.icon, true);
    if (view.name != nullptr) {
        view.name->SetText(Text(row.questName));
    }
    if (view.progress != nullptr) {
        // The count is capped for display: 7 done of 5 reads 5/5.
        view.progress->SetText(Coloured(state.isFinish ? "#7CCD36" : "#DF2222",
                                        engine::Format("{0}/{1}", std::min(state.curNum, row.questNum), row.questNum)));
    }
    if (view.barFill != nullptr) {
        engine::Color colour;
        engine::Color::TryParseHtmlString(state.isFinish ? doneFill : todoFill, colour);
        view.barFill->SetColor(colour);
    }
    SetBar(view.bar, ScreenNumbers::Fill(static_cast<float>(state.curNum), static_cast<float>(row.questNum)));
    // The three states exclude each other: unfinished shows go-to, finished but unclaimed shows
    // both claim buttons and the effect, and claimed shows the tick. Cells are reused safely only
    // because every widget is set in each state.
    const bool claimable = state.isFinish && !state.isReward;
    SetShown(view.gotoBtn, !state.isFinish);
    SetShown(view.gainBtn, claimable);
    SetShown(view.doubleBtn, claimable);
    SetShown(view.tick, state.isFinish && state.isReward);
    ShowIdleEffect(view.anim, claimable);
}

void TaskScreens::StartPulse(engine::GameObject* label, engine::tween::Sequence& sequence)
{
    // Runs before the null check, so a call without a label still ends the earlier pulse.
    sequence.Kill();
    if (label == nullptr) {
        return;
    }
    using namespace engine::tween;
    engine::Transform* target = label->GetTransform();
    const engine::Vector3 squashed(1.02f, 0.97f, 1.0f);
    // The loop restarts from this scale and its last step returns to it, so the repeat shows no
    // jump. One round takes 0.8 + 0.1 + 0.8 + 0.1 = 1.8 seconds.
    target->SetLocalScale(squashed);
    sequence = Sequence::Create();
    sequence.Append(Scale(target, engine::Vector3(0.97f, 1.02f, 1.0f), 0.8f).SetEase(Ease::OutBack))
        .AppendInterval(0.1f)
        .Append(Scale(target, squashed, 0.8f).SetEase(Ease::OutBack))
        .AppendInterval(0.1f)
        .SetLoops(-1, LoopType::Restart)
        .SetTarget(target);
}

void TaskScreens::ShowIdleEffect(engine::SkeletonGraphic* anim, bool shown)
{
    if (anim == nullptr) {
        return;
    }
    SetShown(anim->GetGameObject(), shown);
    if (shown) {
        // Passing true rebuilds the skeleton even if it was already initialised, so the idle
        // starts from its beginning on each call that shows it. The object is activated first.
        anim->Initialize(true);
        anim->AnimationState().SetAnimation(0, "idle", true);
    }
}

void TaskScreens::PlayClaimEffect(engine::SkeletonGraphic* anim, engine::Action<> done)
{
    if (anim == nullptr) {
        if (done) {
            done();
        }
        return;
    }
    UIController* ui = UIController::getInstance();
    if (ui != nullptr) {
        // Each block here is paired with the HideBlocker in the completion below; a path that
        // skipped it would leave input blocked.
        ui->ShowBlocker();
    }
    AssetHelper::PlayUIEffect(anim->GetGameObject(), engine::Action<>([done] {
                                  // The controller is looked up again because the one found at the
                                  // start may be gone when the effect ends. The blocker goes
                                  // first, so done runs with input released.
                                  if (UIController* controller = UIController::getInstance()) {
                                      controller->HideBlocker();
                                  }
                                  if (done) {
                                      done();
                                  }
                              }),
                              false);
}

// With thresholds 100 and 200, 90 points give 0, 200 give 1, and 150 are passed to Between. A null
// prevExpNum gives 0 whatever the points.
float TaskScreens::StepFill(const Foundation::Long2& points, const int* prevExpNum, int expNum)
{
    const bool prevReached = prevExpNum != nullptr && points >= Foundation::Long2(*prevExpNum);
    if (!prevReached) {
        return 0.0f;
    }
    if (points >= Foundation::Long2(expNum)) {
        return 1.0f;
    }
    return ScreenNumbers::Between(ScreenNumbers::WholePoints(points), *prevExpNum, expNum);
}

TaskScreens::MilitaryHeader TaskScreens::Military()
{
    MilitaryHeader header;
    header.exp = ScreenNumbers::WholePoints(PlayerMgr::Instance().MilitaryPoint());
    const MilitaryConfigMgr& ranks = MilitaryConfigMgr::Instance();
    header.current = ranks.GetMilitaryConfigByExp(header.exp);
    // Without a current rank the header goes back with only exp filled in, so callers must test
    // current before using it.
    if (header.current == nullptr) {
        return header;
    }
    if (header.current->lv < ranks.ConfigMaxLv()) {
        header.next = ranks.GetMilitaryConfigByLv(header.current->lv + 1);
    }
    // Catches both the top rank and a missing row for the next level. When the current rank is
    // itself the last row, both ends of the bar are the same threshold.
    if (header.next == nullptr && !ranks.Configs().empty()) {
        header.next = ranks.Configs().back();
    }
    const double to = header.next != nullptr ? header.next->expNum : header.current->expNum;
    header.fill = ScreenNumbers::Between(header.exp, header.current->expNum, to);
    return header;
}

TaskScreens::PassHeader TaskScreens::Pass()
{
    PassHeader header;
    header.exp = ScreenNumbers::WholePoints(PlayerMgr::Instance().BattlePoint());
    const BattleConfigMgr& levels = BattleConfigMgr::Instance();
    header.current = levels.GetBattleConfigByExp(header.exp);
    if (header.current == nullptr) {
        return header;
    }
    // Unlike in Military, next stays null at the last level, and that null is how callers
    // recognise it.
    header.next = levels.GetBattleConfigByLv(header.current->lv + 1);
    if (header.next != nullptr) {
        // The figures count from the current level's threshold: 250 points between 200 and 300
        // read 50/100. Widening to long long before subtracting rules out int overflow.
        const long long have = static_cast<long long>(header.exp) - header.current->expNum;
        const long long need = static_cast<long long>(header.next->expNum) - header.current->expNum;
        header.fill = ScreenNumbers::Between(header.exp, header.current->expNum, header.next->expNum);
        header.progress = engine::Format("{0}/{1}", have, need);
    } else {
        header.fill = 1.0f;
        // Points beyond the last threshold are not shown: with a threshold of 900 the text stays
        // 900/900.
        header.progress = engine::Format("{0}/{1}", header.current->expNum, header.current->expNum);
    }
    return header;
}

int TaskScreens::SeasonSecondsLeft()
{
    const auto& constants = ConstantMgr::Config();
    const double keep = constants ? static_cast<double>(constants->battleKeepTime) : 0.0;
    // The season runs from the player's first login, and a started second counts whole: 100 kept
    // with 40.5 elapsed leaves 59.5, shown as 60.
    const double left = std::ceil(keep - (NetworkClock::Now() - PlayerMgr::Instance().FirstLoginTime()).TotalSeconds());
    // Clamping comes before the cast because converting a double outside int's range is undefined;
    // a season that is over gives 0.
    return static_cast<int>(std::clamp(left, 0.0, 2147483647.0));
}

} // namespace Tarnwood
