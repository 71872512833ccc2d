#include "engine/device/SaveStore.h"

#include "engine/base/JsonNesting.h"
#include "engine/base/Log.h"
#include "engine/device/Crypto.h"
#include "engine/device/RecordText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[4] = {'E', 'S', 'L', '1'};
constexpr size_t kSaltSize = 16;
constexpr size_t kHeaderSize = sizeof(kMagic) + kSaltSize + crypto::kGcmNonceSize;
constexpr size_t kMinimumSize = kHeaderSize + crypto::kGcmTagSize;

} // namespace

struct SaveStore::Parser : detail::RecordParser
{};

struct SaveStore::Decoded
{
    detail::RecordTexts records;
    std::array<uint8_t, kSaltSize> salt{};
    std::array<uint8_t, 32> key{};
};

SaveStore::SaveStore(fs::path file, std::string password)
    : file_(std::move(file)), password_(std::move(password)), parser_(std::make_unique<Parser>())
{
    if (password_.empty()) {
        Log::Error("SaveStore for " + file_.string() + " was given an empty password");
    }
}

SaveStore::~SaveStore()
{
    crypto::Cleanse(password_.data(), password_.size());
    CleanseKey();
    crypto::Cleanse(readKey_.data(), readKey_.size());
}

void SaveStore::CleanseKey()
{
    crypto::Cleanse(key_.data(), key_.size());
    salt_.reset();
}

bool SaveStore::KeyFor(const std::array<uint8_t, kSaltSize>& salt, std::array<uint8_t, 32>& out)
{
    if (salt_ && *salt_ == salt) {
        out = key_;
        return true;
    }
    // The last file read keeps its key too, so that reading it again (after a load that did not adopt it, or a
    // blind save) derives nothing. The password stays in memory anyway; its keys add nothing to what a dump shows.
    if (readSalt_ && *readSalt_ == salt) {
        out = readKey_;
        return true;
    }
    const crypto::Bytes key = crypto::Pbkdf2Sha256(crypto::AsBytes(password_), salt, kKeyIterations, out.size());
    if (key.size() != out.size()) {
        return false;
    }
    std::copy(key.begin(), key.end(), readKey_.begin());
    readSalt_ = salt;
    out = readKey_;
    return true;
}

SaveStore::ReadResult SaveStore::ReadFile(const fs::path& path, Decoded& out, std::string& reason)
{
    std::error_code ec;
    auto bytes = files::ReadBytes(path, &ec);
    if (!bytes) {
        if (ec == std::errc::no_such_file_or_directory) {
            return ReadResult::Missing;
        }
        // Not damage: the bytes may be fine once the cause (permissions, a failing disk) is mended.
        reason = "the save file " + path.string() + " cannot be read: " + ec.message();
        return ReadResult::Unreadable;
    }
    if (bytes->size() < kMinimumSize) {
        reason = "it is too short to be a save file";
        return ReadResult::Damaged;
    }
    if (std::memcmp(bytes->data(), kMagic, sizeof(kMagic)) != 0) {
        reason = "it does not start like a save file";
        return ReadResult::Damaged;
    }
    std::array<uint8_t, kSaltSize> salt{};
    std::copy_n(bytes->begin() + sizeof(kMagic), kSaltSize, salt.begin());
    // The store's own key stays as it is: the file being read may be one that will not be adopted.
    if (!KeyFor(salt, out.key)) {
        reason = "its key could not be derived";
        return ReadResult::Damaged;
    }
    out.salt = salt;

    const crypto::ByteView all(*bytes);
    const auto header = all.subspan(0, kHeaderSize);
    const auto nonce = all.subspan(sizeof(kMagic) + kSaltSize, crypto::kGcmNonceSize);
    const auto cipher = all.subspan(kHeaderSize, all.size() - kMinimumSize);
    const auto tag = all.subspan(all.size() - crypto::kGcmTagSize);
    auto plain = crypto::AesGcmDecrypt(cipher, tag, out.key, nonce, header);
    if (!plain) {
        reason = "it fails its authentication check (damaged, or written with another password)";
        return ReadResult::Damaged;
    }
    const bool parsed = parser_->SplitObject(crypto::AsText(*plain), out.records, reason);
    crypto::Cleanse(plain->data(), plain->size());
    if (!parsed) {
        return ReadResult::Damaged;
    }
    return ReadResult::Good;
}

std::optional<std::string> SaveStore::FolderProblem() const
{
    const fs::path folder = file_.parent_path().empty() ? fs::path(".") : file_.parent_path();
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        return "the data folder " + folder.string() + " cannot be used: " + ec.message();
    }
    if (!fs::exists(status)) {
        if (!files::MakeFolder(folder, &ec)) {
            return "the data folder " + folder.string() + " cannot be made: " + ec.message();
        }
        return std::nullopt;
    }
    if (!fs::is_directory(status)) {
        return "the data folder " + folder.string() +
               " cannot be used: " + std::make_error_code(std::errc::not_a_directory).message();
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return "the data folder " + folder.string() +
               " cannot be written: " + std::error_code(errno, std::generic_category()).message();
    }
    return std::nullopt;
}

