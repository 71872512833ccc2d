#include "core/util/StringUtils.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Utf8.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <array>
#include <memory>
#include <stdexcept>

namespace {

std::string Pcre2Message(int code)
{
    std::array<PCRE2_UCHAR, 256> buffer{};
    pcre2_get_error_message(code, buffer.data(), buffer.size());
    return reinterpret_cast<const char*>(buffer.data());
}

// A compiled regular expression over UTF-8 text (Perl-compatible, as PCRE2 reads it, with Unicode classes). The
// matcher keeps its backtracking on the heap rather than the stack, so a text of any length is safe to search. A
// text that is not valid UTF-8 is searched byte by byte instead.
class Pattern
{
public:
    Pattern(std::string_view pattern, bool ignoreCase)
    {
        const uint32_t caseless = ignoreCase ? PCRE2_CASELESS : 0;
        int error = 0;
        PCRE2_SIZE offset = 0;
        utf_.reset(Compile(pattern, PCRE2_UTF | PCRE2_UCP | caseless, error, offset));
        if (!utf_) {
            throw std::invalid_argument("bad regular expression '" + std::string(pattern) + "' at " +
                                        std::to_string(offset) + ": " + Pcre2Message(error));
        }
        bytes_.reset(Compile(pattern, caseless, error, offset));
    }

    // Calls found(start, end, ovector, pairs) for each match from left to right, not overlapping; an empty match
    // moves on by one character. Stops when found returns false.
    template <class Fn> void ForEachMatch(std::string_view text, Fn&& found) const
    {
        const pcre2_code* code = utf_.get();
        std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
            pcre2_match_data_create_from_pattern(code, nullptr), &pcre2_match_data_free);
        const auto subject = reinterpret_cast<PCRE2_SPTR>(text.data());
        // The text is checked for valid UTF-8 once, by the first search; later ones start at character boundaries.
        uint32_t options = 0;
        PCRE2_SIZE from = 0;
        while (from <= text.size()) {
            int rc = pcre2_match(code, subject, text.size(), from, options, data.get(), nullptr);
            if (rc <= PCRE2_ERROR_UTF8_ERR1 && rc >= PCRE2_ERROR_UTF8_ERR21 && code == utf_.get() && bytes_) {
                code = bytes_.get();
                data.reset(pcre2_match_data_create_from_pattern(code, nullptr));
                rc = pcre2_match(code, subject, text.size(), from, 0, data.get(), nullptr);
            }
            options = PCRE2_NO_UTF_CHECK;
            if (rc == PCRE2_ERROR_NOMATCH) {
                return;
            }
            if (rc < 0) {
                engine::Log::Warning("A regular expression gave up on a text of " + std::to_string(text.size()) +
                                     " bytes: " + Pcre2Message(rc));
                return;
            }
            const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
            const size_t start = ovector[0];
            const size_t end = ovector[1];
            if (!found(start, end, ovector, static_cast<size_t>(rc))) {
                return;
            }
            from = end;
            if (end == start) {
                if (end >= text.size()) {
                    return;
                }
                from = end + 1;
                while (code == utf_.get() && from < text.size() &&
                       (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) {
                    ++from;
                }
            }
        }
    }

    bool Search(std::string_view text) const
    {
        bool any = false;
        ForEachMatch(text, [&](size_t, size_t, const PCRE2_SIZE*, size_t) {
            any = true;
            return false;
        });
        return any;
    }

    std::string RemoveAll(std::string_view text) const
    {
        std::string out;
        size_t last = 0;
        ForEachMatch(text, [&](size_t start, size_t end, const PCRE2_SIZE*, size_t) {
            out.append(text, last, start - last);
            last = end;
            return true;
        });
        if (last == 0) {
            return std::string(text);
        }
        out.append(text, last, std::string_view::npos);
        return out;
    }

private:
    static pcre2_code* Compile(std::string_view pattern, uint32_t options, int& error, PCRE2_SIZE& offset)
    {
        return pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options, &error, &offset,
                             nullptr);
    }

    struct Free
    {
        void operator()(pcre2_code* code) const { pcre2_code_free(code); }
    };
    std::unique_ptr<pcre2_code, Free> utf_;
    // The same pattern over bytes, for texts that are not UTF-8; null when it has no byte form.
    std::unique_ptr<pcre2_code, Free> bytes_;
};

} // namespace

