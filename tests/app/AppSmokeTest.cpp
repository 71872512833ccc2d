// The game executable run headless: the demo scene is drawn and written as screenshots, without a display; the
// game itself starts from the launcher scene, makes and reloads its save, and stops cleanly on broken data.

#include "engine/render/Texture2D.h"
#include "game/player/PlayerSave.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// Each test starts the built game as a child process through a shell and judges it from outside:
// by its exit code, its merged output, the screenshots it wrote and the save it left. RunGame
// turns an argument string into a RunResult, and the AppSmoke fixture gives every test an empty
// folder for data, scripts and pictures. The line and colour helpers reduce output and pixels to
// something that can be compared. Where a test runs the game twice, both runs share one data
// folder, so their order matters: the second starts from what the first left.
struct RunResult
{
    int exitCode = -1;
    std::string output;
};

/// Runs the game with `arguments` in the environment changed by `environment` (as env(1) takes it).
RunResult RunGame(const std::string& arguments,
                  const std::string& environment = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy")
{
    // The shell parses this string. The two built-in paths stand in single quotes, but `arguments`
    // is pasted as it is, so a caller quotes its own paths. The redirection merges stderr into
    // stdout, so messages on either stream reach the result.
    std::string command =
        "env " + environment + " '" + TARNWOOD_EXE + "' --assets '" + TARNWOOD_GAME_ASSETS + "' " + arguments + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        // Leaves the exit code at -1 and the output empty, which no check for code 0, 2 or 3
        // accepts.
        return result;
    }
    char buffer[512];
    // Reads until the game closes its end of the pipe. Calling pclose sooner would cut the output
    // short and could end the game with a broken pipe on its next write. A chunk is not
    // terminated, hence the append with its length.
    while (size_t n = fread(buffer, 1, sizeof(buffer), pipe)) {
        result.output.append(buffer, n);
    }
    int status = pclose(pipe);
    // pclose gives a wait status, not an exit code: the game's 3 has to be taken out with
    // WEXITSTATUS, which has a meaning only when WIFEXITED holds.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The folder lives as long as one test. GoogleTest calls TearDown after a failed ASSERT as well,
// so no picture survives a failure; that is why the checks print the run's whole output.
class AppSmoke : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test's name keep test processes that run side by side out of each
        // other's folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("tarnwood_smoke_" + std::to_string(getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A killed run leaves its folder behind, and process ids come round again. An old
        // player.esl in it would turn a first run into a second one.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Only joins the path and creates nothing, so a test can also name a file that must stay
    // absent.
    std::string File(const std::string& name) const { return (dir_ / name).string(); }
    /// A run of the rendering demo scene (the build list starts the game itself), keeping its data in the test's
    /// folder.
    RunResult RunDemo(const std::string& arguments) const
    {
        // Two calls in one test get the same data folder. The scene option comes first and the
        // test's own options follow.
        return RunGame("--scene Scenes/Demo --data-dir '" + File("demo-data") + "' " + arguments);
    }

    std::filesystem::path dir_;
};

/// The lines of an output that `keep` accepts.
template <class Keep> std::vector<std::string> LinesWhere(const std::string& output, Keep keep)
{
    std::vector<std::string> kept;
    size_t start = 0;
    // Splits at each newline: "a\n\nb" gives "a", an empty line and "b". The start ends up one
    // past the size after an unterminated last line, and exactly at the size after a terminated
    // one, so a final newline adds no empty line.
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) {
            end = output.size();
        }
        std::string line = output.substr(start, end - start);
        if (keep(line)) {
            kept.push_back(std::move(line));
        }
        start = end + 1;
    }
    return kept;
}

/// The lines of an output that are not the game's own ("[Level] ..." log lines and "tarnwood: ..." messages):
/// what libraries printed by themselves.
std::vector<std::string> ForeignLines(const std::string& output)
{
    return LinesWhere(output, [](const std::string& line) {
        // rfind with position 0 tests the prefix only, without searching the rest of the line. Any
        // line that opens with a bracket passes as a log line, whatever stands inside the
        // brackets.
        return !line.empty() && line.front() != '[' && line.rfind("tarnwood: ", 0) != 0;
    });
}

/// The error lines of an output, but for a new player's first stage, which the lobby starts by itself: its battle
/// scene is not in this build yet, so its load fails and the flow comes back to the lobby.
std::vector<std::string> ErrorLines(const std::string& output)
{
    return LinesWhere(output, [](const std::string& line) {
        return line.rfind("[Error]", 0) == 0 && line.find("'Battle_Outskirts'") == std::string::npos;
    });
}

