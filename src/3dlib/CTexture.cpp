/*
 * Converts 32-bit pixels, palette sprites and plain colours into the layout of a device texture,
 * and queues textured quads that show it. Writers lock a rectangle of the surface, store texels
 * and unlock it, keeping the rectangle small where they can because the device sends again what
 * was locked. The width and height are those of the whole texture and divide the texture
 * coordinates, while the used size is the part that stretched drawing shows. Recreate must have
 * made a surface, or the constructor adopted one, before pixel writes have any effect. The
 * texture's own Lock and Unlock count holders and have nothing to do with locking the surface.
 */
#include "3dlib/CTexture.h"

#include "3dlib/CDisplayDevice.h"
#include "3dlib/Texels.h"
#include "3dlib/renderer/CRenderer.h"
#include "foundation/UserNotice.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using tal::platform::gpu::Rect;
using tal::platform::gpu::TexFormat;

int32_t TextureReductionDivisor = 1;
// Any value but 0 makes Recreate ask the device for mip levels.
uint32_t TextureMipFlags = 0;
uint32_t TextureMipCaps = 0;
// In texels, and added to both edges of a quad's texture coordinates, so it shifts the picture
// without resizing it.
float TexelOffsetU = 0.0f;
float TexelOffsetV = 0.0f;

