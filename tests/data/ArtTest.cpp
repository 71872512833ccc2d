// The sprites, templates, controllers and scenes that the tables name, checked as they land: what is not in the
// build yet is listed in the test output and fails nothing (the art comes with later work, see assets/README.md).
// The sprites that have landed, and the window art the screens' templates name, must be in the build.

#include "tests/data/DataTestSupport.h"

#include "platform/assets/ACPath.h"
#include "platform/assets/PrefabPath.h"
#include "platform/assets/TexturePath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Tarnwood;
using datacheck::BuildAssets;
using datacheck::Data;
using datacheck::GameData;

// Compares the art that the data tables name with the files among the build's assets. The rows are
// turned into sets of paths without extensions, and an extension is added only when a file is
// looked up, where one match out of the given list is enough. One test prints how much of each set
// is there and fails only on empty tables or on names that could not be one path segment. The
// other demands both the picture and its description for the window art and for the table sprites
// not marked as still to come.
bool Exists(const std::filesystem::path& root, const std::string& path, const std::vector<std::string>& extensions)
{
    for (const std::string& ext : extensions) {
        if (std::filesystem::exists(root / (path + ext))) {
            return true;
        }
    }
    return false;
}

// Type 1 is a coin and 2 a prop; any other number is taken as a weapon. The value ends the file
// name, so type 1 with "3" gives the icon folder, the coin part and then 3.
std::string RewardIcon(int type, const std::string& value)
{
    const std::string part = type == 1   ? TexturePath::rewardCoin.str()
                             : type == 2 ? TexturePath::rewardProp.str()
                                         : TexturePath::rewardWeapon.str();
    return TexturePath::rewardIconPath + part + value;
}

// Sets are used because rows may share a picture: each path is then checked and counted once, and
// the report lists them in a fixed order.
struct Expected
{
    std::set<std::string> sprites;
    std::set<std::string> templates;
    std::set<std::string> controllers;
};

