// Texture scaling and composition on the CPU: sizes, samples, the inset, the tint, the bands of the threaded runs,
// and the readable copy through the null renderer and through OpenGL. The pictures are also written as PNGs under
// <build>/test-output/texture-scale/ for a look.

#include "core/textures/TextureScale.h"
#include "core/textures/TextureScaleThread.h"

#include "engine/base/Log.h"
#include "engine/render/HeadlessGl.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <memory>
#include <string>

namespace {

using engine::Color;
using engine::Color32;
using engine::Texture2D;
using Foundation::TextureScale;
using Foundation::TextureScaleThread;

// The folder is made on demand. `create_directories` accepts one that is already there, so each
// caller may simply ask again. It throws when the folder can't be made, which fails the calling
// test.
std::filesystem::path OutputFolder()
{
    std::filesystem::path folder = std::filesystem::path(TARNWOOD_BINARY_DIR) / "test-output" / "texture-scale";
    std::filesystem::create_directories(folder);
    return folder;
}

// A texture whose pixel (x, y) is given by `f`.
template <class F> std::shared_ptr<Texture2D> Make(int w, int h, F f)
{
    // `f` is called row by row with y in the outer loop. The texture is returned without `Apply`,
    // since these tests read it back through the CPU pixels. The OpenGL test calls `Apply` itself
    // before it draws.
    auto t = std::make_shared<Texture2D>(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            t->SetPixel(x, y, f(x, y));
        }
    }
    return t;
}

// A picture worth a look: a colour ramp with a dark grid and a white disc.
std::shared_ptr<Texture2D> Picture(int size)
{
    // `size` must be at least 8: below that `size / 8` is 0 and the modulo divides by zero. The
    // calls here use 16, 32 and 64, which put a grid line on every 2nd, 4th and 8th pixel.
    return Make(size, size, [size](int x, int y) {
        const float u = float(x) / float(size - 1);
        const float v = float(y) / float(size - 1);
        const float dx = u - 0.5f;
        const float dy = v - 0.5f;
        // The limit is a squared radius, so the disc reaches 0.2 of the picture's width from its
        // centre. It is tested before the grid, which would otherwise draw its lines across the
        // disc.
        if (dx * dx + dy * dy < 0.04f) {
            return Color(1, 1, 1, 1);
        }
        if (x % (size / 8) == 0 || y % (size / 8) == 0) {
            return Color(0.08f, 0.1f, 0.18f, 1);
        }
        return Color(u, 0.3f + 0.5f * v, 1.0f - u, 1);
    });
}

void Save(const Texture2D& t, const std::string& name)
{
    // A non-fatal check, so a picture that can't be written marks the test as failed but the
    // checks after it still run.
    EXPECT_TRUE(TextureScale::SaveTexture(t, OutputFolder() / name));
}

class TextureScaleTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The processor count is static and outlives the fixture. Putting it back to 0 after each
        // test keeps the band count chosen by one from reaching the next.
        TextureScaleThread::SetProcessorCount(0);
        runtime.Quit();
    }

    engine::Runtime runtime;
};

} // namespace

