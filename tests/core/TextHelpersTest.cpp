#include "core/util/StringUtils.h"
#include "core/util/TimeUtils.h"
#include "core/util/ToolsUtil.h"
#include "core/util/Utils.h"

#include "engine/base/DateTime.h"
#include "engine/base/Format.h"
#include "engine/device/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct TextCase
{
    std::string what;
    std::function<std::string()> make;
    std::string expected;
};

void ExpectTexts(const std::vector<TextCase>& cases)
{
    for (const TextCase& c : cases) {
        EXPECT_EQ(c.make(), c.expected) << c.what;
    }
}

TEST(TimeUtilsTest, CountdownTexts)
{
    ExpectTexts({
        {"mm:ss 59", [] { return TimeUtils::secondsToString(59); }, "00:59"},
        {"mm:ss 3600", [] { return TimeUtils::secondsToString(3600); }, "60:00"},
        {"mm:ss 3725", [] { return TimeUtils::secondsToString(3725); }, "62:05"},
        {"hh:mm:ss 90061", [] { return TimeUtils::secondsToString2(90061); }, "25:01:01"},
        {"hh:mm:ss 0", [] { return TimeUtils::secondsToString2(0); }, "00:00:00"},
        {"d h m s 90061", [] { return TimeUtils::secondsToString3_2(90061, "d", "h", "m", "s"); }, "1d01h01m01s"},
        {"d h m s 59", [] { return TimeUtils::secondsToString3_2(59, "d", "h", "m", "s"); }, "00h00m59s"},
        {"d h m s 86400", [] { return TimeUtils::secondsToString3_2(86400, "d", "h", "m", "s"); }, "1d00h00m00s"},
        {"Chinese units", [] { return TimeUtils::secondsToString4(93784); }, "1天02时03分04秒"},
        {"minutes and seconds", [] { return TimeUtils::secondsToString1(125); }, "02分05秒"},
        {"m s", [] { return TimeUtils::secondsToString5(61); }, "01m01s"},
        {"H M S", [] { return TimeUtils::secondsToString6(3661); }, "01H:01M:01S"},
        {"largest unit seconds", [] { return TimeUtils::secondsToString3(5); }, "05秒"},
        {"largest unit minutes", [] { return TimeUtils::secondsToString3(3599); }, "59分"},
        {"largest unit hours", [] { return TimeUtils::secondsToString3(86399); }, "23时"},
        {"largest unit days", [] { return TimeUtils::secondsToString3(172800); }, "2天"},
    });
    EXPECT_EQ(TimeUtils::SecondsToDay(int64_t{172800}), 2);
}

class UtcPlusEight : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        saved_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "Asia/Shanghai", 1);
        tzset();
    }
    void TearDown() override
    {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
        engine::Clock::ClearOverride();
        TimeUtils::timeAdjustValue = 0.0;
    }
    std::optional<std::string> saved_;
};

TEST_F(UtcPlusEight, EpochSecondsAndDateTexts)
{
    // 2024-03-05 06:07:08 UTC is 14:07:08 in UTC+8.
    const int64_t unix = 1709618828;
    engine::Clock::SetUtcNowOverride([] { return engine::DateTime(2024, 3, 5, 6, 7, 8, engine::DateTimeKind::Utc); });
    EXPECT_EQ(TimeUtils::getNowTicket(), unix);
    EXPECT_EQ(TimeUtils::getNowTicketMs(), unix * 1000);
    EXPECT_EQ(TimeUtils::ToString(static_cast<int>(unix)), "2024-03-05 14:07");
    EXPECT_EQ(TimeUtils::toStringMMdd(static_cast<int>(unix)), "03/05");
    EXPECT_EQ(TimeUtils::toStringHHmm(static_cast<int>(unix)), "14:07");
    EXPECT_EQ(TimeUtils::getDateFormat(static_cast<int>(unix)), "3月5日");
    EXPECT_EQ(TimeUtils::ConvertLongDateTime(TimeUtils::GetDateTime(unix)), unix);
    EXPECT_EQ(TimeUtils::GetTime("1709618828"), TimeUtils::GetDateTime(unix));
    EXPECT_EQ(TimeUtils::ConvertLongUtcDateTime(TimeUtils::GetUtcTime(unix)), unix);
    int yr, mm, dd, hh, mi, ss, dow;
    TimeUtils::split(static_cast<uint32_t>(unix), yr, mm, dd, hh, mi, ss, dow);
    EXPECT_EQ(std::vector<int>({yr, mm, dd, hh, mi, ss, dow}), std::vector<int>({2024, 3, 5, 14, 7, 8, 2}));

    TimeUtils::AdjustTimeValue((unix + 100) * 1000);
    EXPECT_EQ(TimeUtils::getNowTicket(), unix + 100);
    TimeUtils::timeAdjustValue = 0.0;

    ExpectTexts({
        {"offline", [] { return TimeUtils::secondsToTips(0); }, "离线"},
        {"just now", [=] { return TimeUtils::secondsToTips(static_cast<int>(unix - 60)); }, "刚刚"},
        {"minutes", [=] { return TimeUtils::secondsToTips(static_cast<int>(unix - 3600)); }, "60分钟前"},
        {"hours", [=] { return TimeUtils::secondsToTips(static_cast<int>(unix - 7201)); }, "2小时前"},
        {"days", [=] { return TimeUtils::secondsToTips(static_cast<int>(unix - 86401 * 3)); }, "3天前"},
        {"months", [=] { return TimeUtils::secondsToTips(static_cast<int>(unix - 2592001 * 2)); }, "2个月前"},
        {"years", [=] { return TimeUtils::secondsToTips(static_cast<int>(unix - 31536001)); }, "1年前"},
    });
    EXPECT_THROW(TimeUtils::GetTime("soon"), engine::FormatException);
}