bool SaveStore::Load()
{
    std::lock_guard lock(mutex_);
    records_.clear();
    fileKnownGood_ = false;
    loadProblem_.clear();

    struct Copy
    {
        explicit Copy(fs::path p) : path(std::move(p)) {}
        fs::path path;
        ReadResult result = ReadResult::Missing;
        Decoded decoded;
        std::string reason;
    };
    auto read = [this](Copy& copy) {
        copy.result = ReadFile(copy.path, copy.decoded, copy.reason);
        return copy.result;
    };
    auto inaccessible = [this](std::string problem) {
        CleanseKey();
        loadProblem_ = std::move(problem);
        lastLoad_ = LoadOutcome::Inaccessible;
        return false;
    };
    auto adopt = [this](Copy& copy) {
        records_ = std::move(copy.decoded.records);
        salt_ = copy.decoded.salt;
        key_ = copy.decoded.key;
        crypto::Cleanse(copy.decoded.key.data(), copy.decoded.key.size());
    };
    auto putAside = [this](Copy& copy) {
        std::error_code ec;
        const auto aside = files::MoveAside(copy.path, "damaged", &ec);
        Log::Error("Save file " + copy.path.string() + " is damaged (" + copy.reason + "); " +
                   (aside ? "kept as " + aside->string() : "it could not be moved aside: " + ec.message()));
        return aside.has_value();
    };

    if (std::optional<std::string> problem = FolderProblem()) {
        return inaccessible(std::move(*problem));
    }
    Copy main(file_);
    if (read(main) == ReadResult::Good) {
        adopt(main);
        fileKnownGood_ = true;
        lastLoad_ = LoadOutcome::Loaded;
        return true;
    }
    // Every copy is read before anything is renamed: one that cannot be read stops the load with the disk as it
    // was. A temporary is newer than the file it was to replace and the backup older, so that is the order.
    Copy temp(files::WithSuffix(file_, ".tmp"));
    Copy backup(files::WithSuffix(file_, ".bak"));
    if (main.result == ReadResult::Unreadable) {
        return inaccessible(main.reason);
    }
    if (read(temp) == ReadResult::Unreadable) {
        return inaccessible(temp.reason);
    }
    if (temp.result != ReadResult::Good && read(backup) == ReadResult::Unreadable) {
        return inaccessible(backup.reason);
    }

    bool damagedSeen = false;
    if (main.result == ReadResult::Damaged) {
        damagedSeen = true;
        if (!putAside(main)) {
            return inaccessible("the damaged save file " + main.path.string() + " cannot be moved aside");
        }
    }
    if (temp.result == ReadResult::Good) {
        // A save cut short after its temporary was complete: that temporary becomes the file before it is used, so
        // that the next save never has to write over the only copy.
        std::error_code ec;
        if (!files::MoveIntoPlace(temp.path, file_, &ec)) {
            return inaccessible("the finished temporary " + temp.path.string() +
                                " cannot be moved into place: " + ec.message());
        }
        adopt(temp);
        fileKnownGood_ = true;
        lastLoad_ = LoadOutcome::RestoredFromBackup;
        Log::Warning("Save file " + file_.string() + " restored from the finished temporary of an interrupted save");
        return true;
    }
    if (temp.result == ReadResult::Damaged) {
        // A torn temporary is what a crash during a save leaves behind: never acknowledged, so not data.
        std::error_code ec;
        files::DeleteFile(temp.path, &ec);
    }
    if (backup.result == ReadResult::Good) {
        adopt(backup);
        lastLoad_ = LoadOutcome::RestoredFromBackup;
        Log::Warning("Save file " + file_.string() + " restored from " + backup.path.string());
        return true;
    }
    if (backup.result == ReadResult::Damaged) {
        damagedSeen = true;
        putAside(backup);
    }
    CleanseKey();
    if (damagedSeen) {
        lastLoad_ = LoadOutcome::Damaged;
        return false;
    }
    lastLoad_ = temp.result == ReadResult::Damaged ? LoadOutcome::TornTemporaryDiscarded : LoadOutcome::NoFile;
    return true;
}

bool SaveStore::Has(std::string_view key) const
{
    std::lock_guard lock(mutex_);
    return records_.find(key) != records_.end();
}

std::optional<nlohmann::json> SaveStore::Get(std::string_view key) const
{
    std::lock_guard lock(mutex_);
    auto it = records_.find(key);
    if (it == records_.end()) {
        return std::nullopt;
    }
    auto value = parser_->Parse(it->second);
    if (!value) {
        // Only texts that parsed on Load or were written by Set are stored, so this is a program fault.
        Log::Error("SaveStore: the record \"" + std::string(key) + "\" of " + file_.string() + " does not parse");
    }
    return value;
}

