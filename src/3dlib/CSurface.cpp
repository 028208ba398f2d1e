/*
 * Holds pictures as 4-byte texels in system memory and moves them with the CPU, always through
 * Lock and the byte pitch it reports. Update and Fill write into the surface; Draw and
 * DrawStretched lock the back buffer, then the surface, copy row by row and release both. All of
 * them do nothing when the surface is null, so a picture whose creation was refused can still be
 * called. The wallpaper variant first builds an ordinary picture and then scales that over its own
 * surface.
 */
#include "3dlib/CSurface.h"

#include "3dlib/CDisplayDevice.h"
#include "3dlib/Texels.h"

#include <algorithm>
#include <cstring>
#include <vector>

using tal::platform::gpu::BackBufferLock;
using tal::platform::gpu::Rect;
using tal::platform::gpu::TexFormat;

namespace {

// System memory in the display's 32-bit layout, behind the texture interface
// so that surfaces and textures are locked the same way.
class MemorySurface : public tal::platform::gpu::Texture {
public:
    MemorySurface(uint32_t w, uint32_t h) : width_(w), height_(h), pixels_(static_cast<size_t>(w) * h * 4, 0) {}
    uint32_t Width() const override { return width_; }
    uint32_t Height() const override { return height_; }
    TexFormat Format() const override { return TexFormat::ARGB8888; }
    uint32_t BytesPerTexel() const override { return 4; }
    uint8_t* Lock(const Rect* rect, uint32_t& pitch) override {
        pitch = width_ * 4;
        if (!rect) return pixels_.data();
        // Right and bottom are exclusive, so they may equal the sides, and an empty rectangle
        // passes. A rectangle that reaches outside is refused whole, not clipped.
        if (rect->left < 0 || rect->top < 0 || rect->left > rect->right || rect->top > rect->bottom ||
            rect->right > static_cast<int>(width_) || rect->bottom > static_cast<int>(height_))
            return nullptr;
        // The pointer is to the rectangle's first texel, while the pitch stays that of a full row.
        // In a surface 8 wide the pitch is 32, so left 2, top 3 starts at byte 3 * 32 + 2 * 4 =
        // 104.
        return pixels_.data() + static_cast<size_t>(rect->top) * pitch + static_cast<size_t>(rect->left) * 4;
    }
    void Unlock() override {}
    const uint8_t* Pixels() const override { return pixels_.data(); }

private:
    uint32_t width_, height_;
    std::vector<uint8_t> pixels_;
};

}  // namespace

CSurface::CSurface(uint32_t w, uint32_t h) {
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return;
    // 5 becomes 8 and 8 stays 8. The limit is itself a multiple of 4, so rounding cannot carry a
    // side past it.
    width = (w + 3) & ~3u;
    height = (h + 3) & ~3u;
    surface = new MemorySurface(width, height);
}

// The sides are stored as given, neither rounded nor compared with the adopted surface; the
// copying methods take their bounds from the surface itself.
CSurface::CSurface(uint32_t w, uint32_t h, tal::platform::gpu::Texture* adopted)
    : width(w), height(h), surface(adopted) {}

CSurface::~CSurface() { ReleaseSurface(); }

void CSurface::ReleaseSurface() {
    delete surface;
    surface = nullptr;
}

void CSurface::Update(int x, int y, int w, int h, const uint32_t* pixels, uint8_t, int pitch) {
    if (!surface || !pixels || w <= 0 || h <= 0 || surface->BytesPerTexel() != 4) return;
    // A block that does not fit is dropped whole. The sums are made in 64 bits so that a large x +
    // w cannot wrap and pass; after this test the int sums in the rectangle are in range.
    if (x < 0 || y < 0 || static_cast<int64_t>(x) + w > surface->Width() ||
        static_cast<int64_t>(y) + h > surface->Height())
        return;
    Rect rect{x, y, x + w, y + h};
    uint32_t dstPitch = 0;
    uint8_t* dst = surface->Lock(&rect, dstPitch);
    if (!dst) return;
    // Counted in pixels, unlike dstPitch, which is in bytes.
    size_t srcPitch = pitch > 0 ? static_cast<size_t>(pitch) : static_cast<size_t>(w);
    for (int row = 0; row < h; ++row) {
        const uint32_t* src = pixels + static_cast<size_t>(row) * srcPitch;
        uint8_t* out = dst + static_cast<size_t>(row) * dstPitch;
        for (int col = 0; col < w; ++col) {
            if ((src[col] & 0xFFFFFF) != CSurface::kKeyRgb) tal::StoreTexel32(out + col * 4, src[col]);
        }
    }
    surface->Unlock();
}

