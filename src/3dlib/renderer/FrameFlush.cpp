// The frame: the render lists drawn in their fixed order with the device
// states of each group, the texture-stage modes, fog and the sun light.
#include "3dlib/CDisplayDevice.h"
#include "3dlib/CTexture.h"
#include "3dlib/renderer/CRenderer.h"
#include "foundation/CrashFacts.h"
#include "foundation/UserNotice.h"
#include "platform/GpuDevice.h"

#include <algorithm>
#include <functional>

using namespace tal::platform::gpu;

namespace {

// Alpha-test reference for the opaque and ground passes, and again for list 20. It is on the 0 to
// 255 alpha scale.
constexpr uint32_t kLightmapAlphaRef = 207;
// The crash report's last-position record names this source.
constexpr const char* kPositionSource = "3dlib\\renderer";
// Splits the texels of the two-pass mode into two groups with no overlap: alpha 240 and up goes to
// the first pass, 239 and below to the second.
constexpr uint32_t kTwoPassAlphaRef = 240;

// Puts faces that share a texture next to each other so that BindTexture0 can skip the repeats.
// std::less is used because a plain < on unrelated pointers has no guaranteed order.
bool ByTexture(const RPFace* a, const RPFace* b) { return std::less<const CTexture*>()(a->texture, b->texture); }

bool ByKey(const KeyedRP& a, const KeyedRP& b) {
    if (a.key != b.key) return a.key < b.key;
    // Not the record's address: that follows the heap's history, so equal depths
    // would swap between runs of the same frame.
    return a.order < b.order;
}

bool ByMeshTexture(const MeshRP* a, const MeshRP* b) { return std::less<const CTexture*>()(a->texture, b->texture); }

// The base texture leads, so a run of entries on one base changes only the lightmap in stage 1.
bool ByBaseThenLightmap(const LightmapRP* a, const LightmapRP* b) {
    std::less<const CTexture*> less;
    if (a->baseTexture != b->baseTexture) return less(a->baseTexture, b->baseTexture);
    return less(a->lightmap, b->lightmap);
}

// A null texture gives a null surface, which leaves the stage without a texture.
Texture* SurfaceOf(CTexture* texture) { return texture ? texture->surface : nullptr; }

PrimitiveType ToPrimitive(int32_t type) { return static_cast<PrimitiveType>(type); }

}  // namespace

// Both exits clear the lists, so entries queued for a frame that could not begin are dropped and
// not drawn later. The device check here also covers FlushRenderLists and the draw methods under
// it, which use device_ without testing it.
bool CRenderer::DrawScene() {
    if (display_) {
        displayWidth = display_->width;
        displayHeight = display_->height;
    }
    frameDrawStats = {};
    if (!device_ || !device_->BeginScene()) {
        ClearRenderLists();
        return false;
    }
    // The device's counters are running totals, so the frame's share is a difference: 1000 calls
    // before and 1240 after give 240.
    const DrawCounters before = device_->Counters();
    // Each marker is set just before a step, so the last one recorded tells where the frame
    // stopped: 819 drawing the lists, 821 clearing them, 822 EndScene, 824 what follows.
    tal::SetLastPosition(kPositionSource, 819);
    FlushRenderLists();
    tal::SetLastPosition(kPositionSource, 821);
    ClearRenderLists();
    tal::SetLastPosition(kPositionSource, 822);
    device_->EndScene();
    tal::SetLastPosition(kPositionSource, 824);
    // After EndScene: the device has drawn every call it was still gathering.
    const DrawCounters after = device_->Counters();
    frameDrawStats = {after.calls - before.calls, after.draws - before.draws,
                      after.stateChanges - before.stateChanges};
    return true;
}

// The cache compares CTexture pointers, not surfaces. Code that calls SetTexture on stage 0
// directly must also update boundTexture0_, or a later bind may be skipped wrongly.
void CRenderer::BindTexture0(CTexture* texture) {
    if (texture == boundTexture0_) return;
    device_->SetTexture(0, SurfaceOf(texture));
    boundTexture0_ = texture;
}

void CRenderer::BindTexture1(CTexture* texture) {
    if (texture == boundTexture1_) return;
    device_->SetTexture(1, SurfaceOf(texture));
    boundTexture1_ = texture;
}

