/*
 * Checks how the renderer sorts queued primitives into its numbered lists, which depth key and fog
 * value it gives them, and how its pools and shared vertex array live from frame to frame. Most
 * tests borrow a record, fill it, queue it with a set of flags and then look into the lists, using
 * the fixture's renderer on a fake device. ClearRenderLists or DrawScene ends a frame and hands
 * the borrowed records back, so a later borrow returns the same record with most of its old
 * fields. The fog settings are global: the fixture resets them around its tests, and the one fog
 * test without the fixture resets them itself.
 */
#include "3dlib/RendererTestSupport.h"
#include "foundation/Sanitizers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <malloc.h>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// Which list a primitive lands in, and where it does not.
int ListHolding(const CRenderer& r, const RPFace* rp) {
    // Searches the plain face lists and the keyed lists by address and answers the first list
    // number that holds the primitive, or -1. Lightmap and mesh lists hold other record types and
    // are not searched.
    for (int list = 0; list < CRenderer::kListCount; ++list) {
        for (const RPFace* p : r.FaceList(list))
            if (p == rp) return list;
        for (const KeyedRP& k : r.KeyedList(list))
            if (k.rp == rp) return list;
    }
    return -1;
}

// One row of the flag table: the flags given to AddRP, the alpha pass stored in the face, and the
// list number expected from the two.
struct ListCase {
    const char* name;
    uint32_t flags;
    // Matters just for the plain translucent case: 1 leads to list 4, while 0 and 2 both lead to
    // list 6.
    uint8_t alphaTestPass;
    int list;
};

TEST_F(RendererTest, FlagsChooseTheList) {
    const uint32_t B = RP_BLEND;
    // The rows pin down an order of precedence. With RP_BLEND set it runs stage mode, additive,
    // alpha reference, depth writes, no depth test, wrap, and last the alpha pass. Without
    // RP_BLEND it runs lightmap base, lightmap pass, wrap, plain. For example RP_BLEND | RP_ZWRITE
    // | RP_NOZTEST gives 3 and not 5. Reordering the tests in ChooseList breaks the "wins over"
    // rows first.
    const ListCase cases[] = {
        {"opaque", 0, 1, 0},
        {"opaque lightmap base", RP_LMBASE, 1, 1},
        {"base wins over the lightmap pass and wrap", RP_LMBASE | RP_LMPASS2 | RP_WRAP, 1, 1},
        {"opaque lightmap pass", RP_LMPASS2, 1, 2},
        {"lightmap pass wins over wrap", RP_LMPASS2 | RP_WRAP, 1, 2},
        {"opaque wrap", RP_WRAP, 1, 7},
        {"opaque ignores the translucent bits",
         RP_ADDITIVE | RP_STAGEMODE | RP_EARLY | RP_ALPHAREF | RP_ZWRITE | RP_NOZTEST, 0, 0},
        {"translucent with depth writes", B | RP_ZWRITE, 1, 3},
        {"translucent default", B, 1, 4},
        {"translucent default, alpha pass 0", B, 0, 6},
        {"translucent default, alpha pass 2", B, 2, 6},
        {"no depth test", B | RP_NOZTEST, 1, 5},
        {"no depth test, early", B | RP_NOZTEST | RP_EARLY, 1, 19},
        {"early alone changes nothing", B | RP_EARLY, 1, 4},
        {"translucent wrap", B | RP_WRAP, 1, 8},
        {"translucent wrap ignores the alpha pass", B | RP_WRAP, 0, 8},
        {"additive with depth writes", B | RP_ADDITIVE | RP_ZWRITE, 1, 9},
        {"additive depth writes win over no depth test", B | RP_ADDITIVE | RP_ZWRITE | RP_NOZTEST, 1, 9},
        {"additive without depth test", B | RP_ADDITIVE | RP_NOZTEST, 1, 11},
        {"additive", B | RP_ADDITIVE, 1, 10},
        {"additive wins over alpha reference", B | RP_ADDITIVE | RP_ALPHAREF, 1, 10},
        {"stage mode", B | RP_STAGEMODE, 1, 15},
        {"stage mode, early", B | RP_STAGEMODE | RP_EARLY, 1, 18},
        {"stage mode wins over additive", B | RP_STAGEMODE | RP_ADDITIVE, 1, 15},
        {"stage mode wins over everything",
         B | RP_STAGEMODE | RP_ADDITIVE | RP_ALPHAREF | RP_ZWRITE | RP_NOZTEST | RP_WRAP, 0, 15},
        {"alpha reference", B | RP_ALPHAREF, 1, 20},
        {"alpha reference wins over depth bits", B | RP_ALPHAREF | RP_ZWRITE | RP_NOZTEST | RP_EARLY, 1, 20},
        {"depth writes win over no depth test", B | RP_ZWRITE | RP_NOZTEST, 1, 3},
        {"no depth test wins over wrap", B | RP_NOZTEST | RP_WRAP, 1, 5},
        {"lightmap bits mean nothing when translucent", B | RP_LMBASE | RP_LMPASS2, 1, 4},
        {"other bits are ignored", B | 0x40 | 0x80 | 0x400 | 0xFFFFE000, 1, 4},
        {"screen quads (0x201)", 0x201, 1, 5},
        {"blended screen boxes (0x205)", 0x205, 1, 15},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The face is borrowed anew for each row and the lists are cleared at the end of the loop,
        // so a face from an earlier row cannot be found by mistake.
        RPFace* rp = Face(3, nullptr);
        rp->alphaTestPass = c.alphaTestPass;
        renderer->AddRP(rp, c.flags);
        EXPECT_EQ(ListHolding(*renderer, rp), c.list);
        // The choice is checked twice: through the list the face really landed in, and through the
        // static function that makes the choice from flags and alpha pass alone.
        EXPECT_EQ(CRenderer::ChooseList(c.flags, c.alphaTestPass), c.list);
        renderer->ClearRenderLists();
    }
}

