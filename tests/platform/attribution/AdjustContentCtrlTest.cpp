#include "platform/attribution/AdjustContentCtrl.h"

#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Runtime.h"
#include "platform/sdk/PlatformFactory.h"
#include "tests/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

using Foundation::AdjustContentCtrl;
using Foundation::AdjustContentType;

namespace {

class AdjustContentCtrlTest : public ::testing::Test
{
protected:
    AdjustContentCtrlTest() { engine::Resources::SetRoot(assets_.Path()); }
    ~AdjustContentCtrlTest() override
    {
        AdjustContentCtrl::Release();
        engine::Resources::Clear();
        engine::Resources::SetRoot(std::string(TARNWOOD_SOURCE_DIR) + "/assets");
    }
    void Table(const std::string& json)
    {
        platform_test::WriteFile(assets_.Path() / "JsonData/AdjustContentData.json", json);
        engine::Resources::Clear();
    }

    platform_test::TempFolder assets_;
    engine::Runtime runtime_;
};

const char* const kTable = R"([
  {"Id": 1, "Type": 2, "Parameter1": 10, "Parameter2": 0, "IOSToken": "ios1", "AndroidToken": "pass10"},
  {"Id": 2, "Type": 2, "Parameter1": 10, "Parameter2": 0, "IOSToken": "ios2", "AndroidToken": "second"},
  {"Id": 3, "Type": 1, "Parameter1": 0, "Parameter2": 0, "IOSToken": "ios3", "AndroidToken": ""},
  {"Id": 4, "Type": 9, "Parameter1": 1, "Parameter2": 2, "IOSToken": "", "AndroidToken": "other"}
])";

} // namespace

TEST_F(AdjustContentCtrlTest, TokensAreLookedUpByTypeAndParametersFirstRowFirst)
{
    Table(kTable);
    AdjustContentCtrl& ctrl = AdjustContentCtrl::Instance();
    ctrl.Init();
    struct Case
    {
        AdjustContentType type;
        int p1;
        int p2;
        std::optional<std::string> token;
    } cases[] = {
        {AdjustContentType::PassLevel, 10, 0, "pass10"},    {AdjustContentType::PassLevel, 11, 0, ""},
        {AdjustContentType::SecondDayLogin, 0, 0, ""},      {AdjustContentType::FirstDayWatchAd, 0, 0, std::nullopt},
        {static_cast<AdjustContentType>(9), 1, 2, "other"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ctrl.GetToken(c.type, c.p1, c.p2), c.token) << static_cast<int>(c.type) << " " << c.p1;
    }
    ctrl.Init();
    EXPECT_EQ(ctrl.GetToken(AdjustContentType::PassLevel, 10, 0), "pass10") << "read twice: still the first match";
}

TEST_F(AdjustContentCtrlTest, OnlyNonEmptyTokensReachTheBridge)
{
    Table(kTable);
    AdjustContentCtrl& ctrl = AdjustContentCtrl::Instance();
    ctrl.Init();
    PlatformFactory::Instance().initSDK(); // makes the Java object, as the launcher does
    engine::LogCapture log;
    ctrl.Check(AdjustContentType::SecondDayLogin, 0, 0, false);
    ctrl.Check(AdjustContentType::FirstDayWatchAd, 0, 0, false);
    ctrl.Check(AdjustContentType::PassLevel, 11, 0, false);
    EXPECT_TRUE(log.Entries().empty()) << "nothing sent";
    ctrl.Check(AdjustContentType::PassLevel, 10, 0, true);
    const auto lines = log.Texts(engine::LogLevel::Info);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line == "com.qv.GamePlayer.QvAdjustEvent(\"pass10\", true)";
    })) << "the desktop stand-in of the Java object logs the call";
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 0u);
}

TEST_F(AdjustContentCtrlTest, AnEmptyTableHasNoRowsAndAMissingOneRaises)
{
    // The game's own table has no rows in this build.
    engine::Resources::SetRoot(std::string(TARNWOOD_SOURCE_DIR) + "/assets");
    AdjustContentCtrl::Instance().Init();
    EXPECT_TRUE(AdjustContentCtrl::Instance().Rows().empty());
    EXPECT_EQ(AdjustContentCtrl::Instance().GetToken(AdjustContentType::PassLevel, 1, 0), std::nullopt);
    AdjustContentCtrl::Release();

    engine::Resources::SetRoot(assets_.Path());
    engine::Resources::Clear();
    EXPECT_THROW(AdjustContentCtrl::Instance().Init(), std::runtime_error);
}