void SaveStore::Set(const std::string& key, nlohmann::json value)
{
    if (value.is_discarded()) {
        // The leftover of a failed parse is no JSON at all; storing it would damage the whole file.
        Log::Error("SaveStore: \"" + key + "\" was not set: the value is the result of a failed parse");
        return;
    }
    // Records hold UTF-8 texts; a stray invalid byte is saved as U+FFFD rather than failing the whole save.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (JsonNestingBeyond(text, kMaxJsonDepth - 1)) {
        // Inside the file's object it would pass the bound, and loading would refuse the whole file as damaged.
        Log::Error("SaveStore: \"" + key + "\" was not set: the value nests deeper than " +
                   std::to_string(kMaxJsonDepth - 1) + " levels");
        return;
    }
    std::lock_guard lock(mutex_);
    records_.insert_or_assign(key, std::move(text));
}

bool SaveStore::Delete(std::string_view key)
{
    std::lock_guard lock(mutex_);
    auto it = records_.find(key);
    if (it == records_.end()) {
        return false;
    }
    records_.erase(it);
    return true;
}

std::vector<std::string> SaveStore::Keys() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    keys.reserve(records_.size());
    for (const auto& [key, text] : records_) {
        keys.push_back(key);
    }
    return keys;
}

bool SaveStore::Save()
{
    std::lock_guard lock(mutex_);
    if (lastLoad_ == LoadOutcome::Inaccessible) {
        Log::Error("Cannot save " + file_.string() + ": " + loadProblem_);
        return false;
    }
    std::error_code ec;
    if (!fileKnownGood_) {
        // A file this store has not read: keep it as the backup only if it is a good save, otherwise put it aside
        // so that the backup it would replace survives; one that cannot be read is not saved over.
        Decoded existing;
        std::string reason;
        ReadResult result = ReadFile(file_, existing, reason);
        crypto::Cleanse(existing.key.data(), existing.key.size());
        if (result == ReadResult::Unreadable) {
            Log::Error("Cannot save " + file_.string() + ": " + reason);
            return false;
        }
        if (result == ReadResult::Damaged) {
            const auto aside = files::MoveAside(file_, "damaged", &ec);
            Log::Error("Save file " + file_.string() + " is damaged (" + reason + "); " +
                       (aside ? "kept as " + aside->string() : "it could not be moved aside: " + ec.message()));
            if (!aside) {
                return false;
            }
        }
        if (result != ReadResult::Good) {
            // Nor is a finished temporary, the only copy of an interrupted first save, written over: it becomes
            // the file, and so the backup of this save.
            const fs::path temp = files::WithSuffix(file_, ".tmp");
            Decoded finished;
            result = ReadFile(temp, finished, reason);
            crypto::Cleanse(finished.key.data(), finished.key.size());
            if (result == ReadResult::Unreadable) {
                Log::Error("Cannot save " + file_.string() + ": " + reason);
                return false;
            }
            if (result == ReadResult::Good && !files::MoveIntoPlace(temp, file_)) {
                return false;
            }
        }
    }
    if (!salt_) {
        auto salt = crypto::RandomBytes(kSaltSize);
        std::array<uint8_t, kSaltSize> fresh{};
        if (!salt) {
            Log::Error("Cannot save " + file_.string() + ": no random salt");
            return false;
        }
        std::copy(salt->begin(), salt->end(), fresh.begin());
        if (!KeyFor(fresh, key_)) {
            Log::Error("Cannot save " + file_.string() + ": the key could not be derived");
            return false;
        }
        salt_ = fresh;
    }
    auto nonce = crypto::RandomBytes(crypto::kGcmNonceSize);
    if (!nonce) {
        Log::Error("Cannot save " + file_.string() + ": no random nonce");
        return false;
    }
    std::string text = detail::JoinObject(records_);
    std::vector<uint8_t> content;
    content.reserve(kMinimumSize + text.size());
    content.insert(content.end(), kMagic, kMagic + sizeof(kMagic));
    content.insert(content.end(), salt_->begin(), salt_->end());
    content.insert(content.end(), nonce->begin(), nonce->end());
    auto sealed = crypto::AesGcmEncrypt(crypto::AsBytes(text), key_, *nonce, crypto::ByteView(content));
    crypto::Cleanse(text.data(), text.size());
    if (!sealed) {
        Log::Error("Cannot save " + file_.string() + ": encryption failed");
        return false;
    }
    content.insert(content.end(), sealed->cipher.begin(), sealed->cipher.end());
    content.insert(content.end(), sealed->tag.begin(), sealed->tag.end());

    files::AtomicWriteOptions options;
    options.keepBackup = true;
    options.onStep = writeHook_;
    if (!files::WriteAtomic(file_, content, options)) {
        return false;
    }
    fileKnownGood_ = true;
    return true;
}

SaveStore::LoadOutcome SaveStore::LastLoad() const
{
    std::lock_guard lock(mutex_);
    return lastLoad_;
}

std::string SaveStore::LoadProblem() const
{
    std::lock_guard lock(mutex_);
    return loadProblem_;
}

void SaveStore::SetWriteHook(std::function<void(files::AtomicWriteStep)> hook)
{
    std::lock_guard lock(mutex_);
    writeHook_ = std::move(hook);
}

} // namespace engine