namespace {

tal::platform::gpu::Device* CurrentDevice() { return CDisplayDevice::GetInstance().device3D.get(); }

void Store16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
// The smallest d with n / d at most limit (1 when n fits).
uint32_t StepFor(uint32_t n, uint32_t limit) { return n <= limit ? 1 : n / (limit + 1) + 1; }

// The edges are 64-bit so that a caller's sum of position and size cannot wrap before the test.
// Right and bottom are exclusive, and an empty rectangle within the bounds passes.
bool InsideSurface(const tal::platform::gpu::Texture& t, int64_t left, int64_t top, int64_t right, int64_t bottom) {
    return left >= 0 && top >= 0 && left <= right && top <= bottom && right <= t.Width() && bottom <= t.Height();
}

// One 32-bit source pixel in the texture's format; false when the texel keeps
// its previous content (magenta under the key flag in RGB565).
template <int Format>
bool EncodeAs(uint32_t s, bool key, uint32_t& out) {
    const uint32_t a = s >> 24, r = (s >> 16) & 0xFF, g = (s >> 8) & 0xFF, b = s & 0xFF;
    if constexpr (Format == kTexARGB1555) {
        // Opaque magenta becomes 0, fully transparent: 0xFFFF00FF packs to 0xFC1F and is stored as
        // 0. Under the key flag black goes the same way, whatever its alpha.
        const uint32_t v = (a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
        out = (v == 0xFC1F || (key && (v & 0x7FFF) == 0)) ? 0 : v;
        return true;
    } else if constexpr (Format == kTexARGB4444) {
        // Here magenta is matched on the colour bits alone, so its alpha does not matter.
        const uint32_t v = (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4);
        out = ((v & 0x0FFF) == 0x0F0F || (key && (v & 0x0FFF) == 0)) ? 0 : v;
        return true;
    } else if constexpr (Format == kTexRGB565Key) {
        // This layout has no alpha bit to mark a texel transparent, so keyed magenta is reported
        // as "do not write". The value is filled in even then, and callers must look at the result
        // before using it.
        const uint32_t v = (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
        out = v;
        return !(key && v == 0xF81F);
    } else {
        out = s;
        return true;
    }
}

template <int Format>
constexpr uint32_t kTexelBytes = Format == kTexARGB8888 ? 4 : 2;

template <int Format>
uint32_t LoadTexelAs(const uint8_t* p) {
    if constexpr (kTexelBytes<Format> == 4)
        return tal::LoadTexel32(p);
    else
        return tal::LoadTexel16(p);
}

template <int Format>
void StoreTexelAs(uint8_t* p, uint32_t v) {
    if constexpr (kTexelBytes<Format> == 4)
        tal::StoreTexel32(p, v);
    else
        Store16(p, static_cast<uint16_t>(v));
}

// Whether any of n source pixels (every step-th read) changes its texel;
// without early exit, so that the common unchanged row runs vectorised.
template <int Format>
bool RowChanges(const uint32_t* src, size_t step, const uint8_t* current, int64_t n, bool key) {
    // The tests are joined with & and | instead of && and ||, which keeps branches out of the loop
    // body.
    uint32_t changes = 0;
    // The same work as the loop below with the step fixed at 1, so the source pixels are read from
    // adjacent addresses.
    if (step == 1) {
        for (int64_t c = 0; c < n; ++c) {
            uint32_t v = 0;
            const bool writes = EncodeAs<Format>(src[c], key, v);
            changes |= static_cast<uint32_t>(writes) & static_cast<uint32_t>(LoadTexelAs<Format>(current + c * kTexelBytes<Format>) != v);
        }
        return changes != 0;
    }
    for (int64_t c = 0; c < n; ++c) {
        uint32_t v = 0;
        const bool writes = EncodeAs<Format>(src[static_cast<size_t>(c) * step], key, v);
        changes |= static_cast<uint32_t>(writes) & static_cast<uint32_t>(LoadTexelAs<Format>(current + c * kTexelBytes<Format>) != v);
    }
    return changes != 0;
}

template <int Format>
bool TexelChanges(const uint32_t* src, size_t step, const uint8_t* current, int64_t c, bool key) {
    uint32_t v = 0;
    return EncodeAs<Format>(src[static_cast<size_t>(c) * step], key, v) &&
           LoadTexelAs<Format>(current + c * kTexelBytes<Format>) != v;
}

// The first and last of n source pixels whose texels differ from the current
// ones; first is -1 when none does.
template <int Format>
void ChangedColumns(const uint32_t* src, size_t step, const uint8_t* current, int64_t n, bool key, int64_t& first,
                    int64_t& last) {
    first = last = -1;
    if (!RowChanges<Format>(src, step, current, n, key)) return;
    // A change is known to exist here, so this scan stops before n and the one from the right
    // stops at first at the latest. With changes in columns 2 and 5 of 8, the result is 2 and 5.
    for (first = 0; first < n && !TexelChanges<Format>(src, step, current, first, key);) ++first;
    for (last = n - 1; last > first && !TexelChanges<Format>(src, step, current, last, key);) --last;
}

template <int Format>
void WriteColumns(const uint32_t* src, size_t step, uint8_t* out, int64_t n, bool key) {
    for (int64_t c = 0; c < n; ++c) {
        uint32_t v;
        // Unchanged texels between the first and last change are stored again with the same value;
        // a keyed-out pixel leaves its texel alone.
        if (EncodeAs<Format>(src[static_cast<size_t>(c) * step], key, v))
            StoreTexelAs<Format>(out + c * kTexelBytes<Format>, v);
    }
}

// Writes the pixels over the cw x ch texels at (dx, dy), locking only the
// rows and columns whose texels change: a window repaints its whole canvas
// when one number in it changed, and the device sends what was locked.
template <int Format>
void UpdateChanged(tal::platform::gpu::Texture& surface, const uint32_t* pixels, size_t srcPitch, uint32_t sx,
                   uint32_t sy, int64_t dx, int64_t dy, int64_t cw, int64_t ch, bool key) {
    const uint8_t* current = surface.Pixels();
    // The template's texel size must match the surface's, or the row addresses computed below
    // would be wrong.
    if (!current || surface.BytesPerTexel() != kTexelBytes<Format>) return;
    // The current content has rows packed without padding; the locked memory further down has a
    // pitch of its own.
    const size_t curPitch = static_cast<size_t>(surface.Width()) * kTexelBytes<Format>;
    // Start values that any changed row replaces: left at the far edge for min, right at -1 for
    // max, and top at -1 meaning no change found yet.
    int64_t left = cw, right = -1, top = -1, bottom = -1;
    for (int64_t r = 0; r < ch; ++r) {
        int64_t first = -1, last = -1;
        const uint8_t* cur =
            current + static_cast<size_t>(dy + r) * curPitch + static_cast<size_t>(dx) * kTexelBytes<Format>;
        // Row r of the texture comes from source row r x sy, and within it every sx-th pixel is
        // read.
        ChangedColumns<Format>(pixels + static_cast<size_t>(r) * sy * srcPitch, sx, cur, cw, key, first, last);
        if (first < 0) continue;
        if (top < 0) top = r;
        bottom = r;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    // Nothing differs, so the surface is not locked and the device has nothing to send.
    if (top < 0) return;
    // Right and bottom are exclusive, hence the + 1. For an update at (10, 5) with changes in
    // columns 40 to 47 and rows 3 to 9, the rectangle is 50, 8, 58, 15.
    Rect rect{static_cast<int>(dx + left), static_cast<int>(dy + top), static_cast<int>(dx + right + 1),
              static_cast<int>(dy + bottom + 1)};
    uint32_t dstPitch = 0;
    uint8_t* dst = surface.Lock(&rect, dstPitch);
    if (!dst) return;
    // The locked memory begins at the rectangle's corner, so rows count from top there, while the
    // source is still addressed from its own first row and needs the left offset.
    for (int64_t r = top; r <= bottom; ++r)
        WriteColumns<Format>(pixels + static_cast<size_t>(r) * sy * srcPitch + static_cast<size_t>(left) * sx, sx,
                             dst + static_cast<size_t>(r - top) * dstPitch, right - left + 1, key);
    surface.Unlock();
}

bool IsColourFormat(int format) {
    return format == kTexARGB1555 || format == kTexARGB4444 || format == kTexRGB565Key || format == kTexARGB8888;
}

}  // namespace

CTexture::CTexture() {
    // A texture without a surface still has a size of 1 x 1, so dividing by its width or height is
    // harmless.
    width = height = 1;
    usedWidth = usedHeight = 1;
}

CTexture::CTexture(uint32_t w, uint32_t h, int fmt) {
    // Must come first: it may change width and height, and the used size is halved until it fits
    // the result. A request 1024 wide on a texture cut to 256 gives a used width of 256.
    Recreate(w, h, fmt);
    usedWidth = w;
    while (usedWidth > width) usedWidth /= 2;
    usedHeight = h;
    while (usedHeight > height) usedHeight /= 2;
}

CTexture::CTexture(uint32_t w, uint32_t h, int fmt, tal::platform::gpu::Texture* source) {
    width = w;
    height = h;
    format = fmt;
    if (fmt == kTexBumpDuDv) {
        // For a bump map the source is only read as heights and its pointer is not kept; for other
        // formats the pointer itself becomes the surface.
        ReportMissingBumpCaps();
        CDisplayDevice::GetInstance().AdjustTextureSize(width, height);
        MakeBumpMapFrom(source);
    } else {
        surface = source;
    }
}

void UsedFraction(const CTexture* texture, float& u, float& v) {
    u = v = 1.0f;
    if (!texture || texture->width == 0 || texture->height == 0) return;
    // A picture 192 wide in a texture 256 wide gives 0.75.
    u = static_cast<float>(texture->usedWidth) / static_cast<float>(texture->width);
    v = static_cast<float>(texture->usedHeight) / static_cast<float>(texture->height);
}

bool CTexture::Recreate(uint32_t w, uint32_t h, int fmt) {
    const bool bump = fmt == kTexBumpDuDv;
    if (bump) ReportMissingBumpCaps();
    width = w;
    height = h;
    format = fmt;
    // Changes both fields in place, and the surface is then made with the changed values.
    CDisplayDevice::GetInstance().AdjustTextureSize(width, height);
    // The old surface goes before the new one is tried, so on failure the texture has the new size
    // and format but no surface.
    ReleaseSurface();
    // The bump format has no blank form here: it is filled with the computed water pattern at
    // once.
    if (bump) return MakeWaterBumpMap();
    if (!IsColourFormat(fmt)) {
        tal::ErrorMsg("Create Texture::Unsupported pixelformat");
        return false;
    }
    tal::platform::gpu::Device* device = CurrentDevice();
    if (!device) return false;
    // The surface field is a plain pointer, so ownership is taken out of the device's smart
    // pointer here.
    surface = device->CreateTexture(width, height, static_cast<TexFormat>(fmt), TextureMipFlags != 0).release();
    return surface != nullptr;
}

uint32_t CTexture::MipMapCount(uint32_t w, uint32_t h) {
    // The smaller side decides, and the result is at least 1: 256 x 64 gives 6, since 2 to the 6th
    // is no longer below 64. The 64-bit shift keeps counts up to 31 valid.
    uint32_t t = 1;
    while (t < 32 && (uint64_t{1} << t) < w && (uint64_t{1} << t) < h) ++t;
    return t;
}

void CTexture::Update(int x, int y, int w, int h, const uint32_t* pixels, uint8_t key, int pitch) {
    // Nothing to write: the texture keeps its picture and its used size.
    if (!pixels || w <= 0 || h <= 0) return;
    // The used size and the key flag are recorded before the surface is tested, so they change
    // even when no texel can be written.
    usedWidth = static_cast<uint32_t>(w);
    while (usedWidth > width) usedWidth /= 2;
    usedHeight = static_cast<uint32_t>(h);
    while (usedHeight > height) usedHeight /= 2;
    keyFlag = key;
    if (!surface) return;
    // The pitch counts pixels, not bytes; 0 or less means the rows follow each other directly.
    const size_t srcPitch = pitch > 0 ? static_cast<size_t>(pitch) : static_cast<size_t>(w);
    // A picture larger than the surface is thinned out, not averaged: 1024 pixels into 256 texels
    // gives a step of 4, and every fourth pixel is read. Each axis has its own step.
    const uint32_t sx = StepFor(static_cast<uint32_t>(w), surface->Width());
    const uint32_t sy = StepFor(static_cast<uint32_t>(h), surface->Height());
    // The target position shrinks by the same step as the picture, so x = 8 with a step of 4
    // starts at texel 2.
    const int64_t dx = x / static_cast<int64_t>(sx), dy = y / static_cast<int64_t>(sy);
    const int64_t cw = w / sx, ch = h / sy;
    if (cw == 0 || ch == 0) return;
    // An area that does not fit is refused whole instead of being clipped.
    if (!InsideSurface(*surface, dx, dy, dx + cw, dy + ch)) return;
    const bool keyed = key != 0;
    // The format is chosen once here and becomes a template argument, so the loops over the pixels
    // do not test it again.
    switch (format) {
    case kTexARGB1555: UpdateChanged<kTexARGB1555>(*surface, pixels, srcPitch, sx, sy, dx, dy, cw, ch, keyed); break;
    case kTexARGB4444: UpdateChanged<kTexARGB4444>(*surface, pixels, srcPitch, sx, sy, dx, dy, cw, ch, keyed); break;
    case kTexRGB565Key: UpdateChanged<kTexRGB565Key>(*surface, pixels, srcPitch, sx, sy, dx, dy, cw, ch, keyed); break;
    case kTexARGB8888: UpdateChanged<kTexARGB8888>(*surface, pixels, srcPitch, sx, sy, dx, dy, cw, ch, keyed); break;
    default: break;
    }
}

void CTexture::UpdateMipmaps(const Rect& rect) {
    if (!surface) return;
    // The device rebuilds the levels from the top level once it is marked changed.
    Rect clipped{std::max(rect.left, 0), std::max(rect.top, 0),
                 std::min(rect.right, static_cast<int>(surface->Width())),
                 std::min(rect.bottom, static_cast<int>(surface->Height()))};
    // Areas wholly outside the surface end here, before an empty or reversed rectangle could reach
    // the lock.
    if (clipped.right <= clipped.left || clipped.bottom <= clipped.top) return;
    uint32_t pitch = 0;
    if (surface->Lock(&clipped, pitch)) surface->Unlock();
}

void CTexture::UploadRleSprite(int x, int y, int slotWidth, int slotHeight, int imageWidth, int imageHeight,
                               const uint8_t* rle, size_t rleSize, const uint32_t* palette) {
    // Texels are stored as two bytes, and palette entries are cut to 16 bits without conversion,
    // so the palette must already be in this texture's layout.
    if (!surface || surface->BytesPerTexel() != 2 || !palette) return;
    // An image larger than its slot, or a slot outside the texture, would be
    // written over other slots: refused whole.
    if (imageWidth < 0 || imageHeight < 0 || imageWidth > slotWidth || imageHeight > slotHeight ||
        !InsideSurface(*surface, x, y, static_cast<int64_t>(x) + slotWidth, static_cast<int64_t>(y) + slotHeight))
        return;
    // Without data the slot is still written, and all of it becomes 0.
    if (!rle) rleSize = 0;
    // Only the slot is locked: the device sends again what was locked, and
    // the sheet's other images are unchanged.
    const Rect slot{x, y, x + slotWidth, y + slotHeight};
    uint32_t pitch = 0;
    uint8_t* base = surface->Lock(&slot, pitch);
    if (!base) return;
    size_t pos = 0;
    // Transparent texels still owed by the current run. It lives outside the row loop because a
    // run may cross the end of a row.
    uint32_t pending = 0;
    for (int r = 0; r < slotHeight; ++r) {
        uint8_t* out = base + static_cast<size_t>(r) * pitch;
        int c = 0;
        // With an image 4 wide, the bytes 5, 0, 3, 7 give palette entry 5, three transparent
        // texels, then entry 7 at the start of the next row. Once the data runs out, the rest of
        // the image is 0.
        for (; r < imageHeight && c < imageWidth; ++c) {
            uint16_t v = 0;
            if (pending > 0) {
                --pending;
            } else if (pos < rleSize) {
                uint8_t b = rle[pos++];
                if (b != 0) {
                    v = static_cast<uint16_t>(palette[b]);
                } else {
                    // A count of 0 stands for one texel, as in the sprite reader.
                    uint32_t n = pos < rleSize ? rle[pos++] : 1;
                    // This texel is the first of the run, so one less remains.
                    pending = (n == 0 ? 1 : n) - 1;
                }
            }
            Store16(out + static_cast<size_t>(c) * 2, v);
        }
        // Clears the slot to the right of the image and, for rows below it, the full width, so no
        // earlier sprite shows through.
        for (; c < slotWidth; ++c) Store16(out + static_cast<size_t>(c) * 2, 0);
    }
    surface->Unlock();
    UpdateMipmaps(Rect{x, y, x + slotWidth, y + slotHeight});
}

// Red is in the low byte here, while the pixels given to Update have it in bits 16 to 23. The top
// byte is not stored, but it tells opaque black from clearing: 0xFF000000 gives opaque black and 0
// gives transparent. In ARGB4444, 0x000000FF becomes 0xFF00.
void CTexture::Fill(const Rect* rect, uint32_t colour) {
    if (!surface) return;
    // The fill is written in the texture's own layout; the display's 32-bit
    // value would mean nothing in a 16-bit texture.
    const uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    uint32_t v;
    switch (format) {
    case kTexARGB1555: v = 0x8000 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3); break;
    case kTexARGB4444: v = 0xF000 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4); break;
    case kTexRGB565Key: v = (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3); break;
    case kTexARGB8888: v = 0xFF000000 | r << 16 | g << 8 | b; break;
    default: return;
    }
    // Colour 0 clears: every bit 0, alpha too, so cleared texels are transparent.
    if (colour == 0) v = 0;
    Rect whole{0, 0, static_cast<int>(surface->Width()), static_cast<int>(surface->Height())};
    // Without a rectangle the whole surface is filled.
    const Rect& area = rect ? *rect : whole;
    uint32_t pitch = 0;
    uint8_t* dst = surface->Lock(&area, pitch);
    if (!dst) return;
    const uint32_t bytes = surface->BytesPerTexel();
    for (int row = 0; row < area.bottom - area.top; ++row) {
        uint8_t* out = dst + static_cast<size_t>(row) * pitch;
        for (int col = 0; col < area.right - area.left; ++col) {
            if (bytes == 4)
                tal::StoreTexel32(out + static_cast<size_t>(col) * 4, v);
            else
                Store16(out + static_cast<size_t>(col) * 2, static_cast<uint16_t>(v));
        }
    }
    surface->Unlock();
}

void CTexture::Draw(int x, int y, int w, int h, uint32_t colour) {
    // Texels shown equal pixels covered, so the picture is not scaled: a smaller w or h cuts it
    // off at the right or bottom.
    AddQuad(x, y, w, h, colour, static_cast<float>(w), static_cast<float>(h));
}

void CTexture::DrawStretched(int x, int y, int w, int h) {
    // The used part is fitted to the rectangle at whatever scale that takes, in plain white so its
    // colours stay as they are.
    AddQuad(x, y, w, h, 0xFFFFFFFF, static_cast<float>(usedWidth), static_cast<float>(usedHeight));
}

void CTexture::DrawTinted(int x, int y, int w, int h, uint32_t colour) {
    AddQuad(x, y, w, h, colour, static_cast<float>(usedWidth), static_cast<float>(usedHeight));
}

void CTexture::AddQuad(int x, int y, int w, int h, uint32_t colour, float texelsU, float texelsV) {
    if (!g_renderer) return;
    RPQuad* quad = g_renderer->BorrowQuadRP();
    if (!quad) return;
    // The quad holds a bare pointer to this texture, which therefore has to outlive the renderer's
    // use of the quad.
    quad->texture = this;
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);
    // Coordinates are fractions of the whole texture: 192 texels of a width of 256 with no offset
    // run from 0 to 0.75.
    const float u0 = TexelOffsetU / fw, u1 = (texelsU + TexelOffsetU) / fw;
    const float v0 = TexelOffsetV / fh, v1 = (texelsV + TexelOffsetV) / fh;
    const float left = static_cast<float>(x), top = static_cast<float>(y);
    const float right = static_cast<float>(x + w), bottom = static_cast<float>(y + h);
    // Top left, top right, bottom left, bottom right: a strip order in which the middle two
    // corners are shared by both triangles.
    const float corners[4][4] = {
        {left, top, u0, v0}, {right, top, u1, v0}, {left, bottom, u0, v1}, {right, bottom, u1, v1}};
    for (int i = 0; i < 4; ++i) {
        TLVertex& v = quad->vertices[i];
        v.x = corners[i][0];
        v.y = corners[i][1];
        v.z = tal::platform::gpu::BitsFloat(0x3727C5AC);    // 0.00001
        v.rhw = tal::platform::gpu::BitsFloat(0x3F7FFF58);  // 0.99999
        v.diffuse = colour;
        v.specular = 0xFFFFFFFF;
        v.tu = corners[i][2];
        v.tv = corners[i][3];
    }
    g_renderer->AddRP(quad, RP_BLEND | RP_NOZTEST);
}