// Builds each path by the prefix constants plus a row's value. A new kind of art has to be added
// here, or neither test will notice that it is missing.
Expected NamedByTheTables(const GameData& d)
{
    Expected e;
    for (const auto& w : d.weapons) {
        const std::string id = std::to_string(w.id);
        // One weapon id stands for five pictures, one under each prefix. The list holds pointers
        // so that the constants are not copied.
        for (const PathText* prefix :
             {&TexturePath::weaponPath, &TexturePath::weaponBigIconPath, &TexturePath::weaponTopIconPath,
              &TexturePath::weaponMainIconPath, &TexturePath::weaponGameIconPath}) {
            e.sprites.insert(*prefix + id);
        }
        // Each weapon needs two templates of the same name, the second in the UIWeapon folder,
        // besides its bullet's template.
        e.templates.insert(PrefabPath::weaponPath + "Weapon_" + w.resourceName);
        e.templates.insert(PrefabPath::weaponPath + "UIWeapon/Weapon_" + w.resourceName);
        e.templates.insert(PrefabPath::bulletPath + w.bulletPrefab);
        e.controllers.insert(ACPath::gamePlayerACName + w.resourceName);
        e.controllers.insert(ACPath::viewPlayerACName + w.resourceName);
        e.sprites.insert(RewardIcon(3, id));
    }
    e.sprites.insert(TexturePath::weaponRootPath + "bowArrowIcon");
    e.sprites.insert(TexturePath::weaponRootPath + "bulletIcon");
    // The ranges of coins, props and backgrounds are written out here and do not come from the
    // tables, so they have to be raised by hand when a higher number comes into use.
    for (int coin = 1; coin <= 8; ++coin) {
        e.sprites.insert(RewardIcon(1, std::to_string(coin)));
    }
    for (int prop = 1; prop <= 2; ++prop) {
        e.sprites.insert(RewardIcon(2, std::to_string(prop)));
    }
    for (int type = 1; type <= 4; ++type) {
        e.sprites.insert(TexturePath::rewardBgPath + std::to_string(type));
    }
    for (const char* coin : {"money", "gold"}) {
        e.sprites.insert(TexturePath::coinTypePath + coin);
    }
    // The row is called e2 because e is already the result being filled.
    for (const auto& e2 : d.enemies) {
        e.templates.insert(PrefabPath::enemyPath + e2.prefabName);
    }
    for (const auto& b : d.bosses) {
        e.templates.insert(PrefabPath::bossPath + b.prefabName);
    }
    for (const auto& s : d.stages) {
        e.sprites.insert(TexturePath::lvIconPath + std::to_string(s.id));
    }
    for (const auto& c : d.chapters) {
        e.sprites.insert(TexturePath::chapter + std::to_string(c.chapter));
    }
    for (const auto& c : d.snipeChapters) {
        e.sprites.insert(TexturePath::chapterIconPath + std::to_string(c.chapter));
    }
    for (const char* type : {"Normal", "Snipe", "Defense", "Boss", "Copter"}) {
        e.sprites.insert(TexturePath::stageType + type);
    }
    // A rank names two pictures: one is built from its level, the other is the row's own
    // background name.
    for (const auto& m : d.military) {
        e.sprites.insert(TexturePath::military + "military_" + std::to_string(m.lv));
        e.sprites.insert(TexturePath::military + m.titleBg);
    }
    for (const auto& r : d.rankingRewards) {
        e.sprites.insert(TexturePath::rank + r.bg);
    }
    for (int i = 1; i <= 5; ++i) {
        e.sprites.insert(TexturePath::rank + "itemBg_" + std::to_string(i));
    }
    for (int i = 1; i <= 3; ++i) {
        e.sprites.insert(TexturePath::rank + "minci_" + std::to_string(i));
    }
    // The lambda holds the result by reference, so each call adds straight to the set returned at
    // the end.
    auto task = [&e](const std::string& icon) { e.sprites.insert(TexturePath::taskPath + icon); };
    for (const auto& q : d.dailyQuests) {
        task(q.icon);
    }
    for (const auto& q : d.achievements) {
        task(q.icon);
    }
    for (const auto& q : d.mainQuests) {
        task(q.icon);
    }
    for (int i = 1; i <= 4; ++i) {
        task("iconBg_" + std::to_string(i));
    }
    // Only grand days add a chest picture, chosen by the number of chests; the other days add
    // nothing here.
    for (const auto& s : d.signIn) {
        if (s.isGrand) {
            e.sprites.insert(TexturePath::rewardIconPath + TexturePath::rewardChestNum + std::to_string(s.chestNum));
        }
    }
    return e;
}