// The keyed lists use two kinds of key. Lists 4 and 8 take the rhw of vertex 0, here 0.5, while
// the others in the table take the mean of vertices 0 and 1, here 0.375.
TEST_F(RendererTest, DepthKeys) {
    struct KeyCase {
        uint32_t flags;
        int list;
        float key;
    };
    // rhw 0.5 at vertex 0, 0.25 at vertex 1: the mean is (0.5 - 0.25) x 0.5 + 0.25.
    const KeyCase cases[] = {
        {RP_BLEND | RP_ZWRITE, 3, 0.375f},
        {RP_BLEND, 4, 0.5f},
        {RP_BLEND | RP_NOZTEST, 5, 0.375f},
        {RP_BLEND | RP_WRAP, 8, 0.5f},
        {RP_BLEND | RP_ADDITIVE | RP_ZWRITE, 9, 0.375f},
        {RP_BLEND | RP_ADDITIVE, 10, 0.375f},
        {RP_BLEND | RP_ADDITIVE | RP_NOZTEST, 11, 0.375f},
        {RP_BLEND | RP_NOZTEST | RP_EARLY, 19, 0.375f},
        {RP_BLEND | RP_ALPHAREF, 20, 0.375f},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.list);
        RPFace* rp = Face(3, nullptr);
        rp->vertices[0].rhw = 0.5f;
        rp->vertices[1].rhw = 0.25f;
        // The third vertex gets a huge value to show that it has no part in the key; a mean or
        // maximum over all three vertices would be far from the expected numbers.
        rp->vertices[2].rhw = 100.0f;
        renderer->AddRP(rp, c.flags);
        ASSERT_EQ(renderer->KeyedList(c.list).size(), 1u);
        // Exact comparison is fine here because 0.5, 0.25 and 0.375 are all exact binary
        // fractions.
        EXPECT_EQ(renderer->KeyedList(c.list)[0].key, c.key);
        EXPECT_EQ(renderer->KeyedList(c.list)[0].rp, rp);
        renderer->ClearRenderLists();
    }
    // List 6 is reached through the face's alpha pass and not through a flag, so it needs its own
    // case. All vertices share rhw 0.75, so the key is 0.75 by either rule.
    RPFace* alphaPass0 = Face(3, nullptr, 0.75f);
    alphaPass0->alphaTestPass = 0;
    renderer->AddRP(alphaPass0, RP_BLEND);
    EXPECT_EQ(renderer->KeyedList(6).at(0).key, 0.75f);
}

