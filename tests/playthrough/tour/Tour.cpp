// The screenshot tour: the game played on headless at 540 x 960 from copies of the chain's checkpoints by the
// scripts of this folder, one part a test, each `shot` line a screen the game opened. Every shot is checked as a
// picture (not one colour or nearly so; changed from the shot before where a new screen opened; the battle's world
// not uniform), every template the UI names has a shot or the reason it has none, and a contact sheet of all
// shots is written. Runs are on seed 7, a device clock started at a given time and no network time server; their
// logs may hold no error or exception line beyond the allow-list below.
//
// Folders: <build>/playthrough/tour/<Part>/ (the shots and the data folder), <Part>.log, contact-sheet.png.

#include "tests/app/ScriptedRun.h"
#include "tests/playthrough/tour/TourPictures.h"

#include "engine/base/Utf8.h"
#include "engine/ui/detail/FontFace.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using scriptedrun::Execute;
using scriptedrun::RunOutput;

/// What a shot must show beyond not being one colour.
enum Look : unsigned
{
    kScreen = 0,
    /// A new screen opened since the shot before: the picture changed.
    kNew = 1,
    /// A battle: the world in the middle band of the screen is not uniform.
    kBattle = 2,
};

struct Shot
{
    std::string file; // without ".png"
    std::string label;
    unsigned look = kScreen;
};

struct Part
{
    std::string name;       // Tour.<name>, its folder and log
    std::string checkpoint; // the chain's folder it starts from
    std::string script;     // in tests/playthrough/tour/
    std::string utcStart;   // where the device clock starts
    std::string language;   // LANG
    std::vector<Shot> shots;
};

const std::string kEnglish = "en_US.UTF-8";

/// The parts, in the order of the contact sheet.
const std::vector<Part> kParts = {
    {"Launch",
     "1-new-player",
     "Launch.input",
     "2026-01-05T12:00:00Z",
     kEnglish,
     {
         {"loading", "The loading page", kNew},
         {"lobby", "The lobby: the tutorial's finger on the start button", kNew},
         {"aiming", "Mission 2: the crossbow drawn, walkers coming", kNew | kBattle},
         {"battle-settings", "The battle's pause window", kNew},
         {"death-tint", "The death tint", kNew | kBattle},
         {"defeat", "The defeat window", kNew},
     }},
    {"Tutorial",
     "1-new-player",
     "Tutorial.input",
     "2026-01-05T12:00:00Z",
     kEnglish,
     {
         {"stage", "Mission 2 at its first stop", kNew | kBattle},
         {"victory", "The victory window", kNew},
         {"spotlight", "The tutorial's spotlight on the first box", kNew},
         {"box", "The box's window under the spotlight", kNew},
         {"box-reward", "The box opened: its rewards", kNew},
         {"weapons", "The Weapons tab under the spotlight", kNew},
         {"new-weapon", "The musket unlocked: its popup", kNew},
         {"start-spotlight", "The spotlight on the start button", kNew},
     }},
    {"Lobby",
     "2-weapon-upgrade",
     "Lobby.input",
     "2026-01-05T16:00:00Z",
     kEnglish,
     {
         {"grenade-spotlight", "Mission 3: the spotlight on the grenade", kNew | kBattle},
         {"play", "The main page at mission 4", kNew},
         {"reward", "The reward window of the main quest", kNew},
         {"settings", "The settings window", kNew},
         {"quit", "The quit window", kNew},
         {"weapons", "The main page: Weapons tab", kNew},
         {"weapon-detail", "A weapon's detail window", kNew},
         {"new-weapon", "A weapon bought: its popup", kNew},
         {"defense", "Mission 4, the first defence stage", kNew | kBattle},
     }},
    {"SniperTutorial",
     "3a5-first-chapter",
     "SniperTutorial.input",
     "2026-01-05T13:00:00Z",
     kEnglish,
     {
         {"press", "Mission 6: the sniper tutorial asks to press and hold", kNew | kBattle},
         {"release", "Mission 6: the scope open, the tutorial asks to let go", kNew | kBattle},
     }},
    {"Copter",
     "3b-first-chapter",
     "Copter.input",
     "2026-01-05T18:00:00Z",
     kEnglish,
     {
         {"lobby", "The main page at mission 8", kNew},
         {"copter", "Mission 8: on the helicopter", kNew | kBattle},
         {"firing", "Mission 8: aiming from the helicopter", kNew | kBattle},
         {"new-mode", "Mission 8 won: the window that opens Special Ops", kNew},
     }},
    {"Windows",
     "5-boss",
     "Windows.input",
     "2026-01-07T08:00:00Z",
     kEnglish,
     {
         {"play", "The main page past the first boss", kNew},
         {"pass", "The battle pass", kNew},
         {"merit-popup", "The pass's merit points popup", kNew},
         {"sign-in", "The sign-in calendar", kNew},
         {"tasks", "The task window", kNew},
         {"military", "The military ranks", kNew},
         {"wheel", "The lucky wheel", kNew},
         {"bag", "The bag", kNew},
         {"bag-item", "A bag item's popup", kNew},
         {"ranking", "The ranking window", kNew},
         {"box", "A treasure box won on the road", kNew},
         {"store", "The main page: Shop tab", kNew},
         {"chest-odds", "A chest's odds", kNew},
         {"box-reward", "The free supply box opened", kNew},
         {"reward", "The reward window: the daily coins", kNew},
         {"short-of-gems", "Short of gems for a chest", kNew},
         {"special-ops", "The main page: Special Ops tab", kNew},
         {"rank", "The main page: Ranking tab", kNew},
         {"promotion", "A promotion", kNew},
     }},
    {"Boss",
     "3-first-chapter",
     "Boss.input",
     "2026-01-05T21:00:00Z",
     kEnglish,
     {
         {"weak-points", "Mission 12: the boss with its weak points", kNew | kBattle},
         {"final-kill", "The final-kill camera", kNew | kBattle},
         {"victory", "The boss beaten: the victory window", kNew},
     }},
    {"SniperMode",
     "5-boss",
     "SniperMode.input",
     "2026-01-07T08:00:00Z",
     kEnglish,
     {
         {"scope", "A sniper mission played again: the scope", kNew | kBattle},
         {"victory", "The sniper mission won", kNew},
     }},
    {"Bounty",
     "5-boss",
     "Bounty.input",
     "2026-01-06T08:00:00Z",
     kEnglish,
     {
         {"battle", "A bounty task's stage", kNew | kBattle},
         {"result", "The bounty won: its result window", kNew},
         {"finished", "The Special Ops tab: the bounty done, its claim", kNew},
         {"reward", "The bounty's reward: plain or doubled for an advert", kNew},
     }},
    {"Chinese",
     "2-weapon-upgrade",
     "Chinese.input",
     "2026-01-05T16:00:00Z",
     "zh_CN.UTF-8",
     {
         {"settings", "Chinese picked in the settings", kNew},
         {"play", "The main page in Chinese", kNew},
         {"weapons", "The Weapons tab in Chinese", kNew},
     }},
};

