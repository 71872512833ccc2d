#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#ifndef TARNWOOD_NULL_AUDIO_ONLY
#include "engine/audio/SdlAudioBackend.h"
#endif
#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kMaxVoices = 256;
constexpr int kMaxPriority = 256;
constexpr float kMaxPitch = 3.0f;
// Later than other LateUpdate systems, so cameras and listeners have moved.
constexpr int kUpdateOrder = 1000;

// Play ids are unique in the process, so a source that outlived one audio system never matches a voice of the
// next.
std::atomic<uint32_t> nextPlayId{1};
std::atomic<uint32_t> nextSystemId{1};

uint32_t NewPlayId()
{
    uint32_t id = nextPlayId.fetch_add(1, std::memory_order_relaxed);
    return id != 0 ? id : nextPlayId.fetch_add(1, std::memory_order_relaxed);
}

float Finite(float v, float fallback)
{
    return std::isfinite(v) ? v : fallback;
}

bool Differs(const audio::VoiceParams& a, const audio::VoiceParams& b)
{
    constexpr float kGainEpsilon = 1e-5f;
    return std::fabs(a.gainL - b.gainL) > kGainEpsilon || std::fabs(a.gainR - b.gainR) > kGainEpsilon ||
           std::fabs(a.rate - b.rate) > 1e-9 || a.loop != b.loop || a.paused != b.paused;
}

} // namespace

AudioSystem::AudioSystem() : AudioSystem(AudioSettings{}) {}

AudioSystem::AudioSystem(const AudioSettings& settings) : AudioSystem(nullptr, settings) {}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, const AudioSettings& settings)
    : id_(nextSystemId.fetch_add(1, std::memory_order_relaxed)),
      slots_(static_cast<size_t>(std::clamp(settings.voices, 1, kMaxVoices))), feedback_(slots_.size()),
      pendingParams_(slots_.size()), sharedFeedback_(slots_.size()), mixer_(static_cast<int>(slots_.size()))
{
    commands_.reserve(256);
    finished_.reserve(64);
    sharedFinished_.reserve(64);
    OpenBackend(std::move(backend), settings);
    if (Runtime* runtime = Runtime::TryCurrent()) {
        runtime_ = runtime;
        updateSystem_ = runtime->AddSystem(
            FramePhase::LateUpdate, [this] { Update(); }, kUpdateOrder);
    }
}

AudioSystem::~AudioSystem()
{
    if (runtime_ && updateSystem_ >= 0) {
        runtime_->RemoveSystem(updateSystem_);
    }
    // Nothing is pulled once the output is closed; then the clips can go.
    backend_->Close();
}

void AudioSystem::OpenBackend(std::unique_ptr<AudioBackend> backend, const AudioSettings& settings)
{
    if (!backend) {
        if (settings.backend == AudioBackendKind::Null) {
            backend =
                std::make_unique<NullAudioBackend>(NullAudioBackend::Clock::FrameTime, settings.sampleRate, false);
        } else {
#ifdef TARNWOOD_NULL_AUDIO_ONLY
            Log::Warning("Audio: this build has no audio device. Sounds are mixed without being heard.");
            backend =
                std::make_unique<NullAudioBackend>(NullAudioBackend::Clock::FrameTime, settings.sampleRate, false);
#else
            backend = std::make_unique<SdlAudioBackend>();
#endif
        }
    }
    std::string error;
    if (!backend->Open(*this, settings.sampleRate, settings.bufferFrames, error)) {
        Log::Warning("Audio: " + error + ". Sounds are mixed without being heard.");
        backend = std::make_unique<NullAudioBackend>(NullAudioBackend::Clock::FrameTime, settings.sampleRate, false);
        std::string ignored;
        backend->Open(*this, settings.sampleRate, settings.bufferFrames, ignored);
    }
    backend_ = std::move(backend);
    sampleRate_ = std::max(1, backend_->SampleRate());
}

AudioSystem& AudioSystem::Get()
{
    return *Runtime::Current().GetOrAddService<AudioSystem>();
}

AudioSystem* AudioSystem::Find()
{
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->Service<AudioSystem>() : nullptr;
}

int AudioSystem::VoicesInUse() const
{
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.playId != 0; }));
}

