#include "engine/resources/Json.h"

#include "engine/base/Color.h"
#include "engine/base/Color32.h"
#include "engine/base/JsonNesting.h"
#include "engine/base/Log.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Rect.h"
#include "engine/base/Utf8.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector2Int.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector3Int.h"
#include "engine/base/Vector4.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>

namespace engine::json {

void ReadContext::Error(std::string_view what)
{
    ++errors;
    std::string message = source.empty() ? std::string() : source + ": ";
    const std::string where = Where();
    if (!where.empty()) {
        message += where + ": ";
    }
    message += what;
    if (!logErrors) {
        messages.push_back(std::move(message));
        return;
    }
    Log::Error(source.empty() ? "JSON: " + message : message);
}

std::string ReadContext::Where() const
{
    std::string out;
    for (const std::string& p : path) {
        if (!out.empty() && (p.empty() || p.front() != '[')) {
            out += '.';
        }
        out += p;
    }
    return out;
}

bool IsNull(const Json& j)
{
    return j.is_null();
}
bool IsObject(const Json& j)
{
    return j.is_object();
}
bool IsArray(const Json& j)
{
    return j.is_array();
}
bool IsString(const Json& j)
{
    return j.is_string();
}
bool IsNumber(const Json& j)
{
    return j.is_number();
}
bool IsBool(const Json& j)
{
    return j.is_boolean();
}

const Json* Member(const Json& j, std::string_view name, size_t hint)
{
    if (!j.is_object()) {
        return nullptr;
    }
    // Files written by us list members in field order: try the expected position first.
    const Json::object_t& members = j.get_ref<const Json::object_t&>();
    if (hint < members.size()) {
        const auto& member = *(members.begin() + static_cast<std::ptrdiff_t>(hint));
        if (member.first == name) {
            return &member.second;
        }
    }
    auto it = j.find(name);
    return it == j.end() ? nullptr : &*it;
}

size_t Size(const Json& j)
{
    return j.size();
}
const Json& At(const Json& j, size_t index)
{
    return j[index];
}

void ForEachMember(const Json& j, const std::function<void(std::string_view, const Json&)>& fn)
{
    if (!j.is_object()) {
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        fn(it.key(), it.value());
    }
}

std::string Describe(const Json& j)
{
    std::string text = j.dump();
    if (text.size() > 60) {
        text = text.substr(0, 57) + "...";
    }
    // null names itself; other values go after their kind ("string \"x\"", "number 5").
    if (j.is_null()) {
        return text;
    }
    return std::string(j.type_name()) + " " + text;
}

void SetNull(Json& j)
{
    j = nullptr;
}

std::string IndexStep(size_t index)
{
    std::string step(1, '[');
    step += std::to_string(index);
    step += ']';
    return step;
}

void MakeObject(Json& j)
{
    if (!j.is_object()) {
        j = Json::object();
    }
}

void MakeArray(Json& j)
{
    if (!j.is_array()) {
        j = Json::array();
    }
}

Json& SetMember(Json& j, std::string_view name)
{
    MakeObject(j);
    return j[std::string(name)];
}

Json& Append(Json& j)
{
    MakeArray(j);
    j.push_back(nullptr);
    return j.back();
}

namespace {

template <class I> void ReadInteger(const Json& j, I& v, ReadContext& ctx)
{
    if (j.is_number_integer()) {
        if constexpr (std::is_signed_v<I>) {
            int64_t n = j.get<int64_t>();
            if (j.is_number_unsigned() &&
                j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
                ctx.Error("number out of range: " + Describe(j));
                return;
            }
            if (n < std::numeric_limits<I>::min() || n > std::numeric_limits<I>::max()) {
                ctx.Error("number out of range: " + Describe(j));
                return;
            }
            v = static_cast<I>(n);
        } else {
            if (!j.is_number_unsigned() && j.get<int64_t>() < 0) {
                ctx.Error("number out of range: " + Describe(j));
                return;
            }
            uint64_t n = j.get<uint64_t>();
            if (n > std::numeric_limits<I>::max()) {
                ctx.Error("number out of range: " + Describe(j));
                return;
            }
            v = static_cast<I>(n);
        }
        return;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (std::trunc(d) == d && d >= static_cast<double>(std::numeric_limits<I>::min()) &&
            d <= static_cast<double>(std::numeric_limits<I>::max())) {
            v = static_cast<I>(d);
            return;
        }
    }
    ctx.Error("expected an integer, found " + Describe(j));
}

template <class I> void WriteInteger(Json& j, I v)
{
    if constexpr (std::is_signed_v<I>) {
        j = static_cast<int64_t>(v);
    } else {
        j = static_cast<uint64_t>(v);
    }
}

bool ReadFloats(const Json& j, float* out, size_t n, const char* const* names, ReadContext& ctx, const char* what)
{
    if (j.is_array()) {
        if (j.size() != n) {
            ctx.Error(std::string("expected ") + what + " as a list of " + std::to_string(n) + " numbers, found " +
                      Describe(j));
            return false;
        }
        for (size_t i = 0; i < n; ++i) {
            if (!j[i].is_number()) {
                ctx.Error(std::string("expected ") + what + ", found " + Describe(j));
                return false;
            }
        }
        for (size_t i = 0; i < n; ++i) {
            out[i] = j[i].get<float>();
        }
        return true;
    }
    if (j.is_object()) {
        for (size_t i = 0; i < n; ++i) {
            auto it = j.find(names[i]);
            if (it != j.end()) {
                if (!it->is_number()) {
                    ctx.Error(std::string("expected ") + what + ", found " + Describe(j));
                    return false;
                }
                out[i] = it->get<float>();
            }
        }
        return true;
    }
    ctx.Error(std::string("expected ") + what + ", found " + Describe(j));
    return false;
}

void WriteFloats(Json& j, const float* in, size_t n)
{
    j = Json::array();
    for (size_t i = 0; i < n; ++i) {
        j.push_back(in[i]);
    }
}

const char* const kXyzw[] = {"x", "y", "z", "w"};
const char* const kRgba[] = {"r", "g", "b", "a"};
const char* const kRect[] = {"x", "y", "width", "height"};

} // namespace

void Read(const Json& j, bool& v, ReadContext& ctx)
{
    if (j.is_boolean()) {
        v = j.get<bool>();
    } else if (j.is_number_integer() && (j.get<int64_t>() == 0 || j.get<int64_t>() == 1)) {
        v = j.get<int64_t>() == 1;
    } else {
        ctx.Error("expected true or false, found " + Describe(j));
    }
}

void Read(const Json& j, int8_t& v, ReadContext& ctx)
{
    ReadInteger(j, v, ctx);
}
void Read(const Json& j, uint8_t& v, ReadContext& ctx)
{
    ReadInteger(j, v, ctx);
}
void Read(const Json& j, int16_t& v, ReadContext& ctx)
{
    ReadInteger(j, v, ctx);
}
void Read(const Json& j, uint16_t& v, ReadContext& ctx)
{
    ReadInteger(j, v, ctx);
}
void Read(const Json& j, int32_t& v, ReadContext& ctx)
{
    ReadInteger(j, v, ctx);
}
void Read(const Json& j, uint32_t& v, ReadContext& ctx)
{
    ReadInteger(j, v, ctx);
}
void Read(const Json& j, int64_t& v, ReadContext& ctx)
{
    ReadInteger(j, v, ctx);
}
void Read(const Json& j, uint64_t& v, ReadContext& ctx)
{
    ReadInteger(j, v, ctx);
}

void Read(const Json& j, float& v, ReadContext& ctx)
{
    if (j.is_number()) {
        v = j.get<float>();
    } else {
        ctx.Error("expected a number, found " + Describe(j));
    }
}

void Read(const Json& j, double& v, ReadContext& ctx)
{
    if (j.is_number()) {
        v = j.get<double>();
    } else {
        ctx.Error("expected a number, found " + Describe(j));
    }
}

void Read(const Json& j, std::string& v, ReadContext& ctx)
{
    if (j.is_string()) {
        v = j.get<std::string>();
    } else if (j.is_null()) {
        v.clear();
    } else {
        ctx.Error("expected a text, found " + Describe(j));
    }
}

void Read(const Json& j, Vector2& v, ReadContext& ctx)
{
    float f[2] = {v.x, v.y};
    if (ReadFloats(j, f, 2, kXyzw, ctx, "a 2D vector")) {
        v = {f[0], f[1]};
    }
}

void Read(const Json& j, Vector3& v, ReadContext& ctx)
{
    float f[3] = {v.x, v.y, v.z};
    if (ReadFloats(j, f, 3, kXyzw, ctx, "a 3D vector")) {
        v = {f[0], f[1], f[2]};
    }
}

void Read(const Json& j, Vector4& v, ReadContext& ctx)
{
    float f[4] = {v.x, v.y, v.z, v.w};
    if (ReadFloats(j, f, 4, kXyzw, ctx, "a 4D vector")) {
        v = {f[0], f[1], f[2], f[3]};
    }
}

void Read(const Json& j, Vector2Int& v, ReadContext& ctx)
{
    float f[2] = {static_cast<float>(v.x), static_cast<float>(v.y)};
    if (ReadFloats(j, f, 2, kXyzw, ctx, "a 2D integer vector")) {
        v = {static_cast<int>(f[0]), static_cast<int>(f[1])};
    }
}

void Read(const Json& j, Vector3Int& v, ReadContext& ctx)
{
    float f[3] = {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
    if (ReadFloats(j, f, 3, kXyzw, ctx, "a 3D integer vector")) {
        v = {static_cast<int>(f[0]), static_cast<int>(f[1]), static_cast<int>(f[2])};
    }
}

void Read(const Json& j, Quaternion& v, ReadContext& ctx)
{
    // {"euler": [x, y, z]} in degrees, or [x, y, z, w].
    if (j.is_object()) {
        auto it = j.find("euler");
        if (it != j.end()) {
            Vector3 e;
            Read(*it, e, ctx);
            v = Quaternion::Euler(e);
            return;
        }
    }
    float f[4] = {v.x, v.y, v.z, v.w};
    if (ReadFloats(j, f, 4, kXyzw, ctx, "a quaternion")) {
        v = Quaternion(f[0], f[1], f[2], f[3]).Normalized();
    }
}

void Read(const Json& j, Color& v, ReadContext& ctx)
{
    if (j.is_string()) {
        Color c;
        if (Color::TryParseHtmlString(j.get<std::string>(), c)) {
            v = c;
        } else {
            ctx.Error("expected a colour such as \"#RRGGBB\", found " + Describe(j));
        }
        return;
    }
    float f[4] = {v.r, v.g, v.b, v.a};
    if (j.is_array() && j.size() == 3) {
        Json four = j;
        four.push_back(1.0f);
        if (ReadFloats(four, f, 4, kRgba, ctx, "a colour")) {
            v = Color(f[0], f[1], f[2], f[3]);
        }
        return;
    }
    if (ReadFloats(j, f, 4, kRgba, ctx, "a colour")) {
        v = Color(f[0], f[1], f[2], f[3]);
    }
}

void Read(const Json& j, Color32& v, ReadContext& ctx)
{
    Color c = v;
    Read(j, c, ctx);
    v = c;
}

void Read(const Json& j, Rect& v, ReadContext& ctx)
{
    float f[4] = {v.x, v.y, v.width, v.height};
    if (ReadFloats(j, f, 4, kRect, ctx, "a rectangle")) {
        v = Rect(f[0], f[1], f[2], f[3]);
    }
}

void Read(const Json& j, DateTime& v, ReadContext& ctx)
{
    int64_t ticks = 0;
    if (j.is_number_integer()) {
        ReadInteger(j, ticks, ctx);
        if (ticks < DateTime::MinValue.Ticks() || ticks > DateTime::MaxValue.Ticks()) {
            ctx.Error("date out of range: " + Describe(j));
            return;
        }
        v = DateTime(ticks);
        return;
    }
    ctx.Error("expected a date as ticks, found " + Describe(j));
}

void Read(const Json& j, TimeSpan& v, ReadContext& ctx)
{
    int64_t ticks = 0;
    if (j.is_number_integer()) {
        ReadInteger(j, ticks, ctx);
        v = TimeSpan(ticks);
        return;
    }
    ctx.Error("expected a time span as ticks, found " + Describe(j));
}

void Read(const Json& j, Json& v, ReadContext&)
{
    v = j;
}

void Write(Json& j, bool v, WriteContext&)
{
    j = v;
}
void Write(Json& j, int8_t v, WriteContext&)
{
    WriteInteger(j, v);
}
void Write(Json& j, uint8_t v, WriteContext&)
{
    WriteInteger(j, v);
}
void Write(Json& j, int16_t v, WriteContext&)
{
    WriteInteger(j, v);
}
void Write(Json& j, uint16_t v, WriteContext&)
{
    WriteInteger(j, v);
}
void Write(Json& j, int32_t v, WriteContext&)
{
    WriteInteger(j, v);
}
void Write(Json& j, uint32_t v, WriteContext&)
{
    WriteInteger(j, v);
}
void Write(Json& j, int64_t v, WriteContext&)
{
    WriteInteger(j, v);
}
void Write(Json& j, uint64_t v, WriteContext&)
{
    WriteInteger(j, v);
}

void Write(Json& j, float v, WriteContext&)
{
    if (std::isfinite(v)) {
        j = v;
    } else {
        j = nullptr; // JSON has no infinities; a reader keeps its default
    }
}

void Write(Json& j, double v, WriteContext&)
{
    if (std::isfinite(v)) {
        j = v;
    } else {
        j = nullptr;
    }
}

void Write(Json& j, const std::string& v, WriteContext&)
{
    j = v;
}
void Write(Json& j, const Vector2& v, WriteContext&)
{
    float f[2] = {v.x, v.y};
    WriteFloats(j, f, 2);
}
void Write(Json& j, const Vector3& v, WriteContext&)
{
    float f[3] = {v.x, v.y, v.z};
    WriteFloats(j, f, 3);
}
void Write(Json& j, const Vector4& v, WriteContext&)
{
    float f[4] = {v.x, v.y, v.z, v.w};
    WriteFloats(j, f, 4);
}
void Write(Json& j, const Vector2Int& v, WriteContext&)
{
    j = Json::array({v.x, v.y});
}
void Write(Json& j, const Vector3Int& v, WriteContext&)
{
    j = Json::array({v.x, v.y, v.z});
}
void Write(Json& j, const Quaternion& v, WriteContext&)
{
    float f[4] = {v.x, v.y, v.z, v.w};
    WriteFloats(j, f, 4);
}
void Write(Json& j, const Color& v, WriteContext&)
{
    float f[4] = {v.r, v.g, v.b, v.a};
    WriteFloats(j, f, 4);
}
void Write(Json& j, const Color32& v, WriteContext& ctx)
{
    Write(j, static_cast<Color>(v), ctx);
}
void Write(Json& j, const Rect& v, WriteContext&)
{
    float f[4] = {v.x, v.y, v.width, v.height};
    WriteFloats(j, f, 4);
}
void Write(Json& j, const DateTime& v, WriteContext&)
{
    j = v.Ticks();
}
void Write(Json& j, const TimeSpan& v, WriteContext&)
{
    j = v.Ticks();
}
void Write(Json& j, const Json& v, WriteContext&)
{
    j = v;
}

bool ReadEnumNumber(const Json& j, int64_t& out, const std::function<bool(std::string_view, int64_t&)>& parseName,
                    ReadContext& ctx)
{
    if (j.is_number_integer()) {
        out = j.get<int64_t>();
        return true;
    }
    if (j.is_string()) {
        const std::string& text = j.get_ref<const std::string&>();
        if (parseName && parseName(text, out)) {
            return true;
        }
        int64_t n = 0;
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        if (ec == std::errc() && ptr == text.data() + text.size()) {
            out = n;
            return true;
        }
        ctx.Error("unknown value '" + text + "'");
        return false;
    }
    ctx.Error("expected an enumeration value, found " + Describe(j));
    return false;
}

bool KeyFromText(std::string_view text, std::string& out)
{
    out = std::string(text);
    return true;
}

bool KeyFromText(std::string_view text, int32_t& out)
{
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

bool KeyFromText(std::string_view text, int64_t& out)
{
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

std::string KeyToText(const std::string& key)
{
    return key;
}
std::string KeyToText(int32_t key)
{
    return std::to_string(key);
}
std::string KeyToText(int64_t key)
{
    return std::to_string(key);
}

namespace {

// `text` with each byte of an ill-formed UTF-8 sequence written as \xNN; well-formed text stays as it is.
std::string EscapeIllFormedBytes(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const size_t start = pos;
        const char32_t c = DecodeUtf8(text, pos);
        const std::string_view bytes = text.substr(start, pos - start);
        if (c != kReplacementCharacter || bytes == "\xEF\xBF\xBD") {
            out += bytes;
            continue;
        }
        static constexpr char kHex[] = "0123456789ABCDEF";
        for (const char b : bytes) {
            const auto u = static_cast<unsigned char>(b);
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0x0F];
        }
    }
    return out;
}

} // namespace

Document::Document() : root_(std::make_unique<Json>()) {}
Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

bool Document::Parse(std::string_view text, std::string* error)
{
    // A byte-order mark is not JSON, but editors write one.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF) {
        text.remove_prefix(3);
    }
    if (const std::optional<size_t> deep = JsonNestingBeyond(text)) {
        if (error) {
            *error = JsonNestingError(text, *deep);
        }
        *root_ = nullptr;
        return false;
    }
    try {
        *root_ = Json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::exception& e) {
        // A syntax error, or a number too large for a double (out of range): either way not a readable text.
        if (error) {
            // The message quotes the bytes last read, which may be any bytes of the file.
            *error = EscapeIllFormedBytes(e.what());
        }
        *root_ = nullptr;
        return false;
    }
}

const Json& Document::Root() const
{
    return *root_;
}
Json& Document::Root()
{
    return *root_;
}

std::string Dump(const Json& j, int indent)
{
    // Invalid UTF-8 in a text is replaced rather than thrown.
    return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace engine::json
