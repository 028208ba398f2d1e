/*
 * Turns rectangles, textures and colours into four-vertex quads and queues them in call order.
 * Each adding method borrows a record from the renderer, works out its texture coordinates, has
 * FillQuad write it whole and then pushes it. Without a renderer, or when the pool gives no
 * record, the call queues nothing. The queue holds borrowed pointers, while the window's own
 * texture is owned and freed here.
 */
#include "ui/framework/UIRPData.h"

#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/renderer/CRenderer.h"
#include "platform/GpuTypes.h"

#include <algorithm>

namespace {

constexpr uint32_t kQuadZBits = 0x358637BD;    // 0.000001
constexpr uint32_t kQuadRhwBits = 0x3F7FFFEF;  // 0.999999

}  // namespace

// Only the texture is deleted; the quads belong to the renderer's pool, so their pointers are just
// dropped.
UIRPData::~UIRPData() {
    delete ownedTexture;
    ownedTexture = nullptr;
    quadQueue.clear();
}

RPQuad* UIRPData::BorrowQuad() { return g_renderer ? g_renderer->BorrowQuadRP() : nullptr; }

void UIRPData::FillQuad(RPQuad* quad, CTexture* texture, float x, float y, float w, float h, uint32_t colour,
                        float u0, float v0, float u1, float v1) {
    quad->texture = texture;
    quad->vertices = quad->quadVertices;
    quad->vertexCount = 4;
    quad->indexCount = 0;
    quad->primitiveType = 5;
    quad->alphaTestPass = 1;
    quad->srcBlend = quad->destBlend = quad->stageMode = 0;
    // Corners run top left, top right, bottom left, bottom right. The vertex loop relies on this
    // order, and so does the primitive type set above.
    const float corners[4][4] = {{x, y, u0, v0}, {x + w, y, u1, v0}, {x, y + h, u0, v1}, {x + w, y + h, u1, v1}};
    for (int i = 0; i < 4; ++i) {
        TLVertex& v = quad->quadVertices[i];
        v.x = corners[i][0];
        v.y = corners[i][1];
        v.z = tal::platform::gpu::BitsFloat(kQuadZBits);
        v.rhw = tal::platform::gpu::BitsFloat(kQuadRhwBits);
        v.diffuse = colour;
        // A pooled record keeps its last user's fog factor otherwise.
        v.specular = 0xFFFFFFFF;
        v.tu = corners[i][2];
        v.tv = corners[i][3];
    }
}

namespace {

// The crop rule's sizes: the rectangle (a size of 0 takes the image's), the
// texture's allocated size and the part of the image shown.
struct Crop {
    int w, h;
    float tw, th, su, sv;
};

// Resolves the sizes for the crop rule. For a 256 x 128 texture with 200 x 100 used, w 50 and h 0
// give a 50 x 100 rectangle showing 50 x 100 texels. With w 300 the rectangle stays 300 wide but
// su stops at 200, so the image is stretched rather than read past its used part. The lower bound
// of 1 on the texture size keeps the later divisions from dividing by zero.
Crop CropOf(const CTexture& texture, int w, int h) {
    Crop c;
    c.w = w != 0 ? w : static_cast<int>(texture.usedWidth);
    c.h = h != 0 ? h : static_cast<int>(texture.usedHeight);
    c.tw = static_cast<float>(std::max<uint32_t>(texture.width, 1));
    c.th = static_cast<float>(std::max<uint32_t>(texture.height, 1));
    c.su = static_cast<float>(std::min<int64_t>(c.w, texture.usedWidth));
    c.sv = static_cast<float>(std::min<int64_t>(c.h, texture.usedHeight));
    return c;
}

}  // namespace

// The texture must not be null, since CropOf reads its sizes; AddQuad checks this before calling.
void UIRPData::QueueCropped(int x, int y, CTexture* texture, uint32_t colour, int w, int h) {
    RPQuad* quad = BorrowQuad();
    if (!quad) return;
    const Crop c = CropOf(*texture, w, h);
    FillQuad(quad, texture, static_cast<float>(x), static_cast<float>(y), static_cast<float>(c.w),
             static_cast<float>(c.h), colour, TexelOffsetU / c.tw, TexelOffsetV / c.th, (c.su + TexelOffsetU) / c.tw,
             (c.sv + TexelOffsetV) / c.th);
    quadQueue.push_back(quad);
}

void UIRPData::AddQuad(int x, int y, CTexture* texture, uint32_t colour, int w, int h, uint8_t stretch) {
    if (!texture) return;
    if (stretch == 1)
        AddStretchedQuad(x, y, texture, colour, w, h);
    else
        QueueCropped(x, y, texture, colour, w, h);
}

// Unlike the crop rule, the texture coordinates span the used image whatever w and h are, and a
// size of 0 stays 0.
void UIRPData::AddStretchedQuad(int x, int y, CTexture* texture, uint32_t colour, int w, int h) {
    if (!texture) return;
    RPQuad* quad = BorrowQuad();
    if (!quad) return;
    const float tw = static_cast<float>(std::max<uint32_t>(texture->width, 1));
    const float th = static_cast<float>(std::max<uint32_t>(texture->height, 1));
    FillQuad(quad, texture, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
             static_cast<float>(h), colour, TexelOffsetU / tw, TexelOffsetV / th,
             (static_cast<float>(texture->usedWidth) + TexelOffsetU) / tw,
             (static_cast<float>(texture->usedHeight) + TexelOffsetV) / th);
    quadQueue.push_back(quad);
}

void UIRPData::AddTextureQuad(int x, int y, const char* textureName, uint32_t colour, int w, int h) {
    QueueCropped(x, y, CTexMgr::GetInstance().GetTexture(textureName, 0, 0), colour, w, h);
}

void UIRPData::AddScaledTextureQuad(float x, float y, const char* textureName, uint32_t colour, int w, int h,
                                    float percent, int sx, int sy) {
    CTexture* texture = CTexMgr::GetInstance().GetTexture(textureName, 0, 0);
    RPQuad* quad = BorrowQuad();
    if (!quad) return;
    const Crop c = CropOf(*texture, w, h);
    // A percent of 0 counts as unscaled. With a 256 wide texture, sx 64 and 32 texels shown, 100
    // percent gives u from 0.25 to 0.375; 50 percent doubles both to 0.5 and 0.75.
    const float scale = percent != 0.0f ? 100.0f / percent : 1.0f;
    const float u0 = static_cast<float>(sx) / c.tw * scale, v0 = static_cast<float>(sy) / c.th * scale;
    const float u1 = (static_cast<float>(sx) + c.su) / c.tw * scale;
    const float v1 = (static_cast<float>(sy) + c.sv) / c.th * scale;
    FillQuad(quad, texture, x, y, static_cast<float>(c.w), static_cast<float>(c.h), colour, u0, v0, u1, v1);
    quadQueue.push_back(quad);
}

// With no texture the corner coordinates have no use and are all 0; the colour alone fills the
// rectangle.
void UIRPData::AddColorQuad(int x, int y, int w, int h, uint32_t colour) {
    RPQuad* quad = BorrowQuad();
    if (!quad) return;
    FillQuad(quad, nullptr, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
             static_cast<float>(h), colour, 0, 0, 0, 0);
    quadQueue.push_back(quad);
}

// Clearing forgets the borrowed pointers without freeing them. If no quad can be borrowed, the
// queue ends up empty.
void UIRPData::SetQuad(int w, int h, uint32_t colour) {
    quadQueue.clear();
    AddColorQuad(0, 0, w, h, colour);
}
