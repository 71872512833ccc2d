#pragma once

#include "engine/base/Action.h"
#include "platform/codec/JsonSerializerAPI.h"

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Behaviour;
}

namespace Foundation {

/// Record files: an object's text form, stripped of line breaks and tabs and enciphered with the configuration
/// codec's DES key (Base64 text), written into the persistent data folder; and reading a file by name from the
/// persistent data folder or, when it is not there, from the streaming assets folder. Names are relative to those
/// folders; one that would leave them (".." or an absolute path) is refused. Main thread only.
class StreamFile
{
public:
    /// The persistent data folder followed by "/".
    static std::string PersistentLocalPath();
    /// The streaming assets folder followed by "/".
    static std::string StreamingLocalPath();
    /// PersistentLocalPath() followed by `name`.
    static std::string RecordFilePath(std::string_view name);
    /// The folder and file name joined with one "/".
    static std::string Combine(std::string_view path, std::string_view fileName);
    /// `str` without carriage returns, line feeds, tabs and vertical tabs.
    static std::string StringReplace(std::string_view str);
    /// The address to read `name` from: the persistent data folder's file when it exists, else the streaming
    /// assets folder's, with "file://" in front when it has no scheme. Throws std::invalid_argument for a name
    /// that would leave the folders.
    static std::string GetFilePath(std::string_view name);

    /// Writes the record file `name` (folders made, any earlier file replaced) holding the enciphered `text`.
    /// Throws std::invalid_argument for a name that would leave the folder, std::runtime_error when the text
    /// cannot be enciphered (nothing is written then), and std::filesystem::filesystem_error when the file cannot
    /// be written.
    static void RecordFile(std::string_view text, std::string_view name);
    /// RecordFile of a record's JSON text.
    template <class T>
    requires(!std::convertible_to<const T&, std::string_view>) static void RecordFile(const T& jsonObj,
                                                                                      std::string_view name)
    {
        RecordFile(JsonSerializerAPI::Serialize(jsonObj, true, false), name);
    }
    /// RecordFile with the given 8-character DES key instead of the codec's.
    static void RecordFile(std::string_view text, std::string_view name, std::string_view encryptKey);

    /// Starts on `host` a routine that reads GetFilePath(fileName) and calls `callback` with its text (line breaks
    /// and tabs removed, still enciphered for a record file), or with nothing after logging the error when it
    /// cannot be read.
    static void ReaderFile(std::string_view fileName, engine::Behaviour* host,
                           engine::Action<std::optional<std::string>> callback);
};

} // namespace Foundation
