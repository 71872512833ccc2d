#pragma once

#include <string>

namespace MallowFramework {

/// The templates of the older framework's views by resource id.
struct UIViewTemplates
{
    static constexpr int Login = 100;
    static constexpr int Loading = 101;

    /// The template path of a resource id, or empty when the id names none.
    static std::string PathOf(int resId);
};

} // namespace MallowFramework