bool CTexture::BltFrom(tal::platform::gpu::Texture* source, const Rect& rect) {
    // Rows are copied as raw bytes with no conversion, so the formats must be equal. The rectangle
    // is the same in both textures, and nothing is scaled.
    if (!surface || !source || source->BytesPerTexel() != surface->BytesPerTexel() ||
        source->Format() != surface->Format())
        return false;
    if (!InsideSurface(*source, rect.left, rect.top, rect.right, rect.bottom) ||
        !InsideSurface(*surface, rect.left, rect.top, rect.right, rect.bottom))
        return false;
    uint32_t srcPitch = 0, dstPitch = 0;
    uint8_t* src = source->Lock(&rect, srcPitch);
    if (!src) return false;
    uint8_t* dst = surface->Lock(&rect, dstPitch);
    if (dst) {
        size_t rowBytes = static_cast<size_t>(rect.right - rect.left) * surface->BytesPerTexel();
        // Row by row, because the two pitches may differ.
        for (int r = 0; r < rect.bottom - rect.top; ++r)
            std::memcpy(dst + static_cast<size_t>(r) * dstPitch, src + static_cast<size_t>(r) * srcPitch, rowBytes);
        surface->Unlock();
    }
    // Reached whether or not the second lock succeeded, so the source is not left locked.
    source->Unlock();
    return dst != nullptr;
}

