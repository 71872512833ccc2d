#include "tools/common/RecipeNode.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

namespace tools {

using nlohmann::json;

RecipeNode::RecipeNode(std::shared_ptr<const json> owner, const json* value, std::string file, std::string path)
    : owner_(std::move(owner)), value_(value), file_(std::move(file)), path_(std::move(path)),
      read_(std::make_shared<std::set<std::string, std::less<>>>())
{}

RecipeNode RecipeNode::Parse(std::string_view text, const std::string& file)
{
    json parsed;
    try {
        parsed = json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        // Report the line rather than the byte offset: that is what an editor shows.
        std::size_t line = 1;
        const std::size_t end = std::min<std::size_t>(e.byte, text.size());
        for (std::size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
            }
        }
        std::string what = e.what();
        const std::size_t cut = what.find("syntax error");
        throw RecipeError(file + ":" + std::to_string(line) +
                          ": not valid JSON: " + (cut == std::string::npos ? what : what.substr(cut)));
    }
    return Own(std::move(parsed), file, "");
}

RecipeNode RecipeNode::Load(const std::filesystem::path& path)
{
    return Parse(ReadTextFile(path), path.string());
}

RecipeNode RecipeNode::Own(json value, const std::string& file, const std::string& path)
{
    auto owner = std::make_shared<const json>(std::move(value));
    const json* raw = owner.get();
    return RecipeNode(std::move(owner), raw, file, path);
}

bool RecipeNode::IsObject() const
{
    return value_->is_object();
}
bool RecipeNode::IsArray() const
{
    return value_->is_array();
}
bool RecipeNode::IsString() const
{
    return value_->is_string();
}
bool RecipeNode::IsNumber() const
{
    return value_->is_number();
}
bool RecipeNode::IsBool() const
{
    return value_->is_boolean();
}
bool RecipeNode::IsNull() const
{
    return value_->is_null();
}

RecipeNode RecipeNode::Child(const json* value, std::string path) const
{
    return RecipeNode(owner_, value, file_, std::move(path));
}

void RecipeNode::Expect(bool ok, const char* what) const
{
    if (!ok) {
        Fail(std::string("expected ") + what + ", got " + Describe());
    }
}

bool RecipeNode::Has(std::string_view key) const
{
    return value_->is_object() && value_->find(key) != value_->end();
}

std::optional<RecipeNode> RecipeNode::Find(std::string_view key) const
{
    Expect(value_->is_object(), "an object");
    auto it = value_->find(key);
    if (it == value_->end()) {
        return std::nullopt;
    }
    read_->emplace(key);
    std::string path = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    return Child(&*it, std::move(path));
}

RecipeNode RecipeNode::operator[](std::string_view key) const
{
    std::optional<RecipeNode> found = Find(key);
    if (!found) {
        Fail("missing field '" + std::string(key) + "'");
    }
    return *found;
}

RecipeNode RecipeNode::At(std::size_t index) const
{
    Expect(value_->is_array(), "an array");
    if (index >= value_->size()) {
        Fail("has no element " + std::to_string(index));
    }
    return Child(&(*value_)[index], path_ + "[" + std::to_string(index) + "]");
}

std::size_t RecipeNode::Size() const
{
    return value_->is_array() || value_->is_object() ? value_->size() : 0;
}

std::vector<std::string> RecipeNode::Keys() const
{
    Expect(value_->is_object(), "an object");
    std::vector<std::string> keys;
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        keys.push_back(it.key());
    }
    return keys;
}

std::vector<RecipeNode> RecipeNode::Elements() const
{
    Expect(value_->is_array(), "an array");
    std::vector<RecipeNode> out;
    out.reserve(value_->size());
    for (std::size_t i = 0; i < value_->size(); ++i) {
        out.push_back(At(i));
    }
    return out;
}

double RecipeNode::Number() const
{
    Expect(value_->is_number(), "a number");
    const double v = value_->get<double>();
    if (!std::isfinite(v)) {
        Fail("expected a finite number");
    }
    return v;
}

int RecipeNode::Int() const
{
    const double v = Number();
    if (v != std::floor(v) || std::abs(v) > 1e9) {
        Fail("expected a whole number, got " + Describe());
    }
    return static_cast<int>(v);
}

bool RecipeNode::Bool() const
{
    Expect(value_->is_boolean(), "true or false");
    return value_->get<bool>();
}

std::string RecipeNode::String() const
{
    Expect(value_->is_string(), "a string");
    return value_->get<std::string>();
}

