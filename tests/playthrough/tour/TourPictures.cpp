/*
 * Judges pictures by their pixels and lays out labelled thumbnails as one PNG. The two measuring
 * functions read texture pixels directly, where row 0 is the bottom of the picture, and hand back
 * plain numbers for the caller to compare with its limits. The sheet is composed on a canvas with
 * row 0 at the top and flipped once before it becomes a texture. Its writer opens the font first,
 * takes one thumbnail size for the whole sheet, then fills each cell with a reduced picture and
 * its wrapped label.
 */
#include "tests/playthrough/tour/TourPictures.h"

#include "engine/ui/detail/FontFace.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_map>

namespace tour {

namespace {

// The weights add up to 1, so the result stays within 0 to 255 and a grey of 100 gives 100.
double Brightness(const engine::Color32& c)
{
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

// A thumbnail pixel is the average of a 3 by 3 block, so a 540 x 960 shot becomes 180 x 320.
constexpr int kThumbScale = 3;
constexpr int kColumns = 6;
constexpr int kGap = 8;
constexpr int kLabelLines = 2;
constexpr int kLabelEm = 13;
constexpr int kLineHeight = 16;
// Used both as the padding of the distance fields and for the slope of the coverage in Draw, so
// the two stay in step.
constexpr int kPadding = 2;
const engine::Color32 kBackground(28, 30, 36, 255);
// Fills the thumbnail of a cell whose picture is absent or of another size.
const engine::Color32 kMissing(150, 30, 30, 255);

/// An image with rows from the top, as the sheet is laid out.
struct Canvas
{
    int width = 0;
    int height = 0;
    // Holds width * height entries, row y starting at y * width; Blend relies on that.
    std::vector<engine::Color32> pixels;

    // Mixes a colour in by its coverage and leaves the canvas's alpha alone. Points outside are
    // dropped, so a glyph may overhang the edge. Red 28 under red 230 at coverage 0.5 becomes 129.
    void Blend(int x, int y, const engine::Color32& c, double coverage)
    {
        if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0.0) {
            return;
        }
        engine::Color32& p = pixels[static_cast<size_t>(y) * width + x];
        const double a = std::min(coverage, 1.0);
        p.r = static_cast<uint8_t>(std::lround(p.r + (c.r - p.r) * a));
        p.g = static_cast<uint8_t>(std::lround(p.g + (c.g - p.g) * a));
        p.b = static_cast<uint8_t>(std::lround(p.b + (c.b - p.b) * a));
    }
};

/// Labels drawn from a font's distance fields, thresholded at the outline.
class LabelWriter
{
public:
    // Takes ownership of the face, which must not be null: the methods use it unchecked.
    explicit LabelWriter(std::unique_ptr<engine::detail::FontFace> face) : face_(std::move(face)) {}

    // Goes byte by byte with the same advances as Draw, so the measured width matches what is
    // drawn. Labels have to be ASCII for a byte to be a character.
    double Width(const std::string& text) const
    {
        double width = 0.0;
        for (unsigned char c : text) {
            width += face_->Advance(face_->GlyphIndex(c)) * kLabelEm;
        }
        return width;
    }

    /// Splits `text` at spaces into lines no wider than `width`; the last line is cut with dots when it is not.
    std::vector<std::string> Wrap(const std::string& text, double width) const
    {
        // One empty line to begin with keeps lines.back() valid, and an empty text comes back as
        // one empty line.
        std::vector<std::string> lines(1);
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find(' ', start);
            end = end == std::string::npos ? text.size() : end;
            const std::string word = text.substr(start, end - start);
            const std::string joined = lines.back().empty() ? word : lines.back() + " " + word;
            // An empty line takes its word whatever the width, since text is split only at spaces.
            if (Width(joined) <= width || lines.back().empty()) {
                lines.back() = joined;
            } else if (static_cast<int>(lines.size()) < kLabelLines) {
                lines.push_back(word);
            } else {
                // The last allowed line is made too wide on purpose: that triggers the cut with
                // dots below. The words after it are dropped.
                lines.back() = joined;
                break;
            }
            start = end + 1;
        }
        std::string& last = lines.back();
        if (Width(last) > width) {
            while (!last.empty() && Width(last + "...") > width) {
                last.pop_back();
            }
            last += "...";
        }
        return lines;
    }

