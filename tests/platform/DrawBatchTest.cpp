/*
 * Tests how a draw batch gathers several calls into one vertex block and, where needed, one index
 * list. Each call is put in through Start when the batch is empty and Add otherwise, and Fits is
 * asked before a call joins. The tests then compare the resulting form, vertex bytes and indices
 * with lists worked out by hand. Further tests cover calls that must not join and the record of
 * whether all depths lie between 0 and 1.
 */
#include "platform/DrawBatch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace tal::platform::gpu {
namespace {

using Form = DrawBatch::Form;

// One call: its type, vertex count and indices (none when empty).
struct Call {
    PrimitiveType type;
    uint32_t vertexCount;
    std::vector<uint16_t> indices;
};

// Vertices are one uint32 each holding their number within their call, so
// the gathered bytes show the order the calls came in.
std::vector<uint32_t> VerticesOf(const Call& call, uint32_t tag) {
    std::vector<uint32_t> v(call.vertexCount);
    // The tag is the call's number: vertex 2 of call 1 is 102. Values stay distinct while a call
    // has at most 100 vertices.
    for (uint32_t i = 0; i < call.vertexCount; ++i) v[i] = tag * 100 + i;
    return v;
}

// Start fixes the vertex size, here 4 bytes, and Add relies on it. An empty index list is passed
// as a null pointer, which marks a call without indices.
void Give(DrawBatch& batch, const Call& call, uint32_t tag) {
    const std::vector<uint32_t> v = VerticesOf(call, tag);
    const uint16_t* indices = call.indices.empty() ? nullptr : call.indices.data();
    const auto indexCount = static_cast<uint32_t>(call.indices.size());
    if (batch.GetForm() == Form::kEmpty)
        batch.Start(4, call.type, v.data(), call.vertexCount, indices, indexCount);
    else
        batch.Add(call.type, v.data(), call.vertexCount, indices, indexCount);
}

struct Case {
    const char* name;
    std::vector<Call> calls;
    Form form;
    std::vector<uint32_t> indices;  // kIndexed
};

TEST(DrawBatchTest, CallsBecomeOneTriangleListInTheirOrder) {
    // Indices of a later call are shifted by the vertices gathered before it. In the case with
    // indices on both calls, the first brings 4 vertices, so the strip 2, 1, 0, 1 becomes 6, 5, 4,
    // 5. Its first triangle is 6, 5, 4; the second, 5, 4, 5, is odd and swaps its first two to
    // give 4, 5, 5. The repeated vertex stays in the list, as triangles without area are not
    // dropped.
    const Case cases[] = {
        {"one strip stays as it came", {{PT_TRIANGLESTRIP, 4, {}}}, Form::kSingle, {}},
        {"lists without indices follow each other", {{PT_TRIANGLELIST, 3, {}}, {PT_TRIANGLELIST, 6, {}}},
         Form::kList, {}},
        // Odd triangles of a strip swap their first two vertices, as the GPU draws a strip.
        {"two quad strips", {{PT_TRIANGLESTRIP, 4, {}}, {PT_TRIANGLESTRIP, 4, {}}}, Form::kIndexed,
         {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}},
        {"a longer strip", {{PT_TRIANGLESTRIP, 5, {}}, {PT_TRIANGLELIST, 3, {}}}, Form::kIndexed,
         {0, 1, 2, 2, 1, 3, 2, 3, 4, 5, 6, 7}},
        {"a list, then a strip turns the list into indices", {{PT_TRIANGLELIST, 3, {}}, {PT_TRIANGLESTRIP, 4, {}}},
         Form::kIndexed, {0, 1, 2, 3, 4, 5, 5, 4, 6}},
        {"indices count from their call's first vertex",
         {{PT_TRIANGLELIST, 4, {0, 1, 2, 2, 1, 3}}, {PT_TRIANGLESTRIP, 3, {2, 1, 0, 1}}}, Form::kIndexed,
         {0, 1, 2, 2, 1, 3, 6, 5, 4, 4, 5, 5}},
        {"lists, then an indexed list",
         {{PT_TRIANGLELIST, 3, {}}, {PT_TRIANGLELIST, 3, {}}, {PT_TRIANGLELIST, 3, {2, 1, 0}}},
         Form::kIndexed,
         {0, 1, 2, 3, 4, 5, 8, 7, 6}},
    };
    // One batch serves all the cases, so anything that Clear left behind would show up in the next
    // one.
    DrawBatch batch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        batch.Clear();
        std::vector<uint32_t> expected;
        for (size_t k = 0; k < c.calls.size(); ++k) {
            // The first call is not asked about, because nothing fits an empty batch; it goes
            // through Start instead.
            if (k > 0) {
                ASSERT_TRUE(batch.Fits(c.calls[k].type, c.calls[k].vertexCount));
            }
            Give(batch, c.calls[k], static_cast<uint32_t>(k));
            const std::vector<uint32_t> v = VerticesOf(c.calls[k], static_cast<uint32_t>(k));
            expected.insert(expected.end(), v.begin(), v.end());
        }
        EXPECT_EQ(batch.GetForm(), c.form);
        EXPECT_EQ(batch.Calls(), c.calls.size());
        ASSERT_EQ(batch.VertexCount(), expected.size());
        ASSERT_EQ(batch.VertexBytes(), expected.size() * 4);
        // Comparing the whole block shows that vertices are copied in call order and left
        // unchanged, even when strips are turned into lists.
        EXPECT_EQ(std::memcmp(batch.Vertices(), expected.data(), batch.VertexBytes()), 0);
        if (c.form == Form::kIndexed) {
            EXPECT_EQ(batch.Indices(), c.indices);
        }
        // A lone call keeps its own type and indices and is not turned into a list, so a single
        // strip can still be drawn as a strip.
        if (c.form == Form::kSingle) {
            EXPECT_EQ(batch.SingleType(), c.calls[0].type);
            EXPECT_EQ(batch.SingleIndices(), c.calls[0].indices);
        }
    }
}

