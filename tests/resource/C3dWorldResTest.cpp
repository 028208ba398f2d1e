/*
 * Checks the reader of .rsw world files by building files in memory, writing them to a temporary
 * data folder and loading them back. Sample gives a file description with known values, BuildRsw
 * turns it into the bytes of the chosen version, and LoadBytes stores and loads those bytes, so
 * expected values trace back to the ones set in Sample. Tests change the description before
 * building, or patch the bytes afterwards. Messages and log lines gather in the fixture for a
 * whole test, so a check on exact messages has to clear them first.
 */
#include "resource/C3dWorldRes.h"

#include "RswWriter.h"
#include "resource/CResMgr.h"
#include "resource/ResourceFacts.h"
#include "support/NoticeCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using namespace tal::tools;

// LoadBytes overwrites the same t.rsw on every call, so a test can run a whole table of files
// through it. The short names boxes and logLines are references into notices, which has to stay
// declared above them because members are initialised in order of declaration.
class WorldResTest : public ::testing::Test {
protected:
    bool LoadBytes(C3dWorldRes& world, const Bytes& bytes) {
        dir.Write("data/t.rsw", bytes);
        return world.Load("t.rsw");
    }

    tal::test::TempDir dir{true};
    tal::test::NoticeCapture notices;
    std::vector<std::string>& boxes = notices.boxes;
    std::vector<std::string>& logLines = notices.log;
};

// Every field away from its default, one object of each type 1 to 4, and a
// quadtree whose values count up in file order.
RswFile Sample(uint8_t major, uint8_t minor) {
    // The description is filled the same way for every version, even where the file of that
    // version does not hold a field. This lets the version test tell reading from defaulting: the
    // light longitude comes back as 30 from version 1.5 on and as 45 before it.
    RswFile f;
    f.major = major;
    f.minor = minor;
    f.renderFlag = 7;
    f.mapName = "map";
    f.groundFile = "t.gnd";
    f.attrFile = "t.gat";
    f.sourceFile = "t.src";
    f.waterLevel = 12.5f;
    f.waterType = 3;
    f.waveHeight = 0.25f;
    f.waveSpeed = 6.0f;
    f.wavePitch = 30.0f;
    f.waterAnimSpeed = 9;
    f.lightLongitude = 30;
    f.lightLatitude = 60;
    f.diffuse[0] = 0.9f, f.diffuse[1] = 0.8f, f.diffuse[2] = 0.7f;
    f.ambient[0] = 0.1f, f.ambient[1] = 0.2f, f.ambient[2] = 0.4f;
    f.extra = 0xDEADBEEF;
    f.groundTop = -10, f.groundBottom = 11, f.groundLeft = -12, f.groundRight = 13;

    RswObjectSpec model;
    model.type = 1;
    model.model.name = "tree";
    model.model.modelFile = "tree.rsm";
    model.model.nodeName = "trunk";
    for (int i = 0; i < 3; ++i) {
        model.model.position[i] = 1.0f + static_cast<float>(i);
        model.model.rotation[i] = 10.0f + static_cast<float>(i);
        model.model.scale[i] = 0.5f + static_cast<float>(i);
    }
    model.model.animType = 2;
    model.model.animSpeed = 0.5f;
    model.model.blockType = 4;
    // A type 2 record yields nothing in the loaded world, but its bytes still have to be stepped
    // over exactly, or the sound after it would be read from the wrong place.
    RswObjectSpec passed;
    passed.type = 2;
    passed.filler = 0xFF;
    RswObjectSpec sound;
    sound.type = 3;
    sound.sound.name = "wind";
    sound.sound.waveFile = "wind.wav";
    sound.sound.position[0] = -1.0f, sound.sound.position[1] = -2.0f, sound.sound.position[2] = -3.0f;
    sound.sound.volume = 0.75f;
    sound.sound.width = 20;
    sound.sound.height = 30;
    sound.sound.range = 150.0f;
    sound.sound.cycle = 8.0f;
    RswObjectSpec effect;
    effect.type = 4;
    effect.effect.name = "fire";
    effect.effect.position[0] = 5.0f, effect.effect.position[1] = 6.0f, effect.effect.position[2] = 7.0f;
    effect.effect.effectId = 45;
    effect.effect.emitSpeed = 2.5f;
    effect.effect.params[0] = 1.0f, effect.effect.params[1] = 2.0f, effect.effect.params[2] = 3.0f,
    effect.effect.params[3] = 4.0f;
    // Tests rely on this order when they cut or index the list: 0 is a model, 2 is the sound, and
    // the first four hold one object of each type. The repeated records after the effect show that
    // reading stays in step to the end.
    f.objects = {model, passed, sound, effect, passed, model};

    // The tree test finds 1365 nodes of 12 floats, so the values run from 0 to 16379. A float
    // holds whole numbers of that size exactly, which allows comparison with plain equality.
    for (size_t i = 0; i < kRswQuadTreeNodes * kRswQuadTreeFloats; ++i) f.quadTree.push_back(static_cast<float>(i));
    return f;
}