std::vector<std::string> StringUtils::GetString2List(std::string_view str, char32_t sep, bool toLower)
{
    const std::string separator = engine::EncodeUtf8(sep);
    std::vector<std::string> out;
    for (std::string& part : engine::Split(str, sep)) {
        if (part.empty() || part == separator) {
            continue;
        }
        out.push_back(toLower ? engine::ToLowerInvariant(part) : std::move(part));
    }
    return out;
}

std::vector<std::string> StringUtils::GetSubStringList(std::string_view str, char32_t sep)
{
    return GetString2List(str, sep, false);
}

std::string StringUtils::GetList2String(const std::vector<std::string>& list, std::string_view sep)
{
    return engine::Join(sep, list);
}

std::string StringUtils::GetList2String(const std::vector<std::string>& list)
{
    return engine::Join("", list);
}

std::vector<std::string> StringUtils::GetString2Array(std::string_view str, std::string_view sep)
{
    return engine::SplitAny(str, sep);
}

std::vector<std::string> StringUtils::GetString2Array(std::string_view str)
{
    return engine::Split(str, U',');
}

std::string StringUtils::GetArrayValueStr(const engine::OrderedMap<int, int>& map)
{
    std::string out;
    for (const auto& [key, value] : map) {
        if (!out.empty()) {
            out += ',';
        }
        out += std::to_string(value);
    }
    return out;
}

std::string StringUtils::DelLastComma(std::string_view str)
{
    return DelLastChar(str, ",");
}

std::string StringUtils::DelLastChar(std::string_view str, std::string_view strchar)
{
    const size_t at = strchar.empty() ? std::string_view::npos : str.rfind(strchar);
    if (at == std::string_view::npos) {
        return std::string(str);
    }
    return std::string(str.substr(0, at));
}

std::string StringUtils::ToSBC(std::string_view input)
{
    std::string out;
    out.reserve(input.size() * 3);
    for (char32_t c : engine::CodePoints(input)) {
        if (c == 32) {
            c = 0x3000;
        } else if (c < 127) {
            c += 0xFEE0;
        }
        engine::AppendUtf8(out, c);
    }
    return out;
}

std::string StringUtils::ToDBC(std::string_view input)
{
    std::string out;
    out.reserve(input.size());
    for (char32_t c : engine::CodePoints(input)) {
        if (c == 0x3000) {
            c = 32;
        } else if (c > 0xFF00 && c < 0xFF5F) {
            c -= 0xFEE0;
        }
        engine::AppendUtf8(out, c);
    }
    return out;
}

std::string StringUtils::GetCleanStyle(std::string_view str, std::string_view split)
{
    if (split.empty()) {
        return std::string(str);
    }
    return engine::Replace(str, split, "");
}

std::string StringUtils::GetNewStyle(std::string_view str, std::string_view newStyle, std::string_view split,
                                     std::string& error)
{
    const std::u32string text = engine::Utf8ToUtf32(str);
    const std::u32string style = engine::Utf8ToUtf32(newStyle);
    const std::u32string separator = engine::Utf8ToUtf32(split);
    const std::u32string bare = engine::Utf8ToUtf32(GetCleanStyle(newStyle, split));
    if (text.size() != bare.size()) {
        error = "样式格式的长度与输入的字符长度不符，请重新输入";
        return "";
    }
    // Inserting at each separator index of the template, in increasing order, puts every separator where the
    // template has it: the result is the template with the text's characters in the other places.
    std::u32string result;
    result.reserve(style.size());
    size_t next = 0;
    for (size_t i = 0; i < style.size(); ++i) {
        if (separator.size() == 1 && style[i] == separator[0]) {
            result.push_back(separator[0]);
        } else if (next < text.size()) {
            result.push_back(text[next++]);
        }
    }
    result.append(text, next, std::u32string::npos);
    error.clear();
    return engine::Utf32ToUtf8(result);
}

