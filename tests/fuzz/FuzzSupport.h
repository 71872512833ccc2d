#pragma once

// What the fuzz targets share. Each target is one LLVMFuzzerTestOneInput, built two ways: under libFuzzer by
// `make fuzz`, and with CorpusDriver.cpp, which feeds it every file of its seed corpus in `make test`.

#include "engine/base/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzz {

/// The input as text (bytes unchanged).
inline std::string_view Text(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

/// A folder of the process's own under the system's temporary folder, deleted when the process exits normally.
inline const std::filesystem::path& ScratchFolder()
{
    struct Folder
    {
        Folder()
        {
            std::string pattern = (std::filesystem::temp_directory_path() / "tarnwood-fuzz-XXXXXX").string();
            path = ::mkdtemp(pattern.data());
        }
        ~Folder()
        {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
        std::filesystem::path path;
    };
    static const Folder folder;
    return folder.path;
}

/// Writes the bytes to a file, making the folders above it.
inline void WriteFile(const std::filesystem::path& file, std::string_view bytes)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// Turns the console log off: bad input is the point here, and its error lines would drown the fuzzer's own.
inline void Quiet()
{
    engine::Log::SetConsoleEnabled(false);
}

/// The source folder's game assets (templates, scenes and tables as written in the repository).
inline std::filesystem::path SourceAssets()
{
    return std::filesystem::path(TARNWOOD_SOURCE_DIR) / "assets";
}

} // namespace fuzz