/// Every entry of UIPrefabPath: the shot that shows it ("Part/shot"), or why the game never opens it.
struct TemplateShot
{
    std::string entry;
    std::string shot;
    std::string reason;
};

const std::vector<TemplateShot> kTemplates = {
    {"UI_ROOT", "", "a folder the other paths start with, not a screen"},
    {"UI_Common", "", "a folder the other paths start with, not a screen"},
    {"UI_Top", "", "a folder the other paths start with, not a screen"},
    {"UI_Riddle", "", "a folder the other paths start with, not a screen"},
    {"UI_CANVAS", "", "the canvas every screen is drawn on: there in every shot, no screen of its own"},
    {"UI_Blocker", "", "the invisible input blocker of screen changes: nothing to see"},
    {"UI_StagePage", "", "a screen of the older framework's puzzle mode, which this game does not have"},
    {"UI_StageWinWindow", "", "a screen of the older framework's puzzle mode, which this game does not have"},
    {"UI_Idle", "", "a screen of the older framework's idle mode, which this game does not have"},
    {"UI_MainPage", "Lobby/play", ""},
    {"UI_GamePage", "Launch/aiming", ""},
    {"UI_LoadingPage", "Launch/loading", ""},
    {"UI_GameResultWindow", "Tutorial/victory", ""},
    {"UI_SettingWindow", "Lobby/settings", ""},
    {"UI_WeaponBagWindow", "", "no template and no caller: the weapon tab is the game's weapon bag"},
    {"UI_NewWeaponWindow", "", "no template and no caller: a new weapon shows in the weapon popup"},
    {"UI_TaskWindow", "Windows/tasks", ""},
    {"UI_WeaponUpgradeWindow", "",
     "the older attribute upgrade window, opened only by name: the weapon detail window upgrades weapons"},
    {"UI_WeaponEvolutionWindow", "", "no template and no caller: weapons level up in the weapon detail window"},
    {"UI_WeaponWindow", "Tutorial/weapons", ""},
    {"UI_ShopWindow", "Windows/store", ""},
    {"UI_MissionWindow", "", "no caller: the battle pass window shows the pass levels in its own Rewards tab"},
    {"UI_GainRewardWindow", "Lobby/reward", ""},
    {"UI_GainBoxRewardWindow", "Tutorial/box-reward", ""},
    {"UI_MissionExpPopup", "Windows/merit-popup", ""},
    {"UI_BagPop", "Windows/bag", ""},
    {"UI_RewardPop", "Windows/bag-item", ""},
    {"UI_GetGoldPop", "Windows/short-of-gems", ""},
    {"UI_SignInWindow", "Windows/sign-in", ""},
    {"UI_WeaponGetPopup", "Tutorial/new-weapon", ""},
    {"UI_ChestProbabilityWindow", "Windows/chest-odds", ""},
    {"UI_QuitWindow", "Lobby/quit", ""},
    {"UI_GuideWindow", "Tutorial/spotlight", ""},
    {"UI_NewGameModelWindow", "Copter/new-mode", ""},
    {"UI_SnipeModeGuide", "SniperTutorial/press", ""},
    {"UI_MilitaryWindow", "Windows/military", ""},
    {"UI_BattleWindow", "Windows/pass", ""},
    {"UI_MilitaryUpWindow", "Windows/promotion", ""},
    {"UI_RankWindow", "Windows/ranking", ""},
    {"UI_GameResultWindow_Offer", "Bounty/result", ""},
    {"UI_TrunWindow", "Windows/wheel", ""},
    {"UI_WeaponDetailWindow", "Lobby/weapon-detail", ""},
    {"UI_OpenTreasureBoxWindow", "Tutorial/box", ""},
};