TEST_F(RendererTest, PrimitiveWithoutVerticesIsKeptWithKeyZero) {
    RPFace* empty = renderer->BorrowPolyRP();
    // Init without arguments leaves the face with no vertices, so there is no rhw to read. The
    // face must still be queued, with key 0, and its vertex pointer must not be followed.
    empty->Init();
    renderer->AddRP(empty, RP_BLEND | RP_ZWRITE);
    ASSERT_EQ(renderer->KeyedList(3).size(), 1u);
    EXPECT_EQ(renderer->KeyedList(3)[0].key, 0.0f);
    // A null primitive is dropped without a trace; list 4, where RP_BLEND would have put it, stays
    // empty.
    renderer->AddRP(nullptr, RP_BLEND);
    EXPECT_EQ(renderer->ListSize(4), 0u);
}

// A batch queued at once lands where AddRP one by one puts it: the same
// lists in the same order with the same keys, fog written alike.
TEST_F(RendererTest, ABatchLandsWhereOneByOneWould) {
    struct BatchCase {
        const char* name;
        uint32_t flags;
        int32_t vertexFog;
    };
    // The cases cover what can differ inside a batch: one list for all faces, a list picked per
    // face from its alpha pass, a list without keys, and fog written on the way in.
    const BatchCase cases[] = {
        {"screen quads: one keyed list", 0x201, 0},
        {"translucent default: each face's alpha pass picks its list", RP_BLEND, 0},
        {"opaque: a face list", 0, 0},
        {"screen quads under vertex fog", 0x201, 1},
    };
    g_fogSettings.end = 1.0f;
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // For each face: its list, its place there, its key and its fog.
        std::vector<std::tuple<int, size_t, float, uint32_t>> landed[2];
        // Round 0 queues the faces one at a time and round 1 as a batch. Both start from cleared
        // lists, so places and keys can be compared directly.
        for (int batch = 0; batch < 2; ++batch) {
            renderer->vertexFog = c.vertexFog;
            // The null entry checks that a batch skips a hole and goes on with the faces behind
            // it. The rhw values differ so that a swapped order or a mixed-up key would show.
            RPFace* faces[] = {Face(3, nullptr, 0.5f), nullptr, Face(3, nullptr, 1.0f / 755.0f), Face(6, nullptr)};
            // With RP_BLEND this face goes to list 6 while its neighbours go to list 4, so the
            // batch cannot choose one list for all of them.
            faces[2]->alphaTestPass = 0;
            // Makes vertex 0 (0.5) and the mean of the first two vertices (0.375) differ, so that
            // a batch using the wrong key rule would be noticed.
            faces[3]->vertices[1].rhw = 0.25f;
            if (batch) renderer->AddRPs(faces, std::size(faces), c.flags);
            else
                for (RPFace* rp : faces) renderer->AddRP(rp, c.flags);
            for (const RPFace* rp : faces) {
                if (!rp) continue;
                const int list = ListHolding(*renderer, rp);
                size_t place = 0;
                // Stays -1 for a face in a plain list, which has no key; the real keys here are
                // all positive.
                float key = -1.0f;
                const auto& plain = renderer->FaceList(list);
                const auto& keyed = renderer->KeyedList(list);
                for (size_t i = 0; i < plain.size(); ++i)
                    if (plain[i] == rp) place = i;
                for (size_t i = 0; i < keyed.size(); ++i) {
                    if (keyed[i].rp != rp) continue;
                    place = i;
                    key = keyed[i].key;
                }
                landed[batch].emplace_back(list, place, key, rp->vertices[0].specular);
            }
            renderer->ClearRenderLists();
        }
        EXPECT_EQ(landed[0], landed[1]);
        // Guards against two equally empty results: of the four entries one is null, so three
        // faces must have landed.
        EXPECT_EQ(landed[1].size(), 3u);
    }
}

