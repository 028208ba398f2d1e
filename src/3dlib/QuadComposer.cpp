/*
 * Paints a list of quads into a 32-bit pixel buffer in memory and uploads the finished picture to
 * a texture. RenderListToTexture starts from a transparent buffer and calls DrawQuad in list
 * order, so later quads cover earlier ones. For each covered pixel DrawQuad fetches a texel, tints
 * it with Modulate and blends it with Over, all in 0xAARRGGBB whatever the texture's own format.
 */
#include "3dlib/QuadComposer.h"

#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/Texels.h"
#include "3dlib/renderer/RenderPrimitives.h"
#include "platform/GpuDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kMaxSide = 4096;

// A texel of the CPU copy as 0xAARRGGBB.
uint32_t Texel(const tal::platform::gpu::Texture& t, uint32_t tx, uint32_t ty) {
    using tal::platform::gpu::TexFormat;
    const uint8_t* base = t.Pixels();
    // Without a CPU copy the texel counts as opaque white, which Modulate turns into exactly the
    // quad's colour.
    if (!base) return 0xFFFFFFFF;
    const uint32_t bytes = t.BytesPerTexel();
    const uint8_t* p = base + (static_cast<size_t>(ty) * t.Width() + tx) * bytes;
    switch (t.Format()) {
    case TexFormat::ARGB1555: {
        const uint32_t v = tal::LoadTexel16(p);
        // Each 5-bit channel moves to the top of its byte and the low 3 bits stay 0, so the
        // brightest value is 248: 0xFFFF becomes 0xFFF8F8F8.
        const uint32_t r = (v >> 7) & 0xF8, g = (v >> 2) & 0xF8, b = (v << 3) & 0xF8;
        return (v & 0x8000 ? 0xFF000000u : 0u) | r << 16 | g << 8 | b;
    }
    case TexFormat::ARGB4444: {
        const uint32_t v = tal::LoadTexel16(p);
        // Multiplying by 0x11 repeats the 4 bits in both halves of the byte, so 0x8 becomes 0x88
        // and 0xF reaches the full 0xFF.
        return ((v >> 12) & 0xF) * 0x11u << 24 | ((v >> 8) & 0xF) * 0x11u << 16 | ((v >> 4) & 0xF) * 0x11u << 8 |
               (v & 0xF) * 0x11u;
    }
    case TexFormat::RGB565Key: {
        const uint32_t v = tal::LoadTexel16(p);
        return 0xFF000000u | ((v >> 8) & 0xF8) << 16 | ((v >> 3) & 0xFC) << 8 | (v << 3 & 0xF8);
    }
    case TexFormat::ARGB8888:
        return tal::LoadTexel32(p);
    default:
        return 0;
    }
}

uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 0xFF; }

// source over destination, both 0xAARRGGBB, not premultiplied.
uint32_t Over(uint32_t s, uint32_t d) {
    const uint32_t sa = s >> 24;
    if (sa == 0) return d;
    if (sa == 255) return s;
    const uint32_t da = d >> 24;
    // Half-transparent red 0x80FF0000 over opaque blue 0xFF0000FF gives alpha 128 + 255 * 127 /
    // 255 = 255, red 128 and blue 127, so 0xFF80007F.
    const uint32_t outA = sa + da * (255 - sa) / 255;
    if (outA == 0) return 0;
    uint32_t out = outA << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t c = (Channel(s, shift) * sa + Channel(d, shift) * da * (255 - sa) / 255) / outA;
        // outA is rounded down, so the quotient can pass 255 and spill into the next channel
        // without the limit: with both alphas 1 and both channels 255, outA is 1 and c is 255 +
        // 254 = 509.
        out |= std::min(c, 255u) << shift;
    }
    return out;
}

uint32_t Modulate(uint32_t texel, uint32_t colour) {
    if (colour == 0xFFFFFFFF) return texel;
    uint32_t out = 0;
    for (int shift = 0; shift <= 24; shift += 8) out |= (Channel(texel, shift) * Channel(colour, shift) / 255) << shift;
    return out;
}

void DrawQuad(const RPQuad& quad, std::vector<uint32_t>& picture, int width, int height) {
    const TLVertex& a = quad.quadVertices[0];
    const TLVertex& b = quad.quadVertices[3];
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    // Written as a negated comparison so that NaN coordinates are refused along with empty quads;
    // it also keeps the divisions for du and dv away from zero.
    if (!(x1 > x0) || !(y1 > y0)) return;
    // A pixel is covered when its centre lies in the quad, left and top edges included, right and
    // bottom excluded. Edges 10 and 12 give ceil(9.5) = 10 and ceil(11.5) = 12, so pixels 10 and
    // 11; quads sharing an edge never paint a pixel twice.
    const int left = std::max(0, static_cast<int>(std::ceil(x0 - 0.5f)));
    const int right = std::min(width, static_cast<int>(std::ceil(x1 - 0.5f)));
    const int top = std::max(0, static_cast<int>(std::ceil(y0 - 0.5f)));
    const int bottom = std::min(height, static_cast<int>(std::ceil(y1 - 0.5f)));
    const uint32_t colour = a.diffuse;
    const tal::platform::gpu::Texture* surface = quad.texture ? quad.texture->surface : nullptr;
    // The slopes use the corners as given, not the sorted edges, so a quad whose corner 0 is on
    // the right is sampled mirrored.
    const float du = (b.tu - a.tu) / (b.x - a.x), dv = (b.tv - a.tv) / (b.y - a.y);
    for (int py = top; py < bottom; ++py) {
        uint32_t* row = picture.data() + static_cast<size_t>(py) * width;
        const float v = a.tv + (static_cast<float>(py) + 0.5f - a.y) * dv;
        uint32_t ty = 0;
        if (surface) {
            const float fy = std::floor(v * static_cast<float>(surface->Height()));
            // Clamping comes before the cast because a negative float has no defined unsigned
            // value. At height 64, v = 1.0 gives row 64, which is held to 63.
            ty = static_cast<uint32_t>(std::clamp(fy, 0.0f, static_cast<float>(surface->Height() - 1)));
        }
        for (int px = left; px < right; ++px) {
            uint32_t s = colour;
            if (surface) {
                const float u = a.tu + (static_cast<float>(px) + 0.5f - a.x) * du;
                const float fx = std::floor(u * static_cast<float>(surface->Width()));
                const auto tx = static_cast<uint32_t>(std::clamp(fx, 0.0f, static_cast<float>(surface->Width() - 1)));
                s = Modulate(Texel(*surface, tx, ty), colour);
            }
            row[px] = Over(s, row[px]);
        }
    }
}

}  // namespace

bool RenderListToTexture(const std::vector<RPQuad*>& quads, CTexture*& target, int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    std::vector<uint32_t> picture(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (const RPQuad* quad : quads)
        if (quad) DrawQuad(*quad, picture, width, height);
    // Only a null target is created, and the caller's pointer receives it, so passing the same
    // pointer again reuses that texture.
    if (!target) target = CTexMgr::GetInstance().CreateTexture(static_cast<uint32_t>(width),
                                                               static_cast<uint32_t>(height), kTexARGB8888);
    if (!target) return false;
    target->Update(0, 0, width, height, picture.data(), 0, width);
    return true;
}
