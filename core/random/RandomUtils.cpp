#include "core/random/RandomUtils.h"

#include "engine/base/DateTime.h"
#include "engine/base/Log.h"

#include <cstdint>

namespace {

// The clock's tick count cut to its low 32 bits, as a signed seed.
int32_t TruncatedTicks(int64_t ticks)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ticks)));
}

std::vector<std::string_view> SplitAtCommas(std::string_view text)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

} // namespace

engine::SeededRandom RandomUtils::Random()
{
    return engine::SeededRandom(engine::DateTime::Now().Second());
}

int RandomUtils::GetRandom(int minimum, int maximal)
{
    return Random().Next(minimum, maximal);
}

int RandomUtils::GetRandomInt()
{
    return Random().Next();
}

int RandomUtils::GetRandomInt(int maxNum)
{
    return Random().Next(maxNum);
}

int RandomUtils::GetRandomInt(int minNum, int maxNum)
{
    return Random().Next(minNum, maxNum);
}

double RandomUtils::GetRandomDouble()
{
    return Random().NextDouble();
}

double RandomUtils::GetRandomDouble(double maxNum)
{
    return Random().NextDouble() * maxNum;
}

double RandomUtils::GetRandomDouble(double minNum, double maxNum)
{
    return (maxNum - minNum) * Random().NextDouble() + minNum;
}

std::string RandomUtils::GetRandomString(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += RandomString[Random().Next(0, 35)];
    }
    return text;
}

std::string RandomUtils::GetRandomCode(std::string_view allChar, int CodeCount)
{
    const std::vector<std::string_view> entries = SplitAtCommas(allChar);
    const int p = static_cast<int>(entries.size());
    if (p < 3 && CodeCount > 1) {
        // Only entries 0 to p - 2 can be drawn, so a second entry could never differ from the first.
        engine::Log::Error("RandomUtils.GetRandomCode: the list \"" + std::string(allChar) + "\" has " +
                           std::to_string(p) + " entries; " + std::to_string(CodeCount) +
                           " entries without repeats need at least three.");
        return {};
    }
    engine::SeededRandom random(TruncatedTicks(engine::DateTime::Now().Ticks()));
    std::string code;
    int prev = -1;
    for (int i = 0; i < CodeCount; ++i) {
        if (prev != -1) {
            const uint32_t seed = static_cast<uint32_t>(i) * static_cast<uint32_t>(prev) *
                                  static_cast<uint32_t>(TruncatedTicks(engine::DateTime::Now().Ticks()));
            random = engine::SeededRandom(static_cast<int32_t>(seed));
        }
        int t = random.Next(p - 1);
        while (t == prev) {
            t = random.Next(p - 1);
        }
        code += entries[t];
        prev = t;
    }
    return code;
}

engine::SeededRandom RandomUtils::CheckCodeGenerator()
{
    const int64_t num = engine::DateTime::Now().Ticks() + rep;
    rep += 1;
    const uint32_t low = static_cast<uint32_t>(static_cast<uint64_t>(num));
    const uint32_t shifted = static_cast<uint32_t>(static_cast<uint64_t>(num >> (rep % 64)));
    return engine::SeededRandom(static_cast<int32_t>(low | shifted));
}

std::string RandomUtils::GenerateCheckCodeNum(int codeCount)
{
    engine::SeededRandom random = CheckCodeGenerator();
    std::string code;
    for (int i = 0; i < codeCount; ++i) {
        code += static_cast<char>('0' + random.Next() % 10);
    }
    return code;
}

std::string RandomUtils::GetCheckCode(int codeCount)
{
    engine::SeededRandom random = CheckCodeGenerator();
    std::string code;
    for (int i = 0; i < codeCount; ++i) {
        const int n = random.Next();
        code += n % 2 == 1 ? static_cast<char>('A' + n % 26) : static_cast<char>('0' + n % 10);
    }
    return code;
}
