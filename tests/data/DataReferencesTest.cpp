// Every id a row refers to names an existing row: stages, chapters, weapons, enemies, bosses, rewards, text ids and
// scenes (against the scene list of assets/README.md).

#include "game/flow/procedures/EnterGameProcedure.h"
#include "tests/data/DataTestSupport.h"
#include "ui/countdown/DownTimeText.h"
#include "ui/tips/TipsCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace {

using namespace Tarnwood;
using datacheck::Data;
using datacheck::GameData;

/// A text id that a row must carry, and where it stands.
struct TextRef
{
    // Used only in the failure message, to lead the reader to the table, the row and the field.
    std::string where;
    int id;
};

// Flattens the text ids of many tables into one list, so the test needs a single loop and each id
// keeps its origin. A text field added to a row type is checked only once it is added here.
std::vector<TextRef> TextIdsOfRows(const GameData& d)
{
    std::vector<TextRef> refs;
    auto add = [&refs](const std::string& where, int id) { refs.push_back({where, id}); };
    for (const auto& r : d.stages) {
        add("StageConfig " + std::to_string(r.id) + " chapterNameId", r.chapterNameId);
    }
    for (const auto& r : d.snipeStages) {
        add("SnipeStageConfig " + std::to_string(r.id) + " chapterNameId", r.chapterNameId);
    }
    for (const auto& r : d.snipeChapters) {
        add("SnipeChapterConfig " + std::to_string(r.chapter), r.chapterNameId);
    }
    for (const auto& r : d.weapons) {
        const std::string w = "WeaponConfig " + std::to_string(r.id);
        add(w + " nameId", r.nameId);
        add(w + " descId", r.descId);
        add(w + " useId", r.useId);
        // Only a weapon without a price shows its way to get it.
        const bool free = r.pieceCost <= 0 && datacheck::ParseAmount(r.moneyCost).value_or(0) <= 0 &&
                          datacheck::ParseAmount(r.goldCost).value_or(0) <= 0;
        // A weapon is free when its piece, money and gold costs are all zero or less; an amount
        // that does not parse counts as 0. With pieces 0, money "500" and gold "0" it has a price,
        // so a getWayNameId of 0 is left out, while any other id is still checked. For a free
        // weapon the id is added even when it is 0.
        if (free || r.getWayNameId != 0) {
            add(w + " getWayNameId", r.getWayNameId);
        }
    }
    for (const auto& r : d.weaponTypes) {
        add("WeaponTypeConfig " + std::string(engine::EnumToString(r.weaponType)), r.useDescId);
    }
    for (const auto& r : d.dailyQuests) {
        add("DailyQuestConfig " + std::to_string(r.id), r.questName);
    }
    for (const auto& r : d.achievements) {
        add("AchievementQuestConfig " + std::to_string(r.id) + " questName", r.questName);
        add("AchievementQuestConfig " + std::to_string(r.id) + " questDesc", r.questDesc);
    }
    for (const auto& r : d.mainQuests) {
        add("MainQuestConfig " + std::to_string(r.id), r.questName);
    }
    for (const auto& r : d.military) {
        add("MilitaryConfig " + std::to_string(r.id), r.nameId);
    }
    for (const auto& r : d.boxes) {
        add("TreasureBoxConfig " + std::string(engine::EnumToString(r.boxType)) + " nameId", r.nameId);
        add("TreasureBoxConfig " + std::string(engine::EnumToString(r.boxType)) + " descId", r.descId);
    }
    for (const auto& r : d.rewards) {
        // Type and value together identify a reward row, so the message gives both.
        add("RewardConfig " + std::to_string(static_cast<int>(r.type)) + "/" + r.value + " nameId", r.nameId);
        add("RewardConfig " + std::to_string(static_cast<int>(r.type)) + "/" + r.value + " descId", r.descId);
    }
    for (const auto& r : d.notifications) {
        add("NotificationInfoData " + std::to_string(r.Id) + " titleId", r.titleId);
        add("NotificationInfoData " + std::to_string(r.Id) + " tipsLangId", r.tipsLangId);
    }
    return refs;
}

TEST(DataReferences, EveryTextIdOfARowAndOfTheScreensIsInTheLanguageTable)
{
    const GameData& d = Data();
    for (const TextRef& ref : TextIdsOfRows(d)) {
        // Records a failure and goes on, so one run lists all the ids that are absent.
        EXPECT_TRUE(d.HasText(ref.id)) << ref.where << " names text " << ref.id;
    }
    // The texts that the screens, tips, countdowns and popups name by number.
    const int screenTexts[] = {1,   41,  50,  54,  64,  67,  72,  91,  100, 108, 109, 119, 122, 131, 139,
                               140, 142, 144, 145, 146, 147, 148, 149, 152, 171, 181, 182, 184, 185, 190,
                               191, 192, 195, 198, 199, 203, 204, 214, 606, 612, 615, 619, 644, 645};
    // These numbers are kept by hand. A text newly named by a screen is covered only after it is
    // added to the array.
    for (int id : screenTexts) {
        EXPECT_TRUE(d.HasText(id)) << "the screens name text " << id;
    }
}

