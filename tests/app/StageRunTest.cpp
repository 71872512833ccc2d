// Every stage of every mode played by the game executable without rendering: each id of the stage table, the
// sniper levels and the bounty stages is entered from the lobby (--stage) on a fresh player record, its scene loads
// without an error, the player starts on its path and its first wave starts. The ids are split into chunks that
// CTest runs side by side.

#include "tests/app/ScriptedRun.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kChunks = 12;
/// Frames at 1/30 s: the walk to the first fighting stop, the wave's start and a few seconds of fighting.
constexpr int kFrames = 420;

/// The ids of the three stage tables, in table order.
std::vector<int> AllStageIds()
{
    std::vector<int> ids;
    for (const char* table : {"StageConfig", "SnipeStageConfig", "OfferStageConfig"}) {
        std::ifstream in(std::string(TARNWOOD_SOURCE_DIR) + "/assets/JsonData/" + table + ".json");
        const nlohmann::json rows = nlohmann::json::parse(in, nullptr, false);
        if (!rows.is_array()) {
            ADD_FAILURE() << table << " cannot be read";
            continue;
        }
        for (const auto& row : rows) {
            ids.push_back(row.at("id").get<int>());
        }
    }
    return ids;
}

/// The lines of `output` that start with `prefix`.
std::vector<std::string> LinesStarting(const std::string& output, const std::string& prefix)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) {
            end = output.size();
        }
        if (output.compare(start, prefix.size(), prefix) == 0) {
            lines.push_back(output.substr(start, end - start));
        }
        start = end + 1;
    }
    return lines;
}

class StageRun : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() /
               ("tarnwood_stagerun_" + std::to_string(getpid()) + "_" + std::to_string(GetParam()));
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    /// A player past the tutorial entering stage `id` from the lobby, on a data folder of its own.
    scriptedrun::RunOutput Play(int id) const
    {
        const std::string data = (dir_ / std::to_string(id)).string();
        const scriptedrun::RunOutput seed =
            scriptedrun::Execute(std::string("'") + TARNWOOD_SAVESEED + "' --assets '" + TARNWOOD_GAME_ASSETS +
                                 "' --data-dir '" + data + "' --stage-num 10 --guides all");
        if (seed.exitCode != 0) {
            return seed;
        }
        return scriptedrun::Execute(std::string("env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") +
                                    TARNWOOD_EXE + "' --assets '" + TARNWOOD_GAME_ASSETS + "' --no-render --frames " +
                                    std::to_string(kFrames) + " --stage " + std::to_string(id) + " --data-dir '" +
                                    data + "' --ntp-host 127.0.0.1");
    }

    std::filesystem::path dir_;
};

TEST_P(StageRun, EachStageOfTheChunkLoadsAndStartsItsPathAndFirstWave)
{
    const std::vector<int> ids = AllStageIds();
    ASSERT_GT(ids.size(), static_cast<size_t>(kChunks));
    for (size_t i = static_cast<size_t>(GetParam()); i < ids.size(); i += kChunks) {
        const int id = ids[i];
        SCOPED_TRACE("stage " + std::to_string(id));
        const scriptedrun::RunOutput run = Play(id);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        for (const char* bad : {"[Error]", "[Exception]"}) {
            EXPECT_TRUE(LinesStarting(run.output, bad).empty()) << run.output;
        }
        const std::string id_text = std::to_string(id);
        EXPECT_NE(run.output.find("[Info] Stage " + id_text + " starts on "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("[Info] Wave 1 of "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(" of stage " + id_text + " starts: "), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("-> ExitGame"), std::string::npos) << "the battle is not left: " << run.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Chunks, StageRun, ::testing::Range(0, kChunks));

} // namespace
