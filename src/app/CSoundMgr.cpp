/*
 * Plays sound effects and one music stream through an audio device. An effect request takes the
 * first sample whose computed end time has passed, gets its wave from a cache filled on first use,
 * and is then placed by distance, either here as a volume or by the device from a position. Music
 * is decoded whole before it is handed to the device, and the name of the current stream decides
 * whether a new request changes anything. Sound mode 0 is the silent state: play requests then
 * return without effect. Volume fades run on a thread of their own, which has to be joined before
 * the device is closed or another fade begins.
 */
#include "app/CSoundMgr.h"

#include "3dlib/TrigTables.h"
#include "app/SetupSettings.h"
#include "foundation/Log.h"
#include "platform/AudioDecoder.h"
#include "platform/Clock.h"
#include "platform/Fs.h"
#include "resource/CResMgr.h"
#include "resource/CWave.h"
#include "resource/WaveFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

using tal::platform::PcmSound;

namespace {

CSoundMgr* g_sound = nullptr;

// The 16-bit samples of a PCM wave image; false for anything else.
bool WaveToPcm(const std::vector<uint8_t>& image, PcmSound& out) {
    tal::WaveLayout layout;
    std::string fault;
    if (image.empty() || !tal::ParseWave(image.data(), image.size(), layout, fault)) return false;
    if (layout.formatTag != tal::kWavePcm || layout.channels < 1 || layout.channels > 2) return false;
    const uint8_t* data = image.data() + layout.dataOffset;
    out.channels = layout.channels;
    out.rate = layout.sampleRate;
    out.samples.clear();
    if (layout.bitsPerSample == 16) {
        out.samples.resize(layout.dataSize / 2);
        // Bytes are joined low byte first, and the halved size above drops an odd last byte.
        for (size_t i = 0; i < out.samples.size(); ++i)
            out.samples[i] = static_cast<int16_t>(data[2 * i] | data[2 * i + 1] << 8);
    } else if (layout.bitsPerSample == 8) {
        out.samples.resize(layout.dataSize);
        // 8-bit samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0 and
        // 255 becomes 32512.
        for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = static_cast<int16_t>((data[i] - 128) << 8);
    } else {
        return false;
    }
    return !out.samples.empty();
}

}  // namespace

CSoundMgr::CSoundMgr() = default;

CSoundMgr::~CSoundMgr() { Shutdown(); }

CSoundMgr* CSoundMgr::GetInstance() { return g_sound; }

void CSoundMgr::DestroyInstance() {
    delete g_sound;
    g_sound = nullptr;
}

// True also means "running silently": mode 0 returns before any device is opened, and a failed
// open falls back to mode 0.
bool CSoundMgr::Init(const SetupSettings& settings, bool loopback) {
    samples2D_.clear();
    samples3D_.clear();
    soundMode_ = settings.soundMode;
    if (soundMode_ == 0) return true;
    const int count = settings.numSampleType == 0 ? 48 : settings.numSampleType == 1 ? 32 : 16;
    const int channels = soundMode_ == 1 ? 1 : 2;
    const uint32_t frequency = settings.digitalRateType == 0 ? 22050 : settings.digitalRateType == 1 ? 11025 : 8000;
    std::string error;
    const bool opened =
        loopback ? device_.OpenLoopback(frequency, channels, error) : device_.Open(frequency, channels, error);
    if (!opened) {
        // Without a device the program runs silently.
        tal::Logf("sound: %s; the game runs without sound", error.c_str());
        soundMode_ = 0;
        return true;
    }
    CloseStream();
    // In 3D mode this output always offers positional sound: it is the provider.
    has3DProvider_ = soundMode_ == 2;
    // The device may grant fewer samples than asked for; the end-time lists are therefore sized
    // from what was obtained, since both are read with the same index.
    for (int i = 0; i < count; ++i) {
        const uint32_t sample = device_.AllocateSample();
        if (!sample) break;
        (has3DProvider_ ? samples3D_ : samples2D_).push_back(sample);
    }
    busyUntil2D_.assign(samples2D_.size(), 0);
    busyUntil3D_.assign(samples3D_.size(), 0);
    initialized_ = true;
    return true;
}

void CSoundMgr::Shutdown() {
    // The fade thread sets the volume on the device, so it must have ended before anything is torn
    // down.
    StopFade();
    if (soundMode_ == 0 && !device_.IsOpen()) return;
    streamName_.clear();
    device_.CloseStream();
    waveBuffers_.clear();
    for (uint32_t sample : samples3D_) device_.ReleaseSample(sample);
    for (uint32_t sample : samples2D_) device_.ReleaseSample(sample);
    samples3D_.clear();
    samples2D_.clear();
    busyUntil2D_.clear();
    busyUntil3D_.clear();
    device_.Close();
    initialized_ = false;
    soundMode_ = 0;
}

