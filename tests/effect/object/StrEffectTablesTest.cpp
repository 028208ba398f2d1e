// The `.str` effect's data: the file each fixed id plays (table entries,
// computed names, reduced variants), its id groups, head offsets, and the
// cues and render flags of its launch.
#include "effect/object/StrEffectTables.h"
#include "support/Cp949.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using tal::test::Cp949;

// Holds the lookups behind the `.str` effects to fixed expectations: which file an id plays, which
// groups it belongs to, where it sits at the head and what its launch carries. The free functions
// are called directly, without a fixture or shared state, so the tests run in any order. Tables of
// cases pin single ids, and two sweeps over StrFixedIds check rules that hold for the whole id
// list. The failing id is streamed into most checks, because a loop would otherwise hide which row
// broke.
struct StrFxFileCase {
    int32_t id;
    int32_t variant;
    bool minEffect;
    std::string file;
};

TEST(StrEffectTables, EachIdPlaysItsFile) {
    const StrFxFileCase cases[] = {
        {204, 1, false, Cp949("빨간포션.str")},
        {992, 1, false, Cp949("술식전개3.str")},
        {1010, 1, false, Cp949("초승달2.str")},
        {1090, 1, false, "Arrows_Effect_finish\\pol.str"},
        {1085, 1, false, "efst_qbeetle\\qbeetle.str"},
        {1362, 1, false, "efst_qbeetle\\qbeetle.str"},
        {1255, 1, false, "new_meteostorm\\new_meteostorm_bottom\\new_meteostorm_bottom.str"},
        {1599, 1, false, "quadvortex\\tetra_ball_00_core\\tetra_ball_00_core.str"},
        {1609, 1, false, "grade_enchant\\new_failed\\new_failed.str"},
        {1428, 1, false, "mineffect\\new_adoramus\\new_adoramus\\new_adoramus.str"},
        {1543, 1, false, "mineffect\\new_jackfrost\\new_jackfrost_cast\\new_jackfrost_cast.str"},
        {1498, 1, false, "mineffect\\new_cart_cannon\\new_cart_cannon_fire_bottom\\new_cartcannon_cast_bottom.str"},
        {1266, 1, false, "quadvortex\\tetra_01_fire_explosion\\tetra_01_fire_expn.str"},
        {1595, 1, false, "new_aromaoil\\new_aromaoil\\new_aromaoil_combine.str"},
        // Computed names.
        {141, 1, false, "Pneuma1.str"},
        {141, 3, false, "Pneuma3.str"},
        {1163, 2, false, "MeteorStorm\\meteor2.str"},
        {1244, 1, false, "test_effect\\00\\00.str"},
        {1253, 1, false, "test_effect\\09\\09.str"},
        {1593, 1, false, "new_reverberation\\new_reverberation_hit\\new_reverberation_hit.str"},
        {1593, 1, true, "mineffect\\new_reverberation\\new_reverberation_hit\\new_reverberation_hit.str"},
        // The reduced setting changes only 1593: the launchers pick the reduced ids.
        {1258, 1, true, "new_adoramus\\new_adoramus\\new_adoramus.str"},
        // Named elsewhere: the effect tool, Lua, or nobody.
        {1412, 1, false, ""},
        {1934, 1, false, ""},
        {1940, 1, false, ""},
        {1000, 1, false, ""},
        {1620, 1, false, ""},
    };
    // EXPECT lets the remaining rows run after a mismatch. An empty string is the expected answer
    // for an id without a file here, and the variant goes into a computed name: 141 with variant 3
    // gives Pneuma3.str.
    for (const StrFxFileCase& c : cases)
        EXPECT_EQ(tal::StrFileOfId(c.id, c.variant, c.minEffect), c.file) << c.id << " variant " << c.variant;
}

TEST(StrEffectTables, ThreeHundredFortySevenIdsEachWithAFile) {
    const std::vector<int32_t> ids = tal::StrFixedIds();
    // A set drops repeats, so equal sizes of set and list prove that no id is listed twice.
    const std::set<int32_t> distinct(ids.begin(), ids.end());
    EXPECT_EQ(ids.size(), 347u);
    EXPECT_EQ(distinct.size(), ids.size());
    for (int32_t id : ids) {
        // 1412 answers with an empty name, as the file table above expects, and would fail the
        // length check below.
        if (id == 1412) continue;
        const std::string file = tal::StrFileOfId(id, 1, false);
        // Five characters are ".str" plus at least one before it. This has to be an ASSERT: for a
        // name shorter than four characters, size() - 4 would wrap around and substr would throw.
        ASSERT_GE(file.size(), 5u) << id;
        EXPECT_EQ(file.substr(file.size() - 4), ".str") << id;
    }
    // Every fixed id a group names plays a file of the kind.
    for (int32_t id = 1; id < tal::kHatEffectBaseId; ++id) {
        // The check runs one way. An id in some group must be in the fixed list, while an id in no
        // group is passed over. The loop stops below kHatEffectBaseId, so grouped ids from there
        // on need no entry in the list.
        const bool grouped = tal::IsStrHatLikeId(id) || tal::IsStrOwnerBoundId(id) || tal::IsStrLoopingId(id) ||
                             tal::IsStrReusedId(id) || tal::IsStrHeadPlacedId(id);
        if (grouped) {
            EXPECT_TRUE(distinct.count(id)) << id;
        }
    }
}

