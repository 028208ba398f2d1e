#pragma once
// A drawing device without a GPU: textures and vertex buffers are plain CPU
// copies, and every state change and draw call is written to a log, so tests
// can check the exact sequence a frame produces.
#include "platform/GpuDevice.h"

#include <map>
#include <string>
#include <vector>

namespace tal::test {

class FakeTexture : public platform::gpu::Texture {
public:
    FakeTexture(uint32_t width, uint32_t height, platform::gpu::TexFormat format, int id);
    uint32_t Width() const override { return width_; }
    uint32_t Height() const override { return height_; }
    platform::gpu::TexFormat Format() const override { return format_; }
    uint32_t BytesPerTexel() const override { return bytesPerTexel_; }
    uint8_t* Lock(const platform::gpu::Rect* rect, uint32_t& pitch) override;
    void Unlock() override { ++unlocks; }
    const uint8_t* Pixels() const override { return pixels_.data(); }

    // Texel value at (x, y) of the CPU copy.
    uint32_t Texel(uint32_t x, uint32_t y) const;
    int id;
    int unlocks = 0;
    // Every rectangle locked, the whole texture for a null one.
    std::vector<platform::gpu::Rect> locked;

private:
    uint32_t width_, height_;
    platform::gpu::TexFormat format_;
    uint32_t bytesPerTexel_;
    std::vector<uint8_t> pixels_;
};

class FakeVertexBuffer : public platform::gpu::VertexBuffer {
public:
    FakeVertexBuffer(uint32_t fvf, uint32_t count, int id);
    uint32_t Fvf() const override { return fvf_; }
    uint32_t VertexCount() const override { return count_; }
    uint32_t Stride() const override { return stride_; }
    uint8_t* Lock() override { return bytes_.data(); }
    void Unlock() override {}
    int id;

private:
    uint32_t fvf_, count_, stride_;
    std::vector<uint8_t> bytes_;
};

class FakeGpuDevice : public platform::gpu::Device {
public:
    FakeGpuDevice(uint32_t width = 800, uint32_t height = 600);

    const platform::gpu::Caps& GetCaps() const override { return caps; }
    uint32_t Width() const override { return width_; }
    uint32_t Height() const override { return height_; }
    bool BeginScene() override;
    void EndScene() override;
    void Clear(uint32_t clearFlags, uint32_t argb, float z, const platform::gpu::Rect* rect) override;
    void SetRenderState(platform::gpu::RS state, uint32_t value) override;
    uint32_t GetRenderState(platform::gpu::RS state) const override;
    void SetTextureStageState(int stage, platform::gpu::TSS state, uint32_t value) override;
    uint32_t GetTextureStageState(int stage, platform::gpu::TSS state) const override;
    void SetTexture(int stage, platform::gpu::Texture* texture) override;
    void SetTransform(platform::gpu::TransformType type, const float matrix[16]) override;
    void SetLight(const float direction[3], const float diffuse[4], const float ambient[4]) override;
    void LightEnable(bool on) override;
    bool DrawPrimitive(platform::gpu::PrimitiveType type, uint32_t fvf, const void* vertices,
                       uint32_t vertexCount) override;
    bool DrawIndexedPrimitive(platform::gpu::PrimitiveType type, uint32_t fvf, const void* vertices,
                              uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount) override;
    bool DrawPrimitiveVB(platform::gpu::PrimitiveType type, platform::gpu::VertexBuffer* buffer, uint32_t first,
                         uint32_t count) override;
    bool DrawIndexedPrimitiveVB(platform::gpu::PrimitiveType type, platform::gpu::VertexBuffer* buffer,
                                uint32_t first, uint32_t count, const uint16_t* indices,
                                uint32_t indexCount) override;
    std::unique_ptr<platform::gpu::Texture> CreateTexture(uint32_t width, uint32_t height,
                                                          platform::gpu::TexFormat format, bool mipmaps) override;
    std::unique_ptr<platform::gpu::VertexBuffer> CreateVertexBuffer(uint32_t fvf, uint32_t vertexCount) override;
    bool LockBackBuffer(platform::gpu::BackBufferLock& out) override;
    void UnlockBackBuffer() override;
    void SaveFrame() override { log.push_back("SaveFrame"); }
    void RestoreFrame() override { log.push_back("RestoreFrame"); }
    bool Present(bool waitForVerticalBlank) override;
    std::string LastError() const override { return {}; }
    // Every call is a draw of its own; one after any state call counts as a change.
    platform::gpu::DrawCounters Counters() const override { return counters_; }

    // The log; texture ids are printed as "t<id>", no texture as "null".
    std::vector<std::string> log;
    platform::gpu::Caps caps;
    bool failBeginScene = false;
    bool failPresent = false;
    std::vector<uint8_t> backBuffer;  // width x height x 4
    float lastTransform[4][16] = {};
    // What the last SetLight was given.
    float lightDirection[3] = {};
    float lightDiffuse[4] = {};
    float lightAmbient[4] = {};

    static std::string Name(platform::gpu::RS state);
    static std::string Name(platform::gpu::TSS state);

private:
    void CountDraw();

    uint32_t width_, height_;
    int nextId_ = 1;
    platform::gpu::DrawCounters counters_;
    bool stateSet_ = true;
    std::map<int, uint32_t> renderStates_;
    std::map<std::pair<int, int>, uint32_t> stageStates_;
};

}  // namespace tal::test
