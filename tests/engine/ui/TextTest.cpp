// The text engine: metrics, line breaking (Latin at spaces, CJK anywhere but before closing punctuation), rich
// text, overflow, auto size, the glyph atlas, and both widgets.

#include "tests/engine/ui/UiTestSupport.h"

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Json.h"
#include "engine/resources/JsonRefs.h"
#include "engine/resources/Registration.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/TmpText.h"
#include "engine/ui/VertexHelper.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

using namespace engine;
using uitest::UiTest;

namespace {

// Checks text layout first through TextGenerator itself and then through the TmpText and Text
// widgets that sit on top of it. The fixture loads one font, and its Settings helper builds the
// box and size that go into Layout, the preferred-size calls and BuildMesh. Expected widths are
// mostly measured from the same font at run time, so few tests depend on exact glyph sizes. Widget
// tests read their results after Frame or MeshParts, because those calls bring the layout up to
// date. The tests of the atlas, broken files and mesh modifiers build their own font, asset folder
// or component.
class TextTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        font_ = LoadFont();
        ASSERT_TRUE(font_);
    }
    // The default size of 40 is the base for many expected numbers below, such as 20 for a 50%
    // tag. The settings hold a raw font pointer, so they are valid only while font_ keeps the font
    // alive.
    TextGenerationSettings Settings(float width, float height, float size = 40.0f) const
    {
        TextGenerationSettings s;
        s.font = font_.get();
        s.fontSize = size;
        s.extents = Vector2(width, height);
        return s;
    }
    // The text of each laid-out line.
    static std::vector<std::string> Lines(const TextLayout& layout)
    {
        std::vector<std::string> out;
        for (const TextLineInfo& line : layout.lines) {
            std::string s;
            // The last index is inclusive, so a line of one character has equal first and last
            // indices.
            for (int i = line.firstCharacterIndex; i <= line.lastCharacterIndex; ++i) {
                AppendUtf8(s, layout.characters[static_cast<size_t>(i)].character);
            }
            // Trailing spaces and line feeds are dropped, so expected strings need not say whether
            // a line keeps the character it was broken at. Leading spaces stay, which lets the
            // wrapping test notice them.
            while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) {
                s.pop_back();
            }
            out.push_back(s);
        }
        return out;
    }
    std::shared_ptr<Font> font_;
};

} // namespace

TEST_F(TextTest, EveryLanguageColumnHasItsGlyphs)
{
    const char* samples[] = {
        "àáâãäåæçèéêëìíîïñòóôõöøùúûüýÿßœÀÉÎÕÜÇŒ", // German, French and other accented Latin
        "简体中文开始游戏领取奖励商店设置",       // Simplified Chinese
        "繁體中文開始遊戲領取獎勵商店設置",       // Traditional Chinese
        "ひらがなカタカナゲームを始める",         // Japanese kana (and kanji above)
        "한국어게임시작보상받기상점",             // Korean Hangul
        "0123456789%+-.,:!?…·—",
    };
    for (const char* sample : samples) {
        for (char32_t c : CodePoints(sample)) {
            // Glyph index 0 is the font's "missing glyph" slot, so any other index means the
            // character is really covered. The code point is printed in hex to name the one that
            // failed.
            EXPECT_NE(font_->Metrics(c).glyphIndex, 0u) << "U+" << std::hex << static_cast<uint32_t>(c);
        }
    }
}