void CSurface::Fill(const Rect* rect, uint32_t colour) {
    if (!surface || surface->BytesPerTexel() != 4) return;
    const CDisplayDevice& display = CDisplayDevice::GetInstance();
    // Red sits in the lowest byte: 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF.
    uint32_t value = display.ColorToPixel(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    Rect whole{0, 0, static_cast<int>(surface->Width()), static_cast<int>(surface->Height())};
    const Rect& r = rect ? *rect : whole;
    uint32_t pitch = 0;
    uint8_t* dst = surface->Lock(&r, pitch);
    if (!dst) return;
    for (int row = 0; row < r.bottom - r.top; ++row) {
        uint8_t* out = dst + static_cast<size_t>(row) * pitch;
        for (int col = 0; col < r.right - r.left; ++col) tal::StoreTexel32(out + static_cast<size_t>(col) * 4, value);
    }
    surface->Unlock();
}

void CSurface::Draw(int x, int y, int w, int h, uint32_t) {
    CDisplayDevice& display = CDisplayDevice::GetInstance();
    if (!surface || !display.device3D || surface->BytesPerTexel() != 4) return;
    // The source rectangle, clipped to the screen and to the picture itself.
    int left = x < 0 ? -x : 0;
    int top = y < 0 ? -y : 0;
    // These edges are in picture coordinates, like left and top. With x = -10, w = 100 and a
    // surface 64 wide, columns 10 to 63 are drawn, starting at screen column 0.
    int right = std::min<int64_t>(w, surface->Width());
    int bottom = std::min<int64_t>(h, surface->Height());
    // At x = 780 on a screen 800 wide, a picture 64 wide would end at 844, so right becomes 20.
    if (static_cast<int64_t>(x) + right > display.width) right = display.width - x;
    if (static_cast<int64_t>(y) + bottom > display.height) bottom = display.height - y;
    if (right <= left || bottom <= top) return;
    BackBufferLock target;
    if (!display.device3D->LockBackBuffer(target)) return;
    uint32_t srcPitch = 0;
    const uint8_t* src = surface->Lock(nullptr, srcPitch);
    // A back buffer of another depth gets nothing, but control still reaches the unlocks below.
    if (src && target.pixels && target.bitCount == 32) {
        int dstX = std::max(x, 0), dstY = std::max(y, 0);
        for (int row = top; row < bottom; ++row) {
            const uint8_t* in = src + static_cast<size_t>(row) * srcPitch;
            uint8_t* out = target.pixels + static_cast<size_t>(dstY + row - top) * target.pitch;
            for (int col = left; col < right; ++col) {
                uint32_t v = tal::LoadTexel32(in + col * 4);
                // The mask drops alpha, so magenta of any alpha leaves the screen as it was.
                if ((v & 0xFFFFFF) != CSurface::kKeyRgb) tal::StoreTexel32(out + static_cast<size_t>(dstX + col - left) * 4, v);
            }
        }
    }
    if (src) surface->Unlock();
    display.device3D->UnlockBackBuffer();
}

void CSurface::DrawStretched(int, int, int w, int h) {
    CDisplayDevice& display = CDisplayDevice::GetInstance();
    if (!surface || !display.device3D || w <= 0 || h <= 0 || surface->BytesPerTexel() != 4) return;
    BackBufferLock target;
    if (!display.device3D->LockBackBuffer(target)) return;
    uint32_t srcPitch = 0;
    const uint8_t* src = surface->Lock(nullptr, srcPitch);
    if (src && target.pixels && target.bitCount == 32) {
        // The scale comes from the whole rectangle; only its on-screen part is written.
        int64_t sw = surface->Width(), sh = surface->Height();
        int visibleW = std::min(w, display.width), visibleH = std::min(h, display.height);
        for (int row = 0; row < visibleH; ++row) {
            // Picks the nearest source row at or before the exact position: 600 rows shown over
            // 300 take row 20 for row 10. As row stays below h, the result stays below sh, and sh
            // being 64-bit keeps the product from overflowing. No colour key is tested here, so
            // magenta is copied too.
            const uint8_t* in = src + static_cast<size_t>(row * sh / h) * srcPitch;
            uint8_t* out = target.pixels + static_cast<size_t>(row) * target.pitch;
            for (int col = 0; col < visibleW; ++col)
                tal::StoreTexel32(out + static_cast<size_t>(col) * 4, tal::LoadTexel32(in + static_cast<size_t>(col * sw / w) * 4));
        }
    }
    if (src) surface->Unlock();
    display.device3D->UnlockBackBuffer();
}

void CSurfaceWallpaper::Update(int, int, int w, int h, const uint32_t* pixels, uint8_t, int) {
    if (!surface || !pixels || w <= 0 || h <= 0) return;
    // A temporary picture, freed on return. A side above kMaxSide leaves it without a surface, and
    // the wallpaper then keeps what it held.
    CSurface picture(static_cast<uint32_t>(w), static_cast<uint32_t>(h));
    if (!picture.surface) return;
    // The temporary starts zeroed and Update skips magenta, so those texels reach the wallpaper as
    // 0 instead of keeping its earlier content.
    picture.Update(0, 0, w, h, pixels, 0, w);
    uint32_t srcPitch = 0, dstPitch = 0;
    const uint8_t* src = picture.surface->Lock(nullptr, srcPitch);
    uint8_t* dst = surface->Lock(nullptr, dstPitch);
    if (src && dst) {
        // Only the picture's own w x h, not the padding its surface was rounded up by.
        int64_t dw = surface->Width(), dh = surface->Height();
        for (int64_t row = 0; row < dh; ++row) {
            const uint8_t* in = src + static_cast<size_t>(row * h / dh) * srcPitch;
            uint8_t* out = dst + static_cast<size_t>(row) * dstPitch;
            for (int64_t col = 0; col < dw; ++col)
                tal::StoreTexel32(out + col * 4, tal::LoadTexel32(in + static_cast<size_t>(col * w / dw) * 4));
        }
    }
    // Each surface is unlocked only if its own Lock gave a pointer, as one may fail without the
    // other.
    if (dst) surface->Unlock();
    if (src) picture.surface->Unlock();
}
