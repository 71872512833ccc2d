/*
 * Runs the static capture forms of ScreenShot inside a small engine runtime and checks the
 * picture, path and file each one hands back. A test calls Start, launches a capture as a
 * coroutine on host_, then steps frames, because the coroutine makes progress only while the
 * runtime steps. Results come back through callbacks into local variables, which are asserted
 * after the frames have run. The screen size, data folder and ImageScale are process-wide state,
 * so Start sets up the first two and TearDown puts all three back for the next test.
 */
#include "platform/capture/ScreenShot.h"

#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/device/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessGl.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "tests/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

using Image = std::shared_ptr<engine::Texture2D>;

// A runtime drawing on OpenGL over a surfaceless context, with one camera clearing to orange.
class ScreenShotTest : public ::testing::Test
{
protected:
    // Builds the whole scene in dependency order: screen size and folders first, then the runtime,
    // then rendering, then the objects that live in the runtime. An ASSERT failing in here only
    // returns from Start, not from the test that called it, so camera_ and host_ would still be
    // null afterwards. Passing false for withRenderer leaves out the GL context and the device but
    // still creates the camera.
    void Start(int width, int height, bool withRenderer = true)
    {
        engine::Screen::Reset();
        engine::Screen::SetSize(width, height);
        engine::Resources::SetRoot(std::string(TARNWOOD_SOURCE_DIR) + "/assets");
        engine::Paths::SetPersistentDataPath(data_.Path());
        runtime_ = std::make_unique<engine::Runtime>();
        if (withRenderer) {
            std::string error;
            context_ = engine::HeadlessGlContext::Create(error);
            ASSERT_TRUE(context_) << error;
            auto device = context_->CreateDevice(error);
            ASSERT_TRUE(device) << error;
            engine::SetupRendering(*runtime_, std::move(device));
        }
        camera_ = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
        camera_->SetBackgroundColor(engine::Color(1.0f, 0.5f, 0.0f, 1.0f));
        host_ = engine::GameObject::Create("Host")->AddComponent<engine::Behaviour>();
    }
    void TearDown() override
    {
        // The runtime goes first because it was given a device made from context_; the context has
        // to outlive whatever still draws with it.
        runtime_.reset();
        context_.reset();
        engine::Screen::Reset();
        engine::Paths::SetPersistentDataPath({});
        ScreenShot::ImageScale = {1.0f, 1.0f};
    }
    void Frames(int count) { runtime_->StepFrames(count, 1.0f / 30.0f); }
    fs::path DataFile(const std::string& name) const { return data_.Path() / name; }

    platform_test::TempFolder data_;
    std::unique_ptr<engine::HeadlessGlContext> context_;
    std::unique_ptr<engine::Runtime> runtime_;
    engine::Camera* camera_ = nullptr;
    engine::Behaviour* host_ = nullptr;
};

// Compares just the first magic.size() characters. Bytes shorter than the magic compare unequal,
// so an empty or truncated file gives false and no exception.
bool StartsWith(const std::string& bytes, std::string_view magic)
{
    return bytes.compare(0, magic.size(), magic) == 0;
}

} // namespace

TEST_F(ScreenShotTest, ReadPixelsWritesTheScreenAsJpegAndReplacesItsFile)
{
    Start(64, 96);
    // Both rounds use the same file name. The background turns blue at the end of a round, so the
    // second picture differs from the first and a stale image or file would be noticed.
    for (int round = 0; round < 2; ++round) {
        std::string path;
        Image image;
        host_->StartCoroutine(ScreenShot::CaptureByReadPixels([&](const std::string& p, Image i) {
            path = p;
            image = std::move(i);
        }));
        // One frame is enough: the callback has to have come by the end of the frame in which the
        // screen was drawn.
        Frames(1);
        ASSERT_TRUE(image) << "called back after the frame was drawn";
        EXPECT_EQ(path, DataFile("LastScreenShot.jpg").string());
        EXPECT_EQ(image->Width(), 64);
        EXPECT_EQ(image->Height(), 96);
        EXPECT_EQ(image->Format(), engine::TextureFormat::ARGB32);
        const engine::Color32 pixel = image->GetPixels32()[0];
        // The orange green channel is 0.5, and 0.5 × 255 = 127.5, which may round either way on
        // the GPU; hence the tolerance of 2 on green, while the channels at 0 or 255 must match
        // exactly.
        const engine::Color32 wanted = round == 0 ? engine::Color32(255, 128, 0, 255) : engine::Color32(0, 0, 255, 255);
        EXPECT_EQ(pixel.r, wanted.r);
        EXPECT_NEAR(pixel.g, wanted.g, 2);
        EXPECT_EQ(pixel.b, wanted.b);
        EXPECT_EQ(pixel.a, 255);
        EXPECT_TRUE(StartsWith(platform_test::ReadFileText(path), "\xFF\xD8")) << "JPEG data";
        camera_->SetBackgroundColor(engine::Color(0.0f, 0.0f, 1.0f, 1.0f));
    }
    // Counting by prefix also catches a leftover under a similar name, such as a numbered copy,
    // which a check for the one exact name would miss.
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(data_.Path())) {
        files += entry.path().filename().string().starts_with("LastScreenShot") ? 1 : 0;
    }
    EXPECT_EQ(files, 1u);
    const auto second = engine::Texture2D::FromFile(DataFile("LastScreenShot.jpg"));
    ASSERT_TRUE(second);
    // JPEG is lossy, so blue is compared with a threshold. The first picture had blue 0, which
    // leaves no doubt about which of the two is stored.
    EXPECT_GT(second->GetPixels32()[0].b, 200) << "the file holds the second picture";
}

