#include "engine/render/AssetJson.h"

#include "engine/base/JsonNesting.h"
#include "engine/base/Log.h"

namespace engine::renderjson {

std::optional<nlohmann::json> ParseObject(const std::string& text, const std::string& source)
{
    if (const auto deep = JsonNestingBeyond(text)) {
        Log::Error(source + ": " + JsonNestingError(text, *deep) + ".");
        return std::nullopt;
    }
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        Log::Error(source + ": the file is not valid JSON.");
        return std::nullopt;
    }
    if (!j.is_object()) {
        Log::Error(source + ": expected a JSON object.");
        return std::nullopt;
    }
    return j;
}

std::optional<Color> ReadColor(const nlohmann::json& j)
{
    if (j.is_string()) {
        Color c;
        if (Color::TryParseHtmlString(j.get<std::string>(), c)) {
            return c;
        }
        return std::nullopt;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float v[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) {
                return std::nullopt;
            }
            v[i] = j[i].get<float>();
        }
        return Color(v[0], v[1], v[2], v[3]);
    }
    return std::nullopt;
}

std::optional<Vector4> ReadVector(const nlohmann::json& j)
{
    if (j.is_number()) {
        return Vector4(j.get<float>(), 0, 0, 0);
    }
    if (j.is_array() && j.size() >= 1 && j.size() <= 4) {
        float v[4] = {0, 0, 0, 0};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) {
                return std::nullopt;
            }
            v[i] = j[i].get<float>();
        }
        return Vector4(v[0], v[1], v[2], v[3]);
    }
    return std::nullopt;
}

std::string FolderOf(const std::string& assetPath)
{
    size_t slash = assetPath.rfind('/');
    return slash == std::string::npos ? std::string() : assetPath.substr(0, slash);
}

} // namespace engine::renderjson