/// Error and exception lines a run may log, each by a part of its text, with the reason it is accepted.
const scriptedrun::AllowList kAllowedLines = {};

// Picture limits: a shot (or the battle's world band) is nearly one colour when most of it is one colour or its
// brightness hardly varies; a new screen changes at least this share of the pixels.
constexpr double kMaxTopShare = 0.95;
constexpr double kMinDeviation = 4.0;
constexpr double kMaxWorldTopShare = 0.85;
constexpr double kMinWorldDeviation = 3.0;
constexpr double kMinChangedShare = 0.02;
// The battle's world band: the middle of the screen, between the HUD's top bar and its weapon panel.
constexpr double kWorldTop = 0.30;
constexpr double kWorldBottom = 0.70;

std::filesystem::path Playthrough()
{
    return std::filesystem::path(TARNWOOD_BINARY_DIR) / "playthrough";
}

std::filesystem::path TourRoot()
{
    return Playthrough() / "tour";
}

std::filesystem::path ShotPath(const Part& part, const Shot& shot)
{
    return TourRoot() / part.name / (shot.file + ".png");
}

const Part* FindPart(const std::string& name)
{
    for (const Part& part : kParts) {
        if (part.name == name) {
            return &part;
        }
    }
    return nullptr;
}

/// The templates that name shot `file` of `part`.
std::string TemplatesOf(const Part& part, const Shot& shot)
{
    std::string names;
    for (const TemplateShot& t : kTemplates) {
        if (t.shot == part.name + "/" + shot.file) {
            names += (names.empty() ? "" : ", ") + t.entry;
        }
    }
    return names;
}

/// The error and exception lines of an output that the allow-list does not accept.
std::vector<std::string> UnexpectedLines(const std::string& output)
{
    return scriptedrun::UnexpectedLines(output, kAllowedLines);
}

/// Plays a part from a copy of its checkpoint into its folder.
RunOutput Play(const Part& part)
{
    const std::filesystem::path folder = TourRoot() / part.name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy(Playthrough() / part.checkpoint, folder / "data", std::filesystem::copy_options::recursive);
    const std::string command =
        "cd '" + folder.string() + "' && env SDL_AUDIODRIVER=dummy TZ=UTC LANG=" + part.language + " '" + TARNWOOD_EXE +
        "' --assets '" + TARNWOOD_GAME_ASSETS + "' --headless --size 540x960 --seed 7 --utc-start " + part.utcStart +
        " --ntp-host 127.0.0.1 --data-dir data --input '" + TARNWOOD_SOURCE_DIR + "/tests/playthrough/tour/" +
        part.script + "'";
    RunOutput run = Execute(command);
    std::ofstream(TourRoot() / (part.name + ".log"), std::ios::trunc) << run.output;
    return run;
}