TEST_F(TextTest, PreferredWidthGrowsWithTextAndSize)
{
    // With a box of 0 by 0 the preferred width is still that of the unwrapped text, so tests use
    // these settings purely for measuring.
    const TextGenerationSettings s = Settings(0, 0);
    const float a = TextGenerator::PreferredWidth("Coin", s);
    const float b = TextGenerator::PreferredWidth("Coins", s);
    const float c = TextGenerator::PreferredWidth("Coins 1,250", s);
    EXPECT_GT(a, 40.0f);
    EXPECT_GT(b, a);
    EXPECT_GT(c, b);
    const float big = TextGenerator::PreferredWidth("Coins", Settings(0, 0, 80.0f));
    // Width scales with the size: going from 40 to 80 doubles it, with half a unit allowed for
    // rounding.
    EXPECT_NEAR(big, 2.0f * b, 0.5f);
    // A line feed starts a new line: the width is the widest line, the height two lines.
    EXPECT_NEAR(TextGenerator::PreferredWidth("Coins\nCoin", s), b, 0.01f);
    EXPECT_NEAR(TextGenerator::PreferredHeight("A\nB", s), 2.0f * TextGenerator::PreferredHeight("A", s), 0.5f);
    // Character spacing adds after every character.
    TextGenerationSettings spaced = s;
    spaced.characterSpacing = 10.0f; // a tenth of the size
    // At size 40 a spacing of 10 is 4 units. "Coins" has five letters but the expected growth is 4
    // * 4 = 16, so the space after the last letter does not count towards the width.
    EXPECT_NEAR(TextGenerator::PreferredWidth("Coins", spaced), b + 4 * 4.0f, 0.5f);
}

TEST_F(TextTest, LatinWrapsAtSpacesAndCjkBetweenCharacters)
{
    // Boxes are sized in multiples of a measured word or ideograph, so the expected breaks hold
    // whatever the font's real widths are.
    const float word = TextGenerator::PreferredWidth("three", Settings(0, 0));
    // Room for about two short words per line.
    TextLayout latin = TextGenerator::Layout("one two three four five", Settings(word * 2.2f, 1000));
    const std::vector<std::string> lines = Lines(latin);
    ASSERT_GE(lines.size(), 2u);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.front() == ' ', false) << line;
        // Each line is measured again on its own, which checks the breaks independently of the
        // widths the layout recorded.
        EXPECT_LE(TextGenerator::PreferredWidth(line, Settings(0, 0)), word * 2.2f + 0.5f) << line;
    }
    EXPECT_FALSE(latin.brokeWord);
    // Ideographs break anywhere: four per line in a box a little over four wide.
    const float ideograph = TextGenerator::PreferredWidth("开", Settings(0, 0));
    TextLayout cjk = TextGenerator::Layout("开始游戏领取奖励商店", Settings(ideograph * 4.3f, 1000));
    // Ten ideographs at four per line give 4 + 4 + 2.
    EXPECT_EQ(Lines(cjk), (std::vector<std::string>{"开始游戏", "领取奖励", "商店"}));
    // ...but a full stop never starts a line: it pulls the ideograph before it down with it.
    TextLayout stop = TextGenerator::Layout("开始游戏。领取", Settings(ideograph * 4.3f, 1000));
    // Four ideographs would fill the first line and leave the full stop to open the second. Moving
    // one ideograph down gives three on the first line and four characters on the second, which
    // still fits 4.3.
    EXPECT_EQ(Lines(stop), (std::vector<std::string>{"开始游", "戏。领取"}));
    // Hangul and kana break like ideographs; Latin next to CJK breaks at the change.
    EXPECT_EQ(Lines(TextGenerator::Layout("게임시작보상", Settings(ideograph * 3.3f, 1000))).size(), 2u);
    // Seven kana and kanji in a box for four need two lines, although the text has no space to
    // break at.
    EXPECT_EQ(Lines(TextGenerator::Layout("ゲームを始める", Settings(ideograph * 4.3f, 1000))).size(), 2u);
    // A word wider than the box breaks inside, and says so.
    TextLayout longWord = TextGenerator::Layout("Supercalifragilistic", Settings(word, 1000));
    // The box is only as wide as "three", so the twenty-letter word cannot fit on one line and has
    // no space to break at.
    EXPECT_GT(longWord.lines.size(), 1u);
    EXPECT_TRUE(longWord.brokeWord);
}