// Stricter than the test above: there a row for the id is enough, here each language column of
// that row must also hold text.
TEST(DataReferences, EveryTextTheCodeNamesIsWrittenInEveryLanguage)
{
    const GameData& d = Data();
    // The ids the code names itself, by the names it gives them, and those of the UI framework's demo screens.
    const std::pair<const char*, int> codeTexts[] = {
        {"EnterGameProcedure::kLoadFailedTextId", EnterGameProcedure::kLoadFailedTextId},
        {"TipsCtrl::_slotFullTipsId", TipsCtrl::_slotFullTipsId},
        {"DownTimeText::kDayLabelTextId", DownTimeText::kDayLabelTextId},
        {"the demo message box", 9009},
        {"the demo message box", 9010},
        {"the demo message box", 9011},
        {"the demo tip", 9012},
    };
    for (const auto& [name, id] : codeTexts) {
        // Fetches the row itself and not just whether it exists, because its columns are read
        // below.
        const auto row = std::find_if(d.language.begin(), d.language.end(), [id](const auto& r) { return r.Id == id; });
        // The row is dereferenced next, so a missing one ends the test before the remaining texts
        // are looked at.
        ASSERT_NE(row, d.language.end()) << name << " names text " << id << ", which the language table lacks";
        // Points into the row in place of copying the strings, which holds because the language
        // table does not change during the test. A new language column needs its own entry here.
        const std::pair<const char*, const std::string*> columns[] = {
            {"Chinese", &row->Chinese},
            {"ChineseSimplified", &row->ChineseSimplified},
            {"ChineseTraditional", &row->ChineseTraditional},
            {"English", &row->English},
            {"Japanese", &row->Japanese},
            {"Korean", &row->Korean},
            {"German", &row->German},
            {"French", &row->French},
        };
        for (const auto& [column, text] : columns) {
            EXPECT_FALSE(text->empty()) << name << ": text " << id << " has no " << column;
        }
    }
}

TEST(DataReferences, StagesNameTheirChaptersWeaponsAndStageTypes)
{
    const GameData& d = Data();
    // The ids are first put into sets, so each reference below is a plain lookup.
    std::set<int> chapters;
    for (const auto& c : d.chapters) {
        chapters.insert(c.chapter);
    }
    std::set<StageType> types;
    for (const auto& t : d.stageTypes) {
        types.insert(t.type);
    }
    for (const auto& s : d.stages) {
        EXPECT_TRUE(chapters.count(s.chapter)) << "stage " << s.id << " is in chapter " << s.chapter;
        EXPECT_TRUE(types.count(s.stageType)) << "stage " << s.id;
        // Zero or less means the stage awards no weapon, so only positive ids are looked up.
        if (s.weaponId > 0) {
            EXPECT_NE(d.Weapon(s.weaponId), nullptr) << "stage " << s.id << " awards weapon " << s.weaponId;
        }
    }
    for (const auto& s : d.offerStages) {
        // For bounty stages only the stage type is checked here, not a chapter.
        EXPECT_TRUE(types.count(s.stageType)) << "bounty stage " << s.id;
    }
    std::set<int> snipeChapters;
    for (const auto& c : d.snipeChapters) {
        snipeChapters.insert(c.chapter);
    }
    for (const auto& s : d.snipeStages) {
        // Snipe stages are held against the snipe chapters alone, so a chapter number that exists
        // only in the main table does not satisfy them.
        EXPECT_TRUE(snipeChapters.count(s.chapter)) << "snipe stage " << s.id;
    }
    std::set<int> offerStages;
    for (const auto& s : d.offerStages) {
        offerStages.insert(s.id);
    }
    for (const auto& t : d.offerTasks) {
        // A bounty task must play a bounty stage. An id found only among the main stages fails.
        EXPECT_TRUE(offerStages.count(t.stageId)) << "bounty task " << t.id << " plays stage " << t.stageId;
    }
}

