// An effect sound asked for while every one of the 48 3D samples is busy (the
// pool is scanned on each call) vs. a bare OpenAL source play of the same
// buffer. The loopback output mixes nothing unless asked, so samples stay busy.
#include "BenchRatio.h"

#include "app/CSoundMgr.h"
#include "app/SetupSettings.h"
#include "resource/WaveFormat.h"
#include "support/TempDir.h"

#include <AL/al.h>

#include <cmath>
#include <fstream>

namespace {

struct Scene {
    Scene() {
        std::vector<int16_t> tone(22050 * 60);  // long enough to keep the pool busy
        for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>(8000 * std::sin(0.06 * double(i)));
        const std::vector<uint8_t> wave = tal::BuildPcmWave(1, 22050, tone);
        dir.Write("data/wav/hit.wav", wave);
        SetupSettings settings;
        settings.soundMode = 2;
        ok = sound.Init(settings, true) && sound.IsInitialized();
        // Fill the pool.
        while (ok && sound.PlayWave("wav\\hit.wav", 10, 0, -30, 250, 40, 1.0f)) {
        }
    }
    tal::test::TempDir dir{true};
    CSoundMgr sound;
    bool ok = false;
};

Scene& GetScene() {
    static Scene scene;
    return scene;
}

void BM_PlayWaveAllBusy(benchmark::State& state) {
    Scene& scene = GetScene();
    if (!scene.ok) {
        state.SkipWithError("no loopback output");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(scene.sound.PlayWave("wav\\hit.wav", 10, 0, -30, 250, 40, 1.0f));
}
BENCHMARK(BM_PlayWaveAllBusy);

void BM_BareSourcePlay(benchmark::State& state) {
    Scene& scene = GetScene();
    if (!scene.ok) {
        state.SkipWithError("no loopback output");
        return;
    }
    ALuint source = 0;
    alGenSources(1, &source);
    ALuint buffer = scene.sound.Device().CreateBuffer({std::vector<int16_t>(22050, 100), 1, 22050});
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    for (auto _ : state) {
        alSourcePlay(source);
        benchmark::ClobberMemory();
    }
    alDeleteSources(1, &source);
}
BENCHMARK(BM_BareSourcePlay);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv, {{"BM_PlayWaveAllBusy", "BM_BareSourcePlay"}});
}
