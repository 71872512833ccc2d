#include "engine/device/Files.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::files {

namespace fs = std::filesystem;

namespace {

// Reports a failure either to the caller's error code or to the log; always answers false.
bool Fail(std::error_code* ec, std::error_code error, std::string_view what, const fs::path& path)
{
    if (ec) {
        *ec = error;
    } else {
        Log::Error(std::string(what) + " " + path.string() + ": " + error.message());
    }
    return false;
}

void Clear(std::error_code* ec)
{
    if (ec) {
        ec->clear();
    }
}

std::error_code LastError()
{
    return {errno, std::generic_category()};
}

bool WriteAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Writes and flushes a whole new file through POSIX calls, so that fsync covers exactly what was written. A file
// already at `path` is unlinked, never truncated: whatever it held is not overwritten in place.
std::error_code WriteSynced(const fs::path& path, std::span<const uint8_t> data,
                            const std::function<void(AtomicWriteStep)>& onStep = {})
{
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        return LastError();
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return LastError();
    }
    if (onStep) {
        onStep(AtomicWriteStep::TempCreated);
    }
    if (!WriteAll(fd, data.data(), data.size()) || ::fsync(fd) != 0) {
        const std::error_code error = LastError();
        ::close(fd);
        return error;
    }
    if (::close(fd) != 0) {
        return LastError();
    }
    return {};
}

// A rename is only durable once the folder that holds the entry is flushed too. File systems that cannot flush a
// folder (EINVAL) keep their entries by other means.
std::error_code SyncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return LastError();
    }
    std::error_code error;
    if (::fsync(fd) != 0 && errno != EINVAL) {
        error = LastError();
    }
    ::close(fd);
    return error;
}

// Flushes a file that is already written (a temporary left by an earlier run may not have reached the disk).
std::error_code SyncFile(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return LastError();
    }
    std::error_code error;
    if (::fsync(fd) != 0) {
        error = LastError();
    }
    ::close(fd);
    return error;
}

// Keeps `file` as `backup`: a hard link where the file system allows one (instant, and `file` never goes
// missing), else a flushed copy. Either is made under a fresh temporary name and renamed over the old backup, so
// that no file is written in place and a backup exists at every moment.
std::error_code KeepBackup(const fs::path& file, const fs::path& backup)
{
    const fs::path temp = WithSuffix(backup, ".tmp");
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) {
        return LastError();
    }
    if (::link(file.c_str(), temp.c_str()) != 0) {
        std::error_code error;
        auto bytes = ReadBytes(file, &error);
        if (!bytes) {
            return error;
        }
        if (auto writeError = WriteSynced(temp, *bytes)) {
            ::unlink(temp.c_str());
            return writeError;
        }
    }
    if (::rename(temp.c_str(), backup.c_str()) != 0) {
        const std::error_code error = LastError();
        ::unlink(temp.c_str());
        return error;
    }
    return {};
}

std::string UtcStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &tm);
    return text;
}

template <class Iterator>
std::optional<std::vector<fs::path>> Collect(const fs::path& folder, std::error_code* ec, const char* what,
                                             const std::function<bool(const fs::directory_entry&)>& keep)
{
    std::error_code error;
    std::vector<fs::path> out;
    Iterator it(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != Iterator(); it.increment(error)) {
        if (keep(*it)) {
            out.push_back(it->path());
        }
    }
    if (error) {
        Fail(ec, error, what, folder);
        return std::nullopt;
    }
    std::sort(out.begin(), out.end());
    Clear(ec);
    return out;
}

} // namespace

bool Matches(std::string_view name, std::string_view pattern)
{
    const std::string n(name);
    const std::string p(pattern);
    return ::fnmatch(p.c_str(), n.c_str(), FNM_PATHNAME) == 0;
}

std::optional<std::vector<fs::path>> List(const fs::path& folder, std::string_view pattern, bool recursive,
                                          std::error_code* ec)
{
    auto keep = [pattern](const fs::directory_entry& entry) {
        std::error_code error;
        return entry.is_regular_file(error) && Matches(entry.path().filename().string(), pattern);
    };
    if (recursive) {
        return Collect<fs::recursive_directory_iterator>(folder, ec, "Cannot list the folder", keep);
    }
    return Collect<fs::directory_iterator>(folder, ec, "Cannot list the folder", keep);
}