void AudioSystem::SetListenerVolume(float volume)
{
    listenerVolume_ = Mathf::Clamp01(Finite(volume, 1.0f));
    std::lock_guard lock(mutex_);
    pendingMaster_ = listenerVolume_;
    masterDirty_ = true;
}

void AudioSystem::SetListenerPaused(bool paused)
{
    if (paused == listenerPaused_) {
        return;
    }
    listenerPaused_ = paused;
    ListenerPose listener = Listener();
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (s.playId != 0) {
            PushParams(static_cast<int>(i),
                       ComputeParams(*s.owner, *s.clip, s.volumeScale, !s.oneShot && s.owner->loop, listener));
        }
    }
}

// --- device side ---

void AudioSystem::Render(float* out, int frames)
{
    {
        std::unique_lock lock(mutex_, std::try_to_lock);
        if (lock.owns_lock()) {
            ApplyShared();
        }
    }
    mixer_.Render(out, frames);
    {
        std::unique_lock lock(mutex_, std::try_to_lock);
        if (lock.owns_lock()) {
            PublishFeedback();
        }
    }
}

void AudioSystem::Skip(int frames)
{
    {
        std::unique_lock lock(mutex_, std::try_to_lock);
        if (lock.owns_lock()) {
            ApplyShared();
        }
    }
    mixer_.Skip(frames);
    {
        std::unique_lock lock(mutex_, std::try_to_lock);
        if (lock.owns_lock()) {
            PublishFeedback();
        }
    }
}

void AudioSystem::ApplyShared()
{
    for (const Command& c : commands_) {
        switch (c.kind) {
        case Command::Kind::Start:
            mixer_.Start(c.slot, c.playId, c.clip, c.frame, c.params);
            break;
        case Command::Kind::Stop:
            mixer_.Stop(c.slot, c.playId);
            break;
        case Command::Kind::Seek:
            mixer_.Seek(c.slot, c.playId, c.frame);
            break;
        }
        // A start or stop may cut a voice at once; its id must not wait in the mixer's small list.
        mixer_.TakeFinished(sharedFinished_);
    }
    commands_.clear();
    for (size_t i = 0; i < pendingParams_.size(); ++i) {
        PendingParams& p = pendingParams_[i];
        if (p.dirty) {
            mixer_.SetParams(static_cast<int>(i), p.playId, p.params);
            p.dirty = false;
        }
    }
    if (masterDirty_) {
        mixer_.SetMasterGain(pendingMaster_);
        masterDirty_ = false;
    }
    mixer_.TakeFinished(sharedFinished_);
}

void AudioSystem::PublishFeedback()
{
    for (size_t i = 0; i < sharedFeedback_.size(); ++i) {
        Feedback& f = sharedFeedback_[i];
        f.position = 0.0;
        f.playId = mixer_.PlayOf(static_cast<int>(i), &f.position);
    }
    mixer_.TakeFinished(sharedFinished_);
    feedbackReady_.store(true, std::memory_order_release);
}

// --- main thread ---

void AudioSystem::EnsureFinishedCapacity()
{
    // Every id the device side reports belongs to a retained play, so this much room means it never allocates.
    size_t need = sharedFinished_.size() + retained_.size() + 8;
    if (sharedFinished_.capacity() < need) {
        sharedFinished_.reserve(need * 2);
    }
}

void AudioSystem::Sync()
{
    if (!feedbackReady_.exchange(false, std::memory_order_acq_rel)) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        std::copy(sharedFeedback_.begin(), sharedFeedback_.end(), feedback_.begin());
        finished_.swap(sharedFinished_);
        EnsureFinishedCapacity();
    }
    for (uint32_t id : finished_) {
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].playId == id) {
                ReleaseSlot(static_cast<int>(i), AudioEventType::End);
                break;
            }
        }
        retained_.erase(id);
    }
    finished_.clear();
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].playId != 0 && feedback_[i].playId == slots_[i].playId) {
            slots_[i].positionKnown = true;
        }
    }
}

AudioSystem::ListenerPose AudioSystem::Listener()
{
    ListenerPose pose;
    if (!listeners_.empty()) {
        Transform* t = listeners_.front()->GetTransform();
        pose.position = t->Position();
        pose.inverseRotation = Quaternion::Inverse(t->Rotation());
    }
    return pose;
}