// The texture is bound even when the entry has no vertices. An indexCount of 0 selects the plain
// draw, so entries without indices need no flag of their own.
void CRenderer::DrawFace(RPFace* rp) {
    BindTexture0(rp->texture);
    if (rp->vertexCount <= 0 || !rp->vertices) return;
    // No yield after the draw: the device queues the call, nothing waits on the processor here.
    if (rp->indexCount != 0)
        device_->DrawIndexedPrimitive(ToPrimitive(rp->primitiveType), kFvfScreen, rp->vertices,
                                      static_cast<uint32_t>(rp->vertexCount), rp->indices,
                                      static_cast<uint32_t>(rp->indexCount));
    else
        device_->DrawPrimitive(ToPrimitive(rp->primitiveType), kFvfScreen, rp->vertices,
                               static_cast<uint32_t>(rp->vertexCount));
}

// The sort reorders the list in place and does not keep the queue order of faces with equal
// textures, so it suits only groups whose result does not depend on draw order.
void CRenderer::DrawFaceList(int list, bool sortByTexture) {
    std::vector<RPFace*>& entries = faceLists_[list];
    if (sortByTexture) std::sort(entries.begin(), entries.end(), ByTexture);
    for (RPFace* rp : entries) DrawFace(rp);
}

// Draws in ascending key order, with the queue number deciding ties. The entries stay in the list,
// so the two-pass alpha mode can draw the same list twice.
void CRenderer::DrawKeyedList(int list) {
    std::vector<KeyedRP>& entries = keyedLists_[list];
    // List 5, the screen layer, keeps its queue order.
    if (list != 5) std::sort(entries.begin(), entries.end(), ByKey);
    for (const KeyedRP& entry : entries) DrawFace(entry.rp);
}

// Each entry brings its own stage mode and blend factors. The stage mode is put back to 0 at the
// end, but the blend factors stay as the last entry set them, so the caller must set them again
// before the next group.
void CRenderer::DrawStageModeList(int list) {
    for (RPFace* rp : faceLists_[list]) {
        BindTexture0(rp->texture);
        // A mode outside 0 to 15, including a negative one turned into a large unsigned value, is
        // ignored, and the entry is drawn with the mode already in force.
        SetStageMode(static_cast<uint32_t>(rp->stageMode));
        device_->SetRenderState(RS::SrcBlend, static_cast<uint32_t>(rp->srcBlend));
        device_->SetRenderState(RS::DestBlend, static_cast<uint32_t>(rp->destBlend));
        DrawFace(rp);
    }
    SetStageMode(0);
}

// World and view are both identity, and the perspective has an angle of 0.2617994 radians (15
// degrees) with depth from 10 to 1500. SetupFog maps its distances onto that same range, so the
// two must change together. The flag spares the mesh methods from repeating the set-up.
void CRenderer::SetViewTransforms() {
    float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float projection[16] = {};
    CDisplayDevice::SetProjectionMatrix(projection, 0.2617994f, aspect, 10.0f, 1500.0f);
    device_->SetTransform(TS_WORLD, world);
    device_->SetTransform(TS_PROJECTION, projection);
    device_->SetTransform(TS_VIEW, world);
    viewTransformsSet_ = true;
}

// The 4x3 matrix as the device's 4x4 (fourth column 0, 0, 0, 1).
void CRenderer::SetWorldTransform(const Matrix& m) {
    // Row 3 of the source holds the translation, which lands in elements 12 to 14 as the device's
    // row-vector layout expects.
    const float world[16] = {m.m[0][0], m.m[0][1], m.m[0][2], 0, m.m[1][0], m.m[1][1], m.m[1][2], 0,
                             m.m[2][0], m.m[2][1], m.m[2][2], 0, m.m[3][0], m.m[3][1], m.m[3][2], 1};
    device_->SetTransform(TS_WORLD, world);
}

// The world transform of the last mesh drawn stays on the device, so each mesh sets its own before
// its draw.
void CRenderer::DrawMeshList(int list) {
    std::vector<MeshRP*>& entries = meshLists_[list];
    std::sort(entries.begin(), entries.end(), ByMeshTexture);
    for (MeshRP* m : entries) {
        BindTexture0(m->texture);
        if (m->vertexCount <= 0) continue;
        // Meshes need the fixed perspective even on a map without fog, where the fog set-up never sets it.
        if (!viewTransformsSet_) SetViewTransforms();
        SetWorldTransform(m->world);
        device_->DrawPrimitiveVB(PT_TRIANGLELIST, m->vertexBuffer, static_cast<uint32_t>(m->firstVertex),
                                 static_cast<uint32_t>(m->vertexCount));
    }
}