TEST(DrawBatchTest, OtherTypesAndOversizedBatchesDoNotJoin) {
    DrawBatch batch;
    EXPECT_FALSE(batch.Fits(PT_TRIANGLESTRIP, 4));  // nothing to join

    const uint32_t points[2] = {};
    batch.Start(4, PT_POINTLIST, points, 2, nullptr, 0);
    EXPECT_FALSE(batch.Fits(PT_TRIANGLELIST, 3));
    // Even a second point list is refused: the types being equal is not enough to join.
    EXPECT_FALSE(batch.Fits(PT_POINTLIST, 2));

    const uint32_t quad[4] = {};
    batch.Start(4, PT_TRIANGLESTRIP, quad, 4, nullptr, 0);
    for (PrimitiveType other : {PT_POINTLIST, PT_LINELIST, PT_LINESTRIP, PT_TRIANGLEFAN})
        EXPECT_FALSE(batch.Fits(other, 4)) << other;
    // The vertices that still fit after the four of the quad, at 4 bytes each.
    const uint32_t room = static_cast<uint32_t>(DrawBatch::kMaxBytes / 4) - 4;
    // Rounding down to a multiple of 3 asks for whole triangles: a room of 100 would ask for 99.
    // Three more than the room is then certain to be too many.
    EXPECT_TRUE(batch.Fits(PT_TRIANGLELIST, room - room % 3));
    EXPECT_FALSE(batch.Fits(PT_TRIANGLELIST, room + 3));

    batch.Clear();
    EXPECT_EQ(batch.GetForm(), Form::kEmpty);
    EXPECT_EQ(batch.VertexCount(), 0u);
    EXPECT_EQ(batch.Calls(), 0u);
}

TEST(DrawBatchTest, KnowsWhetherEveryDepthLiesInZeroToOne) {
    // x, y, z, rhw: the start of a screen vertex.
    struct Case {
        const char* name;
        std::vector<float> firstZ, laterZ;
        bool inRange;
    };
    // A comparison with NaN is false, so a test written as "below 0 or above 1" would let it
    // through; the last case demands that it counts as out of range.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"inside, ends included", {0.0f, 0.5f, 1.0f}, {0.25f, 0.75f, 1.0f}, true},
        {"beyond the far end in the first call", {0.5f, 1.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, false},
        {"before the near end in a later call", {0.5f, 0.5f, 0.5f}, {0.5f, -0.001f, 0.5f}, false},
        {"not a number", {0.5f, nan, 0.5f}, {}, false},
    };
    DrawBatch batch;
    for (const Case& c : cases) {
        auto vertices = [](const std::vector<float>& zs) {
            std::vector<float> v;
            // Each depth becomes a 16-byte vertex with the depth in its third float, which matches
            // the size given to Start.
            for (float z : zs) v.insert(v.end(), {1.0f, 2.0f, z, 1.0f});
            return v;
        };
        const std::vector<float> first = vertices(c.firstZ), later = vertices(c.laterZ);
        // Start is called without Clear, so from the second case on it has to replace what the
        // previous case left in the batch.
        batch.Start(16, PT_TRIANGLELIST, first.data(), 3, nullptr, 0);
        if (!later.empty()) batch.Add(PT_TRIANGLELIST, later.data(), 3, nullptr, 0);
        EXPECT_EQ(batch.DepthInRange(), c.inRange) << c.name;
    }
    batch.Clear();
    // The last case left the batch out of range; clearing must forget that, and an empty batch
    // counts as in range.
    EXPECT_TRUE(batch.DepthInRange());
}

}  // namespace
}  // namespace tal::platform::gpu
