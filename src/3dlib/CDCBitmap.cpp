/*
 * Draws in software into one packed 32-bit pixel buffer and shows the result through textures. The
 * drawing methods clip their work to the buffer, write 0xAARRGGBB pixels and raise changed; Draw
 * then uploads the buffer if changed is set and puts the textures on the screen, so a run of
 * drawing calls costs one upload. Sprites arrive either by decoding their indexed pixels directly
 * or by reading locked 16-bit textures. The pixel pointer, width and height are set together by
 * CreateDib, and without a buffer the drawing calls do nothing. Code that writes pixels without
 * raising changed would not reach the screen.
 */
#include "3dlib/CDCBitmap.h"

#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/Texels.h"
#include "3dlib/renderer/CRenderer.h"
#include "resource/CActRes.h"
#include "resource/CSprImage.h"
#include "resource/CSprRes.h"

#include <algorithm>
#include <cstring>
#include <new>

using tal::platform::gpu::Rect;

namespace {

constexpr uint32_t kOpaque = 0xFF000000;

// Channels of a buffer pixel, 0xAARRGGBB. The colour argument of Fill has red and blue the other
// way round and must be swapped before these apply.
uint32_t Red(uint32_t p) { return (p >> 16) & 0xFF; }
uint32_t Green(uint32_t p) { return (p >> 8) & 0xFF; }
uint32_t Blue(uint32_t p) { return p & 0xFF; }

// An ARGB1555 value with 8-bit channels, opaque.
uint32_t Widen1555(uint32_t t) {
    // Each 5-bit channel moves to the top of its byte and the low three bits stay 0: 0x7C00, full
    // red, gives 0xFFF80000. The alpha bit of t is ignored, so callers decide on transparency
    // beforehand.
    return kOpaque | ((t >> 7) & 0xF8) << 16 | ((t >> 2) & 0xF8) << 8 | (t & 0x1F) << 3;
}

// v kept within [lo, hi].
int64_t Clamp(int64_t v, int64_t lo, int64_t hi) { return std::min(std::max(v, lo), hi); }

// Nearest-neighbour mapping of n source elements scaled by s onto positions:
// put(position, element) for each position in [lo, hi). s = 1 copies; above
// 1 element k fills trunc(k s) .. trunc((k + 1) s); below 1 position p takes
// the first element whose trunc(k s) is p.
template <class Put>
void ScaleLine(int n, float s, int64_t lo, int64_t hi, Put put) {
    // When lo exceeds hi or the range misses the elements, the clamped start is not below the end
    // and nothing is put.
    if (s == 1.0f) {
        for (int64_t k = Clamp(0, lo, hi); k < std::min<int64_t>(n, hi); ++k) put(k, static_cast<int>(k));
        return;
    }
    // With n = 2 and s = 2.5, element 0 fills positions 0 and 1, and element 1 fills 2 to 4. Each
    // element ends where the next begins, so there are no gaps or overlaps.
    if (s > 1.0f) {
        for (int k = 0; k < n; ++k) {
            const int64_t from = static_cast<int64_t>(static_cast<float>(k) * s);
            const int64_t to = static_cast<int64_t>(static_cast<float>(k + 1) * s);
            // The start does not decrease as k grows, so no later element can reach the range
            // either.
            if (from >= hi) return;
            for (int64_t p = Clamp(from, lo, hi); p < std::min(to, hi); ++p) put(p, k);
        }
        return;
    }
    // With n = 4 and s = 0.5 the products truncate to 0, 0, 1, 1, so elements 0 and 2 are put and
    // the others dropped. Starting at -1 lets position 0 count as new.
    int64_t last = -1;
    for (int k = 0; k < n; ++k) {
        const int64_t p = static_cast<int64_t>(static_cast<float>(k) * s);
        if (p == last) continue;
        last = p;
        if (p >= hi) return;
        if (p >= lo) put(p, k);
    }
}

// Position and size along one axis kept inside [0, limit).
struct Span {
    int64_t first, last;  // canvas positions, last exclusive
};
// A span wholly outside comes back with first not below last, which callers must test: start 8,
// length 4, limit 5 gives first 8 and last 5. The 64-bit arguments keep start + length from
// overflowing for int input.
Span ClipSpan(int64_t start, int64_t length, int64_t limit) {
    return {std::max<int64_t>(start, 0), std::min<int64_t>(start + length, limit)};
}

// A texel of a 16-bit texture in the blitters' reading: its three 8-bit
// channels, or false when the texel is transparent. Formats other than
// ARGB1555 and ARGB4444 give nothing.
bool TexelChannels(int format, uint32_t t, uint32_t& r, uint32_t& g, uint32_t& b, uint32_t& alphaNibble) {
    if (format == kTexARGB4444) {
        // A 4-bit channel becomes the high nibble of its byte, so full intensity reads as 240, not
        // 255. The outputs are unset when the result is false.
        alphaNibble = t >> 12;
        if (alphaNibble == 0) return false;
        r = ((t >> 8) & 0xF) << 4;
        g = ((t >> 4) & 0xF) << 4;
        b = (t & 0xF) << 4;
        return true;
    }
    if (format == kTexARGB1555) {
        // The top bit alone decides here; alphaNibble is set to 15 so that both formats report
        // full strength alike.
        if (!(t & 0x8000)) return false;
        alphaNibble = 15;
        r = (t >> 7) & 0xF8;
        g = (t >> 2) & 0xF8;
        b = (t & 0x1F) << 3;
        return true;
    }
    return false;
}

// The texel store of a 16-bit texture in a blitter's format, or null.
uint8_t* LockTexels(CTexture* texture, uint32_t& pitch) {
    // On success the whole surface is locked and the caller must call Unlock on it; on null there
    // is nothing for the caller to release. The pitch is in bytes.
    if (!texture || !texture->surface || texture->surface->BytesPerTexel() != 2) return nullptr;
    if (texture->format != kTexARGB1555 && texture->format != kTexARGB4444) return nullptr;
    return texture->surface->Lock(nullptr, pitch);
}

}  // namespace