// One id with the answer expected from each of the five group tests. The flags are separate
// answers: 1090 loops and is placed at the head, yet is neither bound to its owner nor reused.
// 1362 plays the same file as 1085 and differs from it in the hat flag alone.
struct StrFxGroupCase {
    int32_t id;
    bool hat, ownerBound, looping, reused, headPlaced;
};

TEST(StrEffectTables, IdGroups) {
    const StrFxGroupCase cases[] = {
        {1012, true, true, true, true, true},       {1085, true, true, true, true, true},
        {1934, true, true, true, true, true},       {2100, true, true, true, true, true},
        {141, false, true, false, false, false},    {998, false, true, true, false, false},
        {1090, false, false, true, false, true},    {1119, false, true, true, false, true},
        {1244, false, false, true, false, false},   {1253, false, false, true, false, false},
        {1254, false, false, false, false, false},  {1300, false, true, false, false, false},
        {1362, false, true, true, true, true},      {1412, false, false, true, true, false},
        {1446, false, false, true, true, false},    {1467, false, true, false, false, false},
        {1593, false, false, false, false, true},   {1599, false, true, true, true, true},
        {1611, false, true, true, true, true},      {1616, false, true, true, true, true},
        {1617, false, false, false, false, false},  {1314, false, false, false, false, true},
        {204, false, false, false, false, false},   {1933, false, false, false, false, false},
    };
    for (const StrFxGroupCase& c : cases) {
        EXPECT_EQ(tal::IsStrHatLikeId(c.id), c.hat) << c.id;
        EXPECT_EQ(tal::IsStrOwnerBoundId(c.id), c.ownerBound) << c.id;
        EXPECT_EQ(tal::IsStrLoopingId(c.id), c.looping) << c.id;
        EXPECT_EQ(tal::IsStrReusedId(c.id), c.reused) << c.id;
        EXPECT_EQ(tal::IsStrHeadPlacedId(c.id), c.headPlaced) << c.id;
    }
}

TEST(StrEffectTables, HeadOffsetsById) {
    // The sideways and the vertical offset are looked up separately, so an id may have one without
    // the other: 1269 has x -0.5 and y 0, 1090 has x 0 and y -8. The x values are multiples of a
    // half, which floats hold exactly, so EXPECT_EQ needs no tolerance.
    const std::pair<int32_t, float> xs[] = {{1035, 5.0f},   {1086, 8.0f},  {1219, 0.5f}, {1350, 1.0f},
                                            {1269, -0.5f},  {1489, -1.0f}, {1090, 0.0f}, {1267, 0.0f}};
    for (const auto& [id, x] : xs) EXPECT_EQ(tal::StrHeadOffsetXOfId(id), x) << id;
    const std::pair<int32_t, int32_t> ys[] = {{1035, 5},  {1127, 8},   {1277, -2},  {1593, -3}, {1486, -4},
                                              {1362, -5}, {1616, -6},  {1084, -7},  {1090, -8}, {1243, -10},
                                              {1228, -16}, {1314, 0},  {1269, 0},   {1936, 0}};
    for (const auto& [id, y] : ys) EXPECT_EQ(tal::StrHeadAdjustYOfId(id), y) << id;
}

// What a launch of one id must carry. An empty firstCue stands for two cases: no cue at all, as
// for 1611, or a first cue without a name, as for 1609; cueCount tells them apart.
struct StrFxLaunchCase {
    int32_t id;
    int32_t renderFlags;
    size_t cueCount;
    std::string firstCue;
    int32_t oneIn;
};