TEST_F(TextTest, RichTextTagsStyleCharactersAndUnknownTagsStayAsText)
{
    TextGenerationSettings s = Settings(2000, 1000);
    // Half alpha becomes 128 in the byte colours below: 0.5 * 255 = 127.5, rounded up.
    s.color = Color(1, 1, 1, 0.5f);
    TextLayout layout = TextGenerator::Layout(
        "<color=#FF0000>R</color><size=80>B</size><size=50%>s</size><b>b</b><foo>x</foo><color=nope>y", s);
    const std::vector<std::string> lines = Lines(layout);
    ASSERT_EQ(lines.size(), 1u);
    // Recognised tags leave no characters behind, so indices into the layout count visible text
    // only: R is 0, B is 1, s is 2, b is 3, and the "<" of the unknown tag is 4.
    EXPECT_EQ(lines[0], "RBsb<foo>x</foo><color=nope>y");
    const auto& ch = layout.characters;
    EXPECT_EQ(ch[0].color, Color32(255, 0, 0, 128)); // the tag's colour keeps the text's alpha
    EXPECT_FLOAT_EQ(ch[1].size, 80.0f);
    // The percentage is taken from the base size, 50% of 40, and not from the 80 of the tag before
    // it, which has been closed.
    EXPECT_FLOAT_EQ(ch[2].size, 20.0f);
    EXPECT_TRUE(ch[3].bold);
    // Character 4 follows all the closing tags, so its white colour and size 40 show that each
    // closed style was undone.
    EXPECT_EQ(ch[4].color, Color32(255, 255, 255, 128));
    EXPECT_FLOAT_EQ(ch[4].size, 40.0f);
    // A larger size makes the line taller and wider.
    const float plain = TextGenerator::PreferredHeight("AB", Settings(2000, 0));
    const float sized = TextGenerator::PreferredHeight("A<size=80>B</size>", Settings(2000, 0));
    // The tallest character sets the line height, so a single character at 80 doubles a line whose
    // other text is 40.
    EXPECT_NEAR(sized, plain * 2.0f, 1.0f);
    EXPECT_GT(TextGenerator::PreferredWidth("A<size=80>B</size>", Settings(0, 0)),
              TextGenerator::PreferredWidth("AB", Settings(0, 0)));
    // Without rich text every tag is text.
    TextGenerationSettings raw = Settings(2000, 1000);
    raw.richText = false;
    EXPECT_EQ(Lines(TextGenerator::Layout("<b>x</b>", raw))[0], "<b>x</b>");
}

TEST_F(TextTest, InlineSpritesComeFromTheSheetAsTheirOwnPart)
{
    auto sheet = Resources::Load<SpriteSheet>("Textures/UI/common/emoji");
    ASSERT_TRUE(sheet);
    ASSERT_EQ(font_->SpriteAsset(), sheet); // the font names the sheet
    TextGenerationSettings s = Settings(2000, 1000);
    // Sprites are picked by index or by name. Index 99 is the one the sheet does not have.
    TextLayout layout = TextGenerator::Layout("Price <sprite=0> 5 <sprite=99><sprite name=\"gold\">", s);
    std::vector<MeshPart> parts;
    std::vector<TextCharacterInfo> info;
    // The optional last argument receives one record per character, telling which part and which
    // vertex its quad starts at.
    TextGenerator::BuildMesh(layout, s, TextMeshSettings{}, Vector2(0, 0), parts, &info);
    ASSERT_EQ(parts.size(), 2u); // glyphs, then the sheet's two images (the unknown index draws nothing)
    EXPECT_EQ(parts[0].texture, std::static_pointer_cast<Texture>(font_->AtlasTexture()));
    EXPECT_EQ(parts[1].texture, std::static_pointer_cast<Texture>(sheet->GetTexture()));
    // Two sprites of four vertices each; the unknown one adds no empty quad.
    EXPECT_EQ(parts[1].vertices.size(), 8u);
    int sprites = 0;
    for (const TextCharacterInfo& c : info) {
        if (c.isSprite) {
            ++sprites;
            EXPECT_EQ(c.partIndex, 1);
            // About one em high, sitting on the line.
            const UIVertex& bl = parts[1].vertices[static_cast<size_t>(c.vertexIndex)];
            const UIVertex& tl = parts[1].vertices[static_cast<size_t>(c.vertexIndex) + 1];
            EXPECT_NEAR(tl.position.y - bl.position.y, 40.0f, 0.5f);
            // The bottom edge lies a little below the baseline, as the descending part of a letter
            // does.
            EXPECT_LT(bl.position.y, c.baseLine);
        }
    }
    EXPECT_EQ(sprites, 2);
}