// Draws one mesh at once with whatever render states are in force. The start vertex passed is 0
// and firstVertex is not used, unlike in DrawMeshList.
void CRenderer::DrawIndexedMeshRP(MeshRP* m) {
    BindTexture0(m->texture);
    if (m->indexCount <= 0) return;
    if (!viewTransformsSet_) SetViewTransforms();
    SetWorldTransform(m->world);
    device_->DrawIndexedPrimitiveVB(PT_TRIANGLELIST, m->vertexBuffer, 0, static_cast<uint32_t>(m->vertexCount),
                                    m->indices, static_cast<uint32_t>(m->indexCount));
}

// Sets no stage states: the caller must have set up stage 1 beforehand and must disable it
// afterwards, because the last lightmap stays bound there. Empty entries are skipped before any
// texture is bound.
void CRenderer::DrawLightmapEntries(std::vector<LightmapRP*>& entries) {
    std::sort(entries.begin(), entries.end(), ByBaseThenLightmap);
    for (LightmapRP* rp : entries) {
        if (rp->vertexCount <= 0 || !rp->vertices) continue;
        BindTexture0(rp->baseTexture);
        BindTexture1(rp->lightmap);
        if (rp->indexCount != 0)
            device_->DrawIndexedPrimitive(ToPrimitive(rp->primitiveType), kFvfScreen2, rp->vertices,
                                          static_cast<uint32_t>(rp->vertexCount), rp->indices,
                                          static_cast<uint32_t>(rp->indexCount));
        else
            device_->DrawPrimitive(ToPrimitive(rp->primitiveType), kFvfScreen2, rp->vertices,
                                   static_cast<uint32_t>(rp->vertexCount));
    }
}

void CRenderer::DrawLightmapList() {
    std::vector<LightmapRP*>& entries = lightmapLists_[21];
    // Leaving here keeps an empty list from touching any device state.
    if (entries.empty()) return;
    std::sort(entries.begin(), entries.end(), ByBaseThenLightmap);
    Device& d = *device_;
    // Stage 0 passes the base texture on without the vertex colour, and stage 1 multiplies it by
    // the lightmap. A base value of 200 under a lightmap value of 128 gives about 100 (200 * 128 /
    // 255). Alpha is combined the same way.
    d.SetTextureStageState(0, TSS::ColorOp, TOP_SELECTARG1);
    d.SetTextureStageState(0, TSS::ColorArg1, TA_TEXTURE);
    d.SetTextureStageState(0, TSS::AlphaOp, TOP_SELECTARG1);
    d.SetTextureStageState(0, TSS::AlphaArg1, TA_TEXTURE);
    d.SetTextureStageState(1, TSS::ColorOp, TOP_MODULATE);
    d.SetTextureStageState(1, TSS::ColorArg1, TA_TEXTURE);
    d.SetTextureStageState(1, TSS::ColorArg2, TA_CURRENT);
    d.SetTextureStageState(1, TSS::AlphaOp, TOP_MODULATE);
    d.SetTextureStageState(1, TSS::AlphaArg1, TA_TEXTURE);
    d.SetTextureStageState(1, TSS::AlphaArg2, TA_CURRENT);
    d.SetTextureStageState(2, TSS::ColorOp, TOP_DISABLE);
    d.SetTextureStageState(2, TSS::AlphaOp, TOP_DISABLE);
    // The base may tile across the face, while the lightmap is clamped so that its edges do not
    // pick up texels from the opposite side.
    d.SetTextureStageState(0, TSS::Address, TADDRESS_WRAP);
    d.SetTextureStageState(1, TSS::Address, TADDRESS_CLAMP);
    for (LightmapRP* rp : entries) {
        if (rp->vertexCount <= 0 || !rp->vertices) continue;
        // Bound unconditionally: the list's states differ from everything around it.
        d.SetTexture(0, SurfaceOf(rp->baseTexture));
        d.SetTexture(1, SurfaceOf(rp->lightmap));
        // These calls bypass BindTexture0 and BindTexture1, so the cached pointers are written by
        // hand to stay in step with the device.
        boundTexture0_ = rp->baseTexture;
        boundTexture1_ = rp->lightmap;
        if (rp->indexCount != 0)
            d.DrawIndexedPrimitive(ToPrimitive(rp->primitiveType), kFvfScreen2, rp->vertices,
                                   static_cast<uint32_t>(rp->vertexCount), rp->indices,
                                   static_cast<uint32_t>(rp->indexCount));
        else
            d.DrawPrimitive(ToPrimitive(rp->primitiveType), kFvfScreen2, rp->vertices,
                            static_cast<uint32_t>(rp->vertexCount));
    }
    // Puts back the single-stage set-up the following groups rely on. The second arguments of
    // stage 0 were not changed above and need no restoring.
    d.SetTextureStageState(0, TSS::ColorOp, TOP_MODULATE);
    d.SetTextureStageState(0, TSS::ColorArg1, TA_TEXTURE);
    d.SetTextureStageState(0, TSS::AlphaOp, TOP_MODULATE);
    d.SetTextureStageState(0, TSS::AlphaArg1, TA_TEXTURE);
    d.SetTextureStageState(1, TSS::ColorOp, TOP_DISABLE);
    d.SetTextureStageState(1, TSS::AlphaOp, TOP_DISABLE);
    d.SetTextureStageState(0, TSS::Address, TADDRESS_CLAMP);
    d.SetTextureStageState(1, TSS::Address, TADDRESS_BORDER);
    d.SetTexture(1, nullptr);
    boundTexture1_ = nullptr;
}

