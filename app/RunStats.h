#pragma once

#include <cstdint>
#include <string>

namespace app {

/// What a running game holds, for the stats lines of long runs.
struct RunStats
{
    int64_t frame = 0;
    int64_t sceneObjects = 0; // objects of the loaded scenes and of those kept across loads, active or not
    int pooledObjects = 0;    // objects parked in the object pool
    int cachedAssets = 0;     // live assets in the asset cache
    int64_t heapBytes = -1;   // bytes the program holds on the heap (-1 when unknown)

    /// Reads the running engine's figures.
    static RunStats Read(int64_t frame);
    /// The log line: "Stats: frame F, N scene objects, P pooled, A assets, H heap bytes".
    std::string Line() const;
};

/// Bytes held on the heap: the sanitizer allocator's count in a sanitizer build, else the C library's.
int64_t LiveHeapBytes();

} // namespace app