TEST_F(TextTest, OverflowModesCutAndEndWithAnEllipsis)
{
    const char* text = "one two three four five six seven eight nine ten";
    const float lineHeight = TextGenerator::PreferredHeight("A", Settings(0, 0));
    // Two and a half lines of height leave room for two whole lines, so a third has to be dropped
    // by the modes that cut.
    TextGenerationSettings s = Settings(300, lineHeight * 2.5f);
    s.overflow = TextOverflowModes::Overflow;
    TextLayout all = TextGenerator::Layout(text, s);
    EXPECT_GT(all.lines.size(), 2u);
    // Overflow mode keeps all the lines but still reports that they exceed the box.
    EXPECT_TRUE(all.overflowing);
    s.overflow = TextOverflowModes::Truncate;
    TextLayout cut = TextGenerator::Layout(text, s);
    EXPECT_EQ(cut.lines.size(), 2u);
    EXPECT_LE(cut.height, s.extents.y);
    s.overflow = TextOverflowModes::Ellipsis;
    TextLayout ell = TextGenerator::Layout(text, s);
    ASSERT_EQ(ell.lines.size(), 2u);
    const std::vector<std::string> lines = Lines(ell);
    // The ellipsis is one character but three bytes in UTF-8, hence the last three bytes of the
    // string.
    EXPECT_EQ(lines.back().substr(lines.back().size() - 3), "…");
    // The width includes the ellipsis, so characters before it must give way to make room.
    EXPECT_LE(ell.lines.back().width, 300.5f);
    // Unwrapped text is cut across.
    s.wrap = false;
    TextLayout one = TextGenerator::Layout(text, s);
    ASSERT_EQ(one.lines.size(), 1u);
    EXPECT_LE(one.lines[0].width, 300.5f);
    EXPECT_EQ(Lines(one)[0].substr(Lines(one)[0].size() - 3), "…");
    // Text that fits is left alone.
    EXPECT_FALSE(TextGenerator::Layout("one", s).overflowing);
}

TEST_F(TextTest, AutoSizeFindsTheLargestSizeThatFits)
{
    // In auto size the layout picks a size between minSize and maxSize and reports it in fontSize.
    TextGenerationSettings s = Settings(400, 120, 72);
    s.autoSize = true;
    s.minSize = 10;
    s.maxSize = 72;
    TextLayout fitted = TextGenerator::Layout("A longer label that must shrink to fit", s);
    EXPECT_LT(fitted.fontSize, 72.0f);
    EXPECT_GE(fitted.fontSize, 10.0f);
    EXPECT_LE(fitted.height, 120.5f);
    // A size at which a word must be broken does not count as fitting, even if the height would
    // do.
    EXPECT_FALSE(fitted.brokeWord);
    // A little larger no longer fits.
    TextGenerationSettings bigger = s;
    bigger.autoSize = false;
    // One unit more must fail, either by height or by a broken word. Without this check a search
    // that always returned the minimum size would pass.
    bigger.fontSize = fitted.fontSize + 1.0f;
    TextLayout over = TextGenerator::Layout("A longer label that must shrink to fit", bigger);
    EXPECT_TRUE(over.height > 120.5f || over.brokeWord);
    // Short text takes the largest size; whole sizes only for best fit.
    EXPECT_FLOAT_EQ(TextGenerator::Layout("Hi", s).fontSize, 72.0f);
    s.wholeSizes = true;
    const float whole = TextGenerator::Layout("A longer label that must shrink to fit", s).fontSize;
    // Equal to its own floor means the size has no fraction.
    EXPECT_EQ(whole, std::floor(whole));
}