// The caller owns the result. Null means that the object itself could not be allocated; a refused
// size or a failed pixel allocation still gives a canvas, one without pixels. The fill colour
// survives Fill's exchange of red and blue because magenta has both equal.
CDCBitmap* CreateDCBitmap(int w, int h) {
    auto* canvas = new (std::nothrow) CDCBitmap(w, h);
    if (canvas) canvas->Fill(nullptr, CDCBitmap::kColourKey);
    return canvas;
}

CDCBitmap::CDCBitmap(int w, int h) { CreateDib(w, h); }

// The textures are held by raw pointers and have to be deleted here; storage_ releases the pixels
// itself.
CDCBitmap::~CDCBitmap() { DeleteTextures(); }

void CDCBitmap::DeleteTextures() {
    for (CTexture* texture : textures) delete texture;
    textures.clear();
}

void CDCBitmap::CreateDib(int w, int h) {
    changed = 1;
    // The textures were made for the old dimensions, so they go with the old buffer, and the next
    // Upload builds a matching set.
    DeleteTextures();
    storage_.reset();
    pixels = nullptr;
    // Everything is reset before the checks, so a refused size or a failed allocation leaves a
    // consistent empty canvas: null pixels and 0 x 0.
    width = height = 0;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return;
    // The size limits above bound the product, and the trailing parentheses zero the buffer.
    // PutPixels stops at a zero pixel, so a new buffer needs a Fill before it can take such
    // copies.
    storage_.reset(new (std::nothrow) uint32_t[static_cast<size_t>(w) * static_cast<size_t>(h)]());
    if (!storage_) return;
    pixels = storage_.get();
    width = static_cast<uint32_t>(w);
    height = static_cast<uint32_t>(h);
}

bool CDCBitmap::Resize(int w, int h) {
    // The new buffer has exactly the requested size and the old contents are lost: a 100 x 50
    // canvas asked for 60 x 80 becomes 60 x 80. The casts make a negative request compare as
    // smaller instead of as a huge unsigned number.
    if (static_cast<int64_t>(w) > width || static_cast<int64_t>(h) > height) CreateDib(w, h);
    return pixels != nullptr;
}

tal::platform::PixelCanvas CDCBitmap::Canvas() const {
    const int w = static_cast<int>(width);
    return tal::platform::PixelCanvas{pixels, w, static_cast<int>(height), w};
}

bool CDCBitmap::GetDC(tal::platform::PixelCanvas* dc) {
    // Text may be drawn through the buffer handed out.
    changed = 1;
    // Without a buffer the caller still receives a canvas, with null pixels and zero size, and
    // must go by the return value.
    if (dc) *dc = Canvas();
    return pixels != nullptr;
}

// Nothing needs copying back, since GetDC hands out the buffer itself, and changed was already
// raised there. Upload clears that mark, so writing again after a Draw calls for a new GetDC.
void CDCBitmap::ReleaseDC(const tal::platform::PixelCanvas&) {}

void CDCBitmap::MakeOpaque() {
    // Without pixels both sides are 0 and the loop does not run. The buffer itself is altered: a
    // pixel of 0 becomes opaque black and no longer stops PutPixels.
    const size_t count = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < count; ++i) pixels[i] |= kOpaque;
}

// Copies the canvas into a texture held by the caller: a null pointer is replaced by a new
// texture, any other is updated in place. The canvas's own texture list and the changed mark stay
// as they are, so Draw still does its own upload.
void CDCBitmap::UploadTo(CTexture*& texture) {
    if (!pixels) return;
    MakeOpaque();
    if (texture)
        texture->Update(0, 0, static_cast<int>(width), static_cast<int>(height), pixels, 0, 0);
    else
        texture = CTexMgr::GetInstance().CreateTextureFromPixels(width, height, pixels, kTexARGB1555, 0, 1);
}

