#pragma once

// The JSON layer for records declared with ENGINE_FIELDS: templates, scenes, data assets, tables and saves all
// read and write through it. Only the forward declarations of nlohmann-json are included here, so that
// including this header stays cheap; the parser lives in Json.cpp.

#include "engine/base/DateTime.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Fields.h"
#include "engine/base/OrderedMap.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

struct Vector2;
struct Vector3;
struct Vector4;
struct Vector2Int;
struct Vector3Int;
struct Quaternion;
struct Color;
struct Color32;
struct Rect;

namespace json {

/// The JSON value type: objects keep their members in file order.
using Json = nlohmann::ordered_json;

class RefReader;
class RefWriter;
class AssetReader;
class AssetWriter;

/// Where a read is, for error messages, and the resolvers of object and asset references.
struct ReadContext
{
    /// The file or source being read ("Prefabs/UI/UITips").
    std::string source;
    /// Field names from the record down to the current value.
    std::vector<std::string> path;
    /// Number of errors reported so far.
    int errors = 0;
    /// Whether errors are logged; when off they are kept in `messages`, for a caller that reports them itself.
    bool logErrors = true;
    /// The errors that were not logged, each "<a.b.c>: <what>" (after "<source>: " when a source is set).
    std::vector<std::string> messages;
    /// Resolves {"ref": ...} values; null where object references are not allowed.
    RefReader* refs = nullptr;
    /// Resolves {"asset": ...} values; null to use the resources of the assets folder.
    AssetReader* assets = nullptr;