TEST_F(TextTest, AlignmentPlacesLinesInTheBox)
{
    TextGenerationSettings s = Settings(600, 300);
    const float w = TextGenerator::PreferredWidth("Hello", s);
    // For both directions 1 is the middle and 2 is the far edge, right or bottom, as the expected
    // positions show.
    s.horizontalAlignment = 1;
    s.verticalAlignment = 1;
    TextLayout centred = TextGenerator::Layout("Hello", s);
    // Character x is measured from the left edge of the box, so half of the unused width lies
    // before the first letter.
    EXPECT_NEAR(centred.characters.front().x, (600 - w) / 2, 0.01f);
    const TextLineInfo& line = centred.lines[0];
    // The line's box is centred vertically in the 300-high box (y runs down from 0).
    EXPECT_NEAR((line.baseline + line.ascender + line.baseline + line.descender) / 2, -150.0f, 0.01f);
    s.horizontalAlignment = 2;
    s.verticalAlignment = 2;
    TextLayout corner = TextGenerator::Layout("Hello", s);
    EXPECT_NEAR(corner.characters.front().x, 600 - w, 0.01f);
    // The bottom of the line, not its baseline, rests on the lower edge of the box.
    EXPECT_NEAR(corner.lines[0].baseline + corner.lines[0].descender, -300.0f, 0.01f);
}

TEST_F(TextTest, GlyphsStayCorrectWhenTheAtlasGrowsAndAfterItIsCleared)
{
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    {
        std::ifstream in(uitest::Assets() + "/Fonts/wqy-microhei.ttc", std::ios::binary);
        bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    Font::Settings settings;
    settings.atlasSize = 64; // room for a handful of glyphs
    settings.maxAtlasSize = 256;
    // A font of its own is used, so the tiny atlas and the clearing do not touch the font shared
    // through the resource cache.
    auto font = Font::Create(bytes, settings, "small");
    ASSERT_TRUE(font);
    const uint32_t first = font->Metrics(U'口').glyphIndex;
    // Kept by value: growing the atlas changes the texture coordinates of glyphs already rendered,
    // and the old ones are needed for the comparison.
    const GlyphRender before = font->Render(first);
    // Holding the old texture keeps its pixels readable after the font has moved on to a larger
    // one.
    const std::shared_ptr<Texture2D> oldAtlas = font->AtlasTexture();
    const uint64_t version = font->AtlasVersion();
    // Enough ideographs to grow the 64 x 64 atlas.
    for (char32_t c : CodePoints("开始游戏领取奖励商店设置简体中文繁體")) {
        font->Render(font->Metrics(c).glyphIndex);
    }
    const GlyphRender& after = font->Render(first);
    const std::shared_ptr<Texture2D> newAtlas = font->AtlasTexture();
    EXPECT_GT(font->AtlasVersion(), version);
    EXPECT_GT(newAtlas->Width() * newAtlas->Height(), oldAtlas->Width() * oldAtlas->Height());
    // The offsets of the glyph are independent of the atlas size; only its texture coordinates may
    // change.
    EXPECT_FLOAT_EQ(after.left, before.left);
    EXPECT_FLOAT_EQ(after.top, before.top);
    // The glyph's pixels are where its new texture coordinates point.
    const int x0 = static_cast<int>(std::lround(before.uv.x * oldAtlas->Width()));
    const int y0 = static_cast<int>(std::lround(before.uv.y * oldAtlas->Height()));
    const int x1 = static_cast<int>(std::lround(after.uv.x * newAtlas->Width()));
    const int y1 = static_cast<int>(std::lround(after.uv.y * newAtlas->Height()));
    const int w = static_cast<int>(std::lround(after.uv.width * newAtlas->Width()));
    const int h = static_cast<int>(std::lround(after.uv.height * newAtlas->Height()));
    EXPECT_EQ(w, static_cast<int>(std::lround(before.uv.width * oldAtlas->Width())));
    int inside = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float a = oldAtlas->GetPixel(x0 + x, y0 + y).a;
            // Every pixel of the glyph must have been carried over unchanged, wherever the larger
            // atlas placed it.
            ASSERT_FLOAT_EQ(newAtlas->GetPixel(x1 + x, y1 + y).a, a) << x << ", " << y;
            inside += a > 0.5f ? 1 : 0;
        }
    }
    EXPECT_GT(inside, w * h / 10); // and it is a real glyph, not an empty block
    // Clearing forgets everything; texts see a new version and rasterise again.
    const uint64_t beforeClear = font->AtlasVersion();
    font->ClearDynamicData();
    EXPECT_EQ(font->AtlasGlyphCount(), 0);
    // The version goes on rising instead of starting over, so a version remembered from before the
    // clearing cannot match by chance.
    EXPECT_GT(font->AtlasVersion(), beforeClear);
}

