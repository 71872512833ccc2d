#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

/// File and folder helpers. None throws: each answers false or empty on failure and then, when `ec` is null,
/// writes an error line naming the path; when `ec` is given the error goes there and nothing is logged.
namespace engine::files {

/// Whether a file name matches a shell pattern ("*.png", "save_??.json"); '*' and '?' do not match '/'.
bool Matches(std::string_view name, std::string_view pattern);

/// The regular files in `folder` whose names match `pattern`, sorted by path; with `recursive`, those of
/// every subfolder too.
std::optional<std::vector<std::filesystem::path>> List(const std::filesystem::path& folder,
                                                       std::string_view pattern = "*", bool recursive = false,
                                                       std::error_code* ec = nullptr);
/// The subfolders of `folder`, sorted by path; with `recursive`, all the way down.
std::optional<std::vector<std::filesystem::path>> ListFolders(const std::filesystem::path& folder,
                                                              bool recursive = false, std::error_code* ec = nullptr);

/// Makes a folder and the missing folders above it; true when it exists afterwards.
bool MakeFolder(const std::filesystem::path& folder, std::error_code* ec = nullptr);
/// Makes the missing folders above a file's path.
bool MakeParentFolder(const std::filesystem::path& file, std::error_code* ec = nullptr);
/// Copies a file, making the folders above `to`; an existing `to` is replaced only with `overwrite`.
bool CopyFile(const std::filesystem::path& from, const std::filesystem::path& to, bool overwrite,
              std::error_code* ec = nullptr);
/// Copies a folder tree into `to` (made when missing), replacing files of the same names.
bool CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code* ec = nullptr);
/// Deletes everything inside a folder and keeps the folder. A missing folder counts as cleared.
bool ClearFolder(const std::filesystem::path& folder, std::error_code* ec = nullptr);
/// Deletes a file; a missing file counts as deleted.
bool DeleteFile(const std::filesystem::path& file, std::error_code* ec = nullptr);
/// Deletes a folder with everything inside; a missing folder counts as deleted.
bool DeleteFolder(const std::filesystem::path& folder, std::error_code* ec = nullptr);

/// Size of a file in bytes.
std::optional<uint64_t> FileSize(const std::filesystem::path& file, std::error_code* ec = nullptr);
/// Total size in bytes of the regular files of a folder tree.
std::optional<uint64_t> FolderSize(const std::filesystem::path& folder, std::error_code* ec = nullptr);

/// The whole content of a file.
std::optional<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& file, std::error_code* ec = nullptr);
/// The whole content of a file as text (bytes unchanged).
std::optional<std::string> ReadText(const std::filesystem::path& file, std::error_code* ec = nullptr);
/// Writes a file, replacing it, after making the folders above it. Not atomic; see WriteAtomic.
bool WriteBytes(const std::filesystem::path& file, std::span<const uint8_t> data, std::error_code* ec = nullptr);
/// WriteBytes of a text's bytes.
bool WriteText(const std::filesystem::path& file, std::string_view text, std::error_code* ec = nullptr);

/// The steps of an atomic write, in order.
enum class AtomicWriteStep
{
    /// A fresh, empty `<file>.tmp` has been created; nothing of the new content is in it yet.
    TempCreated,
    /// `<file>.tmp` holds the whole new content and has been flushed to the disk.
    TempWritten,
    /// The previous file has been kept as `<file>.bak` (only with keepBackup and a previous file).
    BackupKept,
    /// `<file>.tmp` has replaced the file.
    Renamed,
};

/// How WriteAtomic goes about it.
struct AtomicWriteOptions
{
    /// Keep the file being replaced as `<file>.bak` (replacing an older backup).
    bool keepBackup = false;
    /// Called after each step; lets tests stop a write between two steps.
    std::function<void(AtomicWriteStep)> onStep;
};

/// Writes a fresh `<file>.tmp` (an existing one is deleted, never opened), flushes it to the disk, optionally
/// keeps the old file as `<file>.bak`, renames the temporary over the file and flushes the folder, so that a
/// crash at any moment leaves either the old or the new content. An existing temporary is taken for the leftover
/// of an interrupted write: a caller whose first write can be interrupted moves a finished one into place first
/// (MoveIntoPlace).
bool WriteAtomic(const std::filesystem::path& file, std::span<const uint8_t> data,
                 const AtomicWriteOptions& options = {}, std::error_code* ec = nullptr);

/// Renames `from` over `to` durably: `from` is flushed to the disk, renamed, and the folder flushed, so that once
/// it returns true the content is under `to` even after a power loss. Both must be in the same folder.
bool MoveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code* ec = nullptr);

/// Renames a file to `<file>.<tag>-<UTC time as YYYYMMDD-HHMMSS>` (with "-2", "-3"... when taken) so that it is
/// kept but no longer read; answers the new path.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string_view tag,
                                               std::error_code* ec = nullptr);

/// `<file>` with `suffix` appended to its name (".tmp", ".bak").
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix);

} // namespace engine::files
