#pragma once

#include "game/player/Player.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class SaveStore;
} // namespace engine

namespace Tarnwood {

/// The save file of the player record: the engine's encrypted save store in the file "player.esl" of the
/// persistent data folder, holding the record under the key "Player". Writes are atomic and keep the previous good
/// file as a backup; a damaged file is kept aside and the last good copy read instead (the store's rules). The
/// password is the build's save password and never appears anywhere else.
class PlayerSave
{
public:
    /// Name of the save file.
    static constexpr std::string_view kFileName = "player.esl";
    /// Key of the record.
    static constexpr std::string_view kKey = "Player";

    /// The save file in the persistent data folder.
    static std::filesystem::path DefaultFile();

    /// The save kept in `file`, encrypted with the build's save password.
    explicit PlayerSave(std::filesystem::path file);
    /// The save kept in `file`, encrypted with `password` (tools and tests).
    PlayerSave(std::filesystem::path file, std::string password);
    ~PlayerSave();
    PlayerSave(const PlayerSave&) = delete;
    PlayerSave& operator=(const PlayerSave&) = delete;

    /// Reads the file into the handle. False when every copy was damaged (they are kept aside and the handle starts
    /// empty) or a copy or the folder cannot be used (Store().LastLoad() tells which); a missing file is an empty
    /// handle and answers true.
    bool Open();
    /// Whether the handle holds a record.
    bool HasRecord() const;
    /// Reads the record into `player` (fields missing from the save keep their values). False, with an error line,
    /// when there is no record or it is not a record; errors in single fields are logged and those fields keep
    /// their values.
    bool Load(Player& player) const;
    /// Puts `player` into the handle and writes the file; false (with an error line) when it could not be written.
    bool Save(const Player& player);

    /// The record as compact JSON text, every field by its name (maps as objects).
    static std::string ToJsonText(const Player& player);
    /// Reads a record from such a text; false when the text is not JSON or a field did not fit.
    static bool FromJsonText(std::string_view text, Player& player, std::string_view source);

    /// The store behind the handle.
    engine::SaveStore& Store() { return *store_; }

private:
    std::unique_ptr<engine::SaveStore> store_;
};

} // namespace Tarnwood