TEST(StrEffectTables, CuesAndRenderFlagsById) {
    const StrFxLaunchCase cases[] = {
        {204, 5, 1, "_heal_effect.wav", 1},
        {211, 5, 1, Cp949("effect\\흡기.wav"), 1},
        {1062, 5, 1, "effect\\RL_HAMMER_OF_GOD.wav", 1},
        {1116, 5, 1, "effect\\su_brunchofshrimp.wav", 1},
        {1161, 5, 1, "effect\\wizard_quagmire.wav", 12},
        {1163, 5, 2, "effect\\wizard_meteor.wav", 1},
        {1364, 13, 1, "ice_titan_attack.wav", 1},
        {1519, 13, 2, "effect\\EF_hit2.wav", 1},
        {1534, 5, 1, Cp949("effect\\g크레이지위드.wav"), 1},
        {1500, 13, 1, "effect\\EF_BeginSpell.wav", 1},
        {1607, 517, 0, "", 1},
        {1609, 517, 1, "", 1},
        {1611, 5, 0, "", 1},
        {1270, 13, 0, "", 1},
        {1506, 13, 0, "", 1},
        {1090, 5, 0, "", 1},
        {1410, 5, 0, "", 1},
    };
    for (const StrFxLaunchCase& c : cases) {
        const tal::StrLaunch launch = tal::StrLaunchOfId(c.id);
        EXPECT_EQ(launch.renderFlags, c.renderFlags) << c.id;
        EXPECT_EQ(launch.oneIn, c.oneIn) << c.id;
        // ASSERT, because cues[0] is read next and must exist when cueCount is not zero. A wrong
        // count therefore ends the test and leaves the later rows unchecked.
        ASSERT_EQ(launch.cues.size(), c.cueCount) << c.id;
        if (c.cueCount) {
            // A std::string must not be built from a null pointer, so a cue without a name is
            // compared as an empty string.
            EXPECT_EQ(std::string(launch.cues[0].name ? launch.cues[0].name : ""), c.firstCue) << c.id;
        }
    }
    EXPECT_EQ(tal::StrLaunchOfId(1161).cues[0].value, -100.0f);
    EXPECT_EQ(tal::StrLaunchOfId(1364).cues[0].frame, 5);
    // The cue is copied out, so it stays valid even when the returned launch is a temporary that
    // dies at the end of this statement.
    const tal::StrCue shake = tal::StrLaunchOfId(1609).cues[0];
    EXPECT_EQ(shake.type, 1);
    EXPECT_EQ(shake.frame, 180);
}

TEST(StrEffectTables, TheMeteorShowerPlaysTwoSoundsFirstAndShakesFiveTimes) {
    const tal::StrLaunch launch = tal::StrLaunchOfId(1162);
    // Sixteen cues are the eleven sounds and five shakes listed below. ASSERT keeps the reads of
    // the first two cues within the vector.
    ASSERT_EQ(launch.cues.size(), 16u);
    EXPECT_STREQ(launch.cues[0].name, "effect\\wizard_meteo.wav");
    EXPECT_EQ(launch.cues[0].frame, 0);
    EXPECT_STREQ(launch.cues[1].name, "effect\\hunter_blastmine.wav");
    EXPECT_EQ(launch.cues[1].frame, 0);
    std::vector<int32_t> soundFrames, shakeFrames;
    // Splits the cues by type and keeps their order within each list. The comparisons below thus
    // fix the order of the sounds and of the shakes, but not how the two are interleaved, for
    // example at frame 50, where both occur.
    for (const tal::StrCue& cue : launch.cues) (cue.type == 1 ? shakeFrames : soundFrames).push_back(cue.frame);
    EXPECT_EQ(soundFrames, (std::vector<int32_t>{0, 0, 10, 20, 50, 80, 100, 130, 140, 180, 200}));
    EXPECT_EQ(shakeFrames, (std::vector<int32_t>{50, 100, 150, 200, 250}));
}

TEST(StrEffectTables, EveryLowerHalfDrawsInTheEarlierList) {
    size_t bottoms = 0;
    for (int32_t id : tal::StrFixedIds()) {
        const std::string file = tal::StrFileOfId(id, 1, false);
        const std::string tail = "_bottom.str";
        // The length is compared first, because the subtraction would wrap around for a name
        // shorter than the 11 characters of the tail. The file of 1255 ends in
        // new_meteostorm_bottom.str and so goes on to the check.
        if (file.size() < tail.size() || file.compare(file.size() - tail.size(), tail.size(), tail) != 0) continue;
        ++bottoms;
        // 13 is the common value 5 with bit 8 added.
        EXPECT_EQ(tal::StrLaunchOfId(id).renderFlags, 13) << id << " " << file;
    }
    // Without this count the test would pass with nothing checked if no file name matched the tail
    // any more.
    EXPECT_GT(bottoms, 40u);
}

}  // namespace
