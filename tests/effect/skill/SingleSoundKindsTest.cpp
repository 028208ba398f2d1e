// The single-sound keyframe kinds: one sound on one frame, then the
// keyframe step, whose result they return.
#include "SkillEffectStage.h"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace single_sound_test {

using tal::test::SkillEffectStage;

struct SoundCase {
    const char* label;
    bool (CTalEffect::*method)();
    int effectId;
    int soundFrame;
    const char* sound;
};

const SoundCase kCases[] = {
    {"FirePillarQuake", &CTalEffect::ProcessFirePillarQuake, 102, 30, "effect\\wizard_fire_pillar_b.wav"},
    {"Offertorium", &CTalEffect::ProcessOffertorium, 1047, 0, "effect\\ab_offertorium.wav"},
    {"FullThrottle", &CTalEffect::ProcessFullThrottle, 1042, 0, "effect\\all_full_throttle.wav"},
    {"Angelus", &CTalEffect::ProcessAngelus, 41, 0, "effect\\EF_Angelus.wav"},
    {"AutoCounter", &CTalEffect::ProcessAutoCounter, 131, 0, "effect\\knight_autocounter.wav"},
    {"Benedictio", &CTalEffect::ProcessBenedictio, 91, 0, "effect\\priest_benedictio.wav"},
    {"BlastMine", &CTalEffect::ProcessBlastMine, 106, 20, "effect\\hunter_blastmine.wav"},
    {"ClaymoreTrap", &CTalEffect::ProcessClaymoreTrap, 107, 0, "effect\\hunter_claymoretrap.wav"},
    {"ConcentrationAnim", &CTalEffect::ProcessConcentrationAnim, 153, 0, "effect\\ac_concentration.wav"},
    {"Cure", &CTalEffect::ProcessCure, 66, 0, "effect\\Acolyte_cure.wav"},
    {"FirePillarA", &CTalEffect::ProcessFirePillarA, 96, 75, "effect\\wizard_fire_pillar_a.wav"},
    {"FirePillarB", &CTalEffect::ProcessFirePillarB, 97, 0, "effect\\wizard_fire_pillar_b.wav"},
    {"FreezingTrap", &CTalEffect::ProcessFreezingTrap, 108, 0, "effect\\hunter_freezingtrap.wav"},
    {"Gloria", &CTalEffect::ProcessGloria, 75, 0, "effect\\priest_gloria.wav"},
    {"IllusionDoping", &CTalEffect::ProcessIllusionDoping, 1049, 0, "effect\\gn_illusiondoping.wav"},
};

class SingleSoundKindsTest : public SkillEffectStage {
protected:
    // The frames on which a sound was played while the method ran frames
    // 0..last, with the results of every call.
    std::vector<int> RunFrames(CTalEffect* effect, bool (CTalEffect::*method)(), int last,
                               std::vector<bool>* results = nullptr) {
        std::vector<int> soundFrames;
        for (int frame = 0; frame <= last; ++frame) {
            const size_t before = host.played.size();
            effect->frameCounter = frame;
            const bool result = (effect->*method)();
            if (results) results->push_back(result);
            for (size_t i = before; i < host.played.size(); ++i) soundFrames.push_back(frame);
        }
        return soundFrames;
    }
};

// Each method plays its sound once, on its frame, at the effect's place
// relative to the player; without a keyframe file (the effect made by hand
// has none) the step draws nothing and answers false, the sound plays anyway.
TEST_F(SingleSoundKindsTest, EachMethodPlaysItsSoundOnceOnItsFrame) {
    for (const SoundCase& c : kCases) {
        SCOPED_TRACE(c.label);
        host.played.clear();
        CTalEffect* effect = Make(c.effectId);
        std::vector<bool> results;
        EXPECT_EQ(RunFrames(effect, c.method, 90, &results), std::vector<int>{c.soundFrame});
        ASSERT_EQ(host.played.size(), 1u);
        EXPECT_EQ(host.played[0].name, c.sound);
        EXPECT_FLOAT_EQ(host.played[0].dx, 10.0f);
        EXPECT_FLOAT_EQ(host.played[0].dy, 0.0f);
        EXPECT_FLOAT_EQ(host.played[0].dz, 20.0f);
        EXPECT_FLOAT_EQ(host.played[0].maxDistance, 250.0f);
        EXPECT_FLOAT_EQ(host.played[0].minDistance, 40.0f);
        EXPECT_EQ(std::set<bool>(results.begin(), results.end()), std::set<bool>{false});
        EXPECT_TRUE(Prims(effect).empty());
    }
}

// An effect ended before frame 75 never reaches its sound.
TEST_F(SingleSoundKindsTest, FirePillarAEndedBeforeItsFrameStaysSilent) {
    CTalEffect* effect = Make(96);
    EXPECT_TRUE(RunFrames(effect, &CTalEffect::ProcessFirePillarA, 74).empty());
}

// The quake asks the game mode for its camera shake (message 122, all
// arguments 0) on frame 35 only; whether the camera shakes is the game
// mode's option, the sound plays either way.
TEST_F(SingleSoundKindsTest, FirePillarQuakeShakesTheCameraOnFrame35) {
    CTalEffect* effect = Make(795);
    std::vector<int> shakeFrames;
    for (int frame = 0; frame <= 60; ++frame) {
        const size_t before = host.messages.size();
        effect->frameCounter = frame;
        effect->ProcessFirePillarQuake();
        for (size_t i = before; i < host.messages.size(); ++i) {
            const auto& m = host.messages[i];
            EXPECT_EQ(m.msg, 122);
            EXPECT_EQ(m.a | m.b | m.c | m.d, 0);
            shakeFrames.push_back(frame);
        }
    }
    EXPECT_EQ(shakeFrames, std::vector<int>{35});
    EXPECT_EQ(Waves(), std::vector<std::string>{"effect\\wizard_fire_pillar_b.wav"});
}

// The fire hit sound is drawn at random from two names each time.
TEST_F(SingleSoundKindsTest, EnemyHitFireDrawsOneOfTwoFireSounds) {
    std::srand(5);
    std::set<std::string> names;
    for (int i = 0; i < 24; ++i) {
        CTalEffect* effect = Make(49);
        EXPECT_FALSE(effect->ProcessEnemyHitFire());
        effect->frameCounter = 1;
        effect->ProcessEnemyHitFire();
    }
    ASSERT_EQ(host.played.size(), 24u);
    for (const auto& wave : host.played) names.insert(wave.name);
    EXPECT_EQ(names, (std::set<std::string>{"_enemy_hit_fire1.wav", "_enemy_hit_fire2.wav"}));
}

// Nothing is remembered between effects: two of the same id started
// together both sound.
TEST_F(SingleSoundKindsTest, TwoEffectsOfOneIdPlayTwice) {
    CTalEffect* first = Make(41);
    CTalEffect* second = Make(41);
    first->ProcessAngelus();
    second->ProcessAngelus();
    EXPECT_EQ(Waves(), (std::vector<std::string>{"effect\\EF_Angelus.wav", "effect\\EF_Angelus.wav"}));
}

}  // namespace single_sound_test