// Full volume up to minDistance, then falling as minDistance / distance, and -1 from maxDistance
// on. With volume 100, minimum 40 and factor 0.5, a distance of 80 gives 100 * 40 / 80 = 50, then
// 25.
int CSoundMgr::Volume2D(int effectVolume, float distance, int maxDistance, int minDistance, float factor) {
    if (distance >= static_cast<float>(maxDistance)) return -1;
    const int volume = distance <= static_cast<float>(minDistance)
                           ? effectVolume
                           : static_cast<int>(static_cast<float>(effectVolume) * static_cast<float>(minDistance) / distance);
    return static_cast<int>(static_cast<float>(volume) * factor);
}

// Index of the first sample whose end time is reached, or -1. The signed difference keeps this
// right when the millisecond clock wraps: an end at 0x10 seen from 0xFFFFFFF0 gives -32, still
// busy.
int CSoundMgr::FirstDone(const std::vector<uint32_t>& busyUntil, uint32_t now) {
    for (size_t i = 0; i < busyUntil.size(); ++i)
        if (static_cast<int32_t>(now - busyUntil[i]) >= 0) return static_cast<int>(i);
    return -1;
}

int CSoundMgr::Play2D(const WaveData& wave, float x, float y, float z, int maxDistance, int minDistance,
                      float factor) {
    const float distance = std::sqrt(x * x + y * y + z * z);
    const int volume = Volume2D(effectVolume_, distance, maxDistance, minDistance, factor);
    if (volume < 0) return 0;
    const uint32_t now = tal::platform::TimeGetTime();
    const int free = FirstDone(busyUntil2D_, now);
    if (free < 0) return 0;
    const uint32_t sample = samples2D_[static_cast<size_t>(free)];
    // The end time is written only after the start, so a refused buffer leaves the sample free for
    // the next request.
    if (!device_.SetSampleBuffer(sample, wave.buffer)) return 0;
    device_.SetSample2D(sample);
    device_.SetSampleVolume(sample, volume);
    device_.StartSample(sample);
    busyUntil2D_[static_cast<size_t>(free)] = now + wave.lengthMs;
    return 1;
}

int CSoundMgr::PlayWave(const char* name, float x, float y, float z, int maxDistance, int minDistance, float factor) {
    if (soundMode_ == 0 || !effectsOn || !name) return 0;
    if (buttonSoundOnly && std::strcmp(name, kButtonWave) != 0) return 0;
    if (soundMode_ == 1 || !has3DProvider_) {
        // Without a free sample the request is dropped before any lookup.
        if (FirstDone(busyUntil2D_, tal::platform::TimeGetTime()) < 0) return 0;
        const WaveData* wave = FindWave(name);
        if (!wave) return 0;
        // Outside mode 1 the caller's range and factor are replaced by 250, 40 and 1.0.
        return soundMode_ == 1 ? Play2D(*wave, x, y, z, maxDistance, minDistance, factor)
                               : Play2D(*wave, x, y, z, 250, 40, 1.0f);
    }
    const uint32_t now = tal::platform::TimeGetTime();
    const int free = FirstDone(busyUntil3D_, now);
    if (free < 0) return 0;
    const WaveData* wave = FindWave(name);
    if (!wave) return 0;
    const uint32_t sample = samples3D_[static_cast<size_t>(free)];
    if (!device_.SetSampleBuffer(sample, wave->buffer)) return 0;
    // Unlike the 2D path, no volume is worked out from the distance here: the device gets the
    // position and both distances, and the factor only scales the base volume.
    device_.SetSamplePosition(sample, x, y, z);
    device_.SetSampleVolume(sample, static_cast<int>(static_cast<float>(volume3D_) * factor));
    device_.SetSampleDistances(sample, static_cast<float>(maxDistance), static_cast<float>(minDistance));
    device_.StartSample(sample);
    busyUntil3D_[static_cast<size_t>(free)] = now + wave->lengthMs;
    return 1;
}

// Failures are not cached, so a missing or unsupported wave is looked up again at each request.
// The result points into waveBuffers_ and must not be kept past Shutdown.
const CSoundMgr::WaveData* CSoundMgr::FindWave(const char* name) {
    // The same name is the same file: its samples are uploaded once.
    auto found = waveBuffers_.find(name);
    if (found != waveBuffers_.end()) return &found->second;
    auto* wave = dynamic_cast<CWave*>(CResMgr::GetInstance().Get(name));
    PcmSound pcm;
    if (!wave || !WaveToPcm(wave->data, pcm)) return nullptr;
    // The length counts frames, not single samples: 22,050 stereo samples at 22,050 Hz are 11,025
    // frames, 500 ms, stored as 501.
    WaveData data;
    data.buffer = device_.CreateBuffer(pcm);
    if (!data.buffer) return nullptr;
    // Rounded up, so that a sample is never taken while it still sounds.
    data.lengthMs = static_cast<uint32_t>((uint64_t(pcm.samples.size() / pcm.channels) * 1000 + pcm.rate - 1) / pcm.rate) + 1;
    return &waveBuffers_.emplace(name, data).first->second;
}