audio::VoiceParams AudioSystem::ComputeParams(const AudioSource& source, const AudioClip& clip, float volumeScale,
                                              bool loop, const ListenerPose& listener) const
{
    audio::VoiceParams p;
    float volume = Mathf::Clamp01(Finite(source.volume, 1.0f)) * std::max(0.0f, Finite(volumeScale, 1.0f));
    if (source.mute) {
        volume = 0.0f;
    }
    float left = 1.0f;
    float right = 1.0f;
    float blend = Mathf::Clamp01(Finite(source.spatialBlend, 0.0f));
    if (blend > 0.0f) {
        Vector3 relative = listener.inverseRotation * (source.GetTransform()->Position() - listener.position);
        float distance = relative.Magnitude();
        float attenuation = AudioRolloffGain(source.rolloffMode, distance, source.minDistance, source.maxDistance);
        // Pan from the side the sound comes from, in the listener's frame (+x is its right); the far ear fades
        // out along a quarter cosine, the near ear stays at full gain.
        float pan = distance > 1e-5f ? std::clamp(relative.x / distance, -1.0f, 1.0f) : 0.0f;
        float left3d = pan > 0.0f ? std::cos(pan * Mathf::PI * 0.5f) : 1.0f;
        float right3d = pan < 0.0f ? std::cos(-pan * Mathf::PI * 0.5f) : 1.0f;
        left = (1.0f - blend) + blend * attenuation * left3d;
        right = (1.0f - blend) + blend * attenuation * right3d;
    }
    p.gainL = volume * left;
    p.gainR = volume * right;
    float pitch = std::clamp(Finite(source.pitch, 1.0f), 0.0f, kMaxPitch);
    p.rate = static_cast<double>(clip.Frequency()) / static_cast<double>(sampleRate_) * static_cast<double>(pitch);
    p.loop = loop;
    p.paused = source.paused_ || listenerPaused_;
    return p;
}

float AudioSystem::Audibility(const audio::VoiceParams& params)
{
    return params.paused ? 0.0f : std::max(params.gainL, params.gainR);
}

int AudioSystem::AllocateSlot(int priority, float audibility)
{
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].playId == 0) {
            return static_cast<int>(i);
        }
    }
    // The least important voice: highest priority number, then quietest, then oldest.
    size_t victim = 0;
    for (size_t i = 1; i < slots_.size(); ++i) {
        const Slot& a = slots_[i];
        const Slot& b = slots_[victim];
        if (a.priority != b.priority       ? a.priority > b.priority
            : a.audibility != b.audibility ? a.audibility < b.audibility
                                           : a.order < b.order) {
            victim = i;
        }
    }
    const Slot& v = slots_[victim];
    if (priority > v.priority || (priority == v.priority && audibility < v.audibility)) {
        return -1;
    }
    StopSlot(static_cast<int>(victim), AudioEventType::Steal);
    return static_cast<int>(victim);
}

int AudioSystem::StartVoice(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volumeScale,
                            bool oneShot, double startFrame)
{
    audio::VoiceParams params = ComputeParams(source, *clip, volumeScale, !oneShot && source.loop, Listener());
    int priority = std::clamp(source.priority, 0, kMaxPriority);
    int slot = AllocateSlot(priority, Audibility(params));
    if (slot < 0) {
        Record(AudioEventType::Drop, &source, clip.get(), oneShot, -1);
        return -1;
    }
    Slot& s = slots_[static_cast<size_t>(slot)];
    s = Slot{};
    s.playId = NewPlayId();
    s.owner = &source;
    s.clip = clip.get();
    s.oneShot = oneShot;
    s.volumeScale = volumeScale;
    s.priority = priority;
    s.audibility = Audibility(params);
    s.order = nextOrder_++;
    s.startFrame = startFrame;
    s.sent = params;
    retained_[s.playId] = clip;

    Command c;
    c.kind = Command::Kind::Start;
    c.slot = slot;
    c.playId = s.playId;
    c.clip = audio::VoiceClip{clip->Data().data(), static_cast<uint32_t>(clip->Samples()), clip->Channels()};
    c.frame = startFrame;
    c.params = params;
    {
        std::lock_guard lock(mutex_);
        commands_.push_back(c);
        pendingParams_[static_cast<size_t>(slot)].dirty = false;
        EnsureFinishedCapacity();
    }
    Record(AudioEventType::Play, &source, clip.get(), oneShot, slot);
    return slot;
}

