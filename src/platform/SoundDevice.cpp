/*
 * Drives one OpenAL device and context, mixing to the default output or into memory. Open or
 * OpenLoopback has to succeed first, since sources and buffers are made in the context. The
 * handles given out are OpenAL's own names, recorded in State so that Close can delete them while
 * the context still exists. PCM passes through CreateBuffer into a buffer, SetSampleBuffer
 * attaches it and StartSample plays it; the stream keeps its own source and buffer outside those
 * lists. The mutex is not recursive, so methods that call Close or CloseStream do so before
 * locking.
 */
#include "platform/SoundDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <mutex>

namespace tal::platform {

struct SoundDevice::State {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // True only while a loopback device has its context; Render relies on it.
    bool loopback = false;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    // Sources from AllocateSample and buffers from CreateBuffer; the stream's pair is never listed
    // here, so DeleteBuffer cannot remove it.
    std::vector<ALuint> samples;
    std::vector<ALuint> buffers;
    // The stream's source and buffer.
    ALuint streamSource = 0;
    ALuint streamBuffer = 0;
    mutable std::mutex mutex;
};

namespace {

// Clamps before scaling to OpenAL's 0..1 gain: 64 gives about 0.504, -5 gives 0 and 200 gives 1.
float Gain(int volume) { return static_cast<float>(volume < 0 ? 0 : volume > 127 ? 127 : volume) / 127.0f; }

// Uploads the PCM, which OpenAL copies, so the caller may free the sound afterwards. Only mono and
// stereo have a format here; empty sounds and a rate of 0 are refused.
bool Fill(ALuint buffer, const PcmSound& sound) {
    if (sound.samples.empty() || sound.channels < 1 || sound.channels > 2 || sound.rate == 0) return false;
    // Reading the error also clears it, so the check below sees only this upload's result.
    alGetError();
    // The size is in bytes: 22050 mono samples are 44100 bytes.
    alBufferData(buffer, sound.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, sound.samples.data(),
                 static_cast<ALsizei>(sound.samples.size() * sizeof(int16_t)), static_cast<ALsizei>(sound.rate));
    return alGetError() == AL_NO_ERROR;
}

// The context on the open device, made current; the device is closed again
// when there is none.
bool MakeContext(SoundDevice::State& state, const ALCint* attributes, std::string& error) {
    state.context = alcCreateContext(state.device, attributes);
    if (!state.context || !alcMakeContextCurrent(state.context)) {
        error = "the sound output gives no context";
        if (state.context) alcDestroyContext(state.context);
        alcCloseDevice(state.device);
        state.context = nullptr;
        state.device = nullptr;
        return false;
    }
    // The distance model belongs to the context, so each new one needs it set again.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return true;
}

}  // namespace

SoundDevice::SoundDevice() : state_(std::make_unique<State>()) {}

SoundDevice::~SoundDevice() { Close(); }

bool SoundDevice::Open(uint32_t frequency, int channels, std::string& error) {
    // Reopening drops the earlier device with its samples, buffers and stream; handles from before
    // are no longer valid.
    Close();
    std::lock_guard lock(state_->mutex);
    state_->device = alcOpenDevice(nullptr);
    if (!state_->device) {
        error = "no sound device";
        return false;
    }
    const ALCint attributes[] = {ALC_FREQUENCY, static_cast<ALCint>(frequency), 0};
    (void)channels;  // the device mixes in its own layout
    return MakeContext(*state_, attributes, error);
}

bool SoundDevice::OpenLoopback(uint32_t frequency, int channels, std::string& error) {
    Close();
    std::lock_guard lock(state_->mutex);
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "no loopback output";
        return false;
    }
    // Extension functions are looked up by name at run time; null asks without a particular
    // device.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    state_->render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !state_->render || !(state_->device = open(nullptr))) {
        error = "no loopback output";
        return false;
    }
    // Fixes the format Render writes: 16-bit samples, mono for 1 channel and stereo for any other
    // count. The list ends with 0.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 channels == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 static_cast<ALCint>(frequency),
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    state_->loopback = MakeContext(*state_, attributes, error);
    return state_->loopback;
}

