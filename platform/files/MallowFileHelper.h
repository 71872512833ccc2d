#pragma once

#include "engine/base/OrderedMap.h"
#include "platform/files/ABFileInfo.h"
#include "platform/files/FileHelper.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace MallowFramework::Foundation {

/// The older framework's file helpers: every operation of Foundation::FileHelper, plus the asset version list. A
/// version-list line is "filename:md5:rawSize:compressSize\n", the sizes written in the short general form (7
/// significant digits) with a decimal point whatever the machine's language, so a list travels between machines.
class FileHelper : public ::Foundation::FileHelper
{
public:
    /// The version-list text of the entries, in order.
    static std::string GenVersionInfoString(const std::vector<ABFileInfo>& versions);
    /// The version-list text of the entries, in the map's order.
    static std::string GenVersionInfoString(const engine::OrderedMap<std::string, ABFileInfo>& versions);
    /// The version list in the file (empty when it is missing); see ReadABVersionFromText.
    static engine::OrderedMap<std::string, ABFileInfo> ReadABVersionInfo(std::string_view path);
    /// The entries of a version-list text by file name; lines without exactly four fields are skipped. A name on
    /// two lines throws std::invalid_argument; a size that is not a number throws engine::FormatException.
    static engine::OrderedMap<std::string, ABFileInfo> ReadABVersionFromText(std::optional<std::string_view> text);
    /// Replaces the file with the version-list text of the entries.
    static void WriteVersionInfo(std::string_view path, const std::vector<ABFileInfo>& versions);
    /// Replaces the file with the version-list text of the entries.
    static void WriteVersionInfo(std::string_view path, const engine::OrderedMap<std::string, ABFileInfo>& versions);
};

} // namespace MallowFramework::Foundation
