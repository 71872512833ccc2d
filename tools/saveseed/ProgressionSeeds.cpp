// saveseed options for the Special Ops tab, the lucky wheel and the sign-in calendar.

#include "tools/saveseed/ProgressionSeeds.h"

#include "game/config/ConstantConfig.h"
#include "game/config/ConstantMgr.h"
#include "game/config/OfferConfigMgr.h"
#include "game/config/SignInConfigMgr.h"
#include "game/config/SnipeStageMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/services/NetworkClock.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace Tarnwood::tools {

namespace {

/// `text` in single quotes.
std::string Quoted(const std::string& text)
{
    std::string quoted(1, '\'');
    quoted.append(text).push_back('\'');
    return quoted;
}

// Succeeds only when all of `text` is a decimal number that fits an int and is at least `min`.
// from_chars takes no leading space or plus sign, so " 5" and "+5" fail. "12x" fails too, because
// parsing stops before `end`, but `value` is already 12 by then: use it only after a true result.
bool Whole(const std::string& text, int& value, int min = 0)
{
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end && value >= min;
}

// Parts between commas, empty ones in the middle included: "3,,5" gives three parts. getline
// yields nothing after a final comma, so "3,5," gives two.
std::vector<std::string> List(const std::string& text)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, ',')) {
        parts.push_back(part);
    }
    return parts;
}

/// "ID" or "ID:done" of the bounty task table.
std::string ReadTask(const std::string& text, int& id, bool& finished)
{
    // For "7:done" the colon is at 1, so the id is read from "7" and `finished` is true. Without a
    // colon, substr(0, npos) below is the whole text.
    const size_t colon = text.find(':');
    finished = colon != std::string::npos;
    // Any colon must be followed by exactly "done", so "7:" is refused rather than read as "7".
    if (finished && text.substr(colon + 1) != "done") {
        return Quoted(text) + " is not ID or ID:done";
    }
    if (!Whole(text.substr(0, colon), id, 1) || OfferConfigMgr::Instance().GetOfferTaskConfigById(id) == nullptr) {
        return Quoted(text.substr(0, colon)) + " is not a task of the bounty task table";
    }
    return {};
}

// Refuses too many tasks, a malformed or unknown one, and a repeated id. Returns the first problem
// found, or an empty string.
std::string CheckTasks(const std::string& value)
{
    const std::vector<std::string> tasks = value == "none" ? std::vector<std::string>() : List(value);
    const int max = ConstantMgr::Config()->offerTaskMaxCount;
    if (static_cast<int>(tasks.size()) > max) {
        return "at most " + std::to_string(max) + " bounty tasks are held";
    }
    std::vector<int> ids;
    for (const std::string& task : tasks) {
        int id = 0;
        bool finished = false;
        if (std::string problem = ReadTask(task, id, finished); !problem.empty()) {
            return problem;
        }
        // Only ids are compared, so "7,7:done" counts as the same task held twice.
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
            return "task " + std::to_string(id) + " is held twice";
        }
        ids.push_back(id);
    }
    return {};
}

// Builds a complete new list and hands it over in place of the held one, so "none" leaves no
// tasks.
std::string ApplyTasks(const std::string& value)
{
    std::vector<std::shared_ptr<PlayerOfferTaskData>> held;
    for (const std::string& task : value == "none" ? std::vector<std::string>() : List(value)) {
        auto data = std::make_shared<PlayerOfferTaskData>();
        // The returned problem is ignored because RunSeed applies a value only after CheckTasks
        // has accepted it.
        ReadTask(task, data->id, data->isFinish);
        held.push_back(std::move(data));
    }
    PlayerMgr& player = PlayerMgr::Instance();
    player.SetOfferTaskDatas(std::move(held));
    // The next task arrives a full interval after the run starts.
    player.SetOfferTaskRefreshTime(NetworkClock::Now());
    return {};
}

/// "CHAPTER:LEVEL" of the sniper tables.
std::string ReadSnipe(const std::string& text, int& chapter, int& level)
{
    // Both numbers start at 1. The colon test comes first because substr(colon + 1) has no meaning
    // without one.
    const size_t colon = text.find(':');
    if (colon == std::string::npos || !Whole(text.substr(0, colon), chapter, 1) ||
        !Whole(text.substr(colon + 1), level, 1)) {
        return Quoted(text) + " is not CHAPTER:LEVEL";
    }
    // A highest level of 0 means that the tables have no levels for the chapter. It is tested
    // before the level so that the message names the chapter as the problem.
    const int last = SnipeStageMgr::Instance().GetSnipeStageMaxLevelByChapter(chapter);
    if (last == 0) {
        return "chapter " + std::to_string(chapter) + " has no sniper levels";
    }
    if (level > last) {
        return "chapter " + std::to_string(chapter) + " has " + std::to_string(last) + " sniper levels";
    }
    return {};
}

std::string CheckDays(const std::string& value)
{
    if (value == "none") {
        return {};
    }
    // Days are matched against the table itself, not a range, so a gap in its days is refused as
    // well.
    const std::vector<int> days = SignInConfigMgr::Instance().AllSignInDays();
    for (const std::string& part : List(value)) {
        int day = 0;
        if (!Whole(part, day, 1) || std::find(days.begin(), days.end(), day) == days.end()) {
            return Quoted(part) + " is not a day of the sign-in table";
        }
    }
    return {};
}

