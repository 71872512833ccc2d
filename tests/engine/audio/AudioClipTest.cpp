#include "AudioTestSupport.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#ifdef TARNWOOD_TEST_VORBISENC
#include <vorbis/vorbisenc.h>
#endif

using namespace engine;
using namespace audio_test;

namespace {

class AudioClipTest : public ::testing::Test
{
protected:
    void SetUp() override { Resources::SetRoot(assets.Path()); }
    void TearDown() override { Resources::Clear(); }
    void Write(const std::string& assetFile, const std::string& bytes) { WriteFile(assets.Path() / assetFile, bytes); }

    TempFolder assets;
    Runtime runtime;
};

struct EncodingCase
{
    const char* name;
    WavEncoding encoding;
    int channels;
    int rate;
    float tolerance; // largest error of one sample
};

} // namespace

TEST_F(AudioClipTest, WavEncodingsLoadWithTheirLayoutAndSamples)
{
    const EncodingCase cases[] = {
        {"pcm8", WavEncoding::Pcm8, 1, 22050, 1.0f / 100.0f},
        {"pcm16", WavEncoding::Pcm16, 1, 44100, 1.0f / 16000.0f},
        {"pcm16_stereo", WavEncoding::Pcm16, 2, 48000, 1.0f / 16000.0f},
        {"pcm24", WavEncoding::Pcm24, 1, 44100, 1.0f / 16000.0f},
        {"pcm32", WavEncoding::Pcm32, 2, 44100, 1.0f / 16000.0f},
        {"float32", WavEncoding::Float32, 1, 32000, 1.0f / 16000.0f},
        {"extensible", WavEncoding::Pcm16Extensible, 2, 44100, 1.0f / 16000.0f},
#ifndef TARNWOOD_NULL_AUDIO_ONLY
        {"mulaw", WavEncoding::MuLaw, 1, 8000, 1.0f / 40.0f}, // decoded by SDL
#endif
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> samples = Sine(440.0f, 0.25f, c.rate, c.channels);
        Write(std::string("Audio/") + c.name + ".wav", WavBytes(samples, c.channels, c.rate, c.encoding));
        LogCapture log;
        auto clip = Resources::Load<AudioClip>(std::string("Audio/") + c.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Name(), c.name);
        EXPECT_EQ(clip->Frequency(), c.rate);
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->Samples(), static_cast<int>(samples.size()) / c.channels);
        EXPECT_NEAR(clip->Length(), 0.25f, 1e-4f);
        std::vector<float> decoded(samples.size());
        ASSERT_TRUE(clip->GetData(decoded, 0));
        float worst = 0.0f;
        for (size_t i = 0; i < samples.size(); ++i) {
            worst = std::max(worst, std::fabs(decoded[i] - samples[i]));
        }
        EXPECT_LT(worst, c.tolerance);
        EXPECT_FALSE(log.Any(LogLevel::Warning));
    }
}

TEST_F(AudioClipTest, ExtraChannelsKeepTheFrontPairWithAWarning)
{
    // Four channels: 0.1, 0.2, 0.3, 0.4 in every frame.
    std::vector<float> samples;
    for (int f = 0; f < 100; ++f) {
        samples.insert(samples.end(), {0.1f, 0.2f, 0.3f, 0.4f});
    }
    Write("Audio/quad.wav", WavBytes(samples, 4, 44100));
    LogCapture log;
    auto clip = Resources::Load<AudioClip>("Audio/quad");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Samples(), 100);
    std::vector<float> pair(2);
    clip->GetData(pair, 50);
    EXPECT_NEAR(pair[0], 0.1f, 1e-3f);
    EXPECT_NEAR(pair[1], 0.2f, 1e-3f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "4 channels"));
}

TEST_F(AudioClipTest, DataCutShortKeepsWhatIsThereWithAWarning)
{
    std::string bytes = WavBytes(Sine(440.0f, 0.1f), 1, kRate);
    bytes.resize(bytes.size() - 2000); // the header still declares the full length
    Write("Audio/cut.wav", bytes);
    LogCapture log;
    auto clip = Resources::Load<AudioClip>("Audio/cut");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Samples(), Frames(0.1) - 1000);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "shorter than its header"));
}