TEST_F(TextureScaleTest, BilinearEnlargementGoesByWholeFactorsAndBlendsNeighbours)
{
    auto source = Make(2, 2, [](int x, int y) {
        // Read row by row with index y * 2 + x: row 0 is red and blue, row 1 is green and white.
        const Color colours[4] = {{1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}, {1, 1, 1, 1}};
        return colours[y * 2 + x];
    });
    struct Case
    {
        int targetWidth, targetHeight;
        int width, height;
        bool warns;
    };
    // The factor of an axis is the target divided by the source size of 2, rounded down, and the
    // result is the source times that factor. A width of 7 gives 7 / 2 = 3, so 6 pixels. A width
    // of 1 gives factor 0, where the axis stays at 2 and a warning is logged.
    const Case cases[] = {
        {4, 4, 4, 4, false},
        {5, 5, 4, 4, false}, // factor 2
        {7, 2, 6, 2, false}, // factors 3 and 1
        {1, 6, 2, 6, true},  // smaller than the source in x: that axis keeps its size
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that each case counts only its own warnings.
        engine::LogCapture log;
        auto scaled = TextureScale::ScaleTextureBilinear(*source, c.targetWidth, c.targetHeight);
        ASSERT_TRUE(scaled);
        EXPECT_EQ(scaled->Width(), c.width) << c.targetWidth << " x " << c.targetHeight;
        EXPECT_EQ(scaled->Height(), c.height) << c.targetWidth << " x " << c.targetHeight;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warns ? 1u : 0u);
    }
    auto scaled = TextureScale::ScaleTextureBilinear(*source, 4, 4);
    // With factor 2, destination pixel 1 lies at source 0.5. Red and blue meet halfway at (0.5, 0,
    // 0.5), and 127.5 becomes 128. Pixel 3 lies at 1.5, past the last source pixel, so it takes
    // the edge colour unblended.
    EXPECT_EQ(Color32(scaled->GetPixel(1, 0)), Color32(128, 0, 128, 255)) << "the mean of the first row's two";
    EXPECT_EQ(Color32(scaled->GetPixel(0, 0)), Color32(255, 0, 0, 255));
    EXPECT_EQ(Color32(scaled->GetPixel(3, 3)), Color32(255, 255, 255, 255)) << "the last pixels repeat the edge";
    EXPECT_EQ(Color32(scaled->GetPixel(1, 1)), Color32(128, 128, 128, 255)) << "the mean of all four";

    auto picture = Picture(32);
    Save(*picture, "source.png");
    Save(*TextureScale::ScaleTextureBilinear(*picture, 128, 128), "bilinear_x4.png");
}

TEST_F(TextureScaleTest, ScaleTextureSamplesTheSourceAtTheTargetsCoordinates)
{
    auto picture = Picture(32);
    auto scaled = TextureScale::ScaleTexture(*picture, 48, 20);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->Width(), 48);
    EXPECT_EQ(scaled->Height(), 20);
    EXPECT_EQ(scaled->Format(), engine::TextureFormat::ARGB32);
    EXPECT_EQ(scaled->MipmapCount(), 1);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{17, 9}, std::pair{47, 19}}) {
        // The sample point is x / width with no half-pixel shift: pixel 17 of 48 reads the source
        // at 0.354, and the last one reads at 47 / 48 = 0.979, not at 1. Adding 0.5 to the
        // coordinates in the scaler would break this check.
        EXPECT_EQ(Color32(scaled->GetPixel(x, y)), Color32(picture->GetPixelBilinear(x / 48.0f, y / 20.0f)));
    }
    Save(*scaled, "scaled_48x20.png");

    // The channels are picked to land on whole bytes: 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153.
    // The alpha of 0.5 is there to be lost, so that it reads back as 255.
    auto rgb = TextureScale::ChangeFormat(*Make(2, 1, [](int, int) { return Color(0.2f, 0.4f, 0.6f, 0.5f); }),
                                          engine::TextureFormat::RGB24);
    EXPECT_EQ(rgb->Format(), engine::TextureFormat::RGB24);
    EXPECT_EQ(rgb->MipmapCount(), 1);
    EXPECT_EQ(Color32(rgb->GetPixel(1, 0)), Color32(51, 102, 153, 255)) << "RGB24 keeps no alpha";
}

