#pragma once

#include "engine/resources/Json.h"
#include "platform/codec/JsonSerializerException.h"

#include <string>
#include <string_view>

/// The configuration codec. Tables and texts reach the game as text assets holding JSON (a list of row records for
/// a table), either enciphered with the build's table key (DES, then Base64) or as plain JSON; Deserialize accepts
/// both without being told which:
///
///     auto rows = JsonSerializerAPI::Deserialize<std::vector<StageConfig>>(asset->Text());
///
/// Row types declare their fields with ENGINE_FIELDS; each field is filled from the JSON member of the same name
/// (members that name no field are ignored, fields that no member names keep their defaults). Main thread only.
class JsonSerializerAPI
{
public:
    /// Reads a T from a configuration text. Text that does not decipher is read as plain JSON (logging "catch");
    /// a syntax error, or a value that does not fit its field, throws JsonSerializerException with the parser's or
    /// the reader's messages on one line. Nothing else is logged: the caller reports the failure once.
    template <class T> static T Deserialize(std::string_view serializedState)
    {
        const std::string text = Decipher(serializedState);
        engine::json::Document document = Parse(text);
        T value{};
        engine::json::ReadContext ctx;
        ctx.logErrors = false;
        engine::json::Read(document.Root(), value, ctx);
        if (ctx.errors > 0) {
            throw JsonSerializerException(ReadErrorText(ctx));
        }
        return value;
    }

    /// Reads a T from plain JSON (no deciphering), starting from a default T. A syntax error throws
    /// JsonSerializerException; values that do not fit are logged and keep their defaults.
    template <class T> static T DeserializePlain(std::string_view jsonStr)
    {
        engine::json::Document document = Parse(jsonStr);
        T value{};
        engine::json::ReadContext ctx;
        engine::json::Read(document.Root(), value, ctx);
        return value;
    }

    /// Writes a value as JSON: compact (no white space between tokens) or indented on several lines, and enciphered
    /// with the table key when asked. A map writes one object with its entries in the map's order; enumerations
    /// write their member names.
    template <class T> static std::string Serialize(const T& value, bool isPretty, bool isEncryption)
    {
        engine::json::Document document;
        engine::json::WriteContext ctx;
        ctx.enumsAsNumbers = false;
        engine::json::Write(document.Root(), value, ctx);
        return Print(document.Root(), isPretty, isEncryption);
    }

private:
    // The reader's messages joined on one line ("[0].id: expected an integer, found null; ...").
    static std::string ReadErrorText(const engine::json::ReadContext& ctx);
    static std::string Decipher(std::string_view serializedState);
    static engine::json::Document Parse(std::string_view text);
    static std::string Print(const engine::json::Json& root, bool isPretty, bool isEncryption);
};