void CDCBitmap::CopyRectFrom(int dstX, int dstY, int srcX, int srcY, int w, int h, const CDCBitmap& source) {
    if (!pixels || !source.pixels || w <= 0 || h <= 0) return;
    changed = 1;
    // Clip the source side first, then the destination side, moving the
    // other rectangle along so that the copy stays one to one.
    int64_t sx = srcX, sy = srcY, dx = dstX, dy = dstY, cw = w, ch = h;
    // Here a is the start being clipped and b the matching start on the other side. With sx = -3,
    // length 10 and a source 5 wide, sx becomes 0, dx moves right by 3, and the length drops to 7
    // and then to 5. A start beyond the limit makes the length negative, which the test below
    // catches.
    auto clip = [](int64_t& a, int64_t& b, int64_t& len, int64_t limit) {
        if (a < 0) {
            b -= a;
            len += a;
            a = 0;
        }
        len = std::min(len, limit - a);
    };
    clip(sx, dx, cw, source.width);
    clip(sy, dy, ch, source.height);
    clip(dx, sx, cw, width);
    clip(dy, sy, ch, height);
    if (cw <= 0 || ch <= 0) return;
    // The source may be this same canvas, so the two ranges of a row can overlap; memmove permits
    // that where memcpy does not.
    for (int64_t r = 0; r < ch; ++r)
        std::memmove(pixels + (dy + r) * width + dx, source.pixels + (sy + r) * source.width + sx,
                     static_cast<size_t>(cw) * 4);
}

// Replaces alpha by the mean of the three channels relative to maximum and keeps the colour. A
// pixel of 90, 120, 150 has mean 120, and with maximum 240 gets alpha 127. Maximum should be no
// smaller than the largest mean, so that alpha stays within 255.
void CDCBitmap::AlphaFromBrightness(int maximum) {
    if (!pixels || maximum <= 0) return;
    changed = 1;
    const size_t count = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        const uint32_t mean = (Red(p) + Green(p) + Blue(p)) / 3;
        const auto alpha = static_cast<uint32_t>(static_cast<float>(mean) / static_cast<float>(maximum) * 255.0f);
        pixels[i] = (p & 0x00FFFFFF) | (alpha & 0xFF) << 24;
    }
}

void CDCBitmap::PutPixels(int x, int y, int w, int h, const uint32_t* source, bool skipKey) {
    if (!pixels || !source || w <= 0 || h <= 0) return;
    changed = 1;
    const Span cols = ClipSpan(x, w, width);
    // The stop test below reads the target pixel at column x, which exists only if x lies on the
    // canvas. For a start left or right of it, the test is left out.
    const bool anchorInside = x >= 0 && static_cast<uint32_t>(x) < width;
    for (int64_t i = 0; i < h; ++i) {
        const int64_t row = y + i;
        // Rows above the canvas are skipped, while the first row below it ends the work, since the
        // rest lie lower still.
        if (row < 0) continue;
        if (row >= height) return;
        uint32_t* out = pixels + row * width;
        // A row whose first target pixel is 0 ends the copy.
        if (anchorInside && out[x] == 0) return;
        // Source rows keep their full width w even when the target is clipped, so the column
        // offset is taken from x and not from the clipped start.
        const uint32_t* in = source + i * w;
        if (!skipKey) {
            if (cols.last > cols.first)
                std::memcpy(out + cols.first, in + (cols.first - x),
                            static_cast<size_t>(cols.last - cols.first) * sizeof(uint32_t));
            continue;
        }
        for (int64_t c = cols.first; c < cols.last; ++c) {
            const uint32_t v = in[c - x];
            // All 32 bits are compared, so magenta with another alpha value is copied.
            if (v == kColourKey) continue;
            out[c] = v;
        }
    }
}