    /// Reports a bad value: "<source>: <a.b.c>: <what>", logged as an error (or kept, see logErrors).
    void Error(std::string_view what);
    /// "a.b.c" of the current position.
    std::string Where() const;
};

/// The writers of object and asset references (null: refuse to write them).
struct WriteContext
{
    RefWriter* refs = nullptr;
    AssetWriter* assets = nullptr;
    /// Enumerations are written as numbers (true, the save format) or as member names.
    bool enumsAsNumbers = true;
};

// --- access to values without the full nlohmann header ---
bool IsNull(const Json& j);
bool IsObject(const Json& j);
bool IsArray(const Json& j);
bool IsString(const Json& j);
bool IsNumber(const Json& j);
bool IsBool(const Json& j);
/// The member of an object, or null. `hint` is the expected position of the member (checked first).
const Json* Member(const Json& j, std::string_view name, size_t hint = 0);
/// Number of elements of an array or members of an object.
size_t Size(const Json& j);
/// The element of an array.
const Json& At(const Json& j, size_t index);
/// Calls `fn(key, value)` for every member of an object, in order.
void ForEachMember(const Json& j, const std::function<void(std::string_view, const Json&)>& fn);
/// A short text of a value for error messages.
std::string Describe(const Json& j);

/// Makes a value null.
void SetNull(Json& j);
void MakeObject(Json& j);
void MakeArray(Json& j);
/// Adds (or replaces) a member of an object and returns it.
Json& SetMember(Json& j, std::string_view name);
/// Appends an element to an array and returns it.
Json& Append(Json& j);

// --- primitives ---
void Read(const Json& j, bool& v, ReadContext& ctx);
void Read(const Json& j, int8_t& v, ReadContext& ctx);
void Read(const Json& j, uint8_t& v, ReadContext& ctx);
void Read(const Json& j, int16_t& v, ReadContext& ctx);
void Read(const Json& j, uint16_t& v, ReadContext& ctx);
void Read(const Json& j, int32_t& v, ReadContext& ctx);
void Read(const Json& j, uint32_t& v, ReadContext& ctx);
void Read(const Json& j, int64_t& v, ReadContext& ctx);
void Read(const Json& j, uint64_t& v, ReadContext& ctx);
void Read(const Json& j, float& v, ReadContext& ctx);
void Read(const Json& j, double& v, ReadContext& ctx);
void Read(const Json& j, std::string& v, ReadContext& ctx);
void Read(const Json& j, Vector2& v, ReadContext& ctx);
void Read(const Json& j, Vector3& v, ReadContext& ctx);
void Read(const Json& j, Vector4& v, ReadContext& ctx);
void Read(const Json& j, Vector2Int& v, ReadContext& ctx);
void Read(const Json& j, Vector3Int& v, ReadContext& ctx);
void Read(const Json& j, Quaternion& v, ReadContext& ctx);
void Read(const Json& j, Color& v, ReadContext& ctx);
void Read(const Json& j, Color32& v, ReadContext& ctx);
void Read(const Json& j, Rect& v, ReadContext& ctx);
/// Date-times are stored as ticks.
void Read(const Json& j, DateTime& v, ReadContext& ctx);
void Read(const Json& j, TimeSpan& v, ReadContext& ctx);
/// Any JSON value, kept as it is.
void Read(const Json& j, Json& v, ReadContext& ctx);

void Write(Json& j, bool v, WriteContext& ctx);
void Write(Json& j, int8_t v, WriteContext& ctx);
void Write(Json& j, uint8_t v, WriteContext& ctx);
void Write(Json& j, int16_t v, WriteContext& ctx);
void Write(Json& j, uint16_t v, WriteContext& ctx);
void Write(Json& j, int32_t v, WriteContext& ctx);
void Write(Json& j, uint32_t v, WriteContext& ctx);
void Write(Json& j, int64_t v, WriteContext& ctx);
void Write(Json& j, uint64_t v, WriteContext& ctx);
void Write(Json& j, float v, WriteContext& ctx);
void Write(Json& j, double v, WriteContext& ctx);
void Write(Json& j, const std::string& v, WriteContext& ctx);
void Write(Json& j, const Vector2& v, WriteContext& ctx);
void Write(Json& j, const Vector3& v, WriteContext& ctx);
void Write(Json& j, const Vector4& v, WriteContext& ctx);
void Write(Json& j, const Vector2Int& v, WriteContext& ctx);
void Write(Json& j, const Vector3Int& v, WriteContext& ctx);
void Write(Json& j, const Quaternion& v, WriteContext& ctx);
void Write(Json& j, const Color& v, WriteContext& ctx);
void Write(Json& j, const Color32& v, WriteContext& ctx);
void Write(Json& j, const Rect& v, WriteContext& ctx);
void Write(Json& j, const DateTime& v, WriteContext& ctx);
void Write(Json& j, const TimeSpan& v, WriteContext& ctx);
void Write(Json& j, const Json& v, WriteContext& ctx);

/// Reads an enumeration value given as a number or (when `parseName` is set) a member name.
bool ReadEnumNumber(const Json& j, int64_t& out, const std::function<bool(std::string_view, int64_t&)>& parseName,
                    ReadContext& ctx);
/// Map keys are texts in JSON: these convert them.
bool KeyFromText(std::string_view text, std::string& out);
bool KeyFromText(std::string_view text, int32_t& out);
bool KeyFromText(std::string_view text, int64_t& out);
std::string KeyToText(const std::string& key);
std::string KeyToText(int32_t key);
std::string KeyToText(int64_t key);

// --- composites ---

/// "[i]", the path step of a list element.
std::string IndexStep(size_t index);

/// Scoped step into a named field, for error messages.
struct PathScope
{
    PathScope(ReadContext& ctx, std::string_view name) : ctx_(ctx) { ctx_.path.emplace_back(name); }
    ~PathScope() { ctx_.path.pop_back(); }
    ReadContext& ctx_;
};

template <class E>
    requires std::is_enum_v<E>
void Read(const Json& j, E& v, ReadContext& ctx)
{
    int64_t n = 0;
    std::function<bool(std::string_view, int64_t&)> byName;
    if constexpr (IsEnumNamed<E>) {
        byName = [](std::string_view name, int64_t& out) {
            E e{};
            if (!EnumFromString<E>(name, e)) {
                return false;
            }
            out = static_cast<int64_t>(e);
            return true;
        };
    }
    if (ReadEnumNumber(j, n, byName, ctx)) {
        v = static_cast<E>(n);
    }
}

template <class E>
    requires std::is_enum_v<E>
void Write(Json& j, E v, WriteContext& ctx)
{
    if constexpr (IsEnumNamed<E>) {
        if (!ctx.enumsAsNumbers) {
            Write(j, EnumToString(v), ctx);
            return;
        }
    }
    Write(j, static_cast<int64_t>(v), ctx);
}

template <class T>
    requires HasFields<T>
void Read(const Json& j, T& v, ReadContext& ctx);
template <class T>
    requires HasFields<T>
void Write(Json& j, const T& v, WriteContext& ctx);

template <class T>
void Read(const Json& j, std::vector<T>& v, ReadContext& ctx)
{
    if (IsNull(j)) {
        v.clear();
        return;
    }
    if (!IsArray(j)) {
        ctx.Error("expected a list, found " + Describe(j));
        return;
    }
    size_t n = Size(j);
    v.clear();
    v.resize(n);
    for (size_t i = 0; i < n; ++i) {
        PathScope scope(ctx, IndexStep(i));
        Read(At(j, i), v[i], ctx);
    }
}

template <class T>
void Write(Json& j, const std::vector<T>& v, WriteContext& ctx)
{
    MakeArray(j);
    for (const T& item : v) {
        Write(Append(j), item, ctx);
    }
}

template <class T, size_t N>
void Read(const Json& j, std::array<T, N>& v, ReadContext& ctx)
{
    if (!IsArray(j) || Size(j) != N) {
        ctx.Error("expected a list of " + std::to_string(N) + ", found " + Describe(j));
        return;
    }
    for (size_t i = 0; i < N; ++i) {
        PathScope scope(ctx, IndexStep(i));
        Read(At(j, i), v[i], ctx);
    }
}

template <class T, size_t N>
void Write(Json& j, const std::array<T, N>& v, WriteContext& ctx)
{
    MakeArray(j);
    for (const T& item : v) {
        Write(Append(j), item, ctx);
    }
}

template <class T>
void Read(const Json& j, std::optional<T>& v, ReadContext& ctx)
{
    if (IsNull(j)) {
        v.reset();
        return;
    }
    T value{};
    Read(j, value, ctx);
    v = std::move(value);
}

template <class T>
void Write(Json& j, const std::optional<T>& v, WriteContext& ctx)
{
    if (v) {
        Write(j, *v, ctx);
    } else {
        SetNull(j);
    }
}

/// Maps are JSON objects keyed by the key's text; OrderedMap keeps the file's order.
template <class K, class V>
void Read(const Json& j, OrderedMap<K, V>& v, ReadContext& ctx)
{
    v.Clear();
    if (IsNull(j)) {
        return;
    }
    if (!IsObject(j)) {
        ctx.Error("expected an object, found " + Describe(j));
        return;
    }
    ForEachMember(j, [&](std::string_view keyText, const Json& value) {
        K key{};
        PathScope scope(ctx, keyText);
        if (!KeyFromText(keyText, key)) {
            ctx.Error("bad key '" + std::string(keyText) + "'");
            return;
        }
        V item{};
        Read(value, item, ctx);
        v.Set(key, std::move(item));
    });
}

template <class K, class V>
void Write(Json& j, const OrderedMap<K, V>& v, WriteContext& ctx)
{
    MakeObject(j);
    for (const auto& [key, value] : v) {
        Write(SetMember(j, KeyToText(key)), value, ctx);
    }
}

template <class K, class V>
void Read(const Json& j, std::map<K, V>& v, ReadContext& ctx)
{
    OrderedMap<K, V> tmp;
    Read(j, tmp, ctx);
    v.clear();
    for (auto& [key, value] : tmp) {
        v.emplace(key, std::move(value));
    }
}

template <class K, class V>
void Write(Json& j, const std::map<K, V>& v, WriteContext& ctx)
{
    MakeObject(j);
    for (const auto& [key, value] : v) {
        Write(SetMember(j, KeyToText(key)), value, ctx);
    }
}

template <class T>
    requires HasFields<T>
void Read(const Json& j, T& v, ReadContext& ctx)
{
    if (IsNull(j)) {
        return;
    }
    if (!IsObject(j)) {
        ctx.Error("expected an object, found " + Describe(j));
        return;
    }
    size_t index = 0;
    v.VisitFields([&](std::string_view name, auto& field) {
        // Missing members keep the constructed value; unknown members are ignored.
        if (const Json* member = Member(j, name, index)) {
            PathScope scope(ctx, name);
            Read(*member, field, ctx);
        }
        ++index;
    });
    // Records may tidy themselves once read (sorting, derived values).
    if constexpr (requires { v.OnAfterDeserialize(); }) {
        v.OnAfterDeserialize();
    }
}

template <class T>
    requires HasFields<T>
void Write(Json& j, const T& v, WriteContext& ctx)
{
    MakeObject(j);
    v.VisitFields([&](std::string_view name, const auto& field) { Write(SetMember(j, name), field, ctx); });
}

/// A parsed JSON text.
class Document
{
public:
    Document();
    ~Document();
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;

    /// Parses a text; false with `error` set (line and column) when it is not JSON.
    bool Parse(std::string_view text, std::string* error = nullptr);
    const Json& Root() const;
    Json& Root();

private:
    std::unique_ptr<Json> root_;
};

/// Reads a record from a JSON text; false (with the reason logged under `source`) when the text is not JSON or
/// a value does not fit. Fields missing from the text keep their values.
template <class T>
bool FromJsonText(std::string_view text, T& out, std::string_view source)
{
    Document doc;
    std::string error;
    ReadContext ctx;
    ctx.source = std::string(source);
    if (!doc.Parse(text, &error)) {
        ctx.Error(error);
        return false;
    }
    Read(doc.Root(), out, ctx);
    return ctx.errors == 0;
}

/// Serialises a value to JSON text (compact unless `indent` >= 0).
std::string Dump(const Json& j, int indent = -1);

template <class T>
std::string ToJsonText(const T& value, int indent = -1)
{
    Document doc;
    WriteContext ctx;
    Write(doc.Root(), value, ctx);
    return Dump(doc.Root(), indent);
}

} // namespace json
} // namespace engine