// List 4 is drawn clamped and list 8 wrapped, and the stage is left clamped as the following
// groups expect. Alpha test, depth write and blending come from the caller, which is how the
// two-pass mode reuses this method.
void CRenderer::DrawAlphaTestLists() {
    device_->SetTextureStageState(0, TSS::Address, TADDRESS_CLAMP);
    DrawKeyedList(4);
    device_->SetTextureStageState(0, TSS::Address, TADDRESS_WRAP);
    DrawKeyedList(8);
    device_->SetTextureStageState(0, TSS::Address, TADDRESS_CLAMP);
}

// Each group sets only the states that differ from the group before it. Moving, removing or
// leaving out a group can therefore change how the later ones are drawn, so check which states it
// passes on.
void CRenderer::FlushRenderLists() {
    Device& d = *device_;

    d.SetTextureStageState(0, TSS::MipFilter, TFP_LINEAR);
    // Runs before any geometry because it may set the view and projection transforms as well as
    // the fog states.
    SetupFog();

    d.SetTextureStageState(0, TSS::ColorOp, TOP_MODULATE);
    d.SetTextureStageState(0, TSS::AlphaOp, TOP_MODULATE);
    d.SetTextureStageState(1, TSS::ColorOp, TOP_DISABLE);
    d.SetTextureStageState(1, TSS::AlphaOp, TOP_DISABLE);

    d.SetRenderState(RS::FogEnable, fogOn ? 1 : 0);
    // Texels that fail the alpha test write neither colour nor depth, so cut-out textures can be
    // drawn here without blending or depth sorting.
    d.SetRenderState(RS::AlphaRef, kLightmapAlphaRef);
    d.SetRenderState(RS::AlphaTestEnable, 1);
    d.SetRenderState(RS::AlphaBlendEnable, 0);
    d.SetRenderState(RS::ZEnable, 1);
    d.SetRenderState(RS::ZWriteEnable, 1);

    // Opaque geometry, depth written.
    d.SetTextureStageState(0, TSS::Address, TADDRESS_CLAMP);
    // Sorting by texture is possible here because the depth test, not the draw order, settles
    // which opaque face is in front.
    DrawFaceList(0, true);
    d.SetTextureStageState(0, TSS::Address, TADDRESS_WRAP);
    DrawFaceList(7, true);
    d.SetTextureStageState(0, TSS::Address, TADDRESS_CLAMP);

    DrawMeshList(12);

    // Full ambient and clockwise culling hold for the ground group only and are reset right after
    // it.
    d.SetRenderState(RS::Ambient, 0xFFFFFFFF);
    d.SetRenderState(RS::CullMode, CULL_CW);

    // Lightmapped ground: one pass with two stages, or the base pass and a blended lightmap pass.
    if (lightmapOption) {
        if (SinglePassLightmaps) {
            d.SetRenderState(RS::ColorKeyEnable, 0);
            // This operation gives arg1 colour + arg1 alpha * arg2 colour. With the lightmap as
            // arg1 and the base as arg2, that is the same sum the two-pass branch gets from its
            // blend factors.
            d.SetTextureStageState(1, TSS::ColorOp, TOP_MODULATEALPHA_ADDCOLOR);
            DrawLightmapEntries(lightmapLists_[16]);
            d.SetRenderState(RS::ColorKeyEnable, 1);
            d.SetTextureStageState(1, TSS::ColorOp, TOP_DISABLE);
        } else {
            DrawFaceList(1, true);
            d.SetRenderState(RS::ColorKeyEnable, 0);
            // The second pass takes colour and alpha from the lightmap alone, without the vertex
            // colour.
            d.SetTextureStageState(0, TSS::ColorOp, TOP_SELECTARG1);
            d.SetTextureStageState(0, TSS::AlphaOp, TOP_SELECTARG1);
            d.SetRenderState(RS::AlphaBlendEnable, 1);
            // The reference drops to 1 because the lightmap's alpha is now a brightness factor: at
            // 207 a greater-or-equal test would throw away the darker texels.
            d.SetRenderState(RS::AlphaRef, 1);
            // The result is lightmap colour + ground * lightmap alpha, so the base faces of list 1
            // must already be in the frame. Ground 200 with lightmap colour 20 and alpha 128 gives
            // about 120.
            d.SetRenderState(RS::SrcBlend, BLEND_ONE);
            d.SetRenderState(RS::DestBlend, BLEND_SRCALPHA);
            DrawFaceList(2, true);
            d.SetRenderState(RS::ColorKeyEnable, 1);
            d.SetTextureStageState(0, TSS::ColorOp, TOP_MODULATE);
            d.SetTextureStageState(0, TSS::AlphaOp, TOP_MODULATE);
            d.SetRenderState(RS::AlphaBlendEnable, 0);
            d.SetRenderState(RS::AlphaRef, kLightmapAlphaRef);
        }
    } else {
        // Without the lightmap option only the base faces are drawn, and lists 16 and 2 are left
        // out.
        DrawFaceList(1, true);
    }

    d.SetRenderState(RS::ColorKeyEnable, 0);
    d.SetRenderState(RS::Ambient, 0);
    d.SetRenderState(RS::CullMode, CULL_NONE);
    // Blending stays on from here to the end of the flush. With a greater-or-equal test, reference
    // 1 rejects only fully transparent texels.
    d.SetRenderState(RS::AlphaRef, 1);
    d.SetRenderState(RS::AlphaBlendEnable, 1);

    DrawLightmapList();

    {
        // Fog is off for this additive group because fogged black texels would take on the fog
        // colour and add it to the picture. Depth writes are off so that these faces do not hide
        // what is drawn later.
        const uint32_t fog = d.GetRenderState(RS::FogEnable);
        const uint32_t zWrite = d.GetRenderState(RS::ZWriteEnable);
        d.SetRenderState(RS::FogEnable, 0);
        d.SetRenderState(RS::ZWriteEnable, 0);
        d.SetRenderState(RS::SrcBlend, BLEND_ONE);
        d.SetRenderState(RS::DestBlend, BLEND_ONE);
        DrawStageModeList(18);
        d.SetRenderState(RS::FogEnable, fog);
        d.SetRenderState(RS::ZWriteEnable, zWrite);
    }

    // Needed because list 18 leaves the blend factors of its last entry behind.
    d.SetRenderState(RS::SrcBlend, BLEND_SRCALPHA);
    d.SetRenderState(RS::DestBlend, BLEND_INVSRCALPHA);
    // List 19 ignores depth and covers whatever has been drawn so far.
    d.SetRenderState(RS::ZEnable, 0);
    DrawKeyedList(19);
    d.SetRenderState(RS::ZEnable, 1);

    // Depth writes are still on for this blended list, so the key order matters: a near face drawn
    // first would keep a farther one from showing through it.
    DrawKeyedList(3);

    d.SetRenderState(RS::SrcBlend, BLEND_ONE);
    d.SetRenderState(RS::DestBlend, BLEND_ONE);
    DrawKeyedList(9);

    // Depth writes stay off for the rest of the flush, apart from the first pass of the two-pass
    // mode. Later groups are still tested against the scene until the depth test is turned off.
    d.SetRenderState(RS::ZWriteEnable, 0);
    d.SetRenderState(RS::SrcBlend, BLEND_SRCALPHA);
    d.SetRenderState(RS::DestBlend, BLEND_INVSRCALPHA);

    if (!twoPassAlpha) {
        DrawAlphaTestLists();
    } else {
        // Solid texels first with depth writes, then the soft edges without, then list 6.
        const uint32_t zWrite = d.GetRenderState(RS::ZWriteEnable);
        const uint32_t alphaTest = d.GetRenderState(RS::AlphaTestEnable);
        const uint32_t alphaRef = d.GetRenderState(RS::AlphaRef);
        const uint32_t alphaFunc = d.GetRenderState(RS::AlphaFunc);
        d.SetRenderState(RS::AlphaTestEnable, 1);
        d.SetRenderState(RS::ZWriteEnable, 1);
        // A texel with alpha 250 is drawn here and writes depth, while one with alpha 100 waits
        // for the second pass. Solid parts can thus hide each other correctly whatever the sort
        // order.
        d.SetRenderState(RS::AlphaRef, kTwoPassAlphaRef);
        d.SetRenderState(RS::AlphaFunc, CMP_GREATEREQUAL);
        DrawAlphaTestLists();
        d.SetRenderState(RS::ZWriteEnable, 0);
        d.SetRenderState(RS::AlphaRef, kTwoPassAlphaRef);
        // The reversed comparison picks exactly the texels the first pass rejected. Fully
        // transparent ones pass too, but source-alpha blending gives them no weight and no depth
        // is written.
        d.SetRenderState(RS::AlphaFunc, CMP_LESS);
        DrawAlphaTestLists();
        // List 6 is drawn in this branch only, with the ordinary low threshold and without depth
        // writes.
        d.SetRenderState(RS::AlphaRef, 1);
        d.SetRenderState(RS::AlphaFunc, CMP_GREATEREQUAL);
        DrawKeyedList(6);
        d.SetRenderState(RS::ZWriteEnable, zWrite);
        d.SetRenderState(RS::AlphaTestEnable, alphaTest);
        d.SetRenderState(RS::AlphaRef, alphaRef);
        d.SetRenderState(RS::AlphaFunc, alphaFunc);
    }

    {
        const uint32_t alphaRef = d.GetRenderState(RS::AlphaRef);
        // List 20 is blended but keeps only texels that meet the high reference, so its faint
        // edges are cut off.
        d.SetRenderState(RS::AlphaRef, kLightmapAlphaRef);
        DrawKeyedList(20);
        d.SetRenderState(RS::AlphaRef, alphaRef);
    }

    // Same path as list 12, but now with blending on and depth writes off.
    DrawMeshList(13);

    // Fog stays off until the end of the flush; the next one sets it again from fogOn.
    d.SetRenderState(RS::FogEnable, 0);
    d.SetRenderState(RS::SrcBlend, BLEND_ONE);
    d.SetRenderState(RS::DestBlend, BLEND_ONE);
    DrawKeyedList(10);

    // Only list 15 needs wrapping. Its entries choose their own blend factors, which is why the
    // additive pair is set again below.
    d.SetTextureStageState(0, TSS::Address, TADDRESS_WRAP);
    DrawStageModeList(15);
    d.SetTextureStageState(0, TSS::Address, TADDRESS_CLAMP);

    // The depth test stays off for lists 11 and 5, so both lie over the whole scene.
    d.SetRenderState(RS::ZEnable, 0);
    d.SetRenderState(RS::SrcBlend, BLEND_ONE);
    d.SetRenderState(RS::DestBlend, BLEND_ONE);
    DrawKeyedList(11);

    // The screen layer last, without depth test.
    d.SetRenderState(RS::SrcBlend, BLEND_SRCALPHA);
    d.SetRenderState(RS::DestBlend, BLEND_INVSRCALPHA);
    DrawKeyedList(5);

    d.SetRenderState(RS::SrcBlend, BLEND_SRCALPHA);
    d.SetRenderState(RS::DestBlend, BLEND_INVSRCALPHA);
    // Mip filtering is on only during the flush, so drawing done outside it samples without mip
    // levels.
    d.SetTextureStageState(0, TSS::MipFilter, TFP_NONE);
}