TEST_F(TextureScaleTest, TheInsetIsCentredAndTransparentPixelsShowTheBigTextureUnlessAlphaIsKept)
{
    auto big = Make(100, 100, [](int, int) { return Color(0.1f, 0.2f, 0.4f, 1); });
    // Centred, the inset starts at ((100 - 20) / 2, (100 - 10) / 2) = (40, 45) and covers x 40 to
    // 59 and y 45 to 54. Its left half is opaque and its right half, from x = 50 on, is fully
    // transparent.
    auto small = Make(20, 10, [](int x, int) { return x < 10 ? Color(1, 0.7f, 0.1f, 1) : Color(0, 0, 0, 0); });
    for (bool alpha : {false, true}) {
        auto both = TextureScale::ComplexTwoTextures(*big, *small, alpha);
        ASSERT_TRUE(both);
        EXPECT_EQ(both->Format(), engine::TextureFormat::RGBA32);
        EXPECT_EQ(both->MipmapCount(), 1);
        // The expected bytes follow the conversion of `Color32`: 0.7 of 255 is 178.5 and gives
        // 178, while 0.1 is 25.5 and gives 26. Rounding every half up by hand would give a wrong
        // 179.
        EXPECT_EQ(Color32(both->GetPixel(40, 45)), Color32(255, 178, 26, 255)) << "lower-left corner of the inset";
        EXPECT_EQ(Color32(both->GetPixel(39, 45)), Color32(26, 51, 102, 255)) << "left of the inset";
        EXPECT_EQ(Color32(both->GetPixel(40, 44)), Color32(26, 51, 102, 255)) << "below the inset";
        // Pixel (55, 50) is inset pixel (15, 5), in the transparent half. With `alpha` true the
        // clear pixel replaces the big texture's pixel, alpha included; with false the big texture
        // stays visible there.
        const Color32 clearPart = Color32(both->GetPixel(55, 50));
        EXPECT_EQ(clearPart, alpha ? Color32(0, 0, 0, 0) : Color32(26, 51, 102, 255)) << "alpha " << alpha;
    }
    Save(*TextureScale::ComplexTwoTextures(*Picture(64), *Make(24, 12, [](int, int) { return Color(1, 0.7f, 0, 1); }),
                                           false),
         "inset.png");

    // An inset larger than the big texture is cut at its edges.
    auto tiny = Make(4, 4, [](int, int) { return Color(0, 0, 0, 1); });
    // The 10 x 2 inset on a 4 x 4 texture starts at x = -3 and y = 1. It therefore spans the full
    // width but only rows 1 and 2, which is why (0, 1) turns white and (0, 0) stays black.
    auto covered =
        TextureScale::ComplexTwoTextures(*tiny, *Make(10, 2, [](int, int) { return Color(1, 1, 1, 1); }), true);
    ASSERT_TRUE(covered);
    EXPECT_EQ(Color32(covered->GetPixel(0, 1)), Color32(255, 255, 255, 255));
    EXPECT_EQ(Color32(covered->GetPixel(0, 0)), Color32(0, 0, 0, 255));
}

TEST_F(TextureScaleTest, NearestScalingTakesEveryOtherPixelAndTheTintMultipliesEachChannel)
{
    auto source = Make(4, 4, [](int x, int y) { return Color(x / 3.0f, y / 3.0f, 0.5f, 1); });
    struct Case
    {
        Color tint;
        Color32 at11; // source pixel (2, 2) tinted
    };
    // Halving takes source pixels 0 and 2 on each axis, so destination (1, 1) is source (2, 2),
    // where 2 / 3 of 255 is 170 and the blue 0.5 is 128. The red tint multiplies green and blue by
    // 0 and leaves red and alpha alone.
    for (const Case& c :
         {Case{Color::white, Color32(170, 170, 128, 255)}, Case{Color(1, 0, 0, 1), Color32(170, 0, 0, 255)}}) {
        auto scaled = TextureScaleThread::Point(*source, 2, 2, c.tint);
        ASSERT_TRUE(scaled);
        EXPECT_EQ(Color32(scaled->GetPixel(1, 1)), c.at11);
        EXPECT_EQ(Color32(scaled->GetPixel(0, 0)), Color32(Color(source->GetPixel(0, 0)) * c.tint));
        EXPECT_EQ(Color32(scaled->GetPixel(1, 0)), Color32(Color(source->GetPixel(2, 0)) * c.tint));
        EXPECT_EQ(Color32(scaled->GetPixel(0, 1)), Color32(Color(source->GetPixel(0, 2)) * c.tint));
    }
    auto picture = Picture(64);
    Save(*TextureScaleThread::Point(*picture, 24, 24, Color::white), "point_24.png");
    Save(*TextureScaleThread::Bilinear(*picture, 160, 100, Color(1, 0.8f, 0.6f, 1)), "bilinear_tinted_160x100.png");
}

