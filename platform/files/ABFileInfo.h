#pragma once

#include <string>

namespace MallowFramework {

/// One asset file of the version list: its name, MD5 (32 lower-case hex digits) and raw and compressed sizes.
struct ABFileInfo
{
    std::string filename;
    std::string md5;
    float rawSize = 0.0f;
    float compressSize = 0.0f;
};

} // namespace MallowFramework