    // The pen stays fractional and is rounded only when placing a glyph, so rounding errors don't
    // add up along the line.
    void Draw(Canvas& canvas, int x, int baseline, const std::string& text, const engine::Color32& colour)
    {
        double pen = x;
        for (unsigned char c : text) {
            const uint32_t glyph = face_->GlyphIndex(c);
            const Glyph& g = Rendered(glyph);
            for (int row = 0; row < g.height; ++row) {
                for (int col = 0; col < g.width; ++col) {
                    const double field = g.pixels[static_cast<size_t>(row) * g.width + col];
                    // A field value of 128 is the outline and gives half coverage. With a padding
                    // of 2 the slope is 1/64, so 96 and below is empty and 160 and above is full,
                    // which leaves a soft edge.
                    const double coverage = std::clamp((field - 128.0) / (128.0 / kPadding) + 0.5, 0.0, 1.0);
                    canvas.Blend(static_cast<int>(std::lround(pen)) + g.xoff + col, baseline + g.yoff + row, colour,
                                 coverage);
                }
            }
            pen += face_->Advance(glyph) * kLabelEm;
        }
    }

private:
    struct Glyph
    {
        std::vector<uint8_t> pixels;
        int width = 0;
        int height = 0;
        int xoff = 0;
        int yoff = 0;
    };

    // Renders a glyph on first use and keeps it for later labels. The returned reference survives
    // later insertions, because an unordered_map doesn't move its elements when it grows.
    const Glyph& Rendered(uint32_t glyph)
    {
        auto it = glyphs_.find(glyph);
        if (it == glyphs_.end()) {
            Glyph g;
            face_->DistanceField(glyph, kLabelEm, kPadding, g.pixels, g.width, g.height, g.xoff, g.yoff);
            it = glyphs_.emplace(glyph, std::move(g)).first;
        }
        return it->second;
    }

    std::unique_ptr<engine::detail::FontFace> face_;
    std::unordered_map<uint32_t, Glyph> glyphs_;
};

} // namespace

// The band runs from `top` up to but not including `bottom`, counted from the top of the picture:
// 0 to 100 of 960 reads texture rows 860 to 959. An empty band or too few pixels returns a default
// Spread.
Spread Measure(const engine::Texture2D& picture, int top, int bottom)
{
    Spread spread;
    const int height = picture.Height();
    const int width = picture.Width();
    // `top` is clamped first because it is the lower bound for `bottom`; a reversed band thus
    // becomes an empty one.
    top = std::clamp(top, 0, height);
    bottom = std::clamp(bottom, top, height);
    const std::span<const engine::Color32> pixels = picture.RawPixels();
    if (width <= 0 || bottom <= top || pixels.size() < static_cast<size_t>(width) * height) {
        return spread;
    }
    std::unordered_map<uint32_t, size_t> colours;
    double sum = 0.0;
    double squares = 0.0;
    // Texture rows run from the bottom.
    for (int y = height - bottom; y < height - top; ++y) {
        for (int x = 0; x < width; ++x) {
            const engine::Color32& c = pixels[static_cast<size_t>(y) * width + x];
            // Keeps five bits a channel, so close shades count as one colour: 200 and 207 both
            // fall in step 25, 208 in step 26. Slight noise therefore doesn't hide a flat picture.
            ++colours[(uint32_t(c.r >> 3) << 10) | (uint32_t(c.g >> 3) << 5) | uint32_t(c.b >> 3)];
            const double b = Brightness(c);
            sum += b;
            squares += b * b;
        }
    }
    const double count = static_cast<double>(width) * (bottom - top);
    size_t top_count = 0;
    for (const auto& [colour, n] : colours) {
        top_count = std::max(top_count, n);
    }
    const double mean = sum / count;
    spread.topShare = static_cast<double>(top_count) / count;
    // Variance as the mean of the squares less the square of the mean. Rounding can push it just
    // below zero on a flat picture, and the max keeps the root from giving NaN.
    spread.brightnessDeviation = std::sqrt(std::max(0.0, squares / count - mean * mean));
    return spread;
}

// Compares pixels at the same position; pictures that can't be paired, by size or for lack of
// pixels, count as wholly changed.
double ChangedShare(const engine::Texture2D& a, const engine::Texture2D& b, int threshold)
{
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.Width() <= 0 || a.Height() <= 0) {
        return 1.0;
    }
    const std::span<const engine::Color32> pa = a.RawPixels();
    const std::span<const engine::Color32> pb = b.RawPixels();
    if (pa.size() != pb.size() || pa.empty()) {
        return 1.0;
    }
    size_t changed = 0;
    for (size_t i = 0; i < pa.size(); ++i) {
        const int dr = std::abs(int(pa[i].r) - int(pb[i].r));
        const int dg = std::abs(int(pa[i].g) - int(pb[i].g));
        const int db = std::abs(int(pa[i].b) - int(pb[i].b));
        // The channel that moved most decides, and it must exceed the threshold: at 8, a step of 8
        // is unchanged and 9 is changed. Alpha is ignored.
        changed += std::max({dr, dg, db}) > threshold ? 1 : 0;
    }
    return static_cast<double>(changed) / static_cast<double>(pa.size());
}