bool CTexture::CopyFrom(CTexture* source, int srcX, int srcY, int srcWidth, int srcHeight, int dstX, int dstY,
                        int dstWidth, int dstHeight) {
    // Two textures sharing one surface are refused, since the copy holds both locks at the same
    // time.
    if (!surface || !source || !source->surface || source->surface == surface ||
        source->surface->Format() != surface->Format() || srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 ||
        dstHeight <= 0)
        return false;
    tal::platform::gpu::Texture& from = *source->surface;
    const int64_t srcRight = static_cast<int64_t>(srcX) + srcWidth, srcBottom = static_cast<int64_t>(srcY) + srcHeight;
    const int64_t dstRight = static_cast<int64_t>(dstX) + dstWidth, dstBottom = static_cast<int64_t>(dstY) + dstHeight;
    if (!InsideSurface(from, srcX, srcY, srcRight, srcBottom) ||
        !InsideSurface(*surface, dstX, dstY, dstRight, dstBottom))
        return false;
    uint32_t srcPitch = 0, dstPitch = 0;
    // Both surfaces are locked whole, so the addresses below use absolute positions.
    const uint8_t* src = from.Lock(nullptr, srcPitch);
    if (!src) return false;
    uint8_t* dst = surface->Lock(nullptr, dstPitch);
    if (dst) {
        const uint32_t bytes = surface->BytesPerTexel();
        for (int r = 0; r < dstHeight; ++r) {
            // Picks one source texel without blending. From 4 columns to 8, target column 5 reads
            // source column 5 x 4 / 8 = 2. The result stays inside the source area because r is
            // below dstHeight, and the 64-bit product cannot overflow.
            const int64_t sr = srcY + static_cast<int64_t>(r) * srcHeight / dstHeight;
            for (int c = 0; c < dstWidth; ++c) {
                const int64_t sc = srcX + static_cast<int64_t>(c) * srcWidth / dstWidth;
                std::memcpy(dst + static_cast<size_t>(dstY + r) * dstPitch + static_cast<size_t>(dstX + c) * bytes,
                            src + static_cast<size_t>(sr) * srcPitch + static_cast<size_t>(sc) * bytes, bytes);
            }
        }
        surface->Unlock();
    }
    from.Unlock();
    if (!dst) return false;
    UpdateMipmaps(Rect{0, 0, static_cast<int>(width), static_cast<int>(height)});
    return true;
}