void CDCBitmap::PutPixelsScaled(int x, int y, int srcWidth, int srcHeight, int dstWidth, int dstHeight,
                                const uint32_t* source, int) {
    if (!pixels || !source || srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0) return;
    changed = 1;
    // Separate factors for the two axes, so the proportions may change. The size checks above keep
    // both positive, as ScaleLine needs.
    const float sx = static_cast<float>(dstWidth) / static_cast<float>(srcWidth);
    const float sy = static_cast<float>(dstHeight) / static_cast<float>(srcHeight);
    // The row pass and the column pass of a nearest-neighbour scale come down
    // to one source column per canvas column and one source row per canvas
    // row; only positions inside the canvas are mapped.
    struct Pick {
        int64_t position;
        int element;
    };
    std::vector<Pick> columns, rows;
    // ScaleLine counts from the image's own edge, so the canvas limits are shifted by x: at x = -2
    // on a canvas 100 wide it maps positions 2 to 101, which land on columns 0 to 99.
    ScaleLine(srcWidth, sx, -static_cast<int64_t>(x), static_cast<int64_t>(width) - x,
              [&](int64_t p, int k) { columns.push_back({x + p, k}); });
    ScaleLine(srcHeight, sy, -static_cast<int64_t>(y), static_cast<int64_t>(height) - y,
              [&](int64_t p, int k) { rows.push_back({y + p, k}); });
    // Each picked row is combined with each picked column. There is no colour key test here, so
    // magenta is copied like any other colour.
    for (const Pick& row : rows) {
        const uint32_t* in = source + static_cast<size_t>(row.element) * static_cast<size_t>(srcWidth);
        uint32_t* out = pixels + row.position * width;
        for (const Pick& column : columns) out[column.position] = in[column.element];
    }
}

void CDCBitmap::BlendFrom(int x, int y, int w, int h, CDC* other) {
    // A null pointer or a canvas of the other kind gives null here and nothing is drawn.
    auto* source = dynamic_cast<CDCBitmap*>(other);
    if (!pixels || !source || !source->pixels) return;
    changed = 1;
    // Negative positions compare as large unsigned values and draw nothing.
    if (static_cast<uint32_t>(x) >= width || static_cast<uint32_t>(y) >= height) return;
    // The size is limited by the request, the room left on this canvas and the source's own
    // extent. A negative request stays negative and the loops do not run.
    const int64_t cw = std::min<int64_t>({w, static_cast<int64_t>(width) - x, source->width});
    const int64_t ch = std::min<int64_t>({h, static_cast<int64_t>(height) - y, source->height});
    for (int64_t r = 0; r < ch; ++r) {
        const uint32_t* in = source->pixels + r * source->width;
        uint32_t* out = pixels + (y + r) * width + x;
        for (int64_t c = 0; c < cw; ++c) {
            const uint32_t s = in[c];
            // The source's mode decides, not this canvas's: in mode 1 its alpha weights the blend,
            // otherwise the colour key marks the pixels to leave out.
            if (source->alphaMode == 1) {
                const uint32_t a = s >> 24, t = 255 - a, d = out[c];
                // Both products are truncated before they are added: with alpha 128, a canvas
                // value of 100 and a source value of 200 give 49 + 100 = 149. The weights add up
                // to 255, so the sum cannot exceed 255.
                auto mix = [&](uint32_t dc, uint32_t sc) { return (dc * t / 255 + sc * a / 255) & 0xFF; };
                out[c] = std::max(d >> 24, a) << 24 | mix(Red(d), Red(s)) << 16 | mix(Green(d), Green(s)) << 8 |
                         mix(Blue(d), Blue(s));
            } else if (s != kColourKey) {
                // GDI leaves alpha 0 in what it draws: it becomes opaque.
                out[c] = (s & 0x00FFFFFF) | (((s >> 24) + 0xFF) & 0xFF) << 24;
            }
        }
    }
}

// Decodes the indexed pixels straight into the buffer without textures or a renderer. The clip's
// own offset, scale and colour play no part here, unlike in DrawMotionTextured. Later clips
// overwrite earlier ones.
void CDCBitmap::DrawMotion(int x, int y, const CSprRes* sprite, const CActMotion* motion, const uint32_t* palette) {
    if (!pixels || !sprite || !motion) return;
    // Marked like every other drawing: a motion drawn alone must reach the screen too.
    changed = 1;
    if (!palette) palette = sprite->palette;
    for (int i = 0; i < motion->clipCount; ++i) {
        const CActClip* clip = motion->GetClip(i);
        if (!clip || clip->spriteIndex == -1) continue;
        const CSprImage* image = sprite->GetImage(clip->spriteType, clip->spriteIndex);
        if (!image || image->pixels.empty() || image->width <= 0 || image->height <= 0) continue;
        const int iw = image->width, ih = image->height;
        // The halves are truncated: a width of 5 at x = 10 covers columns 8 to 12, a width of 4
        // covers 8 to 11.
        const int64_t left = x - iw / 2, top = y - ih / 2;
        const bool mirror = clip->flags & 1;
        // The stream is run-length coded: a nonzero byte is the palette index of one pixel, and a
        // zero byte is followed by a count of transparent pixels. The bytes 5, 0, 3, 7 describe
        // five pixels: index 5, three transparent ones, index 7.
        const uint8_t* rle = image->pixels.data();
        const size_t size = image->pixels.size();
        size_t pos = 0;
        // Declared outside the row loop because a transparent run may continue into the next row.
        uint32_t pending = 0;
        for (int r = 0; r < ih; ++r) {
            const int64_t row = top + r;
            // Rows outside the canvas are still decoded, because the position of a later row in
            // the stream is known only after reading those before it.
            const bool rowInside = row >= 0 && row < height;
            for (int c = 0; c < iw; ++c) {
                uint32_t index = 0;
                if (pending > 0) {
                    --pending;
                } else if (pos < size) {
                    index = rle[pos++];
                    if (index == 0) {
                        // A count of 0 stands for one pixel.
                        const uint32_t n = pos < size ? rle[pos++] : 1;
                        // The current pixel is the first of the run, so one less remains to be
                        // skipped.
                        pending = (n == 0 ? 1 : n) - 1;
                    }
                } else {
                    break;  // the stream ends: the rest is transparent
                }
                if (index == 0 || !rowInside) continue;
                // Mirroring changes the target column, not the reading order, which the stream
                // fixes: in an image 4 wide the first pixel read lands on the fourth column.
                const int64_t col = left + (mirror ? iw - 1 - c : c);
                if (col < 0 || col >= width) continue;
                pixels[row * width + col] = Widen1555(palette[index]);
            }
        }
    }
}

