#pragma once

#include "core/numbers/Long2.h"
#include "engine/base/Action.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "game/rules/RewardConfigData.h"
#include "ui/widgets/MyButton.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class SkeletonGraphic;
class Slider;
} // namespace engine
class MyTMP;

namespace Tarnwood {

struct BattleConfig;
struct QuestConfig;
class UITaskRewardItem;
struct MilitaryConfig;

/// What the task, battle-pass, military and ranking screens share: small widget steps, the tab sound, the reward
/// cells of a reward string, and the two progress headers (military rank, battle pass).
class TaskScreens
{
public:
    /// The language text `id` (empty for 0 or without a language table).
    static std::string Text(int id);
    /// Binds `method` of `target` to the button's taps (nothing without a button).
    template <class T> static void Bind(const engine::Ref<MyButton>& button, T* target, void (T::*method)());
    /// Shows or hides the object.
    static void SetShown(engine::GameObject* go, bool shown);
    /// Shows or hides the object of a component.
    template <class C> static void SetShown(const engine::Ref<C>& component, bool shown);
    /// Sets the label's text (nothing without a label).
    static void SetText(const engine::Ref<MyTMP>& label, const std::string& text);
    /// Sets the picture at `path` (hidden when it does not exist), at its native size when `nativeSize`.
    static void SetSprite(engine::Image* image, const std::string& path, bool nativeSize = false);
    /// Sets the bar's value without its change event.
    static void SetBar(engine::Slider* slider, float value);
    /// The rank badge of rank `lv` ("Textures/Military/military_<lv>").
    static std::string RankIconPath(int lv);
    /// The tab sound of a tabbed window: silent for the first tab shown (which sets `isFirst`), the tab clip after.
    static void PlayTabAudio(bool& isFirst);
    /// The text in a colour ("<color=#RRGGBB>text</color>").
    static std::string Coloured(const std::string& colour, const std::string& text);

    /// Fills reward cells from a reward string (parts separated by '&'): cell k shows part k, cells past the parts
    /// and cells whose part gives nothing hide; parts past the cells are left out. `datas` is refilled with the
    /// rewards shown, in order.
    static void FillRewards(const std::string& rewardNum, const std::vector<engine::Ref<UITaskRewardItem>>& cells,
                            std::vector<RewardConfigData>& datas);
    /// The reward string's rewards, twice over in order (a, b, a, b).
    static std::vector<RewardConfigData> Doubled(const std::vector<RewardConfigData>& rewards);

    /// The widgets a task cell shows its task with (any may be null).
    struct TaskCellView
    {
        engine::Image* iconBg = nullptr;
        engine::Image* icon = nullptr;
        MyTMP* name = nullptr;
        engine::Slider* bar = nullptr;
        engine::Image* barFill = nullptr;
        MyTMP* progress = nullptr;
        engine::GameObject* gotoBtn = nullptr;
        engine::GameObject* gainBtn = nullptr;
        engine::GameObject* doubleBtn = nullptr;
        engine::GameObject* tick = nullptr;
        engine::SkeletonGraphic* anim = nullptr;
    };
    /// The state of a task as a cell shows it.
    struct TaskState
    {
        int curNum = 0;
        bool isFinish = false;
        bool isReward = false;
    };
    /// Shows a task on a cell at list position `index`: the icon on background "iconBg_<index + 1>", the name, the
    /// progress "{0}/{1}" (green when finished, red before), the bar (filled in `doneFill` when finished, `todoFill`
    /// before), and the buttons by state: go-to before, claim and claim-double with the looping effect while
    /// claimable, the tick once claimed.
    static void ShowTask(const TaskCellView& view, const QuestConfig& row, int index, const TaskState& state,
                         const char* doneFill, const char* todoFill);

    /// Starts the endless pulse of a claimable label on `sequence` (a running one is ended first): squashed at once,
    /// then stretched and squashed again, 0.8 s each with an overshoot and a 0.1 s pause after each.
    static void StartPulse(engine::GameObject* label, engine::tween::Sequence& sequence);

    /// Shows the looping "idle" of a cell's claim effect, or hides it.
    static void ShowIdleEffect(engine::SkeletonGraphic* anim, bool shown);
    /// Plays the claim effect once on `anim` under the input blocker; `done` runs at its end, after the blocker is
    /// hidden. Without an effect `done` runs at once.
    static void PlayClaimEffect(engine::SkeletonGraphic* anim, engine::Action<> done);

    /// The bar of a list row from the threshold of the row before (`prevExpNum`, none: no row before) to its own
    /// (`expNum`) at `points`: full once both are reached, filling between them, empty before the first.
    static float StepFill(const Foundation::Long2& points, const int* prevExpNum, int expNum);

    /// The player's military rank and the rank it works towards.
    struct MilitaryHeader
    {
        /// Whole military points.
        int exp = 0;
        /// The rank reached (null when the table has none).
        std::shared_ptr<const MilitaryConfig> current;
        /// The next rank, or the table's last row at the top rank.
        std::shared_ptr<const MilitaryConfig> next;
        /// The bar from the current rank's threshold to the next one's, 0..1 (full at the top rank).
        float fill = 0.0f;
    };
    static MilitaryHeader Military();

    /// The battle pass's level, as its headers show it.
    struct PassHeader
    {
        /// Whole battle points.
        int exp = 0;
        /// The level reached (null when the table has none).
        std::shared_ptr<const BattleConfig> current;
        /// The next level (null at the last level).
        std::shared_ptr<const BattleConfig> next;
        /// The bar towards the next level, 0..1 (full at the last level).
        float fill = 0.0f;
        /// "{have}/{need}" towards the next level, or the last threshold twice.
        std::string progress;
    };
    static PassHeader Pass();

    /// The seconds left of the battle pass's season (never below 0).
    static int SeasonSecondsLeft();
};

template <class T> void TaskScreens::Bind(const engine::Ref<MyButton>& button, T* target, void (T::*method)())
{
    if (MyButton* b = button.Get()) {
        b->onClick.Add(engine::Action<>(target, method));
    }
}

template <class C> void TaskScreens::SetShown(const engine::Ref<C>& component, bool shown)
{
    if (C* c = component.Get()) {
        SetShown(c->GetGameObject(), shown);
    }
}

} // namespace Tarnwood