// One row of the fog table: the fog range as fractions of the depth range, a vertex's rhw, and the
// specular colour expected for it, with the fog factor in the top byte.
struct FogCase {
    const char* name;
    float start, end;
    float rhw;
    uint32_t specular;
};

TEST(VertexFog, FactorFromDepth) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const FogCase cases[] = {
        {"near plane", 0, 1, 0.1f, 0xFF000000},
        {"far plane", 0, 1, 1.0f / 1500.0f, 0x00000000},
        {"beyond the far plane is clamped", 0, 1, 1.0f / 3000.0f, 0x00000000},
        {"half way", 0, 1, 1.0f / 755.0f, 0x7F000000},
        {"nearer than the near plane is clamped", 0, 1, 0.5f, 0xFF000000},
        {"behind the eye counts as near", 0, 1, -0.1f, 0xFF000000},
        {"start rescales", 0.25f, 0.75f, 1.0f / 382.5f, 0xFF000000},
        {"half way between start and end", 0.25f, 0.75f, 1.0f / 755.0f, 0x7F000000},
        {"end reached", 0.25f, 0.75f, 1.0f / 1127.5f, 0x00000000},
        {"start equal to end: no rescaling", 0.5f, 0.5f, 1.0f / 755.0f, 0x7F000000},
        {"start equal to end, near", 0.5f, 0.5f, 0.1f, 0xFF000000},
        {"start equal to end, far", 0.5f, 0.5f, 1.0f / 1500.0f, 0x00000000},
        {"rhw 0 is infinitely far", 0, 1, 0.0f, 0x00000000},
        {"NaN rhw gets no fog", 0, 1, nan, 0xFF000000},
    };
    for (const FogCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_fogSettings.start = c.start;
        g_fogSettings.end = c.end;
        EXPECT_EQ(VertexFogFactor(c.rhw), c.specular);
    }
    // There is no fixture here to restore the global settings, and later tests read them.
    g_fogSettings = FogSettings{};
}

TEST_F(RendererTest, FogIsWrittenOnlyWithVertexFog) {
    g_fogSettings.end = 1.0f;
    // At this depth fog would write 0, so the marker value in vertex 3 can survive only if nothing
    // is written.
    RPFace* off = Face(4, nullptr, 1.0f / 1500.0f);
    off->vertices[3].specular = 0x12345678;
    renderer->AddRP(off, 0);
    EXPECT_EQ(off->vertices[3].specular, 0x12345678u);

    renderer->vertexFog = 1;
    // Face allocates one vertex more than it is asked for, which makes vertices[4] a legal element
    // to read when checking that the fog loop stops at vertexCount.
    RPFace* on = Face(4, nullptr, 1.0f / 755.0f);
    on->vertices[3].specular = 0x12345678;
    renderer->AddRP(on, RP_BLEND);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(on->vertices[i].specular, 0x7F000000u) << i;
    EXPECT_EQ(on->vertices[4].specular, 0xFF000000u);  // beyond vertexCount: untouched
}

TEST_F(RendererTest, LightmapFogAndSelectors) {
    g_fogSettings.end = 1.0f;
    // Five vertices for a count of four: the last one shows whether a write runs past the end.
    LightmapVertex vertices[5];
    for (LightmapVertex& v : vertices) {
        v.rhw = 1.0f / 755.0f;
        v.tu2 = 0.25f;
    }
    LightmapRP rp;
    rp.vertices = vertices;
    rp.vertexCount = 4;

    renderer->AddLightmapRP(&rp, 0);  // vertex fog off: nothing written
    EXPECT_EQ(vertices[0].specular, 0xFF000000u);
    // This call writes fog although vertexFog is still off, unlike AddLightmapRP just before it.
    renderer->AddLightmapRP2(&rp);  // written whatever the flag
    for (int i = 0; i < 4; ++i) EXPECT_EQ(vertices[i].specular, 0x7F000000u) << i;
    EXPECT_EQ(vertices[4].specular, 0xFF000000u);
    EXPECT_EQ(vertices[3].tu2, 0.25f);  // 40-byte stride: the second pair is not written over

    renderer->AddLightmapRP(&rp, 1);
    renderer->AddLightmapRP(&rp, 2);
    renderer->AddLightmapRP(&rp, -1);
    EXPECT_EQ(renderer->LightmapList(16).size(), 1u);
    EXPECT_EQ(renderer->LightmapList(17).size(), 1u);
    EXPECT_EQ(renderer->LightmapList(21).size(), 1u);
    size_t total = 0;
    for (int list = 0; list < CRenderer::kListCount; ++list) total += renderer->ListSize(list);
    // Five calls were made, but three entries exist, one each in lists 16, 17 and 21. The other
    // two calls queue nothing, so a selector outside the known ones does not index past the lists.
    EXPECT_EQ(total, 3u);
}