// The numbers in the order given, with repeats dropped: "3,1,3" gives 3 and 1, and "none" gives an
// empty list that clears what the setter holds. Parse results are not tested here, so the option's
// check must have passed.
std::vector<int> Numbers(const std::string& value)
{
    std::vector<int> numbers;
    for (const std::string& part : value == "none" ? std::vector<std::string>() : List(value)) {
        int n = 0;
        Whole(part, n);
        if (std::find(numbers.begin(), numbers.end(), n) == numbers.end()) {
            numbers.push_back(n);
        }
    }
    return numbers;
}

// Makes a check that accepts whole numbers from `min` to `max`, both included.
std::function<std::string(const std::string&)> Range(int min, int max)
{
    // The bounds are captured by value because the check is called long after Range has returned.
    return [min, max](const std::string& value) {
        int n = 0;
        if (!Whole(value, n, min) || n > max) {
            return Quoted(value) + " is not a whole number from " + std::to_string(min) + " to " + std::to_string(max);
        }
        return std::string();
    };
}

// Makes an apply step that parses the value and passes it to one PlayerMgr setter. It relies on a
// Range check with the same option, since a failed parse is not reported here.
std::function<std::string(const std::string&)> Set(void (PlayerMgr::*set)(int))
{
    return [set](const std::string& value) {
        int n = 0;
        Whole(value, n);
        (PlayerMgr::Instance().*set)(n);
        return std::string();
    };
}

} // namespace

void AddProgressionOptions(std::vector<SeedOption>& options)
{
    // Each row gives the name, the value's form, the help text, whether it may be repeated, the
    // check and the apply step. This one is not repeatable because ApplyTasks replaces the whole
    // list.
    options.push_back({"--offer-tasks", "ID[:done],...|none",
                       "the bounty tasks held, in order (':done' marks one won and its reward not taken); the next "
                       "task arrives a full interval after the run starts",
                       false, &CheckTasks, &ApplyTasks});
    options.push_back({"--offer-finished", "N", "bounty tasks finished in total (the count marks and rewards)", false,
                       Range(0, 100000), Set(&PlayerMgr::SetFinishOfferTaskCount)});
    options.push_back({"--snipe", "CHAPTER:LEVEL",
                       "sniper chapter CHAPTER is open at its level LEVEL (repeatable; the first replaces the "
                       "progress the record has)",
                       true,
                       [](const std::string& value) {
                           int chapter = 0;
                           int level = 0;
                           return ReadSnipe(value, chapter, level);
                       },
                       [first = std::make_shared<bool>(true)](const std::string& value) {
                           int chapter = 0;
                           int level = 0;
                           ReadSnipe(value, chapter, level);
                           auto& progress = PlayerMgr::Instance().CurrentSnipeStageNum();
                           // `first` is a shared flag, so copies of this apply step agree on it.
                           // Only the first use clears the old progress: "--snipe 1:5 --snipe 2:3"
                           // leaves chapter 1 at 5 and chapter 2 at 3, with no other chapter. The
                           // flag is never set back, so it holds for the whole process.
                           if (*first) {
                               progress = {};
                               *first = false;
                           }
                           progress[chapter] = level;
                           return std::string();
                       }});
    options.push_back(
        {"--snipe-played", "N", "sniper games played today", false, Range(0, 1000), Set(&PlayerMgr::SetSnipePlayNum)});
    options.push_back({"--sign-in", "N", "the sign-in count (days the game was started)", false, Range(0, 100000),
                       Set(&PlayerMgr::SetSignInTimes)});
    options.push_back({"--sign-in-claimed", "DAY,...|none", "the sign-in days claimed", false, &CheckDays,
                       [](const std::string& value) {
                           // The given days replace the claimed ones; they are not added to them.
                           PlayerMgr::Instance().SetHasGainedSignInDays(Numbers(value));
                           return std::string();
                       }});
    // The check takes its upper limit from kTrunSpinsPerDay while the help text spells out 6, so
    // the two have to be changed together.
    options.push_back({"--wheel-spins", "N", "lucky-wheel spins made today (0 to 6; the first is free)", false,
                       Range(0, PlayerMgr::kTrunSpinsPerDay), Set(&PlayerMgr::SetWatchAdsCount_Trun)});
    options.push_back({"--wheel-bonus", "N", "spins since the wheel's bonus was last claimed (3 or more: claimable)",
                       false, Range(0, PlayerMgr::kTrunSlots), Set(&PlayerMgr::SetGainRewardCount_Trun)});
    options.push_back({"--wheel-won", "SLOT,...|none", "the wheel's slots (0 to 5) won in the current series", false,
                       [](const std::string& value) {
                           if (value == "none") {
                               return std::string();
                           }
                           const std::vector<std::string> slots = List(value);
                           // Counts the entries as typed, repeats included, because Numbers drops
                           // repeats only when the value is applied.
                           if (static_cast<int>(slots.size()) >= PlayerMgr::kTrunSlots) {
                               return std::string("a series holds at most five won slots (the sixth ends it)");
                           }
                           for (const std::string& part : slots) {
                               int slot = 0;
                               // Whole's default minimum of 0 sets the lower bound; slots are
                               // numbered from 0, so kTrunSlots itself is already out of range.
                               if (!Whole(part, slot) || slot >= PlayerMgr::kTrunSlots) {
                                   return Quoted(part) + " is not a slot from 0 to 5";
                               }
                           }
                           return std::string();
                       },
                       [](const std::string& value) {
                           PlayerMgr::Instance().SetGainRewardIndexs_Trun(Numbers(value));
                           return std::string();
                       }});
}

} // namespace Tarnwood::tools
