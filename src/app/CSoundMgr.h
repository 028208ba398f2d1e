#pragma once
// Every sound of the client: effect waves as 2D samples attenuated by
// distance or as positioned 3D samples, and one music track. Music fades run
// on a short-lived thread of their own, which only changes the music volume
// and never outlives the stream it fades or the manager.
#include "platform/SoundDevice.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct SetupSettings;

class CSoundMgr {
public:
    static constexpr int kMaxSamples = 48;
    static constexpr const char* kButtonWave = "\xB9\xF6\xC6\xB0\xBC\xD2\xB8\xAE.wav";  // the button click
    static constexpr const char* k3dProviderName = "Miles Fast 2D Positional Audio";

    CSoundMgr();
    virtual ~CSoundMgr();
    CSoundMgr(const CSoundMgr&) = delete;
    CSoundMgr& operator=(const CSoundMgr&) = delete;

    static CSoundMgr* GetInstance();
    static void DestroyInstance();

    // With the loopback output the mix can be read back with Render.
    bool Init(const SetupSettings& settings, bool loopback = false);
    void Shutdown();

    int PlayWave(const char* name, float x, float y, float z, int maxDistance, int minDistance, float factor);
    // The 2D play's volume for a distance; -1 when out of range.
    static int Volume2D(int effectVolume, float distance, int maxDistance, int minDistance, float factor);

    void PlayBgm(const std::string& name);
    void PlayStream(const char* name, int loops);
    void CloseStream();
    bool IsStreamDone() const;
    void StopAllSamples();
    void PauseStream(int pause);
    void FadeInBgm();
    void FadeOutBgm();

    void SetEffectVolume(int volume) { effectVolume_ = Clamp(volume); }
    void Set3DVolume(int volume) { volume3D_ = Clamp(volume); }
    void SetStreamTargetVolume(int volume) { musicTarget_ = Clamp(volume); }
    void SetStreamVolume(int volume);
    int GetStreamVolume() const { return musicVolume_; }
    int GetStreamTargetVolume() const { return musicTarget_; }
    int GetEffectVolume() const { return effectVolume_; }
    void SetListenerOrientation(float angle);

    bool IsInitialized() const { return initialized_; }
    bool Has3DProvider() const { return has3DProvider_; }
    int SampleCount2D() const { return static_cast<int>(samples2D_.size()); }
    int SampleCount3D() const { return static_cast<int>(samples3D_.size()); }
    const std::string& GetStreamName() const { return streamName_; }
    tal::platform::SoundDevice& Device() { return device_; }

    int effectsOn = 1;
    int buttonSoundOnly = 0;
    int musicOn = 1;
    int oneShotMusic = 0;

private:
    static int Clamp(int v) { return v < 0 ? 0 : v > 127 ? 127 : v; }
    bool OpenStreamFile(const std::string& name, int loops);
    void StopFade();
    void Fade(bool in);
    struct WaveData {
        uint32_t buffer = 0;
        uint32_t lengthMs = 0;
    };
    int Play2D(const WaveData& wave, float x, float y, float z, int maxDistance, int minDistance, float factor);
    // The device's copy of a wave resource, made on its first play.
    const WaveData* FindWave(const char* name);
    // The first sample of a pool that is done, or -1; a sample is busy until
    // its sound has played to the end, so the pool is scanned without asking
    // the device.
    static int FirstDone(const std::vector<uint32_t>& busyUntil, uint32_t now);

    tal::platform::SoundDevice device_;
    uint32_t soundMode_ = 0;
    bool initialized_ = false;
    bool has3DProvider_ = false;
    std::vector<uint32_t> samples2D_;
    std::vector<uint32_t> samples3D_;
    std::vector<uint32_t> busyUntil2D_;
    std::vector<uint32_t> busyUntil3D_;
    std::atomic<int> musicTarget_{100};
    std::atomic<int> musicVolume_{100};
    std::atomic<int> effectVolume_{100};
    std::atomic<int> volume3D_{100};
    std::unordered_map<std::string, WaveData> waveBuffers_;
    std::string streamName_;
    std::string bgmName_;

    // The fade thread: stopped by the flag, waking every 10 ms.
    std::thread fadeThread_;
    std::mutex fadeMutex_;
    std::condition_variable fadeWake_;
    bool fadeStop_ = false;
};

// Creates the one instance and runs Init; false when one exists or Init failed.
bool InitSoundMgr(const SetupSettings& settings);