// Draws one sprite image with its top-left corner at (x, y) by finding its texture region and
// passing it to DrawTextureRegion. Type 0 images live in a cell of a renderer texture; other types
// use the image's own texture from its corner.
void CDCBitmap::CopySpritePart(int x, int y, const CSprImage* image, const CActClip& clip, const void* palette,
                               const SpritePartOptions& options) {
    if (!image) return;
    CTexture* texture = image->texture;
    int left = 0, top = 0;
    if (clip.spriteType == 0) {
        if (!g_renderer) return;
        SprCell cell;
        // The renderer is asked for an existing cell for this image and palette first, and the
        // image is added only if there is none. Both calls fill in cell, which gives the region's
        // origin.
        texture = g_renderer->GetSprTexture(image, palette, &cell);
        if (!texture) texture = g_renderer->AddSprTexture(image, palette, &cell);
        // The fraction becomes a texel position, 0.25 giving 64. Adding 0.5 rounds, so that a
        // product just below a whole number does not lose a texel.
        left = static_cast<int>(cell.u0 * 256.0f + 0.5f);
        top = static_cast<int>(cell.v0 * 256.0f + 0.5f);
    }
    if (!texture) return;
    // The region clips itself: moving the source down by the rows above the
    // canvas would skip twice as many of a halved image's rows.
    const int repeatX = options.screenSize ? image->halvedX + 1 : 1;
    const int repeatY = options.screenSize ? image->halvedY + 1 : 1;
    DrawTextureRegion(x, y, texture, left, top, image->width, image->height, (clip.flags & 1) != 0, repeatX, repeatY);
}

void CDCBitmap::DrawTextureRegion(int x, int y, CTexture* texture, int srcX, int srcY, int srcWidth, int srcHeight,
                                  bool mirror, int repeatX, int repeatY) {
    if (!pixels || !texture || !texture->surface || repeatX <= 0 || repeatY <= 0) return;
    changed = 1;
    uint32_t pitch = 0;
    const uint8_t* texels = LockTexels(texture, pitch);
    if (!texels) return;
    int64_t r0, r1, c0, c1;
    // Limiting the indices here keeps each texel read inside the surface. Mirrored, a region of 10
    // texels from column 250 in a texture 256 wide keeps indices 4 to 9, and index 4 reads column
    // 255.
    TexelSpan(srcY, srcHeight, texture->surface->Height(), false, r0, r1);
    TexelSpan(srcX, srcWidth, texture->surface->Width(), mirror, c0, c1);
    for (int64_t r = r0; r < r1; ++r) {
        const int64_t ty = srcY + r;
        // One texel row covers repeatY canvas rows and may be cut: with repeatY = 2 and y = -1,
        // the first texel row fills canvas row 0 alone.
        const Span rows = ClipSpan(y + r * repeatY, repeatY, height);
        if (rows.first >= height) break;
        if (rows.first >= rows.last) continue;
        for (int64_t c = c0; c < c1; ++c) {
            const int64_t tx = mirror ? srcX + srcWidth - 1 - c : srcX + c;
            const Span cols = ClipSpan(x + c * repeatX, repeatX, width);
            if (cols.first >= width) break;
            if (cols.first >= cols.last) continue;
            const uint32_t t = tal::LoadTexel16(texels + ty * pitch + tx * 2);
            uint32_t tr, tg, tb, nibble;
            if (!TexelChannels(texture->format, t, tr, tg, tb, nibble)) continue;
            // This format has one alpha bit, already tested, so the block is filled solid without
            // blending.
            if (texture->format == kTexARGB1555) {
                const uint32_t v = Widen1555(t);
                for (int64_t py = rows.first; py < rows.last; ++py)
                    std::fill(pixels + py * width + cols.first, pixels + py * width + cols.last, v);
                continue;
            }
            // Nibble 15 counts as fully opaque and 14, about 0.93, still blends. With nibble 8, a
            // canvas value of 100 and a texel value of 240 give 174.
            const float a = nibble / 15.0f > 0.97f ? 1.0f : nibble / 15.0f;
            auto mix = [&](uint32_t canvas, uint32_t texel) {
                return static_cast<uint32_t>(static_cast<float>(canvas) * (1.0f - a) + static_cast<float>(texel) * a);
            };
            for (int64_t py = rows.first; py < rows.last; ++py) {
                for (int64_t px = cols.first; px < cols.last; ++px) {
                    uint32_t& d = pixels[py * width + px];
                    // The blended pixel is stored with alpha 0; MakeOpaque sets it before a tiled
                    // upload.
                    d = std::min(mix(Red(d), tr), 255u) << 16 | std::min(mix(Green(d), tg), 255u) << 8 |
                        std::min(mix(Blue(d), tb), 255u);
                }
            }
        }
    }
    // The loops are left by break or continue and not by return, so the lock taken by LockTexels
    // is released here. An early return added above would have to unlock too.
    texture->surface->Unlock();
}

