/*
 * Turns a command line into changes to a saved player record. ParseSeedCommand pairs option names
 * with their values, and RunSeed then loads the tables and the record, checks every value, applies
 * them in the order given and records the player. Both work from one option table, built once,
 * whose rows hold a check and an apply step that return a problem text, or an empty string when
 * all is well. Checks look ids up in the game tables, so they need the launch step first; apply
 * steps parse the same text again without testing it, so they need the checks first.
 */
#include "tools/saveseed/SaveSeed.h"

#include "tools/saveseed/ProgressionSeeds.h"

#include "core/numbers/Long2.h"
#include "engine/base/EnumNames.h"
#include "engine/device/Paths.h"
#include "engine/resources/Resources.h"
#include "game/config/BattleConfigMgr.h"
#include "game/config/QuestConfigTaskMgr.h"
#include "game/config/StageMgr.h"
#include "game/config/WeaponConfigMgr.h"
#include "game/flow/procedures/LauncherProcedure.h"
#include "game/player/PlayerMgr.h"
#include "game/player/PlayerSave.h"
#include "game/services/NetworkClock.h"

#include <algorithm>
#include <charconv>
#include <ostream>
#include <sstream>

namespace Tarnwood::tools {

namespace {

// True when all of `text` is a decimal number of at least `min` that fits a long long. Empty text
// fails and leaves `value` alone; "12a" fails because parsing stops before `end`, yet has already
// stored 12, so `value` counts only after a true result.
bool ParseWhole(const std::string& text, long long& value, long long min = 0)
{
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end && value >= min;
}

// Parts of `text` between separators, empty ones included. Empty text gives no parts at all, so
// callers test the size before they index.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator)) {
        parts.push_back(part);
    }
    // getline yields nothing after a final separator, so the empty last part is added by hand.
    // With it "5:" has two parts, and CheckOwnedWeapon refuses the empty level instead of reading
    // the text as plain "5".
    if (!text.empty() && text.back() == separator) {
        parts.emplace_back();
    }
    return parts;
}

// Shared by the currencies, --military and --daily-done; 0 is accepted.
std::string CheckAmount(const std::string& value)
{
    long long n = 0;
    return ParseWhole(value, n) ? std::string() : "'" + value + "' is not a whole number of 0 or more";
}

// Expects text that CheckAmount has accepted; the parse result is not tested here.
Foundation::Long2 Amount(const std::string& value)
{
    long long n = 0;
    ParseWhole(value, n);
    return Foundation::Long2(static_cast<int64_t>(n));
}

/// A currency option: its balance is replaced.
SeedOption Currency(std::string name, std::string help, void (PlayerMgr::*set)(Foundation::Long2))
{
    // The setter is captured by value, and PlayerMgr is looked up only when the option is applied,
    // so building the row touches no player data.
    return {std::move(name), "N", std::move(help), false, &CheckAmount, [set](const std::string& value) {
                (PlayerMgr::Instance().*set)(Amount(value));
                return std::string();
            }};
}

// Accepts an id only when the weapon table has a row for it, which lets the apply steps use that
// row without a null test.
std::string CheckWeapon(const std::string& value)
{
    long long id = 0;
    if (!ParseWhole(value, id) || WeaponConfigMgr::Instance().GetWeaponConfig(static_cast<int>(id)) == nullptr) {
        return "'" + value + "' is not a weapon of the weapon table";
    }
    return {};
}

/// `ID` or `ID:LV`: a weapon of the table and, when given, one of its upgrade levels.
std::string CheckOwnedWeapon(const std::string& value)
{
    const std::vector<std::string> parts = Split(value, ':');
    // Empty text has no parts, so this test has to come before parts[0] is read.
    if (parts.empty() || parts.size() > 2) {
        return "'" + value + "' is not ID or ID:LV";
    }
    if (std::string fault = CheckWeapon(parts[0]); !fault.empty()) {
        return fault;
    }
    if (parts.size() == 2) {
        long long lv = 0;
        const auto top = WeaponConfigMgr::Instance().GetMaxLvWeaponUpgradeConfig(std::stoi(parts[0]));
        // With a top level of 30, "30" passes and "31" is refused. A weapon without upgrade rows
        // has no top, so every explicit level is refused and the message gives 1 as the upper end.
        if (!ParseWhole(parts[1], lv) || lv < 1 || top == nullptr || lv > top->lv) {
            return "'" + parts[1] + "' is not a level of weapon " + parts[0] + " (1 to " +
                   std::to_string(top != nullptr ? top->lv : 1) + ")";
        }
    }
    return {};
}

