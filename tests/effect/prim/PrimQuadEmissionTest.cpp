/*
 * Tests how a CEffectPrim turns corner points into queued triangles and how it keeps the state
 * behind them: rotated corners, view angles and trail segments. The fixture launches one primitive
 * and empties the render lists; a test then sets fields on the primitive or its owner, adds quads
 * with a running face counter, and reads the result back from the lists. The counter is the index
 * of the next face record, and a quad takes two, so a second quad in the same frame starts at 2.
 * Tests that loop over cases clear the lists before each case, or faces would pile up.
 */
#include "PrimTestFixture.h"

#include <cmath>

namespace {

using tal::test::PrimTest;
using tal::test::QueuedFace;

class PrimQuadEmission : public PrimTest {
protected:
    void SetUp() override {
        // The base set-up runs first because the primitive is launched into the world it builds. A
        // null primitive is a fatal failure, and gtest then skips the test body, so the tests can
        // use prim unchecked. The lists are emptied last, so that a test counts just the faces it
        // adds itself.
        PrimTest::SetUp();
        prim = Launch(24);
        ASSERT_NE(prim, nullptr);
        renderer.ClearRenderLists();
    }

    // A 20 x 20 quad about the origin, facing the camera.
    int Quad(int counter, int16_t alpha = 255, int16_t blendMode = 5, uint8_t depthMode = 0, bool absolute = false,
             int8_t texture = 0) {
        // AddQuad moves the counter on by reference, here in Quad's own copy, so the returned
        // value tells whether the quad was accepted: two more if it was, unchanged if it was
        // refused. The three colour bytes differ so that swapped channels show; with the default
        // alpha they pack to 0xFF112233.
        prim->AddQuad(counter, alpha, {-10, 10, 0}, {10, 10, 0}, {10, -10, 0}, {-10, -10, 0}, view, blendMode,
                      texture, absolute, 0x11, 0x22, 0x33, 0.0f, 1.0f, 0.0f, 1.0f, depthMode);
        return counter;
    }

