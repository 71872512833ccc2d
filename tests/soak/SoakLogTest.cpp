#include "tests/soak/SoakLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Figures
{
    int64_t scene;
    int64_t pooled;
    int64_t heap;
};

std::string StatsLine(const std::string& head, int64_t frame, const Figures& f)
{
    return head + "Stats: frame " + std::to_string(frame) + ", " + std::to_string(f.scene) + " scene objects, " +
           std::to_string(f.pooled) + " pooled, 40 assets, " + std::to_string(f.heap) + " heap bytes\n";
}

// A log of cycles, each sampled by the script's stats line at Soak.input:30, with the periodic lines between.
std::string Log(const std::vector<Figures>& cycles)
{
    std::string log = "[Info] The game starts.\n";
    int64_t frame = 0;
    for (const Figures& f : cycles) {
        frame += 900;
        log += StatsLine("[Info] ", frame - 450, {f.scene * 3, f.pooled + 50, f.heap * 2}); // mid-battle
        log += StatsLine("[Info] Soak.input:30: ", frame, f);
    }
    return log;
}

TEST(SoakLog, ReadsStatsLinesAndTheScriptPlaceOfThoseAStatsLineWrote)
{
    soak::Sample s;
    ASSERT_TRUE(soak::ParseSample(
        "[Info] build/asan/soak/Soak.input:30: Stats: frame 1800, 812 scene objects, 64 pooled, 151 assets, "
        "98765432 heap bytes (frame 1800)",
        s));
    EXPECT_EQ(s.place, "build/asan/soak/Soak.input:30");
    EXPECT_EQ(s.frame, 1800);
    EXPECT_EQ(s.sceneObjects, 812);
    EXPECT_EQ(s.pooled, 64);
    EXPECT_EQ(s.assets, 151);
    EXPECT_EQ(s.heapBytes, 98765432);
    ASSERT_TRUE(soak::ParseSample("[Info] Stats: frame 900, 10 scene objects, 0 pooled, 3 assets, -1 heap bytes", s));
    EXPECT_EQ(s.place, "") << "a periodic line";
    EXPECT_EQ(s.heapBytes, -1);
    EXPECT_FALSE(soak::ParseSample("[Info] Stats: frame 900, 10 scene objects", s));
    EXPECT_FALSE(soak::ParseSample("[Info] Procedure Main -> EnterGame", s));
}

TEST(SoakLog, AFlatRunPassesWithItsFiguresSummedUp)
{
    // Up and down within 5 % of the warm-up maximum (1000), the counts back at the end of the warm-up's.
    const soak::Verdict v = soak::Judge(Log({{800, 60, 990}, {800, 64, 1000}, {800, 64, 1049}, {800, 64, 1020}}), 0);
    EXPECT_TRUE(v.Passed()) << v.Summary();
    ASSERT_EQ(v.cycles.size(), 4u) << "only the script's stats lines are cycles";
    EXPECT_EQ(v.warmUpHeap, 1000);
    EXPECT_EQ(v.laterMaxHeap, 1049);
    const std::string summary = v.Summary();
    EXPECT_NE(summary.find("4 cycles sampled"), std::string::npos) << summary;
    EXPECT_NE(summary.find("1049 1020"), std::string::npos) << summary;
    EXPECT_NE(summary.find("passed"), std::string::npos) << summary;
}

TEST(SoakLog, GrowthAndCountsThatDoNotComeBackFailNamingTheCycle)
{
    struct Case
    {
        const char* what;
        std::vector<Figures> cycles;
        const char* fault;
    };
    const Case cases[] = {
        {"heap above the margin", {{800, 64, 1000}, {800, 64, 900}, {800, 64, 1051}}, "cycle 3"},
        {"heap growing late", {{800, 64, 1000}, {800, 64, 1000}, {800, 64, 1000}, {800, 64, 1100}}, "cycle 4"},
        {"scene objects left behind", {{800, 64, 1000}, {800, 64, 1000}, {801, 64, 1000}}, "801 scene objects"},
        {"pool growing", {{800, 64, 1000}, {800, 64, 1000}, {800, 65, 1000}}, "65 pooled"},
    };
    for (const Case& c : cases) {
        const soak::Verdict v = soak::Judge(Log(c.cycles), 0);
        ASSERT_FALSE(v.Passed()) << c.what;
        EXPECT_NE(v.faults.front().find(c.fault), std::string::npos) << c.what << ": " << v.faults.front();
    }
}

TEST(SoakLog, ErrorLinesSanitizerReportsAndExitCodesFail)
{
    const std::string flat = Log({{800, 64, 1000}, {800, 64, 1000}, {800, 64, 1000}});
    struct Case
    {
        std::string extra;
        int exitCode;
        const char* fault;
    };
    const Case cases[] = {
        {"[Error] Pool: no template at 'Prefabs/X'\n", 0, "an error line"},
        {"[Exception] std::out_of_range in Update\n", 0, "an error line"},
        {"==123==ERROR: AddressSanitizer: heap-use-after-free on address 0x1\n", 1, "a sanitizer report"},
        {"==123==ERROR: LeakSanitizer: detected memory leaks\n", 23, "a sanitizer report"},
        {"battle/x.cpp:12:5: runtime error: signed integer overflow\n", 0, "a sanitizer report"},
        {"tarnwood: the input script stopped: Soak.input:12: wait ran out (frame 9)\n", 5, "an error line"},
        {"", 139, "exited with code 139"},
    };
    for (const Case& c : cases) {
        const soak::Verdict v = soak::Judge(flat + c.extra, c.exitCode);
        ASSERT_FALSE(v.Passed()) << c.extra;
        EXPECT_NE(v.faults.front().find(c.fault), std::string::npos) << v.faults.front();
    }
    const soak::Verdict clean = soak::Judge(flat + "[Warning] Cannot get time via NTP\n", 0);
    EXPECT_TRUE(clean.Passed()) << clean.Summary();
}

TEST(SoakLog, TooFewCyclesOrAnUnknownHeapCannotBeJudged)
{
    EXPECT_FALSE(soak::Judge(Log({{800, 64, 1000}, {800, 64, 1000}}), 0).Passed()) << "only the warm-up";
    EXPECT_FALSE(soak::Judge(Log({{800, 64, -1}, {800, 64, -1}, {800, 64, -1}}), 0).Passed());
    const std::string twoPlaces =
        Log({{800, 64, 1000}, {800, 64, 1000}, {800, 64, 1000}}) + StatsLine("Soak.input:31: ", 9000, {800, 64, 1000});
    EXPECT_FALSE(soak::Judge(twoPlaces, 0).Passed()) << "a cycle samples at one place";
}

} // namespace
