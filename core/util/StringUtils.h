#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/base/Strings.h"

#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// Splitting, joining, width-aware clipping, full-width and half-width forms, and validation of UTF-8 text.
/// Characters are code points. Regular expressions are Perl-compatible (PCRE2, with Unicode classes), matched
/// without recursion so that a text of any length is safe; a pattern that does not compile throws
/// std::invalid_argument.
class StringUtils
{
public:
    /// The parts of `str` between `sep`, without empty parts (and parts equal to the separator), lower-cased when
    /// `toLower`.
    static std::vector<std::string> GetString2List(std::string_view str, char32_t sep, bool toLower);
    /// GetString2List without lower-casing.
    static std::vector<std::string> GetSubStringList(std::string_view str, char32_t sep);
    /// The items joined with `sep`.
    static std::string GetList2String(const std::vector<std::string>& list, std::string_view sep);
    /// The items joined without a separator.
    static std::string GetList2String(const std::vector<std::string>& list);
    /// `str` split at every character of `sep` (empty parts kept).
    static std::vector<std::string> GetString2Array(std::string_view str, std::string_view sep);
    /// `str` split at ",".
    static std::vector<std::string> GetString2Array(std::string_view str);
    /// The values in the map's order joined with ","; "" for an empty map.
    static std::string GetArrayValueStr(const engine::OrderedMap<int, int>& map);
    /// DelLastChar(str, ",").
    static std::string DelLastComma(std::string_view str);
    /// The part of `str` before the last occurrence of `strchar` (all of `str` when it does not occur).
    static std::string DelLastChar(std::string_view str, std::string_view strchar);
    /// Full-width form: the blank becomes U+3000 and every other character below 127 moves up by 0xFEE0.
    static std::string ToSBC(std::string_view input);
    /// Half-width form: U+3000 becomes a blank and U+FF01..U+FF5E move down by 0xFEE0.
    static std::string ToDBC(std::string_view input);
    /// `str` without any occurrence of `split`.
    static std::string GetCleanStyle(std::string_view str, std::string_view split);
    /// `str` with `split` inserted where the template `newStyle` has it; `error` says why the result is "" when
    /// the lengths do not match (and is "" on success).
    static std::string GetNewStyle(std::string_view str, std::string_view newStyle, std::string_view split,
                                   std::string& error);
    /// `str` split by the regular expression `pattern` (captured groups included, as a split by expression gives
    /// them); nothing for an empty `str`.
    static std::vector<std::string> SplitMulti(std::string_view str, const std::string& pattern);
    /// Every "'" replaced by "&#39;" and every '"' by "&#34;", or both removed when `isDel`.
    static std::string SqlSafeString(std::string_view str, bool isDel);
    /// The integer value of a number id, else 0; throws engine::OverflowException for one too large for an int.
    static int StrToId(std::string_view value);
    /// Whether `value` is digits only (and not empty).
    static bool IsNumberId(std::string_view value);
    /// Whether `value` is not empty and the regular expression `pattern` matches in it.
    static bool QuickValidate(const std::string& pattern, std::string_view value);
    /// Display width: 2 for each character outside ASCII and for "?", 1 for every other character.
    static int StrLength(std::string_view input);
    /// `input` clipped to about `len` display columns (see the definition).
    static std::string ClipString(std::string_view input, int len);
    /// `html` without scripts, tags, entities and comment marks.
    static std::string HtmlToTxt(std::string_view html);
    /// True for an empty value, a text that is empty after trimming white space.
    static bool IsNullOrEmpty(const std::any& value);
    /// True for a null pointer, an empty optional, and a text that is empty after trimming; false otherwise.
    template <class T> static bool IsNullOrEmpty(const T& value)
    {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return engine::IsNullOrWhiteSpace(std::string_view(value));
        } else if constexpr (std::is_pointer_v<T>) {
            return value == nullptr;
        } else if constexpr (requires { value.has_value(); }) {
            return !value.has_value() || IsNullOrEmpty(*value);
        } else {
            return false;
        }
    }
};
