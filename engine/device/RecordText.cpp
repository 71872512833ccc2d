#include "engine/device/RecordText.h"

#include "engine/base/JsonNesting.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

namespace engine::detail {

struct RecordParser::Impl
{
    simdjson::dom::parser parser;
};

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

size_t SkipSpace(std::string_view text, size_t i)
{
    while (i < text.size() && IsSpace(text[i])) {
        ++i;
    }
    return i;
}

// Index just past the string that starts at text[i] (a '"').
size_t SkipString(std::string_view text, size_t i)
{
    for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\') {
            ++i;
        }
    }
    return std::min(i + 1, text.size());
}

// Index just past the value that starts at text[i]. Only used on text already known to be valid JSON.
size_t SkipValue(std::string_view text, size_t i)
{
    if (i >= text.size()) {
        return i;
    }
    if (text[i] == '"') {
        return SkipString(text, i);
    }
    if (text[i] == '{' || text[i] == '[') {
        int depth = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '"') {
                i = SkipString(text, i);
                continue;
            }
            if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (--depth == 0) {
                    return i + 1;
                }
            }
            ++i;
        }
        return i;
    }
    while (i < text.size() && !IsSpace(text[i]) && text[i] != ',' && text[i] != '}' && text[i] != ']') {
        ++i;
    }
    return i;
}

// Builds the same tree nlohmann-json's own parser would (non-negative integers unsigned, later keys winning).
nlohmann::json Convert(simdjson::dom::element element)
{
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
    case Type::OBJECT: {
        nlohmann::json object = nlohmann::json::object();
        auto& members = object.get_ref<nlohmann::json::object_t&>();
        for (auto [key, value] : simdjson::dom::object(element)) {
            members.insert_or_assign(members.end(), std::string(key), Convert(value));
        }
        return object;
    }
    case Type::ARRAY: {
        nlohmann::json array = nlohmann::json::array();
        auto& items = array.get_ref<nlohmann::json::array_t&>();
        const simdjson::dom::array source(element);
        items.reserve(source.size());
        for (auto item : source) {
            items.push_back(Convert(item));
        }
        return array;
    }
    case Type::STRING:
        return std::string(std::string_view(element));
    case Type::INT64: {
        const int64_t value = int64_t(element);
        return value >= 0 ? nlohmann::json(static_cast<uint64_t>(value)) : nlohmann::json(value);
    }
    case Type::UINT64:
        return uint64_t(element);
    case Type::DOUBLE:
        return double(element);
    case Type::BOOL:
        return bool(element);
    case Type::NULL_VALUE:
        return nullptr;
    }
    return nullptr;
}

} // namespace

RecordParser::RecordParser() : impl_(std::make_unique<Impl>()) {}

RecordParser::~RecordParser() = default;

bool RecordParser::SplitObject(std::string_view text, RecordTexts& out, std::string& reason)
{
    out.clear();
    // Both parsers below would accept what the other refuses for depth; the game's bound comes first.
    if (JsonNestingBeyond(text)) {
        reason = "its content nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    const simdjson::padded_string padded(text);
    simdjson::dom::element root;
    if (impl_->parser.parse(padded).get(root) == simdjson::SUCCESS) {
        if (root.type() != simdjson::dom::element_type::OBJECT) {
            reason = "its content is not a key-value object";
            return false;
        }
    } else if (!nlohmann::json::accept(text)) {
        // simdjson declines some valid texts (integers beyond 64 bits); nlohmann-json has the last word.
        reason = "its content does not parse";
        return false;
    }

    size_t i = SkipSpace(text, 0);
    if (i >= text.size() || text[i] != '{') {
        reason = "its content is not a key-value object";
        return false;
    }
    i = SkipSpace(text, i + 1);
    while (i < text.size() && text[i] == '"') {
        const size_t keyEnd = SkipString(text, i);
        const std::string_view token = text.substr(i, keyEnd - i);
        std::string key = token.find('\\') == std::string_view::npos ? std::string(token.substr(1, token.size() - 2))
                                                                     : nlohmann::json::parse(token).get<std::string>();
        i = SkipSpace(text, keyEnd);
        i = SkipSpace(text, i + 1); // past ':'
        const size_t valueEnd = SkipValue(text, i);
        out.insert_or_assign(std::move(key), std::string(text.substr(i, valueEnd - i)));
        i = SkipSpace(text, valueEnd);
        if (i < text.size() && text[i] == ',') {
            i = SkipSpace(text, i + 1);
        }
    }
    return true;
}

std::optional<nlohmann::json> RecordParser::Parse(std::string_view text)
{
    if (JsonNestingBeyond(text)) {
        return std::nullopt;
    }
    const simdjson::padded_string padded(text);
    simdjson::dom::element root;
    if (impl_->parser.parse(padded).get(root) == simdjson::SUCCESS) {
        return Convert(root);
    }
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return value;
}

std::string JoinObject(const RecordTexts& records)
{
    size_t size = 2;
    for (const auto& [key, value] : records) {
        size += key.size() + value.size() + 8;
    }
    std::string out;
    out.reserve(size);
    out += '{';
    bool first = true;
    for (const auto& [key, value] : records) {
        if (!first) {
            out += ',';
        }
        first = false;
        out += nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        out += ':';
        out += value;
    }
    out += '}';
    return out;
}

} // namespace engine::detail
