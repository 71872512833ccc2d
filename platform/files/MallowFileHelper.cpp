#include "platform/files/MallowFileHelper.h"

#include "engine/base/Format.h"

namespace MallowFramework::Foundation {

namespace {

void AppendLine(std::string& text, const ABFileInfo& info)
{
    text += info.filename + ":" + info.md5 + ":" + engine::ToString(info.rawSize) + ":" +
            engine::ToString(info.compressSize) + "\n";
}

} // namespace

std::string FileHelper::GenVersionInfoString(const std::vector<ABFileInfo>& versions)
{
    std::string text;
    text.reserve(64);
    for (const ABFileInfo& info : versions) {
        AppendLine(text, info);
    }
    return text;
}

std::string FileHelper::GenVersionInfoString(const engine::OrderedMap<std::string, ABFileInfo>& versions)
{
    std::string text;
    text.reserve(64);
    for (const auto& [name, info] : versions) {
        AppendLine(text, info);
    }
    return text;
}

engine::OrderedMap<std::string, ABFileInfo> FileHelper::ReadABVersionInfo(std::string_view path)
{
    const auto text = ReadString(path);
    return ReadABVersionFromText(text ? std::optional<std::string_view>(*text) : std::nullopt);
}

engine::OrderedMap<std::string, ABFileInfo> FileHelper::ReadABVersionFromText(std::optional<std::string_view> text)
{
    engine::OrderedMap<std::string, ABFileInfo> map;
    if (!text) {
        return map;
    }
    for (std::string_view line : SplitNonEmpty(*text, '\n')) {
        const auto fields = SplitNonEmpty(line, ':');
        if (fields.size() != static_cast<size_t>(VERSION_LENGTH)) {
            continue;
        }
        ABFileInfo info;
        info.filename = std::string(fields[0]);
        info.md5 = std::string(fields[1]);
        info.rawSize = engine::Parse<float>(fields[2]);
        info.compressSize = engine::Parse<float>(fields[3]);
        map.Add(info.filename, info);
    }
    return map;
}

void FileHelper::WriteVersionInfo(std::string_view path, const std::vector<ABFileInfo>& versions)
{
    DeleteFile(path);
    WriteString(path, GenVersionInfoString(versions));
}

void FileHelper::WriteVersionInfo(std::string_view path, const engine::OrderedMap<std::string, ABFileInfo>& versions)
{
    DeleteFile(path);
    WriteString(path, GenVersionInfoString(versions));
}

} // namespace MallowFramework::Foundation
