/*
 * Plays a generated tone through CSoundMgr and measures how loud the mixed output is. Most tests
 * start the manager on a loopback output, which mixes only when asked, so a level can be read
 * without a sound card. They skip themselves when no such output can be had. Effects are judged by
 * the ratio of two levels, since the absolute level depends on the mixer. Music fades run on their
 * own in real time, so that test has to wait for them.
 */
#include "app/CSoundMgr.h"
#include "app/SetupSettings.h"
#include "resource/CResMgr.h"
#include "resource/WaveFormat.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

// The tone and the rendered output are both counted at this rate.
constexpr uint32_t kRate = 22050;

std::vector<int16_t> Tone(int seconds) {
    std::vector<int16_t> samples(static_cast<size_t>(kRate * seconds));
    // At 441 Hz one wave takes 22050 / 441 = 50 samples, so each second holds whole waves. The
    // peak of 12000 stays well inside 16 bits.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(12000 * std::sin(2 * 3.14159265 * 441.0 * double(i) / kRate));
    return samples;
}

class CSoundMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<uint8_t> wave = tal::BuildPcmWave(1, kRate, Tone(1));
        dir_.Write("data/wav/tone.wav", wave);
        dir_.Write("bgm/theme.wav", wave);
    }

    // The mean level of what the output mixes over 0.1 s.
    static double Level(CSoundMgr& sound) {
        // 2205 frames are 0.1 s at 22050 Hz, with two samples to a frame. Render is given the
        // count in frames, hence the division by two.
        std::vector<int16_t> out(2205 * 2);
        EXPECT_TRUE(sound.Device().Render(out.data(), out.size() / 2));
        double sum = 0;
        // Summed as doubles, because a few loud 16-bit samples squared would already overflow an
        // int.
        for (int16_t s : out) sum += double(s) * s;
        return std::sqrt(sum / double(out.size()));
    }

    // Stops whatever is playing and throws away 0.1 s of output first, so that the rest of an
    // earlier sound doesn't count towards this one. The result of PlayWave is kept in played_ for
    // the caller.
    double LevelOfPlay(CSoundMgr& sound, float distance, int maxDistance, int minDistance, float factor = 1.0f) {
        sound.StopAllSamples();
        Level(sound);
        played_ = sound.PlayWave("wav\\tone.wav", 0.0f, 0.0f, -distance, maxDistance, minDistance, factor);
        return Level(sound);
    }

    tal::test::TempDir dir_{true};
    int played_ = 0;
};

TEST_F(CSoundMgrTest, VolumeTable) {
    // Up to min times factor the volume is full, and beyond that it falls as that product over the
    // distance. At 100 with min 40 it is 100 * 40 / 100 = 40; at 40 with factor 0.5 it is 100 * 20
    // / 40 = 50. From max onwards the answer is -1, not 0.
    const struct {
        float distance;
        int max, min;
        float factor;
        int volume;
    } cases[] = {{100, 250, 40, 1.0f, 40}, {30, 250, 40, 1.0f, 100}, {250, 250, 40, 1.0f, -1},
                 {400, 250, 40, 1.0f, -1}, {40, 250, 40, 0.5f, 50},  {80, 250, 40, 1.0f, 50}};
    for (const auto& c : cases)
        EXPECT_EQ(CSoundMgr::Volume2D(100, c.distance, c.max, c.min, c.factor), c.volume) << c.distance;
}

TEST_F(CSoundMgrTest, TwoDimensionalPlayAtTheDistances) {
    SetupSettings settings;
    settings.soundMode = 1;
    CSoundMgr sound;
    ASSERT_TRUE(sound.Init(settings, true));
    if (!sound.IsInitialized()) GTEST_SKIP() << "no loopback output";
    EXPECT_EQ(sound.SampleCount2D(), 48);
    // Distance 30 lies within the minimum of 40 and plays at full volume, while 100 plays at 40 /
    // 100 of it. That is the ratio of 0.4 expected below.
    const double near = LevelOfPlay(sound, 30, 250, 40);
    EXPECT_EQ(played_, 1);
    const double mid = LevelOfPlay(sound, 100, 250, 40);
    EXPECT_EQ(played_, 1);
    EXPECT_GT(near, 100.0);
    EXPECT_NEAR(mid / near, 0.4, 0.03);
    // At the maximum distance the sound isn't started at all, so played_ is 0 and the output is
    // silent.
    EXPECT_LT(LevelOfPlay(sound, 250, 250, 40), 1.0);
    EXPECT_EQ(played_, 0);
    // Effects off or only the button sound: nothing plays.
    sound.effectsOn = 0;
    // At distance 0 the sound would otherwise be at its loudest, so a result of 0 can only come
    // from the switch.
    EXPECT_EQ(sound.PlayWave("wav\\tone.wav", 0, 0, 0, 250, 40, 1.0f), 0);
    sound.effectsOn = 1;
    sound.buttonSoundOnly = 1;
    EXPECT_EQ(sound.PlayWave("wav\\tone.wav", 0, 0, 0, 250, 40, 1.0f), 0);
}

