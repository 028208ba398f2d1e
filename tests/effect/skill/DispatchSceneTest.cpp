/*
 * Runs effect ids through their dispatchers and checks what they leave in the scene: camera
 * shakes, manager launches, hallucination copies and plants. The tests set frameCounter by hand
 * and call Dispatch, which picks the Process method by id. Results are read from the host's
 * messages, the recorded manager calls and the world's object list; these gather over the frames
 * of a test, so some tests clear them between rounds.
 */
#include "SkillEffectStage.h"
#include "actor/CHalluPC.h"
#include "actor/CNpc.h"
#include "support/FakeWorldHost.h"

#include <cmath>

namespace dispatch_scene_test {

using tal::test::FakeEffectHost;
using tal::test::SkillEffectStage;

class DispatchSceneTest : public SkillEffectStage {
protected:
    // Chooses by id range: 303 goes to ProcessMidRange, 380 to ProcessMain and 1286 to
    // ProcessExtendedHigh. 1933 is above 900 yet goes to ProcessMain.
    static bool Dispatch(CTalEffect* effect) {
        const int id = effect->effectId;
        if (id >= 300 && id <= 373) return effect->ProcessMidRange();
        if (id >= 900 && id != 1933) return effect->ProcessExtendedHigh();
        return effect->ProcessMain();
    }
    template <class T>
    std::vector<T*> Objects() const {
        // A separate list of pointers in world order, so a caller can remove objects from the
        // world while looping over it.
        std::vector<T*> out;
        for (CGameObject* object : world.objects)
            if (auto* typed = dynamic_cast<T*>(object)) out.push_back(typed);
        return out;
    }
    // Keeps the order of the calls, which the rune test needs to split its launches into groups by
    // frame.
    std::vector<FakeEffectHost::ManagerCall> Launches(int id) const {
        std::vector<FakeEffectHost::ManagerCall> out;
        for (const auto& call : effects.managerCalls)
            if (call.id == id) out.push_back(call);
        return out;
    }

