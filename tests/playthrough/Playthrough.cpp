// The end-to-end chain: the game played as a player would, from an empty data folder, by the scripts of this
// folder, one step a test. Each step starts from a copy of the folder the step before it left (its checkpoint), so a
// step re-runs alone once its checkpoint exists. Every run is headless without rendering, on seed 7, on a device
// clock started at a given time, with no network time server; its log may hold no error or exception line beyond
// the allow-list below. After a step its record is checked, then a short second run from a copy of its folder goes
// to the lobby and quits: that record equals the step's apart from the time stamps a launch and a quit write.
//
// Folders, logs and printed records: <build>/playthrough/<step>/, <step>.log, <step>.json (and <step>.again...).

#include "tests/app/ScriptedRun.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

using scriptedrun::Count;
using scriptedrun::Execute;
using scriptedrun::RunOutput;
using Json = nlohmann::ordered_json;

/// Error and exception lines a run may log, each by a part of its text, with the reason it is accepted.
const scriptedrun::AllowList kAllowedLines = {};

/// The fields a launch and a quit stamp with the clock: they differ between two runs of one folder.
const std::vector<std::string> kStamps = {"loginTime", "leaveTime"};

struct Step
{
    std::string name;     // its folder, log and record
    std::string from;     // the checkpoint it starts from; empty: an empty folder
    std::string script;   // in tests/playthrough/
    std::string utcStart; // where the device clock starts
    std::string later;    // where it starts for the second run
};

std::filesystem::path Root()
{
    return std::filesystem::path(TARNWOOD_BINARY_DIR) / "playthrough";
}

/// One run of the game on `folder`, its output also written to `log`.
RunOutput Play(const std::filesystem::path& folder, const std::string& script, const std::string& utcStart,
               const std::filesystem::path& log)
{
    const std::string command = std::string("env SDL_AUDIODRIVER=dummy TZ=UTC LANG=en_US.UTF-8 '") + TARNWOOD_EXE +
                                "' --assets '" + TARNWOOD_GAME_ASSETS + "' --no-render --seed 7 --utc-start " +
                                utcStart + " --ntp-host 127.0.0.1 --data-dir '" + folder.string() + "' --input '" +
                                TARNWOOD_SOURCE_DIR + "/tests/playthrough/" + script + "'";
    RunOutput run = Execute(command);
    std::ofstream(log, std::ios::trunc) << run.output;
    return run;
}

/// The error and exception lines of an output that the allow-list does not accept.
std::vector<std::string> UnexpectedLines(const std::string& output)
{
    return scriptedrun::UnexpectedLines(output, kAllowedLines);
}

/// The record of a folder as saveprint prints it; `clean` says whether it read without a warning.
Json Record(const std::filesystem::path& folder, bool& clean)
{
    const RunOutput print =
        Execute(std::string("{ '") + TARNWOOD_SAVEPRINT + "' --data-dir '" + folder.string() + "' 2>/dev/null; }");
    clean = print.exitCode == 0;
    return Json::parse(print.output, nullptr, false);
}

Json WithoutStamps(Json record)
{
    for (const std::string& field : kStamps) {
        record.erase(field);
    }
    return record;
}

void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::filesystem::remove_all(to);
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

