#include "engine/ui/Font.h"

#include "engine/base/JsonNesting.h"
#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Time.h"
#include "engine/ui/detail/FontFace.h"
#include "engine/ui/detail/GlyphAtlas.h"
#include "engine/ui/detail/UiShaders.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <tuple>

namespace engine {

namespace {

// Fonts alive, for ApplyAllAtlases.
std::set<Font*>& LiveFonts()
{
    static std::set<Font*> fonts;
    return fonts;
}

std::shared_ptr<Font>& DefaultFont()
{
    static std::shared_ptr<Font> font;
    return font;
}

// Font files are large (5 MB for the CJK font): fonts over the same file share one copy.
std::shared_ptr<const std::vector<uint8_t>> LoadFontFile(const std::filesystem::path& file)
{
    static std::map<std::string, std::weak_ptr<const std::vector<uint8_t>>> cache;
    const std::string key = file.string();
    if (auto it = cache.find(key); it != cache.end()) {
        if (auto alive = it->second.lock()) {
            return alive;
        }
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    auto bytes =
        std::make_shared<std::vector<uint8_t>>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    cache[key] = bytes;
    return bytes;
}

int ReadInt(const nlohmann::json& j, const char* key, int fallback, const std::string& source)
{
    auto it = j.find(key);
    if (it == j.end()) {
        return fallback;
    }
    if (!it->is_number_integer()) {
        Log::Error(source + ": \"" + key + "\" must be a whole number; " + std::to_string(fallback) + " is used.");
        return fallback;
    }
    return it->get<int>();
}

std::shared_ptr<Asset> LoadFont(const std::filesystem::path& file, const std::string& assetPath)
{
    const std::string source = assetPath + ".font.json";
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (const auto deep = JsonNestingBeyond(text)) {
        Log::Error(source + ": " + JsonNestingError(text, *deep) + ".");
        return nullptr;
    }
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error(source + ": not a JSON object.");
        return nullptr;
    }
    auto fileIt = j.find("file");
    if (fileIt == j.end() || !fileIt->is_string()) {
        Log::Error(source + ": \"file\" must name the font file (an asset path with its extension).");
        return nullptr;
    }
    const std::string fontPath = fileIt->get<std::string>();
    const std::string ext = std::filesystem::path(fontPath).extension().string();
    const std::string stem = fontPath.substr(0, fontPath.size() - ext.size());
    auto fontFile = Resources::ResolveFile(stem, ext);
    if (!fontFile) {
        Log::Error(source + ": the font file '" + fontPath + "' is missing from the assets.");
        return nullptr;
    }
    auto bytes = LoadFontFile(*fontFile);
    if (!bytes) {
        Log::Error(source + ": the font file '" + fontPath + "' cannot be read.");
        return nullptr;
    }
    Font::Settings settings;
    settings.faceIndex = ReadInt(j, "faceIndex", settings.faceIndex, source);
    settings.samplingSize = std::clamp(ReadInt(j, "samplingSize", settings.samplingSize, source), 8, 256);
    settings.padding = std::clamp(ReadInt(j, "padding", settings.padding, source), 1, 64);
    settings.atlasSize = std::clamp(ReadInt(j, "atlasSize", settings.atlasSize, source), 64, 8192);
    settings.maxAtlasSize = std::clamp(ReadInt(j, "maxAtlasSize", settings.maxAtlasSize, source), 64, 8192);
    auto font = Font::Create(bytes, settings, source);
    if (!font) {
        return nullptr;
    }
    if (auto sheet = j.find("spriteSheet"); sheet != j.end()) {
        if (sheet->is_string() && !sheet->get<std::string>().empty()) {
            auto sprites = Resources::Load<SpriteSheet>(sheet->get<std::string>());
            if (!sprites) {
                Log::Error(source + ": the sprite sheet '" + sheet->get<std::string>() + "' is missing.");
            }
            font->SetSpriteAsset(std::move(sprites));
        } else if (!sheet->is_null()) {
            Log::Error(source + ": \"spriteSheet\" must be an asset path.");
        }
    }
    return font;
}

const bool kFontLoader = [] {
    Resources::RegisterLoader(typeid(Font), {".font.json"}, &LoadFont);
    return true;
}();

} // namespace

bool TextMaterialStyle::operator<(const TextMaterialStyle& o) const
{
    return std::tie(dilate, outlineWidth, outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a, softness) <
           std::tie(o.dilate, o.outlineWidth, o.outlineColor.r, o.outlineColor.g, o.outlineColor.b, o.outlineColor.a,
                    o.softness);
}

Font::Font()
{
    LiveFonts().insert(this);
}

Font::~Font()
{
    LiveFonts().erase(this);
}

std::shared_ptr<Font> Font::Create(std::shared_ptr<const std::vector<uint8_t>> fileData, const Settings& settings,
                                   const std::string& name)
{
    if (!fileData) {
        Log::Error("Font " + name + ": no font data.");
        return nullptr;
    }
    const int faces = detail::FontFace::FaceCount(*fileData);
    if (faces == 0) {
        Log::Error("Font " + name + ": the file is not a TrueType or OpenType font.");
        return nullptr;
    }
    auto face = detail::FontFace::Open(fileData, settings.faceIndex);
    if (!face) {
        Log::Error("Font " + name + ": face " + std::to_string(settings.faceIndex) + " cannot be read (the file has " +
                   std::to_string(faces) + ").");
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->settings_ = settings;
    font->ascender_ = face->Ascender();
    font->descender_ = face->Descender();
    font->lineGap_ = face->LineGap();
    font->face_ = std::move(face);
    font->atlas_ = std::make_unique<detail::GlyphAtlas>(settings.atlasSize, settings.maxAtlasSize);
    font->SetName(name);
    return font;
}

const std::shared_ptr<Font>& Font::Default()
{
    return DefaultFont();
}

void Font::SetDefault(std::shared_ptr<Font> font)
{
    DefaultFont() = std::move(font);
}

bool Font::HasCharacter(char32_t codePoint) const
{
    return face_->GlyphIndex(codePoint) != 0;
}

const GlyphMetrics& Font::Metrics(char32_t codePoint)
{
    auto it = metrics_.find(codePoint);
    if (it != metrics_.end()) {
        return it->second;
    }
    GlyphMetrics m;
    m.glyphIndex = face_->GlyphIndex(codePoint);
    m.advance = face_->Advance(m.glyphIndex);
    return metrics_.emplace(codePoint, m).first->second;
}

float Font::Kerning(uint32_t leftGlyph, uint32_t rightGlyph) const
{
    if (leftGlyph == 0 || rightGlyph == 0) {
        return 0.0f;
    }
    return face_->Kerning(leftGlyph, rightGlyph);
}

bool Font::RenderInto(uint32_t glyphIndex, GlyphRender& out)
{
    std::vector<uint8_t> pixels;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    out = GlyphRender{};
    if (!face_->DistanceField(glyphIndex, settings_.samplingSize, settings_.padding, pixels, w, h, xoff, yoff)) {
        return true; // no ink
    }
    int x = 0, y = 0;
    bool grew = false;
    const float oldWidth = static_cast<float>(atlas_->Width());
    const float oldHeight = static_cast<float>(atlas_->Height());
    if (!atlas_->Allocate(w, h, x, y, grew)) {
        return false;
    }
    if (grew) {
        // Texture coordinates are fractions of the atlas: the glyphs already packed keep their pixels but not
        // their coordinates, and meshes built with them are stale.
        ++atlasVersion_;
        const float sx = oldWidth / static_cast<float>(atlas_->Width());
        const float sy = oldHeight / static_cast<float>(atlas_->Height());
        for (auto& entry : rendered_) {
            Rect& uv = entry.second.uv;
            uv = Rect(uv.x * sx, uv.y * sy, uv.width * sx, uv.height * sy);
        }
    }
    atlas_->Write(x, y, w, h, pixels.data());
    const float ppe = static_cast<float>(settings_.samplingSize);
    out.empty = false;
    out.left = static_cast<float>(xoff) / ppe;
    out.top = static_cast<float>(-yoff) / ppe;
    out.right = static_cast<float>(xoff + w) / ppe;
    out.bottom = static_cast<float>(-yoff - h) / ppe;
    out.uv = Rect(static_cast<float>(x) / static_cast<float>(atlas_->Width()),
                  static_cast<float>(y) / static_cast<float>(atlas_->Height()),
                  static_cast<float>(w) / static_cast<float>(atlas_->Width()),
                  static_cast<float>(h) / static_cast<float>(atlas_->Height()));
    return true;
}

const GlyphRender& Font::Render(uint32_t glyphIndex)
{
    auto it = rendered_.find(glyphIndex);
    if (it != rendered_.end()) {
        return it->second;
    }
    GlyphRender r;
    if (!RenderInto(glyphIndex, r)) {
        // Every size is full: start again with what is on screen now (texts rebuild when they see the new version).
        const int64_t frame = Time::FrameCount();
        if (lastClearFrame_ == frame) {
            Log::Warning("Font " + Name() +
                         ": the glyph atlas is too small for the text of one frame; raise its maxAtlasSize.");
        }
        lastClearFrame_ = frame;
        ClearDynamicData();
        if (!RenderInto(glyphIndex, r)) {
            r = GlyphRender{};
        }
    }
    return rendered_.emplace(glyphIndex, r).first->second;
}

const std::shared_ptr<Texture2D>& Font::AtlasTexture() const
{
    return atlas_->Texture();
}

void Font::ClearDynamicData()
{
    rendered_.clear();
    atlas_->Clear();
    ++atlasVersion_;
}

void Font::ApplyAtlas()
{
    atlas_->Apply();
}

void Font::ApplyAllAtlases()
{
    for (Font* f : LiveFonts()) {
        f->ApplyAtlas();
    }
}

const std::shared_ptr<Material>& Font::FaceMaterial(const TextMaterialStyle& style)
{
    auto it = materials_.find(style);
    if (it != materials_.end()) {
        return it->second;
    }
    auto m = std::make_shared<Material>(detail::DistanceFieldShader());
    m->SetName(Name() + " Face");
    m->SetFloat("_FaceDilate", style.dilate);
    m->SetFloat("_OutlineWidth", style.outlineWidth);
    m->SetColor("_OutlineColor", style.outlineColor);
    m->SetFloat("_Softness", style.softness);
    return materials_.emplace(style, std::move(m)).first->second;
}

} // namespace engine