TEST_F(TextTest, WidgetsRebuildWhenTheirFontAtlasIsCleared)
{
    Canvas* canvas = MakeCanvas();
    RectTransform* rt =
        MakeRect("Label", canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 100});
    auto* text = rt->GetGameObject()->AddComponent<TmpText>();
    text->SetFont(font_);
    text->SetText("开始游戏");
    Frame();
    EXPECT_FALSE(text->NeedsRebuild());
    EXPECT_EQ(text->GetTextInfo().characterCount, 4);
    font_->ClearDynamicData();
    // Nothing was set on the widget itself; it must notice the change through its font.
    EXPECT_TRUE(text->NeedsRebuild());
    Frame();
    EXPECT_FALSE(text->NeedsRebuild());
    // The rebuild has put the four different ideographs back into the emptied atlas.
    EXPECT_GE(font_->AtlasGlyphCount(), 4);
}

TEST_F(TextTest, LegacyTextHasAQuadPerCharacterAndFitsBestWholeSize)
{
    Canvas* canvas = MakeCanvas();
    RectTransform* rt =
        MakeRect("Label", canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 100});
    auto* text = rt->GetGameObject()->AddComponent<Text>();
    text->SetFont(font_);
    text->SetFontSize(40);
    text->SetText("ab c\nd");
    const std::vector<MeshPart>& parts = text->MeshParts();
    ASSERT_EQ(parts.size(), 1u);
    // "ab c", the line feed and "d" make six characters, so 24 vertices.
    EXPECT_EQ(parts[0].vertices.size(), 6u * 4u); // spaces and line feeds too, so modifiers can count on it
    rt->SetSizeDelta({800, 60});                  // one line high
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(10);
    text->SetResizeTextMaxSize(100);
    text->SetText("A label that is far too long for a single line of this box");
    // Called for its effect: it runs the layout, and the best-fit size read next comes from that
    // run.
    text->MeshParts();
    // The maximum of 100 allows growth, but the long text in a box one line high has to shrink
    // below the 40 set earlier.
    EXPECT_LT(text->FontSizeUsedForBestFit(), 40.0f);
    EXPECT_EQ(text->FontSizeUsedForBestFit(), std::floor(text->FontSizeUsedForBestFit()));
    // Truncate drops lines that do not fit whole, even the first.
    text->SetResizeTextForBestFit(false);
    // A line at size 200 is far taller than the 60 of the box, so truncating leaves no line at
    // all.
    text->SetFontSize(200);
    text->SetText("Big");
    text->MeshParts();
    EXPECT_TRUE(text->LastLayout().lines.empty());
    text->SetVerticalOverflow(VerticalWrapMode::Overflow);
    text->MeshParts();
    EXPECT_EQ(text->LastLayout().lines.size(), 1u);
}

