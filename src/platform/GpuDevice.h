#pragma once
// The drawing device: one window, a back buffer with a depth buffer, and a
// fixed-function state machine (render states, two texture stages, blending,
// alpha test, colour key, vertex fog) on OpenGL 3.3 core. Callers hand it
// screen vertices already transformed and lit, or vertex buffers with world,
// view and projection transforms.
//
// Frames are drawn into an off-screen back buffer of the device's size, so
// that the finished frame can be read and written by the CPU before it is
// presented, and saved and restored whole.
#include "platform/GpuTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tal::platform {

class FramePacer;
class Window;

namespace gpu {

// A texture with a CPU copy in its declared format (16-bit formats: one
// uint16 per texel; ARGB8888: one uint32; bump maps: du in the low byte, dv
// in the high byte of a uint16). The copy is uploaded when the texture is
// next drawn after a change.
class Texture {
public:
    virtual ~Texture() = default;
    virtual uint32_t Width() const = 0;
    virtual uint32_t Height() const = 0;
    virtual TexFormat Format() const = 0;
    // Bytes per texel of the CPU copy (2 or 4).
    virtual uint32_t BytesPerTexel() const = 0;
    // The CPU copy of the rectangle (whole texture when null) for reading and
    // writing; pitch in bytes. Null when the rectangle lies outside. Marks the
    // texture changed.
    virtual uint8_t* Lock(const Rect* rect, uint32_t& pitch) = 0;
    virtual void Unlock() = 0;
    // Read-only view of the whole CPU copy.
    virtual const uint8_t* Pixels() const = 0;
};

// Untransformed vertices kept by the device: position, optional normal,
// optional diffuse and specular, one or two texture coordinate pairs, as the
// layout bits say.
class VertexBuffer {
public:
    virtual ~VertexBuffer() = default;
    virtual uint32_t Fvf() const = 0;
    virtual uint32_t VertexCount() const = 0;
    virtual uint32_t Stride() const = 0;
    virtual uint8_t* Lock() = 0;
    virtual void Unlock() = 0;
};

// What the device did with the draw calls it was given: consecutive calls
// in one whole state (shader, textures, blending, depth, alpha test, colour
// key, fog, cull, vertex format, transforms) are drawn as one draw.
struct DrawCounters {
    uint64_t calls = 0;         // draw calls accepted
    uint64_t draws = 0;         // draws issued to the GPU
    uint64_t stateChanges = 0;  // draws issued in a state other than the draw before
};

struct BackBufferLock {
    uint8_t* pixels = nullptr;  // 32 bits a pixel, top row first: 0xXXRRGGBB as little-endian words
    uint32_t pitch = 0;         // bytes
    uint32_t bitCount = 32;
};

class Device {
public:
    virtual ~Device() = default;

    virtual const Caps& GetCaps() const = 0;
    virtual uint32_t Width() const = 0;
    virtual uint32_t Height() const = 0;

    virtual bool BeginScene() = 0;
    virtual void EndScene() = 0;
    // Clears the rectangle (whole back buffer when null).
    virtual void Clear(uint32_t clearFlags, uint32_t argb, float z, const Rect* rect = nullptr) = 0;

    virtual void SetRenderState(RS state, uint32_t value) = 0;
    virtual uint32_t GetRenderState(RS state) const = 0;
    virtual void SetTextureStageState(int stage, TSS state, uint32_t value) = 0;
    virtual uint32_t GetTextureStageState(int stage, TSS state) const = 0;
    // A stage without a texture leaves the channels whose operation reads the
    // texture unchanged (untextured primitives show their vertex colour). A
    // texture that is destroyed leaves the stages it was set on.
    virtual void SetTexture(int stage, Texture* texture) = 0;
    // 4x4 row-major, row vectors (p' = p x M), as the game's math builds them.
    virtual void SetTransform(TransformType type, const float matrix[16]) = 0;
    // Directional light 0: direction, diffuse and ambient colours (0..1).
    virtual void SetLight(const float direction[3], const float diffuse[4], const float ambient[4]) = 0;
    virtual void LightEnable(bool on) = 0;

    // Vertex layouts kFvfScreen or kFvfScreen2; other layouts are refused, and
    // so are counts that make no whole primitive and indices beyond
    // vertexCount. Pixel centres lie at +0.5: a quad with integer corners and
    // texture coordinates 0..w/W draws texels one to one (texel offset 0). A
    // stage whose coordinate index asks for a pair the vertices lack reads
    // (0, 0). The vertices and indices are copied during the call.
    virtual bool DrawPrimitive(PrimitiveType type, uint32_t fvf, const void* vertices, uint32_t vertexCount) = 0;
    virtual bool DrawIndexedPrimitive(PrimitiveType type, uint32_t fvf, const void* vertices, uint32_t vertexCount,
                                      const uint16_t* indices, uint32_t indexCount) = 0;
    // Vertices [first, first + count) of a vertex buffer, through world x view x projection.
    virtual bool DrawPrimitiveVB(PrimitiveType type, VertexBuffer* buffer, uint32_t first, uint32_t count) = 0;
    virtual bool DrawIndexedPrimitiveVB(PrimitiveType type, VertexBuffer* buffer, uint32_t first, uint32_t count,
                                        const uint16_t* indices, uint32_t indexCount) = 0;

    // Sizes are used as given (callers apply power-of-two and device limits);
    // null for a zero or over-limit size or an unknown format.
    virtual std::unique_ptr<Texture> CreateTexture(uint32_t width, uint32_t height, TexFormat format,
                                                   bool mipmaps) = 0;
    virtual std::unique_ptr<VertexBuffer> CreateVertexBuffer(uint32_t fvf, uint32_t vertexCount) = 0;

    // The finished back buffer for the CPU: read on lock, written back on unlock.
    virtual bool LockBackBuffer(BackBufferLock& out) = 0;
    virtual void UnlockBackBuffer() = 0;
    virtual void SaveFrame() = 0;
    virtual void RestoreFrame() = 0;
    // Shows the back buffer in the window (scaled to the window when sizes
    // differ). False when the device was lost.
    virtual bool Present(bool waitForVerticalBlank) = 0;
    // What holds the presents that wait to the display's refresh; null for
    // a device without a display.
    virtual FramePacer* Pacer() { return nullptr; }
    // A readable description of the last failure ("" when none).
    virtual std::string LastError() const = 0;
    // Counted since the device was made; calls still gathered for a draw
    // are counted as draws when EndScene, Present or a read of the frame
    // draws them.
    virtual DrawCounters Counters() const = 0;
};

// Creates the device on a window, with a back buffer of width x height.
// Null with a reason when the window has no usable OpenGL 3.3 context.
std::unique_ptr<Device> CreateDevice(Window& window, uint32_t width, uint32_t height, std::string& error);

}  // namespace gpu
}  // namespace tal::platform