// Bit 0 is looked at first: 0x1 and 0x3 both go to list 13, and 0x2 reaches list 14 only because
// bit 0 is clear. Meshes keep the order in which they were added.
TEST_F(RendererTest, MeshBits) {
    MeshRP a, b, c, d;
    renderer->AddMeshRP(&a, 0);
    renderer->AddMeshRP(&b, 0x1);
    renderer->AddMeshRP(&c, 0x3);
    renderer->AddMeshRP(&d, 0x2);
    EXPECT_EQ(renderer->MeshList(12), std::vector<MeshRP*>{&a});
    EXPECT_EQ(renderer->MeshList(13), (std::vector<MeshRP*>{&b, &c}));
    EXPECT_EQ(renderer->MeshList(14), std::vector<MeshRP*>{&d});
}

TEST_F(RendererTest, AddFaceFillsAPooledFace) {
    // The record is filled with odd values and handed back, so the next borrow, the one inside
    // AddFace, gets exactly this record.
    RPFace* stale = renderer->BorrowPolyRP();
    stale->alphaTestPass = 0;
    stale->primitiveType = 5;
    stale->stageMode = 9;
    stale->indexCount = 6;
    renderer->ClearRenderLists();

    TriFace face;
    face.texture = &textures[2];
    face.srcBlend = 5;
    face.destBlend = 6;
    renderer->AddFace(&face, RP_BLEND);
    // The pooled face keeps its alpha pass (0), so it lands in list 6.
    ASSERT_EQ(renderer->KeyedList(6).size(), 1u);
    RPFace* rp = renderer->KeyedList(6)[0].rp;
    EXPECT_EQ(rp, stale);
    EXPECT_EQ(rp->vertices, face.vertices);
    EXPECT_EQ(rp->vertexCount, 3);
    EXPECT_EQ(rp->texture, &textures[2]);
    EXPECT_EQ(rp->srcBlend, 5);
    EXPECT_EQ(rp->destBlend, 6);
    // AddFace resets the stage mode and index count left by the last user (9 and 6), but leaves
    // the primitive type and alpha pass. A caller that changes those two on a pooled face affects
    // its later users.
    EXPECT_EQ(rp->stageMode, 0);
    EXPECT_EQ(rp->indexCount, 0);
    EXPECT_EQ(rp->primitiveType, 5);
}

// A borrowed record is not a fresh one. Faces come back with the old texture and an index count of
// 0, while quads come back entirely as they were left, including the index count of 3. Callers
// must set the fields they rely on.
TEST_F(RendererTest, BorrowingResetsOnlyTheIndexCount) {
    RPFace* face = renderer->BorrowPolyRP();
    face->texture = &textures[1];
    face->indexCount = 12;
    RPQuad* quad = renderer->BorrowQuadRP();
    quad->srcBlend = 7;
    quad->indexCount = 3;
    renderer->ClearRenderLists();
    EXPECT_EQ(renderer->BorrowPolyRP(), face);
    EXPECT_EQ(face->texture, &textures[1]);
    EXPECT_EQ(face->indexCount, 0);
    EXPECT_EQ(renderer->BorrowQuadRP(), quad);
    EXPECT_EQ(quad->srcBlend, 7);
    EXPECT_EQ(quad->indexCount, 3);
}