TEST_F(TextTest, TextWidgetsReportPreferredSizesForLayouts)
{
    Canvas* canvas = MakeCanvas();
    RectTransform* rt =
        MakeRect("Label", canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100});
    auto* text = rt->GetGameObject()->AddComponent<TmpText>();
    text->SetFont(font_);
    text->SetFontSize(40);
    text->SetText("one two three four five six");
    const float oneLine = text->PreferredWidth();
    // Empty extents ask for the width without wrapping, so the widget and a direct measurement
    // must agree.
    EXPECT_NEAR(oneLine, TextGenerator::PreferredWidth("one two three four five six", text->GenerationSettings({})),
                0.01f);
    const float tall = text->PreferredHeight(); // wrapped at 300
    text->SetMargin(Vector4(10, 5, 10, 5));
    // The margins left and right add 10 each to the width.
    EXPECT_NEAR(text->PreferredWidth(), oneLine + 20.0f, 0.01f);
    // Top and bottom margins add 5 each. The side margins also narrow the room for wrapping from
    // 300 to 280, which may add a line, so the height is only bounded from below.
    EXPECT_GE(text->PreferredHeight(), tall + 10.0f);
    rt->SetSizeDelta({3000, 100});
    EXPECT_LT(text->PreferredHeight(), tall); // one line now
}

TEST_F(TextTest, BrokenFontFilesAreReportedAndTextsWithoutAFontDrawNothing)
{
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tarnwood_ui_font_test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Fonts");
    // The three assets fail at different stages: Bad names a file that is no font, Missing names a
    // file that does not exist, and Junk is not valid JSON itself. Each stage has its own message
    // below.
    std::ofstream(dir / "Fonts/Bad.font.json") << R"({"file": "Fonts/garbage.ttf"})";
    std::ofstream(dir / "Fonts/garbage.ttf") << "not a font at all";
    std::ofstream(dir / "Fonts/Missing.font.json") << R"({"file": "Fonts/none.ttf"})";
    std::ofstream(dir / "Fonts/Junk.font.json") << "{oops";
    Resources::SetRoot(dir);
    // The capture has to exist before the loads, whose errors it collects.
    LogCapture log;
    EXPECT_FALSE(Resources::Load<Font>("Fonts/Bad"));
    EXPECT_FALSE(Resources::Load<Font>("Fonts/Missing"));
    EXPECT_FALSE(Resources::Load<Font>("Fonts/Junk"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a TrueType or OpenType font"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "missing from the assets"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a JSON object"));
    Canvas* canvas = MakeCanvas();
    auto* text = MakeRect("Label", canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100})
                     ->GetGameObject()
                     ->AddComponent<TmpText>();
    text->SetText("no font");
    // A full frame with no font set must pass without a crash and leave the widget without a mesh.
    Frame();
    EXPECT_TRUE(text->MeshParts().empty());
    EXPECT_FLOAT_EQ(text->PreferredWidth(), 0.0f);
    std::filesystem::remove_all(dir);
}

namespace {

// The font settings record as the game reads it: the language by name, the font as an asset.
struct FontSettingEntry
{
    std::string language;
    std::shared_ptr<Font> fontAsset;
    ENGINE_FIELDS(FontSettingEntry, language, fontAsset)
};
struct FontSettingsRecord : ScriptableObject
{
    std::vector<FontSettingEntry> SettingArray;
    ENGINE_FIELDS(FontSettingsRecord, SettingArray)
};

} // namespace

TEST_F(TextTest, FontSettingsNameAFontForEveryLanguageColumn)
{
    // Capturing starts before the load, so errors raised while the record and its fonts are read
    // are seen.
    LogCapture log;
    auto settings = Resources::Load<FontSettingsRecord>("Settings/FontSettings");
    ASSERT_TRUE(settings);
    EXPECT_FALSE(log.Any(LogLevel::Error));
    // A set, so neither the order of the entries nor repeated languages matter.
    std::set<std::string> languages;
    for (const FontSettingEntry& e : settings->SettingArray) {
        EXPECT_TRUE(e.fontAsset) << e.language;
        languages.insert(e.language);
    }
    for (const char* column :
         {"Chinese", "ChineseSimplified", "ChineseTraditional", "English", "Japanese", "Korean", "German", "French"}) {
        // Only missing languages fail the test; the record may hold more entries than these.
        EXPECT_TRUE(languages.count(column)) << column;
    }
    // Fonts over the one file share the loaded asset through the cache; the legacy fonts load too.
    EXPECT_TRUE(Resources::Load<Font>("Fonts/MinJap"));
    // Compares pointers: the same object as the fixture's font must come back, not a second copy
    // of it.
    EXPECT_EQ(Resources::Load<Font>("Fonts/Alibaba"), font_);
}