std::vector<std::string> StringUtils::SplitMulti(std::string_view str, const std::string& pattern)
{
    std::vector<std::string> out;
    if (str.empty()) {
        return out;
    }
    const Pattern re(pattern, false);
    size_t last = 0;
    re.ForEachMatch(str, [&](size_t start, size_t end, const PCRE2_SIZE* ovector, size_t pairs) {
        if (end == start) {
            return true;
        }
        out.emplace_back(str.substr(last, start - last));
        for (size_t g = 1; g < pairs; ++g) {
            if (ovector[2 * g] != PCRE2_UNSET) {
                out.emplace_back(str.substr(ovector[2 * g], ovector[2 * g + 1] - ovector[2 * g]));
            }
        }
        last = end;
        return true;
    });
    out.emplace_back(str.substr(last));
    return out;
}

std::string StringUtils::SqlSafeString(std::string_view str, bool isDel)
{
    std::string out;
    out.reserve(str.size());
    for (char c : str) {
        if (c == '\'') {
            out += isDel ? "" : "&#39;";
        } else if (c == '"') {
            out += isDel ? "" : "&#34;";
        } else {
            out += c;
        }
    }
    return out;
}

int StringUtils::StrToId(std::string_view value)
{
    return IsNumberId(value) ? engine::Parse<int>(value) : 0;
}

bool StringUtils::IsNumberId(std::string_view value)
{
    return QuickValidate("^[1-9]*[0-9]*$", value);
}

bool StringUtils::QuickValidate(const std::string& pattern, std::string_view value)
{
    if (value.empty()) {
        return false;
    }
    return Pattern(pattern, false).Search(value);
}

int StringUtils::StrLength(std::string_view input)
{
    int width = 0;
    for (char32_t c : engine::CodePoints(input)) {
        width += (c >= 0x80 || c == U'?') ? 2 : 1;
    }
    return width;
}

std::string StringUtils::ClipString(std::string_view input, int len)
{
    const bool odd = len % 2 != 0;
    const int a = odd ? len - 1 : len;
    std::string result;
    int width = 0;
    for (auto it = engine::CodePoints(input).begin(); it != engine::CodePoints(input).end(); ++it) {
        const char32_t c = *it;
        width += (c >= 0x80 || c == U'?') ? 2 : 1;
        result += input.substr(it.ByteOffset(), it.ByteLength());
        if (width > a) {
            break;
        }
    }
    if (odd && static_cast<size_t>(a) < input.size()) {
        result += "…";
    }
    return result;
}

std::string StringUtils::HtmlToTxt(std::string_view html)
{
    static const char* const kPatterns[] = {
        // "<script[^>]*?>.*?</script>", written so that the matcher keeps no place to go back to per character.
        R"(<script[^>]*+>(?:[^<\n]++|<(?!/script>))*+</script>)",
        R"(<(/\s*)?!?((\w+:)?\w+)(\s+((\w+:)?[\w-]+)(\s*=\s*("[^"]*"|'[^']*'|[^\s>]+))?)*\s*(/\s*)?>)",
        R"(([\r\n])[\s]+)",
        R"(&(quot|#34);)",
        R"(&(amp|#38);)",
        R"(&(lt|#60);)",
        R"(&(gt|#62);)",
        R"(&(nbsp|#160);)",
        R"(&(iexcl|#161);)",
        R"(&(cent|#162);)",
        R"(&(pound|#163);)",
        R"(&(copy|#169);)",
        R"(&#(\d+);)",
        R"(-->)",
        R"(<!--.*\n)",
    };
    static const std::vector<Pattern> kCompiled = [] {
        std::vector<Pattern> compiled;
        for (const char* pattern : kPatterns) {
            compiled.emplace_back(pattern, true);
        }
        return compiled;
    }();
    std::string text(html);
    for (const Pattern& pattern : kCompiled) {
        text = pattern.RemoveAll(text);
    }
    text = engine::Replace(text, "<", "");
    text = engine::Replace(text, ">", "");
    text = engine::Replace(text, "\r\n", "");
    return text;
}

bool StringUtils::IsNullOrEmpty(const std::any& value)
{
    if (!value.has_value()) {
        return true;
    }
    if (const std::string* s = std::any_cast<std::string>(&value)) {
        return engine::IsNullOrWhiteSpace(*s);
    }
    if (const char* const* s = std::any_cast<const char*>(&value)) {
        return engine::IsNullOrWhiteSpace(*s);
    }
    if (const std::string_view* s = std::any_cast<std::string_view>(&value)) {
        return engine::IsNullOrWhiteSpace(*s);
    }
    return false;
}