int32_t CTexture::Lock() {
    // The time stamp is taken when a holder arrives, not when it leaves. Each Lock needs its own
    // Unlock, as the count is not checked for going below 0.
    lastUse = tal::platform::TimeGetTime();
    return ++lockCount;
}

int32_t CTexture::Unlock() { return --lockCount; }

void CTexture::ReportMissingBumpCaps() {
    tal::platform::gpu::Device* device = CurrentDevice();
    // Without a device the capabilities read as 0 and both notices appear. They only inform: the
    // callers go on to build the bump map.
    uint32_t ops = device ? device->GetCaps().textureOpCaps : 0;
    if (!(ops & tal::platform::gpu::kTexOpBumpEnvMap))
        tal::NoticeBox("notsuppot", "D3DTEXOPCAPS_BUMPENVMAP", tal::platform::MB_OK);
    if (!(ops & tal::platform::gpu::kTexOpBumpEnvMapLuminance))
        tal::NoticeBox("notsuppot", "D3DTEXOPCAPS_BUMPENVMAPLUMINANCE", tal::platform::MB_OK);
}

bool CTexture::MakeWaterBumpMap() {
    tal::platform::gpu::Device* device = CurrentDevice();
    if (!device) return false;
    auto made = device->CreateTexture(width, height, TexFormat::BumpDuDv, false);
    if (!made) return false;
    uint32_t pitch = 0;
    uint8_t* texels = made->Lock(nullptr, pitch);
    if (!texels) return false;
    const uint32_t rows = made->Height(), cols = made->Width();
    for (uint32_t i = 0; i < rows; ++i) {
        // Runs from -0.5 at the first row to just under 0.5 at the last. The pattern depends on
        // the row alone, so one texel is computed and repeated along it.
        float u = static_cast<float>(i) / static_cast<float>(rows) - 0.5f;
        float r = std::sqrt(u * u);
        float e = std::exp(-5.0f * r);
        float a = 300.0f * r, b = 150.0f * u, c = -140.0f * u;
        // Three waves whose sizes add up to at most 55, which fits a signed byte. In the middle
        // row of an even height u is 0, so du = 32 + 16 + 7 = 55 and dv = 0.
        int du = static_cast<int>(32.0f * e * std::cos(a)) + static_cast<int>(16.0f * std::cos(b)) +
                 static_cast<int>(7.0f * std::cos(c));
        int dv = static_cast<int>(32.0f * e * std::sin(a)) + static_cast<int>(16.0f * std::sin(b)) +
                 static_cast<int>(7.0f * std::sin(c));
        // The low byte holds du and the high byte dv. The casts to unsigned bytes keep a negative
        // du from spreading its sign bits into dv.
        uint16_t texel = static_cast<uint16_t>((static_cast<uint8_t>(du)) | (static_cast<uint8_t>(dv) << 8));
        uint8_t* out = texels + static_cast<size_t>(i) * pitch;
        for (uint32_t j = 0; j < cols; ++j) Store16(out + static_cast<size_t>(j) * 2, texel);
    }
    made->Unlock();
    // The surface is set only once the map is complete; on the earlier returns the smart pointer
    // frees the new texture.
    surface = made.release();
    std::strcpy(name, "WATERBUMPMAP");
    return true;
}