TEST_F(TextureScaleTest, BilinearThreadedScalingInterpolatesAndRepeatsTheEdgeOfAThinSource)
{
    auto ramp = Make(3, 3, [](int x, int y) { return Color(x * 0.5f, y * 0.5f, 0, 1); });
    auto scaled = TextureScaleThread::Bilinear(*ramp, 4, 4, Color::white);
    ASSERT_TRUE(scaled);
    // Ratios (3 - 1) / 4 = 0.5: destination pixel 1 samples source 0.5, halfway between the first two.
    EXPECT_EQ(Color32(scaled->GetPixel(1, 0)), Color32(64, 0, 0, 255));
    // The 192 comes from stored bytes: the source keeps 0.5 as 128, and the mean of 128 and 255 is
    // 191.5. Computed from the floats, 0.75 of 255 would be 191.25 and give 191.
    EXPECT_EQ(Color32(scaled->GetPixel(3, 3)), Color32(192, 192, 0, 255)) << "sample 1.5: between 128 and 255";

    struct Case
    {
        int w, h;
    };
    // With one pixel on an axis the ratio (1 - 1) / 5 is 0 and there is no second neighbour to
    // blend with, so the scaler has to reuse the only pixel instead of reading past it.
    for (const Case c : {Case{1, 3}, Case{3, 1}, Case{1, 1}}) {
        auto thin = Make(c.w, c.h, [](int x, int y) { return Color(0.2f + 0.3f * x, 0.1f + 0.4f * y, 0.9f, 1); });
        auto wide = TextureScaleThread::Bilinear(*thin, 5, 5, Color::white);
        ASSERT_TRUE(wide) << c.w << " x " << c.h;
        EXPECT_EQ(Color32(wide->GetPixel(0, 0)), Color32(thin->GetPixel(0, 0))) << c.w << " x " << c.h;
        // Along a one-pixel axis every sample is that pixel.
        for (int i = 0; i < 5; ++i) {
            for (int j = 0; j < 5; ++j) {
                // Along a one-pixel axis each result is compared with index 0 of that axis, along
                // the other with its own index. For 1 x 1 all 25 pixels are thus compared with (0,
                // 0), which was matched to the source above.
                const int x = c.w == 1 ? 0 : i;
                const int y = c.h == 1 ? 0 : j;
                EXPECT_EQ(Color32(wide->GetPixel(i, j)), Color32(wide->GetPixel(x, y)))
                    << c.w << " x " << c.h << " at " << i << ", " << j;
            }
        }
    }
}

TEST_F(TextureScaleTest, RowsSplitIntoBandsOnThreadsGiveTheSamePictureAsOneBand)
{
    auto picture = Picture(64);
    // One band is the reference picture, computed before the count is raised.
    TextureScaleThread::SetProcessorCount(1);
    auto single = TextureScaleThread::Bilinear(*picture, 50, 37, Color::white);
    auto singlePoint = TextureScaleThread::Point(*picture, 50, 37, Color::white);

    TextureScaleThread::SetProcessorCount(4);
    // The counter is static and also holds the threads of earlier runs, so only differences are
    // compared.
    long before = TextureScaleThread::ThreadsStarted();
    // The 37 rows don't divide evenly by 4: nine rows a band leave one over. A split that forgot
    // the remainder would show up as a differing last row in the comparison with the single-band
    // picture.
    auto banded = TextureScaleThread::Bilinear(*picture, 50, 37, Color::white);
    auto bandedPoint = TextureScaleThread::Point(*picture, 50, 37, Color::white);
    EXPECT_EQ(TextureScaleThread::ThreadsStarted() - before, 6) << "three band threads a run, the caller does one";
    EXPECT_EQ(banded->GetPixels32(), single->GetPixels32());
    EXPECT_EQ(bandedPoint->GetPixels32(), singlePoint->GetPixels32());

    before = TextureScaleThread::ThreadsStarted();
    auto row = TextureScaleThread::Bilinear(*picture, 40, 1, Color::white);
    ASSERT_TRUE(row);
    EXPECT_EQ(TextureScaleThread::ThreadsStarted(), before) << "a one-row target runs on the calling thread";
    TextureScaleThread::SetProcessorCount(8);
    // Eight processors but three rows give three bands, one of them on the caller, hence two new
    // threads. `before` is still the right base because the one-row run started none.
    TextureScaleThread::Point(*picture, 10, 3, Color::white);
    EXPECT_EQ(TextureScaleThread::ThreadsStarted() - before, 2) << "never more bands than rows";
}

