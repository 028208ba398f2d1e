/*
 * Draws one frame of a sprite animation as a stack of textured quads, one for each usable layer.
 * SetSprite and SetAction hold counted references to the images and the motions, and both must be
 * set before Render does anything. Render also advances frameIndex from age, which it does not
 * change itself, so drawing twice at a stepping age skips a frame. After that it builds one matrix
 * for the particle and combines it with a matrix for each layer.
 */
#include "effect/object/CSpriteParticle.h"

#include "3dlib/CTexture.h"
#include "3dlib/renderer/CRenderer.h"
#include "resource/CActRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprRes.h"
#include "world/CView.h"
#include "world/WorldHost.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// The texture of a layer's image and the part of it the image covers.
struct SpriteLayerTexture {
    CTexture* texture = nullptr;
    float left = 0.0f, top = 0.0f, right = 1.0f, bottom = 1.0f;
};

// An image with a texture of its own uses that; otherwise the renderer's sheet for this image and
// palette is looked up and, if missing, added. False means that the layer has nothing to draw.
bool SpriteLayerTextureOf(CRenderer& renderer, const CSprImage& image, const void* palette, SpriteLayerTexture& out) {
    if (CTexture* own = image.texture) {
        out.texture = own;
        out.left = out.top = 0.0f;
        // The image may fill just part of its texture: 24 used of 32 gives a right edge of 0.75. A
        // zero width would divide by zero, so it takes 1.
        out.right = own->width ? static_cast<float>(own->usedWidth) / static_cast<float>(own->width) : 1.0f;
        out.bottom = own->height ? static_cast<float>(own->usedHeight) / static_cast<float>(own->height) : 1.0f;
        return true;
    }
    SprCell cell;
    CTexture* sheet = renderer.GetSprTexture(&image, palette, &cell);
    if (!sheet) sheet = renderer.AddSprTexture(&image, palette, &cell);
    if (!sheet) return false;
    out = {sheet, cell.u0, cell.v0, cell.u1, cell.v1};
    return true;
}

// Whole ticks per motion; values beyond the int range saturate.
int32_t SpriteTicksPerMotion(float frameDelay) {
    // The negated test also catches NaN, for which every comparison is false. 2147483520 is the
    // largest float below 2^31, so the cast at the end stays in range; it drops the fraction, and
    // 0.5 becomes 0.
    if (!(frameDelay > -2147483520.0f)) return std::isnan(frameDelay) ? 0 : INT32_MIN;
    if (frameDelay > 2147483520.0f) return INT32_MAX;
    return static_cast<int32_t>(frameDelay);
}

}  // namespace

CSpriteParticle::CSpriteParticle(float x, float y, float z, int32_t renderFlags) : CParticle(x, y, z, renderFlags) {}

// The pools delete their objects at shut-down, after the resource manager
// has unloaded everything: the references are not touched here.
CSpriteParticle::~CSpriteParticle() = default;

void CSpriteParticle::Reset() {
    CParticle::Reset();
    spriteVector[0] = spriteVector[1] = spriteVector[2] = 0.0f;
    spin = 0.0f;
    frameDelay = 0.0f;
    // The references of the last user go with it, so the resource manager
    // may purge what no effect draws any more.
    if (spr) spr->Release();
    if (act) act->Release();
    spr = nullptr;
    act = nullptr;
    actionIndex = 0;
    frameIndex = 0;
    playMode = 0;
}

// The old reference is given back before the new one is taken. A resource of another type makes
// the cast null, and Render then draws nothing. The frame counters are not rewound here.
void CSpriteParticle::SetSprite(const char* name) {
    if (spr) spr->Release();
    spr = name ? dynamic_cast<CSprRes*>(CResMgr::GetInstance().Get(name)) : nullptr;
    if (spr) spr->AddRef();
}

void CSpriteParticle::SetAction(const char* name) {
    if (act) act->Release();
    act = name ? dynamic_cast<CActRes*>(CResMgr::GetInstance().Get(name)) : nullptr;
    if (act) act->AddRef();
}