// Reads a step's number; `step` is written only on success.
bool ParseGuide(const std::string& text, GuideType& step)
{
    long long id = 0;
    if (!ParseWhole(text, id, 1)) {
        return false;
    }
    const auto values = engine::EnumValues<GuideType>();
    // A cast to the enum would accept numbers that name no step, so the result is looked up among
    // the declared values.
    const auto it = std::find(values.begin(), values.end(), static_cast<GuideType>(id));
    if (it == values.end()) {
        return false;
    }
    step = *it;
    return true;
}

std::string CheckGuides(const std::string& value)
{
    if (value == "all" || value == "none") {
        return {};
    }
    // One unknown step refuses the whole list, so ApplyGuides can parse each part without testing
    // the result.
    for (const std::string& part : Split(value, ',')) {
        GuideType step = GuideType::None;
        if (!ParseGuide(part, step)) {
            return "'" + part + "' is not a tutorial step (101, 102, ... 405)";
        }
    }
    return {};
}

std::string ApplyGuides(const std::string& value)
{
    PlayerMgr& player = PlayerMgr::Instance();
    // Clearing first is what makes the option mean exactly the listed steps: steps completed
    // earlier in the record do not stay, and "none" needs nothing more.
    player.ClearGuide();
    std::vector<GuideType> steps;
    if (value == "all") {
        for (GuideType step : engine::EnumValues<GuideType>()) {
            // None is a value of the enum but not a step, so "all" leaves it out.
            if (step != GuideType::None) {
                steps.push_back(step);
            }
        }
    } else if (value != "none") {
        for (const std::string& part : Split(value, ',')) {
            GuideType step = GuideType::None;
            ParseGuide(part, step);
            steps.push_back(step);
        }
    }
    for (GuideType step : steps) {
        player.OverGuideType(step, false);
    }
    // The Special Ops introduction is recorded by its last step.
    player.SetIsShowJujiGuide(std::find(steps.begin(), steps.end(), GuideType::ClickJujiToggle_209) != steps.end());
    return {};
}

// A --box value in parsed form. `started` tells "Gold:3", a box not yet started, from "Gold:3:0",
// one started just now; secondsAgo is 0 in both.
struct Box
{
    TreasureBoxType type = TreasureBoxType::Normal;
    int chapter = 0;
    bool started = false;
    long long secondsAgo = 0;
};

// Used by the check, which keeps only the problem text, and again by the apply step, which keeps
// only the box.
std::string ParseBox(const std::string& value, Box& box)
{
    const std::vector<std::string> parts = Split(value, ':');
    if (parts.size() < 2 || parts.size() > 3) {
        return "'" + value + "' is not TYPE:CHAPTER or TYPE:CHAPTER:SECONDS_AGO";
    }
    // The enum's names are matched first, then narrowed to the three types that the option allows,
    // since a name that parses may still be another type.
    if (!engine::EnumFromString(parts[0], box.type) ||
        (box.type != TreasureBoxType::Normal && box.type != TreasureBoxType::Silver &&
         box.type != TreasureBoxType::Gold)) {
        return "'" + parts[0] + "' is not a box type (Normal, Silver, Gold)";
    }
    long long chapter = 0;
    const StageMgr& stages = StageMgr::Instance();
    // A stage count of 0 means that the stage table has no such chapter.
    if (!ParseWhole(parts[1], chapter) || stages.GetMaxStageCountOfChapter(static_cast<int>(chapter)) == 0) {
        return "'" + parts[1] + "' is not a chapter of the stage table";
    }
    box.chapter = static_cast<int>(chapter);
    if (parts.size() == 3) {
        if (!ParseWhole(parts[2], box.secondsAgo)) {
            return "'" + parts[2] + "' is not a number of seconds of 0 or more";
        }
        box.started = true;
    }
    return {};
}

