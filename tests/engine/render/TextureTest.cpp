// CPU textures: pixels, sampling, formats, encoding, loading and read-back; sprites and sprite sheets.

#include "tests/engine/render/RenderTestSupport.h"

#include "engine/base/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

std::shared_ptr<Texture2D> TwoByTwo(TextureWrapMode wrap)
{
    auto t = std::make_shared<Texture2D>(2, 2, TextureFormat::RGBA32, false);
    // Bottom row: red, green; top row: blue, white.
    t->SetPixels32(std::vector<Color32>{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}});
    t->SetWrapMode(wrap);
    return t;
}

void ExpectColor(const Color& a, const Color& b, float tolerance = 1e-3f)
{
    EXPECT_NEAR(a.r, b.r, tolerance) << a << " vs " << b;
    EXPECT_NEAR(a.g, b.g, tolerance) << a << " vs " << b;
    EXPECT_NEAR(a.b, b.b, tolerance) << a << " vs " << b;
    EXPECT_NEAR(a.a, b.a, tolerance) << a << " vs " << b;
}

class TempAssets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root_ = std::filesystem::temp_directory_path() /
                ("render_assets_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "Textures");
        Resources::SetRoot(root_);
    }
    void TearDown() override
    {
        Resources::Clear();
        std::filesystem::remove_all(root_);
    }
    void Write(const std::string& rel, const std::string& text)
    {
        std::ofstream(root_ / rel, std::ios::binary) << text;
    }
    void WritePng(const std::string& rel, const Texture2D& t)
    {
        auto png = t.EncodeToPNG();
        std::ofstream(root_ / rel, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    std::filesystem::path root_;
};

} // namespace

TEST(Texture2DTest, BilinearSamplingBlendsTexelCentresAndFollowsTheWrapMode)
{
    auto clamp = TwoByTwo(TextureWrapMode::Clamp);
    struct Case
    {
        float u, v;
        Color expected;
    };
    const Case cases[] = {
        {0.25f, 0.25f, Color(1, 0, 0, 1)},        // exactly on the bottom-left texel's centre
        {0.75f, 0.75f, Color(1, 1, 1, 1)},        // top-right centre
        {0.5f, 0.25f, Color(0.5f, 0.5f, 0, 1)},   // between red and green
        {0.5f, 0.5f, Color(0.5f, 0.5f, 0.5f, 1)}, // the mean of all four
        {0.0f, 0.25f, Color(1, 0, 0, 1)},         // clamped at the edge
        {-3.0f, 0.75f, Color(0, 0, 1, 1)},        // far outside, clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "u=" << c.u << " v=" << c.v);
        ExpectColor(clamp->GetPixelBilinear(c.u, c.v), c.expected);
    }
    auto repeat = TwoByTwo(TextureWrapMode::Repeat);
    // At u = 0 the left neighbour wraps round to the right column.
    ExpectColor(repeat->GetPixelBilinear(0.0f, 0.25f), Color(0.5f, 0.5f, 0, 1));
    ExpectColor(repeat->GetPixel(2, 3), repeat->GetPixel(0, 1));
    ExpectColor(clamp->GetPixel(5, -2), clamp->GetPixel(1, 0));
}

