#pragma once

#include "core/numbers/Long2.h"

#include <functional>
#include <string>

class MyTMP;

namespace Tarnwood {

struct MainQuestConfig;
class ConstantConfig;

/// The main page's numbers and texts that follow rules of their own: counters, the money count-down, whole points
/// and the main task's progress.
class MainPageTexts
{
public:
    /// The constants (defaults, logged once, when the constants asset is missing).
    static const ConstantConfig& Constants();
    /// Shows `text()` on `label` now and again after every language change (a label whose text is built from a
    /// language text and numbers).
    static void Show(MyTMP* label, std::function<std::string()> text);
    /// The language text `id` with `arg` in place of {0} (the text as it stands when it is no valid format).
    static std::string LanguageFormat(int id, const std::string& arg);

    /// Amounts above this show one decimal on the counters.
    static constexpr int kDecimalsAbove = 10000;

    /// The whole part of an amount as UnitConvertMgr::GetIntValue(value, length) writes it, saturated to 32 bits (0
    /// for text that holds no number).
    static int IntValue(const Foundation::Long2& value, int length);
    /// A counter: the amount through the unit table, with one decimal above 10,000 and none up to it.
    static std::string Counter(const Foundation::Long2& amount);
    /// The money counter while a change of `change` counts down: the balance without the change, then the change in
    /// white at size 50 ("+" before a gain).
    static std::string MoneyChange(const Foundation::Long2& balance, float change);

    /// Progress of a main task.
    struct Progress
    {
        float current = 0.0f;
        float target = 1.0f;
    };
    /// The current main task's progress by its quest type: kills and head shots from the main-task counter, missions
    /// from the stage number, a weapon attribute's level, a weapon owned; 0 of 1 for any other type.
    static Progress MainTask(const MainQuestConfig& row);
    /// "{0}/{1}" with both as their shortest text, the current value no more than the goal.
    static std::string ProgressText(const Progress& progress);
    /// current / target clamped to 0..1 (an empty target reads full once reached).
    static float Fill(float current, float target);
};

} // namespace Tarnwood