TEST_F(RendererTest, PoolsGrowOneRecordPerBorrowAndKeepIt) {
    std::vector<RPFace*> first;
    // Borrows one more than the initial 1024, so the last borrow has to add a record: the size
    // becomes 1025 and not, say, double.
    for (size_t i = 0; i < CRenderer::kFacePoolSize + 1; ++i) first.push_back(renderer->BorrowPolyRP());
    EXPECT_EQ(renderer->FacePool().Size(), 1025u);
    renderer->BorrowPolyRP();
    EXPECT_EQ(renderer->FacePool().Size(), 1026u);
    renderer->ClearRenderLists();

    // After the clear the records come back at the same addresses and in the same order, so
    // growing the pool has not moved the earlier ones. Lists store these addresses, which is why
    // they must stay put within a frame.
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(renderer->BorrowPolyRP(), first[i]) << i;
    EXPECT_EQ(renderer->FacePool().Size(), 1026u);

    for (size_t i = 0; i < CRenderer::kQuadPoolSize; ++i) renderer->BorrowQuadRP();
    EXPECT_EQ(renderer->QuadPool().Size(), 512u);
    RPQuad* extra = renderer->BorrowQuadRP();
    EXPECT_EQ(renderer->QuadPool().Size(), 513u);
    EXPECT_EQ(extra->vertices, extra->quadVertices);  // a new record is a default quad
    EXPECT_EQ(extra->vertexCount, 4);
}

// A frame beyond every initial size, twice: the second frame finds room for
// everything and grows nothing.
TEST_F(RendererTest, SteadyFrameGrowsNothing) {
    // A snapshot of the renderer's storage: the four pool sizes, the capacity of each list and the
    // shared vertex capacity. The defaulted comparison goes through all of them.
    struct Sizes {
        size_t pools[4], lists[CRenderer::kListCount], vertices;
        bool operator==(const Sizes&) const = default;
    };
    auto sizes = [&] {
        Sizes s{};
        s.pools[0] = renderer->FacePool().Size();
        s.pools[1] = renderer->QuadPool().Size();
        s.pools[2] = renderer->LightmapQuadPool().Size();
        s.pools[3] = renderer->LightmapHeaderPool().Size();
        for (int list = 0; list < CRenderer::kListCount; ++list) s.lists[list] = renderer->ListCapacity(list);
        s.vertices = renderer->SharedVertices().capacity();
        return s;
    };
    auto frame = [&] {
        // The counts are chosen to pass the initial sizes: 1100 faces against a pool of 1024, with
        // 12 shared vertices each, 13200 in all. Odd faces are translucent and even ones opaque,
        // 550 of each, so a plain and a keyed list both fill.
        for (int i = 0; i < 1100; ++i) {
            RPFace* rp = renderer->BorrowPolyRP();
            rp->Init(renderer->ReserveVertices(12), 12);
            renderer->AddRP(rp, i % 2 ? uint32_t{RP_BLEND} : 0u);
        }
        for (int i = 0; i < 600; ++i) renderer->AddRP(renderer->BorrowQuadRP(), RP_BLEND | RP_NOZTEST);
        for (int i = 0; i < 8300; ++i) renderer->AddLightmapRP(renderer->BorrowLightmapQuad(), 0);
        for (int i = 0; i < 1050; ++i) renderer->AddLightmapRP2(renderer->BorrowLightmapRP());
        // An ASSERT inside a lambda leaves only the lambda, and the lambda must return void for it
        // to compile.
        ASSERT_TRUE(renderer->DrawScene());
    };
    frame();
    const Sizes afterFirst = sizes();
    // Without growth in the first frame the comparison below would prove nothing, so that growth
    // is checked first.
    EXPECT_GT(afterFirst.pools[0], CRenderer::kFacePoolSize);
    EXPECT_GT(afterFirst.vertices, CRenderer::kVertexReserve);
    // Nothing is cleared by hand between the frames. The sizes can match only because DrawScene
    // gives the records back; otherwise the face pool would reach 2200.
    frame();
    EXPECT_TRUE(sizes() == afterFirst);
}

