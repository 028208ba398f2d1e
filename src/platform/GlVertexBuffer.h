#pragma once
// Vertex layouts the device draws, and vertex buffers: a CPU copy of the
// vertices and a GL buffer that follows it. The CPU side may be used from
// any thread; the GL side is made and refreshed by the device when it draws.
#include "platform/GlCommon.h"
#include "platform/GpuDevice.h"

#include <memory>
#include <vector>

namespace tal::platform::gpu {

// Byte offsets of the fields of one vertex; -1 for fields it does not have.
struct VertexLayout {
    uint32_t fvf = 0;
    uint32_t stride = 0;
    int positionSize = 3;  // 3 floats (x, y, z) or 4 for screen vertices (x, y, z, rhw)
    int normal = -1;
    int diffuse = -1;
    int specular = -1;
    int uv0 = -1;
    int uv1 = -1;
};

// The layout of the two screen vertex formats (screen = true) or of an
// untransformed format: position, then optional normal, diffuse, specular and
// one or two texture coordinate pairs. False for any other layout.
bool LayoutOf(uint32_t fvf, bool screen, VertexLayout& out);

class GlVertexBuffer : public VertexBuffer {
public:
    GlVertexBuffer(std::shared_ptr<GlShared> shared, const VertexLayout& layout, uint32_t vertexCount);
    ~GlVertexBuffer() override;

    uint32_t Fvf() const override { return layout_.fvf; }
    uint32_t VertexCount() const override { return count_; }
    uint32_t Stride() const override { return layout_.stride; }
    uint8_t* Lock() override;
    void Unlock() override {}

    const VertexLayout& Layout() const { return layout_; }
    const GlShared* Owner() const { return shared_.get(); }
    // Device thread only: makes the GL buffer when needed, uploads the CPU
    // copy when it changed and leaves the buffer bound to GL_ARRAY_BUFFER.
    GLuint Upload();

private:
    std::shared_ptr<GlShared> shared_;
    VertexLayout layout_;
    uint32_t count_;
    std::vector<uint8_t> bytes_;
    bool dirty_ = true;
    GLuint id_ = 0;
};

}  // namespace tal::platform::gpu