// Counts without overlap, since each search resumes behind the last match: "aa" occurs twice in
// "aaaa". `part` must not be empty, or the position would never advance and the loop would not
// end.
size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// The spread between the strongest and the weakest channel in 8-bit steps, with alpha left out: a
// pure grey gives 0, and the demo's navy of 20, 27, 45 gives 45 - 20 = 25.
int Saturation(const engine::Color& c)
{
    engine::Color32 b(c);
    return std::max({b.r, b.g, b.b}) - std::min({b.r, b.g, b.b});
}

} // namespace

TEST_F(AppSmoke, AHeadlessRunDrawsTheDemoSceneIntoItsScreenshot)
{
    // The screenshot is asked for at frame 10 of 10, so the last frame of a run must still be
    // written.
    RunResult run = RunDemo("--headless --frames 10 --screenshot 10:" + File("shot.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[Error]"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;
    auto shot = engine::Texture2D::FromFile(File("shot.png"));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 540);
    EXPECT_EQ(shot->Height(), 960);
    // The sky of the demo is the lobby's navy; the middle holds many colours (models, texture, sparks).
    EXPECT_EQ(engine::Color32(shot->GetPixel(4, 955)), engine::Color32(20, 27, 45, 255));
    std::set<uint32_t> colours;
    // Every fourth pixel of the middle band: 140 rows of 135 samples, 18900 in all. Each colour is
    // packed into one integer without its alpha, so 20, 27, 45 becomes 0x141B2D and the set counts
    // distinct colours. An empty scene would give one, far from the 200 asked for.
    for (int y = 200; y < 760; y += 4) {
        for (int x = 0; x < 540; x += 4) {
            engine::Color32 c(shot->GetPixel(x, y));
            colours.insert((uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b);
        }
    }
    EXPECT_GT(colours.size(), 200u);
}

TEST_F(AppSmoke, ScreenshotsFollowTheSizeAndTheFramesAsked)
{
    // The third screenshot lies beyond the last frame, 9 against 4. Such a request must not fail
    // the run: the exit code stays 0, no file appears, and the output names the picture that was
    // not taken.
    RunResult run = RunDemo("--headless --size 200x300 --frames 4 --screenshot 2:" + File("a.png") +
                            " --screenshot 4:" + File("b.png") + " --screenshot 9:" + File("never.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const char* name : {"a.png", "b.png"}) {
        auto shot = engine::Texture2D::FromFile(File(name));
        ASSERT_TRUE(shot) << name;
        EXPECT_EQ(shot->Width(), 200);
        EXPECT_EQ(shot->Height(), 300);
    }
    EXPECT_FALSE(std::filesystem::exists(File("never.png")));
    EXPECT_NE(run.output.find("never.png"), std::string::npos) << run.output;
}

TEST_F(AppSmoke, WithoutRenderingTheScreenIsOnlyTheCamerasClear)
{
    // Without rendering a screenshot is still written. The centre pixel, in the band where the
    // first test finds its many colours, must then hold the bare clear colour.
    RunResult run = RunDemo("--no-render --frames 3 --screenshot 3:" + File("null.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto shot = engine::Texture2D::FromFile(File("null.png"));
    ASSERT_TRUE(shot);
    EXPECT_EQ(engine::Color32(shot->GetPixel(270, 480)), engine::Color32(20, 27, 45, 255));
}

#if TARNWOOD_HAS_INPUT
TEST_F(AppSmoke, AScriptedKeySwitchesTheDemoGrade)
{
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game reads it. Each line starts with its frame: the key goes down at 2 and
    // up at 3, which leaves frames before the picture at 6. The line with # is a remark.
    std::ofstream(File("keys.txt")) << "# toggle the colour grade\n2 key down T\n3 key up T\n";
    RunResult plain = RunDemo("--headless --frames 6 --screenshot 6:" + File("plain.png"));
    RunResult graded =
        RunDemo("--headless --frames 6 --input " + File("keys.txt") + " --screenshot 6:" + File("graded.png"));
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    ASSERT_EQ(graded.exitCode, 0) << graded.output;
    auto a = engine::Texture2D::FromFile(File("plain.png"));
    auto b = engine::Texture2D::FromFile(File("graded.png"));
    ASSERT_TRUE(a && b);
    // The ground below the models: blue-grey without the grade, nearly grey with it.
    EXPECT_GT(Saturation(a->GetPixel(270, 60)), 3 * Saturation(b->GetPixel(270, 60)) + 10);
}
#endif

#if TARNWOOD_HAS_INPUT
TEST_F(AppSmoke, TheDeveloperPanelOpensOverTheLobbyAndItsScriptedPressesReachTheSave)
{
    const std::filesystem::path data = dir_ / "data";
    std::filesystem::create_directories(data);
    const std::string arguments = "--headless --frames 150 --data-dir '" + data.string() + "' --ntp-host 127.0.0.1";
    // This run makes the save that serves as the baseline. The panel's run then continues on the
    // same file, so the differences between the two records come from the second run alone.
    RunResult plain = RunGame(arguments);
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    EXPECT_EQ(plain.output.find("developer panel"), std::string::npos) << "no panel without the option";
    Tarnwood::Player before;
    {
        // The inner scope destroys this save object before the second game run works on the same
        // file.
        Tarnwood::PlayerSave first(data / "player.esl");
        ASSERT_TRUE(first.Open());
        ASSERT_TRUE(first.Load(before));
    }

    // The script presses the panel's buttons by frame and position, so a change in the panel's
    // layout has to be followed in DevPanel.input. The picture at frame 135 is taken while the
    // panel is open.
    RunResult run = RunGame(arguments + " --dev-panel --input '" + TARNWOOD_SOURCE_DIR +
                            "/tests/app/DevPanel.input' --screenshot 135:" + File("panel.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("The developer panel is ready."), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[Error]"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;
    // The script also enters a text that is no number. It has to be refused with this message, and
    // the saved factor must still be 1.0 at the end of the test.
    EXPECT_NE(run.output.find("is not a number; the enemy-count factor stays 1."), std::string::npos) << run.output;
    Tarnwood::PlayerSave save(data / "player.esl");
    ASSERT_TRUE(save.Open());
    Tarnwood::Player after;
    ASSERT_TRUE(save.Load(after));
    using Tarnwood::CoinType;
    using Tarnwood::PropType;
    // Each expected count is the baseline plus the panel's grant, so the check does not depend on
    // what a new player starts with.
    EXPECT_EQ(after.coinCountDic[CoinType::money], before.coinCountDic[CoinType::money] + Foundation::Long2(2000000));
    EXPECT_EQ(after.coinCountDic[CoinType::gold], before.coinCountDic[CoinType::gold] + Foundation::Long2(1000000));
    EXPECT_EQ(after.propCountDic[PropType::grenade], before.propCountDic[PropType::grenade] + Foundation::Long2(50));
    EXPECT_EQ(after.propCountDic[PropType::treat], before.propCountDic[PropType::treat] + Foundation::Long2(50));
    // Without this check an empty collection would skip the loop below and the test would pass
    // with no weapon piece granted.
    EXPECT_GT(after.weaponsPiece.Count(), 0u);
    for (const auto& [id, pieces] : after.weaponsPiece) {
        // A weapon missing from the baseline had 0 pieces and must now have exactly 1; one that
        // had 2 must have 3.
        const int had = before.weaponsPiece.ContainsKey(id) ? before.weaponsPiece[id] : 0;
        EXPECT_EQ(pieces, had + 1) << "weapon " << id;
    }
    EXPECT_GT(after.currentStageNum, 1) << "every stage unlocked";
    EXPECT_TRUE(after.pm_enableInfiniteBullet);
    EXPECT_TRUE(after.pm_enableLockHP);
    EXPECT_TRUE(after.pm_closeUI);
    EXPECT_EQ(after.pm_zombieNumMulti, 1.0f);
    auto shot = engine::Texture2D::FromFile(File("panel.png"));
    // Both pixels are from the same picture, so the check needs no fixed colour for the title bar
    // or the backdrop.
    ASSERT_TRUE(shot);
    // The panel's title bar stands over the lobby's backdrop.
    EXPECT_NE(engine::Color32(shot->GetPixel(270, 770)), engine::Color32(shot->GetPixel(270, 900)));
}

TEST_F(AppSmoke, TheHelpersDemoPlaysItsScriptFromTheGuideToTheJoystick)
{
    // The first picture falls inside the guide and the second on the last frame, after the script
    // has ended the guide.
    RunResult run =
        RunGame("--scene Scenes/HelpersDemo --headless --frames 110 --data-dir '" + File("data") + "' --input '" +
                TARNWOOD_SOURCE_DIR + "/tests/app/HelpersDemo.input' --screenshot 14:" + File("guide.png") +
                " --screenshot 110:" + File("after.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[Error]"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;
    auto guide = engine::Texture2D::FromFile(File("guide.png"));
    auto after = engine::Texture2D::FromFile(File("after.png"));
    ASSERT_TRUE(guide && after);
    auto brightness = [](const engine::Color& c) { return c.r + c.g + c.b; };
    // Under the guide's mask only the Crowd button is lit; once the guide is over the Throw button is too.
    EXPECT_GT(brightness(guide->GetPixel(320, 247)), brightness(guide->GetPixel(320, 160)) + 0.5f);
    EXPECT_GT(brightness(after->GetPixel(320, 160)), brightness(guide->GetPixel(320, 160)) + 0.2f);
}
#endif

TEST_F(AppSmoke, TheGameMakesItsSaveOnAFirstRunReachesTheLobbyAndLoadsTheSaveOnTheNext)
{
    const std::filesystem::path data = dir_ / "data";
    std::filesystem::create_directories(data);
    // 127.0.0.1 answers no time request: the clock falls back on the device's time without touching the network.
    const std::string arguments = "--no-render --frames 300 --data-dir '" + data.string() + "' --ntp-host 127.0.0.1";

    // The order of the two runs is the test: the first finds an empty folder and must create the
    // record, the second must load it and not create another.
    RunResult first = RunGame(arguments);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(data / "player.esl")) << first.output;
    EXPECT_NE(first.output.find("Created a new player record."), std::string::npos) << first.output;
    // The 300 frames have to be enough for the flow to leave the launcher and reach the lobby,
    // since the run ends at that count whatever state the game is in.
    EXPECT_NE(first.output.find("Procedure Launch -> Main"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("NTP is using device time."), std::string::npos) << first.output;
    EXPECT_EQ(first.output.find("The game stops"), std::string::npos) << first.output;
    EXPECT_EQ(first.output.find("[Exception]"), std::string::npos) << first.output;

    RunResult second = RunGame(arguments);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("Loaded the player record."), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find("Created a new player record."), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("Procedure Launch -> Main"), std::string::npos) << second.output;
}

TEST_F(AppSmoke, ScriptedRunsWithoutASoundCardAreQuiet)
{
    // No audio driver asked for: a run without rendering, from an empty folder, twice (a new save, then a loaded
    // one), mixes into the null output and writes no error and nothing of the libraries'.
    const std::filesystem::path data = dir_ / "data";
    std::filesystem::create_directories(data);
    const std::string arguments = "--no-render --frames 300 --data-dir '" + data.string() + "' --ntp-host 127.0.0.1";
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // env removes SDL_AUDIODRIVER even when the caller's shell has set it, so the run really
        // starts with no driver named. The removal has to stand before the assignments, as env
        // reads its options first.
        const RunResult result = RunGame(arguments, "-u SDL_AUDIODRIVER SDL_VIDEODRIVER=offscreen");
        ASSERT_EQ(result.exitCode, 0) << result.output;
        // Comparing with an empty list, and not just a count, makes a failure print the offending
        // lines themselves.
        EXPECT_EQ(ErrorLines(result.output), std::vector<std::string>{}) << result.output;
        EXPECT_EQ(result.output.find("[Exception]"), std::string::npos) << result.output;
        EXPECT_EQ(result.output.find("Audio: "), std::string::npos) << result.output;
        EXPECT_EQ(ForeignLines(result.output), std::vector<std::string>{}) << result.output;
    }
}

TEST_F(AppSmoke, AWindowedRunWithoutASoundDeviceWarnsOnceAndTheLibrariesStayQuiet)
{
    // A window on an explicitly asked driver, and no audio driver asked for: the sound device is tried.
    const RunResult result = RunGame("--frames 5 --data-dir '" + File("data") + "' --ntp-host 127.0.0.1",
                                     "-u SDL_AUDIODRIVER SDL_VIDEODRIVER=offscreen");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // At most one, and not exactly one: the test has to hold both on a machine with a sound
    // device, where no warning is due, and on one without.
    EXPECT_LE(CountOf(result.output, "Audio: "), 1u) << result.output;
    EXPECT_EQ(ForeignLines(result.output), std::vector<std::string>{}) << result.output;
}

TEST_F(AppSmoke, WithoutADisplayAWindowedRunSaysSoInOneLineAndFails)
{
    const RunResult result =
        RunGame("--frames 5 --data-dir '" + File("data") + "'",
                "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR SDL_AUDIODRIVER=dummy");
    EXPECT_NE(result.exitCode, 0) << result.output;
    // Counts newlines over both output streams, so a library's own complaint beside the game's
    // message fails the test. An empty output fails it too, which rules out a game that never
    // started.
    EXPECT_EQ(CountOf(result.output, "\n"), 1u) << result.output;
    EXPECT_NE(result.output.find("no display found"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("--headless renders off-screen"), std::string::npos) << result.output;
}

TEST_F(AppSmoke, ABrokenTableStopsTheGameWithOneClearMessageAndNoSave)
{
    const std::filesystem::path assets = dir_ / "assets";
    const std::filesystem::path data = dir_ / "data";
    // The test spoils a private copy, so the assets used by the other tests stay whole.
    std::filesystem::copy(TARNWOOD_GAME_ASSETS, assets, std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(data);
    // Opening with trunc empties the copied table, and the temporary stream closes at the end of
    // the statement, so the game finds only this text.
    std::ofstream(assets / "JsonData" / "StageConfig.json", std::ios::trunc) << "{ not a table";

    // RunGame has already passed the real assets folder. The second `--assets` comes later on the
    // command line and has to win, or the game would load the whole table and run normally.
    RunResult run = RunGame("--assets '" + assets.string() + "' --no-render --frames 60 --data-dir '" + data.string() +
                            "' --ntp-host 127.0.0.1");
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_NE(run.output.find("tarnwood: cannot load the game data: JsonData/StageConfig: "), std::string::npos)
        << run.output;
    // The data folder was made beforehand, so a missing folder cannot be the reason why no save
    // exists.
    EXPECT_FALSE(std::filesystem::exists(data / "player.esl"));
}

TEST_F(AppSmoke, AMissingAssetsFolderIsAClearError)
{
    // Builds its own command, so that the absent folder is the only `--assets` given. Nothing
    // creates "none" in the test's fresh folder. The code 2 for a missing folder is distinct from
    // the 3 for a table that cannot be read.
    std::string command =
        std::string("'") + TARNWOOD_EXE + "' --no-render --frames 1 --assets '" + File("none") + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    char buffer[512];
    std::string output;
    while (size_t n = fread(buffer, 1, sizeof(buffer), pipe)) {
        output.append(buffer, n);
    }
    int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(output.find("does not exist"), std::string::npos) << output;
}

TEST_F(AppSmoke, TheBattleViewDemoDrawsTheScopeAndTheHitOverlayWithoutAnError)
{
    // The scene plays by itself, without an input file, so the frames 150 and 212 are tied to its
    // own timing: a change there moves the moments at which the scope and the hit can be seen.
    RunResult run = RunGame("--scene Scenes/BattleViewDemo --data-dir '" + File("data") +
                            "' --headless --frames 212 --screenshot 150:" + File("scope.png") +
                            " --screenshot 212:" + File("hit.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[Error]"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;
    auto scope = engine::Texture2D::FromFile(File("scope.png"));
    auto hit = engine::Texture2D::FromFile(File("hit.png"));
    ASSERT_TRUE(scope && hit);
    // The scope's frame covers the screen's top; its window shows the scene.
    const engine::Color32 frame(scope->GetPixel(10, 950));
    // The channel sums run from 0 to 765. Under 40 means nearly black, about 13 a channel, while
    // the scene in the window has to exceed 200.
    EXPECT_LT(frame.r + frame.g + frame.b, 40);
    const engine::Color32 window(scope->GetPixel(270, 600));
    EXPECT_GT(window.r + window.g + window.b, 200);
    // The hit overlay reddens the screen's edge.
    const engine::Color32 edge(hit->GetPixel(4, 480));
    EXPECT_GT(edge.r, edge.g + 60);
}

TEST_F(AppSmoke, AStageEnteredFromTheLobbyPutsThePlayerAtItsFirstStopToTurnAimAndFire)
{
    const std::string data = File("data");
    // The pictures at 105 and 130 stand on either side of the script's drag, so they show the same
    // stop before and after the turn.
    RunResult run =
        RunGame("--headless --size 540x960 --data-dir '" + data + "' --stage 1 --input '" + TARNWOOD_SOURCE_DIR +
                "/tests/app/Stage1.input' --frames 160 --screenshot 105:" + File("stop.png") +
                " --screenshot 130:" + File("drawn.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[Error]"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;
    auto stop = engine::Texture2D::FromFile(File("stop.png"));
    auto drawn = engine::Texture2D::FromFile(File("drawn.png"));
    ASSERT_TRUE(stop && drawn);
    // The weapon in the lower right is dark metal; the drag turned the street under the crosshair.
    const engine::Color32 gun(stop->GetPixel(400, 80));
    EXPECT_LT(gun.r + gun.g + gun.b, 150);
    int changed = 0;
    // A grid of 10 rows by 14 columns gives 140 samples, of which at least 41 must differ. That is
    // too many for a small moving object, while plain patches of street may keep their colour.
    for (int y = 500; y < 700; y += 20) {
        for (int x = 20; x < 300; x += 20) {
            changed += engine::Color32(stop->GetPixel(x, y)) != engine::Color32(drawn->GetPixel(x, y)) ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 40) << "the view turned";

    // Runs on the data folder that the first run left, and `--stage 6` names the stage to enter
    // directly.
    RunResult sniper =
        RunGame("--headless --size 540x960 --data-dir '" + data + "' --stage 6 --input '" + TARNWOOD_SOURCE_DIR +
                "/tests/app/Stage6.input' --frames 140 --screenshot 135:" + File("scope.png"));
    ASSERT_EQ(sniper.exitCode, 0) << sniper.output;
    EXPECT_EQ(sniper.output.find("[Error]"), std::string::npos) << sniper.output;
    auto scope = engine::Texture2D::FromFile(File("scope.png"));
    ASSERT_TRUE(scope);
    const engine::Color32 frame(scope->GetPixel(10, 950));
    EXPECT_LT(frame.r + frame.g + frame.b, 40) << "the scope's frame covers the screen's edge";
}

TEST_F(AppSmoke, AFirstRunShowsTheLoadingPageWhileTheLobbyLoads)
{
    const std::filesystem::path data = dir_ / "data";
    std::filesystem::create_directories(data);
    // The run lasts only 12 frames, and the picture at frame 8 has to fall before the lobby
    // replaces the loading page.
    RunResult run = RunGame("--headless --data-dir '" + data.string() + "' --ntp-host 127.0.0.1 --frames 12 " +
                            "--screenshot 8:" + File("loading.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[Error]"), std::string::npos) << run.output;
    auto shot = engine::Texture2D::FromFile(File("loading.png"));
    ASSERT_TRUE(shot);
    // The page's amber title and emblem over its navy backdrop.
    int amber = 0;
    // Samples every second pixel of the upper half, 240 rows by 270 columns. More than 500 of
    // these 64800 must be amber, under one in a hundred, which the lettering and the emblem can
    // fill but a few stray pixels cannot.
    for (int y = 480; y < 960; y += 2) {
        for (int x = 0; x < 540; x += 2) {
            engine::Color32 c(shot->GetPixel(x, y));
            amber += c.r > 200 && c.g > 130 && c.g < 200 && c.b < 90 ? 1 : 0;
        }
    }
    EXPECT_GT(amber, 500);
    EXPECT_EQ(engine::Color32(shot->GetPixel(4, 4)).b > 40, true) << "the backdrop is navy, not black";
}

TEST_F(AppSmoke, TheSharedScreensShowcasePlaysItsScriptWithoutAnError)
{
    const std::string script = std::string(TARNWOOD_SOURCE_DIR) + "/tests/screens/SharedScreensDemo.input";
    RunResult run =
        RunGame("--headless --scene Scenes/SharedScreensDemo --input '" + script +
                "' --frames 390 --screenshot 90:" + File("rewards.png") + " --screenshot 245:" + File("chest.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[Error]"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;
    // The game logs this text when a reward window goes away without its claim, so a script that
    // misses a button is noticed even though the run ends without an error.
    EXPECT_EQ(run.output.find("left the screen unclaimed"), std::string::npos) << "every reward window was claimed";
    // These pictures are only checked for being written at the default width; their content is not
    // compared.
    for (const char* name : {"rewards.png", "chest.png"}) {
        auto shot = engine::Texture2D::FromFile(File(name));
        ASSERT_TRUE(shot) << name;
        EXPECT_EQ(shot->Width(), 540);
    }
}