TEST_F(RendererTest, ReserveVerticesRepointsFacesBorrowedThisFrame) {
    std::vector<RPFace*> faces;
    for (int i = 0; i < 4; ++i) {
        RPFace* rp = renderer->BorrowPolyRP();
        rp->Init(renderer->ReserveVertices(3), 3);
        // Marks the vertices 0, 1, 2, 10, 11, 12 and so on, so that it can be seen below whether
        // each face still points at its own three.
        for (int v = 0; v < 3; ++v) rp->vertices[v].tu = static_cast<float>(i * 10 + v);
        faces.push_back(rp);
    }
    TriFace own;
    own.vertices[0].tu = -1.0f;
    // Two records that must not be repointed: a face whose vertices belong to the caller, and a
    // quad that points at its own built-in vertices.
    RPFace* outside = renderer->BorrowPolyRP();
    outside->Init(own.vertices, 3);
    RPQuad* quad = renderer->BorrowQuadRP();

    const TLVertex* before = renderer->SharedVertices().data();
    // Twelve vertices are already in use, so asking for a whole kVertexReserve more cannot fit the
    // initial capacity and forces the array to move. Pointers into the old array are dead from
    // here on; before is used just for comparison.
    TLVertex* added = renderer->ReserveVertices(static_cast<int>(CRenderer::kVertexReserve));
    const TLVertex* after = renderer->SharedVertices().data();
    ASSERT_NE(before, after);  // the array moved
    EXPECT_EQ(added, after + 12);
    for (int i = 0; i < 4; ++i) {
        // Face i must keep its offset: face 2 began at vertex 6 and must now point at after + 6.
        EXPECT_EQ(faces[i]->vertices, after + i * 3) << i;
        for (int v = 0; v < 3; ++v) EXPECT_EQ(faces[i]->vertices[v].tu, static_cast<float>(i * 10 + v));
    }
    EXPECT_EQ(outside->vertices, own.vertices);
    EXPECT_EQ(quad->vertices, quad->quadVertices);
    EXPECT_EQ(added[0].specular, 0xFF000000u);  // new vertices are default vertices
    EXPECT_EQ(renderer->ReserveVertices(-1), nullptr);
}

TEST_F(RendererTest, ClearRenderListsFlushesDeletedEffectsFirst) {
    // The callback records the state at the moment it runs. One queued and two borrowed shows that
    // it runs before anything is cleared, so deleted effects can still be matched with what is
    // queued.
    std::vector<std::string> seen;
    renderer->SetDeletedEffectsFlush([&] {
        seen.push_back("flush with " + std::to_string(renderer->ListSize(0)) + " queued, " +
                       std::to_string(renderer->FacePool().Borrowed()) + " borrowed");
    });
    renderer->AddRP(Face(3, nullptr), 0);
    renderer->AddRP(Face(3, nullptr), RP_BLEND);
    renderer->ReserveVertices(5);
    renderer->ClearRenderLists();
    EXPECT_EQ(seen, std::vector<std::string>{"flush with 1 queued, 2 borrowed"});
    EXPECT_EQ(renderer->ListSize(0), 0u);
    EXPECT_EQ(renderer->ListSize(4), 0u);
    EXPECT_EQ(renderer->ListCapacity(4), CRenderer::kListReserve);
    EXPECT_TRUE(renderer->SharedVertices().empty());
    // Clearing empties the containers but keeps their memory, so the next frame fills them without
    // allocating.
    EXPECT_EQ(renderer->SharedVertices().capacity(), CRenderer::kVertexReserve);
    EXPECT_EQ(renderer->FacePool().Borrowed(), 0u);
}