/// The shot lines of a part's script, in order.
std::vector<std::string> ScriptShots(const Part& part)
{
    std::ifstream in(std::string(TARNWOOD_SOURCE_DIR) + "/tests/playthrough/tour/" + part.script);
    std::vector<std::string> shots;
    const std::regex line(R"(^\s*(?:\+?\d+\s+)?shot\s+(\S+)\.png\s*$)");
    std::smatch match;
    for (std::string text; std::getline(in, text);) {
        if (std::regex_match(text, match, line)) {
            shots.push_back(match[1]);
        }
    }
    return shots;
}

/// Plays a part and checks every one of its shots.
void Tour(const std::string& name)
{
    const Part* part = FindPart(name);
    ASSERT_NE(part, nullptr) << name;
    ASSERT_TRUE(std::filesystem::is_directory(Playthrough() / part->checkpoint))
        << "the checkpoint " << part->checkpoint << " is missing: run its step of the chain first";
    std::vector<std::string> table;
    for (const Shot& shot : part->shots) {
        table.push_back(shot.file);
    }
    ASSERT_EQ(ScriptShots(*part), table) << part->script << " and the tour's table name different shots";

    const RunOutput run = Play(*part);
    EXPECT_EQ(run.exitCode, 0) << "see tour/" << part->name << ".log";
    EXPECT_EQ(UnexpectedLines(run.output), std::vector<std::string>()) << "see tour/" << part->name << ".log";

    std::shared_ptr<engine::Texture2D> previous;
    for (const Shot& shot : part->shots) {
        const std::string what = part->name + "/" + shot.file + " (" + shot.label + ")";
        const std::shared_ptr<engine::Texture2D> picture = std::filesystem::exists(ShotPath(*part, shot))
                                                               ? engine::Texture2D::FromFile(ShotPath(*part, shot))
                                                               : nullptr;
        if (picture == nullptr) {
            const std::string templates = TemplatesOf(*part, shot);
            ADD_FAILURE() << "no shot " << what << (templates.empty() ? "" : ", the screen of " + templates);
            previous.reset();
            continue;
        }
        EXPECT_EQ(picture->Width(), 540) << what;
        EXPECT_EQ(picture->Height(), 960) << what;
        const tour::Spread whole = tour::Measure(*picture, 0, picture->Height());
        EXPECT_FALSE(whole.NearlyUniform(kMaxTopShare, kMinDeviation))
            << what << " is nearly one colour: " << whole.topShare * 100 << " % of it in one, brightness spread "
            << whole.brightnessDeviation;
        if ((shot.look & kBattle) != 0) {
            const tour::Spread world = tour::Measure(*picture, static_cast<int>(picture->Height() * kWorldTop),
                                                     static_cast<int>(picture->Height() * kWorldBottom));
            EXPECT_FALSE(world.NearlyUniform(kMaxWorldTopShare, kMinWorldDeviation))
                << what << ": the battle's world is nearly uniform: " << world.topShare * 100
                << " % in one colour, brightness spread " << world.brightnessDeviation;
        }
        if ((shot.look & kNew) != 0 && previous != nullptr) {
            const double changed = tour::ChangedShare(*previous, *picture);
            EXPECT_GE(changed, kMinChangedShare)
                << what << " opens a new screen but only " << changed * 100 << " % of the picture changed";
        }
        previous = picture;
    }
}

/// The entries of UIPrefabPath as its header declares them.
std::vector<std::string> PrefabPathEntries()
{
    std::ifstream in(std::string(TARNWOOD_SOURCE_DIR) + "/ui/constants/UIPrefabPath.h");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::regex entry(R"(static\s+constexpr\s+PathText\s+(\w+)\s*=)");
    std::vector<std::string> entries;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it) {
        entries.push_back((*it)[1]);
    }
    return entries;
}

