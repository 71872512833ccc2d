// The command line's start time and stats period: what is read, and what is refused with a message.

#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, TheStartTimeIsAWholeUtcTimeAndTheStatsPeriodAPositiveCount)
{
    app::Options options;
    std::string error;
    ASSERT_TRUE(
        app::ParseCommandLine({"--utc-start", "2024-02-29T23:59:58Z", "--stats", "30"}, "assets", options, error))
        << error;
    ASSERT_TRUE(options.utcStart);
    EXPECT_EQ(*options.utcStart, engine::DateTime(2024, 2, 29, 23, 59, 58, engine::DateTimeKind::Utc));
    EXPECT_EQ(options.statsEvery, 30);

    const std::vector<std::vector<std::string>> refused = {
        {"--utc-start", "2023-02-29T08:00:00Z"}, // no such day
        {"--utc-start", "2026-01-05T24:00:00Z"}, // no such hour
        {"--utc-start", "2026-01-05T08:00:00"},  // not marked UTC
        {"--utc-start", "2026-01-05 08:00:00Z"},
        {"--utc-start", "2026-1-5T08:00:00Z"},
        {"--utc-start", "+026-01-05T08:00:00Z"},
        {"--utc-start"},
        {"--stats", "0"},
        {"--stats", "-5"},
        {"--stats", "ten"},
    };
    for (const std::vector<std::string>& args : refused) {
        error.clear();
        EXPECT_FALSE(app::ParseCommandLine(args, "assets", options, error)) << args.back();
        EXPECT_NE(error.find(args.front()), std::string::npos) << error;
    }
}

} // namespace