TEST(RenderRecords, DefaultsAndCopies) {
    TLVertex v;
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.rhw, 0.0f);
    EXPECT_EQ(v.diffuse, 0u);
    EXPECT_EQ(v.specular, 0xFF000000u);

    RPFace face;
    EXPECT_EQ(face.vertices, nullptr);
    EXPECT_EQ(face.alphaTestPass, 1);
    EXPECT_EQ(face.primitiveType, 4);
    face.srcBlend = 3;
    TLVertex array[3];
    // Init with vertices also puts the render state back to its defaults: the srcBlend of 3 set
    // above reads 0 afterwards.
    face.Init(array, 3);
    EXPECT_EQ(face.vertices, array);
    EXPECT_EQ(face.vertexCount, 3);
    EXPECT_EQ(face.srcBlend, 0);
    const float position[4] = {1, 2, 0.5f, 0.25f};
    face.SetVertexPosition(2, position);
    EXPECT_EQ(array[2].x, 1.0f);
    EXPECT_EQ(array[2].rhw, 0.25f);
    // The argument counts triangles, so 2 gives six vertices and index 5 is the last. The array
    // belongs to the caller, which is why it is deleted by hand below.
    face.AllocVertices(2);
    EXPECT_EQ(face.vertices[5].specular, 0xFF000000u);
    delete[] face.vertices;

    RPQuad quad;
    EXPECT_EQ(quad.vertices, quad.quadVertices);
    EXPECT_EQ(quad.vertexCount, 4);
    EXPECT_EQ(quad.primitiveType, 5);
    quad.quadVertices[3].tu = 0.75f;
    // A quad points into itself, so a plain member-wise copy would point at the source's vertices
    // and dangle once the source is gone. Copying and assigning must both aim the pointer at the
    // new object's own array.
    RPQuad copy(quad);
    EXPECT_EQ(copy.vertices, copy.quadVertices);
    EXPECT_EQ(copy.quadVertices[3].tu, 0.75f);
    RPQuad assigned;
    assigned = quad;
    EXPECT_EQ(assigned.vertices, assigned.quadVertices);

    LightmapRP header;
    EXPECT_EQ(header.primitiveType, 5);
    EXPECT_EQ(header.vertexCount, 0);
    LightmapQuad lq;
    lq.quadVertices[1].tu2 = 0.5f;
    LightmapQuad lqCopy(lq);
    EXPECT_EQ(lqCopy.vertices, lqCopy.quadVertices);
    EXPECT_EQ(lqCopy.vertexCount, 4);
    EXPECT_EQ(lqCopy.quadVertices[1].tu2, 0.5f);
}

// The arrays a lightmap record holds belong to the renderer: a new frame
// hands the record back with them, and the renderer's end frees them. The
// heap's count of bytes in use shows the freeing in a plain build; under the
// sanitizers (whose heap that count does not see) their leak check does.
TEST_F(RendererTest, HeaderPoolFreesTheArraysOfItsRecords) {
    // 65536 vertices of 40 bytes make about 2.6 MB, large enough to stand out from everything else
    // a renderer frees.
    constexpr size_t kVertices = 1 << 16;
    auto attachArrays = [](CRenderer& r) {
        LightmapRP* rp = r.BorrowLightmapRP();
        rp->vertices = new LightmapVertex[kVertices];
        rp->indices = new uint16_t[6];
        return rp;
    };
    LightmapRP* rp = attachArrays(*renderer);
    LightmapVertex* vertices = rp->vertices;
    renderer->ClearRenderLists();
    EXPECT_EQ(renderer->BorrowLightmapRP(), rp);
    EXPECT_EQ(rp->vertices, vertices);
#if defined(TAL_ADDRESS_SANITIZER) || defined(TAL_THREAD_SANITIZER)
    renderer.reset();
#else
    // What the end of a renderer gives back, without and with the arrays.
    auto freedAtEnd = [](std::unique_ptr<CRenderer>& r) {
        // Both counters are needed: glibc serves large blocks by mapping memory, which is counted
        // in hblkhd and not in uordblks.
        const size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
        r.reset();
        const size_t after = mallinfo2().uordblks + mallinfo2().hblkhd;
        // The values are unsigned, so a heap that grew in between must give 0 and not a huge
        // number.
        return before > after ? before - after : 0;
    };
    // A second renderer without arrays gives the baseline. The fixture's renderer must free at
    // least that much plus the vertex array.
    auto plain = std::make_unique<CRenderer>(&device, nullptr);
    const size_t withoutArrays = freedAtEnd(plain);
    const size_t withArrays = freedAtEnd(renderer);
    EXPECT_GE(withArrays, withoutArrays + kVertices * sizeof(LightmapVertex));
#endif
}

}  // namespace