void CSpriteParticle::Render() {
    if (!spr || !act) return;
    // Mode 3 stands still: frameIndex stays where the caller put it.
    if (playMode != 3) {
        const int32_t motions = act->GetMotionCount(actionIndex);
        // Wide, so that no delay or age makes the remainder overflow.
        const int64_t ticks = SpriteTicksPerMotion(frameDelay);
        const int64_t lived = age;
        // With 4 ticks per motion the frame steps at ages 4, 8 and 12; lived >= ticks keeps age 0,
        // whose remainder is also 0, from stepping. Zero ticks steps on every call and must be
        // tested first, before the remainder divides by it.
        if (ticks == 0 || (lived >= ticks && lived % ticks == 0)) ++frameIndex;
        // Past the end, mode 0 starts over, mode 1 marks the particle finished through life, and
        // mode 2 holds the last motion. With 5 motions, index 5 becomes 0 in mode 0 and 4 in mode
        // 2.
        if (frameIndex >= motions) {
            if (playMode == 0) {
                frameIndex = 0;
            } else if (playMode == 1) {
                life = -1.0f;
                return;
            } else if (playMode == 2) {
                frameIndex = motions - 1;
            }
        }
    }

    tal::WorldHost* host = tal::GetWorldHost();
    const CView* view = host ? host->GetView() : nullptr;
    CRenderer* renderer = g_renderer;
    // Tested after the frame step, so the animation moves on even when there is no view to draw
    // into.
    if (!view || !renderer) return;
    float screenX = 0.0f, screenY = 0.0f, rhw = 0.0f;
    renderer->ProjectPoint(position, view->viewMatrix, &screenX, &screenY, &rhw);
    const float projected = renderer->ProjectSize(rhw);

    Matrix particleMatrix;
    particleMatrix.MakeScale(size, size, 1.0f);
    particleMatrix.AppendZRotation(ParticleRadians(angle));
    particleMatrix.AppendXRotation(ParticleRadians(view->latitude));
    particleMatrix.AppendYRotation(ParticleRadians(view->longitude));
    particleMatrix.AppendTranslation({position[0], position[1], position[2]});
    // Here localMatrix comes after the translation and so acts in world space, whereas
    // BuildVertices applies it first, in the quad's own space.
    particleMatrix.Multiply(particleMatrix, localMatrix);
    Matrix toScreen;
    toScreen.Multiply(particleMatrix, view->viewMatrix);

    const CActMotion* motion = act->GetMotion(actionIndex, frameIndex);
    const int layers = static_cast<int>(motion->clips.size());
    for (int i = 0; i < layers; ++i) {
        const CActClip& clip = motion->clips[static_cast<size_t>(i)];
        // -1 marks an empty layer. A layer without an image or texture is skipped too, and the
        // rest are still drawn.
        if (clip.spriteIndex == -1) continue;
        const CSprImage* image = spr->GetImage(clip.spriteType, clip.spriteIndex);
        SpriteLayerTexture sheet;
        if (!image || !SpriteLayerTextureOf(*renderer, *image, spr->palette, sheet)) continue;

        float uLeft = sheet.left, uRight = sheet.right;
        if (clip.flags & 1u) std::swap(uLeft, uRight);
        // Bottom and top are passed swapped, so the corners at y +1 show the lower edge of the
        // image.
        FillVertexColors(vertices, sheet.bottom, sheet.top, uLeft, uRight);
        RPQuad* rp = renderer->BorrowQuadRP();
        rp->vertices = rp->quadVertices;
        rp->vertexCount = 4;
        rp->indices = nullptr;
        rp->indexCount = 0;
        rp->alphaTestPass = 1;
        rp->stageMode = 0;
        rp->primitiveType = 5;
        for (int k = 0; k < 4; ++k) rp->quadVertices[k] = vertices[k];
        rp->texture = sheet.texture;

        if (optionFlags & 0x200u) {
            // The two alphas multiply as fractions: 128 and 128 give 64. The layer's colour
            // replaces the particle's red, green and blue entirely.
            const int a = static_cast<int>((static_cast<float>(alpha) * (1.0f / 255.0f)) *
                                           (static_cast<float>(clip.colour[3]) * (1.0f / 255.0f)) * 255.0f) &
                          0xFF;
            const uint32_t colour = (static_cast<uint32_t>(a) << 24) | (uint32_t{clip.colour[0]} << 16) |
                                    (uint32_t{clip.colour[1]} << 8) | clip.colour[2];
            for (TLVertex& v : rp->quadVertices) v.diffuse = colour;
        }

        const float halfWidth = static_cast<float>(image->width) * 0.5f;
        const float halfHeight = static_cast<float>(image->height) * 0.5f;
        // The size and rhw are those of the particle's centre, so all layers scale by the same
        // depth.
        const float sx = clip.scaleX * projected / (renderer->scaleX * rhw);
        const float sy = clip.scaleY * projected / (renderer->scaleY * rhw);
        Matrix layerMatrix;
        // The unit quad runs from -1 to 1, hence half sizes: an image 40 wide reaches 20 * sx to
        // each side.
        layerMatrix.MakeScale(sx * halfWidth, sy * halfHeight, 1.0f);
        layerMatrix.AppendZRotation(ParticleRadians(static_cast<float>(clip.angle)));
        // Adding the half size turns the clip's corner into a centre: x -20 with a width of 40
        // puts the layer's middle at 0.
        layerMatrix.AppendTranslation({(static_cast<float>(clip.x) + halfWidth) * sx,
                                       (static_cast<float>(clip.y) + halfHeight) * sy, 0.0f});
        layerMatrix.Multiply(layerMatrix, toScreen);

        // Each layer gets a slightly larger rhw, 0.00003 for layer 3, which brings it in front of
        // the ones before it. A zero bias keeps the depth that ProjectVertex gave.
        const float bias = static_cast<float>(i) * 0.00001f + depthBias;
        for (TLVertex& v : rp->quadVertices) {
            const float corner[3] = {v.x, v.y, v.z};
            renderer->ProjectVertex(corner, layerMatrix, &v);
            if (bias != 0.0f) {
                v.rhw += bias;
                v.z = RhwToZ(v.rhw);
            }
        }
        rp->srcBlend = 5;
        // The blend follows renderFlags alone; the particle's own srcBlend and destBlend are not
        // read here.
        rp->destBlend = renderFlags == 5 ? 2 : 6;
        renderer->AddRP(rp, static_cast<uint32_t>(renderFlags));
    }
}