void AudioSystem::StopSlot(int slot, AudioEventType why)
{
    Command c;
    c.kind = Command::Kind::Stop;
    c.slot = slot;
    c.playId = slots_[static_cast<size_t>(slot)].playId;
    {
        std::lock_guard lock(mutex_);
        commands_.push_back(c);
    }
    ReleaseSlot(slot, why);
}

void AudioSystem::ReleaseSlot(int slot, AudioEventType why)
{
    Slot& s = slots_[static_cast<size_t>(slot)];
    if (AudioSource* owner = s.owner) {
        if (s.oneShot) {
            owner->oneShots_ = std::max(0, owner->oneShots_ - 1);
        } else if (owner->voice_ == slot && owner->playId_ == s.playId) {
            owner->voice_ = -1;
            owner->playId_ = 0;
        }
        Record(why, owner, s.clip, s.oneShot, slot);
    }
    s = Slot{};
}

void AudioSystem::PushParams(int slot, const audio::VoiceParams& params)
{
    Slot& s = slots_[static_cast<size_t>(slot)];
    s.sent = params;
    s.audibility = Audibility(params);
    std::lock_guard lock(mutex_);
    pendingParams_[static_cast<size_t>(slot)] = PendingParams{s.playId, params, true};
}

void AudioSystem::RefreshSource(AudioSource& source)
{
    ListenerPose listener = Listener();
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (s.playId != 0 && s.owner == &source) {
            PushParams(static_cast<int>(i),
                       ComputeParams(source, *s.clip, s.volumeScale, !s.oneShot && source.loop, listener));
        }
    }
}

void AudioSystem::Record(AudioEventType type, const AudioSource* source, const AudioClip* clip, bool oneShot, int voice)
{
    if (quiet_ || !backend_->RecordsEvents()) {
        return;
    }
    AudioEvent e;
    e.type = type;
    if (source) {
        e.source = source->GetGameObject() ? source->GetGameObject()->Name() : std::string();
        e.sourceId = source->InstanceId();
    }
    if (clip) {
        e.clip = clip->Name();
    }
    e.oneShot = oneShot;
    e.voice = voice;
    backend_->Record(e);
}

// --- sources ---

bool AudioSystem::Owns(const AudioSource& source) const
{
    return source.systemId_ == id_;
}

void AudioSystem::Adopt(AudioSource& source) const
{
    // Forgets what another audio system knew of the source.
    if (source.systemId_ != id_) {
        source.systemId_ = id_;
        source.voice_ = -1;
        source.playId_ = 0;
        source.oneShots_ = 0;
        source.paused_ = false;
    }
}

void AudioSystem::PlaySource(AudioSource& source)
{
    Sync();
    Adopt(source);
    if (source.voice_ >= 0) {
        StopSlot(source.voice_, AudioEventType::Stop);
    }
    if (source.paused_) {
        source.paused_ = false;
        RefreshSource(source); // its paused one-shots go on too
    }
    double startTime = source.startTime_;
    source.startTime_ = 0.0;
    const std::shared_ptr<AudioClip>& clip = source.clip;
    if (!clip || clip->Samples() == 0) {
        return;
    }
    double startFrame = std::clamp(startTime * clip->Frequency(), 0.0, static_cast<double>(clip->Samples() - 1));
    int slot = StartVoice(source, clip, 1.0f, false, startFrame);
    if (slot >= 0) {
        source.voice_ = slot;
        source.playId_ = slots_[static_cast<size_t>(slot)].playId;
    }
}

void AudioSystem::PlayOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volumeScale)
{
    Sync();
    Adopt(source);
    if (!clip || clip->Samples() == 0) {
        return;
    }
    if (StartVoice(source, clip, volumeScale, true, 0.0) >= 0) {
        ++source.oneShots_;
    }
}

void AudioSystem::StopSource(AudioSource& source, AudioEventType why, bool record)
{
    source.startTime_ = 0.0;
    if (!Owns(source)) {
        return;
    }
    quiet_ = !record;
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].playId != 0 && slots_[i].owner == &source) {
            StopSlot(static_cast<int>(i), why);
        }
    }
    quiet_ = false;
    source.voice_ = -1;
    source.playId_ = 0;
    source.oneShots_ = 0;
    source.paused_ = false;
}

