#include "core/util/Utils.h"

#include "core/util/StringUtils.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/device/Paths.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Json.h"
#include "engine/resources/JsonRefs.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Application.h"
#include "engine/scene/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace {

bool WildcardMatch(std::string_view name, std::string_view pattern)
{
    // Iterative match with one backtracking point for the last '*'.
    size_t n = 0;
    size_t p = 0;
    size_t starP = std::string_view::npos;
    size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    throw engine::FormatException();
}

float HexByte(std::string_view text, size_t at)
{
    if (at + 2 > text.size()) {
        throw std::out_of_range("Index and length must refer to a location within the string.");
    }
    return static_cast<float>(HexDigit(text[at]) * 16 + HexDigit(text[at + 1])) / 255.0f;
}

} // namespace

std::string Utils::GetDefaultFilePath()
{
    return engine::Paths::PersistentDataPath().string() + "/";
}

bool Utils::IsFileExistByPath(std::string_view path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(std::string(path)), error);
}

bool Utils::IsFileExistInDefaultPath(std::string_view name)
{
    const auto confined = engine::Paths::ConfinedPath(engine::Paths::PersistentDataPath(), name);
    return confined.has_value() && IsFileExistByPath(confined->string());
}

bool Utils::IsDirectoryExist(std::string_view path)
{
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::path(std::string(path)), error);
}

void Utils::CreateDir(std::string_view path)
{
    if (IsDirectoryExist(path)) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(std::string(path)), error);
    if (error) {
        engine::Log::Error(error.message());
    }
}

std::vector<std::string> Utils::GetAllFileFullNameInDir(std::string_view dir, std::string_view pattern)
{
    std::vector<std::string> files;
    std::error_code error;
    std::filesystem::directory_iterator it(std::filesystem::path(std::string(dir)), error);
    if (error) {
        engine::Log::Error(error.message());
        return {};
    }
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error) {
            engine::Log::Error(error.message());
            return {};
        }
        std::error_code typeError;
        if (it->is_regular_file(typeError) && WildcardMatch(it->path().filename().string(), pattern)) {
            files.push_back(std::filesystem::absolute(it->path(), typeError).string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string Utils::GetStreamingAssetsPath()
{
    const std::string path = engine::Paths::StreamingAssetsPath().string();
    if (engine::Application::Platform() == engine::RuntimePlatform::Android) {
        return path + "/";
    }
    return "file://" + path + "/";
}

std::string Utils::UTF8ByteArrayToString(const std::vector<uint8_t>& bytes)
{
    return engine::SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<uint8_t> Utils::StringToUTF8ByteArray(std::string_view str)
{
    return std::vector<uint8_t>(str.begin(), str.end());
}

int Utils::Color32ToInt(const engine::Color32& c)
{
    return static_cast<int>((static_cast<uint32_t>(c.a) << 24) | (static_cast<uint32_t>(c.r) << 16) |
                            (static_cast<uint32_t>(c.g) << 8) | static_cast<uint32_t>(c.b));
}

std::string Utils::ColorToHex(const engine::Color& color)
{
    auto channel = [](float v) { return static_cast<int>(std::nearbyint(v * 255.0f)); };
    return engine::Format("{0:X2}{1:X2}{2:X2}{3:X2}", channel(color.r), channel(color.g), channel(color.b),
                          channel(color.a));
}

engine::Color Utils::HexToColor(std::string_view hex)
{
    std::string text(hex);
    if (text.size() <= 6) {
        text += "FF";
    }
    return engine::Color(HexByte(text, 0), HexByte(text, 2), HexByte(text, 4), HexByte(text, 6));
}

bool Utils::IsInteger(std::string_view str)
{
    return StringUtils::QuickValidate("^[0-9]*[1-9][0-9]*$", str);
}

bool Utils::IsLineCross(engine::Vector3& result, const engine::Vector3& p, const engine::Vector3& u,
                        const engine::Vector3& q, const engine::Vector3& w)
{
    result = engine::Vector3::zero;
    const float dot = engine::Vector3::Dot(engine::Vector3::Normalize(u), engine::Vector3::Normalize(w));
    if (dot == 1.0f || dot == -1.0f) {
        return false;
    }
    const engine::Vector3 c = engine::Vector3::Cross(u, w);
    const engine::Vector3 pq = q - p;
    if (std::fabs(engine::Vector3::Dot(pq, c)) >= 0.00001f) {
        return false;
    }
    const float cc = c.SqrMagnitude();
    if (cc < 1e-10f) {
        return false;
    }
    const float s = engine::Vector3::Dot(engine::Vector3::Cross(pq, w), c) / cc;
    result = p + u * s;
    return true;
}

void Utils::SetUIDrey(engine::GameObject*, bool) {}

std::shared_ptr<engine::Material> Utils::uiGreyMat()
{
    // Kept for the run; made again after a failed first try once the shader exists.
    static std::shared_ptr<engine::Material> held;
    if (held) {
        return held;
    }
    if (std::shared_ptr<engine::Shader> shader = engine::Shader::Find("UI/UIGrey")) {
        held = std::make_shared<engine::Material>(shader);
        held->SetName("UIGrey (runtime)");
    }
    return held;
}

std::shared_ptr<engine::Sprite> Utils::LoadSprite(std::string_view name)
{
    const std::string path = "SpritesRuntime/" + std::string(name);
    std::shared_ptr<engine::Prefab> prefab = engine::Resources::Load<engine::Prefab>(path);
    if (!prefab) {
        return nullptr;
    }
    // Read from the template's description: no copy of it needs to exist.
    const engine::json::Json* components = engine::json::Member(prefab->Root(), "components");
    if (components == nullptr || !components->is_array()) {
        return nullptr;
    }
    const engine::TypeInfo& spriteRenderer = engine::detail::TypeOf<engine::SpriteRenderer>();
    for (const engine::json::Json& component : *components) {
        const engine::json::Json* type = engine::json::Member(component, "type");
        const engine::TypeInfo* info =
            type && type->is_string() ? engine::TypeRegistry::Instance().Find(type->get<std::string>()) : nullptr;
        if (info == nullptr || !info->IsA(spriteRenderer)) {
            continue;
        }
        const engine::json::Json* fields = engine::json::Member(component, "fields");
        const engine::json::Json* sprite = fields ? engine::json::Member(*fields, "sprite") : nullptr;
        if (sprite == nullptr) {
            return nullptr;
        }
        engine::json::ReadContext ctx;
        ctx.source = path;
        std::shared_ptr<engine::Sprite> result;
        engine::json::Read(*sprite, result, ctx);
        return result;
    }
    return nullptr;
}