TEST(Texture2DTest, FormatsKeepOnlyTheirChannels)
{
    const Color in(0.2f, 0.4f, 0.6f, 0.8f);
    struct Case
    {
        TextureFormat format;
        Color expected;
    };
    const Case cases[] = {
        {TextureFormat::RGBA32, in},
        {TextureFormat::ARGB32, in},
        {TextureFormat::RGB24, Color(0.2f, 0.4f, 0.6f, 1)},
        {TextureFormat::Alpha8, Color(1, 1, 1, 0.8f)},
        {TextureFormat::R8, Color(0.2f, 0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumToString(c.format));
        Texture2D t(3, 3, c.format, false);
        t.SetPixel(1, 2, in);
        ExpectColor(t.GetPixel(1, 2), c.expected, 1.0f / 255.0f);
    }
}

TEST(Texture2DTest, ATextureFromPixelsTakesThemInItsFormatAndRefusesAWrongCount)
{
    std::vector<Color32> pixels = {Color32(10, 20, 30, 40), Color32(50, 60, 70, 80), Color32(1, 2, 3, 4),
                                   Color32(5, 6, 7, 8),     Color32(9, 9, 9, 9),     Color32(0, 0, 0, 255)};
    auto rgba = Texture2D::FromPixels(3, 2, pixels);
    ASSERT_TRUE(rgba);
    EXPECT_EQ(rgba->Width(), 3);
    EXPECT_EQ(rgba->Height(), 2);
    EXPECT_EQ(rgba->GetPixels32(), pixels);
    EXPECT_EQ(Color32(rgba->GetPixel(1, 1)), Color32(9, 9, 9, 9)) << "row by row from the bottom";
    auto rgb = Texture2D::FromPixels(3, 2, pixels, TextureFormat::RGB24, false);
    ASSERT_TRUE(rgb);
    EXPECT_EQ(rgb->GetPixels32()[0], Color32(10, 20, 30, 255)) << "RGB24 keeps no alpha";
    EXPECT_EQ(rgb->MipmapCount(), 1);

    LogCapture log;
    EXPECT_FALSE(Texture2D::FromPixels(2, 2, pixels));
    EXPECT_FALSE(Texture2D::FromPixels(0, 6, pixels));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST(Texture2DTest, PngKeepsPixelsAndTheBottomRowFirst)
{
    Texture2D t(5, 3, TextureFormat::RGBA32, false);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            t.SetPixel(x, y, Color(x / 4.0f, y / 2.0f, 0.5f, (x + y) % 2 ? 1.0f : 0.5f));
        }
    }
    std::vector<uint8_t> png = t.EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(png));
    EXPECT_EQ(back.Width(), 5);
    EXPECT_EQ(back.Height(), 3);
    EXPECT_EQ(back.Format(), TextureFormat::RGBA32);
    EXPECT_EQ(back.GetPixels32(), t.GetPixels32());
}

TEST(Texture2DTest, JpegIsCloseAndOpaque)
{
    Texture2D t(16, 16, TextureFormat::RGBA32, false);
    std::vector<Color> fill(256, Color(0.9f, 0.5f, 0.1f, 0.3f));
    t.SetPixels(fill);
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(t.EncodeToJPG(90)));
    EXPECT_EQ(back.Format(), TextureFormat::RGB24);
    ExpectColor(back.GetPixel(8, 8), Color(0.9f, 0.5f, 0.1f, 1.0f), 0.05f);
}