/// A quest type given by its name ("KillEnemy_Daily") or its number.
bool ParseQuestType(const std::string& text, QuestType& type)
{
    // Names are tried before numbers. The name of None parses but is refused, just as the minimum
    // of 1 refuses 0 below.
    if (engine::EnumFromString(text, type)) {
        return type != QuestType::None;
    }
    long long n = 0;
    if (!ParseWhole(text, n, 1)) {
        return false;
    }
    // As in ParseGuide, the number must belong to a declared value.
    const auto values = engine::EnumValues<QuestType>();
    const auto it = std::find(values.begin(), values.end(), static_cast<QuestType>(n));
    if (it == values.end()) {
        return false;
    }
    type = *it;
    return true;
}

std::string CheckQuest(const std::string& value)
{
    const std::vector<std::string> parts = Split(value, ':');
    QuestType type = QuestType::None;
    long long n = 0;
    // The count is capped at INT32_MAX because the apply step reads it with std::stoi, which
    // throws on anything larger. The size test comes first, so both parts exist when they are
    // read.
    if (parts.size() != 2 || !ParseQuestType(parts[0], type) || !ParseWhole(parts[1], n) || n > INT32_MAX) {
        return "'" + value + "' is not TYPE:N (a quest type by name or number, and a count)";
    }
    return {};
}

/// Battle-pass levels "LV,LV,..." of the pass table.
std::string CheckPassLevels(const std::string& value)
{
    for (const std::string& part : Split(value, ',')) {
        long long lv = 0;
        if (!ParseWhole(part, lv, 1) ||
            BattleConfigMgr::Instance().GetBattleConfigByLv(static_cast<int>(lv)) == nullptr) {
            return "'" + part + "' is not a level of the battle-pass table";
        }
    }
    return {};
}

// Makes an option that calls `gain` once for each listed level, in the order given: "1,2,3" makes
// three calls. Levels that are not listed are not touched.
SeedOption PassClaims(std::string name, std::string help, void (PlayerMgr::*gain)(int))
{
    return {std::move(name), "LV,...", std::move(help), false, &CheckPassLevels, [gain](const std::string& value) {
                for (const std::string& part : Split(value, ',')) {
                    (PlayerMgr::Instance().*gain)(std::stoi(part));
                }
                return std::string();
            }};
}

