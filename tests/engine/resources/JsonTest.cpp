#include "engine/resources/Json.h"
#include "engine/base/AnimationCurve.h"
#include "engine/base/Color.h"
#include "engine/base/EnumNames.h"
#include "engine/base/JsonNesting.h"
#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/base/Vector3.h"

#include <gtest/gtest.h>

namespace {

enum class Mode
{
    Normal = 0,
    Snipe = 1,
    BountyQuest = 2,
};
ENGINE_ENUM_NAMES(Mode, Normal, Snipe, BountyQuest)

struct Reward
{
    int type = 1;
    std::string value = "0,0";
    ENGINE_FIELDS(Reward, type, value)
};

struct Row
{
    int id = 0;
    float speed = 1.5f;
    std::string name = "none";
    Mode mode = Mode::Normal;
    bool hard = false;
    std::vector<int> waves;
    engine::Vector3 spawn;
    engine::Color tint = engine::Color::white;
    std::vector<Reward> rewards;
    engine::OrderedMap<std::string, int> counts;
    engine::AnimationCurve curve;
    engine::DateTime stamp;
    ENGINE_FIELDS(Row, id, speed, name, mode, hard, waves, spawn, tint, rewards, counts, curve, stamp)
};

} // namespace

TEST(JsonTest, MissingKeysKeepDefaultsUnknownKeysAreIgnoredAndEnumsReadByNameOrNumber)
{
    const char* text = R"({"id": 7, "mode": "Snipe", "waves": [3, 4], "spawn": [1, 2, 3], "tint": "#FF000080",
        "rewards": [{"type": 3}], "counts": {"z": 1, "a": 2}, "extra": {"deep": [1]},
        "curve": {"keys": [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1},
                           {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}]}})";
    Row row;
    ASSERT_TRUE(engine::json::FromJsonText(text, row, "row"));
    EXPECT_EQ(row.id, 7);
    EXPECT_FLOAT_EQ(row.speed, 1.5f);
    EXPECT_EQ(row.name, "none");
    EXPECT_EQ(row.mode, Mode::Snipe);
    EXPECT_EQ(row.waves, (std::vector<int>{3, 4}));
    EXPECT_FLOAT_EQ(row.spawn.z, 3.0f);
    EXPECT_NEAR(row.tint.a, 128.0f / 255.0f, 1e-3f);
    ASSERT_EQ(row.rewards.size(), 1u);
    EXPECT_EQ(row.rewards[0].type, 3);
    EXPECT_EQ(row.rewards[0].value, "0,0");
    EXPECT_EQ(row.counts.Keys(), (std::vector<std::string>{"z", "a"}));
    EXPECT_NEAR(row.curve.Evaluate(0.5f), 0.5f, 1e-4f);

    Row byNumber;
    ASSERT_TRUE(engine::json::FromJsonText(R"({"mode": 2})", byNumber, "row"));
    EXPECT_EQ(byNumber.mode, Mode::BountyQuest);
}

TEST(JsonTest, RoundTripKeepsEveryFieldAndTheOrderOfMaps)
{
    Row row;
    row.id = 3;
    row.name = "中文 text";
    row.mode = Mode::BountyQuest;
    row.counts.Set("b", 2);
    row.counts.Set("a", 1);
    row.stamp = engine::DateTime(2026, 12, 27, 10, 30, 0);
    row.rewards.push_back({4, "1.5,3"});
    std::string text = engine::json::ToJsonText(row);
    Row back;
    ASSERT_TRUE(engine::json::FromJsonText(text, back, "row"));
    EXPECT_EQ(back.name, row.name);
    EXPECT_EQ(back.mode, Mode::BountyQuest);
    EXPECT_EQ(back.counts.Keys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(back.stamp.Ticks(), row.stamp.Ticks());
    EXPECT_EQ(back.rewards[0].value, "1.5,3");
    EXPECT_NE(text.find("\"mode\":2"), std::string::npos) << "enumerations are saved as numbers";
}

TEST(JsonTest, BadValuesAreReportedWithTheirPathAndLeaveTheField)
{
    struct Case
    {
        const char* text;
        const char* fragment;
    } cases[] = {
        {R"({"id": "x"})", "id: expected an integer"},
        {R"({"waves": [1, "two"]})", "waves[1]: expected an integer"},
        {R"({"rewards": [{"type": 1.5}]})", "rewards[0].type"},
        {R"({"mode": "Hard"})", "mode: unknown value 'Hard'"},
        {R"({"id": 99999999999})", "id: number out of range"},
        {R"({"spawn": [1, 2]})", "spawn: expected a 3D vector"},
        {R"({"id": 1,)", "row: "},
        {R"({"speed": 1e400})", "row: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        Row row;
        EXPECT_FALSE(engine::json::FromJsonText(c.text, row, "row")) << c.text;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.fragment)) << c.text;
        EXPECT_EQ(row.id, 0);
    }
}

TEST(JsonTest, NestingBeyondTheBoundIsAnErrorNamingTheSourceNotACrash)
{
    const auto nested = [](int depth, const std::string& open, const std::string& close) {
        std::string text;
        for (int i = 0; i < depth; ++i) {
            text += open;
        }
        for (int i = 0; i < depth; ++i) {
            text += close;
        }
        return text;
    };
    {
        engine::json::Document doc;
        EXPECT_TRUE(doc.Parse(nested(engine::kMaxJsonDepth, "[", "]")));
    }
    struct Case
    {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"one level too deep", nested(engine::kMaxJsonDepth + 1, "[", "]")},
        {"a table row deep inside", "[{\"waves\": " + nested(100000, "[", "]") + "}]"},
        {"objects", nested(300000, "{\"a\":", "}")},
        {"unclosed", std::string(100000, '[')},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        std::vector<Row> rows;
        EXPECT_FALSE(engine::json::FromJsonText(c.text, rows, "JsonData/Deep")) << c.what;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "JsonData/Deep: parse error at line 1, column ")) << c.what;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "deeper than 256 levels")) << c.what;
    }
    // Brackets inside texts are no nesting.
    Row row;
    EXPECT_TRUE(engine::json::FromJsonText(R"({"name": ")" + std::string(1000, '[') + R"(\" {"})", row, "row"));
    EXPECT_EQ(row.name.size(), 1003u);
}

TEST(JsonTest, ASyntaxErrorQuotesTheOffendingBytesEscaped)
{
    // An invalid literal made of bytes that are no UTF-8, the lead byte of a character cut off, and a string whose
    // well-formed characters are quoted as they are.
    const char* texts[] = {"{\"id\": \xff\xfe}", "{\"id\": \xc3\xa9}", "{\"name\": \"日本\x01\"}"};
    engine::LogCapture log;
    for (const char* text : texts) {
        Row row;
        EXPECT_FALSE(engine::json::FromJsonText(text, row, "JsonData/Bytes")) << text;
    }
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 3u);
    for (const auto& entry : log.Entries()) {
        EXPECT_TRUE(engine::IsValidUtf8(entry.text)) << entry.text;
        EXPECT_NE(entry.text.find("JsonData/Bytes: "), std::string::npos) << entry.text;
    }
    EXPECT_NE(log.Entries()[0].text.find(": \\xFF'"), std::string::npos) << log.Entries()[0].text;
    EXPECT_NE(log.Entries()[1].text.find("\\xC3"), std::string::npos) << log.Entries()[1].text;
    EXPECT_NE(log.Entries()[2].text.find("日本"), std::string::npos) << log.Entries()[2].text;
}