TEST_F(TextureScaleTest, RunsOnSeveralThreadsAtOnceKeepTheirOwnState)
{
    TextureScaleThread::SetProcessorCount(3);
    auto a = Make(40, 40, [](int x, int) { return Color(x / 39.0f, 0, 0, 1); });
    auto b = Make(40, 40, [](int, int y) { return Color(0, y / 39.0f, 1, 1); });
    // The expected pixels are computed one run after the other, before anything overlaps. The two
    // runs differ in source, size and filter, so run state shared between them would spoil at
    // least one result.
    auto expectA = TextureScaleThread::Bilinear(*a, 90, 70, Color::white)->GetPixels32();
    auto expectB = TextureScaleThread::Point(*b, 30, 20, Color::white)->GetPixels32();
    // Only the pixel work runs on other threads here; the textures are made the same way on each.
    for (int round = 0; round < 5; ++round) {
        // `std::launch::async` forces a thread of its own. Under the default policy the call could
        // be put off until `get()`, and the two runs might then never overlap.
        auto first = std::async(std::launch::async,
                                [&] { return TextureScaleThread::Bilinear(*a, 90, 70, Color::white)->GetPixels32(); });
        auto second = std::async(std::launch::async,
                                 [&] { return TextureScaleThread::Point(*b, 30, 20, Color::white)->GetPixels32(); });
        EXPECT_EQ(first.get(), expectA);
        EXPECT_EQ(second.get(), expectB);
    }
}

TEST_F(TextureScaleTest, BadSizesAndUnreadableSourcesAreReportedWithoutAResult)
{
    auto picture = Picture(16);
    engine::LogCapture log;
    EXPECT_FALSE(TextureScaleThread::Bilinear(*picture, 0, 10, Color::white));
    EXPECT_FALSE(TextureScale::ScaleTexture(*picture, 10, -1));
    auto locked = Picture(16);
    // The second argument gives up the CPU pixels. The sizes asked of `locked` below are valid
    // ones, so it is the unreadable source that makes those calls fail.
    locked->Apply(false, true);
    EXPECT_FALSE(TextureScaleThread::Point(*locked, 8, 8, Color::white));
    EXPECT_FALSE(TextureScale::ScaleTextureBilinear(*locked, 32, 32));
    EXPECT_FALSE(TextureScale::DeCompress(*locked)) << "no renderer: the CPU pixels were the only copy";
    // One error for each of the five refused calls: two for bad sizes and three for the locked
    // texture.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 5u);
}

TEST_F(TextureScaleTest, WithoutARendererTheReadableCopyIsTheCpuPixelsAndSavesAsPng)
{
    auto picture = Picture(32);
    auto copy = TextureScale::DeCompress(*picture);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetPixels32(), picture->GetPixels32());
    const std::filesystem::path file = OutputFolder() / "saved.png";
    // A file left by an earlier run could otherwise be loaded below and hide a save that wrote
    // nothing. Removing a file that isn't there is no error.
    std::filesystem::remove(file);
    ASSERT_TRUE(TextureScale::SaveTexture(*picture, file));
    auto back = Texture2D::FromFile(file);
    ASSERT_TRUE(back);
    // PNG is lossless, so every pixel has to come back equal and in the same row order.
    EXPECT_EQ(back->GetPixels32(), picture->GetPixels32());
    ASSERT_TRUE(TextureScale::SaveTexture(*Picture(16), file)) << "an existing file is replaced";
    // The first save was 32 wide, so a width of 16 proves that the second one took its place.
    EXPECT_EQ(Texture2D::FromFile(file)->Width(), 16);
}

TEST(TextureScaleGlTest, WithARendererTheCopyIsDrawnThroughARenderTargetAndReadBack)
{
    // The screen size is static state, so it is reset before the test as well as after it.
    engine::Screen::Reset();
    engine::Screen::SetSize(64, 64);
    std::string error;
    auto context = engine::HeadlessGlContext::Create(error);
    ASSERT_TRUE(context) << error;
    auto device = context->CreateDevice(error);
    ASSERT_TRUE(device) << error;
    {
        // The inner scope ends the textures first and then the runtime, which took over the
        // device, while `context` is still alive. GL objects can only be released while their
        // context exists, so the runtime must not outlive it.
        engine::Runtime runtime;
        engine::SetupRendering(runtime, std::move(device));
        auto picture = Picture(32);
        picture->SetFilterMode(engine::FilterMode::Point);
        // Uploads the pixels for drawing. The second argument is false to keep the CPU copy, which
        // the comparison below reads.
        picture->Apply(false, false);
        auto copy = TextureScale::DeCompress(*picture);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->Width(), 32);
        EXPECT_EQ(copy->Height(), 32);
        EXPECT_EQ(copy->GetPixels32(), picture->GetPixels32()) << "drawn one texel to one pixel";
        EXPECT_EQ(engine::RenderTexture::Active(), nullptr) << "the active target is restored";
        Save(*copy, "through_gl.png");
        runtime.Quit();
    }
    engine::Screen::Reset();
}