// Builds the rows in the order in which the usage text prints them. No game table is read here,
// because the options are needed for parsing before the tables are loaded.
std::vector<SeedOption> MakeOptions()
{
    std::vector<SeedOption> options;
    options.push_back({"--stage-num", "N",
                       "the furthest unlocked stage is number N (1 to the stage count); battles played at least N-1",
                       false,
                       [](const std::string& value) {
                           long long n = 0;
                           // Read when the check runs, not when the row is built, since the stage
                           // table is loaded in between.
                           const int count = StageMgr::Instance().GetMaxStageCount();
                           if (!ParseWhole(value, n, 1) || n > count) {
                               return "'" + value + "' is not a stage number from 1 to " + std::to_string(count);
                           }
                           return std::string();
                       },
                       [](const std::string& value) {
                           long long n = 0;
                           ParseWhole(value, n, 1);
                           PlayerMgr& player = PlayerMgr::Instance();
                           Player* record = player.GetPlayer();
                           // The check has kept n between 1 and the stage count, and the row is
                           // used below without a null test.
                           const auto stage = StageMgr::Instance().GetStageConfigByNum(static_cast<int>(n));
                           record->currentStageNum = static_cast<int>(n);
                           record->chapter = stage->chapter;
                           // Raises the battle count but never lowers it: for stage 12, a record
                           // with 3 battles goes to 11 and one with 40 keeps 40.
                           record->gameNum = std::max(record->gameNum, static_cast<int>(n) - 1);
                           // Called last, when the record already holds the new stage, chapter and
                           // battle count.
                           player.InitCurrentStageData();
                           return std::string();
                       }});
    options.push_back(Currency("--money", "coins held", &PlayerMgr::SetMoney));
    options.push_back(Currency("--gold", "gems held", &PlayerMgr::SetGold));
    options.push_back(Currency("--keys", "gold-chest keys held", &PlayerMgr::SetKey));
    options.push_back(Currency("--silver-keys", "silver-chest keys held", &PlayerMgr::SetKeyAg));
    options.push_back({"--military", "N", "merit points held (the player's ranking row follows)", false, &CheckAmount,
                       [](const std::string& value) {
                           PlayerMgr& player = PlayerMgr::Instance();
                           player.SetMilitaryPoint(Amount(value));
                           long long n = 0;
                           ParseWhole(value, n);
                           // The score is an int while the balance can be larger, so it is capped:
                           // 3000000000 points are held in full but reported as 2147483647.
                           player.OnPlayerScoreChanged(static_cast<int>(std::min<long long>(n, INT32_MAX)));
                           return std::string();
                       }});
    options.push_back(Currency("--battle-points", "battle points held", &PlayerMgr::SetBattlePoint));
    options.push_back({"--quest", "TYPE:N",
                       "reports N more of quest type TYPE (a name such as KillEnemy_Daily, or its number) as a battle "
                       "does: the daily tasks and achievements of that type move on (repeatable)",
                       true, &CheckQuest, [](const std::string& value) {
                           const std::vector<std::string> parts = Split(value, ':');
                           QuestType type = QuestType::None;
                           ParseQuestType(parts[0], type);
                           PlayerMgr& player = PlayerMgr::Instance();
                           // CheckQuest has limited the count to the int range, so std::stoi can
                           // hold it.
                           player.OnTaskDataChanged(type, std::stoi(parts[1]));
                           // A report of zero for the finish-every-task type follows the real one,
                           // when that progress is already in; --daily-done ends in the same way.
                           player.OnTaskDataChanged(QuestType::FinishDailyTask, 0);
                           return std::string();
                       }});
    options.push_back({"--daily-done", "N",
                       "finishes the first N of the day's daily tasks (the finish-every-task task aside) by reporting "
                       "what each one asks, as battles do",
                       false, &CheckAmount, [](const std::string& value) {
                           long long n = 0;
                           ParseWhole(value, n);
                           PlayerMgr& player = PlayerMgr::Instance();
                           const QuestConfigTaskMgr& quests = QuestConfigTaskMgr::Instance();
                           // The reports are gathered first: reporting progress re-sorts the list.
                           std::vector<std::pair<QuestType, int>> reports;
                           for (const auto& task : player.DailyTaskList()) {
                               const auto row = quests.GetDailyConfigById(task->taskConfigId);
                               // A task without a table row gets type None and is skipped below,
                               // which is why `row` can be used without a null test after the
                               // `continue`.
                               const auto type = row ? static_cast<QuestType>(row->questType) : QuestType::None;
                               // Once n reports are gathered, the remaining tasks are passed over.
                               // Finished tasks do not count towards n, so N means the first N
                               // that are still open.
                               if (static_cast<long long>(reports.size()) >= n || type == QuestType::None ||
                                   type == QuestType::FinishDailyTask || task->isFinish) {
                                   continue;
                               }
                               // Reports only what is missing: a task that asks for 10 and stands
                               // at 4 gets 6. A count already past the target gives 0, not a
                               // negative report.
                               reports.emplace_back(type, std::max(row->questNum - task->curNum, 0));
                           }
                           // Tested before anything is reported, so asking for 5 with 3 open tasks
                           // fails without moving any of them.
                           if (static_cast<long long>(reports.size()) < n) {
                               return "the day holds only " + std::to_string(reports.size()) +
                                      " unfinished daily tasks";
                           }
                           for (const auto& [type, count] : reports) {
                               player.OnTaskDataChanged(type, count);
                           }
                           player.OnTaskDataChanged(QuestType::FinishDailyTask, 0);
                           return std::string();
                       }});
    options.push_back(
        PassClaims("--pass-claimed", "battle-pass levels whose normal reward was taken", &PlayerMgr::GainBattleByLv));
    options.push_back(PassClaims("--pass-high-claimed", "battle-pass levels whose high reward was taken",
                                 &PlayerMgr::GainHighBattleByLv));
    options.push_back(
        {"--guides", "all|none|ID,...",
         "the tutorial steps completed: every one, none, or exactly the steps listed (209 also records the Special "
         "Ops introduction as shown)",
         false, &CheckGuides, &ApplyGuides});
    options.push_back({"--weapon", "ID[:LV]",
                       "owns weapon ID, at overall level LV when given (1 to the weapon's top level; repeatable)", true,
                       &CheckOwnedWeapon, [](const std::string& value) {
                           const std::vector<std::string> parts = Split(value, ':');
                           PlayerMgr& player = PlayerMgr::Instance();
                           const int id = std::stoi(parts[0]);
                           // The weapon has to be owned before its data is fetched, because the
                           // result is used below without a null test. Without a level in the
                           // value, Lv is not written.
                           player.UnlockWeaponById(id);
                           if (parts.size() == 2) {
                               player.GetPlayerWeaponData(id)->Lv = std::stoi(parts[1]);
                           }
                           return std::string();
                       }});
    options.push_back({"--equip", "ID",
                       "owns weapon ID and equips it in the slot of its kind (normal, sniper or machine gun)", true,
                       &CheckWeapon, [](const std::string& value) {
                           PlayerMgr& player = PlayerMgr::Instance();
                           const int id = std::stoi(value);
                           // Ownership comes first, then the weapon's kind picks the slot. The
                           // option is repeatable so that one command can fill all three slots.
                           player.UnlockWeaponById(id);
                           switch (WeaponConfigMgr::Instance().GetWeaponConfig(id)->weaponType) {
                           case WeaponType::Sniper:
                               player.EquipSnipeWeapon(id);
                               break;
                           case WeaponType::MachineGun:
                               player.EquipMachineGun(id);
                               break;
                           // Every kind other than sniper and machine gun goes to the normal slot.
                           default:
                               player.EquipWeapon(id);
                               break;
                           }
                           return std::string();
                       }});
    options.push_back({"--pieces", "ID:N", "adds N pieces of weapon ID (repeatable)", true,
                       [](const std::string& value) {
                           const std::vector<std::string> parts = Split(value, ':');
                           long long n = 0;
                           // The form and the count are tested first, so parts[0] exists when
                           // CheckWeapon gets it.
                           if (parts.size() != 2 || !ParseWhole(parts[1], n)) {
                               return "'" + value + "' is not ID:N";
                           }
                           return CheckWeapon(parts[0]);
                       },
                       [](const std::string& value) {
                           const std::vector<std::string> parts = Split(value, ':');
                           // Pieces are added to those held, unlike the currency options, which
                           // replace the balance.
                           PlayerMgr::Instance().AddWeaponPiece(std::stoi(parts[0]), std::stoi(parts[1]));
                           return std::string();
                       }});
    options.push_back(
        {"--box", "TYPE:CHAPTER[:SECONDS_AGO]",
         "holds a treasure box of TYPE (Normal, Silver, Gold) from CHAPTER, started SECONDS_AGO seconds ago when "
         "given (repeatable, four boxes at most)",
         true,
         [](const std::string& value) {
             Box box;
             return ParseBox(value, box);
         },
         [](const std::string& value) {
             Box box;
             ParseBox(value, box);
             PlayerMgr& player = PlayerMgr::Instance();
             auto& boxes = player.TreasureBoxDatas();
             // Tested here and not in the check, because the room left depends on the boxes in the
             // record and on earlier --box options. With a limit of four and three boxes held, the
             // first --box fits and the second is refused.
             if (static_cast<int>(boxes.size()) >= PlayerMgr::kMaxTreasureBoxes) {
                 return "the record holds " + std::to_string(PlayerMgr::kMaxTreasureBoxes) + " boxes already: '" +
                        value + "' does not fit";
             }
             auto held = std::make_shared<PlayerTreasureBoxData>();
             held->chapter = box.chapter;
             held->boxType = box.type;
             held->isBeginTime = box.started;
             if (box.started) {
                 // The start time is set back from the current network time: a value of 600 means
                 // that the box was started ten minutes ago. An unstarted box gets no start time
                 // here.
                 held->beginTime = NetworkClock::Now().AddSeconds(-static_cast<double>(box.secondsAgo));
             }
             boxes.push_back(held);
             return std::string();
         }});
    AddProgressionOptions(options);
    return options;
}

} // namespace

