// The framework demo scene run headless through the game executable with scripted input: the login view over its
// blurred backdrop, the view closed by its OK button, the orbit camera turned by a drag, and the character
// walked by the W key, each written as a screenshot.

#include "engine/base/Color32.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#ifdef TARNWOOD_EXE

namespace {

struct DemoRun
{
    int exitCode = -1;
    std::string output;
};

DemoRun RunDemo(const std::filesystem::path& dir, const std::string& shots)
{
    const std::string command = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(TARNWOOD_EXE) +
                                "' --assets '" + TARNWOOD_TEST_ASSETS + "' --data-dir '" + (dir / "data").string() +
                                "' --headless --size 540x960 --scene Scenes/MallowFrameworkDemo --input '" +
                                TARNWOOD_DEMO_INPUT + "' --frames 100 " + shots + " 2>&1";
    DemoRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof(buffer), pipe)) {
        run.output.append(buffer, n);
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

/// The sum of the colour steps between neighbouring pixels along the rows of a box: high for sharp pictures.
long Contrast(const engine::Texture2D& image, int x0, int y0, int x1, int y1)
{
    long sum = 0;
    for (int y = y0; y < y1; y += 2) {
        for (int x = x0; x + 1 < x1; ++x) {
            const engine::Color32 a(image.GetPixel(x, y));
            const engine::Color32 b(image.GetPixel(x + 1, y));
            sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        }
    }
    return sum;
}

/// How many pixels of a box differ clearly between two pictures.
int Changed(const engine::Texture2D& a, const engine::Texture2D& b, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; y += 4) {
        for (int x = x0; x < x1; x += 4) {
            const engine::Color32 p(a.GetPixel(x, y));
            const engine::Color32 q(b.GetPixel(x, y));
            n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60 ? 1 : 0;
        }
    }
    return n;
}

} // namespace

TEST(FrameworkDemoRun, TheLoginViewSitsOverABlurredBackdropAndTheOrbitCameraTurnsAndFollows)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("mallow_demo_run_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto shot = [&](const char* name) { return (dir / name).string(); };
    const DemoRun run =
        RunDemo(dir, "--screenshot 20:" + shot("login.png") + " --screenshot 35:" + shot("closed.png") +
                         " --screenshot 58:" + shot("dragged.png") + " --screenshot 100:" + shot("walked.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[Error]"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[Exception]"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("点击了OK按钮！"), std::string::npos) << "no click reached the OK button" << run.output;

    auto login = engine::Texture2D::FromFile(shot("login.png"));
    auto closed = engine::Texture2D::FromFile(shot("closed.png"));
    auto dragged = engine::Texture2D::FromFile(shot("dragged.png"));
    auto walked = engine::Texture2D::FromFile(shot("walked.png"));
    ASSERT_TRUE(login && closed && dragged && walked);

    // The panel's middle is the panel colour; above and below it the scene shows, blurred and dimmed.
    const engine::Color32 panel(login->GetPixel(120, 260));
    EXPECT_NEAR(panel.r, 0x24, 12);
    EXPECT_NEAR(panel.b, 0x4F, 12);
    const long blurred = Contrast(*login, 0, 10, 540, 200);
    const long sharp = Contrast(*closed, 0, 10, 540, 200);
    EXPECT_LT(blurred * 3, sharp) << blurred << " against " << sharp;
    const engine::Color32 backdrop(login->GetPixel(270, 120));
    EXPECT_GT(backdrop.r + backdrop.g + backdrop.b, 60) << "the backdrop shows the scene, not black";

    // The drag turned the camera round the character, who stays in the middle; walking moves the scene past it.
    EXPECT_GT(Changed(*closed, *dragged, 0, 600, 540, 960), 300);
    EXPECT_GT(Changed(*dragged, *walked, 0, 500, 540, 960), 100);
    const engine::Color32 heroBefore(closed->GetPixel(270, 420));
    const engine::Color32 heroAfter(dragged->GetPixel(270, 420));
    EXPECT_NEAR(heroBefore.b, heroAfter.b, 40) << "the orbit keeps the character in view";
    std::filesystem::remove_all(dir);
}

#endif
