#include "engine/audio/AudioDecoder.h"

#include "engine/base/Log.h"

#ifndef TARNWOOD_NULL_AUDIO_ONLY
#include <SDL.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine::audio {

namespace {

constexpr int kMinFrequency = 1000;
constexpr int kMaxFrequency = 384000;
constexpr int kMaxChannels = 16;

uint16_t ReadU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

int16_t FloatToS16(double v)
{
    v = std::clamp(v, -1.0, 1.0);
    return static_cast<int16_t>(std::lround(v * 32767.0));
}

// One sample of any supported PCM layout as 16 bits.
int16_t SampleAt(const uint8_t* p, int formatTag, int bits)
{
    if (formatTag == 3) {
        if (bits == 32) {
            float f;
            std::memcpy(&f, p, 4);
            return std::isfinite(f) ? FloatToS16(f) : 0;
        }
        double d;
        std::memcpy(&d, p, 8);
        return std::isfinite(d) ? FloatToS16(d) : 0;
    }
    switch (bits) {
    case 8:
        return static_cast<int16_t>((static_cast<int>(p[0]) - 128) << 8);
    case 16:
        return static_cast<int16_t>(ReadU16(p));
    case 24:
        return static_cast<int16_t>(p[1] | (p[2] << 8));
    default:
        return static_cast<int16_t>(ReadU16(p + 2));
    }
}

bool ValidFrequency(int frequency, std::string& error)
{
    if (frequency < kMinFrequency || frequency > kMaxFrequency) {
        error = "unsupported sample rate " + std::to_string(frequency) + " Hz";
        return false;
    }
    return true;
}

// Keeps the front left and right of files with more channels.
void KeepFrontPair(std::vector<int16_t>& samples, int& channels, std::string_view source)
{
    if (channels <= 2) {
        return;
    }
    Log::Warning("Audio '" + std::string(source) + "' has " + std::to_string(channels) +
                 " channels; only its front left and right are kept.");
    size_t frames = samples.size() / static_cast<size_t>(channels);
    for (size_t f = 0; f < frames; ++f) {
        samples[2 * f] = samples[f * static_cast<size_t>(channels)];
        samples[2 * f + 1] = samples[f * static_cast<size_t>(channels) + 1];
    }
    samples.resize(frames * 2);
    channels = 2;
}

// Formats our own reader does not handle (ADPCM, A-law, mu-law...) go through SDL's WAV reader.
#ifdef TARNWOOD_NULL_AUDIO_ONLY
bool DecodeWavWithSdl(std::span<const uint8_t>, DecodedSound&, std::string& error)
{
    error = "this build reads PCM and float WAV only (it has no SDL)";
    return false;
}
#else
bool DecodeWavWithSdl(std::span<const uint8_t> bytes, DecodedSound& out, std::string& error)
{
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
        error = SDL_GetError();
        return false;
    }
    std::unique_ptr<Uint8, void (*)(Uint8*)> owned(buffer, [](Uint8* b) { SDL_FreeWAV(b); });
    int channels = spec.channels;
    int bytesPerSample = SDL_AUDIO_BITSIZE(spec.format) / 8;
    if (channels < 1 || channels > kMaxChannels || bytesPerSample < 1 || !ValidFrequency(spec.freq, error)) {
        if (error.empty()) {
            error = "unsupported layout";
        }
        return false;
    }
    size_t count = length / static_cast<size_t>(bytesPerSample);
    count -= count % static_cast<size_t>(channels);
    out.samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = buffer + i * static_cast<size_t>(bytesPerSample);
        if (spec.format == AUDIO_S16LSB) {
            out.samples[i] = static_cast<int16_t>(ReadU16(p));
        } else if (spec.format == AUDIO_U8) {
            out.samples[i] = static_cast<int16_t>((static_cast<int>(p[0]) - 128) << 8);
        } else if (spec.format == AUDIO_S8) {
            out.samples[i] = static_cast<int16_t>(static_cast<int8_t>(p[0]) * 256);
        } else if (spec.format == AUDIO_F32LSB) {
            float f;
            std::memcpy(&f, p, 4);
            out.samples[i] = std::isfinite(f) ? FloatToS16(f) : 0;
        } else if (spec.format == AUDIO_S32LSB) {
            out.samples[i] = static_cast<int16_t>(ReadU16(p + 2));
        } else {
            error = "unsupported sample format from SDL";
            return false;
        }
    }
    out.channels = channels;
    out.frequency = spec.freq;
    return true;
}
#endif

} // namespace