// Built on the first call and kept until the process ends. Parsed commands hold pointers to these
// rows, so the vector must not be rebuilt or changed afterwards.
const std::vector<SeedOption>& SaveSeedOptions()
{
    static const std::vector<SeedOption> options = MakeOptions();
    return options;
}

std::string SeedUsage()
{
    std::ostringstream text;
    text << "saveseed --data-dir DIR [--assets DIR] [options]\n"
            "Writes the player record of DIR (the folder the game reads with --data-dir): the record found there, or\n"
            "a new player, changed by the options in the order given.\n";
    // Taken from the same table that the parser searches, so a new row shows up in the help by
    // itself.
    for (const SeedOption& option : SaveSeedOptions()) {
        text << "  " << option.name << " " << option.metavar << "\n      " << option.help << "\n";
    }
    return text.str();
}

// Only sorts the arguments into `command`; values are not checked here, because the checks need
// the tables that RunSeed loads. Returns a problem text, or an empty string on success.
std::string ParseSeedCommand(const std::vector<std::string>& args, const std::filesystem::path& defaultAssets,
                             SeedCommand& command)
{
    // Starts from a fresh command, so nothing from an earlier parse stays in it.
    command = SeedCommand();
    command.assetsDir = defaultAssets;
    const std::vector<SeedOption>& options = SaveSeedOptions();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Help ends the parse successfully at once, so it works without --data-dir, and the
        // arguments after it are not looked at.
        if (arg == "--help" || arg == "-h") {
            command.help = true;
            return {};
        }
        const bool last = i + 1 >= args.size();
        if (arg == "--data-dir" || arg == "--assets") {
            // The next argument is taken as the value whatever it looks like, so only the end of
            // the line counts as missing.
            if (last) {
                return arg + " needs a folder";
            }
            (arg == "--data-dir" ? command.dataDir : command.assetsDir) = args[++i];
            continue;
        }
        const auto option =
            std::find_if(options.begin(), options.end(), [&arg](const SeedOption& o) { return o.name == arg; });
        if (option == options.end()) {
            return "unknown option '" + arg + "'";
        }
        if (last) {
            return arg + " needs " + option->metavar;
        }
        // Rows are compared by address, which works because each name is looked up in the one
        // shared table.
        if (!option->repeatable && std::any_of(command.options.begin(), command.options.end(),
                                               [&option](const auto& given) { return given.first == &*option; })) {
            return arg + " is given twice";
        }
        // Keeps a pointer to the row together with the value, in command-line order; ++i steps
        // over the value so that it is not read as an option.
        command.options.emplace_back(&*option, args[++i]);
    }
    if (command.dataDir.empty()) {
        return "--data-dir is required (the folder whose record is written)";
    }
    return {};
}

