// Cutting a received stream into frames: 100,000 frames of 64-byte payloads arriving in 4 KB pieces, cut by the
// socket client's DataBuffer, next to copying the same pieces into one buffer.

#include "bench/common/RatioMain.h"

#include "platform/net/DataBuffer.h"
#include "platform/net/SocketManager.h"

#include <cstring>
#include <vector>

namespace {

using namespace MallowFramework::NetWork;

constexpr int kFrames = 100000;
constexpr size_t kPayload = 64;
constexpr size_t kPiece = 4096;

const std::vector<uint8_t>& Stream()
{
    static const std::vector<uint8_t> stream = [] {
        std::vector<uint8_t> bytes;
        std::vector<uint8_t> payload(kPayload);
        for (int i = 0; i < kFrames; ++i) {
            for (size_t b = 0; b < kPayload; ++b) {
                payload[b] = static_cast<uint8_t>(i + b);
            }
            const auto frame = SocketManager::DataToBytes(8192 + i % 7, payload);
            bytes.insert(bytes.end(), frame.begin(), frame.end());
        }
        return bytes;
    }();
    return stream;
}

void BM_DataBufferCut(benchmark::State& state)
{
    const auto& stream = Stream();
    sSocketData frame;
    for (auto _ : state) {
        DataBuffer buffer(1024);
        int frames = 0;
        for (size_t at = 0; at < stream.size(); at += kPiece) {
            const size_t size = std::min(kPiece, stream.size() - at);
            buffer.AddBuffer(stream.data() + at, static_cast<int>(size));
            while (buffer.GetData(frame)) {
                ++frames;
                benchmark::DoNotOptimize(frame.data.data());
            }
        }
        if (frames != kFrames) {
            state.SkipWithError("wrong frame count");
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

void BM_CopyPieces(benchmark::State& state)
{
    const auto& stream = Stream();
    std::vector<uint8_t> target(stream.size());
    for (auto _ : state) {
        for (size_t at = 0; at < stream.size(); at += kPiece) {
            const size_t size = std::min(kPiece, stream.size() - at);
            std::memcpy(target.data() + at, stream.data() + at, size);
        }
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

BENCHMARK(BM_DataBufferCut)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyPieces)->Unit(benchmark::kMicrosecond);

} // namespace

TARNWOOD_BENCHMARK_MAIN({{"BM_DataBufferCut", "BM_CopyPieces", 5.0}})