// The conditional fields of each version, read or defaulted.
TEST_F(WorldResTest, VersionsReadTheirFields) {
    // Each flag says whether the field comes from the file (true) or keeps the reader's default
    // (false). The flags follow the order in which versions gained fields, except that modelHead
    // already starts at 1.3.
    struct Case {
        uint8_t major, minor;
        bool attr, waterLevel, water, waterAnim, light, extent, modelHead, cycle, quadTree, renderFlag;
    };
    const Case cases[] = {
        {0, 9, false, false, false, false, false, false, false, false, false, false},
        {1, 2, false, false, false, false, false, false, false, false, false, false},
        {1, 3, false, true, false, false, false, false, true, false, false, false},
        {1, 4, true, true, false, false, false, false, true, false, false, false},
        {1, 5, true, true, false, false, true, false, true, false, false, false},
        {1, 6, true, true, false, false, true, true, true, false, false, false},
        {1, 7, true, true, false, false, true, true, true, false, false, false},
        {1, 8, true, true, true, false, true, true, true, false, false, false},
        {1, 9, true, true, true, true, true, true, true, false, false, false},
        {2, 0, true, true, true, true, true, true, true, true, false, false},
        {2, 1, true, true, true, true, true, true, true, true, true, false},
        {2, 2, true, true, true, true, true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
        C3dWorldRes w;
        ASSERT_TRUE(LoadBytes(w, BuildRsw(Sample(c.major, c.minor))));
        EXPECT_EQ(w.majorVersion, c.major);
        EXPECT_EQ(w.minorVersion, c.minor);
        // The second value of each choice is the default the reader must leave when the version
        // lacks the field. A change of a default in C3dWorldRes has to be repeated here.
        EXPECT_EQ(w.renderFlag, c.renderFlag ? 7 : 0);
        EXPECT_EQ(w.groundFile, "t.gnd");
        EXPECT_EQ(w.attrFile, c.attr ? "t.gat" : "");
        EXPECT_EQ(w.sourceFile, "t.src");
        EXPECT_EQ(w.waterLevel, c.waterLevel ? 12.5f : 0.0f);
        EXPECT_EQ(w.waterType, c.water ? 3 : 0);
        EXPECT_EQ(w.waveHeight, c.water ? 0.25f : 1.0f);
        EXPECT_EQ(w.waveSpeed, c.water ? 6.0f : 2.0f);
        EXPECT_EQ(w.wavePitch, c.water ? 30.0f : 50.0f);
        EXPECT_EQ(w.waterAnimSpeed, c.waterAnim ? 9 : 3);
        EXPECT_EQ(w.lightLongitude, c.light ? 30 : 45);
        EXPECT_EQ(w.lightLatitude, c.light ? 60 : 45);
        EXPECT_EQ(w.diffuse[2], c.light ? 0.7f : 1.0f);
        EXPECT_EQ(w.ambient[2], c.light ? 0.4f : 0.3f);
        EXPECT_EQ(w.groundTop, c.extent ? -10 : -500);
        EXPECT_EQ(w.groundBottom, c.extent ? 11 : 500);
        EXPECT_EQ(w.groundLeft, c.extent ? -12 : -500);
        EXPECT_EQ(w.groundRight, c.extent ? 13 : 500);

        // Two models, the passed-over records produce nothing.
        ASSERT_EQ(w.models.size(), 2u);
        // Six objects were written: two models, one sound, one effect and two type 2 records, so
        // the three lists together hold four.
        ASSERT_EQ(w.sounds.size(), 1u);
        ASSERT_EQ(w.effects.size(), 1u);
        for (const auto& m : w.models) {
            // Below 1.3 the name, animation type, animation speed and block type are missing from
            // the record, while the file name, node name and transform are there in every version.
            // If the reader took the head for granted, the later fields would come out shifted.
            EXPECT_EQ(m->name, c.modelHead ? "tree" : "");
            EXPECT_EQ(m->animType, c.modelHead ? 2 : 0);
            EXPECT_EQ(m->animSpeed, c.modelHead ? 0.5f : 1.0f);
            EXPECT_EQ(m->blockType, c.modelHead ? 4 : 0);
            EXPECT_EQ(m->modelFile, "tree.rsm");
            EXPECT_EQ(m->nodeName, "trunk");
            EXPECT_EQ(m->position[2], 3.0f);
            EXPECT_EQ(m->rotation[1], 11.0f);
            EXPECT_EQ(m->scale[0], 0.5f);
        }
        const RswSound& s = *w.sounds[0];
        EXPECT_EQ(s.name, "wind");
        EXPECT_EQ(s.waveFile, "wind.wav");
        EXPECT_EQ(s.position[1], -2.0f);
        EXPECT_EQ(s.volume, 0.75f);
        EXPECT_EQ(s.width, 20);
        EXPECT_EQ(s.height, 30);
        EXPECT_EQ(s.range, 150.0f);
        // The cycle is read only from 2.0 on; older sounds get 4. It is checked together with the
        // effect that follows, which would be misread if the sound record were taken with the
        // wrong length.
        EXPECT_EQ(s.cycle, c.cycle ? 8.0f : 4.0f);
        const RswEffect& e = *w.effects[0];
        EXPECT_EQ(e.name, "fire");
        EXPECT_EQ(e.position[2], 7.0f);
        EXPECT_EQ(e.effectId, 45);
        EXPECT_EQ(e.emitSpeed, 2.5f);
        EXPECT_EQ(e.params[3], 4.0f);
        EXPECT_EQ(w.quadTree != nullptr, c.quadTree);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WorldResTest, RefusesOtherSignaturesAndVersions) {
    struct Case {
        const char* what;
        Bytes bytes;
        const char* box;
    };
    // The fourth signature byte is changed and the rest left intact, so this version 2.2 file can
    // fail only on its signature. The three-byte file ends inside the signature and must give the
    // same message.
    Bytes wrongMagic = BuildRsw(Sample(2, 2));
    wrongMagic[3] = 'X';
    const Case cases[] = {
        {"2.3", BuildRsw(Sample(2, 3)), "C3dWorldRes :: Unsupported Version"},
        {"3.0", BuildRsw(Sample(3, 0)), "C3dWorldRes :: Unsupported Version"},
        {"wrong signature", wrongMagic, "Invalid Format"},
        {"three bytes", Bytes{'V', 'T', 'S'}, "Invalid Format"},
    };
    for (const Case& c : cases) {
        // The collector keeps messages from earlier rows, and the comparison below demands exactly
        // one message, so it is emptied for each row.
        boxes.clear();
        C3dWorldRes w;
        EXPECT_FALSE(LoadBytes(w, c.bytes)) << c.what;
        EXPECT_EQ(boxes, std::vector<std::string>{c.box}) << c.what;
    }
    // A missing file fails without a message.
    boxes.clear();
    C3dWorldRes w;
    EXPECT_FALSE(w.Load("missing.rsw"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WorldResTest, AnimSpeedOutsideItsRangeBecomesOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A speed is kept when it is above 0 and at most 100: 100 stays, 100.5 becomes 1, and even
    // 1e-6 stays. NaN fails every ordered comparison, so the range test must be written in a way
    // that sends it to 1 as well.
    const std::pair<float, float> cases[] = {{0.0f, 1.0f},  {150.0f, 1.0f},   {-2.0f, 1.0f},   {nan, 1.0f},
                                             {0.5f, 0.5f},  {100.0f, 100.0f}, {100.5f, 1.0f}, {1e-6f, 1e-6f}};
    for (const auto& [written, expected] : cases) {
        // Version 1.9 holds the animation speed; before 1.3 the written value would not be in the
        // file. Cutting the list to one object leaves just the model.
        RswFile f = Sample(1, 9);
        f.objects.resize(1);
        f.objects[0].model.animSpeed = written;
        C3dWorldRes w;
        ASSERT_TRUE(LoadBytes(w, BuildRsw(f)));
        ASSERT_EQ(w.models.size(), 1u);
        EXPECT_EQ(w.models[0]->animSpeed, expected) << written;
    }
}

TEST_F(WorldResTest, SoundNamesKeepAtMost79Characters) {
    RswFile f = Sample(2, 0);
    // Three objects keep the model, the type 2 record and the sound at index 2. The 80-character
    // name loses its last character, while the 79-character file name is the longest that comes
    // back whole.
    f.objects.resize(3);
    f.objects[2].sound.name = std::string(80, 'n');
    f.objects[2].sound.waveFile = std::string(79, 'w');
    C3dWorldRes w;
    ASSERT_TRUE(LoadBytes(w, BuildRsw(f)));
    ASSERT_EQ(w.sounds.size(), 1u);
    EXPECT_EQ(w.sounds[0]->name, std::string(79, 'n'));
    EXPECT_EQ(w.sounds[0]->waveFile, std::string(79, 'w'));
}

// The unit Y vector through X rotation by the latitude, then Y rotation by
// the longitude; published with the colours to the world's shared light.
TEST_F(WorldResTest, LightDirectionAndColours) {
    struct Case {
        int32_t longitude, latitude;
        float x, y, z;
    };
    // The two rotations give x = sin(latitude) sin(longitude), y = cos(latitude), z =
    // sin(latitude) cos(longitude). For longitude -90 and latitude 30 that is (-0.5, sqrt(0.75),
    // 0). With latitude 0 the vector points straight up whatever the longitude.
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {45, 45, 0.5f, h, 0.5f}, {0, 0, 0.0f, 1.0f, 0.0f}, {0, 90, 0.0f, 0.0f, 1.0f},
        {90, 90, 1.0f, 0.0f, 0.0f}, {180, 90, 0.0f, 0.0f, -1.0f}, {-90, 30, -0.5f, std::sqrt(0.75f), 0.0f},
    };
    for (const Case& c : cases) {
        // 1.5 is the first version whose files hold the light angles; with an older one all rows
        // would give the default direction.
        RswFile f = Sample(1, 5);
        f.lightLongitude = c.longitude;
        f.lightLatitude = c.latitude;
        C3dWorldRes w;
        ASSERT_TRUE(LoadBytes(w, BuildRsw(f)));
        const float* d = w.lightDirection;
        EXPECT_NEAR(d[0], c.x, 1e-5f) << c.longitude << "," << c.latitude;
        EXPECT_NEAR(d[1], c.y, 1e-5f) << c.longitude << "," << c.latitude;
        EXPECT_NEAR(d[2], c.z, 1e-5f) << c.longitude << "," << c.latitude;
        EXPECT_NEAR(d[0] * d[0] + d[1] * d[1] + d[2] * d[2], 1.0f, 1e-5f);
    }
    // The default light of an old file.
    C3dWorldRes old;
    // Sample sets 30 and 60 here too, but a 1.4 file does not hold them, so the direction comes
    // from the defaults 45 and 45, the same result as the first row.
    ASSERT_TRUE(LoadBytes(old, BuildRsw(Sample(1, 4))));
    EXPECT_NEAR(old.lightDirection[0], 0.5f, 1e-5f);
    EXPECT_NEAR(old.lightDirection[1], h, 1e-5f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(old.ambient[i], 0.3f);
        EXPECT_EQ(old.diffuse[i], 1.0f);
    }
    // The world loader hands the colours on to the map's light.
    C3dWorldRes lit;
    ASSERT_TRUE(LoadBytes(lit, BuildRsw(Sample(2, 2))));
    EXPECT_EQ(lit.ambient[2], 0.4f);
    EXPECT_EQ(lit.diffuse[0], 0.9f);
    EXPECT_EQ(lit.diffuse[1], 0.8f);
}

// 1,365 nodes, depth first: a node, then its four children in turn; leaves at
// depth 5.
TEST_F(WorldResTest, QuadTreeNodesInDepthFirstOrder) {
    C3dWorldRes w;
    ASSERT_TRUE(LoadBytes(w, BuildRsw(Sample(2, 1))));
    ASSERT_NE(w.quadTree, nullptr);
    // Counts the nodes met so far and so gives the file position of the next one. The root holds
    // values 0 to 11 and its first child 12 to 23; that child's subtree has 341 nodes, so the
    // root's second child is node 342 and starts at value 4104.
    size_t visited = 0;
    int leaves = 0;
    // A std::function is used so that the lambda can call itself. A failing ASSERT leaves only the
    // current call, and the node totals after the walk then show that part of the tree was not
    // visited.
    std::function<void(const CQuadTreeNodeRes&, int)> walk = [&](const CQuadTreeNodeRes& node, int depth) {
        for (size_t k = 0; k < 12; ++k) ASSERT_EQ(node.values[k], static_cast<float>(visited * 12 + k));
        ++visited;
        if (depth == CQuadTreeNodeRes::kMaxDepth) {
            ++leaves;
            for (const auto& child : node.children) EXPECT_EQ(child, nullptr);
            return;
        }
        for (const auto& child : node.children) {
            ASSERT_NE(child, nullptr);
            walk(*child, depth + 1);
        }
    };
    walk(*w.quadTree, 0);
    // Depths 0 to 5 hold 1 + 4 + 16 + 64 + 256 + 1024 = 1365 nodes, of which the last 1024 are
    // leaves.
    EXPECT_EQ(visited, 1365u);
    EXPECT_EQ(leaves, 1024);

    // Reset frees the records and the tree.
    w.Reset();
    EXPECT_EQ(w.quadTree, nullptr);
    EXPECT_TRUE(w.models.empty() && w.sounds.empty() && w.effects.empty());
}

// Damaged files: refused with a log line, never a read outside the file and
// no allocation beyond it.
TEST_F(WorldResTest, DamagedFilesTable) {
    RswFile small = Sample(2, 2);
    const Bytes good = BuildRsw(small);
    // Adds up to 243, the offset of the object count in a 2.2 file: signature, version, render
    // flag, four names of 40 bytes, water level, four water fields, water animation speed, light
    // angles with colours, the extra value and the ground extent. Any change to the header layout
    // has to be followed here.
    const size_t countAt = 4 + 2 + 1 + 40 * 4 + 4 + 16 + 4 + 32 + 4 + 16;
    // Returns a copy with four bytes replaced, lowest byte first, so good stays usable for the
    // other rows.
    auto patched = [&good](size_t at, uint32_t v) {
        Bytes b = good;
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
        return b;
    };
    RswFile unknown = Sample(2, 0);
    // The unknown record goes between known ones, so the model before it has already been read
    // when the load fails. The checks below then show that such partly read objects are dropped.
    unknown.objects.insert(unknown.objects.begin() + 1, RswObjectSpec{});
    unknown.objects[1].type = 9;
    struct Case {
        const char* what;
        Bytes bytes;
        bool loads;
    };
    // The file holds six objects, so a count of 7 makes the reader take the start of the quadtree
    // for a seventh record. The tree is the last 1365 x 48 = 65520 bytes, which is why removing
    // that many leaves none of it.
    const Case cases[] = {
        {"signature and half a version", Bytes{'V', 'T', 'S', 'W', 2}, false},
        {"header cut in the ground name", Bytes(good.begin(), good.begin() + 60), false},
        {"object count beyond the file", patched(countAt, 7000), false},
        {"absurd object count", patched(countAt, 0xFFFFFFFF), false},
        {"more objects than written", patched(countAt, 7), false},
        {"unknown object type", BuildRsw(unknown), false},
        {"quadtree cut short", Bytes(good.begin(), good.end() - 1), false},
        {"no quadtree", Bytes(good.begin(), good.end() - 1365 * 48), false},
        {"trailing bytes ignored", [&good] { Bytes b = good; b.resize(b.size() + 9, 0xEE); return b; }(), true},
    };
    for (const Case& c : cases) {
        C3dWorldRes w;
        EXPECT_EQ(LoadBytes(w, c.bytes), c.loads) << c.what;
        if (!c.loads) {
            EXPECT_TRUE(w.models.empty() && w.sounds.empty() && w.effects.empty()) << c.what;
            EXPECT_EQ(w.quadTree, nullptr) << c.what;
        }
    }
    // Damage behind a valid signature and version is reported in the log alone; message boxes are
    // kept for the signature and version refusals.
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(logLines.empty());

    // Cuts of a good file of each version with one object of each type are
    // refused: every byte of the header, every third byte of the objects
    // (so each field is cut at several offsets), the quadtree in steps.
    for (auto [major, minor] : {std::pair{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}, {2, 0},
                                {2, 1}, {2, 2}}) {
        RswFile f = Sample(static_cast<uint8_t>(major), static_cast<uint8_t>(minor));
        f.objects.resize(4);
        const Bytes whole = BuildRsw(f);
        // The same file without objects gives the length of the header. Taking the tree size off
        // both files then marks where the objects and the tree begin, without repeating the record
        // sizes here.
        RswFile bare = f;
        bare.objects.clear();
        const size_t treeSize = major == 2 && minor >= 1 ? 1365 * 48 : 0;
        const size_t objectsStart = BuildRsw(bare).size() - treeSize, treeStart = whole.size() - treeSize;
        auto next = [&](size_t cut) { return cut < objectsStart ? cut + 1 : cut < treeStart ? cut + 3 : cut + 997; };
        // Cuts start at 4 because a file ending inside the signature shows a message box, and the
        // check after the loop wants none.
        for (size_t cut = 4; cut < whole.size(); cut = next(cut)) {
            C3dWorldRes w;
            EXPECT_FALSE(LoadBytes(w, Bytes(whole.begin(), whole.begin() + static_cast<long>(cut))))
                << major << "." << minor << " cut " << cut;
        }
        C3dWorldRes w;
        // The steps of 3 and 997 can jump over the last position, so the file that lacks just its
        // final byte is tried separately.
        EXPECT_FALSE(LoadBytes(w, Bytes(whole.begin(), whole.end() - 1))) << major << "." << minor;
    }
    EXPECT_TRUE(boxes.empty());
}

// The registered "rsw" type loads through the manager (no default folder),
// and the inspection line states the facts of the file.
TEST_F(WorldResTest, ManagerLoadsAndFactsDescribe) {
    // Stored as m.rsw but asked for as M.RSW, so the manager has to find it whatever the case of
    // the letters, and the resource then carries the lower-case name.
    dir.Write("data/m.rsw", BuildRsw(Sample(2, 2)));
    CResMgr& mgr = CResMgr::GetInstance();
    auto* world = dynamic_cast<C3dWorldRes*>(mgr.Get("M.RSW"));
    ASSERT_NE(world, nullptr);
    EXPECT_STREQ(world->GetName(), "m.rsw");
    EXPECT_EQ(tal::DescribeResource(*world),
              "world v2.2 ground=t.gnd attr=t.gat models=2 sounds=1 effects=1 quadtree=1365 water=12.5/3 "
              "light=30,60 diffuse=0.9,0.8,0.7 ambient=0.1,0.2,0.4");
    // The manager is shared by the whole process and owns the world, so it is emptied here to keep
    // this file out of later tests; the pointer must not be used after this.
    mgr.UnloadAll();
}

}  // namespace
