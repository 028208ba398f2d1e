/*
 * Checks the cases for the ids outside the extended range by making an effect on the stage,
 * running its dispatcher for one tick at a chosen frame and reading what that left behind: the
 * result, the owner's fields, the recorded sounds and the launched primitives. Most tests are
 * tables of rows run in a loop, and their rows share one owner and one host. What a row checks is
 * therefore cleared first, or filtered from the recording. One test goes through the world's tick
 * instead, to show what the dispatch result does to the effect.
 */
#include "SkillEffectStage.h"
#include "actor/CAbleToMakeEffect.h"
#include "effect/skill/TalEffectLifeTimes.h"

#include <map>
#include <optional>

namespace dispatch_main_test {

using tal::test::SkillEffectStage;

// An owner that stays through the world's ticks.
class TickCarrier : public CAbleToMakeEffect {
public:
    // A constant true keeps this object in the world, so the effects it owns cannot end for want
    // of an owner during the tick.
    bool OnProcess() override { return true; }
};

class DispatchMainTest : public SkillEffectStage {
protected:
    // The dispatcher the tick routes the id to.
    static bool Dispatch(CTalEffect* effect) {
        // Repeats the routing by id, since most tests here do not go through the tick: 357 goes to
        // ProcessMidRange, 1040 to ProcessExtendedHigh, and 19 as well as negative ids to
        // ProcessMain. 1933 is the one id from 900 up that ProcessMain takes. If the routing of
        // the tick changes, this has to change with it.
        const int id = effect->effectId;
        if (id >= 300 && id <= 373) return effect->ProcessMidRange();
        if (id >= 900 && id != 1933) return effect->ProcessExtendedHigh();
        return effect->ProcessMain();
    }
    bool RunAt(int id, int frame) {
        // A new effect for each call, so nothing carries over from one frame to the next except
        // what was written to the owner.
        CTalEffect* effect = Make(id, frame);
        return Dispatch(effect);
    }
    // Fills the fields with marks that show whether a tick wrote them: 999 in the two timers, 99
    // in the sizes, glow and counter, and 1, 2, 3 as the colour. Rows that expect one of these
    // marks mean "untouched".
    void ClearOwner() {
        owner->fxFlags = 0;
        owner->SetColor(-1, 1, 2, 3);
        owner->fxTimer = owner->fxTimer2 = 999;
        owner->sizeKind = owner->sizeKind2 = 99;
        owner->glowAlpha = 99;
        owner->fxCounter = 99;
    }
};

TEST_F(DispatchMainTest, InvalidIdsEndTheEffectWhileEmptyAndUnknownIdsOnlyCount) {
    struct Case {
        int id;
        bool keeps;
    };
    // 19, 243 and the negative ids are refused with false. Gaps such as 105 and numbers as high as
    // 5000 are accepted and do nothing.
    const Case cases[] = {{19, false},  {243, false},  {-1, false},  {-300, false}, {105, true},  {161, true},
                          {198, true},  {443, true},   {489, true},  {490, true},   {357, true},  {933, true},
                          {1500, true}, {1663, true},  {1700, true}, {5000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CTalEffect* effect = Make(c.id, 4);
        EXPECT_EQ(Dispatch(effect), c.keeps);
        // The dispatcher does not step the counter in either outcome. Counting is the business of
        // the tick around it.
        EXPECT_EQ(effect->frameCounter, 4);
        EXPECT_TRUE(Prims(effect).empty());
    }
    // Nothing is cleared inside the loop, so this one look covers the sounds of all the ids, and
    // the next line their requests.
    EXPECT_TRUE(host.played.empty());
    EXPECT_EQ(owner->fxFlags, 0u);
}

// Without a keyframe animation every step fails: the LIFE cases end the
// effect, the others keep it.
TEST_F(DispatchMainTest, OnlyLifeMarkedKeyframeStepsEndTheEffect) {
    struct Case {
        int id;
        bool keeps;
    };
    // The two kinds occur in each of the three dispatchers: 23 ends and 136 stays in the main one,
    // 305 ends and 369 stays in the middle range, 1015 ends and 926 stays in the high one.
    const Case cases[] = {{23, false},  {146, false}, {152, false},  {195, false},  {204, false},  {133, false},
                          {246, false}, {248, false}, {251, false},  {305, false},  {311, false},  {371, false},
                          {1015, false}, {1018, false}, {1040, false}, {1050, false}, {1057, false}, {1048, false},
                          {1055, false}, {136, true},  {145, true},   {244, true},   {369, true},   {390, true},
                          {392, true},  {440, true},  {926, true},   {987, true},   {1006, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(RunAt(c.id, 0), c.keeps);
    }
}

// Through the world's tick: a false dispatch ends the effect before its
// frame step, a true one steps it.
TEST_F(DispatchMainTest, TicksEndOrStepTheEffectByTheDispatchResult) {
    struct Case {
        int id;
        bool lives;
    };
    // Takes ids from the different dispatchers, among them 1933, which Dispatch above sends to
    // ProcessMain, so the real routing is exercised too.
    const Case cases[] = {{19, false}, {23, false},  {305, false}, {1040, false},
                          {136, true}, {357, true},  {1700, true}, {1933, true}};
    auto* carrier = new TickCarrier;
    world.AddObject(carrier);
    std::vector<CTalEffect*> effects;
    for (const Case& c : cases) {
        effects.push_back(Make(c.id));
        // Replaces the stage's owner with the carrier before the tick, as the effects need an
        // owner that lasts through it.
        effects.back()->owner = carrier;
    }
    Tick();
    for (size_t i = 0; i < effects.size(); ++i) {
        SCOPED_TRACE(cases[i].id);
        // Stops the test on a mismatch, because the next lines read the effect through its pointer
        // and that is meant for a live one.
        ASSERT_EQ(IsLive(effects[i]), cases[i].lives);
        if (cases[i].lives) {
            EXPECT_EQ(effects[i]->frameCounter, 1);
        }
    }
}

TEST_F(DispatchMainTest, CuesSoundOnTheirFramesFromTheirPlace) {
    enum Where { kOwner, kEffect, kListener };
    struct Case {
        int id;
        int frame;
        // For a silent row the name to look for comes from kSilentCue below.
        const char* wave;  // null: silent on that frame
        float height;
        Where where;
    };
    // Silent rows stand close to a cue, such as 255 at frame 9 against 10, or at a later frame of
    // the same case, such as 401 at 45 and 70 after 40. 1206 plays one wave at different heights:
    // -30 at frame 35 and -50 at 65.
    const Case cases[] = {
        {204, 0, "_heal_effect.wav", -80.0f, kOwner},
        {204, 1, nullptr, 0.0f, kOwner},
        {255, 10, "_enemy_hit_wind1.wav", -150.0f, kOwner},
        {255, 9, nullptr, 0.0f, kOwner},
        {269, 6, "effect\\\xba\xb9\xc8\xa3\xb0\xdd.wav", 0.0f, kOwner},  // effect\복호격.wav
        {388, 30, "effect\\\xbb\xfe\xc7\xc1\xbd\xb4\xc6\xc3.wav", 0.0f, kOwner},  // effect\샤프슈팅.wav
        {401, 40, "effect\\EF_NapalmBeat.wav", 0.0f, kOwner},
        {401, 45, nullptr, 0.0f, kOwner},
        {401, 70, nullptr, 0.0f, kOwner},
        {343, 0, "effect\\EF_BeginSpell.wav", 0.0f, kOwner},
        {343, 1, nullptr, 0.0f, kOwner},
        {464, 0, "effect\\REVERBERATION.wav", 0.0f, kOwner},
        {1015, 0, "effect\\p_success.wav", 0.0f, kOwner},
        {1132, 0, "effect\\mon_\xb1\xdd\xb0\xad\xba\xd2\xb1\xab.wav", 0.0f, kOwner},  // effect\mon_금강불괴.wav
        {1206, 35, "effect\\T_\xb3\xaf\xb6\xf3\xc2\xf7\xb1\xe2.wav", -30.0f, kOwner},  // effect\T_날라차기.wav
        {1206, 65, "effect\\T_\xb3\xaf\xb6\xf3\xc2\xf7\xb1\xe2.wav", -50.0f, kOwner},  // effect\T_날라차기.wav
        {1206, 80, nullptr, 0.0f, kOwner},
        {227, 35, "effect\\rog_intimidate.wav", 0.0f, kEffect},
        {369, 0, "effect\\knight_twohandquicken.wav", 0.0f, kEffect},
        {245, 0, "effect\\cru_holy cross.wav", 0.0f, kListener},
        {944, 1, "effect\\\xb8\xc5\xc1\xf7 \xc5\xa9\xb7\xa1\xbd\xac.wav", 0.0f, kListener},  // effect\매직 크래쉬.wav
    };
    // Names the wave that must be absent in the silent rows. They look it up with at(), which
    // throws for a missing id, so a new silent row needs an entry here unless its id already has
    // one.
    const std::map<int, const char*> kSilentCue = {{204, "_heal_effect.wav"},
                                                   {255, "_enemy_hit_wind1.wav"},
                                                   {401, "effect\\EF_NapalmBeat.wav"},
                                                   {343, "effect\\EF_BeginSpell.wav"},
                                                   {1206, "effect\\T_\xb3\xaf\xb6\xf3\xc2\xf7\xb1\xe2.wav"}};  // effect\T_날라차기.wav
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " at " + std::to_string(c.frame));
        host.played.clear();
        CTalEffect* effect = Make(c.id, c.frame);
        // The effect stands away from its owner: owner cues move it first.
        effect->pos[0] = 50.0f;
        effect->pos[2] = 60.0f;
        Dispatch(effect);
        // Kind calls may play sounds of their own: only the cue is looked at.
        const char* cue = c.wave ? c.wave : kSilentCue.at(c.id);
        std::vector<tal::test::PlayedWave> cues;
        // Picks out the waves with the cue's name. Counting everything the host recorded would
        // fail on ids whose launched kinds make a noise themselves.
        for (const auto& wave : host.played)
            if (wave.name == cue) cues.push_back(wave);
        // Absence is the whole check for a silent row, so it leaves before the position is read.
        if (!c.wave) {
            EXPECT_TRUE(cues.empty());
            continue;
        }
        // Exactly one match: a cue played twice fails, and cues[0] below is known to exist.
        ASSERT_EQ(cues.size(), 1u);
        const auto& wave = cues[0];
        EXPECT_EQ(wave.name, c.wave);
        EXPECT_FLOAT_EQ(wave.dy, c.where == kListener ? 0.0f : c.height);
        // Each place has its own pair of coordinates: 10 and 20 for the owner, 50 and 60 for the
        // moved effect, 0 and 0 for the listener. A cue from the wrong place therefore cannot
        // pass.
        const float dx = c.where == kOwner ? 10.0f : c.where == kEffect ? 50.0f : 0.0f;
        const float dz = c.where == kOwner ? 20.0f : c.where == kEffect ? 60.0f : 0.0f;
        EXPECT_FLOAT_EQ(wave.dx, dx);
        EXPECT_FLOAT_EQ(wave.dz, dz);
        EXPECT_FLOAT_EQ(wave.maxDistance, 250.0f);
        EXPECT_FLOAT_EQ(wave.minDistance, 40.0f);
        EXPECT_FLOAT_EQ(wave.volume, 1.0f);
    }
}

TEST_F(DispatchMainTest, OwnerRequestsOfOneTick) {
    enum Field { kNone, kStep, kShrink, kGrow, kGhost, kLevel, kCounter };
    struct Colour {
        int r, g, b;
    };
    struct Case {
        int id;
        int frame;
        uint32_t flags;
        Field field;
        int value;
        // Left empty, it means the colour has to stay at the 1, 2, 3 set by ClearOwner.
        std::optional<Colour> tint;
    };
    // Steps are often worked out from the frame: 414 gives 34 at frame 17, twice the frame, and
    // 446 gives 21 at 10, twice the frame plus one. 466 starts at 0 on frame 14, and 442 gives 44
    // at frame 300, which is 300 modulo 256. Rows with 99 or 999 beside a set bit show a request
    // whose parameter is not written, as for 488, which gives 1 at frame 399 and leaves the field
    // alone at 400.
    const Case cases[] = {
        {375, 0, 0x8, kNone, 0, {}},
        {368, 7, 0x1, kNone, 0, Colour{255, 100, 100}},
        {376, 9, 0x0, kNone, 0, {}},
        {376, 10, 0x8, kNone, 0, Colour{255, 120, 50}},
        {379, 100, 0x0, kNone, 0, Colour{105, 105, 255}},
        {383, 60, 0x8, kNone, 0, Colour{130, 130, 250}},
        {392, 2, 0x8, kNone, 0, Colour{100, 100, 100}},
        {392, 3, 0x0, kNone, 0, Colour{250, 250, 250}},
        {413, 20, 0x20, kStep, 3, {}},
        {414, 17, 0x40, kStep, 34, {}},
        {414, 18, 0x0, kStep, 999, {}},
        {420, 30, 0x10, kShrink, 30, {}},
        {420, 50, 0x10, kShrink, 99, {}},
        {421, 5, 0x10, kShrink, 45, {}},
        {422, 44, 0x400, kGrow, 44, {}},
        {424, 250, 0x800, kGhost, 200, {}},
        {425, 40, 0x1000, kStep, 10, {}},
        {427, 160, 0x800, kStep, 999, {}},
        {442, 300, 0x8000, kCounter, 44, {}},
        {445, 35, 0x0, kStep, 999, {}},
        {445, 36, 0x10000, kStep, 1, {}},
        {446, 10, 0x20040, kStep, 21, {}},
        {449, 60, 0x4000, kLevel, 999, {}},
        {466, 14, 0x40, kStep, 0, {}},
        {474, 0, 0x2, kNone, 0, {}},
        {488, 399, 0x800, kGhost, 1, {}},
        {488, 400, 0x800, kGhost, 99, {}},
        {928, 6, 0x9, kNone, 0, Colour{0, 0, 255}},
        {928, 7, 0x8, kNone, 0, Colour{255, 255, 255}},
        {936, 5, 0x1009, kStep, 5, Colour{255, 0, 0}},
        {938, 31, 0x1000, kStep, 31, {}},
        {943, 4, 0x9, kNone, 0, Colour{55, 255, 55}},
        {943, 5, 0x0, kNone, 0, Colour{255, 255, 255}},
        {963, 0, 0x0, kNone, 0, Colour{105, 105, 105}},
        {1003, 0, 0x4000, kLevel, 20, {}},
        {1209, 3, 0x8, kNone, 0, Colour{50, 50, 50}},
        {1224, 13, 0x0, kStep, 999, {}},
        {1224, 14, 0x40, kStep, 0, {}},
        {1398, 100, 0x40000, kLevel, 12, {}},
        {1398, 300, 0x40000, kLevel, 25, {}},
        {1420, 100, 0x4000, kLevel, 12, {}},
        {1420, 200, 0x4000, kLevel, 15, {}},
        {1545, 10, 0x1009, kStep, 10, Colour{0, 0, 255}},
        {1545, 40, 0x1000, kStep, 40, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " at " + std::to_string(c.frame));
        ClearOwner();
        // None of these cases may end its effect, whether or not the frame lies in a request
        // window.
        EXPECT_TRUE(RunAt(c.id, c.frame));
        EXPECT_EQ(owner->fxFlags, c.flags);
        switch (c.field) {
            case kStep: EXPECT_EQ(owner->fxTimer, c.value); break;
            case kShrink: EXPECT_EQ(owner->sizeKind, c.value); break;
            case kGrow: EXPECT_EQ(owner->sizeKind2, c.value); break;
            case kGhost: EXPECT_EQ(owner->glowAlpha, c.value); break;
            case kLevel: EXPECT_EQ(owner->fxTimer2, c.value); break;
            case kCounter: EXPECT_EQ(owner->fxCounter, c.value); break;
            case kNone: break;
        }
        // Turns a missing tint into the cleared colour, so the three checks below serve both kinds
        // of row.
        const Colour tint = c.tint.value_or(Colour{1, 2, 3});
        EXPECT_EQ(owner->colorR, tint.r);
        EXPECT_EQ(owner->colorG, tint.g);
        EXPECT_EQ(owner->colorB, tint.b);
    }
}

TEST_F(DispatchMainTest, TheFirstRequestOfATickWins) {
    ClearOwner();
    // 1003 sets bit 0x4000 with 20. 449 at frame 30 then finds the bit set and leaves the level
    // alone.
    EXPECT_TRUE(RunAt(1003, 0));
    EXPECT_TRUE(RunAt(449, 30));
    EXPECT_EQ(owner->fxFlags, 0x4000u);
    EXPECT_EQ(owner->fxTimer2, 20);

    // Clearing the flags stands for the start of a new tick. The same two effects in the other
    // order now leave 30, which proves that 449 does write when it comes first.
    ClearOwner();
    EXPECT_TRUE(RunAt(449, 30));
    EXPECT_TRUE(RunAt(1003, 0));
    EXPECT_EQ(owner->fxTimer2, 30);

    // An effect that set bit 0x40 first keeps its step.
    ClearOwner();
    // 414 writes twice its frame, so 10 at frame 5, and 1224 finds 0x40 already set.
    EXPECT_TRUE(RunAt(414, 5));
    EXPECT_TRUE(RunAt(1224, 20));
    EXPECT_EQ(owner->fxTimer, 10);
}

TEST_F(DispatchMainTest, SpinsWrapOnceAbove360) {
    struct Case {
        int id;
        int frame;
        int state;
        float from;
        float to;
    };
    // 435 adds 30 at frame 47, so 340 becomes 370 and wraps to 10, and at 48 it has stopped. 459
    // takes 350 by 14 to 364, which wraps to 4. 387 turns by 30 for the last time at frame 54.
    const Case cases[] = {
        {1195, 0, 0, 355.0f, 7.0f},    // 12 degrees early on
        {1195, 20, 0, 300.0f, 318.0f},  // 18 in the middle
        {1195, 50, 0, 100.0f, 148.0f},  // 48 late
        {1195, 0, 0, 348.0f, 360.0f},  // exactly 360 stays
        {1195, 0, 2, 355.0f, 355.0f},  // not standing: no spin
        {435, 47, 0, 340.0f, 10.0f},
        {435, 48, 0, 340.0f, 340.0f},
        {459, 50, 0, 350.0f, 4.0f},
        {387, 54, 0, 0.0f, 30.0f},
        {387, 55, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " at " + std::to_string(c.frame));
        host.played.clear();
        owner->state = c.state;
        owner->shown = 1;
        owner->angle = c.from;
        RunAt(c.id, c.frame);
        EXPECT_FLOAT_EQ(owner->angle, c.to);
    }
    // The cue of 1195 sounds even when the owner does not spin.
    owner->state = 2;
    // The loop above has run 1195 several times, and the comparison below takes the full list of
    // sounds.
    host.played.clear();
    RunAt(1195, 0);
    EXPECT_EQ(Waves(), std::vector<std::string>{"effect\\EF_BeginSpell.wav"});
}

TEST_F(DispatchMainTest, RandomTintsDrawBlueGreenRedBelow255) {
    for (int id : {380, 403}) {
        SCOPED_TRACE(id);
        tal::SeedPrimRand(17);
        // Declarators separated by commas are evaluated from left to right, so blue gets the first
        // number, then green, then red.
        const int blue = tal::PrimRand() % 255, green = tal::PrimRand() % 255, red = tal::PrimRand() % 255;
        // Seeding again makes the dispatched case draw the same three numbers. Nothing else may
        // draw between here and the tint.
        tal::SeedPrimRand(17);
        ClearOwner();
        RunAt(id, 30);
        EXPECT_EQ(owner->colorR, red);
        EXPECT_EQ(owner->colorG, green);
        EXPECT_EQ(owner->colorB, blue);
        // The rest of the window. Modulo 255 gives 0 to 254, so a channel can never reach 255,
        // unlike the tint of 805, which is taken modulo 256.
        for (int frame = 31; frame <= 60; ++frame) {
            RunAt(id, frame);
            EXPECT_LT(owner->colorR, 255);
            EXPECT_LT(owner->colorG, 255);
            EXPECT_LT(owner->colorB, 255);
        }
        // Outside the window the colour stays.
        ClearOwner();
        // Frame 60 is the last one that tints. At 61 the red of 1 put back by ClearOwner has to
        // survive.
        RunAt(id, 61);
        EXPECT_EQ(owner->colorR, 1);
    }
}

TEST_F(DispatchMainTest, LoopingCountersRestartOneFrameBeforeTheTableLifetime) {
    for (int id : {421, 1122, 1131}) {
        SCOPED_TRACE(id);
        // Taken from the lifetime table, so the test follows when a lifetime there changes.
        const int last = tal::TalEffectLifeTime(id) - 1;
        CTalEffect* looping = Make(id, last);
        EXPECT_TRUE(Dispatch(looping));
        // The restart has to come on this frame: the step that follows the dispatch would
        // otherwise bring the counter up to the lifetime and the effect would end.
        EXPECT_EQ(looping->frameCounter, 0);
        // One frame earlier the counter must be left as it is, so the loop is not cut short.
        CTalEffect* early = Make(id, last - 1);
        EXPECT_TRUE(Dispatch(early));
        EXPECT_EQ(early->frameCounter, last - 1);
    }
}

// Cases made of repeated or combined kind calls launch what those calls
// launch when made one by one.
TEST_F(DispatchMainTest, CompositeCasesLaunchWhatTheirCallsLaunch) {
    struct Case {
        int id;
        // Makes the expected calls directly on an effect, in the order in which the case has to
        // make them.
        void (*byHand)(CTalEffect&);
    };
    // 346 makes five fans, at 0, 9, 18, 27 and 36. 1115 makes 40 rounds of the variants 11 to 14,
    // which is 160 calls. Swapping the loops of 1115 would keep that number but change the order
    // of the calls.
    const Case cases[] = {
        {0, [](CTalEffect& e) { e.ProcessHit(); }},
        {229, [](CTalEffect& e) { for (int i = 0; i < 40; ++i) e.ProcessCloudsAndStars(0); }},
        {262, [](CTalEffect& e) { for (int i = 0; i < 20; ++i) e.ProcessLensFlares("effect\\alpha_center.tga", 0); }},
        {346, [](CTalEffect& e) { for (int i = 0; i <= 36; i += 9) e.ProcessIvyFan("effect\\blue_ivy.bmp", i, 0); }},
        {351,
         [](CTalEffect& e) {
             e.ProcessWaterfall("", 0, 1, 0);
             for (int i = 0; i < 20; ++i) e.ProcessWaterDrops(0, 1);
         }},
        {464,
         [](CTalEffect& e) {
             e.ProcessStormColumn("effect\\storm2.tga", 11);
             e.ProcessCloudSwirl(2);
             e.ProcessCloudSwirl(3);
         }},
        {1115,
         [](CTalEffect& e) {
             for (int i = 0; i < 40; ++i)
                 for (int v = 11; v <= 14; ++v) e.ProcessCloudsAndStars(v);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        tal::SeedPrimRand(3);
        CTalEffect* dispatched = Make(c.id, 0);
        Dispatch(dispatched);
        // Both runs start from the same seed, so a launch that depends on chance falls out alike
        // in the two.
        tal::SeedPrimRand(3);
        CTalEffect* byHand = Make(c.id, 0);
        c.byHand(*byHand);
        const auto a = Prims(dispatched), b = Prims(byHand);
        // Has to hold before the loop, which indexes both lists by the length of the first.
        ASSERT_EQ(a.size(), b.size());
        // Compares the kinds one by one in launch order. Other properties of the primitives, such
        // as position or texture, are not looked at.
        for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i]->kind, b[i]->kind);
    }
}

}  // namespace dispatch_main_test
