#pragma once

#include "engine/base/Color.h"
#include "engine/render/Texture2D.h"

#include <atomic>
#include <memory>

namespace Foundation {

/// Nearest-pixel and bilinear resampling split into bands of rows over the processors, with a tint multiplied into
/// every output pixel. A run's rows go into min(processors, new height) bands: each band but the last on a thread of
/// its own, the last on the calling thread, which then waits for the others. Every run keeps its own working state,
/// so runs on several threads at once are safe. The texture objects themselves are made on the calling thread.
class TextureScaleThread
{
public:
    /// Nearest-pixel resampling to newWidth x newHeight (default format), tinted; uploaded. Null (logged) for a size
    /// below 1 x 1 or a source that is not readable.
    static std::shared_ptr<engine::Texture2D> Point(const engine::Texture2D& tex, int newWidth, int newHeight,
                                                    const engine::Color& color = engine::Color::white);
    /// Bilinear resampling to newWidth x newHeight (default format), tinted; uploaded. A source narrower or lower
    /// than 2 pixels repeats its edge pixel.
    static std::shared_ptr<engine::Texture2D> Bilinear(const engine::Texture2D& tex, int newWidth, int newHeight,
                                                       const engine::Color& color = engine::Color::white);
    /// The resampling behind Point and Bilinear.
    static std::shared_ptr<engine::Texture2D> ThreadedScale(const engine::Texture2D& tex, int newWidth, int newHeight,
                                                            const engine::Color& color, bool useBilinear);
    /// c1 + (c2 - c1) x value per channel, value not clamped.
    static engine::Color ColorLerpUnclamped(const engine::Color& c1, const engine::Color& c2, float value);

    /// The number of processors the runs split their rows for.
    static int ProcessorCount();
    /// Replaces the number of processors the runs use (0: the machine's); for measurements and tests.
    static void SetProcessorCount(int count);
    /// Band threads started since the program began (the calling thread's bands are not counted).
    static long ThreadsStarted() { return threadsStarted_.load(); }

private:
    static inline std::atomic<int> processorOverride_{0};
    static inline std::atomic<long> threadsStarted_{0};
};

} // namespace Foundation
