#pragma once

#include "engine/base/OrderedMap.h"
#include "platform/files/ABFileInfo.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Foundation {

/// Which folders a file search looks in.
enum class SearchOption
{
    TopDirectoryOnly = 0,
    AllDirectories = 1,
};

/// File and folder helpers over the caller's paths, taken as given. File-system errors reach the caller as
/// std::filesystem::filesystem_error, except in DeleteFile, which logs them. Lists are sorted by path. Safe from any
/// thread.
class FileHelper
{
public:
    /// Fields of a version-list line.
    static constexpr int VERSION_LENGTH = 4;

    /// Whether a file exists at `path`.
    static bool IsFileExist(std::string_view path);
    /// Whether a folder exists at `path`.
    static bool IsDirectoryExist(std::string_view path);
    /// The process's working folder.
    static std::string CurrentDirectory();
    /// The file's size in bytes.
    static int64_t GetFileSize(std::string_view path);
    /// The file's size in kilobytes (1024 bytes).
    static float GetFileSizeKB(std::string_view path);
    /// The files of `path` whose names end in `suffix` ("png" and ".png" alike; every file for an empty suffix), in
    /// the top folder or all below it.
    static std::vector<std::string> GetAllChildFiles(std::string_view path, std::string_view suffix = {},
                                                     SearchOption option = SearchOption::AllDirectories);
    /// Backslashes turned into slashes, trailing slashes removed.
    static std::string FormatPath(std::string_view path);
    /// Appends the files below `path` (".meta" files skipped) to `files` and its folders (".idea" skipped, not
    /// entered) to `paths`: a folder's own files first, then each subfolder with everything in it. Logs an error
    /// and does nothing for an empty path or a missing list.
    static void Recursive(std::string_view path, std::vector<std::string>* files, std::vector<std::string>* paths);
    /// Deletes the file when it exists; an error is logged, not raised.
    static void DeleteFile(std::string_view path);
    /// Deletes the files directly in `checkPath` whose names are not among the files directly in `srcPath`; when
    /// `srcPath` is missing, empties `checkPath` whole. Logs what it does.
    static void RidOfUnNecessaryFile(std::string_view srcPath, std::string_view checkPath);
    /// Deletes the folder with everything in it (nothing for an empty path or a missing folder).
    static void RmDir(std::string_view path);
    /// Makes the folder when missing; an existing one is emptied (deleted and made again) with `isOverride`.
    static void Mkdir(std::string_view path, bool isOverride = false);
    /// Copies a folder tree, leaving out ".meta" files and ".idea" folders and replacing files of the same names.
    static void CopyDir(std::string_view srcPath, std::string_view destPath);
    /// Deletes everything inside the folder and keeps it.
    static void ClearDir(std::string_view path);
    /// Copies a file, making the folders above `destPath`; an existing one is replaced only with `isOverwrite`.
    static void CopyFile(std::string_view orginPath, std::string_view destPath, bool isOverwrite = true);
    /// Makes every missing folder above `path`.
    static void EnsureParentDirExist(std::string_view path);
    /// The file's bytes; none when it is missing.
    static std::optional<std::vector<uint8_t>> ReadBytes(std::string_view filePath);
    /// The file's text; none when it is missing.
    static std::optional<std::string> ReadString(std::string_view filePath);
    /// Writes the bytes, replacing the file, after making the folders above it.
    static void WriteBytes(std::string_view filePath, std::span<const uint8_t> content);
    /// Writes the text as UTF-8 without byte-order mark (line ends as "\n"), replacing the file.
    static void WriteString(std::string_view filePath, std::string_view content);
    /// MD5 of the file's bytes as 32 lower-case hex digits; none when the file is missing.
    static std::optional<std::string> GetMD5Hash(std::string_view filePath);
    /// MD5 of the bytes as 32 lower-case hex digits.
    static std::string GetMD5Hash(std::span<const uint8_t> buffer);
    /// The MD5 list in the file (empty when it is missing); see ReadMD5FromText.
    static engine::OrderedMap<std::string, std::string> ReadMD5Info(std::string_view path);
    /// The MD5 list of a text: lines split at "\n", each "key:value" (lines of another shape skipped). A key on two
    /// lines throws std::invalid_argument.
    static engine::OrderedMap<std::string, std::string> ReadMD5FromText(std::optional<std::string_view> text);

protected:
    /// The pieces of `text` between separators, empty ones dropped.
    static std::vector<std::string_view> SplitNonEmpty(std::string_view text, char separator);
};

} // namespace Foundation