TEST(DataReferences, EnemyAndBossTuningNameExistingRowsAndCoverEveryStage)
{
    const GameData& d = Data();
    std::set<int> enemies;
    for (const auto& e : d.enemies) {
        enemies.insert(e.id);
    }
    std::set<int> bosses;
    for (const auto& b : d.bosses) {
        bosses.insert(b.id);
    }
    // The stages of all modes together, since enemy tuning is one table for all of them.
    const std::set<int> stageIds = d.AllStageIds();
    std::map<int, std::set<int>> tunedEnemies; // stage id -> enemies with a row there
    for (const auto& row : d.enemyStages) {
        EXPECT_TRUE(enemies.count(row.enemyId)) << "enemy tuning names enemy " << row.enemyId;
        EXPECT_TRUE(stageIds.count(row.stageId)) << "enemy tuning names stage " << row.stageId;
        // The insert reports false when the pair of stage and enemy is already there, which
        // catches a second row. The index operator creates the stage's set at its first row.
        EXPECT_TRUE(tunedEnemies[row.stageId].insert(row.enemyId).second)
            << "enemy " << row.enemyId << " is tuned twice on stage " << row.stageId;
        EXPECT_GT(row.health, 0.0f) << "enemy " << row.enemyId << " stage " << row.stageId;
        EXPECT_GT(row.attackInterval, 0.0f) << "enemy " << row.enemyId << " stage " << row.stageId;
    }
    // A spawn node may name any enemy, so every enemy is tuned on every stage of every mode.
    for (int stage : stageIds) {
        // Set equality demands the full list of enemies. With enemies 1, 2 and 3, a stage tuned
        // for 1 and 3 only fails. A stage without rows gets an empty set from the index operator
        // and fails the same way.
        EXPECT_EQ(tunedEnemies[stage], enemies) << "stage " << stage;
    }
    std::set<int> bossStagesTuned;
    for (const auto& row : d.bossStages) {
        EXPECT_TRUE(bosses.count(row.id)) << "boss tuning of stage " << row.stageId << " names boss " << row.id;
        // Keyed by the stage alone, so a stage may have one boss row only, even if a second row
        // named another boss.
        EXPECT_TRUE(bossStagesTuned.insert(row.stageId).second) << "boss stage " << row.stageId << " twice";
        EXPECT_GT(row.health, 0.0f);
    }
    // Gathered from the main and the bounty stages. Snipe stages are not looked at, so they add
    // nothing to the stages that need a boss row.
    std::set<int> bossStages;
    for (const auto& s : d.stages) {
        if (s.stageType == StageType::Boss) {
            bossStages.insert(s.id);
        }
    }
    for (const auto& s : d.offerStages) {
        if (s.stageType == StageType::Boss) {
            bossStages.insert(s.id);
        }
    }
    EXPECT_EQ(bossStagesTuned, bossStages) << "a boss row for every Boss stage, and only for them";
}

TEST(DataReferences, WeaponsHaveTheirKindsLevelsAndCompensation)
{
    const GameData& d = Data();
    std::set<WeaponType> kinds;
    for (const auto& t : d.weaponTypes) {
        kinds.insert(t.weaponType);
    }
    // Keeps the levels of each weapon in the order of the file, unsorted, because that order is
    // checked too.
    std::map<int, std::vector<int>> levels;
    for (const auto& u : d.weaponUpgrades) {
        EXPECT_NE(d.Weapon(u.id), nullptr) << "upgrade row of weapon " << u.id;
        levels[u.id].push_back(u.lv);
    }
    std::set<int> compensated;
    for (const auto& c : d.weaponCompensates) {
        EXPECT_NE(d.Weapon(c.weaponId), nullptr) << "compensation of weapon " << c.weaponId;
        compensated.insert(c.weaponId);
    }
    for (const auto& w : d.weapons) {
        EXPECT_TRUE(kinds.count(w.weaponType)) << "weapon " << w.id;
        // As long as the weapon's own list and filled with 1, 2, 3 and so on. Three rows give 1,
        // 2, 3, so rows with 1, 3, 2 or with 1, 2, 4 differ from it.
        std::vector<int> expected(levels[w.id].size());
        for (size_t i = 0; i < expected.size(); ++i) {
            expected[i] = static_cast<int>(i) + 1;
        }
        // A weapon without upgrade rows compares an empty list with an empty list, which is equal,
        // so this case needs its own check.
        EXPECT_FALSE(expected.empty()) << "weapon " << w.id << " has no levels";
        EXPECT_EQ(levels[w.id], expected) << "weapon " << w.id << ": levels from 1, in order, without gaps";
        EXPECT_TRUE(compensated.count(w.id)) << "weapon " << w.id << " has no compensation for a second copy";
    }
}

