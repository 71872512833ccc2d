/*
 * Turns amounts, language texts and quest rows into what the main page shows. Labels receive a
 * function that builds their text rather than a finished string, so the text can be built again
 * later. A main task goes through MainTask, which reads its two numbers, and then through
 * ProgressText and Fill. Missing constants, malformed formats and short quest values lead to plain
 * fallback results.
 */
#include "screens/lobby/main/MainPageTexts.h"

#include "core/numbers/Long2Tools.h"
#include "core/types/GameTypes.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/Ref.h"
#include "game/config/ConstantMgr.h"
#include "game/config/rows/MainQuestConfig.h"
#include "game/player/PlayerMgr.h"
#include "screens/lobby/ScreenNumbers.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/widgets/MyTMP.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace Tarnwood {

namespace {

int ParseInt(const std::string& text)
{
    return ScreenNumbers::ParseWhole(text);
}

// Splits at commas and parses each part: "3,1,10" gives 3, 1 and 10. An empty text gives an empty
// list; an empty part between two commas still takes its place.
std::vector<int> CommaInts(const std::string& text)
{
    std::vector<int> values;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, ',')) {
        values.push_back(ParseInt(part));
    }
    return values;
}

// Cri reads the star level, having no level field of its own here. A number outside the cases
// gives 0.
int AttributeLevel(const PlayerWeaponData& weapon, int attType)
{
    switch (static_cast<WeaponAttType>(attType)) {
    case WeaponAttType::Attack:
        return weapon.attackLv;
    case WeaponAttType::ShotSpeed:
        return weapon.shotSpeedLv;
    case WeaponAttType::ClipSize:
        return weapon.clipSizeLv;
    case WeaponAttType::ReloadTime:
        return weapon.reloadTimeLv;
    case WeaponAttType::CriDamage:
        return weapon.criDamageLv;
    case WeaponAttType::Cri:
        return weapon.starLv;
    }
    return 0;
}

} // namespace

const ConstantConfig& MainPageTexts::Constants()
{
    if (const auto& config = ConstantMgr::Config()) {
        return *config;
    }
    // Static because the function returns a reference, which has to outlive the call.
    static const ConstantConfig fallback;
    static bool told = false;
    if (!told) {
        told = true;
        engine::Log::Error("The constants are not loaded: the main page uses default values.");
    }
    return fallback;
}

void MainPageTexts::Show(MyTMP* label, std::function<std::string()> text)
{
    if (label == nullptr || !text) {
        return;
    }
    const engine::Ref<MyTMP> ref(label);
    // The action is run again long after this call, so it holds a Ref that is tested on each run,
    // not the raw pointer. For the same reason `text` must capture values, not references to a
    // caller's locals. The qualified call goes straight to the base class's SetText, past one of
    // MyTMP's own.
    label->SetFontAction(engine::Action<>([ref, text = std::move(text)] {
        if (MyTMP* l = ref.Get()) {
            l->engine::TmpText::SetText(text());
        }
    }));
}

std::string MainPageTexts::LanguageFormat(int id, const std::string& arg)
{
    LanguageCtrl* language = LanguageCtrl::Instance();
    const std::string format = language != nullptr ? language->GetLanguageById(id) : std::string();
    try {
        return engine::Format(format, arg);
    } catch (const std::exception& e) {
        engine::Log::Error("Language text " + std::to_string(id) + " \"" + format +
                           "\" is not a valid format: " + e.what());
        return format;
    }
}

int MainPageTexts::IntValue(const Foundation::Long2& value, int length)
{
    return ScreenNumbers::IntValue(value, length);
}

std::string MainPageTexts::Counter(const Foundation::Long2& amount)
{
    return Long2Tools::ToString(amount, amount > Foundation::Long2(kDecimalsAbove) ? 1 : 0);
}

std::string MainPageTexts::MoneyChange(const Foundation::Long2& balance, float change)
{
    const Foundation::Long2 shown(change);
    // A balance of 1500 with a change of 200 gives a start of 1300, then 200 with a plus. With
    // -200 the start is 1700 and no plus is added.
    const Foundation::Long2 start = balance - shown;
    return Long2Tools::ToString(start, 0) + "<color=#FFFFFF><size=50>" + (change > 0.0f ? "+" : "") +
           Long2Tools::ToString(shown, 0) + "</size></color>";
}

MainPageTexts::Progress MainPageTexts::MainTask(const MainQuestConfig& row)
{
    PlayerMgr& player = PlayerMgr::Instance();
    Progress progress;
    switch (static_cast<QuestType>(row.questType)) {
    case QuestType::KillEnemy_Ach:
    case QuestType::HeadshotEnemy_Ach:
        progress.current = static_cast<float>(player.TaskCount_main());
        progress.target = static_cast<float>(ParseInt(row.questValue));
        break;
    case QuestType::PassLv_Ach:
        // The stage number names the mission to play next, so the missions passed are one fewer:
        // number 6 means 5 passed.
        progress.current = static_cast<float>(player.CurrentStageNum() - 1);
        progress.target = static_cast<float>(ParseInt(row.questValue));
        break;
    case QuestType::UpWeaponAttLv_Main: {
        // The value lists weapon id, attribute type and wanted level: "7,1,10" asks for level 10
        // of attribute 1 on weapon 7. With fewer than three parts the progress stays 0 of 1; a
        // weapon without player data counts as level 0.
        const std::vector<int> parts = CommaInts(row.questValue);
        if (parts.size() < 3) {
            break;
        }
        const std::shared_ptr<PlayerWeaponData> weapon = player.GetPlayerWeaponData(parts[0]);
        progress.current = weapon != nullptr ? static_cast<float>(AttributeLevel(*weapon, parts[1])) : 0.0f;
        progress.target = static_cast<float>(parts[2]);
        break;
    }
    case QuestType::BuyWeapon_Main:
        // The target keeps its default of 1, so this reads 0/1 or 1/1.
        progress.current = player.IsUnlockWeapon(ParseInt(row.questValue)) ? 1.0f : 0.0f;
        break;
    default:
        break;
    }
    return progress;
}

std::string MainPageTexts::ProgressText(const Progress& progress)
{
    // A task met beyond its goal (missions passed past the one asked) reads as done, not as more than done.
    const float shown = progress.target > 0.0f ? std::min(progress.current, progress.target) : progress.current;
    // 7 against a goal of 5 gives 5/5; a goal of zero or less leaves the current value uncapped.
    return engine::ToString(shown) + "/" + engine::ToString(progress.target);
}

float MainPageTexts::Fill(float current, float target)
{
    return ScreenNumbers::Fill(current, target);
}

} // namespace Tarnwood
