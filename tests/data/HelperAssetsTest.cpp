// The developer panel's template, the framework helpers demo and its guide: every file the code loads by path is
// there, every text id a template names is in the language table, and every guide step names an object of the
// demo's screen and a text.

#include "tests/data/DataTestSupport.h"
#include "tests/data/TemplateJson.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using datacheck::CollectTextIds;
using datacheck::Data;
using datacheck::HasPath;
using datacheck::ReadJson;
using nlohmann::ordered_json;

} // namespace

TEST(HelperAssets, TheTemplatesOfThePanelTheDemoAndTheMaskNameOnlyExistingTexts)
{
    for (const char* file :
         {"Prefabs/UI/UIPMWindow/UIPMWindow.prefab.json", "Prefabs/Demo/Helpers/HelpersDemoScreen.prefab.json",
          "UI/MakeGuide/MakeUI_1.prefab.json"}) {
        const ordered_json root = ReadJson(file);
        ASSERT_TRUE(root.is_object()) << file;
        std::vector<std::string> ids;
        CollectTextIds(root, ids);
        EXPECT_FALSE(ids.empty()) << file;
        for (const std::string& id : ids) {
            EXPECT_TRUE(Data().HasText(std::stoi(id))) << file << " names text " << id;
        }
    }
    EXPECT_FALSE(datacheck::ReadSource("Scenes/HelpersDemo.scene.json").empty());
}

TEST(HelperAssets, EveryGuideStepOfTheDemoNamesAButtonOfItsScreenAndAText)
{
    const std::string guide = datacheck::ReadSource("GuideFile/Guide1.txt");
    ASSERT_FALSE(guide.empty());
    const ordered_json screen = ReadJson("Prefabs/Demo/Helpers/HelpersDemoScreen.prefab.json");
    std::stringstream lines(guide);
    std::string line;
    int steps = 0;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        } else if (!line.empty()) {
            ADD_FAILURE() << "guide lines end in CR LF: " << line;
        }
        if (line.empty()) {
            continue;
        }
        ++steps;
        const size_t first = line.find('@');
        const size_t second = line.find('@', first + 1);
        ASSERT_NE(second, std::string::npos) << line;
        EXPECT_TRUE(HasPath(screen, line.substr(0, first))) << line;
        EXPECT_TRUE(Data().HasText(std::stoi(line.substr(first + 1, second - first - 1)))) << line;
    }
    EXPECT_EQ(steps, 3);
}
