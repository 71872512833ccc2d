#include "platform/records/StreamFile.h"

#include "engine/base/Log.h"
#include "engine/device/Crypto.h"
#include "engine/device/Files.h"
#include "engine/device/Http.h"
#include "engine/device/Paths.h"
#include "engine/scene/Behaviour.h"
#include "platform/codec/StringEncryption.h"
#include "settings/BuildSettings.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace Foundation {

namespace {

namespace fs = std::filesystem;

// The name with "\" as "/", checked to stay inside `root`.
std::string Confined(const fs::path& root, std::string_view name)
{
    std::string slashed(name);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    std::string why;
    if (!engine::Paths::ConfinedPath(root, slashed, &why)) {
        throw std::invalid_argument("StreamFile: the name '" + std::string(name) + "' is refused: " + why);
    }
    return slashed;
}

engine::Coroutine Read(std::string url, engine::Action<std::optional<std::string>> callback)
{
    engine::net::HttpRequest request;
    request.url = url;
    auto operation = engine::net::Http::Start(std::move(request));
    while (!operation->IsDone()) {
        co_await engine::NextFrame();
    }
    const engine::net::HttpResponse& response = operation->Response();
    if (!response.Ok()) {
        engine::Log::Error(response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error);
        engine::InvokeIfSet(callback, std::optional<std::string>());
        co_return;
    }
    engine::InvokeIfSet(callback, std::optional<std::string>(StreamFile::StringReplace(response.Text())));
}

} // namespace

std::string StreamFile::PersistentLocalPath()
{
    return engine::Paths::PersistentDataPath().string() + "/";
}

std::string StreamFile::StreamingLocalPath()
{
    return engine::Paths::StreamingAssetsPath().string() + "/";
}

std::string StreamFile::RecordFilePath(std::string_view name)
{
    return PersistentLocalPath() + std::string(name);
}

std::string StreamFile::Combine(std::string_view path, std::string_view fileName)
{
    return (fs::path(std::string(path)) / std::string(fileName)).string();
}

std::string StreamFile::StringReplace(std::string_view str)
{
    std::string out;
    out.reserve(str.size());
    for (char c : str) {
        if (c != '\r' && c != '\n' && c != '\t' && c != '\v') {
            out.push_back(c);
        }
    }
    return out;
}

std::string StreamFile::GetFilePath(std::string_view name)
{
    const std::string relative = Confined(engine::Paths::PersistentDataPath(), name);
    std::string path = PersistentLocalPath() + relative;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        path = StreamingLocalPath() + relative;
    }
    if (path.find("://") == std::string::npos) {
        path = engine::net::FileUrl(path);
    }
    return path;
}

void StreamFile::RecordFile(std::string_view text, std::string_view name)
{
    RecordFile(text, name, settings::TableDesKey());
}

void StreamFile::RecordFile(std::string_view text, std::string_view name, std::string_view encryptKey)
{
    const std::string relative = Confined(engine::Paths::PersistentDataPath(), name);
    const std::string plain = StringReplace(text);
    const std::string cipher = StringEncryption::EncryptDES(plain, encryptKey);
    // The cipher gives the text back unchanged when it cannot encipher: never write that in the clear.
    if (cipher == plain) {
        throw std::runtime_error("StreamFile: the record '" + relative +
                                 "' could not be enciphered; nothing was written");
    }
    const fs::path file = engine::Paths::PersistentDataPath() / relative;
    std::error_code ec;
    // Written aside and renamed over the old record, so that a failed write never loses it.
    if (!engine::files::WriteAtomic(file, engine::crypto::AsBytes(cipher), {}, &ec)) {
        throw fs::filesystem_error("StreamFile: the record cannot be written", file, ec);
    }
}

void StreamFile::ReaderFile(std::string_view fileName, engine::Behaviour* host,
                            engine::Action<std::optional<std::string>> callback)
{
    std::string url;
    try {
        url = GetFilePath(fileName);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        engine::InvokeIfSet(callback, std::optional<std::string>());
        return;
    }
    host->StartCoroutine(Read(std::move(url), std::move(callback)));
}

} // namespace Foundation
