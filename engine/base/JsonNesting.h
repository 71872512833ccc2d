#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The deepest nesting of objects and arrays that a JSON text read by the game may have. Deeper texts are refused
/// before they are parsed, so that no reader, copy, comparison or message built from a parsed value recurses
/// without a bound.
inline constexpr int kMaxJsonDepth = 256;

/// The byte offset of the bracket at which a JSON text first nests deeper than `maxDepth` objects and arrays
/// (brackets inside strings do not count), or none when it stays within. One pass, no recursion; it checks nothing
/// else, so a text within the bound may still fail to parse.
std::optional<size_t> JsonNestingBeyond(std::string_view text, int maxDepth = kMaxJsonDepth);

/// The parse error for a text refused at `offset` by JsonNestingBeyond, placed by line and column as the JSON
/// parser places its own errors.
std::string JsonNestingError(std::string_view text, size_t offset, int maxDepth = kMaxJsonDepth);

} // namespace engine