void AudioSystem::PauseSource(AudioSource& source, bool paused)
{
    Sync();
    if (!Owns(source) || paused == source.paused_) {
        return;
    }
    if (paused && source.voice_ < 0 && source.oneShots_ == 0) {
        return; // nothing plays: nothing to hold
    }
    source.paused_ = paused;
    RefreshSource(source);
    const Slot* main = source.voice_ >= 0 ? &slots_[static_cast<size_t>(source.voice_)] : nullptr;
    Record(paused ? AudioEventType::Pause : AudioEventType::UnPause, &source, main ? main->clip : nullptr, !main,
           source.voice_);
}

bool AudioSystem::IsPlaying(AudioSource& source)
{
    Sync();
    return Owns(source) && !source.paused_ && (source.voice_ >= 0 || source.oneShots_ > 0);
}

float AudioSystem::SourceTime(AudioSource& source)
{
    Sync();
    if (!Owns(source) || source.voice_ < 0) {
        return static_cast<float>(source.startTime_);
    }
    const Slot& s = slots_[static_cast<size_t>(source.voice_)];
    double frame = s.positionKnown ? feedback_[static_cast<size_t>(source.voice_)].position : s.startFrame;
    return static_cast<float>(frame / s.clip->Frequency());
}

void AudioSystem::SetSourceTime(AudioSource& source, float seconds)
{
    Sync();
    double t = std::isfinite(seconds) ? std::max(0.0, static_cast<double>(seconds)) : 0.0;
    if (!Owns(source) || source.voice_ < 0) {
        source.startTime_ = t;
        return;
    }
    Slot& s = slots_[static_cast<size_t>(source.voice_)];
    double frame = std::min(t * s.clip->Frequency(), static_cast<double>(s.clip->Samples() - 1));
    s.startFrame = frame;
    s.positionKnown = false;
    Command c;
    c.kind = Command::Kind::Seek;
    c.slot = source.voice_;
    c.playId = s.playId;
    c.frame = frame;
    std::lock_guard lock(mutex_);
    commands_.push_back(c);
}

void AudioSystem::DestroyWhenDone(AudioSource& source)
{
    destroyWhenDone_.emplace_back(&source);
}

// --- listeners ---

void AudioSystem::AddListener(AudioListener* listener)
{
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listeners_.push_back(listener);
    }
    if (listeners_.size() > 1 && !warnedListeners_) {
        warnedListeners_ = true;
        Log::Warning("There are " + std::to_string(listeners_.size()) +
                     " audio listeners enabled; sounds are heard at '" + listeners_.front()->Name() +
                     "'. Keep one enabled listener.");
    }
}

void AudioSystem::RemoveListener(AudioListener* listener)
{
    std::erase(listeners_, listener);
}

// --- frame ---

void AudioSystem::Update()
{
    backend_->Tick(runtime_ ? engine::Time::UnscaledDeltaTime() : 0.0f);
    Sync();

    for (size_t i = 0; i < destroyWhenDone_.size();) {
        AudioSource* source = destroyWhenDone_[i].Get();
        if (source && (IsPlaying(*source) || source->paused_)) {
            ++i;
            continue;
        }
        if (source) {
            Object::Destroy(source->GetGameObject());
        }
        destroyWhenDone_.erase(destroyWhenDone_.begin() + static_cast<ptrdiff_t>(i));
    }

    ListenerPose listener = Listener();
    bool any = false;
    for (Slot& s : slots_) {
        if (s.playId == 0) {
            continue;
        }
        audio::VoiceParams p = ComputeParams(*s.owner, *s.clip, s.volumeScale, !s.oneShot && s.owner->loop, listener);
        s.priority = std::clamp(s.owner->priority, 0, kMaxPriority);
        s.audibility = Audibility(p);
        // Only voices whose values moved need the device's attention.
        if (Differs(p, s.sent)) {
            s.sent = p;
            s.dirty = true;
            any = true;
        }
    }
    if (!any) {
        return;
    }
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (s.dirty) {
            pendingParams_[i] = PendingParams{s.playId, s.sent, true};
            s.dirty = false;
        }
    }
}

} // namespace engine