bool DecodeWav(std::span<const uint8_t> bytes, std::string_view source, DecodedSound& out, std::string& error)
{
    const uint8_t* data = bytes.data();
    size_t size = bytes.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false;
    int formatTag = 0;
    int channels = 0;
    int frequency = 0;
    int blockAlign = 0;
    int bits = 0;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
    size_t pos = 12;
    while (pos + 8 <= size) {
        const uint8_t* chunk = data + pos;
        size_t chunkSize = ReadU32(chunk + 4);
        size_t available = size - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16 || chunkSize > available) {
                error = "broken format chunk";
                return false;
            }
            formatTag = ReadU16(chunk + 8);
            channels = ReadU16(chunk + 10);
            frequency = static_cast<int>(ReadU32(chunk + 12));
            blockAlign = ReadU16(chunk + 20);
            bits = ReadU16(chunk + 22);
            // WAVE_FORMAT_EXTENSIBLE names the real format in the first two bytes of its sub-format GUID.
            if (formatTag == 0xFFFE && chunkSize >= 40) {
                formatTag = ReadU16(chunk + 32);
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            samples = chunk + 8;
            sampleBytes = chunkSize;
            if (chunkSize > available) {
                // Writers that were cut off leave the declared size larger than the file: keep what is there.
                Log::Warning("Audio '" + std::string(source) + "' is shorter than its header says; " +
                             std::to_string(available) + " of " + std::to_string(chunkSize) + " bytes were read.");
                sampleBytes = available;
            }
            if (haveFormat) {
                break;
            }
        }
        if (chunkSize > available) {
            break;
        }
        pos += 8 + chunkSize + (chunkSize & 1); // chunks are padded to even sizes
    }
    if (!haveFormat) {
        error = "no format chunk";
        return false;
    }
    if (!samples) {
        error = "no data chunk";
        return false;
    }
    bool pcm = formatTag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool ieee = formatTag == 3 && (bits == 32 || bits == 64);
    if (!pcm && !ieee) {
        if (!DecodeWavWithSdl(bytes, out, error)) {
            error = "unsupported WAV encoding " + std::to_string(formatTag) + " (" + error + ")";
            return false;
        }
        KeepFrontPair(out.samples, out.channels, source);
        return true;
    }
    if (channels < 1 || channels > kMaxChannels) {
        error = "unsupported channel count " + std::to_string(channels);
        return false;
    }
    if (!ValidFrequency(frequency, error)) {
        return false;
    }
    int bytesPerSample = bits / 8;
    if (blockAlign != bytesPerSample * channels) {
        error = "block size " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
                " channels of " + std::to_string(bits) + " bits";
        return false;
    }
    size_t frames = sampleBytes / static_cast<size_t>(blockAlign);
    out.samples.resize(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < out.samples.size(); ++i) {
        out.samples[i] = SampleAt(samples + i * static_cast<size_t>(bytesPerSample), formatTag, bits);
    }
    out.channels = channels;
    out.frequency = frequency;
    KeepFrontPair(out.samples, out.channels, source);
    return true;
}

bool DecodeOgg(std::span<const uint8_t> bytes, std::string_view source, DecodedSound& out, std::string& error)
{
    int vorbisError = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &vorbisError, nullptr);
    if (!vorbis) {
        error = "not a readable Ogg Vorbis stream (decoder error " + std::to_string(vorbisError) + ")";
        return false;
    }
    std::unique_ptr<stb_vorbis, void (*)(stb_vorbis*)> owned(vorbis, [](stb_vorbis* v) { stb_vorbis_close(v); });
    stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    if (info.channels < 1 || info.channels > kMaxChannels) {
        error = "unsupported channel count " + std::to_string(info.channels);
        return false;
    }
    if (!ValidFrequency(static_cast<int>(info.sample_rate), error)) {
        return false;
    }
    if (info.channels > 2) {
        Log::Warning("Audio '" + std::string(source) + "' has " + std::to_string(info.channels) +
                     " channels; it is mixed down to stereo.");
    }
    int channels = std::min(info.channels, 2);
    unsigned length = stb_vorbis_stream_length_in_samples(vorbis);
    // The declared length only sizes the buffer; a damaged stream cannot make us reserve absurd amounts.
    if (length > 0 && length < 64u * 1024u * 1024u) {
        out.samples.reserve(static_cast<size_t>(length) * static_cast<size_t>(channels));
    }
    constexpr int kChunkFrames = 4096;
    std::vector<short> chunk(static_cast<size_t>(kChunkFrames * channels));
    for (;;) {
        int got =
            stb_vorbis_get_samples_short_interleaved(vorbis, channels, chunk.data(), static_cast<int>(chunk.size()));
        if (got <= 0) {
            break;
        }
        out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + static_cast<ptrdiff_t>(got * channels));
    }
    out.channels = channels;
    out.frequency = static_cast<int>(info.sample_rate);
    return true;
}

} // namespace engine::audio