void SoundDevice::Close() {
    if (!state_) return;
    // CloseStream takes the mutex itself, so it has to run before the lock below.
    CloseStream();
    std::lock_guard lock(state_->mutex);
    // Sources go before buffers, because OpenAL refuses to delete a buffer that a source still
    // uses.
    for (ALuint source : state_->samples) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    state_->samples.clear();
    for (ALuint buffer : state_->buffers) alDeleteBuffers(1, &buffer);
    state_->buffers.clear();
    if (state_->context) {
        // A context must not be current when it is destroyed, and it must be gone before its
        // device closes.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(state_->context);
    }
    if (state_->device) alcCloseDevice(state_->device);
    state_->context = nullptr;
    state_->device = nullptr;
    state_->loopback = false;
}

bool SoundDevice::IsOpen() const { return state_->context != nullptr; }

uint32_t SoundDevice::AllocateSample() {
    std::lock_guard lock(state_->mutex);
    if (!state_->context) return 0;
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    state_->samples.push_back(source);
    return source;
}

// Searches the list first, so 0, unknown or already released handles are ignored.
void SoundDevice::ReleaseSample(uint32_t sample) {
    std::lock_guard lock(state_->mutex);
    for (auto it = state_->samples.begin(); it != state_->samples.end(); ++it)
        if (*it == sample) {
            alSourceStop(sample);
            alDeleteSources(1, &sample);
            state_->samples.erase(it);
            return;
        }
}

bool SoundDevice::IsSampleDone(uint32_t sample) const {
    // This value stands if the query fails, so a handle that is no source counts as done. A paused
    // sample does not.
    ALint playing = AL_STOPPED;
    alGetSourcei(sample, AL_SOURCE_STATE, &playing);
    return playing != AL_PLAYING && playing != AL_PAUSED;
}

uint32_t SoundDevice::CreateBuffer(const PcmSound& sound) {
    std::lock_guard lock(state_->mutex);
    if (!state_->context) return 0;
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    if (!Fill(buffer, sound)) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    state_->buffers.push_back(buffer);
    return buffer;
}

void SoundDevice::DeleteBuffer(uint32_t buffer) {
    std::lock_guard lock(state_->mutex);
    for (auto it = state_->buffers.begin(); it != state_->buffers.end(); ++it)
        if (*it == buffer) {
            // Samples still holding it let it go first.
            for (ALuint source : state_->samples) {
                ALint attached = 0;
                alGetSourcei(source, AL_BUFFER, &attached);
                if (static_cast<ALuint>(attached) == buffer) {
                    alSourceStop(source);
                    // OpenAL accepts a buffer change only on a source that is not playing or
                    // paused, hence the stop before it.
                    alSourcei(source, AL_BUFFER, 0);
                }
            }
            alDeleteBuffers(1, &buffer);
            state_->buffers.erase(it);
            return;
        }
}

// Stops the sample first for the same reason; buffer 0 detaches whatever it held.
bool SoundDevice::SetSampleBuffer(uint32_t sample, uint32_t buffer) {
    alGetError();
    alSourceStop(sample);
    alSourcei(sample, AL_BUFFER, static_cast<ALint>(buffer));
    return alGetError() == AL_NO_ERROR;
}

void SoundDevice::SetSampleVolume(uint32_t sample, int volume) { alSourcef(sample, AL_GAIN, Gain(volume)); }