TEST_F(ScreenShotTest, CameraFormsUseTheImageScaleAndWritePng)
{
    Start(1080, 1920);
    // The scale applies per axis to the screen size: 1080 × 0.5 = 540 and 1920 × 0.5 = 960.
    ScreenShot::ImageScale = {0.5f, 0.5f};
    Image image;
    // This overload takes the save path as its last argument; an empty one means the picture is
    // delivered in memory only.
    host_->StartCoroutine(ScreenShot::CaptureByCamera(
        camera_, [&](Image i) { image = std::move(i); }, ""));
    Frames(1);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), 540);
    EXPECT_EQ(image->Height(), 960);
    EXPECT_EQ(image->Format(), engine::TextureFormat::RGB24);
    EXPECT_FALSE(fs::exists(DataFile("LastScreenShot.png"))) << "no file without a save path";

    // Unequal factors show that width and height are scaled separately: 1080 × 0.1 = 108 and 1920
    // × 0.05 = 96. This overload takes no path and reports the default file it wrote.
    ScreenShot::ImageScale = {0.1f, 0.05f};
    std::string path;
    host_->StartCoroutine(ScreenShot::CaptureByCamera(camera_, [&](const std::string& p, Image i) {
        path = p;
        image = std::move(i);
    }));
    Frames(1);
    EXPECT_EQ(path, DataFile("LastScreenShot.png").string());
    EXPECT_EQ(image->Width(), 108);
    EXPECT_EQ(image->Height(), 96);
    EXPECT_TRUE(StartsWith(platform_test::ReadFileText(path), "\x89PNG")) << "PNG data under the png name";
}

TEST_F(ScreenShotTest, TheEngineFormAnswersWithThePathOrTimesOutInRealTime)
{
    Start(32, 48);
    // The hour is chosen so that adding eight hours crosses midnight: 16:30:05 on the 9th becomes
    // 00:30:05 on the 10th. A conversion that shifted the hour but not the date would fail.
    engine::Clock::SetUtcNowOverride([] { return engine::DateTime(2024, 3, 9, 16, 30, 5, engine::DateTimeKind::Utc); });
    engine::LogCapture log;
    std::optional<std::string> answer;
    host_->StartCoroutine(ScreenShot::CaptureByEngine("", [&](const std::string& text) { answer = text; }));
    Frames(3);
    // Cleared before the first ASSERT, since a failing ASSERT leaves the test at once and TearDown
    // does not touch the clock.
    engine::Clock::ClearOverride();
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, DataFile("2024-03-10 00-30-05.png").string()) << "inside the data folder, in UTC+8";
    EXPECT_TRUE(fs::exists(*answer));
    const auto lines = log.Texts(engine::LogLevel::Info);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("ScreenCapture done，total time："); }),
              1);

    // A folder that cannot be written: the time-out comes after 5 s of real time, also while the game is paused.
    engine::Time::SetTimeScale(0.0f);
    // A plain file takes the place of the parent folder, so nothing can be created below it,
    // whatever rights the user running the test has.
    const std::string blocked = DataFile("not a folder").string();
    platform_test::WriteFile(blocked, "a file");
    answer.reset();
    host_->StartCoroutine(
        ScreenShot::CaptureByEngine(blocked + "/shot.png", [&](const std::string& t) { answer = t; }));
    // Each frame counts for 1/30 s, so 148 frames make about 4.93 s, just short of the limit; the
    // 4 more below bring it to 152 frames, about 5.07 s.
    Frames(148);
    EXPECT_FALSE(answer) << "still waiting before 5 s";
    Frames(4);
    ASSERT_TRUE(answer);
    // The callback does come on a time-out, so a caller tells failure from success by the empty
    // text and not by silence.
    EXPECT_EQ(*answer, "") << "an empty text, never a path";
    const auto errors = log.Texts(engine::LogLevel::Error);
    EXPECT_NE(std::find(errors.begin(), errors.end(), "ScreenCapture timeout!!!Path===" + blocked + "/shot.png"),
              errors.end());
}

TEST_F(ScreenShotTest, WithoutARendererTheScreenFormsEndWithoutCallingBack)
{
    Start(32, 48, false);
    engine::LogCapture log;
    bool called = false;
    host_->StartCoroutine(ScreenShot::CaptureByReadPixels([&](const std::string&, Image) { called = true; }));
    host_->StartCoroutine(ScreenShot::CaptureByCamera(camera_, [&](const std::string&, Image) { called = true; }));
    Frames(2);
    EXPECT_FALSE(called);
    // One error for each of the two forms: the log is the only sign of the failure, because the
    // callback is not run.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 2u);
}