void CDCBitmap::Fill(const Rect* rect, uint32_t colour) {
    if (!pixels) return;
    changed = 1;
    // 0xAABBGGRR: red and blue trade places.
    const uint32_t v = (colour & 0xFF00FF00) | (colour & 0xFF) << 16 | (colour >> 16 & 0xFF);
    // The whole canvas is the default; a given rectangle is cut to it, which may leave it empty or
    // inverted, so the test below is needed before count is computed.
    Rect area{0, 0, static_cast<int>(width), static_cast<int>(height)};
    if (rect) {
        area.left = std::max(rect->left, 0);
        area.top = std::max(rect->top, 0);
        area.right = static_cast<int>(std::min<int64_t>(rect->right, width));
        area.bottom = static_cast<int>(std::min<int64_t>(rect->bottom, height));
    }
    if (area.left >= area.right || area.top >= area.bottom) return;
    // One row is filled, the others copied from it: the copy runs at the
    // speed of the memory, the fill loop does not.
    uint32_t* first = pixels + static_cast<size_t>(area.top) * width + area.left;
    const size_t count = static_cast<size_t>(area.right - area.left);
    std::fill(first, first + count, v);
    for (int r = area.top + 1; r < area.bottom; ++r)
        std::memcpy(pixels + static_cast<size_t>(r) * width + area.left, first, count * sizeof(uint32_t));
}

void CDCBitmap::Upload() {
    // A list made for the other mode has the wrong layout.
    if (!textures.empty() && texturesMode_ != alphaMode) DeleteTextures();
    CTexMgr& manager = CTexMgr::GetInstance();
    if (alphaMode == 1) {
        // In this mode one texture holds the whole canvas and the pixels' alpha is uploaded as it
        // stands.
        if (textures.empty()) textures.push_back(manager.CreateTexture(width, height, kTexARGB8888));
        for (CTexture* texture : textures)
            if (texture)
                texture->Update(0, 0, static_cast<int>(width), static_cast<int>(height), pixels, 0,
                                static_cast<int>(width));
    } else {
        // The tiles are made row by row, and those at the right and bottom edges are smaller: a
        // canvas kTileSide + 10 wide has a second column 10 wide.
        if (textures.empty()) {
            for (uint32_t r = 0; r < height; r += kTileSide)
                for (uint32_t c = 0; c < width; c += kTileSide)
                    textures.push_back(manager.CreateTexture(std::min<uint32_t>(width - c, kTileSide),
                                                             std::min<uint32_t>(height - r, kTileSide),
                                                             kTexARGB1555));
        }
        MakeOpaque();
        size_t i = 0;
        // This walk must keep the order in which the tiles were created, since i alone ties a
        // texture to its place. A tile without a texture is skipped but still counted.
        for (uint32_t r = 0; r < height; r += kTileSide) {
            for (uint32_t c = 0; c < width; c += kTileSide, ++i) {
                if (i >= textures.size() || !textures[i]) continue;
                textures[i]->Update(0, 0, static_cast<int>(std::min<uint32_t>(width - c, kTileSide)),
                                    static_cast<int>(std::min<uint32_t>(height - r, kTileSide)),
                                    pixels + static_cast<size_t>(r) * width + c, 0, static_cast<int>(width));
            }
        }
    }
    // Records the layout that the list now has. Draw goes by this value, so a change of alphaMode
    // alone takes effect at the next upload.
    texturesMode_ = alphaMode;
    changed = 0;
}

