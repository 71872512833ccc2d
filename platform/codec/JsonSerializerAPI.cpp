#include "platform/codec/JsonSerializerAPI.h"

#include "engine/base/Log.h"
#include "platform/codec/StringEncryption.h"
#include "settings/BuildSettings.h"

std::string JsonSerializerAPI::ReadErrorText(const engine::json::ReadContext& ctx)
{
    // A table broken throughout would make a line of thousands of messages: the first few tell what is wrong.
    constexpr size_t kShown = 5;
    std::string text;
    for (size_t i = 0; i < ctx.messages.size() && i < kShown; ++i) {
        if (!text.empty()) {
            text += "; ";
        }
        text += ctx.messages[i];
    }
    if (ctx.messages.size() > kShown) {
        text += "; and " + std::to_string(ctx.messages.size() - kShown) + " more";
    }
    if (text.empty()) {
        text = std::to_string(ctx.errors) + " value(s) did not fit their fields";
    }
    return text;
}

std::string JsonSerializerAPI::Decipher(std::string_view serializedState)
{
    return StringEncryption::DecryptDES(serializedState, settings::TableDesKey());
}

engine::json::Document JsonSerializerAPI::Parse(std::string_view text)
{
    engine::json::Document document;
    std::string error;
    if (!document.Parse(text, &error)) {
        throw JsonSerializerException(error);
    }
    return document;
}

std::string JsonSerializerAPI::Print(const engine::json::Json& root, bool isPretty, bool isEncryption)
{
    std::string printed;
    try {
        printed = engine::json::Dump(root, isPretty ? 4 : -1);
    } catch (const std::exception& e) {
        throw JsonSerializerException(e.what());
    }
    if (isEncryption) {
        return StringEncryption::EncryptDES(printed, settings::TableDesKey());
    }
    return printed;
}