/// Sprites the tables name whose art has not landed yet: reported above, not yet required.
bool StillToCome(const std::string& path)
{
    // Each entry excuses a whole group of pictures from the strict test. Removing an entry once
    // its art has landed makes that group required. The chest icons in the reward folder have no
    // entry of their own here.
    for (const std::string& prefix :
         {TexturePath::weaponBigIconPath.str(), TexturePath::rewardIconPath + TexturePath::rewardCoin,
          TexturePath::rewardIconPath + TexturePath::rewardProp,
          TexturePath::rewardIconPath + TexturePath::rewardWeapon, TexturePath::rewardBgPath.str()}) {
        // A search limited to position 0 is a test for how the path begins, so a prefix further
        // inside the path does not count.
        if (path.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

/// Window art that no table names: the weapon screens' type toggles and attribute bars, the lucky wheel.
std::set<std::string> WindowArt()
{
    std::set<std::string> art;
    for (const char* type : {"Handgun", "Musket", "Sniper", "MachineGun"}) {
        art.insert(TexturePath::weaponRootPath + "typeIcon_" + type);
    }
    for (const char* piece : {"track", "now", "next"}) {
        art.insert(TexturePath::weaponRootPath + "attrBar_" + piece);
    }
    for (const char* piece : {"wheel", "pointer", "slotMask"}) {
        // These pieces have no constant, so their folder is written out here and has to be changed
        // along with it.
        art.insert(std::string("Textures/UITrunWindow/") + piece);
    }
    return art;
}

// Prints one line for each kind and never fails. A path counts as present when a file with any one
// of the extensions exists.
void Report(const char* kind, const std::set<std::string>& expected, const std::filesystem::path& root,
            const std::vector<std::string>& extensions)
{
    std::vector<std::string> missing;
    for (const std::string& path : expected) {
        if (!Exists(root, path, extensions)) {
            missing.push_back(path);
        }
    }
    // The number present is the total less the missing: with 20 expected and 8 missing it prints
    // "12 of 20".
    std::cout << "[ art ] " << kind << ": " << (expected.size() - missing.size()) << " of " << expected.size()
              << " in the build";
    if (!missing.empty()) {
        std::cout << "; not yet:";
        // At most six missing paths are named, to keep the line short; with 8 missing, six are
        // printed and the dots stand for the other two.
        for (size_t i = 0; i < missing.size() && i < 6; ++i) {
            std::cout << " " << missing[i];
        }
        if (missing.size() > 6) {
            std::cout << " ...";
        }
    }
    std::cout << "\n";
}

TEST(Art, WhatTheTablesNameIsReportedAsItLands)
{
    const GameData& d = Data();
    const Expected e = NamedByTheTables(d);
    // Without this, tables that loaded empty would report nothing missing and the test would pass.
    ASSERT_FALSE(e.sprites.empty());
    // One of the three files is enough here, so a picture without its description is counted as
    // present, although the strict test below would refuse it.
    Report("sprites", e.sprites, BuildAssets(), {".sprite.json", ".png", ".jpg"});
    Report("templates", e.templates, BuildAssets(), {".prefab.json"});
    Report("animation controllers", e.controllers, BuildAssets(), {".overrideController.json", ".controller.json"});
    std::set<std::string> scenes;
    // The scene names come from the readme's list and not from the table rows.
    for (const auto& s : datacheck::ReadmeScenes()) {
        scenes.insert("Scenes/" + s.name);
    }
    Report("scenes", scenes, BuildAssets(), {".scene.json"});
    // Every name the rows build a path from is one path segment: a slash or a dot would leave its folder.
    auto segment = [](const std::string& where, const std::string& name) {
        // An empty name fails as well, since the path would then end at its folder or prefix. A
        // name such as "Rifle_2" passes, while "a/b", "a.b" and "a b" do not.
        EXPECT_TRUE(!name.empty() && name.find_first_of("/\\.: ") == std::string::npos)
            << where << ": '" << name << "'";
    };
    for (const auto& w : d.weapons) {
        segment("weapon " + std::to_string(w.id) + " resourceName", w.resourceName);
        segment("weapon " + std::to_string(w.id) + " bulletPrefab", w.bulletPrefab);
        segment("weapon " + std::to_string(w.id) + " createName", w.createName);
    }
    for (const auto& x : d.enemies) {
        segment("enemy " + std::to_string(x.id), x.prefabName);
    }
    for (const auto& b : d.bosses) {
        segment("boss " + std::to_string(b.id), b.prefabName);
    }
    for (const auto& m : d.military) {
        segment("military " + std::to_string(m.id), m.titleBg);
    }
    for (const auto& r : d.rankingRewards) {
        segment("ranking reward " + std::to_string(r.ranking), r.bg);
    }
    // These name other tables and not art, but they are held to the same rule for names.
    for (const auto& b : d.boxes) {
        segment("box item table", b.itemConfig);
        segment("box rate table", b.probabilityConfig);
    }
    for (const auto& c : d.chests) {
        segment("chest item table", c.itemConfig);
        segment("chest rate table", c.probabilityConfig);
    }
}

TEST(Art, TheDrawnSpritesAreInTheBuild)
{
    // The window art comes first and without a filter, so it is required in full.
    std::set<std::string> required = WindowArt();
    for (const std::string& path : NamedByTheTables(Data()).sprites) {
        if (!StillToCome(path)) {
            required.insert(path);
        }
    }
    for (const std::string& path : required) {
        // The two lookups are separate on purpose: a single call with both extensions would be
        // content with either file. A failed expectation does not end the loop, so one run names
        // every missing sprite.
        EXPECT_TRUE(Exists(BuildAssets(), path, {".png"}) && Exists(BuildAssets(), path, {".sprite.json"}))
            << path << " (.png and .sprite.json) is not in the build's assets";
    }
}

} // namespace