void SoundDevice::SetSample2D(uint32_t sample) {
    alSourcei(sample, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(sample, AL_POSITION, 0.0f, 0.0f, 0.0f);
    // With a roll-off of 0 distance never lowers the gain; SetSamplePosition sets it back to 1.
    alSourcef(sample, AL_ROLLOFF_FACTOR, 0.0f);
}

void SoundDevice::SetSamplePosition(uint32_t sample, float x, float y, float z) {
    // Positions are offsets from the listener, who is the player.
    alSourcei(sample, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(sample, AL_ROLLOFF_FACTOR, 1.0f);
    alSource3f(sample, AL_POSITION, x, y, z);
}

// Full gain up to minDistance, then minDistance / distance, held from maxDistance on. With min 10
// and max 50, a sound at 20 plays at 0.5 and one at 80 stays at 0.2 rather than falling silent.
void SoundDevice::SetSampleDistances(uint32_t sample, float maxDistance, float minDistance) {
    alSourcef(sample, AL_REFERENCE_DISTANCE, minDistance > 0 ? minDistance : 1.0f);
    alSourcef(sample, AL_MAX_DISTANCE, maxDistance > 0 ? maxDistance : 1.0f);
}

void SoundDevice::StartSample(uint32_t sample) { alSourcePlay(sample); }
void SoundDevice::StopSample(uint32_t sample) { alSourceStop(sample); }

void SoundDevice::SetListenerOrientation(float fx, float fy, float fz, float ux, float uy, float uz) {
    // OpenAL takes the forward vector first, then the up vector.
    const ALfloat orientation[6] = {fx, fy, fz, ux, uy, uz};
    alListenerfv(AL_ORIENTATION, orientation);
}

bool SoundDevice::OpenStream(const PcmSound& sound, int loops) {
    CloseStream();
    std::lock_guard lock(state_->mutex);
    if (!state_->context) return false;
    alGetError();
    alGenSources(1, &state_->streamSource);
    alGenBuffers(1, &state_->streamBuffer);
    if (alGetError() != AL_NO_ERROR || !Fill(state_->streamBuffer, sound)) {
        alDeleteSources(1, &state_->streamSource);
        alDeleteBuffers(1, &state_->streamBuffer);
        state_->streamSource = state_->streamBuffer = 0;
        return false;
    }
    alSourcei(state_->streamSource, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(state_->streamSource, AL_ROLLOFF_FACTOR, 0.0f);
    // Zero or less loops without end, so IsStreamDone stays false until the stream is closed.
    if (loops <= 0) {
        alSourcei(state_->streamSource, AL_BUFFER, static_cast<ALint>(state_->streamBuffer));
        alSourcei(state_->streamSource, AL_LOOPING, AL_TRUE);
    } else {
        // A loop count is the same buffer queued that many times.
        const std::vector<ALuint> queue(static_cast<size_t>(loops), state_->streamBuffer);
        alSourceQueueBuffers(state_->streamSource, static_cast<ALsizei>(queue.size()), queue.data());
    }
    alSourcePlay(state_->streamSource);
    return true;
}

void SoundDevice::CloseStream() {
    std::lock_guard lock(state_->mutex);
    if (!state_->streamSource) return;
    alSourceStop(state_->streamSource);
    // Detaching also empties the queue, which frees the buffer for deletion.
    alSourcei(state_->streamSource, AL_BUFFER, 0);
    alDeleteSources(1, &state_->streamSource);
    alDeleteBuffers(1, &state_->streamBuffer);
    state_->streamSource = state_->streamBuffer = 0;
}

bool SoundDevice::IsStreamOpen() const {
    std::lock_guard lock(state_->mutex);
    return state_->streamSource != 0;
}

bool SoundDevice::IsStreamDone() const {
    std::lock_guard lock(state_->mutex);
    // No stream is not a finished stream; callers tell the two apart with IsStreamOpen.
    if (!state_->streamSource) return false;
    ALint playing = AL_STOPPED;
    alGetSourcei(state_->streamSource, AL_SOURCE_STATE, &playing);
    return playing == AL_STOPPED;
}

void SoundDevice::SetStreamVolume(int volume) {
    std::lock_guard lock(state_->mutex);
    if (state_->streamSource) alSourcef(state_->streamSource, AL_GAIN, Gain(volume));
}

// Playing a paused source resumes it where it stood.
void SoundDevice::PauseStream(bool pause) {
    std::lock_guard lock(state_->mutex);
    if (!state_->streamSource) return;
    if (pause)
        alSourcePause(state_->streamSource);
    else
        alSourcePlay(state_->streamSource);
}

// out needs room for frames times channels values: 512 stereo frames take 1024. The loopback flag
// is checked because the function pointer outlives Close.
bool SoundDevice::Render(int16_t* out, size_t frames) {
    std::lock_guard lock(state_->mutex);
    if (!state_->loopback || !state_->render) return false;
    state_->render(state_->device, out, static_cast<ALCsizei>(frames));
    return true;
}

}  // namespace tal::platform
