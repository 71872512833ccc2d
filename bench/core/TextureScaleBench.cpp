// Threaded bilinear scaling of a 2048 x 2048 texture to 1024 x 1024: split into bands over every processor, next
// to the same work done in one band on the calling thread, in the same run. The aim is a speed-up of at least half
// the number of processors (counted up to 8).

#include "core/textures/TextureScaleThread.h"

#include "bench/common/RatioMain.h"

#include <algorithm>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr int kSource = 2048;
constexpr int kTarget = 1024;

const engine::Texture2D& Source()
{
    static const std::shared_ptr<engine::Texture2D> texture = [] {
        auto t = std::make_shared<engine::Texture2D>(kSource, kSource, engine::TextureFormat::RGBA32, false);
        std::vector<engine::Color32> pixels(static_cast<size_t>(kSource) * kSource);
        for (int y = 0; y < kSource; ++y) {
            for (int x = 0; x < kSource; ++x) {
                pixels[static_cast<size_t>(y) * kSource + x] =
                    engine::Color32(uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255);
            }
        }
        t->SetPixels32(pixels);
        return t;
    }();
    return *texture;
}

void Scale(benchmark::State& state, int processors)
{
    const engine::Texture2D& source = Source();
    Foundation::TextureScaleThread::SetProcessorCount(processors);
    for (auto _ : state) {
        auto scaled = Foundation::TextureScaleThread::Bilinear(source, kTarget, kTarget, engine::Color::white);
        benchmark::DoNotOptimize(scaled);
    }
    Foundation::TextureScaleThread::SetProcessorCount(0);
    state.SetItemsProcessed(state.iterations() * kTarget * kTarget);
}

void BM_BilinearOneBand(benchmark::State& state)
{
    Scale(state, 1);
}
BENCHMARK(BM_BilinearOneBand)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BilinearAllProcessors(benchmark::State& state)
{
    Scale(state, 0);
}
BENCHMARK(BM_BilinearAllProcessors)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto one = reporter.times.find("BM_BilinearOneBand/real_time");
    const auto all = reporter.times.find("BM_BilinearAllProcessors/real_time");
    if (one != reporter.times.end() && all != reporter.times.end() && all->second > 0.0) {
        const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
        const double aim = std::min(processors, 8u) / 2.0;
        const double speedUp = one->second / all->second;
        std::printf("BM_BilinearAllProcessors is %.2fx faster than BM_BilinearOneBand on %u processors (aim: at "
                    "least %.1fx)%s\n",
                    speedUp, processors, aim, speedUp >= aim ? "" : "  MISSED");
    }
    return 0;
}
