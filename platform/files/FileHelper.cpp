#include "platform/files/FileHelper.h"

#include "engine/base/Log.h"
#include "engine/device/Crypto.h"
#include "engine/device/Files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace Foundation {

namespace fs = std::filesystem;

namespace {

fs::path P(std::string_view path)
{
    return fs::path(std::string(path));
}

std::string Slashed(const fs::path& path)
{
    std::string text = path.string();
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

// The entries directly in a folder, sorted by path: files or folders.
std::vector<fs::path> Entries(const fs::path& folder, bool folders)
{
    std::vector<fs::path> out;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (folders ? entry.is_directory() : entry.is_regular_file()) {
            out.push_back(entry.path());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

void Throw(const std::string& what, const fs::path& path, const std::error_code& ec)
{
    throw fs::filesystem_error(what, path, ec);
}

} // namespace

bool FileHelper::IsFileExist(std::string_view path)
{
    std::error_code ec;
    return fs::is_regular_file(P(path), ec);
}

bool FileHelper::IsDirectoryExist(std::string_view path)
{
    std::error_code ec;
    return fs::is_directory(P(path), ec);
}

std::string FileHelper::CurrentDirectory()
{
    return fs::current_path().string();
}

int64_t FileHelper::GetFileSize(std::string_view path)
{
    return static_cast<int64_t>(fs::file_size(P(path)));
}

float FileHelper::GetFileSizeKB(std::string_view path)
{
    return static_cast<float>(GetFileSize(path)) * (1.0f / 1024.0f);
}

std::vector<std::string> FileHelper::GetAllChildFiles(std::string_view path, std::string_view suffix,
                                                      SearchOption option)
{
    std::string pattern = "*";
    if (!suffix.empty() && suffix.front() != '.') {
        pattern += '.';
    }
    pattern.append(suffix);
    std::error_code ec;
    const auto found = engine::files::List(P(path), pattern, option == SearchOption::AllDirectories, &ec);
    if (!found) {
        Throw("GetAllChildFiles", P(path), ec);
    }
    std::vector<std::string> out;
    for (const fs::path& file : *found) {
        out.push_back(file.string());
    }
    return out;
}

std::string FileHelper::FormatPath(std::string_view path)
{
    std::string text(path);
    std::replace(text.begin(), text.end(), '\\', '/');
    while (!text.empty() && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

void FileHelper::Recursive(std::string_view path, std::vector<std::string>* files, std::vector<std::string>* paths)
{
    if (files == nullptr || paths == nullptr || path.empty()) {
        engine::Log::Error("Recursive 传入的参数错误!");
        return;
    }
    for (const fs::path& file : Entries(P(path), false)) {
        if (file.extension() != ".meta") {
            files->push_back(Slashed(file));
        }
    }
    for (const fs::path& folder : Entries(P(path), true)) {
        if (folder.filename() == ".idea") {
            continue;
        }
        paths->push_back(Slashed(folder));
        Recursive(folder.string(), files, paths);
    }
}

void FileHelper::DeleteFile(std::string_view path)
{
    std::error_code ec;
    if (fs::is_regular_file(P(path), ec)) {
        fs::remove(P(path), ec);
    }
    if (ec) {
        engine::Log::Error(ec.message());
    }
}

void FileHelper::RidOfUnNecessaryFile(std::string_view srcPath, std::string_view checkPath)
{
    engine::Log::Info("RidOfUnNecessaryFile, srcPath:" + std::string(srcPath) +
                      ", checkPath:" + std::string(checkPath));
    if (!IsDirectoryExist(checkPath)) {
        engine::Log::Info("目标路径不存在");
        return;
    }
    if (IsDirectoryExist(srcPath)) {
        std::vector<fs::path> keep;
        for (const fs::path& file : Entries(P(srcPath), false)) {
            keep.push_back(file.filename());
        }
        for (const fs::path& file : Entries(P(checkPath), false)) {
            if (std::find(keep.begin(), keep.end(), file.filename()) == keep.end()) {
                engine::Log::Info("删除多余文件：" + file.string());
                DeleteFile(file.string());
            }
        }
        engine::Log::Info("清除完成！");
    } else {
        engine::Log::Info("参考路径不存在，删除目标路径整个目录");
        fs::remove_all(P(checkPath));
        fs::create_directories(P(checkPath));
    }
}

void FileHelper::RmDir(std::string_view path)
{
    if (!path.empty() && IsDirectoryExist(path)) {
        fs::remove_all(P(path));
    }
}

void FileHelper::Mkdir(std::string_view path, bool isOverride)
{
    if (path.empty()) {
        return;
    }
    if (IsDirectoryExist(path)) {
        if (!isOverride) {
            return;
        }
        fs::remove_all(P(path));
    }
    fs::create_directories(P(path));
}

void FileHelper::CopyDir(std::string_view srcPath, std::string_view destPath)
{
    if (srcPath.empty() || destPath.empty()) {
        return;
    }
    fs::create_directories(P(destPath));
    for (const fs::path& file : Entries(P(srcPath), false)) {
        if (file.extension() != ".meta") {
            fs::copy_file(file, P(destPath) / file.filename(), fs::copy_options::overwrite_existing);
        }
    }
    for (const fs::path& folder : Entries(P(srcPath), true)) {
        if (folder.filename() != ".idea") {
            CopyDir(folder.string(), (P(destPath) / folder.filename()).string());
        }
    }
}

void FileHelper::ClearDir(std::string_view path)
{
    if (path.empty()) {
        return;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(P(path))) {
        fs::remove_all(entry.path());
    }
}

void FileHelper::CopyFile(std::string_view orginPath, std::string_view destPath, bool isOverwrite)
{
    EnsureParentDirExist(destPath);
    fs::copy_file(P(orginPath), P(destPath),
                  isOverwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none);
}

void FileHelper::EnsureParentDirExist(std::string_view path)
{
    const fs::path parent = P(path).parent_path();
    if (!parent.empty()) {
        fs::create_directories(parent);
    }
}

std::optional<std::vector<uint8_t>> FileHelper::ReadBytes(std::string_view filePath)
{
    if (!IsFileExist(filePath)) {
        return std::nullopt;
    }
    std::error_code ec;
    auto bytes = engine::files::ReadBytes(P(filePath), &ec);
    if (!bytes) {
        Throw("ReadBytes", P(filePath), ec);
    }
    return bytes;
}

std::optional<std::string> FileHelper::ReadString(std::string_view filePath)
{
    auto bytes = ReadBytes(filePath);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

void FileHelper::WriteBytes(std::string_view filePath, std::span<const uint8_t> content)
{
    std::error_code ec;
    if (!engine::files::WriteBytes(P(filePath), content, &ec)) {
        Throw("WriteBytes", P(filePath), ec);
    }
}

void FileHelper::WriteString(std::string_view filePath, std::string_view content)
{
    // The platform's own line end is "\n" already, and the text is UTF-8: it is written as it stands.
    WriteBytes(filePath, engine::crypto::AsBytes(content));
}

std::optional<std::string> FileHelper::GetMD5Hash(std::string_view filePath)
{
    const auto bytes = ReadBytes(filePath);
    if (!bytes) {
        return std::nullopt;
    }
    return GetMD5Hash(std::span<const uint8_t>(*bytes));
}

std::string FileHelper::GetMD5Hash(std::span<const uint8_t> buffer)
{
    return engine::crypto::ToHex(engine::crypto::Md5(buffer), false);
}

engine::OrderedMap<std::string, std::string> FileHelper::ReadMD5Info(std::string_view path)
{
    const auto text = ReadString(path);
    return ReadMD5FromText(text ? std::optional<std::string_view>(*text) : std::nullopt);
}

std::vector<std::string_view> FileHelper::SplitNonEmpty(std::string_view text, char separator)
{
    std::vector<std::string_view> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        if (end > start) {
            out.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return out;
}

engine::OrderedMap<std::string, std::string> FileHelper::ReadMD5FromText(std::optional<std::string_view> text)
{
    engine::OrderedMap<std::string, std::string> map;
    if (!text) {
        return map;
    }
    for (std::string_view line : SplitNonEmpty(*text, '\n')) {
        const auto fields = SplitNonEmpty(line, ':');
        if (fields.size() == 2) {
            map.Add(std::string(fields[0]), std::string(fields[1]));
        }
    }
    return map;
}

} // namespace Foundation