TEST(Texture2DTest, BadImageDataIsAnErrorAndLeavesTheTexture)
{
    LogCapture log;
    Texture2D t(4, 4);
    const std::vector<uint8_t> garbage = {0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_FALSE(t.LoadImage(garbage));
    EXPECT_FALSE(t.LoadImage({}));
    EXPECT_EQ(t.Width(), 4);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST(Texture2DTest, BlocksOfPixelsAreCheckedAgainstTheTexture)
{
    LogCapture log;
    Texture2D t(4, 4, TextureFormat::RGBA32, false);
    std::vector<Color> block(4, Color::red);
    t.SetPixels(1, 1, 2, 2, block);
    EXPECT_EQ(t.GetPixels(1, 1, 2, 2), block);
    EXPECT_EQ(t.GetPixel(0, 0), Color::clear);
    t.SetPixels(3, 3, 2, 2, block); // does not fit
    t.SetPixels(0, 0, 3, 3, block); // wrong count
    EXPECT_TRUE(t.GetPixels(2, 2, 3, 3).empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(t.Reinitialize(8, 2, TextureFormat::RGB24, false));
    EXPECT_EQ(t.GetPixels().size(), 16u);
    EXPECT_EQ(t.GetPixel(7, 1), Color(0, 0, 0, 1));
    EXPECT_FALSE(t.Reinitialize(0, 5));
}

class TextureReadBackTest : public rendertest::NullRenderTest
{};

TEST_F(TextureReadBackTest, UnreadablePixelsComeBackThroughATemporaryRenderTarget)
{
    LogCapture log;
    auto source = TwoByTwo(TextureWrapMode::Clamp);
    const std::vector<Color32> original = source->GetPixels32();
    source->Apply(false, true);
    EXPECT_FALSE(source->IsReadable());
    EXPECT_EQ(source->GetPixel(0, 0), Color::clear);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);

    auto target = RenderTexture::GetTemporary(2, 2);
    ASSERT_TRUE(Graphics::Blit(source.get(), target.get()));
    RenderTexture::SetActive(target.get());
    Texture2D copy(2, 2, TextureFormat::RGBA32, false);
    copy.ReadPixels(Rect(0, 0, 2, 2), 0, 0);
    copy.Apply();
    RenderTexture::SetActive(nullptr);
    RenderTexture::ReleaseTemporary(target);
    EXPECT_EQ(copy.GetPixels32(), original);
    // The pool hands the same target out again.
    auto again = RenderTexture::GetTemporary(2, 2);
    EXPECT_EQ(again, target);
    RenderTexture::ReleaseTemporary(again);
}

TEST_F(TempAssets, TexturesAndSpriteSheetsLoadByPath)
{
    Texture2D art(64, 32, TextureFormat::RGBA32, false);
    std::vector<Color> fill(64 * 32, Color::white);
    art.SetPixels(fill);
    WritePng("Textures/icons.png", art);
    Write("Textures/icons.sprite.json",
          R"({"sprites": [
                {"name": "coin", "rect": [0, 0, 32, 32], "pivot": [0.5, 0.25], "border": [4, 5, 6, 7],
                 "pixelsPerUnit": 64},
                {"name": "icons", "rect": [32, 0, 32, 32]},
                {"name": "broken", "rect": [48, 0, 32, 32]},
                {"rect": [1, 2]}]})");
    WritePng("Textures/plain.png", art);

    LogCapture log;
    auto texture = Resources::Load<Texture2D>("Textures/icons");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 64);
    auto sheet = Resources::Load<SpriteSheet>("Textures/icons");
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->Count(), 2); // the entry outside the texture and the one without a rectangle are skipped
    EXPECT_GE(log.Count(LogLevel::Error), 2u);
    EXPECT_EQ(sheet->GetTexture(), texture);
    auto coin = sheet->Find("coin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(sheet->At(0), coin);
    EXPECT_EQ(coin->GetRect(), Rect(0, 0, 32, 32));
    EXPECT_EQ(coin->Pivot(), Vector2(16, 8));
    EXPECT_EQ(coin->Border(), Vector4(4, 5, 6, 7));
    EXPECT_FLOAT_EQ(coin->PixelsPerUnit(), 64.0f);
    EXPECT_EQ(coin->OuterUV(), Vector4(0, 0, 0.5f, 1));
    EXPECT_EQ(coin->InnerUV(), Vector4(4 / 64.0f, 5 / 32.0f, 26 / 64.0f, 25 / 32.0f));
    EXPECT_EQ(coin->GetBounds().Size(), Vector3(0.5f, 0.5f, 0));
    // A sprite asset is the one named like its file, else the first.
    EXPECT_EQ(Resources::Load<Sprite>("Textures/icons"), sheet->Find("icons"));
    // Without a sprite file the whole texture is one centred sprite.
    auto plain = Resources::Load<Sprite>("Textures/plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetRect(), Rect(0, 0, 64, 32));
    EXPECT_EQ(plain->NormalizedPivot(), Vector2(0.5f, 0.5f));
    EXPECT_FALSE(Resources::Load<Sprite>("Textures/missing"));
}

TEST_F(TempAssets, ABrokenSpriteFileFallsBackToTheWholeTexture)
{
    Texture2D art(8, 8);
    WritePng("Textures/x.png", art);
    Write("Textures/x.sprite.json", "{ not json");
    LogCapture log;
    auto sprite = Resources::Load<Sprite>("Textures/x");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->GetRect(), Rect(0, 0, 8, 8));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Textures/x.sprite.json"));
    Write("Textures/y.png", "not a png");
    EXPECT_FALSE(Resources::Load<Texture2D>("Textures/y"));
    EXPECT_FALSE(Resources::Load<Sprite>("Textures/y"));
}
