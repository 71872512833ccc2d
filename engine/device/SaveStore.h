#pragma once

#include "engine/device/Files.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// An encrypted key-value store in one file: each key holds a whole record as a JSON value.
///
/// File layout: "ESL1", a 16-byte salt, a 12-byte nonce, the AES-256-GCM encryption of the JSON object
/// {key: record}, and the 16-byte tag. The key is PBKDF2-SHA-256 of the password and the salt; the magic, salt
/// and nonce are authenticated with the content.
///
/// What it promises: once Save has returned true, that content (or a later one) is what the next Load reads,
/// whatever moment a crash or power loss strikes. Each save writes a fresh `<file>.tmp`, flushes it, keeps the
/// previous file as `<file>.bak`, renames the temporary over the file and flushes the folder; no file holding a
/// good copy is ever opened for writing. A finished temporary that Load finds without a good file (a first save
/// cut short before its rename) is moved into place before it is used; a torn one is deleted.
/// Damage is a file that reads whole and fails its tag or its parse: it is reported, renamed to
/// `<file>.damaged-<time>` and the next copy read instead. A file that exists but cannot be read (permissions, an
/// I/O error), or a folder that cannot be written, is no damage: Load fails as Inaccessible and renames, writes
/// and creates nothing. The password is never logged. Records are kept as compact JSON text: Set serialises, Get
/// parses, so Save and Load only move bytes (Load still checks that the whole file parses). Safe from any thread
/// (calls are serialised).
class SaveStore
{
public:
    /// What the last Load found.
    enum class LoadOutcome
    {
        /// Load has not run.
        NotLoaded,
        /// Neither the file nor a backup exists: the store starts empty.
        NoFile,
        /// The file was read.
        Loaded,
        /// The file was missing or damaged (and kept aside); a finished temporary (now moved into place) or the
        /// backup was read instead.
        RestoredFromBackup,
        /// No file or backup existed, only the torn temporary of a first save that never finished: it was deleted
        /// and the store starts empty.
        TornTemporaryDiscarded,
        /// The file and its backup are damaged (both kept aside): the store starts empty.
        Damaged,
        /// A copy exists but cannot be read, or the folder cannot be written (LoadProblem() says why): nothing was
        /// renamed, written or created, and the store must not be saved over what it could not read.
        Inaccessible,
    };

    /// A store kept in `file`, encrypted with a key derived from `password`.
    SaveStore(std::filesystem::path file, std::string password);
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    /// Reads the file, replacing what the store holds. True when the store now holds the saved data or there
    /// was none (a missing file is an empty store); false when every copy was damaged or a copy or the folder
    /// could not be used (see LastLoad).
    bool Load();
    /// Whether a key is present.
    bool Has(std::string_view key) const;
    /// The record under a key, or empty. Each call parses the stored text: keep the result rather than asking
    /// again.
    std::optional<nlohmann::json> Get(std::string_view key) const;
    /// Stores a record under a key (in memory until Save).
    void Set(const std::string& key, nlohmann::json value);
    /// Removes a key; true when it was present.
    bool Delete(std::string_view key);
    /// The keys, in sorted order.
    std::vector<std::string> Keys() const;
    /// Writes every key to the file atomically; false (with an error line) when the file could not be written.
    bool Save();

    /// The file of the store.
    const std::filesystem::path& File() const { return file_; }
    /// What the last Load found.
    LoadOutcome LastLoad() const;
    /// Why the last Load was Inaccessible, naming the path and the system's reason; empty otherwise.
    std::string LoadProblem() const;
    /// Called after each step of Save's atomic write; lets tests stop a save between two steps.
    void SetWriteHook(std::function<void(files::AtomicWriteStep)> hook);

    /// PBKDF2 iterations of the key derivation.
    static constexpr uint32_t kKeyIterations = 20000;

private:
    struct Decoded;
    struct Parser;
    enum class ReadResult
    {
        Missing,
        Good,
        Damaged,
        Unreadable,
    };

    ReadResult ReadFile(const std::filesystem::path& path, Decoded& out, std::string& reason);
    std::optional<std::string> FolderProblem() const;
    bool KeyFor(const std::array<uint8_t, 16>& salt, std::array<uint8_t, 32>& out);
    void CleanseKey();

    mutable std::mutex mutex_;
    std::filesystem::path file_;
    std::string password_;
    std::map<std::string, std::string, std::less<>> records_;
    std::unique_ptr<Parser> parser_;
    std::optional<std::array<uint8_t, 16>> salt_;
    std::array<uint8_t, 32> key_{};
    std::optional<std::array<uint8_t, 16>> readSalt_;
    std::array<uint8_t, 32> readKey_{};
    bool fileKnownGood_ = false;
    LoadOutcome lastLoad_ = LoadOutcome::NotLoaded;
    std::string loadProblem_;
    std::function<void(files::AtomicWriteStep)> writeHook_;
};

} // namespace engine