namespace {

// Letter spacing the way game code writes it: a mesh modifier that moves character i right by i * 10 units.
class LetterSpacing : public BaseMeshEffect
{
public:
    void ModifyMesh(VertexHelper& vh) override
    {
        for (int i = 0; i < vh.CurrentVertCount(); ++i) {
            UIVertex v;
            // The vertex is copied out, changed and written back; without SetUIVertex the change
            // would be lost.
            vh.PopulateUIVertex(v, i);
            // Integer division turns a vertex index into a character index: vertices 8 to 11 give
            // 2 and move by 20. This holds only while every character, spaces included, has
            // exactly four vertices.
            v.position.x += 10.0f * static_cast<float>(i / 4);
            vh.SetUIVertex(v, i);
        }
    }
    ENGINE_FIELDS_INHERIT(LetterSpacing, BaseMeshEffect)
};
// The constant exists for the registration that runs when it is initialised, before any test adds
// the component.
const auto kLetterSpacing = RegisterComponent<LetterSpacing, BaseMeshEffect>("Tests.LetterSpacing");

} // namespace

TEST_F(TextTest, MeshModifiersSeeEveryCharactersQuad)
{
    Canvas* canvas = MakeCanvas();
    RectTransform* rt =
        MakeRect("Label", canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 100});
    auto* text = rt->GetGameObject()->AddComponent<Text>();
    text->SetFont(font_);
    text->SetFontSize(40);
    text->SetText("a b");
    // A copy, because later calls to MeshParts rebuild the mesh and this one is the baseline for
    // all comparisons below.
    const std::vector<UIVertex> plain = text->MeshParts()[0].vertices;
    ASSERT_EQ(plain.size(), 12u);
    auto* spacing = rt->GetGameObject()->AddComponent<LetterSpacing>();
    // Adding the component is enough to make the text rebuild its mesh; no setter of the text is
    // called.
    const std::vector<UIVertex>& spaced = text->MeshParts()[0].vertices;
    ASSERT_EQ(spaced.size(), 12u);
    EXPECT_FLOAT_EQ(spaced[0].position.x, plain[0].position.x);
    EXPECT_FLOAT_EQ(spaced[8].position.x, plain[8].position.x + 20.0f); // the third character
    // Disabling the modifier rebuilds without it.
    spacing->SetEnabled(false);
    EXPECT_FLOAT_EQ(text->MeshParts()[0].vertices[8].position.x, plain[8].position.x);
    // An outline puts four tinted copies under the original.
    auto* outline = rt->GetGameObject()->AddComponent<Outline>();
    outline->SetEffectColor(Color(0, 0, 0, 1));
    outline->SetEffectDistance({2, -2});
    const MeshPart& outlined = text->MeshParts()[0];
    // Four copies and the original, each of three quads with 12 vertices.
    ASSERT_EQ(outlined.vertices.size(), 5u * 12u);
    EXPECT_EQ(outlined.vertices[0].color, Color32(0, 0, 0, 255));
    // The first copy is moved by the effect distance, +2 across. The letter spacing is still
    // disabled, so the plain positions remain the reference.
    EXPECT_FLOAT_EQ(outlined.vertices[0].position.x, plain[0].position.x + 2.0f);
    // The original comes last, at vertices 48 to 59, and keeps its white colour, so it is drawn
    // over the copies.
    EXPECT_EQ(outlined.vertices[48].color, Color32(255, 255, 255, 255));
    // The highest index is the last of the 60 vertices, so the indices of each copy were shifted
    // to its own vertices. Copies with unshifted indices would all draw the first 12.
    EXPECT_EQ(*std::max_element(outlined.indices.begin(), outlined.indices.end()), 59u);
    // Three quads of two triangles take 18 indices, five times over.
    EXPECT_EQ(outlined.indices.size(), 5u * 18u);
}
