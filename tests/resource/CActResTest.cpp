/*
 * Checks the reader of .act animation files by building files in memory, writing them under a
 * temporary data folder and loading them, directly or through the resource manager. Versions 0x200
 * to 0x204 need the size of each clip's image to convert its position and fetch it from the sprite
 * of the same name, the sister, which stays in the manager's cache; 0x205 files hold the size
 * themselves. The cache and the sprite mode are shared by the process, so the fixture sets the
 * mode before each test and restores both after it.
 */
#include "resource/CActRes.h"

#include "ActWriter.h"
#include "SprWriter.h"
#include "foundation/Log.h"
#include "foundation/UserNotice.h"
#include "resource/CResMgr.h"
#include "resource/SpriteHalving.h"
#include "support/NoticeCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using namespace tal::tools;

// The tests share one file name, so an act or sprite left in the manager's cache would be found by
// the next test in place of its own file. TearDown therefore unloads everything, while the
// temporary folder still exists.
class ActTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Mode 2 leaves sprite images at full size, which the expected positions count on. One
        // test switches to mode 0, so TearDown sets it back.
        tal::ApplySpriteMode(2);
    }
    void TearDown() override {
        tal::ApplySpriteMode(2);
        mgr.UnloadAll();
    }
    // The sister sprite data\sprite\t.spr: one 5 x 4 indexed image.
    void WriteSister() {
        // The width is odd on purpose: half of 5 is rounded up to 3, so a conversion that rounded
        // down would give a different x.
        SprFile file;
        SprIndexedImage image;
        image.width = 5;
        image.height = 4;
        image.indices.assign(20, 3);
        file.indexed = {image};
        dir.Write("data/sprite/t.spr", BuildSpr(file));
    }
    // Loads into the caller's object, so the act itself does not enter the cache. The sister
    // sprite may still be fetched into it during the load, which SisterCached makes visible.
    bool LoadBytes(CActRes& act, const Bytes& bytes) {
        dir.Write("data/sprite/t.act", bytes);
        return act.Load("sprite\\t.act");
    }
    // Looks in the cache without loading, so asking does not change the answer.
    bool SisterCached() const { return mgr.FindCached(mgr.FindSlot("spr"), "sprite\\t.spr") != nullptr; }

    tal::test::TempDir dir{true};
    CResMgr& mgr = CResMgr::GetInstance();
    tal::test::NoticeCapture notices;
    std::vector<std::string>& boxes = notices.boxes;
    std::vector<std::string>& chat = notices.chat;
    std::vector<std::string>& logLines = notices.log;
};

// Two actions: the first with two motions (an empty clip, then image 0 at
// (10, 10) scaled 2 x 0.5), the second with none.
ActFile SampleAct(uint16_t version) {
    ActFile file;
    file.version = version;
    ActMotionSpec motion;
    for (int i = 0; i < 4; ++i) {
        // The two ranges count 1 to 4 and -1 to -4, so swapped ranges or shifted elements show up.
        motion.range1[i] = i + 1;
        motion.range2[i] = -(i + 1);
    }
    ActClipSpec empty;
    empty.x = 1;
    empty.y = 2;
    ActClipSpec clip;
    clip.x = 10;
    clip.y = 10;
    clip.spriteIndex = 0;
    clip.flags = 1;
    clip.colour[0] = 10, clip.colour[1] = 20, clip.colour[2] = 30, clip.colour[3] = 40;
    clip.scaleX = 2.0f;
    clip.scaleY = 0.5f;
    clip.angle = 33;
    clip.width = 5;
    clip.height = 4;
    motion.clips = {empty, clip};
    motion.eventId = 0;
    motion.attachPoints = {{4, 5, 6}};
    ActMotionSpec second;
    second.clips = {empty};
    // The second action stays without motions, yet it still needs its own delay: delays has one
    // entry for each action, not for each motion.
    file.actions = {{motion, second}, {}};
    file.events = {"atk", "hit.wav"};
    file.delays = {2.5f, 8.0f};
    return file;
}