    FakeEffectHost effects;
};

TEST_F(DispatchSceneTest, CameraShakesComeOnTheirFramesOnly) {
    struct Case {
        int id;
        std::vector<int> frames;
    };
    const Case cases[] = {{303, {44}}, {380, {30}}, {387, {30}}, {970, {0, 40, 80}}, {973, {0, 40, 80}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CTalEffect* effect = Make(c.id);
        std::vector<int> shaken;
        for (int frame = 0; frame <= 120; ++frame) {
            // Without this, a shake on frame 44 would still be in the list on frame 45 and be
            // counted again on every later frame.
            host.messages.clear();
            effect->frameCounter = frame;
            Dispatch(effect);
            for (const auto& m : host.messages)
                if (m.msg == 122) {
                    EXPECT_EQ(m.a, 0);
                    shaken.push_back(frame);
                }
        }
        EXPECT_EQ(shaken, c.frames);
    }
}

TEST_F(DispatchSceneTest, RainstormLaunchesEveryThirtyFramesAtTheOwner) {
    for (bool minimal : {false, true}) {
        SCOPED_TRACE(minimal);
        effectSwitch.minEffect = minimal;
        // The first round's launches of 1285 would otherwise break the second round's check that
        // none were made.
        effects.managerCalls.clear();
        CTalEffect* effect = Make(1286);
        for (int frame = 0; frame <= 60; ++frame) {
            effect->frameCounter = frame;
            EXPECT_TRUE(Dispatch(effect));
        }
        const int expected = minimal ? 1533 : 1285;
        EXPECT_EQ(effects.ManagerCount(minimal ? 1285 : 1533), 0);
        const auto calls = Launches(expected);
        ASSERT_EQ(calls.size(), 3u);  // frames 0, 30 and 60
        for (const auto& call : calls) {
            EXPECT_EQ(call.owner, 0u);
            EXPECT_EQ(call.parameter, -1);
            EXPECT_FLOAT_EQ(call.at[0], 10.0f);
            EXPECT_FLOAT_EQ(call.at[2], 20.0f);
        }
    }
}

TEST_F(DispatchSceneTest, RuneBurstsLieHundredDegreesApartAroundTheOwner) {
    CTalEffect* effect = Make(1448);
    effect->lifeTime = 150;
    // If this position were kept, the bursts would land some 490 units from the owner, far outside
    // the 5 to 16 checked below.
    effect->pos[0] = 500.0f;  // follows the owner every tick
    for (int frame = 0; frame <= 40; ++frame) {
        effect->frameCounter = frame;
        EXPECT_TRUE(Dispatch(effect));
        if (frame == 0) {
            // The rune: one texture, living as long as the effect.
            const auto runes = Prims(effect, 15);
            ASSERT_EQ(runes.size(), 1u);
            EXPECT_EQ(runes[0]->lifeTime, 150);
            EXPECT_EQ(runes[0]->textureCount, 1);
            EXPECT_NE(runes[0]->textures, nullptr);
        }
    }
    EXPECT_EQ(Prims(effect, 15).size(), 1u);
    const auto calls = Launches(1447);
    ASSERT_EQ(calls.size(), 6u);  // three at frame 0, three at frame 40
    for (int group = 0; group < 2; ++group) {
        std::vector<float> angles;
        for (int i = 0; i < 3; ++i) {
            // Calls 0 to 2 belong to frame 0 and calls 3 to 5 to frame 40.
            const auto& call = calls[group * 3 + i];
            const float dx = call.at[0] - 10.0f, dz = call.at[2] - 20.0f;
            const float distance = std::sqrt(dx * dx + dz * dz);
            EXPECT_GE(distance, 5.0f - 1e-3f);
            EXPECT_LE(distance, 16.0f + 1e-3f);
            angles.push_back(std::atan2(dz, dx) * 180.0f / 3.14159265f);
        }
        for (int i = 0; i < 2; ++i) {
            float step = std::fabs(angles[i + 1] - angles[i]);
            // atan2 answers within -180 to 180, so a step across that seam looks too long: from
            // 150 to 250, read as -110, the difference is 260, and 360 - 260 = 100.
            if (step > 180.0f) step = 360.0f - step;
            EXPECT_NEAR(step, 100.0f, 0.5f);
        }
    }
    effectSwitch.minEffect = true;
    // The next launch frame after 0 and 40. The loop above ran with the switch off, so the three
    // launches of 1544 come from this one tick.
    effect->frameCounter = 80;
    Dispatch(effect);
    EXPECT_EQ(effects.ManagerCount(1544), 3);
}

TEST_F(DispatchSceneTest, HallucinationCopiesAreCappedPerEffect) {
    auto* source = AddActor<CPc>(8202, 40.0f, 0.0f, 50.0f);
    // At 90 degrees the owner faces +x, so the copy behind it stands at 40 - 5 = 35 with z
    // unchanged.
    source->angle = 90.0f;
    CTalEffect* effect = Make(1004);
    effect->owner = source;
    // Ten ticks more than the cap of 20, so the last ones must add nothing.
    for (int tick = 0; tick < 30; ++tick) {
        effect->frameCounter = tick;
        EXPECT_TRUE(Dispatch(effect));
    }
    auto copies = Objects<CHalluPC2>();
    ASSERT_EQ(copies.size(), 20u);
    // Behind the owner's facing.
    EXPECT_NEAR(copies[0]->pos[0], 35.0f, 1e-3f);
    EXPECT_NEAR(copies[0]->pos[2], 50.0f, 1e-3f);
    EXPECT_EQ(copies[0]->colorA, 100);
    EXPECT_EQ(copies[0]->colorR, 192);
    // Copies that faded make room for new ones, one a tick.
    world.RemoveObject(copies[0]);
    // Two of 20 are gone, leaving 18. The next tick makes 19, the one after 20, and the third is
    // refused. frameCounter stays at 29 meanwhile, so the cap alone decides.
    world.RemoveObject(copies[1]);
    Dispatch(effect);
    EXPECT_EQ(Objects<CHalluPC2>().size(), 19u);
    Dispatch(effect);
    Dispatch(effect);
    EXPECT_EQ(Objects<CHalluPC2>().size(), 20u);
}

TEST_F(DispatchSceneTest, HallucinationCopiesNeedACharacterOwner) {
    CTalEffect* effect = Make(1004);  // a monster owner
    // The tick still reports true: an unsuitable owner means no copies, not the end of the effect.
    EXPECT_TRUE(Dispatch(effect));
    EXPECT_TRUE(Objects<CHalluPC2>().empty());
}

TEST_F(DispatchSceneTest, PlantsGrowOnceWithTheirActionAndJob) {
    struct Case {
        int id;
        int job;
    };
    // The jobs do not follow the order of the ids, so each pair has to be kept as it stands.
    const Case cases[] = {{1602, 1080}, {1603, 1079}, {1604, 1081}, {1605, 1082}, {1606, 1078}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Plants outlive the effect's case, and one left over would make the count 2 in the next.
        for (CHalluPlant* old : Objects<CHalluPlant>()) world.RemoveObject(old);
        CTalEffect* effect = Make(c.id);
        // Away from the owner at 10, 20, to show that the plant takes the effect's own position.
        effect->pos[0] = 70.0f;
        effect->pos[2] = -30.0f;
        for (int frame = 0; frame < 3; ++frame) {
            effect->frameCounter = frame;
            EXPECT_TRUE(Dispatch(effect));
        }
        const auto plants = Objects<CHalluPlant>();
        ASSERT_EQ(plants.size(), 1u);
        EXPECT_EQ(plants[0]->job, c.job);
        EXPECT_FLOAT_EQ(plants[0]->pos[0], 70.0f);
        EXPECT_FLOAT_EQ(plants[0]->pos[2], -30.0f);
    }
}

}  // namespace dispatch_scene_test
