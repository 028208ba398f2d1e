/*
 * Writes small layer tables to disk, loads them through CImfRes, and checks its counts, lookups
 * and refusals. BuildImf turns a description into file bytes, LoadBytes stores them under data/
 * and loads them by name, and the tests then question the resulting object. Damaged files start
 * from the same valid bytes with one integer overwritten or the end cut off. The expected numbers
 * depend on the shape of SampleImf: layer 0 has actions of 1 and 3 frames, layer 1 has two actions
 * of 2 frames each.
 */
#include "resource/CImfRes.h"

#include "ImfWriter.h"
#include "resource/CResMgr.h"
#include "resource/ResourceFacts.h"
#include "support/NoticeCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using tal::tools::ImfFile;

// Overwrites four bytes in little-endian order. The value becomes unsigned before the shift, so -1
// gives four bytes of 0xFF. The at() call throws if the offset lies outside the buffer, so a wrong
// offset can't pass unnoticed.
void PutI32(Bytes& bytes, size_t at, int32_t v) {
    for (size_t i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

class ImfTest : public ::testing::Test {
protected:
    bool LoadBytes(CImfRes& imf, const Bytes& bytes, const std::string& name) {
        // The file goes under data/, but Load gets the bare name, so the lookup has to find the
        // data folder by itself.
        dir.Write("data/" + name, bytes);
        return imf.Load(name.c_str());
    }

    tal::test::TempDir dir{true};
    tal::test::NoticeCapture notices;
};

TEST_F(ImfTest, TablesAndLookups) {
    CImfRes imf;
    ASSERT_TRUE(LoadBytes(imf, tal::tools::BuildImf(tal::tools::SampleImf()), "s.imf"));
    EXPECT_EQ(imf.GetLayerCount(), 2);
    EXPECT_EQ(imf.GetActionCount(0), 2);
    EXPECT_EQ(imf.GetFrameCount(0, 1), 3);
    EXPECT_EQ(imf.GetMaxFrameCount(0), 3);
    EXPECT_EQ(imf.GetMaxFrameCount(1), 2);
    EXPECT_EQ(imf.actionCount[1], 2);
    EXPECT_EQ(imf.frameCount[0][1], 3);
    EXPECT_EQ(imf.frameCount[1][0], 2);
    EXPECT_EQ(imf.GetPriority(0, 1, 1), 1);
    int x = 0, y = 0;
    // These offsets also matter further down: x and y go into the first outside case as 13 and 14,
    // so the zeros expected there must have been written by GetOffset.
    imf.GetOffset(1, 1, 1, x, y);
    EXPECT_EQ(x, 13);
    EXPECT_EQ(y, 14);

    // Lookups outside the lists answer without reading there.
    struct Case {
        int layer, action, frame, priority;
    };
    // Each row breaks one index: a layer of 2 where there are two, an action of 2 where there are
    // two, frame 1 of a one-frame action, frame 2 of a two-frame action, and negative layers and
    // actions.
    const Case outside[] = {{2, 0, 0, -1}, {-1, 0, 0, -1}, {0, 2, 0, -1}, {0, -1, 0, -1}, {0, 0, 1, -1}, {1, 1, 2, -1}};
    for (const Case& c : outside) {
        SCOPED_TRACE(std::to_string(c.layer) + "," + std::to_string(c.action) + "," + std::to_string(c.frame));
        EXPECT_EQ(imf.GetPriority(c.layer, c.action, c.frame), c.priority);
        imf.GetOffset(c.layer, c.action, c.frame, x, y);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
    }
    EXPECT_EQ(imf.GetActionCount(7), 0);
    // Action 104 is one past the last table entry, which is 103.
    EXPECT_EQ(imf.GetFrameCount(0, 104), 0);
    EXPECT_EQ(imf.GetMaxFrameCount(-3), 0);
}

TEST_F(ImfTest, LayerWithPriority) {
    CImfRes imf;
    ASSERT_TRUE(LoadBytes(imf, tal::tools::BuildImf(tal::tools::SampleImf()), "s.imf"));
    // The priority does double duty: it also picks the layer whose counts bound the action and
    // frame. For priority 1, action 1, frame 2, layer 0 does have the frame, but layer 1 has only
    // two, so the answer is -1.
    struct Case {
        int priority, action, frame, layer;
    };
    const Case cases[] = {
        {1, 1, 0, 1},     // priorities 0 and 1 at (1, 0): the second layer
        {0, 1, 0, 0},     // the first layer that matches
        {1, 1, 1, 0},
        {0, 1, 2, 0},     // frame 2 exists in layer 0 only; the bounds come from layer 0 (priority 0)
        {1, 1, 2, -1},    // layer 1's action 1 has two frames
        {1, 0, 1, -1},    // layer 0's action 0 has no frame 1: passed over, not read
        {15, 0, 0, -1},   // not a layer number
        {-1, 0, 0, -1},
        {0, 2, 0, -1},    // beyond layer 0's actions
        {0, 0, 1, -1},    // beyond frames of layer 0, action 0
        {2, 0, 0, -1},    // no third layer: its counts are 0
        {5, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.priority) + "," + std::to_string(c.action) + "," + std::to_string(c.frame));
        EXPECT_EQ(imf.GetLayerWithPriority(c.priority, c.action, c.frame), c.layer);
    }
}

TEST_F(ImfTest, VersionsAndLayerCounts) {
    struct Case {
        float version;
        int layers;  // -1 writes the highest layer number -1
        bool loads;
    };
    const Case cases[] = {{1.0f, 2, false}, {1.01f, 2, true}, {1.1f, 2, true}, {1.01f, 0, true},
                          {1.01f, 1, true}, {-2.0f, 2, false}, {1.01f, 15, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + "/" + std::to_string(c.layers));
        ImfFile f;
        f.version = c.version;
        // Gives each layer one action with one frame, so only the version and the number of layers
        // differ between cases.
        f.layers.resize(static_cast<size_t>(c.layers), {{{0, 0, 0}}});
        CImfRes imf;
        EXPECT_EQ(LoadBytes(imf, tal::tools::BuildImf(f), "v.imf"), c.loads);
        // A refused file and a valid file with no layers both report 0, so the result of the load
        // is what tells them apart.
        EXPECT_EQ(imf.GetLayerCount(), c.loads ? c.layers : 0);
    }
    EXPECT_TRUE(notices.boxes.empty());  // refusals show no box
    CImfRes imf;
    // Tried after the box check, so that check says nothing about what a missing file reports.
    EXPECT_FALSE(imf.Load("imf\\none.imf"));
}

TEST_F(ImfTest, DamagedInput) {
    const Bytes valid = tal::tools::BuildImf(tal::tools::SampleImf());
    // Sample layout: header 12; layer 0 action count at 12, action 0 frame count at 16.
    struct Damage {
        const char* name;
        std::function<void(Bytes&)> apply;
    };
    // The file stores the highest layer number, not the count: 15 at offset 8 means 16 layers, one
    // over the 15 that load, and 2 means three layers where the data holds two. An action count of
    // 100 fits the table of 104 but not the file.
    const Damage cases[] = {
        {"layers16", [](Bytes& b) { PutI32(b, 8, 15); }},
        {"layersHuge", [](Bytes& b) { PutI32(b, 8, 0x7FFFFFFF); }},
        {"layersBeyondFile", [](Bytes& b) { PutI32(b, 8, 2); }},
        {"actions105", [](Bytes& b) { PutI32(b, 12, 105); }},
        {"actionsNegative", [](Bytes& b) { PutI32(b, 12, -1); }},
        {"actionsBeyondFile", [](Bytes& b) { PutI32(b, 12, 100); }},
        {"framesHuge", [](Bytes& b) { PutI32(b, 16, 0x7FFFFFFF); }},
        {"framesNegative", [](Bytes& b) { PutI32(b, 16, -2); }},
        {"nanVersion", [](Bytes& b) { PutI32(b, 0, 0x7FC00000); }},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = valid;
        c.apply(bytes);
        // Emptied for each case, so the size check below counts the notices of one load only.
        notices.log.clear();
        CImfRes imf;
        EXPECT_FALSE(LoadBytes(imf, bytes, std::string(c.name) + ".imf"));
        EXPECT_EQ(notices.log.size(), 1u);
        EXPECT_EQ(imf.GetLayerCount(), 0);
        // A refused load must leave no partial counts behind, since lookups take their bounds from
        // them.
        EXPECT_EQ(imf.actionCount[0], 0);
        EXPECT_EQ(imf.GetLayerWithPriority(0, 0, 0), -1);
    }
    // 104 actions fill the table exactly.
    ImfFile wide;
    wide.layers.resize(1);
    wide.layers[0].resize(104, {{3, 0, 0}});
    CImfRes imf;
    ASSERT_TRUE(LoadBytes(imf, tal::tools::BuildImf(wide), "wide.imf"));
    EXPECT_EQ(imf.frameCount[0][103], 1);
    // Tries each shorter length, from an empty file to one byte missing. None may load, so the
    // reader has to notice a shortage at any point in the data.
    for (size_t cut = 0; cut < valid.size(); ++cut) {
        CImfRes part;
        EXPECT_FALSE(LoadBytes(part, Bytes(valid.begin(), valid.begin() + static_cast<ptrdiff_t>(cut)), "cut.imf"))
            << cut;
    }
}

TEST_F(ImfTest, ResourceManagerCreatesTablesByExtension) {
    dir.Write("data/imf/human_1.imf", tal::tools::BuildImf(tal::tools::SampleImf()));
    CResMgr& resources = CResMgr::GetInstance();
    auto* imf = dynamic_cast<CImfRes*>(resources.Get("Human_1.imf"));
    ASSERT_NE(imf, nullptr);
    // The totals follow from the sample: 2 + 2 actions, and 1 + 3 + 2 + 2 = 8 frames.
    EXPECT_EQ(tal::DescribeResource(*imf), "layer order v1.01 layers=2 actions=4 frames=8");
    // Clone gives an empty object of the same type, not a copy of the tables, and the caller owns
    // it.
    std::unique_ptr<CRes> clone(imf->Clone());
    EXPECT_EQ(static_cast<CImfRes&>(*clone).GetLayerCount(), 0);
    // The manager outlives this test, so its cached table must go before the temporary folder
    // does. The imf pointer is no longer valid after this.
    resources.UnloadAll();
}

}  // namespace