TEST_F(ActTest, EveryVersionReadsWhatItHolds) {
    WriteSister();
    // The list covers the versions at which the record layout grows. Event names and ids start at
    // 0x201, delays at 0x202, attach points at 0x203, a separate vertical scale at 0x204 and the
    // image size at 0x205.
    for (uint16_t v : {0x100, 0x101, 0x200, 0x201, 0x202, 0x203, 0x204, 0x205}) {
        SCOPED_TRACE(v);
        // Removes the sister fetched by the previous version, or the cache check below would pass
        // for a version that never asked for it.
        mgr.UnloadAll();
        CActRes act;
        ASSERT_TRUE(LoadBytes(act, BuildAct(SampleAct(v))));
        EXPECT_EQ(act.version, v);
        ASSERT_EQ(act.GetActionCount(), 2);
        ASSERT_EQ(act.actions[0].size(), 2u);
        EXPECT_TRUE(act.actions[1].empty());
        EXPECT_EQ(act.maxClipCount, 2);
        const CActMotion& m = act.actions[0][0];
        EXPECT_EQ(m.range1[3], 4);
        EXPECT_EQ(m.range2[0], -1);
        EXPECT_EQ(m.clipCount, 2);
        ASSERT_EQ(m.clips.size(), 2u);
        // The empty clip is never converted.
        EXPECT_EQ(m.clips[0].x, 1);
        EXPECT_EQ(m.clips[0].y, 2);
        EXPECT_EQ(m.clips[0].spriteIndex, -1);
        const CActClip& c = m.clips[1];
        EXPECT_EQ(c.flags, 1u);
        EXPECT_EQ(c.spriteType, 0);
        // Files below 0x200 hold neither colour, scale nor angle, and their positions are not
        // converted, so x and y stay 10.
        if (v < 0x200) {
            EXPECT_EQ(std::vector<uint8_t>(c.colour, c.colour + 4), (std::vector<uint8_t>{255, 255, 255, 255}));
            EXPECT_EQ(c.scaleX, 1.0f);
            EXPECT_EQ(c.scaleY, 1.0f);
            EXPECT_EQ(c.angle, 0);
            EXPECT_EQ(c.x, 10);
            EXPECT_EQ(c.y, 10);
        } else {
            EXPECT_EQ(std::vector<uint8_t>(c.colour, c.colour + 4), (std::vector<uint8_t>{10, 20, 30, 40}));
            EXPECT_EQ(c.scaleX, 2.0f);
            // Before 0x204 there is one scale for both directions, so the vertical scale repeats
            // the 2.0 of the horizontal one.
            EXPECT_EQ(c.scaleY, v >= 0x204 ? 0.5f : 2.0f);
            EXPECT_EQ(c.angle, 33);
            // (10 - 3 x 2) / 2 = 2; (10 - 2 x 0.5) / 0.5 = 18, or (10 - 2 x 2) / 2 = 3 with one scale.
            EXPECT_EQ(c.x, 2);
            EXPECT_EQ(c.y, v >= 0x204 ? 18 : 3);
        }
        // Only these versions need the sister. A 0x205 file gives the same positions from its own
        // width and height, which shows that both ways of getting the size agree.
        EXPECT_EQ(SisterCached(), v >= 0x200 && v <= 0x204);
        EXPECT_EQ(m.eventId, v <= 0x200 ? -1 : 0);
        EXPECT_EQ(m.attachCount, v >= 0x203 ? 1 : 0);
        ASSERT_EQ(m.attachPoints.size(), v >= 0x203 ? 1u : 0u);
        if (v >= 0x203) {
            EXPECT_EQ(m.attachPoints[0].x, 4);
            EXPECT_EQ(m.attachPoints[0].y, 5);
            EXPECT_EQ(m.attachPoints[0].attribute, 6);
        }
        const std::vector<std::string> names = {"atk", "hit.wav"};
        EXPECT_EQ(act.eventNames, v >= 0x201 ? names : std::vector<std::string>{});
        // Without delays in the file every action gets 4, so the list has the length of the action
        // list in any version.
        EXPECT_EQ(act.delays, v >= 0x202 ? (std::vector<float>{2.5f, 8.0f}) : (std::vector<float>{4.0f, 4.0f}));
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(ActTest, AnchorConversionTable) {
    struct Case {
        const char* what;
        int32_t x;
        uint32_t w;
        float scale;
        int32_t expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The result is (x - half x scale) / scale, with half the size rounded up and the quotient cut
    // toward zero: 1, 4, 2.0 gives (1 - 4) / 2 = -1.5, hence -1. A result that does not fit an
    // int32 leaves the value as read. For the huge width the half is 2147483648; a 32-bit sum that
    // wrapped to 0 would answer 10 instead.
    const Case cases[] = {
        {"odd width", 10, 5, 1.0f, 7},
        {"even width scaled", 10, 4, 2.0f, 3},
        {"truncated toward zero", 1, 4, 2.0f, -1},
        {"negative", -3, 5, 1.0f, -6},
        {"zero width", 9, 0, 1.0f, 9},
        {"scale 0 stays as read", 10, 5, 0.0f, 10},
        {"NaN scale stays as read", 10, 5, nan, 10},
        {"out of range stays as read", 10, 5, 1e-30f, 10},
        {"huge width", 10, 0xFFFFFFFF, 1.0f, std::numeric_limits<int32_t>::min()},
    };
    for (const Case& c : cases) {
        ActFile file;
        ActMotionSpec motion;
        ActClipSpec clip;
        clip.spriteIndex = 0;
        // Both axes get the same input, so one expected value checks that x and y follow the same
        // rule.
        clip.x = clip.y = c.x;
        clip.width = clip.height = c.w;
        clip.scaleX = clip.scaleY = c.scale;
        motion.clips = {clip};
        file.actions = {{motion}};
        CActRes act;
        ASSERT_TRUE(LoadBytes(act, BuildAct(file))) << c.what;
        EXPECT_EQ(act.actions[0][0].clips[0].x, c.expected) << c.what;
        EXPECT_EQ(act.actions[0][0].clips[0].y, c.expected) << c.what;
    }
    // No sister file exists in this test, so the sizes can only have come from the clips.
    EXPECT_FALSE(SisterCached());
}

TEST_F(ActTest, SisterSpriteGivesTheFullImageSize) {
    ActFile file = SampleAct(0x203);
    file.actions[0][0].clips[1].scaleX = 1.0f;
    // A halved sister image keeps 2 x 2 of 5 x 4 and counts as 4 x 4.
    WriteSister();
    // The mode has to be set before the load, because the sister is fetched and halved while the
    // act is being read.
    tal::ApplySpriteMode(0);
    CActRes act;
    ASSERT_TRUE(LoadBytes(act, BuildAct(file)));
    // Half of the doubled width 4 is 2, so x becomes 10 - 2 = 8. The full width of 5 would give 10
    // - 3 = 7.
    EXPECT_EQ(act.actions[0][0].clips[1].x, 8);
    EXPECT_TRUE(SisterCached());
}

TEST_F(ActTest, ClipsWithoutSisterImageStayAsRead) {
    ActFile file = SampleAct(0x203);
    file.actions[0][0].clips[1].scaleX = 1.0f;
    // wrongType copies the clip before wrongIndex is changed below, so it keeps image number 0 and
    // differs only in its type.
    ActClipSpec wrongIndex = file.actions[0][0].clips[1], wrongType = wrongIndex;
    wrongIndex.spriteIndex = 99;
    wrongType.spriteType = 7;
    file.actions[0][0].clips.push_back(wrongIndex);
    file.actions[0][0].clips.push_back(wrongType);
    file.actions[0][0].eventId = 50;
    // No sister file: one failed load, reported once; positions as read.
    CActRes act;
    ASSERT_TRUE(LoadBytes(act, BuildAct(file)));
    for (int i = 1; i < 4; ++i) EXPECT_EQ(act.actions[0][0].clips[i].x, 10) << i;
    // The id 50 was read although the file has just two names; it is the lookup that answers with
    // an empty name.
    EXPECT_EQ(act.GetEventName(act.actions[0][0].eventId), "");
    // Three clips ask for the missing sprite, but its name is remembered as failed after the first
    // attempt, so the message appears once.
    EXPECT_EQ(std::count(chat.begin(), chat.end(), "Resource File Loading fail"), 1);
    // With the sister present only the clip of a real image moves (a failed
    // name is tried again after the idle time or a purge of its type).
    WriteSister();
    CResMgr::GetInstance().PurgeExt("spr");
    CActRes again;
    ASSERT_TRUE(LoadBytes(again, BuildAct(file)));
    // Width 5 gives 10 - 3 = 7. Image 99 and type 7 match no image of the sister, so those two
    // clips keep 10.
    EXPECT_EQ(again.actions[0][0].clips[1].x, 7);
    EXPECT_EQ(again.actions[0][0].clips[2].x, 10);
    EXPECT_EQ(again.actions[0][0].clips[3].x, 10);
}

TEST_F(ActTest, EmptyClipsFetchNoSprite) {
    WriteSister();
    ActFile file = SampleAct(0x203);
    // Only clips without an image remain. The sister exists on disk, so its absence from the cache
    // means that it was never asked for.
    file.actions[0][0].clips.pop_back();
    CActRes act;
    ASSERT_TRUE(LoadBytes(act, BuildAct(file)));
    EXPECT_FALSE(SisterCached());
}

TEST_F(ActTest, MoreThanAThousandClipsKeepAThousandAndStayInStep) {
    for (uint16_t v : {0x100, 0x204, 0x205}) {
        ActFile file;
        file.version = v;
        // The clips past the first thousand are dropped but still have to be read over at their
        // full size. The marker in the following motion would not come out as 77 if the reader
        // stopped early.
        ActMotionSpec big, next;
        for (int i = 0; i < 1200; ++i) {
            ActClipSpec clip;
            clip.x = i;
            big.clips.push_back(clip);
        }
        ActClipSpec marker;
        marker.x = 77;
        next.clips = {marker};
        file.actions = {{big, next}};
        CActRes act;
        ASSERT_TRUE(LoadBytes(act, BuildAct(file))) << v;
        const CActMotion& m = act.actions[0][0];
        // clipCount and maxClipCount keep the declared 1200 while only 1000 clips are stored, so
        // code walking up to clipCount must use GetClip, which answers the shared default past the
        // end, and not index clips itself.
        EXPECT_EQ(m.clipCount, 1200);
        EXPECT_EQ(m.clips.size(), 1000u);
        EXPECT_EQ(act.maxClipCount, 1200);
        EXPECT_EQ(m.GetClip(999)->x, 999);
        EXPECT_EQ(m.GetClip(1000), &CActRes::DefaultClip());
        EXPECT_EQ(m.GetClip(1199), &CActRes::DefaultClip());
        EXPECT_EQ(m.GetClip(-1), &CActRes::DefaultClip());
        EXPECT_EQ(act.actions[0][1].clips[0].x, 77) << v;
    }
}

TEST_F(ActTest, LookupsNeverFail) {
    ActFile file = SampleAct(0x205);
    file.actions[0].resize(8, file.actions[0][1]);
    CActRes act;
    ASSERT_TRUE(LoadBytes(act, BuildAct(file)));
    EXPECT_EQ(act.GetMotionCount(0), 8);
    // An action that is empty or does not exist reports one motion, and GetMotion then hands out
    // the shared empty one, so callers can step through motions without a special case for zero.
    EXPECT_EQ(act.GetMotionCount(1), 1);
    EXPECT_EQ(act.GetMotionCount(-1), 1);
    EXPECT_EQ(act.GetMotion(1, 0), &CActRes::EmptyMotion());
    EXPECT_EQ(act.GetMotion(5, 0), &CActRes::EmptyMotion());
    // A wrong motion number in an action that has motions falls back to its first motion; the
    // shared empty motion is only for actions without any.
    EXPECT_EQ(act.GetMotion(0, 99), &act.actions[0][0]);
    EXPECT_EQ(act.GetMotion(0, -1), &act.actions[0][0]);
    EXPECT_EQ(act.GetMotion(0, 3), &act.actions[0][3]);
    EXPECT_EQ(act.GetAction(2), &CActRes::EmptyAction());
    EXPECT_EQ(act.GetAction(-1), &CActRes::EmptyAction());
    EXPECT_EQ(act.GetDelay(0), 2.5f);
    EXPECT_EQ(act.GetDelay(2), 4.0f);
    EXPECT_EQ(act.GetDelay(-1), 4.0f);
    EXPECT_EQ(act.GetEventName(1), "hit.wav");
    EXPECT_EQ(act.GetEventName(2), "");
    EXPECT_EQ(act.GetEventName(-1), "");

    const CActMotion& empty = CActRes::EmptyMotion();
    EXPECT_EQ(empty.clipCount, 0);
    // The shared empty motion has event id 0, unlike a motion set up by SetClipCount, which starts
    // at -1.
    EXPECT_EQ(empty.eventId, 0);
    EXPECT_TRUE(empty.clips.empty());
    const CActClip& d = CActRes::DefaultClip();
    EXPECT_EQ(d.spriteIndex, -1);
    EXPECT_EQ(d.colour[3], 255);
    EXPECT_EQ(d.scaleX, 1.0f);
    EXPECT_EQ(d.spriteType, 0);
}

TEST_F(ActTest, BuildingStepsAndReset) {
    CActRes act;
    act.SetActionCount(2);
    act.delays[0] = 1.5f;
    act.maxClipCount = 9;
    act.eventNames = {"atk"};
    // Growing the list keeps the delays already set and fills the new ones with 4, but it drops
    // the event names, so names have to be filled in after the action count.
    act.SetActionCount(3);
    EXPECT_EQ(act.delays, (std::vector<float>{1.5f, 4.0f, 4.0f}));
    EXPECT_TRUE(act.eventNames.empty());
    act.actions[0].resize(1);
    act.actions[0][0].attachPoints.resize(2);
    act.actions[0][0].attachCount = 2;
    // Setting the clip count starts the motion afresh: the event id goes to -1 and the attach
    // points vanish, so it has to come before those are filled. The stored clips stop at 1000 here
    // too.
    act.actions[0][0].SetClipCount(1500);
    EXPECT_EQ(act.actions[0][0].eventId, -1);
    EXPECT_EQ(act.actions[0][0].clipCount, 1500);
    EXPECT_EQ(act.actions[0][0].clips.size(), 1000u);
    EXPECT_TRUE(act.actions[0][0].attachPoints.empty());
    EXPECT_EQ(act.actions[0][0].attachCount, 0);
    act.Reset();
    // Reset empties the actions but leaves the delays and maxClipCount, so neither tells whether
    // the object holds anything.
    EXPECT_TRUE(act.actions.empty());
    EXPECT_EQ(act.delays.size(), 3u);
    EXPECT_EQ(act.maxClipCount, 9);
}

TEST_F(ActTest, EventNamesAreCutAtTheirField) {
    ActFile file = SampleAct(0x201);
    // A name field has 40 bytes, so a name of 40 characters fills it with no terminating zero. The
    // reader has to stop at the end of the field and not run on into the next name.
    file.events = {std::string(39, 'a'), std::string(40, 'b'), ""};
    CActRes act;
    ASSERT_TRUE(LoadBytes(act, BuildAct(file)));
    EXPECT_EQ(act.eventNames, (std::vector<std::string>{std::string(39, 'a'), std::string(40, 'b'), ""}));
}

TEST_F(ActTest, RefusalsShowTheirMessages) {
    CActRes act;
    EXPECT_FALSE(act.Load("sprite\\none.act"));
    EXPECT_EQ(boxes, (std::vector<std::string>{"Cannot find File : sprite\\none.act"}));
    boxes.clear();
    // The 16 bytes make up a complete header with version 0x200, so the second signature letter is
    // the only reason to refuse it. This refusal shows two boxes, the message and then the file
    // name.
    EXPECT_FALSE(LoadBytes(act, Bytes{'A', 'D', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(boxes, (std::vector<std::string>{"Illegal file format", "sprite\\t.act"}));
    boxes.clear();
    EXPECT_FALSE(LoadBytes(act, BuildAct(SampleAct(0x206))));
    EXPECT_EQ(boxes, (std::vector<std::string>{"Unsupported Version. Content may be corrupted"}));
}

// Damaged files: refused with a log line (no box), or read with the Part's
// fallbacks; never a read outside the file and no allocation beyond it.
TEST_F(ActTest, DamagedFilesTable) {
    const Bytes good = BuildAct(SampleAct(0x205));
    auto patched = [&good](size_t at, uint32_t v) {
        Bytes b = good;
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
        return b;
    };
    // Offsets in the sample: 16 motion count, 52 clip count, 148 attach
    // count (after 2 clips of 44 bytes and the event id).
    const size_t motionCount = 16, clipCount = 20 + 32, attachCount = clipCount + 4 + 88 + 4;
    // The action count is the 16-bit value behind the version, so this claims 65535 actions.
    Bytes manyActions = good;
    manyActions[4] = manyActions[5] = 0xFF;
    struct Case {
        const char* what;
        Bytes bytes;
        bool loads;
    };
    // The event count is found from the end: two delays take 8 bytes, and the count with two
    // 40-byte names takes 84. Declaring one clip instead of two makes the reader take the second
    // clip for what follows the clips, and the load fails from there.
    const Case cases[] = {
        {"empty file", {}, false},
        {"header cut in the reserved bytes", Bytes(good.begin(), good.begin() + 10), false},
        {"action count beyond the file", manyActions, false},
        {"motion count beyond the file", patched(motionCount, 0xFFFFFFFF), false},
        {"clip count beyond the file", patched(clipCount, 0x7FFFFFFF), false},
        {"clip count negative", patched(clipCount, 0x80000000), false},
        {"attach count beyond the file", patched(attachCount, 0xFFFFFFFF), false},
        {"event count beyond the file", patched(good.size() - 8 - 84, 0x10000000), false},
        {"fewer clips declared", patched(clipCount, 1), false},
        {"trailing bytes ignored", [&good] { Bytes b = good; b.resize(b.size() + 7, 0xEE); return b; }(), true},
    };
    for (const Case& c : cases) {
        CActRes act;
        EXPECT_EQ(LoadBytes(act, c.bytes), c.loads) << c.what;
        // The file layer cannot open an empty file: "Cannot find File".
        if (c.bytes.empty()) boxes.clear();
        if (!c.loads) {
            EXPECT_TRUE(act.actions.empty()) << c.what;
        }
    }
    // This check stands before the loop below because very short cuts, which lack even the
    // signature, are allowed to show boxes.
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(logLines.empty());

    // Every cut of a good file of each version is refused.
    WriteSister();
    for (uint16_t v : {0x100, 0x200, 0x201, 0x202, 0x203, 0x204, 0x205}) {
        const Bytes whole = BuildAct(SampleAct(v));
        for (size_t cut = 0; cut < whole.size(); ++cut) {
            CActRes act;
            EXPECT_FALSE(LoadBytes(act, Bytes(whole.begin(), whole.begin() + cut))) << v << " cut " << cut;
        }
    }
}

// Seeded byte damage of good files of every version: the reader refuses or
// loads, never reads outside the file (run under ASan and UBSan).
TEST_F(ActTest, RandomDamageStaysInBounds) {
    WriteSister();
    // The fixed seed makes the same damage come back on every run, so a failure can be repeated.
    std::mt19937 rng(5);
    for (uint16_t v : {0x100, 0x200, 0x201, 0x202, 0x203, 0x204, 0x205}) {
        const Bytes good = BuildAct(SampleAct(v));
        for (int n = 0; n < 60; ++n) {
            Bytes bad = good;
            // Changes one to four bytes, at offset 4 or later. The signature and version stay
            // intact, so the damage reaches the counts and records instead of being refused at the
            // door.
            for (int k = 1 + static_cast<int>(rng() % 4); k > 0; --k) bad[4 + rng() % (bad.size() - 4)] = uint8_t(rng());
            CActRes act;
            if (!LoadBytes(act, bad)) continue;
            for (int a = 0; a < act.GetActionCount(); ++a)
                for (int m = 0; m < act.GetMotionCount(a); ++m) {
                    const CActMotion* motion = act.GetMotion(a, m);
                    // The clips kept are the declared ones, at most 1,000;
                    // a clip number past them answers the shared default.
                    const size_t kept = static_cast<size_t>(std::clamp(motion->clipCount, 0, CActMotion::kMaxClips));
                    ASSERT_EQ(motion->clips.size(), kept);
                    EXPECT_LE(motion->clipCount, act.maxClipCount);
                    // Runs from one before the first clip to one past the last kept, so both edges
                    // of the lookup are tried on every motion.
                    for (int c = -1; c <= static_cast<int>(kept); ++c) {
                        const CActClip* expected = c >= 0 && c < static_cast<int>(kept)
                                                       ? &motion->clips[static_cast<size_t>(c)]
                                                       : &CActRes::DefaultClip();
                        EXPECT_EQ(motion->GetClip(c), expected) << c;
                    }
                    // A negative attach count is taken as none.
                    EXPECT_EQ(motion->attachPoints.size(), static_cast<size_t>(std::max(motion->attachCount, 0)));
                    const std::string& event = act.GetEventName(motion->eventId);
                    if (motion->eventId < 0 || static_cast<size_t>(motion->eventId) >= act.eventNames.size()) {
                        EXPECT_TRUE(event.empty());
                    } else {
                        // Compares addresses: the lookup must answer with the stored name itself,
                        // not with another string of equal text.
                        EXPECT_EQ(&event, &act.eventNames[static_cast<size_t>(motion->eventId)]);
                    }
                }
        }
    }
}

TEST_F(ActTest, ThroughTheResourceManager) {
    WriteSister();
    dir.Write("data/sprite/t.act", BuildAct(SampleAct(0x204)));
    // The upper-case name without a folder must lead to sprite\t.act, and the next request by full
    // path must return the same cached object. The manager owns it, and TearDown unloads it.
    auto* act = dynamic_cast<CActRes*>(mgr.Get("T.ACT"));
    ASSERT_NE(act, nullptr);
    EXPECT_EQ(act, mgr.Get("sprite\\t.act"));
    // The conversion also happens when loading through the manager, which fetches the sister while
    // the act is still loading: (10 - 3 x 2) / 2 = 2.
    EXPECT_EQ(act->actions[0][0].clips[1].x, 2);
    EXPECT_TRUE(SisterCached());
}

}  // namespace
