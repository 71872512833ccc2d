#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

/// A fault in a recipe; the message names the file and the field ("coins.art.json: images[2].radius: ...").
class RecipeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Read access to one value of a parsed recipe that knows where it sits, for error messages, and which keys of an
/// object were read, so that a misspelt field is reported instead of silently ignored.
class RecipeNode
{
public:
    /// Wraps `value`, which stays alive as long as `owner` does; `file` and `path` name it in messages.
    RecipeNode(std::shared_ptr<const nlohmann::json> owner, const nlohmann::json* value, std::string file,
               std::string path);

    /// Parses JSON text; a syntax error becomes a RecipeError naming the file and the line.
    static RecipeNode Parse(std::string_view text, const std::string& file);
    /// Reads and parses a file, named in messages by the path as given.
    static RecipeNode Load(const std::filesystem::path& path);
    /// Wraps a JSON value made by code (expanded templates), keeping its own copy.
    static RecipeNode Own(nlohmann::json value, const std::string& file, const std::string& path);

    /// The raw value.
    const nlohmann::json& Json() const { return *value_; }
    /// The file name used in messages.
    const std::string& File() const { return file_; }
    /// The field path used in messages ("sounds[3].layers[0]").
    const std::string& Path() const { return path_; }

    /// True when the value is an object.
    bool IsObject() const;
    /// True when the value is an array.
    bool IsArray() const;
    /// True when the value is a string.
    bool IsString() const;
    /// True when the value is a number.
    bool IsNumber() const;
    /// True when the value is true or false.
    bool IsBool() const;
    /// True when the value is null.
    bool IsNull() const;

    /// True when the object has `key` (does not count as reading it).
    bool Has(std::string_view key) const;
    /// The member `key`, which must exist.
    RecipeNode operator[](std::string_view key) const;
    /// The member `key` if present.
    std::optional<RecipeNode> Find(std::string_view key) const;
    /// The element `index` of an array.
    RecipeNode At(std::size_t index) const;
    /// Number of elements of an array or members of an object.
    std::size_t Size() const;
    /// Member names of an object, in file order.
    std::vector<std::string> Keys() const;
    /// Array elements, each with its path.
    std::vector<RecipeNode> Elements() const;

    /// The value as a number (fails on anything else).
    double Number() const;
    /// The value as a float.
    float Float() const { return static_cast<float>(Number()); }
    /// The value as a whole number.
    int Int() const;
    /// The value as a boolean.
    bool Bool() const;
    /// The value as a string.
    std::string String() const;
    /// The value as an array of exactly `count` numbers (`count` 0: any length).
    std::vector<float> Floats(std::size_t count = 0) const;

    /// Member `key` as a number, or `fallback` when absent.
    double NumberOr(std::string_view key, double fallback) const;
    /// Member `key` as a float, or `fallback` when absent.
    float FloatOr(std::string_view key, float fallback) const;
    /// Member `key` as a whole number, or `fallback` when absent.
    int IntOr(std::string_view key, int fallback) const;
    /// Member `key` as a boolean, or `fallback` when absent.
    bool BoolOr(std::string_view key, bool fallback) const;
    /// Member `key` as a string, or `fallback` when absent.
    std::string StringOr(std::string_view key, std::string fallback) const;

    /// Member `key` as a number that must lie in [lo, hi].
    double NumberIn(std::string_view key, double fallback, double lo, double hi) const;

    /// Marks a key as read without reading it (it is handled elsewhere).
    void Accept(std::string_view key) const;
    /// Fails naming the first member of this object that nothing read. Keys starting with "//" are comments.
    void RejectUnknownKeys() const;

    /// Throws a RecipeError "<file>: <path>: <message>".
    [[noreturn]] void Fail(const std::string& message) const;
    /// Throws a RecipeError about member `key` of this object.
    [[noreturn]] void FailAt(std::string_view key, const std::string& message) const;

    /// Short description of the value's JSON type and content, for messages ("string \"big\"").
    std::string Describe() const;

private:
    RecipeNode Child(const nlohmann::json* value, std::string path) const;
    void Expect(bool ok, const char* what) const;

    std::shared_ptr<const nlohmann::json> owner_;
    const nlohmann::json* value_;
    std::string file_;
    std::string path_;
    std::shared_ptr<std::set<std::string, std::less<>>> read_;
};

/// Reads a whole file into a string; throws RecipeError when it cannot be read.
std::string ReadTextFile(const std::filesystem::path& path);

/// True when `name` is safe as an output file name: letters, digits, '_', '-', '.', not starting with '.'.
bool IsSafeOutputName(std::string_view name);

/// Writes `data` to `path` only when the file's current content differs, so that unchanged outputs keep their
/// times; creates the parent folders. Throws RecipeError on failure.
void WriteFileIfChanged(const std::filesystem::path& path, const std::string& data);

/// Writes the list of a run's outputs to `stamp` and touches it: its time tells the build when the run last
/// succeeded, even when no output changed.
void WriteStamp(const std::filesystem::path& stamp, const std::string& listing);

/// Writes a Make-style dependency file "<target>: <deps...>" with spaces escaped.
void WriteDepFile(const std::filesystem::path& depfile, const std::string& target,
                  const std::vector<std::filesystem::path>& deps);

} // namespace tools
