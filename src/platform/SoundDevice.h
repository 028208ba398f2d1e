#pragma once
// Sound output on OpenAL Soft: one device and context, samples (sources)
// that play 16-bit PCM at a volume, either in 2D (centred on the listener)
// or positioned in 3D with a min and max distance, the listener's
// orientation, and one music stream. Calls may come from any thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tal::platform {

struct PcmSound {
    std::vector<int16_t> samples;  // interleaved
    uint16_t channels = 1;
    uint32_t rate = 22050;
};

class SoundDevice {
public:
    SoundDevice();
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // The system's default output (ALSOFT_DRIVERS chooses the backend);
    // false with the reason when there is none.
    bool Open(uint32_t frequency, int channels, std::string& error);
    // Mixing into memory instead of a device (tests read the output back).
    bool OpenLoopback(uint32_t frequency, int channels, std::string& error);
    void Close();
    bool IsOpen() const;

    // Sample handles: 0 when none can be made.
    uint32_t AllocateSample();
    void ReleaseSample(uint32_t sample);
    // "Done": never started, or played to its end, or stopped.
    bool IsSampleDone(uint32_t sample) const;
    // Sound data shared by any number of samples; 0 when it cannot be made.
    uint32_t CreateBuffer(const PcmSound& sound);
    void DeleteBuffer(uint32_t buffer);
    bool SetSampleBuffer(uint32_t sample, uint32_t buffer);
    // 0..127.
    void SetSampleVolume(uint32_t sample, int volume);
    // 2D: at the listener, no attenuation of its own.
    void SetSample2D(uint32_t sample);
    void SetSamplePosition(uint32_t sample, float x, float y, float z);
    void SetSampleDistances(uint32_t sample, float maxDistance, float minDistance);
    void StartSample(uint32_t sample);
    void StopSample(uint32_t sample);
    void SetListenerOrientation(float fx, float fy, float fz, float ux, float uy, float uz);

    // The music stream: plays `loops` times (0: for ever).
    bool OpenStream(const PcmSound& sound, int loops);
    void CloseStream();
    bool IsStreamOpen() const;
    bool IsStreamDone() const;
    void SetStreamVolume(int volume);
    void PauseStream(bool pause);

    // Loopback only: mixes `frames` frames of the device's format into out.
    bool Render(int16_t* out, size_t frames);

    struct State;  // the layer's own bookkeeping

private:
    std::unique_ptr<State> state_;
};

}  // namespace tal::platform