// Returns an empty string once the record is written, or the text of the first problem.
std::string RunSeed(const SeedCommand& command, std::ostream& out)
{
    std::error_code error;
    // A folder that already exists is no error; the error_code form reports a failure here instead
    // of throwing.
    std::filesystem::create_directories(command.dataDir, error);
    if (error) {
        return "cannot make the folder '" + command.dataDir.string() + "': " + error.message();
    }
    // Has to come before InitConfig, which loads the record from this folder.
    engine::Paths::SetPersistentDataPath(command.dataDir);
    LauncherProcedure launch(nullptr, nullptr);
    if (!launch.InitConfig()) {
        return "the tables of '" + command.assetsDir.string() + "' or the record could not be read";
    }
    // All values are checked before the first one is applied, so a bad last option is found while
    // the player is still as loaded.
    for (const auto& [option, value] : command.options) {
        if (std::string problem = option->check(value); !problem.empty()) {
            return option->name + ": " + problem;
        }
    }
    // The launch's table step has loaded the folder's record, or made a new player.
    PlayerMgr& player = PlayerMgr::Instance();
    if (player.GetPlayer() == nullptr) {
        return "the record of '" + command.dataDir.string() + "' could not be loaded";
    }
    // Applied in the order given, which matters where options touch the same data: --equip options
    // for two sniper rifles are carried out one after the other, the last one named coming last.
    for (const auto& [option, value] : command.options) {
        // An apply step can still fail, as when --box finds no room; the function then returns
        // before RecordPlayer is reached.
        if (std::string problem = option->apply(value); !problem.empty()) {
            return option->name + ": " + problem;
        }
    }
    player.RecordPlayer();
    out << "saveseed: wrote " << PlayerSave::DefaultFile().string() << " (stage " << player.CurrentStageNum() << ", "
        << player.TreasureBoxDatas().size() << " boxes)\n";
    return {};
}

} // namespace Tarnwood::tools