void CDCBitmap::Draw(int x, int y, int w, int h, uint32_t colour) {
    if (!pixels) return;
    if (changed) Upload();
    if (textures.empty() || w <= 0 || h <= 0) return;
    // A request larger than the canvas is cut to the canvas, not stretched.
    const int shownW = static_cast<int>(std::min<int64_t>(w, width));
    const int shownH = static_cast<int>(std::min<int64_t>(h, height));
    if (texturesMode_ == 1) {
        for (CTexture* texture : textures)
            if (texture) texture->Draw(x, y, shownW, shownH, colour);
        return;
    }
    // The tiles sit on the canvas's own grid; a smaller size crops them.
    size_t i = 0;
    for (int r = 0; r < static_cast<int>(height); r += kTileSide) {
        for (int c = 0; c < static_cast<int>(width); c += kTileSide, ++i) {
            // Tiles beyond the shown size are passed over with continue, so that i still advances
            // and later tiles keep their textures.
            if (c >= shownW || r >= shownH || i >= textures.size() || !textures[i]) continue;
            textures[i]->Draw(x + c, y + r, std::min(shownW - c, kTileSide), std::min(shownH - r, kTileSide), colour);
        }
    }
}

// Draws the clips of a motion with their own offset, scale, colour and mirroring, each through
// DrawTextureScaled. The origin is relative to the clip rectangle, and a clip's position marks the
// image's top-left corner, where DrawMotion centres it.
void CDCBitmap::DrawMotionTextured(int clipX, int clipY, int clipWidth, int clipHeight, const CSprRes* sprite,
                                   const CActMotion* motion, int originX, int originY, float scale,
                                   const uint32_t* palette) {
    if (!pixels || !sprite || !motion) return;
    changed = 1;
    for (int i = 0; i < motion->clipCount; ++i) {
        const CActClip* clip = motion->GetClip(i);
        if (!clip || clip->spriteIndex == -1) continue;
        const CSprImage* image = sprite->GetImage(clip->spriteType, clip->spriteIndex);
        if (!image) continue;
        const float sx = clip->scaleX * scale, sy = clip->scaleY * scale;
        CTexture* texture = nullptr;
        int u = 0, v = 0;
        // A true-colour image has its own texture starting at (0, 0); a palette-indexed one needs
        // the renderer, which supplies a shared texture and the cell's origin in it. Without a
        // renderer the indexed clips are skipped.
        if (clip->spriteType == CSprRes::kTrueColour) {
            texture = image->texture;
        } else if (g_renderer) {
            const uint32_t* colours = palette ? palette : sprite->palette;
            SprCell cell;
            texture = g_renderer->GetSprTexture(image, colours, &cell);
            if (!texture) texture = g_renderer->AddSprTexture(image, colours, &cell);
            u = static_cast<int>(cell.u0 * 256.0f);
            v = static_cast<int>(cell.v0 * 256.0f);
        }
        if (!texture) continue;
        const uint8_t* rgba = clip->colour;
        // Packs the bytes red, green, blue, alpha into 0xAARRGGBB, the order that
        // DrawTextureScaled reads and not the one Fill takes.
        const uint32_t colour = static_cast<uint32_t>(rgba[3]) << 24 | static_cast<uint32_t>(rgba[0]) << 16 |
                                static_cast<uint32_t>(rgba[1]) << 8 | rgba[2];
        // The offset is scaled along with the image: clip x 10 with scaleX 2 and scale 0.5 at
        // originX 50 gives 60.
        const int dx = static_cast<int>(static_cast<float>(clip->x) * sx + static_cast<float>(originX));
        const int dy = static_cast<int>(static_cast<float>(clip->y) * sy + static_cast<float>(originY));
        DrawTextureScaled(clipX, clipY, clipWidth, clipHeight, texture, image->width, image->height, sx, sy, colour,
                          clip->flags & 1, dx, dy, u, v);
    }
}