TEST_F(AudioClipTest, BrokenFilesAreLoggedAndGiveNoClip)
{
    std::string good = WavBytes(Sine(440.0f, 0.05f), 1, kRate);
    std::string badBlock = good;
    badBlock[12 + 12 + 8 + 12] = 7; // block align of the format chunk
    std::string noData = good.substr(0, 12 + 12 + 8 + 16);
    std::string emptyData = noData + std::string("data") + std::string(4, '\0');
    std::string twelveBits = good;
    twelveBits[12 + 12 + 8 + 14] = 12; // bits per sample
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "empty"},
        {"text", "this is not a sound at all", "neither a WAV nor an Ogg"},
        {"header_only", good.substr(0, 12), "no format chunk"},
        {"bad_block", badBlock, "block size"},
        {"no_data", noData, "no data chunk"},
        {"empty_data", emptyData, "no samples"},
        {"twelve_bits", twelveBits, "unsupported WAV encoding"},
        {"bad_ogg", "OggS" + std::string(200, 'x'), "Ogg Vorbis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string ext = std::string(c.name) == "bad_ogg" ? ".ogg" : ".wav";
        Write(std::string("Audio/") + c.name + ext, c.bytes);
        LogCapture log;
        EXPECT_FALSE(Resources::Load<AudioClip>(std::string("Audio/") + c.name));
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("Audio/") + c.name)) << "the asset path is named";
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason));
    }
}

TEST_F(AudioClipTest, ClipsMadeInCodeAreClippedAndRejectBadLayouts)
{
    const float samples[] = {0.5f, 2.0f, -3.0f, NAN};
    auto clip = AudioClip::Create("made", 1, 22050, std::span<const float>(samples));
    ASSERT_TRUE(clip);
    std::vector<float> back(4);
    clip->GetData(back, 0);
    EXPECT_NEAR(back[0], 0.5f, 1e-4f);
    EXPECT_NEAR(back[1], 1.0f, 1e-4f);
    EXPECT_NEAR(back[2], -1.0f, 1e-4f);
    EXPECT_EQ(back[3], 0.0f);
    EXPECT_FALSE(clip->GetData(back, 4)) << "offset past the end";

    LogCapture log;
    EXPECT_FALSE(AudioClip::Create("surround", 6, 44100, std::span<const float>(samples)));
    EXPECT_FALSE(AudioClip::Create("no rate", 1, 0, std::span<const float>(samples)));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

#ifdef TARNWOOD_TEST_VORBISENC

namespace {

// Encodes interleaved samples as Ogg Vorbis with libvorbisenc.
std::string EncodeOgg(const std::vector<float>& samples, int channels, int rate)
{
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, channels, rate, 0.6f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    std::string out;
    ogg_page page;
    auto flushPages = [&](bool force) {
        while (force ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
            out.append(reinterpret_cast<char*>(page.header), static_cast<size_t>(page.header_len));
            out.append(reinterpret_cast<char*>(page.body), static_cast<size_t>(page.body_len));
        }
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    flushPages(true);
    size_t frames = samples.size() / static_cast<size_t>(channels);
    size_t done = 0;
    ogg_packet packet;
    while (true) {
        size_t n = std::min<size_t>(1024, frames - done);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (size_t f = 0; f < n; ++f) {
            for (int c = 0; c < channels; ++c) {
                buffer[c][f] = samples[(done + f) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            }
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        done += n;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                flushPages(false);
            }
        }
        if (n == 0) {
            break;
        }
    }
    flushPages(true);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace

TEST_F(AudioClipTest, OggVorbisLoadsWithItsLengthAndLoudness)
{
    Write("Audio/Music/theme.ogg", EncodeOgg(Sine(330.0f, 0.5f, 44100, 2), 2, 44100));
    auto clip = Resources::Load<AudioClip>("Audio/Music/theme");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "theme");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 44100);
    EXPECT_EQ(clip->Samples(), 22050);
    std::vector<float> decoded(static_cast<size_t>(clip->Samples()) * 2);
    clip->GetData(decoded, 0);
    EXPECT_NEAR(Rms(decoded, 0, 2000, 20000), kSineRms, 0.02f);
    EXPECT_NEAR(Rms(decoded, 1, 2000, 20000), kSineRms, 0.02f);
}

#endif
