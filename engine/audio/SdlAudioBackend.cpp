#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

namespace engine {

namespace {

#if defined(__linux__) && !defined(__ANDROID__)
// ALSA's own error handler prints every step of a failed device search to standard error (a dozen lines on a
// machine without a sound card). SDL loads ALSA at run time, so the quiet handler is set through the same library
// before SDL opens it; the one line that counts is the warning of the audio system.
void QuietAlsaHandler(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa()
{
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (alsa == nullptr) {
            return false;
        }
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        if (set == nullptr) {
            dlclose(alsa);
            return false;
        }
        // The library stays loaded, so that the handler stays set when SDL loads and unloads it.
        set(&QuietAlsaHandler);
        return true;
    }();
    (void)done;
}
#else
void QuietAlsa() {}
#endif

} // namespace

SdlAudioBackend::~SdlAudioBackend()
{
    Close();
}

bool SdlAudioBackend::Open(AudioRenderer& renderer, int sampleRate, int bufferFrames, std::string& error)
{
    Close();
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio could not start: ") + SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(sampleRate, AUDIO_S16SYS, 2, std::max(64, bufferFrames)) != 0) {
        error = std::string("no audio device could be opened: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    if ((format != AUDIO_S16SYS && format != AUDIO_F32SYS) || channels < 1 || frequency <= 0) {
        error = "the audio device offers an unsupported format";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    sampleRate_ = frequency;
    channels_ = channels;
    floatOutput_ = format == AUDIO_F32SYS;
    scratch_.assign(2 * static_cast<size_t>(std::max(1024, bufferFrames)), 0.0f);
    renderer_ = &renderer;
    open_ = true;
    Mix_HookMusic(&SdlAudioBackend::Feed, this);
    return true;
}

void SdlAudioBackend::Close()
{
    if (!open_) {
        return;
    }
    // Unhooking takes the device lock, so no callback of ours runs once it returns. A newer output that shares
    // the opened device keeps its own hook.
    if (Mix_GetMusicHookData() == this) {
        Mix_HookMusic(nullptr, nullptr);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    renderer_ = nullptr;
    open_ = false;
}

void SdlAudioBackend::Feed(void* self, uint8_t* stream, int length)
{
    static_cast<SdlAudioBackend*>(self)->Fill(stream, length);
}

void SdlAudioBackend::Fill(uint8_t* stream, int length)
{
    const int bytesPerFrame = channels_ * (floatOutput_ ? 4 : 2);
    int frames = length / bytesPerFrame;
    const int capacity = static_cast<int>(scratch_.size() / 2);
    uint8_t* write = stream;
    while (frames > 0) {
        int n = std::min(frames, capacity);
        renderer_->Render(scratch_.data(), n);
        for (int i = 0; i < n; ++i) {
            float l = scratch_[2 * static_cast<size_t>(i)];
            float r = scratch_[2 * static_cast<size_t>(i) + 1];
            for (int c = 0; c < channels_; ++c) {
                // Mono devices get the average; devices with more channels get the pair in front.
                float v = channels_ == 1 ? 0.5f * (l + r) : c == 0 ? l : c == 1 ? r : 0.0f;
                if (floatOutput_) {
                    std::memcpy(write, &v, 4);
                    write += 4;
                } else {
                    auto s = static_cast<int16_t>(std::lrintf(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
                    std::memcpy(write, &s, 2);
                    write += 2;
                }
            }
        }
        frames -= n;
    }
    // A partial frame at the end (never seen in practice) is silence.
    std::memset(write, 0, static_cast<size_t>(stream + length - write));
}

} // namespace engine