std::optional<std::vector<fs::path>> ListFolders(const fs::path& folder, bool recursive, std::error_code* ec)
{
    auto keep = [](const fs::directory_entry& entry) {
        std::error_code error;
        return entry.is_directory(error);
    };
    if (recursive) {
        return Collect<fs::recursive_directory_iterator>(folder, ec, "Cannot list the folder", keep);
    }
    return Collect<fs::directory_iterator>(folder, ec, "Cannot list the folder", keep);
}

bool MakeFolder(const fs::path& folder, std::error_code* ec)
{
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder, error)) {
        return Fail(ec, error ? error : std::make_error_code(std::errc::not_a_directory), "Cannot make the folder",
                    folder);
    }
    Clear(ec);
    return true;
}

bool MakeParentFolder(const fs::path& file, std::error_code* ec)
{
    const fs::path parent = file.parent_path();
    if (parent.empty()) {
        Clear(ec);
        return true;
    }
    return MakeFolder(parent, ec);
}

bool CopyFile(const fs::path& from, const fs::path& to, bool overwrite, std::error_code* ec)
{
    if (!MakeParentFolder(to, ec)) {
        return false;
    }
    std::error_code error;
    const auto option = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
    fs::copy_file(from, to, option, error);
    if (error) {
        return Fail(ec, error, "Cannot copy " + from.string() + " to", to);
    }
    Clear(ec);
    return true;
}

bool CopyFolder(const fs::path& from, const fs::path& to, std::error_code* ec)
{
    if (!MakeFolder(to, ec)) {
        return false;
    }
    std::error_code error;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (error) {
        return Fail(ec, error, "Cannot copy the folder " + from.string() + " to", to);
    }
    Clear(ec);
    return true;
}

bool ClearFolder(const fs::path& folder, std::error_code* ec)
{
    std::error_code error;
    if (!fs::exists(folder, error)) {
        Clear(ec);
        return true;
    }
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        fs::remove_all(it->path(), error);
        if (error) {
            return Fail(ec, error, "Cannot delete", it->path());
        }
    }
    if (error) {
        return Fail(ec, error, "Cannot clear the folder", folder);
    }
    Clear(ec);
    return true;
}

bool DeleteFile(const fs::path& file, std::error_code* ec)
{
    std::error_code error;
    if (fs::is_directory(fs::symlink_status(file, error))) {
        return Fail(ec, std::make_error_code(std::errc::is_a_directory), "Cannot delete the file", file);
    }
    fs::remove(file, error);
    if (error) {
        return Fail(ec, error, "Cannot delete the file", file);
    }
    Clear(ec);
    return true;
}

bool DeleteFolder(const fs::path& folder, std::error_code* ec)
{
    std::error_code error;
    fs::remove_all(folder, error);
    if (error) {
        return Fail(ec, error, "Cannot delete the folder", folder);
    }
    Clear(ec);
    return true;
}

std::optional<uint64_t> FileSize(const fs::path& file, std::error_code* ec)
{
    std::error_code error;
    const uintmax_t size = fs::file_size(file, error);
    if (error) {
        Fail(ec, error, "Cannot read the size of", file);
        return std::nullopt;
    }
    Clear(ec);
    return static_cast<uint64_t>(size);
}

std::optional<uint64_t> FolderSize(const fs::path& folder, std::error_code* ec)
{
    auto files = List(folder, "*", true, ec);
    if (!files) {
        return std::nullopt;
    }
    uint64_t total = 0;
    for (const auto& file : *files) {
        std::error_code error;
        const uintmax_t size = fs::file_size(file, error);
        if (!error) { // a file deleted while counting simply no longer counts
            total += size;
        }
    }
    return total;
}