TEST(DataReferences, EveryRewardTheGameCanShowHasADisplayRow)
{
    // The reward windows, the bag and the drop-rate window look the name up by (type, value) without a fallback.
    const GameData& d = Data();
    // The key is the type's number and the value as text, matched character by character: "5" and
    // "05" would be two different rewards.
    std::set<std::pair<int, std::string>> shown;
    for (const auto& r : d.rewards) {
        // A second row with the same key would leave it open which one a lookup finds.
        EXPECT_TRUE(shown.insert({static_cast<int>(r.type), r.value}).second)
            << "reward row " << static_cast<int>(r.type) << "/" << r.value << " twice";
    }
    // Shared by the loops below. The last argument only tells the reader which table or use asked
    // for the row.
    auto expectShown = [&shown](int type, const std::string& value, const std::string& where) {
        EXPECT_TRUE(shown.count({type, value})) << where << ": no RewardConfig row for " << type << "/" << value;
    };
    for (const auto& [name, rows] : d.boxItems) {
        for (const auto& r : rows) {
            expectShown(static_cast<int>(r.type), r.value, name);
        }
    }
    for (const auto& [name, rows] : d.chestItems) {
        for (const auto& r : rows) {
            expectShown(static_cast<int>(r.type), r.value, name);
        }
    }
    // The probability tables hold rows of their own, so they are checked in addition to the item
    // tables.
    for (const auto& [name, rows] : d.probabilityTables) {
        for (const auto& r : rows) {
            expectShown(static_cast<int>(r.type), r.value, name);
        }
    }
    for (const auto& w : d.weapons) {
        // Each weapon needs two display rows, type 3 for its pieces and type 4 for the weapon
        // itself, with the weapon's id as the value. Weapon 7 needs 3/7 and 4/7, even if no box or
        // chest contains it.
        expectShown(3, std::to_string(w.id), "weapon pieces");
        expectShown(4, std::to_string(w.id), "weapon");
    }
}

TEST(DataReferences, EverySceneOfTheTablesIsListedInTheReadmeWithTheStagesItServes)
{
    const GameData& d = Data();
    const std::vector<datacheck::SceneEntry> listed = datacheck::ReadmeScenes();
    // Stops here when the list cannot be found, so that the failure is reported once and not again
    // for each scene.
    ASSERT_FALSE(listed.empty()) << "assets/README.md has no scene list";
    std::map<std::string, std::set<int>> readme;
    for (const auto& s : listed) {
        // The id -1 marks a stage number in the README that could not be read.
        EXPECT_FALSE(s.stageIds.count(-1)) << "README: unreadable stage id of " << s.name;
        // On a repeated name emplace keeps the first entry, so the comparisons below use that one.
        EXPECT_TRUE(readme.emplace(s.name, s.stageIds).second) << "README lists " << s.name << " twice";
    }
    // What the tables make each scene serve.
    std::map<std::string, std::set<int>> used;
    // Several stages may share a scene, so their ids gather in one set under the scene's name.
    for (const auto& s : d.stages) {
        used[s.sceneName].insert(s.id);
    }
    for (const auto& s : d.snipeStages) {
        used[s.sceneName].insert(s.id);
    }
    for (const auto& s : d.offerStages) {
        used[s.sceneName].insert(s.id);
    }
    for (const auto& c : d.chapters) {
        // The lobby of a chapter previews the chapter's stages.
        std::set<int>& previews = used[c.sceneName];
        // Only main stages are previewed. If chapter 2 holds stages 11 and 12, its lobby scene
        // must list both. The lobby gets its entry before this loop, so it has to be in the README
        // even when its chapter has no stage.
        for (const auto& s : d.stages) {
            if (s.chapter == c.chapter) {
                previews.insert(s.id);
            }
        }
    }
    // Compares the ids in both directions. If the tables give a scene stages 1 and 2 and the
    // README says 2 and 5, then 1 is reported as absent and 5 as too much.
    for (const auto& [name, ids] : used) {
        auto it = readme.find(name);
        if (it == readme.end()) {
            ADD_FAILURE() << "scene " << name << " is named by the tables but not listed in assets/README.md";
            // There is no list to compare with, so it goes on to the next scene after recording
            // the failure.
            continue;
        }
        for (int id : ids) {
            EXPECT_TRUE(it->second.count(id)) << "README: " << name << " does not list stage " << id;
        }
        for (int id : it->second) {
            EXPECT_TRUE(ids.count(id)) << "README: " << name << " lists stage " << id << ", which it does not serve";
        }
    }
    // The reverse of the loop above: it finds scenes that stand only in the README, which the walk
    // over the used scenes cannot see.
    for (const auto& [name, ids] : readme) {
        EXPECT_TRUE(used.count(name)) << "README lists scene " << name << ", which no row names";
    }
}

} // namespace