namespace {

struct StageOp {
    uint32_t op, arg1, arg2;
};

// Stage 0 colour and alpha and the stage-1 colour of each mode; arg 0xFF:
// the operation does not use the argument and it is left alone.
struct StageModeRow {
    StageOp colour0, alpha0, colour1;
};

// SetStageMode checks this marker only for the second arguments of stage 0. First arguments of
// stage 0 are written unchecked, so a row must give real values there; in colour1 the marker may
// stand as arg1 only in rows 0 to 4, where stage 1 is switched off.
constexpr uint32_t kUnused = 0xFF;
constexpr uint32_t T = TA_TEXTURE, D = TA_DIFFUSE, C = TA_CURRENT;
// The complement inverts the texture value (1 - value), and alpha replicate copies the texture's
// alpha into all colour channels.
constexpr uint32_t NT = TA_TEXTURE | TA_COMPLEMENT, TAlpha = TA_TEXTURE | TA_ALPHAREPLICATE;

// The row index is the mode number. Rows 0 to 4 use one stage, rows 5 to 15 two. In row 7 stage 0
// passes its texture on and stage 1 multiplies it by its own texture's alpha, so colour 200 with
// alpha 128 becomes about 100.
constexpr StageModeRow kStageModes[16] = {
    {{TOP_MODULATE, T, D}, {TOP_MODULATE, T, D}, {TOP_DISABLE, kUnused, kUnused}},
    {{TOP_MODULATE, T, D}, {TOP_SELECTARG1, T, D}, {TOP_DISABLE, kUnused, kUnused}},
    {{TOP_MODULATE, T, D}, {TOP_SELECTARG1, T, D}, {TOP_DISABLE, kUnused, kUnused}},
    {{TOP_ADD, T, D}, {TOP_SELECTARG2, T, D}, {TOP_DISABLE, kUnused, kUnused}},
    {{TOP_BLENDTEXTUREALPHA, T, D}, {TOP_SELECTARG2, T, D}, {TOP_DISABLE, kUnused, kUnused}},
    {{TOP_MODULATE, T, D}, {TOP_SELECTARG2, T, D}, {TOP_MODULATE, T, C}},
    {{TOP_MODULATE, NT, D}, {TOP_SELECTARG2, T, D}, {TOP_MODULATE, NT, C}},
    {{TOP_SELECTARG1, T, kUnused}, {TOP_SELECTARG1, T, kUnused}, {TOP_MODULATE, TAlpha, C}},
    {{TOP_MODULATE, T, D}, {TOP_SELECTARG1, T, D}, {TOP_ADD, T, C}},
    {{TOP_MODULATE, T, D}, {TOP_SELECTARG2, T, D}, {TOP_BLENDTEXTUREALPHA, T, C}},
    {{TOP_MODULATE, T, D}, {TOP_SELECTARG2, T, D}, {TOP_BLENDDIFFUSEALPHA, T, C}},
    {{TOP_MODULATE, T, D}, {TOP_SELECTARG2, T, D}, {TOP_ADD, T, C}},
    {{TOP_MODULATE, T, D}, {TOP_SELECTARG2, T, D}, {TOP_ADD, NT, C}},
    {{TOP_ADD, T, D}, {TOP_SELECTARG1, T, kUnused}, {TOP_MODULATE, T, C}},
    {{TOP_MODULATE, T, D}, {TOP_SELECTARG2, T, D}, {TOP_MODULATE2X, T, C}},
    {{TOP_MODULATE, T, D}, {TOP_SELECTARG2, T, D}, {TOP_ADDSIGNED, T, C}},
};

}  // namespace

