#pragma once
// The display on the CPU fake with a renderer for canvases and sprite sheets:
// textures keep their texels, queued screen quads can be read back, and
// palette-indexed sprite images are made by the sprite writer's encoder.
#include "3dlib/CTexture.h"
#include "3dlib/renderer/CRenderer.h"
#include "FakeDisplay.h"
#include "SprWriter.h"
#include "resource/CSprImage.h"
#include "resource/PaletteConvert.h"

#include <array>
#include <memory>
#include <vector>

class CanvasTest : public FakeRendererTest {
protected:
    struct Quad {
        CTexture* texture;
        float left, top, right, bottom;
        uint32_t colour;
        bool operator==(const Quad&) const = default;
    };
    // The screen quads queued so far, in queue order (textures draw into list 5).
    std::vector<Quad> Quads() const {
        std::vector<Quad> out;
        for (const KeyedRP& k : renderer->KeyedList(5)) {
            const auto* q = static_cast<const RPQuad*>(k.rp);
            out.push_back({q->texture, q->quadVertices[0].x, q->quadVertices[0].y, q->quadVertices[3].x,
                           q->quadVertices[3].y, q->quadVertices[0].diffuse});
        }
        return out;
    }

    // A 16-bit or 32-bit texel of a texture's CPU copy.
    static uint32_t Texel(const CTexture& texture, uint32_t x, uint32_t y) { return Surface(texture).Texel(x, y); }
    static void SetTexel(CTexture& texture, uint32_t x, uint32_t y, uint32_t value) {
        uint32_t pitch = 0;
        uint8_t* p = texture.surface->Lock(nullptr, pitch);
        const uint32_t bytes = texture.surface->BytesPerTexel();
        for (uint32_t i = 0; i < bytes; ++i) p[y * pitch + x * bytes + i] = static_cast<uint8_t>(value >> (8 * i));
        texture.surface->Unlock();
    }
};

// The ARGB1555 value of an opaque colour.
inline uint32_t To1555(uint32_t r, uint32_t g, uint32_t b) { return 0x8000 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3); }
// The 32-bit pixel the blitters write for an ARGB1555 value.
inline uint32_t Widened(uint32_t t) {
    return 0xFF000000 | ((t >> 10) & 0x1F) << 19 | ((t >> 5) & 0x1F) << 11 | (t & 0x1F) << 3;
}

// A sample palette converted as the sprite reader converts it.
inline std::array<uint32_t, 256> ConvertedPalette(uint8_t seed = 0) {
    const tal::tools::Palette entries = tal::tools::SamplePalette(seed);
    std::array<uint32_t, 256> out{};
    tal::ConvertToARGB1555(out.data(), entries.data(), 256);
    return out;
}

// A palette-indexed image of width x height with the given indices (top row first).
inline std::unique_ptr<CSprImage> IndexedImage(int width, int height, const std::vector<uint8_t>& indices) {
    auto image = std::make_unique<CSprImage>();
    image->width = static_cast<int16_t>(width);
    image->height = static_cast<int16_t>(height);
    image->pixels = tal::tools::EncodeSprRle(indices.data(), indices.size());
    return image;
}

// An image of width x height whose pixel (x, y) has index 1 + (x + y) % 255.
inline std::unique_ptr<CSprImage> PatternImage(int width, int height) {
    std::vector<uint8_t> indices(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) indices[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(1 + (x + y) % 255);
    return IndexedImage(width, height, indices);
}
