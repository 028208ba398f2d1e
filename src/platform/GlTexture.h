#pragma once
// A texture of the drawing device: the CPU copy in the declared format, and
// an RGBA8 GL texture that follows it. The CPU side may be used from any
// thread; the GL side is made and refreshed by the device when it draws.
#include "platform/GlCommon.h"
#include "platform/GpuDevice.h"

#include <memory>
#include <vector>

namespace tal::platform::gpu {

// Whether the device makes textures of this format, and its CPU texel size.
bool KnownTexFormat(TexFormat format);
uint32_t BytesPerTexelOf(TexFormat format);

// Converts w x h texels of the CPU copy (rows pitch bytes apart) to RGBA8
// bytes: 16-bit channels widened by repeating their top bits, RGB565Key
// texels equal to magenta (0xF81F) get alpha 0, bump maps keep du and dv in
// red and green.
void ConvertToRgba8(TexFormat format, const uint8_t* src, uint32_t pitch, uint32_t width, uint32_t height,
                    uint8_t* rgba);

class GlTexture : public Texture {
public:
    GlTexture(std::shared_ptr<GlShared> shared, uint32_t width, uint32_t height, TexFormat format, bool mipmaps);
    ~GlTexture() override;

    uint32_t Width() const override { return width_; }
    uint32_t Height() const override { return height_; }
    TexFormat Format() const override { return format_; }
    uint32_t BytesPerTexel() const override { return bytesPerTexel_; }
    uint8_t* Lock(const Rect* rect, uint32_t& pitch) override;
    void Unlock() override {}
    const uint8_t* Pixels() const override { return pixels_.data(); }

    const GlShared* Owner() const { return shared_.get(); }
    // Device thread only. The GL name, 0 before the first upload.
    GLuint Id() const { return id_; }
    bool NeedsUpload() const { return id_ == 0 || dirty_.right > dirty_.left; }
    // Makes the GL texture when needed and uploads what changed since the
    // last upload, leaving it bound on the active texture unit.
    void Upload();

private:
    std::shared_ptr<GlShared> shared_;
    uint32_t width_, height_;
    TexFormat format_;
    uint32_t bytesPerTexel_;
    bool mipmaps_;
    std::vector<uint8_t> pixels_;
    Rect dirty_;  // changed since the last upload; empty when right <= left
    GLuint id_ = 0;
    std::vector<uint8_t> scratch_;
};

}  // namespace tal::platform::gpu