void CDCBitmap::DrawTextureScaled(int clipX, int clipY, int clipWidth, int clipHeight, CTexture* texture, int w,
                                  int h, float scaleX, float scaleY, uint32_t colour, bool mirror, int dx, int dy,
                                  int u, int v) {
    if (!pixels || !texture || colour == 0) return;
    // A clip rectangle that is not wholly on the canvas is refused, not trimmed. The pixel writes
    // below rely on this, as they are checked against the rectangle alone.
    if (clipX < 0 || clipY < 0 || clipWidth < 0 || clipHeight < 0 ||
        static_cast<int64_t>(clipX) + clipWidth > width || static_cast<int64_t>(clipY) + clipHeight > height)
        return;
    // Written as a negation so that NaN is refused along with zero and negative scales, before the
    // divisions below.
    if (!(scaleX > 0.0f) || !(scaleY > 0.0f)) return;
    changed = 1;
    uint32_t lockedPitch = 0;
    const uint8_t* texels = LockTexels(texture, lockedPitch);
    if (!texels) return;
    // From bytes to texels: the offsets below count 16-bit texels and are turned back into bytes
    // at the read.
    const int64_t pitch = lockedPitch / 2;
    const int64_t texelCount = pitch * texture->surface->Height();
    // Output size, bounded before it is turned into an integer.
    auto extent = [](int n, float s) {
        // Converting a floating-point value too large for the integer type is undefined, hence the
        // cap beforehand.
        const double e = static_cast<double>(n) * s;
        return e >= 1e9 ? int64_t{1000000000} : static_cast<int64_t>(e);
    };
    const int64_t outW = extent(w, scaleX), outH = extent(h, scaleY);
    const float invX = 1.0f / scaleX, invY = 1.0f / scaleY;
    const int64_t origin = static_cast<int64_t>(v) * pitch + u;
    // The colour's alpha is the blend weight, and each tint factor already contains it. With alpha
    // 128 and red 255, kr is about 0.502, so a canvas red of 100 and a texel red of 200 give 150.
    const float a = static_cast<float>(colour >> 24) / 255.0f;
    const float kr = static_cast<float>(Red(colour)) * a / 255.0f;
    const float kg = static_cast<float>(Green(colour)) * a / 255.0f;
    const float kb = static_cast<float>(Blue(colour)) * a / 255.0f;
    // Only output pixels inside the clip rectangle.
    const int64_t i0 = std::max<int64_t>(0, -static_cast<int64_t>(dx));
    // Indices count from the image's left edge: with dx = -5 and a clip width of 50 they run from
    // 5 to 54, which are columns 0 to 49 of the rectangle.
    const int64_t i1 = std::min<int64_t>(outW, static_cast<int64_t>(clipWidth) - dx);
    const int64_t j0 = std::max<int64_t>(0, -static_cast<int64_t>(dy));
    const int64_t j1 = std::min<int64_t>(outH, static_cast<int64_t>(clipHeight) - dy);
    for (int64_t j = j0; j < j1; ++j) {
        // Each output row looks up its source row through the inverse scale: at scale 2, output
        // row 3 reads source row 1.
        const int64_t rowOffset = static_cast<int64_t>(static_cast<float>(j) * invY) * pitch;
        const int64_t rowStart = (clipY + dy + j) * static_cast<int64_t>(width) + clipX + dx;
        for (int64_t i = i0; i < i1; ++i) {
            const int64_t col = static_cast<int64_t>(static_cast<float>(i) * invX);
            const int64_t offset = mirror ? w - 1 + rowOffset - col : rowOffset + col;
            // Rounding in the inverse scale could yield a row just past the image, so the offset
            // is held to the image's h rows.
            if (offset < 0 || offset >= static_cast<int64_t>(h) * pitch) continue;
            // The origin may lie anywhere: the texel must still be the texture's.
            const int64_t at = origin + offset;
            if (at < 0 || at >= texelCount) continue;
            uint32_t tr, tg, tb, nibble;
            if (!TexelChannels(texture->format, tal::LoadTexel16(texels + at * 2), tr, tg, tb, nibble)) continue;
            uint32_t& d = pixels[rowStart + i];
            auto mix = [&](uint32_t canvas, uint32_t texel, float k) {
                const auto c = static_cast<uint32_t>(static_cast<float>(canvas) * (1.0f - a) +
                                                     static_cast<float>(texel) * k);
                return std::min(c, 255u);
            };
            d = kOpaque | mix(Red(d), tr, kr) << 16 | mix(Green(d), tg, kg) << 8 | mix(Blue(d), tb, kb);
        }
    }
    texture->surface->Unlock();
}

void CDCBitmap::AdjustBrightness(int x, int y, int w, int h, int delta) {
    // A start exactly on the right or bottom edge passes this test, but the loops below then have
    // nothing to do.
    if (!pixels || x < 0 || y < 0 || static_cast<uint32_t>(x) > width || static_cast<uint32_t>(y) > height ||
        w <= 0 || h <= 0)
        return;
    changed = 1;
    const int64_t right = std::min<int64_t>(static_cast<int64_t>(x) + w, width);
    const int64_t bottom = std::min<int64_t>(static_cast<int64_t>(y) + h, height);
    auto shift = [delta](uint32_t c) {
        // The sum is formed signed and then limited, so channels saturate instead of wrapping: 250
        // + 20 gives 255 and 10 - 30 gives 0.
        return static_cast<uint32_t>(std::clamp<int64_t>(static_cast<int64_t>(c) + delta, 0, 255));
    };
    for (int64_t r = y; r < bottom; ++r) {
        for (int64_t c = x; c < right; ++c) {
            uint32_t& p = pixels[r * width + c];
            // Shifting the key colour would turn transparent areas into visible ones.
            if (p == kColourKey) continue;
            p = kOpaque | shift(Red(p)) << 16 | shift(Green(p)) << 8 | shift(Blue(p));
        }
    }
}
