/*
 * Carries the CDC drawing calls out on a 32-bit display surface. GetDC leaves the surface locked
 * and the caller ends that by handing the filled canvas to ReleaseDC, while the copying methods
 * lock and unlock within one call. Plain transfers, fills and the final Draw are passed on to the
 * CSurface member; BlendFrom and DrawTextureRegion clip for themselves and write texel by texel.
 */
#include "3dlib/CDCSurface.h"

#include "3dlib/CDisplayDevice.h"
#include "3dlib/CTexture.h"
#include "3dlib/Texels.h"

#include <algorithm>
#include <cstring>

using tal::platform::gpu::Rect;

namespace {

// Negative sides become 0, which the surface refuses.
uint32_t Side(int n) { return n > 0 ? static_cast<uint32_t>(n) : 0; }

// The copy loops step 4 bytes per texel, so a missing surface or one of another depth is turned
// away before Lock.
bool IsPixelSurface(const CSurface& s) { return s.surface && s.surface->BytesPerTexel() == 4; }

}  // namespace

CDCSurface::CDCSurface(int w, int h) : surface(Side(w), Side(h)) {}

CDCSurface::CDCSurface(int w, int h, tal::platform::gpu::Texture* adopted) : surface(Side(w), Side(h), adopted) {}

bool CDCSurface::Resize(int w, int h) {
    if (static_cast<int64_t>(w) <= surface.width && static_cast<int64_t>(h) <= surface.height) return false;
    // The new surface gets exactly w x h and nothing of the old picture is copied over. A request
    // that fits in both directions has already left: 640 x 480 asked of 800 x 600 changes nothing.
    CSurface made(Side(w), Side(h));
    delete surface.surface;
    surface.surface = made.surface;
    surface.width = made.width;
    surface.height = made.height;
    // The texture now belongs to the member, so the temporary must let go of it before it is
    // destroyed.
    made.surface = nullptr;
    return surface.surface != nullptr;
}

bool CDCSurface::GetDC(tal::platform::PixelCanvas* dc) {
    if (!IsPixelSurface(surface)) return false;
    uint32_t pitch = 0;
    uint8_t* bytes = surface.surface->Lock(nullptr, pitch);
    if (!bytes) return false;
    if (dc) {
        // The surface's store holds whole 32-bit pixels, suitably aligned.
        dc->pixels = reinterpret_cast<uint32_t*>(bytes);
        dc->width = static_cast<int>(surface.surface->Width());
        dc->height = static_cast<int>(surface.surface->Height());
        // The canvas counts its pitch in pixels while Lock gives bytes: 3200 bytes become 800.
        dc->pitch = static_cast<int>(pitch / 4);
    }
    return true;
}

void CDCSurface::ReleaseDC(const tal::platform::PixelCanvas& dc) {
    if (dc.pixels && surface.surface) surface.surface->Unlock();
}

void CDCSurface::PutPixels(int x, int y, int w, int h, const uint32_t* pixels, bool skipKey) {
    surface.Update(x, y, w, h, pixels, skipKey ? 1 : 0, 0);
}

void CDCSurface::PutPixelsScaled(int x, int y, int srcWidth, int srcHeight, int, int, const uint32_t* pixels,
                                 int spare) {
    // The target size is ignored. spare goes where PutPixels passes its key flag and is cut to 8
    // bits, so 256 would arrive as 0.
    surface.Update(x, y, srcWidth, srcHeight, pixels, static_cast<uint8_t>(spare), 0);
}

void CDCSurface::BlendFrom(int x, int y, int w, int h, CDC* other) {
    auto* source = dynamic_cast<CDCSurface*>(other);
    if (!source || source == this || !IsPixelSurface(surface) || !IsPixelSurface(source->surface)) return;
    tal::platform::gpu::Texture& from = *source->surface.surface;
    tal::platform::gpu::Texture& to = *surface.surface;
    // The source rectangle (0, 0, w, h), clipped to both surfaces.
    const int64_t left = x < 0 ? -static_cast<int64_t>(x) : 0, top = y < 0 ? -static_cast<int64_t>(y) : 0;
    // left and right are source columns; adding x gives the target column. With x = -3, w = 10 and
    // a target 5 wide, left is 3 and right is at most 5 + 3 = 8, so columns 3 to 7 land on 0 to 4.
    // The 64-bit sums keep extreme positions from overflowing.
    const int64_t right = std::min<int64_t>({w, from.Width(), static_cast<int64_t>(to.Width()) - x});
    const int64_t bottom = std::min<int64_t>({h, from.Height(), static_cast<int64_t>(to.Height()) - y});
    if (right <= left || bottom <= top) return;
    uint32_t srcPitch = 0, dstPitch = 0;
    const uint8_t* src = from.Lock(nullptr, srcPitch);
    if (!src) return;
    uint8_t* dst = to.Lock(nullptr, dstPitch);
    if (dst) {
        for (int64_t r = top; r < bottom; ++r) {
            for (int64_t c = left; c < right; ++c) {
                const uint32_t v = tal::LoadTexel32(src + r * srcPitch + c * 4);
                if ((v & 0xFFFFFF) != CSurface::kKeyRgb) tal::StoreTexel32(dst + (y + r) * dstPitch + (x + c) * 4, v);
            }
        }
        to.Unlock();
    }
    from.Unlock();
}