void CTexture::MakeBumpMapFrom(tal::platform::gpu::Texture* source) {
    tal::platform::gpu::Device* device = CurrentDevice();
    // The height is the first byte of a 4-byte texel, so sources of another texel size are
    // refused.
    if (!device || !source || source->BytesPerTexel() != 4) return;
    const uint32_t w = source->Width(), h = source->Height();
    auto made = device->CreateTexture(w, h, TexFormat::BumpDuDv, false);
    if (!made) return;
    uint32_t srcPitch = 0, dstPitch = 0;
    const uint8_t* src = source->Lock(nullptr, srcPitch);
    if (!src) return;
    uint8_t* dst = made->Lock(nullptr, dstPitch);
    if (dst) {
        // Heights beyond the edges repeat the edge texel, across rows and along them.
        auto heightAt = [&](uint32_t col, uint32_t row) {
            return static_cast<int>(src[static_cast<size_t>(row) * srcPitch + static_cast<size_t>(col) * 4]);
        };
        for (uint32_t row = 0; row < h; ++row) {
            // Clamping keeps the neighbours inside the source. With a single row both are the row
            // itself, and dv is 0.
            uint32_t above = row == 0 ? row : row - 1, below = row + 1 == h ? row : row + 1;
            for (uint32_t col = 0; col < w; ++col) {
                uint32_t left = col == 0 ? col : col - 1, right = col + 1 == w ? col : col + 1;
                int here = heightAt(col, row), l = heightAt(left, row), r = heightAt(right, row);
                // Normally the slope from left to right. A texel lower than both neighbours would
                // look flat that way: heights 10, 4, 10 give 0, so the drop from the left, 6, is
                // used instead.
                int du = (here < l && here < r) ? l - here : l - r;
                int dv = heightAt(col, above) - heightAt(col, below);
                Store16(dst + static_cast<size_t>(row) * dstPitch + static_cast<size_t>(col) * 2,
                        static_cast<uint16_t>(static_cast<uint8_t>(du) | static_cast<uint8_t>(dv) << 8));
            }
        }
        made->Unlock();
    }
    source->Unlock();
    // Tested after the source is unlocked. On this return the fields and the surface stay as they
    // were.
    if (!dst) return;
    // The map has the source's size; the fields follow it so that texture
    // coordinates frame it.
    width = w;
    height = h;
    surface = made.release();
    std::strcpy(name, "WATERBUMPMAP");
}