std::optional<std::vector<uint8_t>> ReadBytes(const fs::path& file, std::error_code* ec)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Fail(ec, LastError(), "Cannot open", file);
        return std::nullopt;
    }
    std::vector<uint8_t> data;
    struct stat info
    {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        data.reserve(static_cast<size_t>(info.st_size));
    }
    uint8_t buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const std::error_code error = LastError();
            ::close(fd);
            Fail(ec, error, "Cannot read", file);
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        data.insert(data.end(), buffer, buffer + n);
    }
    ::close(fd);
    Clear(ec);
    return data;
}

std::optional<std::string> ReadText(const fs::path& file, std::error_code* ec)
{
    auto bytes = ReadBytes(file, ec);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

bool WriteBytes(const fs::path& file, std::span<const uint8_t> data, std::error_code* ec)
{
    if (!MakeParentFolder(file, ec)) {
        return false;
    }
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return Fail(ec, LastError(), "Cannot write", file);
    }
    if (!WriteAll(fd, data.data(), data.size())) {
        const std::error_code error = LastError();
        ::close(fd);
        return Fail(ec, error, "Cannot write", file);
    }
    if (::close(fd) != 0) {
        return Fail(ec, LastError(), "Cannot write", file);
    }
    Clear(ec);
    return true;
}

bool WriteText(const fs::path& file, std::string_view text, std::error_code* ec)
{
    return WriteBytes(file, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, ec);
}

bool WriteAtomic(const fs::path& file, std::span<const uint8_t> data, const AtomicWriteOptions& options,
                 std::error_code* ec)
{
    if (!MakeParentFolder(file, ec)) {
        return false;
    }
    const fs::path temp = WithSuffix(file, ".tmp");
    if (auto error = WriteSynced(temp, data, options.onStep)) {
        ::unlink(temp.c_str());
        return Fail(ec, error, "Cannot write", temp);
    }
    if (options.onStep) {
        options.onStep(AtomicWriteStep::TempWritten);
    }
    if (options.keepBackup) {
        std::error_code error;
        if (fs::exists(file, error)) {
            if (auto keepError = KeepBackup(file, WithSuffix(file, ".bak"))) {
                // The new content is still put in place; only the safety copy is missing.
                Log::Warning("Cannot keep the backup " + WithSuffix(file, ".bak").string() + ": " +
                             keepError.message());
            }
            if (options.onStep) {
                options.onStep(AtomicWriteStep::BackupKept);
            }
        }
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const std::error_code error = LastError();
        ::unlink(temp.c_str());
        return Fail(ec, error, "Cannot replace", file);
    }
    if (auto error = SyncFolder(file.parent_path())) {
        return Fail(ec, error, "Cannot flush the folder of", file);
    }
    if (options.onStep) {
        options.onStep(AtomicWriteStep::Renamed);
    }
    Clear(ec);
    return true;
}

bool MoveIntoPlace(const fs::path& from, const fs::path& to, std::error_code* ec)
{
    if (auto error = SyncFile(from)) {
        return Fail(ec, error, "Cannot flush", from);
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return Fail(ec, LastError(), "Cannot move " + from.string() + " to", to);
    }
    if (auto error = SyncFolder(to.parent_path())) {
        return Fail(ec, error, "Cannot flush the folder of", to);
    }
    Clear(ec);
    return true;
}

std::optional<fs::path> MoveAside(const fs::path& file, std::string_view tag, std::error_code* ec)
{
    const std::string base = file.string() + "." + std::string(tag) + "-" + UtcStamp();
    fs::path target = base;
    std::error_code error;
    for (int n = 2; fs::exists(fs::symlink_status(target, error)); ++n) {
        target = base + "-" + std::to_string(n);
    }
    if (::rename(file.c_str(), target.c_str()) != 0) {
        Fail(ec, LastError(), "Cannot move aside", file);
        return std::nullopt;
    }
    if (auto syncError = SyncFolder(file.parent_path())) {
        Fail(ec, syncError, "Cannot flush the folder of", file);
        return std::nullopt;
    }
    Clear(ec);
    return target;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix)
{
    fs::path out = file;
    out += std::string(suffix);
    return out;
}

} // namespace engine::files