/// Plays a step into its folder and checks what every step must hold; the run and the record come back.
void RunStep(const Step& step, RunOutput& run, Json& record)
{
    const std::filesystem::path folder = Root() / step.name;
    std::filesystem::remove_all(folder);
    if (step.from.empty()) {
        std::filesystem::create_directories(folder);
    } else {
        ASSERT_TRUE(std::filesystem::is_directory(Root() / step.from))
            << "the checkpoint " << step.from << " is missing: run its step first";
        CopyFolder(Root() / step.from, folder);
    }
    run = Play(folder, step.script, step.utcStart, Root() / (step.name + ".log"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(UnexpectedLines(run.output), std::vector<std::string>()) << "see " << step.name << ".log";
    bool clean = false;
    record = Record(folder, clean);
    ASSERT_TRUE(record.is_object()) << "no record in " << folder;
    EXPECT_TRUE(clean) << "the record loads with a warning";
    std::ofstream(Root() / (step.name + ".json"), std::ios::trunc) << record.dump(2) << '\n';

    // The second run, later, on a copy: to the lobby and out again.
    const std::filesystem::path again = Root() / (step.name + ".again");
    CopyFolder(folder, again);
    const RunOutput second = Play(again, "Lobby.input", step.later, Root() / (step.name + ".again.log"));
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(UnexpectedLines(second.output), std::vector<std::string>()) << "see " << step.name << ".again.log";
    const Json reloaded = Record(again, clean);
    EXPECT_TRUE(clean) << "the record of the second run loads with a warning";
    EXPECT_EQ(WithoutStamps(reloaded), WithoutStamps(record)) << "the second run changed the record";
}

/// The record's tutorial steps done.
std::vector<int> GuidesDone(const Json& record)
{
    std::vector<int> done;
    for (const Json& guide : record["hadGuideIds"]) {
        if (guide["isComplete"].get<bool>()) {
            done.push_back(guide["guideType"].get<int>());
        }
    }
    return done;
}

/// The texts a script's `print` lines wrote for `path`, in order.
std::vector<std::string> Printed(const std::string& output, const std::string& path)
{
    std::vector<std::string> texts;
    const std::string key = ": " + path + " = \"";
    for (size_t at = output.find(key); at != std::string::npos; at = output.find(key, at + 1)) {
        const size_t start = at + key.size();
        const size_t end = output.find("\"\n", start);
        texts.push_back(output.substr(start, end == std::string::npos ? std::string::npos : end - start));
    }
    return texts;
}

/// A whole amount as a window shows it ("400"); -1 when it is not one.
int64_t Amount(const std::string& text)
{
    if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != std::string::npos) {
        return -1;
    }
    return std::stoll(text);
}

/// A balance of the record's `coinCountDic` by its currency number (1 coins, 2 gems, 5 military points); -1 when
/// it is missing or not a whole number.
int64_t Coins(const Json& record, int currency)
{
    const Json& balances = record["coinCountDic"];
    const std::string key = std::to_string(currency);
    if (!balances.contains(key) || balances[key]["y"] != 0) {
        return -1;
    }
    return static_cast<int64_t>(balances[key]["x"].get<double>());
}

constexpr int kCoins = 1;
constexpr int kGems = 2;
constexpr int kMilitaryPoints = 5;

const Step kNewPlayer{"1-new-player", "", "NewPlayer.input", "2026-01-05T08:00:00Z", "2026-01-05T09:00:00Z"};

TEST(Chain, NewPlayer)
{
    RunOutput run;
    Json record;
    RunStep(kNewPlayer, run, record);
    if (HasFatalFailure()) {
        return;
    }
    for (const char* seen : {"the loading page", "the lobby", "the first stage", "the touch tip", "the result window",
                             "back in the lobby", "the play finger"}) {
        EXPECT_NE(run.output.find(std::string(": ") + seen + " (frame "), std::string::npos) << seen;
    }
    EXPECT_EQ(Count(run.output, "Procedure Main -> EnterGame"), 1u) << "the tutorial starts the first stage once";
    EXPECT_EQ(Count(run.output, "Procedure Game -> Success"), 1u) << "the stage is won";
    EXPECT_EQ(Count(run.output, "Procedure Game -> Failed"), 0u);
    EXPECT_EQ(Count(run.output, "Procedure ExitGame -> Main"), 1u) << "the claim leads back to the lobby";

    // The stage passed; the first touch ended the slide hint; the first lobby visit after it completed the older
    // weapon windows' steps and the start button's steps without showing them.
    EXPECT_EQ(record["currentStageNum"], 2);
    EXPECT_EQ(record["hadPlayDataLvs"], Json::array({1}));
    EXPECT_EQ(record["passLv_ach"], 1);
    EXPECT_EQ(record["freeClaimRewardTimes"], 1) << "the free claim was used";
    EXPECT_EQ(GuidesDone(record), (std::vector<int>{101, 102, 105, 107, 108, 109}));
    EXPECT_EQ(record["firstLoginTime"], record["loginTime"]) << "a new player, created at the start time";

    // The balances grew by exactly what the result window showed when it was claimed.
    const std::vector<std::string> money = Printed(run.output, "**/UIMainPage/TopBar/Money/Text");
    const std::vector<std::string> gems = Printed(run.output, "**/UIMainPage/TopBar/Gold/Text");
    const std::vector<std::string> claimedMoney = Printed(run.output, "**/UIGameResultWindow/Bg/Rewards/Money/Text");
    const std::vector<std::string> claimedPoints = Printed(run.output, "**/UIGameResultWindow/Bg/Rewards/Point/Text");
    ASSERT_EQ(money.size(), 2u) << "the balances before and after";
    ASSERT_EQ(gems.size(), 2u);
    ASSERT_EQ(claimedMoney.size(), 1u);
    ASSERT_EQ(claimedPoints.size(), 1u);
    const int64_t before = Amount(money[0]);
    const int64_t claimed = Amount(claimedMoney[0]);
    ASSERT_GE(before, 0) << money[0];
    ASSERT_GT(claimed, 0) << claimedMoney[0];
    ASSERT_GT(Amount(claimedPoints[0]), 0) << claimedPoints[0];
    EXPECT_EQ(Coins(record, kCoins), before + claimed);
    EXPECT_EQ(Amount(money[1]), before + claimed) << "the lobby shows the new balance";
    EXPECT_EQ(Coins(record, kMilitaryPoints), Amount(claimedPoints[0])) << "a new player holds no military points";
    EXPECT_EQ(Coins(record, kGems), Amount(gems[0])) << "the claim grants no gems";
    EXPECT_EQ(gems[1], gems[0]);
}

/// The record's weapon entry of `id`; null when the player does not own it.
const Json* OwnedWeapon(const Json& record, int id)
{
    for (const Json& weapon : record["weapons"]) {
        if (weapon["Id"] == id) {
            return &weapon;
        }
    }
    return nullptr;
}

/// The record a step printed when it ran (its <step>.json).
Json PrintedRecord(const std::string& step)
{
    std::ifstream in(Root() / (step + ".json"));
    return Json::parse(in, nullptr, false);
}

/// A printed amount that must be there once; -1 (and a failure) otherwise.
int64_t PrintedAmount(const std::string& output, const std::string& path, size_t index = 0, size_t count = 1)
{
    const std::vector<std::string> texts = Printed(output, path);
    EXPECT_EQ(texts.size(), count) << path;
    return index < texts.size() ? Amount(texts[index]) : -1;
}

const Step kWeaponUpgrade{"2-weapon-upgrade", "1-new-player", "WeaponUpgrade.input", "2026-01-05T10:00:00Z",
                          "2026-01-05T11:00:00Z"};

TEST(Chain, WeaponUpgrade)
{
    RunOutput run;
    Json record;
    RunStep(kWeaponUpgrade, run, record);
    if (HasFatalFailure()) {
        return;
    }
    for (const char* seen :
         {"the second stage", "the result window", "back in the lobby", "step 401", "step 402", "step 403", "step 404",
          "step 405", "step 201", "step 202", "step 204", "step 205", "step 206", "step 207"}) {
        EXPECT_NE(run.output.find(std::string(": ") + seen + " (frame "), std::string::npos) << seen;
    }
    EXPECT_EQ(Count(run.output, "Procedure Game -> Success"), 1u) << "the second stage is won";
    EXPECT_EQ(Count(run.output, "Procedure Game -> Failed"), 0u);
    EXPECT_EQ(Count(run.output, "Procedure Main -> EnterGame"), 1u) << "the spotlight at the start button waits";

    EXPECT_EQ(record["currentStageNum"], 3);
    EXPECT_EQ(record["hadPlayDataLvs"], Json::array({1, 2}));
    EXPECT_EQ(record["freeClaimRewardTimes"], 2);
    // Every step the spotlights showed is done (202 takes 203 with it; the Weapon tab always completes 103), 207 is
    // shown and waits for the start press.
    EXPECT_EQ(GuidesDone(record), (std::vector<int>{101, 102, 105, 107, 108, 109, 401, 402, 403, 404, 405, 103, 201,
                                                    202, 203, 204, 205, 206}));

    // The first box, opened for gems, handed 20 Pioneer Musket pieces and 800 coins; the unlock took the 20 pieces,
    // and the musket is owned at level 1 and equipped.
    const int64_t coins = PrintedAmount(run.output, "**/UIMainPage/TopBar/Money/Text", 0, 2);
    const int64_t gems = PrintedAmount(run.output, "**/UIMainPage/TopBar/Gold/Text", 0, 2);
    const int64_t claimed = PrintedAmount(run.output, "**/UIGameResultWindow/Bg/Rewards/Money/Text");
    const int64_t points = PrintedAmount(run.output, "**/UIGameResultWindow/Bg/Rewards/Point/Text");
    const int64_t openPrice =
        PrintedAmount(run.output, "**/UIOpenTreasureBoxWindow/Bg/ReduceTimeGo/GoldGainBtn/Cost/Text");
    ASSERT_GE(coins, 0);
    ASSERT_GT(claimed, 0);
    ASSERT_GT(openPrice, 0);
    constexpr int64_t kFirstBoxCoins = 800;
    EXPECT_EQ(Coins(record, kCoins), coins + claimed + kFirstBoxCoins);
    EXPECT_EQ(PrintedAmount(run.output, "**/UIMainPage/TopBar/Money/Text", 1, 2), Coins(record, kCoins));
    EXPECT_EQ(Coins(record, kGems), gems - openPrice) << "the box opened for its price in gems";
    EXPECT_EQ(PrintedAmount(run.output, "**/UIMainPage/TopBar/Gold/Text", 1, 2), Coins(record, kGems));
    const Json before = PrintedRecord(kNewPlayer.name);
    ASSERT_TRUE(before.is_object()) << "the first step's record";
    EXPECT_EQ(Coins(record, kMilitaryPoints), Coins(before, kMilitaryPoints) + points);
    EXPECT_EQ(record["weaponsPiece"], (Json{{"201", 0}})) << "the unlock paid the box's 20 pieces";
    const Json* musket = OwnedWeapon(record, 201);
    ASSERT_NE(musket, nullptr) << "the Pioneer Musket is unlocked";
    EXPECT_EQ((*musket)["Lv"], 1);
    EXPECT_EQ(record["equipWeaponId"], 201);
}

const Step kLossRetry{"7-loss-retry", "1-new-player", "LossAndRetry.input", "2026-01-05T10:00:00Z",
                      "2026-01-05T11:00:00Z"};
/// When the player comes back to retry the lost stage.
constexpr const char* kRetryStart = "2026-01-05T12:00:00Z";

TEST(Chain, LossAndRetry)
{
    RunOutput run;
    Json record;
    RunStep(kLossRetry, run, record);
    if (HasFatalFailure()) {
        return;
    }
    for (const char* seen : {"the second stage", "the loss result window", "back in the lobby"}) {
        EXPECT_NE(run.output.find(std::string(": ") + seen + " (frame "), std::string::npos) << seen;
    }
    EXPECT_EQ(Count(run.output, "Procedure Game -> Failed"), 1u) << "the player dies";
    EXPECT_EQ(Count(run.output, "Procedure Game -> Success"), 0u);
    EXPECT_EQ(Count(run.output, "Procedure Failed -> ExitGame"), 1u) << "the claim leaves the battle";
    EXPECT_EQ(Printed(run.output, "**/UIMainPage/PlayView/StageInfo/Mission"),
              (std::vector<std::string>{"Mission 2", "Mission 2"}))
        << "the lobby still offers the lost stage";

    // Not passed: played, but the progress, the passes and the balances stay; the loss took a free claim of none.
    const Json before = PrintedRecord(kNewPlayer.name);
    ASSERT_TRUE(before.is_object()) << "the first step's record";
    EXPECT_EQ(PrintedAmount(run.output, "**/UIGameResultWindow/Bg/Rewards/Money/Text"), 0);
    EXPECT_EQ(PrintedAmount(run.output, "**/UIGameResultWindow/Bg/Rewards/Point/Text"), 0) << "no kills, no bonus";
    EXPECT_EQ(record["currentStageNum"], 2);
    EXPECT_EQ(record["passLv_ach"], 1);
    EXPECT_EQ(record["gameNum"], 2);
    EXPECT_EQ(record["hadPlayDataLvs"], Json::array({1, 2}));
    EXPECT_EQ(record["freeClaimRewardTimes"], 2);
    for (const int currency : {kCoins, kGems, kMilitaryPoints}) {
        EXPECT_EQ(Coins(record, currency), Coins(before, currency)) << "currency " << currency;
    }
    EXPECT_EQ(GuidesDone(record), GuidesDone(before));

    // Back later: the same stage entered again from the start button and won; its claim is paid in full.
    const std::filesystem::path folder = Root() / kLossRetry.name;
    const RunOutput retry = Play(folder, "Retry.input", kRetryStart, Root() / (kLossRetry.name + ".retry.log"));
    ASSERT_EQ(retry.exitCode, 0) << retry.output;
    EXPECT_EQ(UnexpectedLines(retry.output), std::vector<std::string>()) << "see " << kLossRetry.name << ".retry.log";
    bool clean = false;
    const Json won = Record(folder, clean);
    ASSERT_TRUE(won.is_object());
    EXPECT_TRUE(clean) << "the record loads with a warning";
    std::ofstream(Root() / (kLossRetry.name + ".retry.json"), std::ios::trunc) << won.dump(2) << '\n';
    for (const char* seen : {"the second stage again", "the result window", "back in the lobby", "step 401"}) {
        EXPECT_NE(retry.output.find(std::string(": ") + seen + " (frame "), std::string::npos) << seen;
    }
    EXPECT_EQ(Count(retry.output, "Procedure Game -> Success"), 1u);
    EXPECT_EQ(Count(retry.output, "Procedure Game -> Failed"), 0u);
    EXPECT_EQ(won["currentStageNum"], 3);
    EXPECT_EQ(won["passLv_ach"], 2);
    EXPECT_EQ(won["gameNum"], 3);
    EXPECT_EQ(won["freeClaimRewardTimes"], 3);
    const int64_t claimed = PrintedAmount(retry.output, "**/UIGameResultWindow/Bg/Rewards/Money/Text");
    const int64_t points = PrintedAmount(retry.output, "**/UIGameResultWindow/Bg/Rewards/Point/Text");
    ASSERT_GT(claimed, 0);
    ASSERT_GT(points, 0);
    EXPECT_EQ(Coins(won, kCoins), Coins(record, kCoins) + claimed);
    EXPECT_EQ(PrintedAmount(retry.output, "**/UIMainPage/TopBar/Money/Text", 1, 2), Coins(won, kCoins))
        << "the lobby shows the new balance";
    EXPECT_EQ(Coins(won, kMilitaryPoints), Coins(record, kMilitaryPoints) + points);
    EXPECT_EQ(Coins(won, kGems), Coins(record, kGems));
}

/// Every one of `lines` was logged by the script's `log` lines.
void ExpectLogged(const std::string& output, std::initializer_list<const char*> lines)
{
    for (const char* seen : lines) {
        EXPECT_NE(output.find(std::string(": ") + seen + " (frame "), std::string::npos) << seen;
    }
}

/// Whether the record holds tutorial step `step` done.
bool GuideDone(const Json& record, int step)
{
    const std::vector<int> done = GuidesDone(record);
    return std::find(done.begin(), done.end(), step) != done.end();
}

/// The plain claim of a won stage pays the stage's coins of the stage table: 100 + 25 for every mission before it.
int64_t StageCoins(int stage)
{
    return 100 + 25 * (stage - 1);
}

const Step kFirstChapterA5{"3a5-first-chapter", "2-weapon-upgrade", "FirstChapterA5.input", "2026-01-05T12:00:00Z",
                           "2026-01-05T12:30:00Z"};

TEST(Chain, FirstChapterA5)
{
    RunOutput run;
    Json record;
    RunStep(kFirstChapterA5, run, record);
    if (HasFatalFailure()) {
        return;
    }
    ExpectLogged(run.output, {"stage 3", "the grenade step", "stage 3 won", "mission 4: no arrows, no shop yet",
                              "stage 4, defence", "stage 4 won", "mission 5: the chapter arrows", "stage 5 won",
                              "mission 6: the shop and the full controls"});
    EXPECT_EQ(Count(run.output, "Procedure Game -> Success"), 3u) << "every stage won at the first try";
    EXPECT_EQ(Count(run.output, "Procedure Game -> Failed"), 0u);
    EXPECT_EQ(Printed(run.output, "**/UIMainPage/PlayView/StageInfo/Mission"),
              (std::vector<std::string>{"Mission 3", "Mission 4", "Mission 5", "Mission 6"}));

    EXPECT_EQ(record["currentStageNum"], 6);
    EXPECT_EQ(record["hadPlayDataLvs"], Json::array({1, 2, 3, 4, 5}));
    EXPECT_TRUE(GuideDone(record, 106)) << "the grenade step";
    EXPECT_FALSE(GuideDone(record, 301)) << "the sniper tutorial comes with stage 6";
    const Json before = PrintedRecord(kWeaponUpgrade.name);
    ASSERT_TRUE(before.is_object()) << "the second step's record";
    EXPECT_EQ(Coins(record, kCoins), Coins(before, kCoins) + StageCoins(3) + StageCoins(4) + StageCoins(5))
        << "three plain claims";
    EXPECT_GT(Coins(record, kMilitaryPoints), Coins(before, kMilitaryPoints));
    EXPECT_EQ(Coins(record, kGems), Coins(before, kGems));
    EXPECT_EQ(record["freeClaimRewardTimes"], before["freeClaimRewardTimes"]) << "no free claim taken";
    EXPECT_LT(record["propCountDic"]["1"]["x"].get<double>(), before["propCountDic"]["1"]["x"].get<double>())
        << "the grenade step threw a grenade";
}

const Step kFirstChapterA{"3a-first-chapter", "3a5-first-chapter", "FirstChapterA.input", "2026-01-05T13:00:00Z",
                          "2026-01-05T13:30:00Z"};

TEST(Chain, FirstChapterA)
{
    RunOutput run;
    Json record;
    RunStep(kFirstChapterA, run, record);
    if (HasFatalFailure()) {
        return;
    }
    ExpectLogged(run.output, {"stage 6, sniper", "the sniper tutorial", "stage 6 won"});
    EXPECT_EQ(Count(run.output, "Procedure Game -> Success"), 1u) << "won at the first try";
    EXPECT_EQ(Count(run.output, "Procedure Game -> Failed"), 0u);
    EXPECT_EQ(Printed(run.output, "**/UIMainPage/PlayView/StageInfo/Mission"),
              (std::vector<std::string>{"Mission 6", "Mission 7"}));

    EXPECT_EQ(record["currentStageNum"], 7);
    EXPECT_EQ(record["hadPlayDataLvs"], Json::array({1, 2, 3, 4, 5, 6}));
    // The grenade step (106) and the sniper tutorial (301, 303, 304: press, lift, the scope button) were shown and
    // done.
    for (const int step : {106, 301, 303, 304}) {
        EXPECT_TRUE(GuideDone(record, step)) << "step " << step;
    }
    const Json before = PrintedRecord(kFirstChapterA5.name);
    ASSERT_TRUE(before.is_object()) << "the record at mission 6";
    EXPECT_EQ(Coins(record, kCoins), Coins(before, kCoins) + StageCoins(6)) << "a plain claim";
    EXPECT_GT(Coins(record, kMilitaryPoints), Coins(before, kMilitaryPoints));
    EXPECT_EQ(Coins(record, kGems), Coins(before, kGems));
    EXPECT_EQ(record["freeClaimRewardTimes"], before["freeClaimRewardTimes"]) << "no free claim taken";
}

const Step kFirstChapterB{"3b-first-chapter", "3a-first-chapter", "FirstChapterB.input", "2026-01-05T14:00:00Z",
                          "2026-01-05T15:00:00Z"};

TEST(Chain, FirstChapterB)
{
    RunOutput run;
    Json record;
    RunStep(kFirstChapterB, run, record);
    if (HasFatalFailure()) {
        return;
    }
    ExpectLogged(run.output, {"stage 7, a survivor", "stage 7 won"});
    EXPECT_EQ(Count(run.output, "Procedure Game -> Success"), 1u);
    EXPECT_EQ(Count(run.output, "Procedure Game -> Failed"), 0u);
    EXPECT_EQ(Printed(run.output, "**/UIMainPage/PlayView/StageInfo/Mission"),
              (std::vector<std::string>{"Mission 7", "Mission 8"}));
    EXPECT_EQ(record["currentStageNum"], 8);
    EXPECT_EQ(record["hadPlayDataLvs"], Json::array({1, 2, 3, 4, 5, 6, 7}));
    const Json before = PrintedRecord(kFirstChapterA.name);
    ASSERT_TRUE(before.is_object()) << "the first part of the chapter's record";
    EXPECT_EQ(Coins(record, kCoins), Coins(before, kCoins) + StageCoins(7)) << "a plain claim";
    EXPECT_GT(Coins(record, kMilitaryPoints), Coins(before, kMilitaryPoints));
}

/// A prop count of the record's `propCountDic` by its number (1 grenades, 2 medkits); -1 when it is missing.
int64_t Props(const Json& record, int prop)
{
    const Json& counts = record["propCountDic"];
    const std::string key = std::to_string(prop);
    return counts.contains(key) ? static_cast<int64_t>(counts[key]["x"].get<double>()) : -1;
}

constexpr int kGrenades = 1;

// The shop opens at mission 6, so the purchase starts from the chapter's first part.
const Step kShopPurchase{"4-shop", "3a-first-chapter", "ShopPurchase.input", "2026-01-05T15:00:00Z",
                         "2026-01-05T16:00:00Z"};

TEST(Chain, ShopPurchase)
{
    RunOutput run;
    Json record;
    // The step's second run is the next launch after the kill: RunStep checks that its record equals the one the
    // purchase saved.
    RunStep(kShopPurchase, run, record);
    if (HasFatalFailure()) {
        return;
    }
    ExpectLogged(run.output, {"the lobby", "the shop", "bought"});
    EXPECT_NE(run.output.find("The script ends the process now"), std::string::npos) << "ended by exit-now";
    EXPECT_EQ(Count(run.output, "GameLauncher OnApplicationQuit"), 0u) << "no quit, no save at the end";
    EXPECT_EQ(Printed(run.output, "**/GrenadeNode/Cell1/MoneyBtn/Text"), std::vector<std::string>{"<sprite=0>600"});
    EXPECT_EQ(Printed(run.output, "**/UIGainRewardWindow/Bg/Rewards/Grid/Item/Count"), std::vector<std::string>{"x3"});

    // The price and the goods, both saved with the purchase, the reward window not yet claimed.
    const Json before = PrintedRecord(kFirstChapterA.name);
    ASSERT_TRUE(before.is_object()) << "the first part of the chapter's record";
    EXPECT_EQ(Coins(record, kCoins), Coins(before, kCoins) - 600);
    EXPECT_EQ(Props(record, kGrenades), Props(before, kGrenades) + 3);
    EXPECT_EQ(Coins(record, kGems), Coins(before, kGems));
    EXPECT_EQ(record["currentStageNum"], before["currentStageNum"]);
}

TEST(Chain, NewPlayerTwiceGivesEqualRecords)
{
    Json records[2];
    for (int i = 0; i < 2; ++i) {
        const std::filesystem::path folder = Root() / ("1-new-player.repeat" + std::to_string(i));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const RunOutput run = Play(folder, kNewPlayer.script, kNewPlayer.utcStart,
                                   Root() / ("1-new-player.repeat" + std::to_string(i) + ".log"));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        bool clean = false;
        records[i] = Record(folder, clean);
        ASSERT_TRUE(records[i].is_object());
    }
    EXPECT_EQ(records[0], records[1]);
}

/// The pieces the record holds of weapon `id` (0 when it holds none).
int64_t Pieces(const Json& record, int id)
{
    const Json& pieces = record["weaponsPiece"];
    const std::string key = std::to_string(id);
    return pieces.contains(key) ? pieces[key].get<int64_t>() : 0;
}

/// The two whole numbers of a "held/cost" text ("8/4"); -1 each when it is not one.
std::pair<int64_t, int64_t> Fraction(const std::string& text)
{
    const size_t slash = text.find('/');
    if (slash == std::string::npos) {
        return {-1, -1};
    }
    return {Amount(text.substr(0, slash)), Amount(text.substr(slash + 1))};
}

constexpr int kBattlePoints = 8;

// Later the same day as the chapter's stage 7, so that day's tasks still stand.
const Step kWeaponLevelUp{"8-weapon-level-up", "3b-first-chapter", "WeaponLevelUp.input", "2026-01-05T17:00:00Z",
                          "2026-01-05T18:00:00Z"};

TEST(Chain, WeaponLevelUp)
{
    RunOutput run;
    Json record;
    RunStep(kWeaponLevelUp, run, record);
    if (HasFatalFailure()) {
        return;
    }
    ExpectLogged(run.output, {"the lobby", "two daily tasks claimed", "the first box", "stage 7 again",
                              "stage 7 won again", "the second box", "the detail window", "levelled up"});
    EXPECT_EQ(Count(run.output, "Procedure Game -> Success"), 1u) << "mission 7 won again";
    EXPECT_EQ(Count(run.output, "Procedure Game -> Failed"), 0u);
    EXPECT_EQ(Printed(run.output, "**/UIMainPage/PlayView/StageInfo/Mission"),
              (std::vector<std::string>{"Mission 8", "Mission 7", "Mission 8"}))
        << "the replay leaves the lobby at the next new mission";
    const Json before = PrintedRecord(kFirstChapterB.name);
    ASSERT_TRUE(before.is_object()) << "the chapter's second part's record";
    EXPECT_EQ(record["currentStageNum"], before["currentStageNum"]) << "a replay passes nothing new";
    EXPECT_EQ(record["hadPlayDataLvs"], before["hadPlayDataLvs"]);
    EXPECT_EQ(record["gameNum"], before["gameNum"].get<int>() + 1);

    // The two done daily tasks paid their battle points; the boxes cost what their windows asked in gems, and the
    // main task paid its 12.
    int claimed = 0;
    for (const Json& task : record["dailyTaskList"]) {
        claimed += task["isReward"].get<bool>() ? 1 : 0;
    }
    EXPECT_EQ(claimed, 2);
    EXPECT_EQ(Coins(record, kBattlePoints), Coins(before, kBattlePoints) + 2 * 40);
    constexpr int64_t kMainTaskGems = 12;
    const int64_t gems = PrintedAmount(run.output, "**/UIMainPage/TopBar/Gold/Text");
    const int64_t firstBox =
        PrintedAmount(run.output, "**/UIOpenTreasureBoxWindow/Bg/ReduceTimeGo/GoldGainBtn/Cost/Text", 0, 2);
    const int64_t secondBox =
        PrintedAmount(run.output, "**/UIOpenTreasureBoxWindow/Bg/ReduceTimeGo/GoldGainBtn/Cost/Text", 1, 2);
    ASSERT_GT(firstBox, 0);
    ASSERT_GT(secondBox, 0);
    EXPECT_EQ(gems, Coins(before, kGems));
    EXPECT_EQ(Coins(record, kGems), gems - firstBox - secondBox + kMainTaskGems);
    EXPECT_TRUE(record["treasureBoxDatas"].empty()) << "both boxes opened";

    // The level-up of the Stinger Hand Crossbow: its card showed the pieces held over the pieces it costs, its
    // detail window the level and the coin cost; the record paid exactly those and holds the next level.
    constexpr int kCrossbow = 101;
    const std::vector<std::string> card = Printed(run.output, "**/Btn/Upgrade/Btn/Process");
    ASSERT_EQ(card.size(), 1u);
    const auto [held, pieceCost] = Fraction(card[0]);
    ASSERT_GT(pieceCost, 0) << card[0];
    ASSERT_GE(held, pieceCost) << card[0];
    EXPECT_EQ(Printed(run.output, "**/UIWeaponDetailWindow/Bg/TitleBar/Name"),
              std::vector<std::string>{"Stinger Hand Crossbow"});
    EXPECT_EQ(Printed(run.output, "**/UIWeaponDetailWindow/Bg/Level/LvValue"), (std::vector<std::string>{"1", "2"}));
    const int64_t coinCost = PrintedAmount(run.output, "**/UIWeaponDetailWindow/Bg/Upgrade/UpgradeBtn/Cost");
    const int64_t coinsBefore = PrintedAmount(run.output, "**/UIMainPage/TopBar/Money/Text", 1, 3);
    ASSERT_GT(coinCost, 0);
    ASSERT_GE(coinsBefore, coinCost);
    EXPECT_EQ(Coins(record, kCoins), coinsBefore - coinCost);
    EXPECT_EQ(PrintedAmount(run.output, "**/UIMainPage/TopBar/Money/Text", 2, 3), Coins(record, kCoins))
        << "the lobby shows the balance paid";
    EXPECT_EQ(Pieces(before, kCrossbow), 0) << "every piece came in this step";
    EXPECT_EQ(Pieces(record, kCrossbow), held - pieceCost);
    const Json* was = OwnedWeapon(before, kCrossbow);
    const Json* crossbow = OwnedWeapon(record, kCrossbow);
    ASSERT_NE(was, nullptr);
    ASSERT_NE(crossbow, nullptr);
    EXPECT_EQ((*crossbow)["Lv"], (*was)["Lv"].get<int>() + 1);
    EXPECT_EQ((*crossbow)["Lv"], 2);
    EXPECT_EQ(record["upgradeWeapon_daily"], before["upgradeWeapon_daily"].get<int>() + 1);
}

const Step kFirstChapterC{"3-first-chapter", "3b-first-chapter", "FirstChapterC.input", "2026-01-05T19:00:00Z",
                          "2026-01-05T20:00:00Z"};

TEST(Chain, FirstChapterC)
{
    RunOutput run;
    Json record;
    RunStep(kFirstChapterC, run, record);
    if (HasFatalFailure()) {
        return;
    }
    ExpectLogged(run.output,
                 {"stage 8, the helicopter", "stage 8 won", "the Special Ops window", "the Special Ops spotlight",
                  "the Special Ops play spotlight", "the first Special Ops mission", "the Special Ops mission won",
                  "stage 9", "stage 9 won", "stage 10", "stage 10 won", "the shotgun", "stage 11", "stage 11 won"});
    EXPECT_EQ(Count(run.output, "Procedure Game -> Success"), 5u)
        << "four stages and a Special Ops mission, each won at the first try";
    EXPECT_EQ(Count(run.output, "Procedure Game -> Failed"), 0u);
    EXPECT_EQ(Printed(run.output, "**/UIMainPage/PlayView/StageInfo/Mission"),
              (std::vector<std::string>{"Mission 8", "Mission 9", "Mission 10", "Mission 11", "Mission 12"}));
    EXPECT_EQ(record["currentStageNum"], 12);
    EXPECT_EQ(record["hadPlayDataLvs"], Json::array({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    const Json before = PrintedRecord(kFirstChapterB.name);
    ASSERT_TRUE(before.is_object()) << "the chapter's second part's record";
    // The lobby's balance after stage 8's claim, then after the Special Ops mission's (whatever that paid); stages 9
    // to 11 add their plain claims to the second.
    const int64_t afterStage8 = PrintedAmount(run.output, "**/UIMainPage/TopBar/Money/Text", 0, 2);
    const int64_t afterSpecialOps = PrintedAmount(run.output, "**/UIMainPage/TopBar/Money/Text", 1, 2);
    EXPECT_EQ(afterStage8, Coins(before, kCoins) + StageCoins(8)) << "a plain claim";
    EXPECT_GT(afterSpecialOps, afterStage8);
    EXPECT_EQ(Coins(record, kCoins), afterSpecialOps + StageCoins(9) + StageCoins(10) + StageCoins(11))
        << "three plain claims";
    EXPECT_GT(Coins(record, kMilitaryPoints), Coins(before, kMilitaryPoints));
}

const Step kBoss{"5-boss", "3-first-chapter", "Boss.input", "2026-01-05T21:00:00Z", "2026-01-05T22:00:00Z"};

TEST(Chain, Boss)
{
    RunOutput run;
    Json record;
    RunStep(kBoss, run, record);
    if (HasFatalFailure()) {
        return;
    }
    ExpectLogged(run.output, {"stage 12, the boss", "the final kill", "the final-kill camera", "stage 12 won"});
    EXPECT_EQ(Count(run.output, "Procedure Game -> Success"), 1u) << "the boss beaten at the first try";
    EXPECT_EQ(Count(run.output, "Procedure Game -> Failed"), 0u);
    // Round after round the weak points broke and the boss's health fell (it never rises), and the chest shots
    // began with the boss still standing.
    const std::vector<std::string> health = Printed(run.output, "**/UIGamePage/AllGo/BossSlider/Bar/Text");
    ASSERT_EQ(health.size(), 10u) << "one reading after each weak point";
    int64_t last = 1500;
    for (const std::string& text : health) {
        const auto [left, most] = Fraction(text);
        EXPECT_EQ(most, 1500) << text;
        EXPECT_LE(left, last) << text;
        last = left;
    }
    EXPECT_GT(last, 0);
    EXPECT_LT(last, 500) << "the weak points took most of it";
    EXPECT_EQ(Printed(run.output, "**/UIMainPage/PlayView/StageInfo/Mission"),
              (std::vector<std::string>{"Mission 12", "Mission 13"}));
    EXPECT_EQ(Printed(run.output, "**/UIMainPage/PlayView/Map/Chapter"),
              (std::vector<std::string>{"Chapter 1", "Chapter 2"}))
        << "the lobby opens on chapter 2's first mission";

    EXPECT_EQ(record["currentStageNum"], 13);
    EXPECT_EQ(record["chapter"], 2);
    EXPECT_EQ(record["hadPlayDataLvs"], Json::array({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    const Json before = PrintedRecord(kFirstChapterC.name);
    ASSERT_TRUE(before.is_object()) << "the chapter's last part's record";
    EXPECT_EQ(record["gameNum"], before["gameNum"].get<int>() + 1);
    const int64_t coins = PrintedAmount(run.output, "**/UIMainPage/TopBar/Money/Text", 0, 2);
    const int64_t gems = PrintedAmount(run.output, "**/UIMainPage/TopBar/Gold/Text", 0, 2);
    const int64_t claimed = PrintedAmount(run.output, "**/UIGameResultWindow/Bg/Rewards/Money/Text");
    const int64_t points = PrintedAmount(run.output, "**/UIGameResultWindow/Bg/Rewards/Point/Text");
    EXPECT_EQ(coins, Coins(before, kCoins));
    ASSERT_GT(points, 0);
    // The free boost paid the stage's 750 coins times the multiplier under the pointer.
    constexpr int64_t kBossStageCoins = 750;
    EXPECT_EQ(claimed % kBossStageCoins, 0) << claimed;
    EXPECT_GE(claimed / kBossStageCoins, 2) << claimed;
    EXPECT_LE(claimed / kBossStageCoins, 4) << claimed;
    EXPECT_EQ(record["freeClaimRewardTimes"], before["freeClaimRewardTimes"].get<int>() + 1);
    EXPECT_EQ(Coins(record, kCoins), coins + claimed);
    EXPECT_EQ(PrintedAmount(run.output, "**/UIMainPage/TopBar/Money/Text", 1, 2), Coins(record, kCoins))
        << "the lobby shows the new balance";
    EXPECT_EQ(Coins(record, kMilitaryPoints), Coins(before, kMilitaryPoints) + points);
    EXPECT_EQ(Coins(record, kGems), gems);
    EXPECT_EQ(PrintedAmount(run.output, "**/UIMainPage/TopBar/Gold/Text", 1, 2), gems);
}

} // namespace
