#include "engine/base/JsonNesting.h"

namespace engine {

std::optional<size_t> JsonNestingBeyond(std::string_view text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > maxDepth) {
                return i;
            }
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

std::string JsonNestingError(std::string_view text, size_t offset, int maxDepth)
{
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "parse error at line " + std::to_string(line) + ", column " + std::to_string(column) +
           ": the value nests deeper than " + std::to_string(maxDepth) + " levels of objects and arrays";
}

} // namespace engine