void CDCSurface::DrawTextureRegion(int x, int y, CTexture* texture, int srcX, int srcY, int srcWidth, int srcHeight,
                                   bool mirror, int repeatX, int repeatY) {
    if (!texture || !texture->surface || texture->format != kTexARGB1555 ||
        texture->surface->BytesPerTexel() != 2 || !IsPixelSurface(surface) || repeatX <= 0 || repeatY <= 0)
        return;
    tal::platform::gpu::Texture& target = *surface.surface;
    const CDisplayDevice& display = CDisplayDevice::GetInstance();
    uint32_t texPitch = 0, dstPitch = 0;
    const uint8_t* texels = texture->surface->Lock(nullptr, texPitch);
    if (!texels) return;
    uint8_t* dst = target.Lock(nullptr, dstPitch);
    if (dst) {
        const int64_t dstW = target.Width(), dstH = target.Height();
        int64_t r0, r1, c0, c1;
        TexelSpan(srcY, srcHeight, texture->surface->Height(), false, r0, r1);
        TexelSpan(srcX, srcWidth, texture->surface->Width(), mirror, c0, c1);
        for (int64_t r = r0; r < r1; ++r) {
            const int64_t ty = srcY + r;
            // One texel covers repeatX x repeatY pixels. For y = -3 and repeatY = 2, row 0 ends
            // above the target and its pixel loop runs empty, while row 1 covers -1 and 0 and is
            // cut to 0.
            const int64_t rowFirst = std::max<int64_t>(y + r * repeatY, 0);
            const int64_t rowLast = std::min<int64_t>(y + (r + 1) * repeatY, dstH);
            if (rowFirst >= dstH) break;
            for (int64_t c = c0; c < c1; ++c) {
                // Mirroring reads the region from its right end: srcX = 16 and srcWidth = 8 make
                // column 0 read texel 23.
                const int64_t tx = mirror ? srcX + srcWidth - 1 - c : srcX + c;
                if (x + c * repeatX >= dstW) break;
                uint16_t t;
                std::memcpy(&t, texels + ty * texPitch + tx * 2, 2);
                // Bit 15 is the alpha bit of ARGB1555; a texel without it leaves the target as it
                // was.
                if (!(t & 0x8000)) continue;
                // The 5-bit channels move to the top of 8 bits with the low three left 0, so a
                // full 31 becomes 248.
                const uint32_t value =
                    display.ColorToPixel((t >> 7) & 0xF8, (t >> 2) & 0xF8, static_cast<uint32_t>(t & 0x1F) << 3);
                const int64_t colFirst = std::max<int64_t>(x + c * repeatX, 0);
                const int64_t colLast = std::min<int64_t>(x + (c + 1) * repeatX, dstW);
                for (int64_t py = rowFirst; py < rowLast; ++py)
                    for (int64_t px = colFirst; px < colLast; ++px) tal::StoreTexel32(dst + py * dstPitch + px * 4, value);
            }
        }
        target.Unlock();
    }
    texture->surface->Unlock();
}

void CDCSurface::Fill(const Rect* rect, uint32_t colour) {
    if (!surface.surface) return;
    if (!rect) {
        surface.Fill(nullptr, colour);
        return;
    }
    // A rectangle reaching outside the surface fills its inside part.
    Rect inside{std::max(rect->left, 0), std::max(rect->top, 0),
                static_cast<int>(std::min<int64_t>(rect->right, surface.surface->Width())),
                static_cast<int>(std::min<int64_t>(rect->bottom, surface.surface->Height()))};
    if (inside.right <= inside.left || inside.bottom <= inside.top) return;
    surface.Fill(&inside, colour);
}

void CDCSurface::Draw(int x, int y, int w, int h, uint32_t colour) { surface.Draw(x, y, w, h, colour); }
