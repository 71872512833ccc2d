// Headless pictures from the player's first stop of one stage of every battle scene and of every stage type: the
// stage is entered from the lobby (--stage) and pictured three times over the eight seconds after its first enemy is
// out. Every picture is a drawn, lit scene (not one colour, a world area that is not uniform, its mean brightness in
// a sane band), and the wave's enemies, in their warm skins, show in the view the stop faces in at least one of them
// (from a helicopter's seat, above the gun).
// The pictures stay beside the build (stage_pictures/<id>/) to be looked at.

#include "tests/app/ScriptedRun.h"

#include "engine/base/Color32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct StageCase
{
    int id;
    const char* name; // the scene and the stage type
    /// Warm pixels that make an enemy in view: fewer from a sniper's perch, whose targets are far before the scope.
    int enemyPixels;
    /// Only warm pixels above the top of the weapon count: a helicopter's seat looks down onto the roof, so that
    /// the wave stands above the gun rather than behind it.
    bool aboveWeapon = false;
};

void PrintTo(const StageCase& stage, std::ostream* out)
{
    *out << "stage " << stage.id << " (" << stage.name << ")";
}

const StageCase kStages[] = {
    {2, "Outskirts_Normal", 30},  {16, "OldTown_Defense", 30},   {25, "Harbour_Normal", 30},
    {40, "Industry_Defense", 30}, {49, "Quarantine_Normal", 30}, {20, "Skyline_Copter", 30, true},
    {12, "Arena_Boss", 30},       {1108, "Rooftops_Snipe", 8},   {1302, "SnipeHarbour_Snipe", 8},
};

constexpr int kWidth = 540;
constexpr int kHeight = 960;
/// Rows of the world between the HUD's bottom panel and its top bars (from the bottom).
constexpr int kWorldBottom = 130;
constexpr int kWorldTop = 810;

float Luma(const engine::Color32& c)
{
    return 0.299f * static_cast<float>(c.r) + 0.587f * static_cast<float>(c.g) + 0.114f * static_cast<float>(c.b);
}

/// The enemies' red-brown skins, lit or shaded; the scenes' muted materials, the sky and the weapon's metal are not.
bool WarmSkin(const engine::Color32& c)
{
    return c.r >= 60 && c.r - c.g >= 25 && c.r - c.b >= 28 && c.g * 10 <= c.r * 7;
}

/// The top of the weapon in the lower right of the view (from the bottom).
constexpr int kWeaponTop = 370;

/// Where the enemies are looked for: the world area but for the edges (the off-screen arrows) and the weapon in the
/// lower right (its accent colour), or only above the weapon's top.
bool EnemyArea(int x, int y, bool aboveWeapon)
{
    return x >= 60 && x <= 480 && (aboveWeapon ? y >= kWeaponTop : !(x > 280 && y < kWeaponTop));
}

struct Picture
{
    int colours = 0;       // distinct colours at 4 bits a channel, whole picture
    float worldMean = 0;   // mean brightness of the world area, 0 to 255
    float worldSpread = 0; // its standard deviation
    float worldCommon = 0; // the share of its most common colour
    int warm = 0;          // warm-skin pixels in the enemy area
};

Picture Measure(const engine::Texture2D& shot, bool aboveWeapon)
{
    const std::vector<engine::Color32> pixels = shot.GetPixels32();
    std::unordered_map<int, int> all;
    std::unordered_map<int, int> world;
    double sum = 0;
    double squares = 0;
    int count = 0;
    Picture p;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const engine::Color32& c = pixels[static_cast<size_t>(y * kWidth + x)];
            const int key = (c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4);
            ++all[key];
            if (y < kWorldBottom || y >= kWorldTop) {
                continue;
            }
            ++world[key];
            const float l = Luma(c);
            sum += l;
            squares += static_cast<double>(l) * l;
            ++count;
            p.warm += EnemyArea(x, y, aboveWeapon) && WarmSkin(c) ? 1 : 0;
        }
    }
    p.colours = static_cast<int>(all.size());
    const double mean = sum / count;
    p.worldMean = static_cast<float>(mean);
    p.worldSpread = static_cast<float>(std::sqrt(std::max(0.0, squares / count - mean * mean)));
    int common = 0;
    for (const auto& [key, n] : world) {
        common = std::max(common, n);
    }
    p.worldCommon = static_cast<float>(common) / static_cast<float>(count);
    return p;
}

class StagePictures : public scriptedrun::ScriptedRun, public ::testing::WithParamInterface<StageCase>
{
protected:
    StagePictures() : ScriptedRun("stages", "stage_pictures_")
    {
        workDir_ = std::filesystem::path(TARNWOOD_BINARY_DIR) / "stage_pictures" / std::to_string(GetParam().id);
    }
};

TEST_P(StagePictures, TheFirstStopShowsALitSceneAndItsWave)
{
    const StageCase& stage = GetParam();
    std::filesystem::remove_all(workDir_);
    std::filesystem::create_directories(workDir_);
    Seed("--stage-num 10 --guides all");
    const scriptedrun::RunOutput run =
        Game("--stage " + std::to_string(stage.id) + " --frames 1500", "FirstStop.input");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[Error]"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;

    int mostWarm = 0;
    for (const char* name : {"first", "middle", "last"}) {
        SCOPED_TRACE(std::string(name) + " picture of stage " + std::to_string(stage.id));
        const auto shot = engine::Texture2D::FromFile(workDir_ / (std::string(name) + ".png"));
        ASSERT_TRUE(shot);
        ASSERT_EQ(shot->Width(), kWidth);
        ASSERT_EQ(shot->Height(), kHeight);
        const Picture p = Measure(*shot, stage.aboveWeapon);
        EXPECT_GE(p.colours, 40) << "the picture is one colour or nearly";
        EXPECT_GE(p.worldSpread, 15.0f) << "the world area is uniform";
        EXPECT_LE(p.worldCommon, 0.6f) << "one colour covers most of the world area";
        EXPECT_GE(p.worldMean, 60.0f) << "the scene is too dark";
        EXPECT_LE(p.worldMean, 200.0f) << "the scene is washed out";
        mostWarm = std::max(mostWarm, p.warm);
    }
    EXPECT_GE(mostWarm, stage.enemyPixels) << "no enemy of the first wave shows in the view of the first stop"
                                           << (stage.aboveWeapon ? " above the weapon" : "");
}

INSTANTIATE_TEST_SUITE_P(Scenes, StagePictures, ::testing::ValuesIn(kStages),
                         [](const ::testing::TestParamInfo<StageCase>& info) {
                             return std::string(info.param.name) + "_" + std::to_string(info.param.id);
                         });

} // namespace
