#include "engine/device/Preferences.h"

#include "engine/base/JsonNesting.h"
#include "engine/base/Log.h"
#include "engine/device/Files.h"
#include "engine/device/Paths.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace engine {

namespace {

// Values are kept with their kind: {"s": text}, {"i": integer} or {"f": float}. Floats that JSON cannot
// hold (infinities, NaN) are written as the texts "inf", "-inf" and "nan".
nlohmann::json Encode(const std::variant<std::string, int, float>& value)
{
    if (const auto* s = std::get_if<std::string>(&value)) {
        return {{"s", *s}};
    }
    if (const auto* i = std::get_if<int>(&value)) {
        return {{"i", *i}};
    }
    const float f = std::get<float>(value);
    if (std::isnan(f)) {
        return {{"f", "nan"}};
    }
    if (std::isinf(f)) {
        return {{"f", f > 0 ? "inf" : "-inf"}};
    }
    return {{"f", f}};
}

bool Decode(const nlohmann::json& json, std::variant<std::string, int, float>& out)
{
    if (!json.is_object() || json.size() != 1) {
        return false;
    }
    const auto member = json.begin();
    const std::string& kind = member.key();
    const nlohmann::json& value = member.value();
    if (kind == "s" && value.is_string()) {
        out = value.get<std::string>();
    } else if (kind == "i" && value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int>::min() &&
               value.get<int64_t>() <= std::numeric_limits<int>::max()) {
        out = value.get<int>();
    } else if (kind == "f" && value.is_number()) {
        out = value.get<float>();
    } else if (kind == "f" && value.is_string()) {
        const std::string text = value.get<std::string>();
        if (text == "nan") {
            out = std::numeric_limits<float>::quiet_NaN();
        } else if (text == "inf" || text == "-inf") {
            out = text == "inf" ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
        } else {
            return false;
        }
    } else {
        return false;
    }
    return true;
}

} // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {}

Preferences& Preferences::Shared()
{
    static std::mutex mutex;
    static std::unique_ptr<Preferences> shared;
    std::lock_guard lock(mutex);
    const std::filesystem::path file = Paths::PersistentDataPath() / "preferences.json";
    if (!shared || shared->file_ != file) {
        if (shared) {
            shared->Save(); // the folder moved: keep what was set for the old one
        }
        shared = std::make_unique<Preferences>(file);
    }
    return *shared;
}

void Preferences::EnsureLoaded() const
{
    if (loaded_) {
        return;
    }
    loaded_ = true;
    std::error_code ec;
    auto text = files::ReadText(file_, &ec);
    if (!text) {
        if (ec != std::errc::no_such_file_or_directory) {
            Log::Error("Cannot read the preferences " + file_.string() + ": " + ec.message());
        }
        return;
    }
    const nlohmann::json json = JsonNestingBeyond(*text) ? nlohmann::json(nlohmann::json::value_t::discarded)
                                                         : nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        const auto aside = files::MoveAside(file_, "damaged", &ec);
        Log::Error("Preferences file " + file_.string() + " is damaged; " +
                   (aside ? "kept as " + aside->string() : "it could not be moved aside: " + ec.message()) +
                   "; starting with no preferences");
        return;
    }
    for (const auto& [key, value] : json.items()) {
        Value decoded;
        if (Decode(value, decoded)) {
            values_[key] = std::move(decoded);
        } else {
            Log::Warning("Preferences file " + file_.string() + ": the value of \"" + key + "\" is unreadable");
        }
    }
}

void Preferences::SetString(const std::string& key, std::string value)
{
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    values_[key] = std::move(value);
    dirty_ = true;
}

void Preferences::SetInt(const std::string& key, int value)
{
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    values_[key] = value;
    dirty_ = true;
}

void Preferences::SetFloat(const std::string& key, float value)
{
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    values_[key] = value;
    dirty_ = true;
}

template <class T> T Preferences::GetAs(std::string_view key, T defaultValue) const
{
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) {
        return defaultValue;
    }
    if (const T* value = std::get_if<T>(&it->second)) {
        return *value;
    }
    return defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const
{
    return GetAs<std::string>(key, std::string(defaultValue));
}

int Preferences::GetInt(std::string_view key, int defaultValue) const
{
    return GetAs<int>(key, defaultValue);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const
{
    return GetAs<float>(key, defaultValue);
}

bool Preferences::HasKey(std::string_view key) const
{
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    return values_.find(key) != values_.end();
}

void Preferences::DeleteKey(std::string_view key)
{
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}

void Preferences::DeleteAll()
{
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    if (!values_.empty()) {
        values_.clear();
        dirty_ = true;
    }
}

bool Preferences::Save()
{
    std::lock_guard lock(mutex_);
    if (!dirty_) {
        return true;
    }
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        json[key] = Encode(value);
    }
    // Texts are meant to be UTF-8; a stray invalid byte is written as U+FFFD rather than losing the whole file.
    const std::string text = json.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
    if (!files::WriteAtomic(file_, {reinterpret_cast<const uint8_t*>(text.data()), text.size()})) {
        return false;
    }
    dirty_ = false;
    return true;
}

} // namespace engine