    CEffectPrim* prim = nullptr;
};

// The limit applies to the counter on entry, not on exit. 510 is refused and queues nothing, while
// 509 is accepted, fills records 509 and 510 and returns 511, so the face array must have room for
// index 510. A negative counter is refused as well, before it could index in front of the array.
TEST_F(PrimQuadEmission, StopsAt510Faces) {
    EXPECT_EQ(Quad(510), 510);
    EXPECT_TRUE(QueuedFaces().empty());
    EXPECT_EQ(Quad(509), 511);
    EXPECT_EQ(QueuedFaces().size(), 2u);
    EXPECT_EQ(Quad(-1), -1);
}

TEST_F(PrimQuadEmission, TwoTrianglesWithTheirCornersAndTextureCoordinates) {
    EXPECT_EQ(Quad(0), 2);
    const std::vector<QueuedFace> faces = QueuedFaces();
    ASSERT_EQ(faces.size(), 2u);
    // a (u0, v1), b (u1, v1), c (u1, v0); then d (u0, v0), c, a.
    const float u[2][3] = {{0, 1, 1}, {0, 1, 0}};
    // Rows are triangles and columns are vertices, read together with u: the second triangle opens
    // with (0, 0), which is corner d. Corners a and c occur in both triangles and must carry the
    // same pair each time, or the texture would tear along the diagonal.
    const float v[2][3] = {{1, 1, 0}, {0, 0, 1}};
    for (int f = 0; f < 2; ++f) {
        // This compares addresses, not contents: the queued face must refer to the corners stored
        // in the primitive itself.
        EXPECT_EQ(faces[f].vertices, prim->faces[f].vertices);
        EXPECT_EQ(faces[f].texture, texture1x1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(faces[f].vertices[i].tu, u[f][i]);
            EXPECT_EQ(faces[f].vertices[i].tv, v[f][i]);
            // Alpha is the top byte, then red, green and blue, so 255, 0x11, 0x22 and 0x33 give
            // this value.
            EXPECT_EQ(faces[f].vertices[i].diffuse, 0xFF112233u);
            EXPECT_EQ(faces[f].vertices[i].specular, 0xFF000000u);
        }
    }
    // a is up-left of the centre (y grows downwards on screen).
    const TLVertex& a = faces[0].vertices[0];
    EXPECT_LT(a.x, kScreenWidth / 2.0f);
    EXPECT_GT(a.y, kScreenHeight / 2.0f);
    // The quad lies in the plane z = 0, at kViewDistance from the eye, and rhw is the reciprocal
    // of that depth.
    EXPECT_FLOAT_EQ(a.rhw, 1.0f / kViewDistance);
}

// The lists hold plain pointers into prim->faces, so the records have to stay put and unchanged
// until the frame is drawn. Both passes start at counter 0 and rewrite records 0 and 1, which is
// why the lists are cleared first. The second pass changes the texture to show that a reused
// record is filled in again.
TEST_F(PrimQuadEmission, ListsPointAtThePrimitivesOwnFacesFrameAfterFrame) {
    for (int8_t texture : {0, 1}) {
        renderer.ClearRenderLists();
        Quad(0, 255, 5, 0, false, texture);
        std::vector<const RPFace*> queued;
        // Every list is walked, so the test does not depend on which of them the faces were sorted
        // into.
        for (int list = 0; list < CRenderer::kListCount; ++list)
            for (const KeyedRP& keyed : renderer.KeyedList(list)) queued.push_back(keyed.rp);
        ASSERT_EQ(queued.size(), 2u);
        for (int f = 0; f < 2; ++f) {
            const RPFace* rp = queued[static_cast<size_t>(f)];
            EXPECT_EQ(rp, &prim->faces[f]);
            EXPECT_EQ(rp->vertices, prim->faces[f].vertices);
            EXPECT_EQ(rp->vertexCount, 3);
            EXPECT_EQ(rp->indices, nullptr);
            EXPECT_EQ(rp->indexCount, 0);
            EXPECT_EQ(rp->stageMode, 0);
            EXPECT_EQ(rp->primitiveType, 4);
            EXPECT_EQ(rp->texture, texture == 0 ? texture1x1 : texture8x8);
        }
    }
    // Nothing was borrowed from the renderer's pool, as the primitive supplies the storage for its
    // faces.
    EXPECT_EQ(renderer.FacePool().Borrowed(), 0u);
}

// PrimFace holds its corners in an array, and its RPFace base holds a pointer of the same name,
// which the casts reach past the hiding member. A plain memberwise copy would leave that pointer
// on the source's array, and the copy would change or dangle with the source. Construction and
// assignment are separate functions, so each gets its own check.
TEST_F(PrimQuadEmission, ACopiedFacePointsAtItsOwnCorners) {
    Quad(0);
    const PrimFace copy = prim->faces[0];
    PrimFace assigned;
    assigned = prim->faces[1];
    EXPECT_EQ(static_cast<const RPFace&>(copy).vertices, copy.vertices);
    EXPECT_EQ(static_cast<const RPFace&>(assigned).vertices, assigned.vertices);
    EXPECT_EQ(copy.vertices[2].x, prim->faces[0].vertices[2].x);
    EXPECT_EQ(assigned.texture, prim->faces[1].texture);
}

TEST_F(PrimQuadEmission, AlphaKeepsItsLowByte) {
    // 256 is 0x100, whose low byte is 0, so the face turns fully transparent instead of being
    // clamped to 255. AddQuad still queues it, hence four faces below; AddStripQuad treats alpha 0
    // differently.
    Quad(0, 256);
    Quad(2, 255);
    const std::vector<QueuedFace> faces = QueuedFaces();
    ASSERT_EQ(faces.size(), 4u);
    EXPECT_EQ(faces[0].vertices[0].diffuse >> 24, 0u);
    EXPECT_EQ(faces[2].vertices[0].diffuse >> 24, 255u);
}

TEST_F(PrimQuadEmission, PositionIsAddedUnlessAbsolute) {
    // With this position the first corner moves from (-10, 10, 0) to (90, 10, 50), so a missing
    // offset shows both in x and, through the depth, in rhw.
    prim->pos[0] = 100.0f, prim->pos[1] = 0.0f, prim->pos[2] = 50.0f;
    Quad(0, 255, 5, 0, false);
    Quad(2, 255, 5, 0, true);
    TLVertex moved, still;
    MakeScreenVertex(moved, view, Vector3(-10, 10, 0) + prim->Pos());
    MakeScreenVertex(still, view, Vector3(-10, 10, 0));
    const std::vector<QueuedFace> faces = QueuedFaces();
    ASSERT_EQ(faces.size(), 4u);
    EXPECT_EQ(faces[0].vertices[0].x, moved.x);
    EXPECT_EQ(faces[0].vertices[0].rhw, moved.rhw);
    EXPECT_EQ(faces[2].vertices[0].x, still.x);
}

// Blend modes x owner overrides: the source and destination blends.
TEST_F(PrimQuadEmission, BlendModesAndOverrides) {
    struct Case {
        int16_t blendMode;
        int32_t destOverride;
        int32_t src, dest;
    };
    // An override of -1 means none. Modes 0 and 5 give up their destination blend to an override,
    // as in mode 0 with 1, where 5/2 becomes 5/1. Modes 99 and 10 ignore it and keep 5/6 and 2/1.
    // The source blend is the same with and without an override.
    const Case cases[] = {
        {0, -1, 5, 2},  {5, -1, 5, 6},  {1, -1, 5, 6},  {99, -1, 5, 6},  {10, -1, 2, 1},
        {0, 1, 5, 1},   {5, 2, 5, 2},   {99, 2, 5, 6},  {10, 2, 2, 1},
    };
    for (const Case& c : cases) {
        owner->primDestBlendOverride = c.destOverride;
        renderer.ClearRenderLists();
        Quad(0, 255, c.blendMode);
        const std::vector<QueuedFace> faces = QueuedFaces();
        ASSERT_EQ(faces.size(), 2u);
        for (const QueuedFace& face : faces) {
            EXPECT_EQ(face.srcBlend, c.src) << c.blendMode << " " << c.destOverride;
            EXPECT_EQ(face.destBlend, c.dest) << c.blendMode << " " << c.destOverride;
        }
    }
}

TEST_F(PrimQuadEmission, OwnerColourOverridesReplaceChannels) {
    // Green has no override and keeps the quad's 0x22. Blue is given more than a byte to show that
    // 0x1BB is cut to 0xBB and does not spill into green.
    owner->primRedOverride = 0xAA;
    owner->primBlueOverride = 0x1BB;
    Quad(0);
    EXPECT_EQ(QueuedFaces()[0].vertices[0].diffuse, 0xFFAA22BBu);
}

// Runs one quad through each depth mode and compares corner a with its plain projection. Mode 1
// replaces the depth but keeps the place, mode 2 pulls the quad slightly nearer, mode 3 rebuilds
// it flat on the screen, and modes 0 and 7 leave the projection alone, so an unknown mode acts
// like 0.
TEST_F(PrimQuadEmission, DepthModes) {
    TLVertex plain;
    MakeScreenVertex(plain, view, Vector3(-10, 10, 0));
    // The lift is 30 units of a 480-line screen scaled to the real height and cut to whole pixels.
    // At 480 lines it is -30, and the lift factor of 2 set below then raises the quad by 60.
    const float lift = std::trunc(-30.0f * kScreenHeight / 480.0f);
    for (uint8_t mode : {0, 1, 2, 3, 7}) {
        renderer.ClearRenderLists();
        prim->liftFactor = 2.0f;
        prim->pos[0] = 30.0f;  // the screen-aligned quad centres on the primitive's own point
        // The quad is absolute, so the x of 30 set above does not shift it, and modes other than 3
        // can be compared with the unshifted projection.
        Quad(0, 255, 5, mode, true);
        const std::vector<QueuedFace> faces = QueuedFaces();
        ASSERT_EQ(faces.size(), 2u) << int(mode);
        const TLVertex& a = faces[0].vertices[0];
        switch (mode) {
        case 1:
            EXPECT_EQ(a.z, 1e-9f);
            EXPECT_EQ(a.rhw, 1.0f);
            EXPECT_EQ(a.x, plain.x);
            break;
        case 2:
            EXPECT_FLOAT_EQ(a.rhw, plain.rhw + 4.5e-5f);
            // z is worked out again from the raised rhw. If just one of the two were moved, the
            // depth test and the perspective would disagree.
            EXPECT_FLOAT_EQ(a.z, RhwToZ(plain.rhw + 4.5e-5f));
            break;
        case 3: {
            float cx, cy, rhw;
            renderer.ProjectPoint(prim->pos, view, &cx, &cy, &rhw);
            TLVertex b;
            MakeScreenVertex(b, view, Vector3(10, 10, 0));
            // Mode 3 takes its half width from the projected distance between corners a and b,
            // then lays the corners out around the projected position of the primitive.
            const float half = std::fabs(plain.x - b.x) / 2.0f;
            EXPECT_FLOAT_EQ(faces[0].vertices[0].x - faces[0].vertices[1].x, 2.0f * half);
            EXPECT_FLOAT_EQ((faces[0].vertices[0].x + faces[0].vertices[1].x) / 2.0f, cx);
            // Corner c shares its x with b, and d shares its x with a, so both sides stand upright
            // on the screen.
            EXPECT_FLOAT_EQ(faces[0].vertices[2].x, faces[0].vertices[1].x);
            EXPECT_FLOAT_EQ(faces[1].vertices[2].x, faces[1].vertices[0].x);
            EXPECT_FLOAT_EQ(a.y, plain.y + lift * 2.0f);
            EXPECT_EQ(a.z, 1e-9f);
            EXPECT_EQ(a.rhw, 1.0f);
            break;
        }
        default:
            EXPECT_EQ(a.x, plain.x);
            EXPECT_EQ(a.z, plain.z);
            EXPECT_EQ(a.rhw, plain.rhw);
        }
    }
}

// Neither 7 nor -1 names a loaded texture. The counter must stay put as well, or the caller would
// count records that were never filled.
TEST_F(PrimQuadEmission, MissingTextureDrawsNothing) {
    int counter = 0;
    prim->AddQuad(counter, 255, {}, {}, {}, {}, view, 5, 7, false, 1, 1, 1, 0, 1, 0, 1, 0);
    prim->AddQuad(counter, 255, {}, {}, {}, {}, view, 5, -1, false, 1, 1, 1, 0, 1, 0, 1, 0);
    EXPECT_EQ(counter, 0);
    EXPECT_TRUE(QueuedFaces().empty());
}

TEST_F(PrimQuadEmission, StripOf21QuadsCoversTheTexture) {
    int counter = 0;
    for (int i = 0; i < 21; ++i)
        prim->AddStripQuad(counter, i, 200, 0, {0, 0, 0}, {1, 0, 0}, {1, -1, 0}, {0, -1, 0}, view, 1);
    EXPECT_EQ(counter, 42);
    const std::vector<QueuedFace> faces = QueuedFaces();
    ASSERT_EQ(faces.size(), 42u);
    EXPECT_EQ(faces.front().vertices[0].tu, 0.0f);
    EXPECT_FLOAT_EQ(faces[40].vertices[1].tu, 1.0f);
    // Each slice ends at the u where the next begins, so the strip shows no seam; the bound stops
    // before the last quad, which has no neighbour.
    for (size_t i = 0; i + 2 < faces.size(); i += 2)
        EXPECT_FLOAT_EQ(faces[i].vertices[1].tu, faces[i + 2].vertices[0].tu);
    // p1 and p2 at the bottom v, p3 and p4 at 0.
    EXPECT_EQ(faces[0].vertices[0].tv, 1.0f);
    EXPECT_EQ(faces[0].vertices[2].tv, 0.0f);
    EXPECT_EQ(faces[1].vertices[0].tv, 0.0f);
    EXPECT_EQ(faces[1].vertices[2].tv, 1.0f);
    EXPECT_EQ(faces[0].texture, texture8x8);
    // The strip keeps the same entry limit as AddQuad.
    counter = 510;
    prim->AddStripQuad(counter, 0, 200, 0, {}, {}, {}, {}, view, 0);
    EXPECT_EQ(counter, 510);
}

// The frame's alpha test drops every texel of a face whose vertices all have
// alpha 0, in whatever list (a primitive's faces keep stage mode 0): such a
// strip quad takes its two records and is not queued.
TEST_F(PrimQuadEmission, StripQuadsOfAlphaZeroAreNotQueued) {
    struct Case {
        int16_t alpha;
        int32_t flags;
        size_t queued;
    };
    // Alpha 256 counts as 0 because the low byte decides, and 1 is the smallest value that is
    // queued. The flags make no difference to the outcome.
    const Case cases[] = {
        {0, RP_BLEND, 0}, {256, RP_BLEND, 0}, {1, RP_BLEND, 2}, {0, RP_BLEND | RP_STAGEMODE, 0},
        {1, RP_BLEND | RP_STAGEMODE, 2}, {0, 0, 0},
    };
    for (const Case& c : cases) {
        renderer.ClearRenderLists();
        prim->renderFlags = c.flags;
        // The counter starts above 0 and must reach 6 in each case: the two records are used up
        // even when nothing is queued, so the numbering of later quads does not depend on fading.
        int counter = 4;
        prim->AddStripQuad(counter, 0, c.alpha, 0, {0, 0, 0}, {1, 0, 0}, {1, -1, 0}, {0, -1, 0}, view, 0);
        EXPECT_EQ(counter, 6) << "alpha " << c.alpha << " flags " << c.flags;
        EXPECT_EQ(QueuedFaces().size(), c.queued) << "alpha " << c.alpha << " flags " << c.flags;
    }
}

// The middle quad has alpha 0 and takes records 2 and 3 without being queued. Queue position and
// record number therefore part: faces[2] is record 4, the start of the third quad. That quad must
// not inherit an edge from the one that was skipped.
TEST_F(PrimQuadEmission, AFadedStripQuadLeavesTheNextItsOwnEdge) {
    int counter = 0;
    prim->AddStripQuad(counter, 0, 200, 0, {0, 0, 0}, {1, 0, 0}, {1, -1, 0}, {0, -1, 0}, view, 0);
    prim->AddStripQuad(counter, 1, 0, 0, {1, 0, 0}, {2, 0, 0}, {2, -1, 0}, {1, -1, 0}, view, 0);
    prim->AddStripQuad(counter, 2, 200, 0, {2, 0, 0}, {3, 0, 0}, {3, -1, 0}, {2, -1, 0}, view, 0);
    EXPECT_EQ(counter, 6);
    const std::vector<QueuedFace> faces = QueuedFaces();
    ASSERT_EQ(faces.size(), 4u);
    // The third quad's near corner is its own point, projected afresh.
    TLVertex expected;
    MakeScreenVertex(expected, view, Vector3(2, 0, 0) + prim->Pos());
    EXPECT_FLOAT_EQ(faces[2].vertices[0].x, expected.x);
    EXPECT_FLOAT_EQ(faces[2].vertices[0].y, expected.y);
}

// These indices lie beyond the 21 regular slices and pick fixed tenths from the middle of the
// texture instead. All four corners coincide, which does not stop a strip quad from being queued.
TEST_F(PrimQuadEmission, StripSpecialSlices) {
    struct Case {
        int index;
        float ua, ub;
    };
    for (const Case& c : {Case{100, 0.35f, 0.45f}, Case{101, 0.45f, 0.55f}, Case{250, 0.55f, 0.65f}}) {
        renderer.ClearRenderLists();
        int counter = 0;
        prim->AddStripQuad(counter, c.index, 200, 0, {}, {}, {}, {}, view, 0);
        const std::vector<QueuedFace> faces = QueuedFaces();
        ASSERT_EQ(faces.size(), 2u);
        EXPECT_EQ(faces[0].vertices[0].tu, c.ua);
        EXPECT_EQ(faces[0].vertices[1].tu, c.ub);
    }
}

// The preset of the integer part of scale: colour, alpha, bottom v and blend.
TEST_F(PrimQuadEmission, StripPresets) {
    struct Case {
        float scale;
        uint32_t colour;
        float bottomV;
        int32_t dest;
    };
    // The fraction is dropped, so 0.7 uses preset 0 and 3.9 preset 3, whose alpha of 0x50 replaces
    // the 200 passed in. Scales of -1 and 1e30 get white with blend 2. The latter does not fit an
    // int, and converting it unchecked would be undefined behaviour, so the range must be tested
    // first.
    const Case cases[] = {
        {0.7f, 0xC8FFFFFFu, 1.0f, 6}, {1.0f, 0xC8FFAFAFu, 1.0f, 2},  {3.9f, 0x50FFFFFFu, 1.0f, 6},
        {5.0f, 0xC8FFFFFFu, 1.0f, 2}, {12.0f, 0xC8323232u, 1.0f, 6}, {31.0f, 0xC8F4BB7Cu, 1.0f, 2},
        {35.0f, 0xC8FFFFFFu, 1.0f, 2}, {43.0f, 0xC87DB6A0u, 1.0f, 6}, {100.5f, 0xC8FAFAFFu, 0.9f, 6},
        {-1.0f, 0xC8FFFFFFu, 1.0f, 2}, {1e30f, 0xC8FFFFFFu, 1.0f, 2},
    };
    for (const Case& c : cases) {
        prim->scale = c.scale;
        renderer.ClearRenderLists();
        int counter = 0;
        prim->AddStripQuad(counter, 0, 200, 0, {}, {}, {}, {}, view, 0);
        const std::vector<QueuedFace> faces = QueuedFaces();
        ASSERT_EQ(faces.size(), 2u);
        EXPECT_EQ(faces[0].vertices[0].diffuse, c.colour) << c.scale;
        EXPECT_EQ(faces[0].vertices[0].tv, c.bottomV) << c.scale;
        EXPECT_EQ(faces[0].srcBlend, 5);
        EXPECT_EQ(faces[0].destBlend, c.dest) << c.scale;
    }
    // The owner's overrides win over the preset: preset 1 has colour FFAFAF and blend 2, and they
    // become 00AFAF and 6. A red of 0 is a real override, so 0 cannot serve as the mark for none.
    prim->scale = 1.0f;
    owner->primRedOverride = 0;
    owner->primDestBlendOverride = 6;
    renderer.ClearRenderLists();
    int counter = 0;
    prim->AddStripQuad(counter, 0, 200, 0, {}, {}, {}, {}, view, 0);
    EXPECT_EQ(QueuedFaces()[0].vertices[0].diffuse, 0xC800AFAFu);
    EXPECT_EQ(QueuedFaces()[0].destBlend, 6);
}

// RotateCorners changes the four points in place, by yaw and then pitch in the argument list, yet
// applies the pitch first. The order matters: with yaw first, (0, 1, 0) would stay on the Y axis
// and then end on the Z axis, not at (1, 0, 0).
TEST_F(PrimQuadEmission, RotateCornersTurnsAboutXThenY) {
    Vector3 p1{0, 1, 0}, p2{1, 0, 0}, p3{0, 0, 1}, p4{1, 1, 1};
    CEffectPrim::RotateCorners(p1, p2, p3, p4, 90, 90);
    // About X by 90: (0, 1, 0) -> (0, 0, -1); about Y by 90: -> (1, 0, 0).
    EXPECT_NEAR(p1.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p1.y, 0.0f, 1e-5f);
    EXPECT_NEAR(p1.z, 0.0f, 1e-5f);
    // (1, 0, 0): X leaves it; Y by 90 -> (0, 0, 1).
    EXPECT_NEAR(p2.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p2.z, 1.0f, 1e-5f);
    // Yaw and pitch 0 leave the points; pitch 90 turns (0, 0, 1) up to (0, 1, 0).
    const Vector3 start[4] = {{3, -2, 5}, {0, 0, 1}, {-1, 4, 0}, {7, 7, -7}};
    Vector3 s1 = start[0], s2 = start[1], s3 = start[2], s4 = start[3];
    CEffectPrim::RotateCorners(s1, s2, s3, s4, 0, 0);
    EXPECT_EQ(s1, start[0]);
    EXPECT_EQ(s4, start[3]);
    CEffectPrim::RotateCorners(s1, s2, s3, s4, 0, 90);
    EXPECT_NEAR(s2.x, 0.0f, 1e-5f);
    EXPECT_NEAR(s2.y, 1.0f, 1e-5f);
    EXPECT_NEAR(s2.z, 0.0f, 1e-5f);
    // Angles outside 0..360 reduce instead of reading past the tables.
    Vector3 q1{0, 1, 0}, q2 = q1, q3 = q1, q4 = q1;
    // Both angles reduce to 90: 810 - 720, and -3510 + 3600. The result must match p1 above.
    CEffectPrim::RotateCorners(q1, q2, q3, q4, 90 + 720, 90 - 3600);
    EXPECT_NEAR(q1.x, 1.0f, 1e-5f);
}

// The first tag is 360 minus the longitude and the second is 90 minus the latitude, so 30 and -60
// give 330 and 150. A longitude of 0 stays at 360 and is not folded to 0.
TEST_F(PrimQuadEmission, ViewAnglesFollowTheCamera) {
    prim->UpdateViewAngles();
    EXPECT_EQ(prim->bands[0].tag, 360);  // 360 - 0
    EXPECT_EQ(prim->bands[1].tag, 135);  // no camera: latitude -45
    // The camera's defaults give the same.
    host.UseCamera(0.0f, -45.0f);
    prim->UpdateViewAngles();
    EXPECT_EQ(prim->bands[0].tag, 360);
    EXPECT_EQ(prim->bands[1].tag, 135);
    host.UseCamera(360.0f, -90.0f);
    prim->UpdateViewAngles();
    EXPECT_EQ(prim->bands[0].tag, 0);
    EXPECT_EQ(prim->bands[1].tag, 180);
    host.UseCamera(30.0f, -60.0f);
    prim->UpdateViewAngles();
    EXPECT_EQ(prim->bands[0].tag, 330);
    EXPECT_EQ(prim->bands[1].tag, 150);
    // A longitude beyond a full turn must still end within the circle, and a latitude that is not
    // a number counts as 0, which leaves 90.
    host.UseCamera(-400.5f, std::nanf(""));
    prim->UpdateViewAngles();
    EXPECT_GE(prim->bands[0].tag, 0);
    EXPECT_LT(prim->bands[0].tag, 360);
    EXPECT_EQ(prim->bands[1].tag, 90);
}

TEST_F(PrimQuadEmission, TrailSegmentsMoveBackAndTaper) {
    prim->segmentCount = 4;
    prim->alpha = 200.0f;
    prim->scale = 2.0f;
    prim->red = 1, prim->green = 2, prim->blue = 3;
    // Each push shifts the older segments back by one and writes the current position at the head,
    // so after x = 0, 1, 2, 3 the segments read 3, 2, 1, 0.
    for (int step = 0; step < 4; ++step) {
        prim->pos[0] = static_cast<float>(step);
        prim->PushTrailSegment();
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(prim->segments[i].pos.x, 3.0f - static_cast<float>(i));
        // The taper depends on the place in the trail and the primitive's present values, so
        // repeated pushes do not compound it: alpha runs 200, 150, 100, 50 and scale 2, 1.75, 1.5,
        // 1.25.
        EXPECT_FLOAT_EQ(prim->segments[i].alpha, 200.0f * (1.0f - i / 4.0f));
        EXPECT_FLOAT_EQ(prim->segments[i].scale, 2.0f * (1.0f - i / 8.0f));
        EXPECT_EQ(prim->segments[i].packed & 0xFFFFFF, 0x010203u);
    }
    EXPECT_EQ(prim->segments[0].packed, 0xC8010203u);
    EXPECT_EQ(prim->segments[2].packed >> 24, 100u);
}

// One segment: only segment 0 is written, with the full alpha and scale.
TEST_F(PrimQuadEmission, TrailOfOneSegmentRefreshesItsHead) {
    prim->segmentCount = 1;
    prim->alpha = 180.0f, prim->scale = 3.0f;
    prim->paramFloat14 = 12.0f, prim->direction = 45.0f;
    prim->segParams[11] = 9.0f;
    prim->red = 10, prim->green = 20, prim->blue = 30;
    // The 77 here and the 99 below are markers that the push must leave alone.
    prim->segments[1].alpha = 77.0f;
    prim->segments[0].red = 99;
    prim->pos[1] = -4.0f;
    prim->PushTrailSegment();
    const PrimSegment& head = prim->segments[0];
    EXPECT_EQ(head.pos.y, -4.0f);
    EXPECT_EQ(head.alpha, 180.0f);
    EXPECT_EQ(head.scale, 3.0f);
    EXPECT_EQ(head.paramFloat14, 12.0f);
    EXPECT_EQ(head.direction, 45.0f);
    EXPECT_EQ(head.segParams[11], 9.0f);
    // Alpha 180 is 0xB4, and the colour 10, 20, 30 is 0A, 14, 1E.
    EXPECT_EQ(head.packed, 0xB40A141Eu);
    // Its colour words belong to CopyToSegments alone.
    EXPECT_EQ(head.red, 99);
    EXPECT_EQ(prim->segments[1].alpha, 77.0f);
}

// Fifty segments: 49..1 shift one place, alpha falls to 1/50 of the head's
// and scale to about half, both from the primitive's current values; the
// packed colour takes the primitive's colour of this tick.
TEST_F(PrimQuadEmission, TrailOfFiftySegmentsShiftsAndTapers) {
    prim->segmentCount = CEffectPrim::kSegmentCount;
    // Each shifted field gets its own range of values, so a field copied from the wrong place or
    // the wrong member is noticed. Alpha 1 is there to be overwritten, since it is computed and
    // not shifted.
    for (int i = 0; i < CEffectPrim::kSegmentCount; ++i) {
        prim->segments[i].pos.x = static_cast<float>(i);
        prim->segments[i].segParams[0] = static_cast<float>(100 + i);
        prim->segments[i].paramFloat14 = static_cast<float>(200 + i);
        prim->segments[i].direction = static_cast<float>(300 + i);
        prim->segments[i].matrix.m[3][0] = static_cast<float>(400 + i);
        prim->segments[i].alpha = 1.0f;
        prim->segments[i].red = 7;
    }
    prim->pos[0] = -1.0f;
    prim->alpha = 250.0f, prim->scale = 2.0f;
    prim->red = 0x12, prim->green = 0x34, prim->blue = 0x56;
    prim->PushTrailSegment();
    for (int i = 1; i < CEffectPrim::kSegmentCount; ++i) {
        const PrimSegment& s = prim->segments[i];
        // Each place holds its neighbour's old value. A copy that ran upwards from segment 0 would
        // smear the head over the whole trail, so the shift has to start at the far end.
        EXPECT_EQ(s.pos.x, static_cast<float>(i - 1)) << i;
        EXPECT_EQ(s.segParams[0], static_cast<float>(100 + i - 1)) << i;
        EXPECT_EQ(s.paramFloat14, static_cast<float>(200 + i - 1)) << i;
        EXPECT_EQ(s.direction, static_cast<float>(300 + i - 1)) << i;
        EXPECT_EQ(s.matrix.m[3][0], static_cast<float>(400 + i - 1)) << i;
        EXPECT_FLOAT_EQ(s.alpha, 250.0f - 250.0f / 50.0f * static_cast<float>(i)) << i;
        EXPECT_FLOAT_EQ(s.scale, 2.0f - 2.0f / 50.0f * static_cast<float>(i) * 0.5f) << i;
        // The packed alpha is the segment's own tapered value cut to a whole number, while the
        // colour is the same along the trail.
        EXPECT_EQ(s.packed, (static_cast<uint32_t>(s.alpha) << 24) | 0x123456u) << i;
        EXPECT_EQ(s.red, 7) << i;
    }
    // At the tail, 250 - 5 * 49 leaves 5, and 2 - 0.04 * 49 / 2 leaves 1.02.
    EXPECT_FLOAT_EQ(prim->segments[49].alpha, 5.0f);
    EXPECT_FLOAT_EQ(prim->segments[49].scale, 1.02f);
    EXPECT_EQ(prim->segments[0].pos.x, -1.0f);
    EXPECT_EQ(prim->segments[0].packed, 0xFA123456u);
}

}  // namespace