bool CSoundMgr::OpenStreamFile(const std::string& name, int loops) {
    std::vector<uint8_t> bytes;
    PcmSound pcm;
    std::string fault;
    if (!tal::platform::ReadWholeFile(name, bytes) ||
        !tal::platform::DecodeAudio(bytes.data(), bytes.size(), tal::platform::AudioContainer::Any, pcm.samples,
                                    pcm.channels, pcm.rate, fault)) {
        tal::Logf("music \"%s\" cannot be played%s%s", name.c_str(), fault.empty() ? "" : ": ", fault.c_str());
        return false;
    }
    if (!device_.OpenStream(pcm, loops)) return false;
    // A newly opened stream takes the current music volume, so after a fade-out it starts silent
    // until the volume is raised.
    device_.SetStreamVolume(musicVolume_);
    return true;
}

void CSoundMgr::PlayBgm(const std::string& name) {
    // Remembered even while music is off, because PlayStream falls back on it when given no name.
    bgmName_ = name;
    if (!musicOn || soundMode_ == 0 || name == streamName_) return;
    CloseStream();
    // Set after CloseStream, which clears it, and before the file is opened, so a track that fails
    // is not decoded again at every call with the same name.
    streamName_ = name;
    OpenStreamFile(name, 0);
}

void CSoundMgr::PlayStream(const char* name, int loops) {
    if (soundMode_ == 0) return;
    const std::string wanted = name ? name : bgmName_;
    // A stream that has played to its end still counts as current; CloseStream must come first to
    // start the same name again.
    if (wanted == streamName_) return;
    CloseStream();
    streamName_ = wanted;
    OpenStreamFile(wanted, loops);
}

void CSoundMgr::CloseStream() {
    streamName_.clear();
    device_.CloseStream();
}

// False while music is off or the program is silent, so silence is not taken for the end of a
// track.
bool CSoundMgr::IsStreamDone() const { return musicOn && soundMode_ != 0 && device_.IsStreamDone(); }

void CSoundMgr::StopAllSamples() {
    for (uint32_t sample : samples2D_) device_.StopSample(sample);
    for (uint32_t sample : samples3D_) device_.StopSample(sample);
    std::fill(busyUntil2D_.begin(), busyUntil2D_.end(), 0);
    std::fill(busyUntil3D_.begin(), busyUntil3D_.end(), 0);
}

void CSoundMgr::PauseStream(int pause) { device_.PauseStream(pause != 0); }

void CSoundMgr::SetStreamVolume(int volume) {
    musicVolume_ = Clamp(volume);
    device_.SetStreamVolume(musicVolume_);
}

void CSoundMgr::SetListenerOrientation(float angle) {
    if (!has3DProvider_) return;
    // Angle 0 gives a = 180 and a front vector of (0, 0, 1); angle 90 gives (1, 0, 0). The up
    // vector stays (0, 1, 0).
    const int a = 180 - static_cast<int>(angle);
    device_.SetListenerOrientation(GetSin(a), 0.0f, -GetCos(a), 0.0f, 1.0f, 0.0f);
}

void CSoundMgr::StopFade() {
    if (!fadeThread_.joinable()) return;
    {
        // Setting the flag under the mutex keeps the wake-up from falling between the fade's check
        // and its wait. The lock must be gone before the join, as the fade needs it to return from
        // waiting.
        std::lock_guard lock(fadeMutex_);
        fadeStop_ = true;
    }
    fadeWake_.notify_all();
    fadeThread_.join();
}

void CSoundMgr::Fade(bool in) {
    std::unique_lock lock(fadeMutex_);
    // One volume unit about every 10 ms, so 100 units take about a second; the step limit ends a
    // fade that never reaches its goal after about ten.
    for (int step = 0; step < 1000 && !fadeStop_; ++step) {
        const int volume = musicVolume_;
        if (in ? volume >= musicTarget_ : volume <= 0) break;
        // The stream may be closed or replaced meanwhile: the device takes the
        // volume for whatever stream is open, under its own lock.
        SetStreamVolume(volume + (in ? 1 : -1));
        fadeWake_.wait_for(lock, std::chrono::milliseconds(10), [this] { return fadeStop_; });
    }
}

void CSoundMgr::FadeInBgm() {
    // Joining the old fade first is required: assigning to a thread object that is still joinable
    // ends the program.
    StopFade();
    fadeStop_ = false;
    fadeThread_ = std::thread([this] { Fade(true); });
}

void CSoundMgr::FadeOutBgm() {
    StopFade();
    fadeStop_ = false;
    fadeThread_ = std::thread([this] { Fade(false); });
}

// The instance is published only once initialised; a second call returns false and leaves the
// first in place.
bool InitSoundMgr(const SetupSettings& settings) {
    if (g_sound) return false;
    CSoundMgr* sound = new (std::nothrow) CSoundMgr;
    if (!sound) return false;
    if (!sound->Init(settings)) {
        delete sound;
        return false;
    }
    g_sound = sound;
    return true;
}
