#pragma once

#include <cstdint>

namespace engine::detail {

/// Grows whenever a canvas, canvas scaler, graphic, canvas group, mask or rect mask is made or destroyed, so what a
/// canvas found on the objects below it (and above it) stays valid until it changes.
uint64_t& UiComponentVersion();

/// A member of each of those components that grows the version when the component is made and when it goes.
class UiComponentMark
{
public:
    UiComponentMark() { ++UiComponentVersion(); }
    UiComponentMark(const UiComponentMark&) { ++UiComponentVersion(); }
    UiComponentMark& operator=(const UiComponentMark&) = default;
    ~UiComponentMark() { ++UiComponentVersion(); }
};

} // namespace engine::detail