// Returns false with `error` set when the font can't be opened or the image can't be made or
// written. A missing picture is no failure: its cell is drawn in the missing colour.
bool WriteContactSheet(const std::vector<SheetCell>& cells, const std::filesystem::path& font,
                       const std::filesystem::path& file, std::string& error)
{
    std::ifstream in(font, std::ios::binary);
    auto bytes =
        std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::unique_ptr<engine::detail::FontFace> face = engine::detail::FontFace::Open(bytes, 0);
    if (face == nullptr) {
        error = "the font " + font.string() + " cannot be read";
        return false;
    }
    LabelWriter labels(std::move(face));

    // The size used when no cell has a picture; otherwise the first picture found sets it for all
    // cells.
    int thumbWidth = 540 / kThumbScale;
    int thumbHeight = 960 / kThumbScale;
    for (const SheetCell& cell : cells) {
        if (cell.picture != nullptr) {
            thumbWidth = cell.picture->Width() / kThumbScale;
            thumbHeight = cell.picture->Height() / kThumbScale;
            break;
        }
    }
    const int cellWidth = thumbWidth + kGap;
    // For a 320 pixel thumbnail this is 320 + 32 + 8 + 4 = 364, leaving 12 pixels under the last
    // baseline for descenders.
    const int cellHeight = thumbHeight + kLabelLines * kLineHeight + kGap + 4;
    // Rounds up, so 7 cells take 2 rows; with no cells one empty row remains.
    const int rows = std::max<int>(1, (static_cast<int>(cells.size()) + kColumns - 1) / kColumns);
    Canvas canvas;
    canvas.width = kColumns * cellWidth + kGap;
    canvas.height = rows * cellHeight + kGap;
    canvas.pixels.assign(static_cast<size_t>(canvas.width) * canvas.height, kBackground);

    for (size_t i = 0; i < cells.size(); ++i) {
        const int left = kGap + static_cast<int>(i % kColumns) * cellWidth;
        const int top = kGap + static_cast<int>(i / kColumns) * cellHeight;
        const SheetCell& cell = cells[i];
        // Sizes are compared after the division, which guarantees that every block read below lies
        // inside the source. Up to two leftover pixels at the right or bottom edge are not used.
        const bool fits = cell.picture != nullptr && cell.picture->Width() / kThumbScale == thumbWidth &&
                          cell.picture->Height() / kThumbScale == thumbHeight;
        const std::span<const engine::Color32> source =
            fits ? cell.picture->RawPixels() : std::span<const engine::Color32>();
        for (int y = 0; y < thumbHeight; ++y) {
            for (int x = 0; x < thumbWidth; ++x) {
                engine::Color32 colour = kMissing;
                if (fits) {
                    // A box filter over the block of source pixels; source rows run from the bottom.
                    int r = 0;
                    int g = 0;
                    int b = 0;
                    const int width = cell.picture->Width();
                    const int height = cell.picture->Height();
                    for (int dy = 0; dy < kThumbScale; ++dy) {
                        // Turns a row counted from the top into a texture row: in a 960 high
                        // picture, row 0 is read from 959.
                        const int sy = height - 1 - (y * kThumbScale + dy);
                        for (int dx = 0; dx < kThumbScale; ++dx) {
                            const engine::Color32& c = source[static_cast<size_t>(sy) * width + x * kThumbScale + dx];
                            r += c.r;
                            g += c.g;
                            b += c.b;
                        }
                    }
                    constexpr int n = kThumbScale * kThumbScale;
                    colour = engine::Color32(static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n),
                                             static_cast<uint8_t>(b / n), 255);
                }
                canvas.pixels[static_cast<size_t>(top + y) * canvas.width + left + x] = colour;
            }
        }
        const std::string label = fits ? cell.label : cell.label + " (no shot)";
        const std::vector<std::string> lines = labels.Wrap(label, thumbWidth);
        for (size_t line = 0; line < lines.size(); ++line) {
            // Baselines lie 16 and 32 pixels below the thumbnail.
            labels.Draw(canvas, left, top + thumbHeight + kLineHeight * static_cast<int>(line + 1), lines[line],
                        engine::Color32(230, 230, 235, 255));
        }
    }

    // The texture's rows run from the bottom.
    std::vector<engine::Color32> flipped(canvas.pixels.size());
    for (int y = 0; y < canvas.height; ++y) {
        std::copy_n(canvas.pixels.begin() + static_cast<ptrdiff_t>(y) * canvas.width, canvas.width,
                    flipped.begin() + static_cast<ptrdiff_t>(canvas.height - 1 - y) * canvas.width);
    }
    const std::shared_ptr<engine::Texture2D> sheet = engine::Texture2D::FromPixels(
        canvas.width, canvas.height, std::move(flipped), engine::TextureFormat::RGBA32, false);
    // A sheet that could not be created ends up as an empty PNG, so one check covers both
    // failures.
    const std::vector<uint8_t> png = sheet != nullptr ? sheet->EncodeToPNG() : std::vector<uint8_t>();
    if (png.empty() || !engine::WriteImageFile(file, png)) {
        error = "the contact sheet " + file.string() + " cannot be written";
        return false;
    }
    return true;
}

} // namespace tour