std::vector<float> RecipeNode::Floats(std::size_t count) const
{
    if (!value_->is_array() || (count != 0 && value_->size() != count)) {
        Fail("expected an array of " + (count ? std::to_string(count) + " " : std::string()) + "numbers, got " +
             Describe());
    }
    std::vector<float> out;
    for (std::size_t i = 0; i < value_->size(); ++i) {
        out.push_back(At(i).Float());
    }
    return out;
}

double RecipeNode::NumberOr(std::string_view key, double fallback) const
{
    auto found = Find(key);
    return found ? found->Number() : fallback;
}

float RecipeNode::FloatOr(std::string_view key, float fallback) const
{
    return static_cast<float>(NumberOr(key, fallback));
}

int RecipeNode::IntOr(std::string_view key, int fallback) const
{
    auto found = Find(key);
    return found ? found->Int() : fallback;
}

bool RecipeNode::BoolOr(std::string_view key, bool fallback) const
{
    auto found = Find(key);
    return found ? found->Bool() : fallback;
}

std::string RecipeNode::StringOr(std::string_view key, std::string fallback) const
{
    auto found = Find(key);
    return found ? found->String() : fallback;
}

double RecipeNode::NumberIn(std::string_view key, double fallback, double lo, double hi) const
{
    auto found = Find(key);
    if (!found) {
        return fallback;
    }
    const double v = found->Number();
    if (v < lo || v > hi) {
        std::ostringstream range;
        range << "must lie in [" << lo << ", " << hi << "], got " << v;
        found->Fail(range.str());
    }
    return v;
}

void RecipeNode::Accept(std::string_view key) const
{
    read_->emplace(key);
}

void RecipeNode::RejectUnknownKeys() const
{
    if (!value_->is_object()) {
        return;
    }
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        const std::string& key = it.key();
        if (key.rfind("//", 0) == 0 || read_->count(key)) {
            continue;
        }
        FailAt(key, "unknown field");
    }
}

void RecipeNode::Fail(const std::string& message) const
{
    throw RecipeError(file_ + ": " + (path_.empty() ? std::string("(top level)") : path_) + ": " + message);
}

void RecipeNode::FailAt(std::string_view key, const std::string& message) const
{
    const std::string path = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    throw RecipeError(file_ + ": " + path + ": " + message);
}

std::string RecipeNode::Describe() const
{
    switch (value_->type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return value_->get<bool>() ? "true" : "false";
    case json::value_t::string: {
        std::string s = value_->get<std::string>();
        if (s.size() > 40) {
            s = s.substr(0, 40) + "...";
        }
        return "string \"" + s + "\"";
    }
    case json::value_t::array:
        return "an array of " + std::to_string(value_->size());
    case json::value_t::object:
        return "an object";
    default: {
        std::string dumped = value_->dump();
        return "number " + dumped;
    }
    }
}

std::string ReadTextFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw RecipeError(path.string() + ": cannot be read");
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

bool IsSafeOutputName(std::string_view name)
{
    if (name.empty() || name.size() > 128 || name.front() == '.') {
        return false;
    }
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

void WriteFileIfChanged(const std::filesystem::path& path, const std::string& data)
{
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && std::filesystem::file_size(path, ec) == data.size()) {
        std::ifstream in(path, std::ios::binary);
        std::string current((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (current == data) {
            return;
        }
    }
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    // Write beside the target and rename, so that a failed run never leaves half a file for the game to load.
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!out.flush()) {
            throw RecipeError(path.string() + ": cannot be written");
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw RecipeError(path.string() + ": cannot be written");
    }
}

namespace {

std::string EscapeMake(const std::string& path)
{
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#') {
            out += '\\';
        } else if (c == '$') {
            out += '$';
        }
        out += c;
    }
    return out;
}

} // namespace

void WriteStamp(const std::filesystem::path& stamp, const std::string& listing)
{
    WriteFileIfChanged(stamp, listing);
    std::filesystem::last_write_time(stamp, std::filesystem::file_time_type::clock::now());
}

void WriteDepFile(const std::filesystem::path& depfile, const std::string& target,
                  const std::vector<std::filesystem::path>& deps)
{
    std::string text = EscapeMake(target) + ":";
    for (const auto& dep : deps) {
        text += " \\\n  " + EscapeMake(dep.string());
    }
    text += "\n";
    WriteFileIfChanged(depfile, text);
}

} // namespace tools