TEST_F(CSoundMgrTest, ThreeDimensionalPlayAttenuatesWithDistance) {
    SetupSettings settings;
    settings.soundMode = 2;
    settings.numSampleType = 1;
    CSoundMgr sound;
    ASSERT_TRUE(sound.Init(settings, true));
    if (!sound.IsInitialized()) GTEST_SKIP() << "no loopback output";
    EXPECT_TRUE(sound.Has3DProvider());
    EXPECT_EQ(sound.SampleCount3D(), 32);
    const double near = LevelOfPlay(sound, 30, 250, 40);
    const double mid = LevelOfPlay(sound, 100, 250, 40);
    EXPECT_GT(near, 100.0);
    // The 3D path must fall off just as the 2D one does, again 40 / 100.
    EXPECT_NEAR(mid / near, 0.4, 0.03);
    // Every sample busy: the next play is dropped.
    sound.StopAllSamples();
    // Takes all 32 samples. Nothing is rendered between the plays, so none of the one-second tones
    // can finish and free its place.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(sound.PlayWave("wav\\tone.wav", 0, 0, -10, 250, 40, 1.0f), 1);
    EXPECT_EQ(sound.PlayWave("wav\\tone.wav", 0, 0, -10, 250, 40, 1.0f), 0);
}

TEST_F(CSoundMgrTest, SoundModeZeroPlaysNothing) {
    SetupSettings settings;  // sound off
    CSoundMgr sound;
    // Init succeeds even with sound turned off; only IsInitialized tells the two apart. Later
    // calls must then do nothing and leave no stream name behind.
    ASSERT_TRUE(sound.Init(settings, true));
    EXPECT_FALSE(sound.IsInitialized());
    EXPECT_EQ(sound.PlayWave("wav\\tone.wav", 0, 0, 0, 250, 40, 1.0f), 0);
    sound.PlayBgm("bgm/theme.wav");
    EXPECT_EQ(sound.GetStreamName(), "");
}

TEST_F(CSoundMgrTest, MusicStreamVolumesAndFades) {
    SetupSettings settings;
    settings.soundMode = 1;
    CSoundMgr sound;
    ASSERT_TRUE(sound.Init(settings, true));
    if (!sound.IsInitialized()) GTEST_SKIP() << "no loopback output";
    sound.PlayBgm("bgm/theme.wav");
    EXPECT_EQ(sound.GetStreamName(), "bgm/theme.wav");
    EXPECT_GT(Level(sound), 100.0);
    sound.PlayBgm("bgm/theme.wav");  // already playing: not restarted
    EXPECT_FALSE(sound.IsStreamDone());
    // Volumes are held to 0 through 127, so 200 becomes 127 and -5 becomes 0.
    sound.SetStreamVolume(200);
    EXPECT_EQ(sound.GetStreamVolume(), 127);
    sound.SetStreamVolume(-5);
    EXPECT_EQ(sound.GetStreamVolume(), 0);
    Level(sound);  // the mixer glides to a new gain
    EXPECT_LT(Level(sound), 1.0);

    // A fade-in climbs to the target; a fade-out started meanwhile goes down
    // from where it got.
    sound.SetStreamTargetVolume(60);
    sound.FadeInBgm();
    // One limit of ten seconds covers both waits, so a fade that sticks fails the check after its
    // loop and doesn't hang the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (sound.GetStreamVolume() < 60 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_EQ(sound.GetStreamVolume(), 60);
    sound.FadeOutBgm();
    while (sound.GetStreamVolume() > 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_EQ(sound.GetStreamVolume(), 0);
    EXPECT_EQ(sound.GetStreamTargetVolume(), 60);  // what the options save
    sound.FadeOutBgm();
    // Closing the stream while the fade runs is safe.
    sound.CloseStream();
    sound.PlayStream("bgm/theme.wav", 1);
    // This fade is left running on purpose, so the manager's destructor meets it at the end of the
    // test.
    sound.FadeOutBgm();
}

TEST_F(CSoundMgrTest, AManagerWithARunningFadeCanGo) {
    SetupSettings settings;
    settings.soundMode = 1;
    auto sound = std::make_unique<CSoundMgr>();
    ASSERT_TRUE(sound->Init(settings, true));
    sound->PlayBgm("bgm/theme.wav");
    // Starting from silence gives the fade the most to climb, so it is likely still under way when
    // reset() destroys the manager. The test passes if that neither crashes nor hangs. It has no
    // skip, so it also covers a manager without an output.
    sound->SetStreamVolume(0);
    sound->FadeInBgm();
    sound.reset();
}

}  // namespace