TEST(ToolsUtilTest, NameClippingCountsIdeographsTwice)
{
    ExpectTexts({
        {"four ideographs at 6", [] { return ToolsUtil::GetSubString("一二三四", 6); }, "一二三.."},
        {"six letters at 6", [] { return ToolsUtil::GetSubString("Player", 6); }, "Player"},
        {"seven letters at 6", [] { return ToolsUtil::GetSubString("Players", 6); }, "Player.."},
        {"mixed", [] { return ToolsUtil::GetSubString("ab一二c", 5); }, "ab一.."},
        {"empty", [] { return ToolsUtil::GetSubString("", 6); }, ""},
        {"kana counts one", [] { return ToolsUtil::GetSubString("あいうえおか", 6); }, "あいうえおか"},
    });
    EXPECT_EQ(ToolsUtil::GetIndexInStringFirstNumble("lv12"), 2);
    EXPECT_EQ(ToolsUtil::GetIndexInStringFirstNumble("none"), 0);
    EXPECT_EQ(ToolsUtil::GetIndexInStringFirstNumble("一a7"), 2);
}

TEST(StringUtilsTest, TextHelpers)
{
    std::string error = "unset";
    ExpectTexts({
        {"join",
         [] {
             return StringUtils::GetList2String({"a", "b", "c"}, "-");
         },
         "a-b-c"},
        {"values",
         [] {
             return StringUtils::GetArrayValueStr({{3, 30}, {1, 10}});
         },
         "30,10"},
        {"last comma", [] { return StringUtils::DelLastComma("a,b,"); }, "a,b"},
        {"last char absent", [] { return StringUtils::DelLastChar("abc", ";"); }, "abc"},
        {"full width", [] { return StringUtils::ToSBC("A 1"); }, "Ａ\u3000１"},
        {"half width", [] { return StringUtils::ToDBC("Ａ\u3000１"); }, "A 1"},
        {"clean", [] { return StringUtils::GetCleanStyle("12-34-56", "-"); }, "123456"},
        {"new style", [&] { return StringUtils::GetNewStyle("123456", "12-34-56", "-", error); }, "12-34-56"},
        {"sql", [] { return StringUtils::SqlSafeString("it's \"x\"", false); }, "it&#39;s &#34;x&#34;"},
        {"sql removed", [] { return StringUtils::SqlSafeString("it's \"x\"", true); }, "its x"},
        {"clip even", [] { return StringUtils::ClipString("abcdef", 4); }, "abcde"},
        {"clip odd", [] { return StringUtils::ClipString("abcdef", 5); }, "abcde…"},
        {"html", [] { return StringUtils::HtmlToTxt("<p class=\"a\">Hi&nbsp;<b>there</b></p><script>x()</script>"); },
         "Hithere"},
    });
    EXPECT_EQ(error, "");
    EXPECT_EQ(StringUtils::GetNewStyle("123", "12-34", "-", error), "");
    EXPECT_EQ(error, "样式格式的长度与输入的字符长度不符，请重新输入");
    EXPECT_EQ(StringUtils::GetString2List("A,,b,C", U',', true), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(StringUtils::GetString2Array("a;b,c", ";,"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(StringUtils::SplitMulti("a1b22c", "[0-9]+"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(StringUtils::StrLength("a?一"), 5);
    EXPECT_EQ(StringUtils::StrToId("42"), 42);
    EXPECT_EQ(StringUtils::StrToId("4x"), 0);
    EXPECT_THROW(StringUtils::StrToId("99999999999"), engine::OverflowException);
    EXPECT_TRUE(StringUtils::IsNullOrEmpty(std::any()));
    EXPECT_TRUE(StringUtils::IsNullOrEmpty(std::any(std::string("  "))));
    EXPECT_FALSE(StringUtils::IsNullOrEmpty(std::any(3)));
    EXPECT_TRUE(StringUtils::IsNullOrEmpty(std::string(" ")));
}

TEST(StringUtilsTest, TheRegularExpressionHelpersTakeTextsOfAnyLength)
{
    constexpr size_t kLong = 2 * 1024 * 1024;
    const std::string letters(kLong, 'a');
    const std::string digits(kLong, '7');
    std::string pairs;
    for (size_t i = 0; i < kLong / 2; ++i) {
        pairs += "a1";
    }
    EXPECT_EQ(StringUtils::HtmlToTxt("<p class=\"x\">" + letters + "</p>"), letters);
    EXPECT_EQ(StringUtils::HtmlToTxt("<script>" + letters + "</script>ok"), "ok");
    EXPECT_EQ(StringUtils::HtmlToTxt("<!--" + letters + "\nok"), "ok");
    EXPECT_EQ(StringUtils::HtmlToTxt("\n" + std::string(kLong, ' ') + "ok"), "ok");
    EXPECT_TRUE(StringUtils::IsNumberId(digits));
    EXPECT_FALSE(StringUtils::IsNumberId(digits + "x"));
    EXPECT_TRUE(Utils::IsInteger(digits));
    EXPECT_TRUE(StringUtils::QuickValidate("^[ab]+$", letters));
    EXPECT_TRUE(StringUtils::QuickValidate("^(a|b)*$", std::string(200000, 'b')));
    EXPECT_EQ(StringUtils::SplitMulti(pairs, "[0-9]+").size(), kLong / 2 + 1);
    EXPECT_EQ(StringUtils::SplitMulti(letters, "(b)").size(), 1u);

    // Groups come along in a split, texts are UTF-8, and a pattern that does not compile says so.
    EXPECT_EQ(StringUtils::SplitMulti("a-b_c", "([-_])"), (std::vector<std::string>{"a", "-", "b", "_", "c"}));
    EXPECT_EQ(StringUtils::SplitMulti("商店,背包", ","), (std::vector<std::string>{"商店", "背包"}));
    EXPECT_TRUE(StringUtils::QuickValidate("^.{2}$", "商店"));
    EXPECT_EQ(StringUtils::HtmlToTxt("<b>\xff\xfe</b>"), "\xff\xfe") << "a text that is not UTF-8 is read as bytes";
    EXPECT_THROW(StringUtils::QuickValidate("(", "a"), std::invalid_argument);
}

TEST(UtilsTest, ColoursLinesAndFiles)
{
    EXPECT_EQ(Utils::ColorToHex(engine::Color(1, 1, 1, 1)), "FFFFFFFF");
    EXPECT_EQ(Utils::ColorToHex(engine::Color(0.5f, 0, 0, 1)), "800000FF");
    const engine::Color red = Utils::HexToColor("FF0000");
    EXPECT_EQ(red, engine::Color(1, 0, 0, 1));
    EXPECT_THROW(Utils::HexToColor("GG0000"), engine::FormatException);
    EXPECT_THROW(Utils::HexToColor("FFF"), std::out_of_range);
    EXPECT_EQ(Utils::Color32ToInt(engine::Color32(1, 2, 3, 4)), 0x04010203);
    EXPECT_TRUE(Utils::IsInteger("007"));
    EXPECT_FALSE(Utils::IsInteger("000"));

    engine::Vector3 result(9, 9, 9);
    EXPECT_FALSE(Utils::IsLineCross(result, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}));
    EXPECT_EQ(result, engine::Vector3::zero);
    EXPECT_TRUE(Utils::IsLineCross(result, {0, 0, 0}, {1, 0, 0}, {3, -1, 0}, {0, 1, 0}));
    EXPECT_NEAR(result.x, 3.0f, 1e-5);
    EXPECT_NEAR(result.y, 0.0f, 1e-5);

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("core_utils_test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Utils::CreateDir(dir.string());
    EXPECT_TRUE(Utils::IsDirectoryExist(dir.string()));
    std::ofstream(dir / "a.txt") << "x";
    std::ofstream(dir / "b.log") << "x";
    const std::vector<std::string> files = Utils::GetAllFileFullNameInDir(dir.string(), "*.txt");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(Utils::IsFileExistByPath(files[0]));
    EXPECT_FALSE(Utils::IsFileExistByPath(dir.string()));
    const std::filesystem::path saved = engine::Paths::PersistentDataPath();
    engine::Paths::SetPersistentDataPath(dir);
    EXPECT_EQ(Utils::GetDefaultFilePath(), dir.string() + "/");
    EXPECT_TRUE(Utils::IsFileExistInDefaultPath("a.txt"));
    EXPECT_FALSE(Utils::IsFileExistInDefaultPath("../core_utils_test/a.txt"));
    engine::Paths::SetPersistentDataPath(saved);
    std::filesystem::remove_all(dir);
}

} // namespace