// An unknown mode leaves the stages as they are. Textures are not bound here; the two-stage modes
// need the caller to supply one for stage 1.
void CRenderer::SetStageMode(uint32_t mode) {
    if (mode >= 16) return;
    const StageModeRow& row = kStageModes[mode];
    Device& d = *device_;
    d.SetTextureStageState(0, TSS::TexCoordIndex, 0);
    d.SetTextureStageState(0, TSS::ColorOp, row.colour0.op);
    d.SetTextureStageState(0, TSS::ColorArg1, row.colour0.arg1);
    if (row.colour0.arg2 != kUnused) d.SetTextureStageState(0, TSS::ColorArg2, row.colour0.arg2);
    d.SetTextureStageState(0, TSS::AlphaOp, row.alpha0.op);
    d.SetTextureStageState(0, TSS::AlphaArg1, row.alpha0.arg1);
    if (row.alpha0.arg2 != kUnused) d.SetTextureStageState(0, TSS::AlphaArg2, row.alpha0.arg2);
    // This limit must match the table: a new single-stage row has to stay at or below it, and a
    // two-stage row above it.
    if (mode <= 4) {
        d.SetTextureStageState(1, TSS::ColorOp, TOP_DISABLE);
        d.SetTextureStageState(1, TSS::AlphaOp, TOP_DISABLE);
        return;
    }
    // Stage 1 reads the second set of texture coordinates, so vertices drawn in these modes must
    // carry two.
    d.SetTextureStageState(1, TSS::TexCoordIndex, 1);
    d.SetTextureStageState(1, TSS::ColorOp, row.colour1.op);
    d.SetTextureStageState(1, TSS::ColorArg1, row.colour1.arg1);
    // Always the output of stage 0; the table's arg2 for stage 1 is not read, so changing it there
    // has no effect.
    d.SetTextureStageState(1, TSS::ColorArg2, TA_CURRENT);
    // In the two-stage modes the final alpha is that of the stage 1 texture, which replaces the
    // alpha stage 0 worked out.
    d.SetTextureStageState(1, TSS::AlphaOp, TOP_SELECTARG1);
    d.SetTextureStageState(1, TSS::AlphaArg1, TA_TEXTURE);
}