TEST(Tour, EveryTemplateHasAShotOrAReason)
{
    const std::vector<std::string> entries = PrefabPathEntries();
    ASSERT_FALSE(entries.empty()) << "UIPrefabPath.h cannot be read";
    std::set<std::string> listed;
    for (const TemplateShot& t : kTemplates) {
        EXPECT_TRUE(listed.insert(t.entry).second) << t.entry << " is listed twice";
        EXPECT_NE(std::find(entries.begin(), entries.end(), t.entry), entries.end())
            << t.entry << " is no longer in UIPrefabPath";
        EXPECT_NE(t.shot.empty(), t.reason.empty()) << t.entry << " needs a shot or a reason, not both";
        if (t.shot.empty()) {
            continue;
        }
        const size_t slash = t.shot.find('/');
        const Part* part = FindPart(t.shot.substr(0, slash));
        bool found = false;
        for (const Shot& shot : part != nullptr ? part->shots : std::vector<Shot>()) {
            found = found || shot.file == t.shot.substr(slash + 1);
        }
        EXPECT_TRUE(found) << t.entry << ": no part of the tour takes the shot " << t.shot;
    }
    for (const std::string& entry : entries) {
        EXPECT_TRUE(listed.count(entry) != 0) << "UIPrefabPath::" << entry << " has no shot in the tour and no reason";
    }
}

TEST(Tour, Launch)
{
    Tour("Launch");
}

TEST(Tour, Tutorial)
{
    Tour("Tutorial");
}

TEST(Tour, Lobby)
{
    Tour("Lobby");
}

TEST(Tour, Copter)
{
    Tour("Copter");
}

TEST(Tour, SniperTutorial)
{
    Tour("SniperTutorial");
}

TEST(Tour, Windows)
{
    Tour("Windows");
}

TEST(Tour, Boss)
{
    Tour("Boss");
}

TEST(Tour, SniperMode)
{
    Tour("SniperMode");
}

TEST(Tour, Bounty)
{
    Tour("Bounty");
}

TEST(Tour, Chinese)
{
    Tour("Chinese");
    // The texts are drawn in Chinese characters, not in boxes: the game's font has a glyph for every character of
    // every Chinese text.
    std::ifstream font(std::filesystem::path(TARNWOOD_GAME_ASSETS) / "Fonts/wqy-microhei.ttc", std::ios::binary);
    auto bytes =
        std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(font), std::istreambuf_iterator<char>());
    const std::unique_ptr<engine::detail::FontFace> face = engine::detail::FontFace::Open(bytes, 0);
    ASSERT_NE(face, nullptr);
    std::ifstream table(std::string(TARNWOOD_SOURCE_DIR) + "/assets/JsonData/LanguageData.json");
    const nlohmann::json rows = nlohmann::json::parse(table, nullptr, false);
    ASSERT_TRUE(rows.is_array());
    for (const nlohmann::json& row : rows) {
        for (const char* column : {"Chinese", "ChineseSimplified", "ChineseTraditional"}) {
            const std::u32string text = engine::Utf8ToUtf32(row.value(column, std::string()));
            for (char32_t c : text) {
                if (c < U' ') {
                    continue; // line breaks
                }
                EXPECT_NE(face->GlyphIndex(c), 0u)
                    << "text " << row.value("Id", 0) << " (" << column << ") has a character the font lacks: U+"
                    << std::hex << static_cast<uint32_t>(c);
            }
        }
    }
}

TEST(Tour, ContactSheet)
{
    // The parts CTest ran before this test; all of them when run by hand.
    const char* listed = std::getenv("TOUR_PARTS");
    std::set<std::string> names;
    std::istringstream list(listed != nullptr ? listed : "");
    for (std::string name; std::getline(list, name, ',');) {
        names.insert(name);
    }
    std::vector<const Part*> parts;
    for (const Part& part : kParts) {
        if (listed == nullptr || names.count(part.name) != 0) {
            parts.push_back(&part);
        }
    }
    std::vector<tour::SheetCell> cells;
    for (const Part* part : parts) {
        for (const Shot& shot : part->shots) {
            tour::SheetCell cell;
            cell.label = part->name + ": " + shot.label;
            if (std::filesystem::exists(ShotPath(*part, shot))) {
                cell.picture = engine::Texture2D::FromFile(ShotPath(*part, shot));
            }
            EXPECT_NE(cell.picture, nullptr) << "no shot " << part->name << "/" << shot.file;
            cells.push_back(std::move(cell));
        }
    }
    std::string error;
    std::filesystem::create_directories(TourRoot());
    EXPECT_TRUE(tour::WriteContactSheet(cells, std::filesystem::path(TARNWOOD_GAME_ASSETS) / "Fonts/wqy-microhei.ttc",
                                        TourRoot() / "contact-sheet.png", error))
        << error;
    const std::shared_ptr<engine::Texture2D> sheet = engine::Texture2D::FromFile(TourRoot() / "contact-sheet.png");
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(tour::Measure(*sheet, 0, sheet->Height()).NearlyUniform(kMaxTopShare, kMinDeviation));
}

} // namespace
