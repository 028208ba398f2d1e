/*
 * Keeps a texture's texels in CPU memory and brings an RGBA8 GL texture up to date from them on
 * demand. Lock hands out a pointer into the CPU copy and grows one dirty rectangle; Upload later
 * converts just that rectangle into a scratch buffer, sends it and empties the rectangle.
 * Destruction makes no GL call: under the shared mutex the texture leaves the device's stages and
 * its GL name is queued.
 */
#include "platform/GlTexture.h"

#include <algorithm>

namespace tal::platform::gpu {
namespace {

constexpr uint16_t kKeyTexel = 0xF81F;  // magenta in RGB565

// Repeating the top bits makes full scale reach 255: 31 gives 248 | 7 = 255 and 16 gives 128 | 4 =
// 132, where a bare shift would stop at 248.
uint8_t Widen5(uint32_t v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
uint8_t Widen6(uint32_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }
uint8_t Widen4(uint32_t v) { return static_cast<uint8_t>(v * 17); }

}  // namespace

bool KnownTexFormat(TexFormat format) {
    return format == TexFormat::ARGB1555 || format == TexFormat::ARGB4444 || format == TexFormat::RGB565Key ||
           format == TexFormat::ARGB8888 || format == TexFormat::BumpDuDv;
}

uint32_t BytesPerTexelOf(TexFormat format) { return format == TexFormat::ARGB8888 ? 4 : 2; }

// src is the first texel of the rectangle, while pitch is the full row of the image it lies in;
// the output rows are packed with no gap. Bytes are put together one by one, so src needs no
// alignment.
void ConvertToRgba8(TexFormat format, const uint8_t* src, uint32_t pitch, uint32_t width, uint32_t height,
                    uint8_t* rgba) {
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* s = src + static_cast<size_t>(y) * pitch;
        for (uint32_t x = 0; x < width; ++x, rgba += 4) {
            if (format == TexFormat::ARGB8888) {
                const uint8_t* t = s + x * 4;  // little-endian 0xAARRGGBB
                rgba[0] = t[2];
                rgba[1] = t[1];
                rgba[2] = t[0];
                rgba[3] = t[3];
                continue;
            }
            const uint32_t v = s[x * 2] | (static_cast<uint32_t>(s[x * 2 + 1]) << 8);
            switch (format) {
            case TexFormat::ARGB1555:
                rgba[0] = Widen5((v >> 10) & 31);
                rgba[1] = Widen5((v >> 5) & 31);
                rgba[2] = Widen5(v & 31);
                rgba[3] = (v & 0x8000) ? 255 : 0;
                break;
            case TexFormat::ARGB4444:
                rgba[0] = Widen4((v >> 8) & 15);
                rgba[1] = Widen4((v >> 4) & 15);
                rgba[2] = Widen4(v & 15);
                rgba[3] = Widen4(v >> 12);
                break;
            case TexFormat::RGB565Key:
                rgba[0] = Widen5(v >> 11);
                rgba[1] = Widen6((v >> 5) & 63);
                rgba[2] = Widen5(v & 31);
                // Compared before widening, so only the exact 16-bit value is keyed: 0xF81E, one
                // step of blue away, stays opaque.
                rgba[3] = v == kKeyTexel ? 0 : 255;
                break;
            default:  // bump map: du, dv
                rgba[0] = static_cast<uint8_t>(v & 0xFF);
                rgba[1] = static_cast<uint8_t>(v >> 8);
                rgba[2] = 0;
                rgba[3] = 255;
                break;
            }
        }
    }
}

GlTexture::GlTexture(std::shared_ptr<GlShared> shared, uint32_t width, uint32_t height, TexFormat format,
                     bool mipmaps)
    : shared_(std::move(shared)), width_(width), height_(height), format_(format),
      bytesPerTexel_(BytesPerTexelOf(format)), mipmaps_(mipmaps),
      pixels_(static_cast<size_t>(width) * height * bytesPerTexel_, 0),
      dirty_{0, 0, static_cast<int>(width), static_cast<int>(height)} {}

GlTexture::~GlTexture() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    for (GlTexture*& stage : shared_->stageTextures)
        if (stage == this) stage = nullptr;
    if (id_ && shared_->deviceAlive) {
        shared_->deadTextures.push_back(id_);
        shared_->hasDead = true;
    }
}

// Edges are half-open, and an empty or outlying rectangle gives null without touching dirty_. The
// pitch is that of the whole texture even for a part: at 64 texels of 2 bytes, left 8 and top 2
// start at byte 2 * 128 + 16 = 272.
uint8_t* GlTexture::Lock(const Rect* rect, uint32_t& pitch) {
    pitch = width_ * bytesPerTexel_;
    Rect r{0, 0, static_cast<int>(width_), static_cast<int>(height_)};
    if (rect) {
        if (rect->left < 0 || rect->top < 0 || rect->right > r.right || rect->bottom > r.bottom ||
            rect->left >= rect->right || rect->top >= rect->bottom)
            return nullptr;
        r = *rect;
    }
    if (dirty_.right <= dirty_.left) {
        dirty_ = r;
    } else {
        // One bounding box covers all locks since the last upload, so two small locks in opposite
        // corners cause the whole texture to be sent.
        dirty_.left = std::min(dirty_.left, r.left);
        dirty_.top = std::min(dirty_.top, r.top);
        dirty_.right = std::max(dirty_.right, r.right);
        dirty_.bottom = std::max(dirty_.bottom, r.bottom);
    }
    return pixels_.data() + static_cast<size_t>(r.top) * pitch + static_cast<size_t>(r.left) * bytesPerTexel_;
}

void GlTexture::Upload() {
    if (id_ == 0) {
        glGenTextures(1, &id_);
        glBindTexture(GL_TEXTURE_2D, id_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_), 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Without a chain the texture stays complete whatever mip filter the
        // stage asks for.
        int levels = 0;
        // Counts halvings of the longer side down to 1, which is the index of the last level: 256
        // x 64 gives 8, 1 x 1 gives 0.
        if (mipmaps_)
            while ((std::max(width_, height_) >> (levels + 1)) > 0) ++levels;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels);
        // The new storage has undefined contents, so everything must be sent, whatever was locked
        // before.
        dirty_ = {0, 0, static_cast<int>(width_), static_cast<int>(height_)};
    } else {
        glBindTexture(GL_TEXTURE_2D, id_);
    }
    if (dirty_.right <= dirty_.left) return;

    const uint32_t w = static_cast<uint32_t>(dirty_.right - dirty_.left);
    const uint32_t h = static_cast<uint32_t>(dirty_.bottom - dirty_.top);
    const uint32_t pitch = width_ * bytesPerTexel_;
    scratch_.resize(static_cast<size_t>(w) * h * 4);
    ConvertToRgba8(format_, pixels_.data() + static_cast<size_t>(dirty_.top) * pitch + dirty_.left * bytesPerTexel_,
                   pitch, w, h, scratch_.data());
    // Unpack alignment is context state that other code may have changed; rows of w * 4 bytes fit
    // 4 without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, dirty_.left, dirty_.top, static_cast<GLsizei>(w), static_cast<GLsizei>(h),
                    GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
    // The smaller levels are derived from level 0, so they would show old texels if not rebuilt
    // after each change.
    if (mipmaps_) glGenerateMipmap(GL_TEXTURE_2D);
    dirty_ = {};
}

}  // namespace tal::platform::gpu