// Works without a device too: the flags are kept and the remaining fog states wait for SetupFog in
// the next flush. Range fog and linear mode are set on each call, so a different mode must be
// written to g_fogSettings after this call.
void CRenderer::SetFog(bool on) {
    vertexFog = (device_ && (device_->GetCaps().rasterCaps & kRasterFogVertex)) ? 1 : 0;
    fogOn = on ? 1 : 0;
    if (device_) device_->SetRenderState(RS::FogEnable, on ? 1 : 0);
    fogDirty = 1;
    g_fogSettings.rangeFog = 1;
    g_fogSettings.mode = FOG_LINEAR;
}

void CRenderer::SetupFog() {
    // The settings reach the device only when fogDirty is set, so whoever changes g_fogSettings
    // must also mark it.
    if (!fogDirty) return;
    fogDirty = 0;
    if (!fogOn) return;
    // Start and end are fractions of the view depth: 0 gives 10, 0.5 gives 755 and 1 gives 1500,
    // the near and far planes used by SetViewTransforms.
    const float start = g_fogSettings.start * 1490.0f + 10.0f;
    const float end = g_fogSettings.end * 1490.0f + 10.0f;
    Device& d = *device_;
    SetViewTransforms();
    d.SetRenderState(RS::FogColor, g_fogSettings.colour);
    if (g_fogSettings.mode == FOG_LINEAR) {
        if (!vertexFog) {
            d.SetRenderState(RS::FogEnable, 0);
            return;
        }
        // Render states are 32-bit integers, so a float is passed as its bit pattern; a plain cast
        // would turn 0.5 into 0.
        d.SetRenderState(RS::FogStart, FloatBits(start));
        d.SetRenderState(RS::FogEnd, FloatBits(end));
        d.SetRenderState(RS::FogDensity, FloatBits(g_fogSettings.density));
        d.SetRenderState(RS::FogTableMode, FOG_NONE);
        d.SetRenderState(RS::FogVertexMode, g_fogSettings.mode);
    } else {
        if (vertexFog) {
            d.SetRenderState(RS::FogTableMode, FOG_NONE);
            d.SetRenderState(RS::FogVertexMode, g_fogSettings.mode);
        } else {
            tal::ErrorMsg("Your graphic accelerator does not support fog effect.", 0);
        }
        d.SetRenderState(RS::FogDensity, FloatBits(g_fogSettings.density));
    }
    // Range fog measures the true distance from the eye instead of the depth, and it applies to
    // vertex fog only.
    if (vertexFog && g_fogSettings.rangeFog) d.SetRenderState(RS::RangeFogEnable, 1);
}

void CRenderer::SetSunLight(const float direction[3], const float diffuse[3], const float ambient[3]) {
    // The caller gives the direction the light travels and the device is passed the direction back
    // to the light, so (0, 0, -1) becomes (0, 0, 1). The length is not normalised here.
    const float towards[3] = {-direction[0], -direction[1], -direction[2]};
    // Colours beyond 1 saturate, so the full alpha is 1 here.
    const float diffuseColour[4] = {diffuse[0], diffuse[1], diffuse[2], 1.0f};
    const float ambientColour[4] = {ambient[0], ambient[1], ambient[2], 1.0f};
    device_->SetLight(towards, diffuseColour, ambientColour);
    device_->LightEnable(true);
}
