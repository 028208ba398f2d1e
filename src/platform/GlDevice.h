#pragma once
// The drawing device on OpenGL 3.3 core (see GpuDevice.h for what it
// offers). Its work is split over three files: GlDevice.cpp makes the device
// and handles whole frames (clear, back-buffer access, save and restore,
// present), GlDeviceState.cpp keeps the render and stage states and turns
// them into GL state, the shader program made for them and its uniforms,
// GlDeviceDraw.cpp checks the draw calls, gathers consecutive screen draws
// in one state into a batch and issues the draws.
#include "platform/DrawBatch.h"
#include "platform/FramePacer.h"
#include "platform/GlCommon.h"
#include "platform/GlShader.h"
#include "platform/GlStreamBuffer.h"
#include "platform/GlVertexBuffer.h"
#include "platform/GpuDevice.h"

#include <memory>
#include <string>
#include <vector>

namespace tal::platform::gpu {

class GlTexture;

// Everything a draw's pixels depend on besides its vertices, with the
// values that do not count in that state left 0 (the depth function with
// the depth test off, blend factors with blending off, the textures of
// disabled stages, uniforms the program does not read): calls in equal
// states draw as one.
struct DrawState {
    ShaderKey key;
    GlProgram* program = nullptr;
    uint32_t fvf = 0;
    int screen = 0, depthTest = 0, depthMask = 0, blend = 0, cull = 0;
    GLenum depthFunc = 0, blendSrc = 0, blendDst = 0, cullFace = 0;
    GlTexture* textures[2] = {};
    uint32_t samplerVersion[2] = {};
    uint32_t uniformVersion[kGroupCount] = {};
    bool operator==(const DrawState&) const = default;
};

class GlDevice : public Device {
public:
    GlDevice(Window& window, uint32_t width, uint32_t height);
    ~GlDevice() override;
    bool Init(std::string& error);

    const Caps& GetCaps() const override { return caps_; }
    uint32_t Width() const override { return width_; }
    uint32_t Height() const override { return height_; }

    bool BeginScene() override;
    void EndScene() override;
    void Clear(uint32_t clearFlags, uint32_t argb, float z, const Rect* rect) override;

    void SetRenderState(RS state, uint32_t value) override;
    uint32_t GetRenderState(RS state) const override;
    void SetTextureStageState(int stage, TSS state, uint32_t value) override;
    uint32_t GetTextureStageState(int stage, TSS state) const override;
    void SetTexture(int stage, Texture* texture) override;
    void SetTransform(TransformType type, const float matrix[16]) override;
    void SetLight(const float direction[3], const float diffuse[4], const float ambient[4]) override;
    void LightEnable(bool on) override;

    bool DrawPrimitive(PrimitiveType type, uint32_t fvf, const void* vertices, uint32_t vertexCount) override;
    bool DrawIndexedPrimitive(PrimitiveType type, uint32_t fvf, const void* vertices, uint32_t vertexCount,
                              const uint16_t* indices, uint32_t indexCount) override;
    bool DrawPrimitiveVB(PrimitiveType type, VertexBuffer* buffer, uint32_t first, uint32_t count) override;
    bool DrawIndexedPrimitiveVB(PrimitiveType type, VertexBuffer* buffer, uint32_t first, uint32_t count,
                                const uint16_t* indices, uint32_t indexCount) override;

    std::unique_ptr<Texture> CreateTexture(uint32_t width, uint32_t height, TexFormat format, bool mipmaps) override;
    std::unique_ptr<VertexBuffer> CreateVertexBuffer(uint32_t fvf, uint32_t vertexCount) override;

    bool LockBackBuffer(BackBufferLock& out) override;
    void UnlockBackBuffer() override;
    void SaveFrame() override;
    void RestoreFrame() override;
    bool Present(bool waitForVerticalBlank) override;
    std::string LastError() const override { return error_; }
    FramePacer* Pacer() override { return &pacer_; }
    DrawCounters Counters() const override { return counters_; }

    // Shader programs built so far, and how often a draw changed the program in use.
    size_t ProgramCount() const { return programs_.Size(); }
    uint64_t ProgramChanges() const { return programChanges_; }

private:
    // GlDevice.cpp
    bool Fail(const std::string& message);
    // Collects pending GL errors into LastError; true when there were none.
    bool CheckGl(const char* where);
    void ReleaseGl();
    // Does the full-target depth clear asked for last, if it is still to be done.
    void ClearDepthNow();
    void UseDepthWrites();

    // GlDeviceState.cpp
    void SetDefaultStates();
    // The state a draw of this kind would be made in now, with its program
    // (built on first use); upload tells whether one of its textures changed
    // since it was last sent. False when the program cannot be built.
    bool StateFor(bool screen, const VertexLayout& layout, DrawState& state, bool& upload);
    // Brings GL state, samplers, textures, the program and its uniforms in
    // line with a state from StateFor, and counts it against the last draw's.
    void ApplyState(const DrawState& state);
    void ApplyFixedFunction(const DrawState& state);
    void ApplySamplers();
    // Screen vertices are never clipped by depth: z outside 0..1 is clamped.
    // Only a draw that has such a z turns the clamp on: Mesa's software
    // rasteriser draws slower with it.
    void UseDepthClamp(bool on);
    void BindStageTextures(const DrawState& state);
    // Whether the alpha test can change a pixel of a draw in this state.
    bool AlphaTestCounts(const DrawState& state) const;
    ShaderKey KeyFor(bool screen, const VertexLayout& layout, const int stageTexture[2], bool alphaTest);
    bool UseProgram(const ShaderKey& key);
    void ApplyUniforms(GlProgram& program);
    void Changed(UniformGroup group);
    void DeleteDeadObjects();
    void SetActiveUnit(int unit);

    // GlDeviceDraw.cpp
    bool CheckPrimitive(const char* call, PrimitiveType type, uint32_t count);
    bool CheckIndices(const char* call, const uint16_t* indices, uint32_t indexCount, uint32_t vertexCount);
    void UseVertexSource(GLuint buffer, const VertexLayout& layout);
    GlVertexBuffer* OwnBuffer(const char* call, VertexBuffer* buffer);
    // Joins the screen call to the batch when it shares the batch's state,
    // else draws the batch and begins a new one with it.
    bool QueueScreenDraw(PrimitiveType type, const VertexLayout& layout, const void* vertices,
                         uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount);
    // Draws the gathered calls, if any, as one draw. Everything that uses
    // other GL state, reads or writes the frame calls it first.
    void FlushBatch();

    Window& window_;
    uint32_t width_, height_;
    Caps caps_;
    void* context_ = nullptr;
    std::shared_ptr<GlShared> shared_;
    std::string error_;
    bool lost_ = false;
    bool inScene_ = false;
    int swapInterval_ = -1;
    bool swapIntervalTaken_ = false;
    FramePacer pacer_;

    // Back buffer and frame copy.
    GLuint frameBuffer_ = 0, colorTexture_ = 0, depthBuffer_ = 0;
    GLuint saveFrameBuffer_ = 0, saveTexture_ = 0;
    std::vector<uint8_t> lockPixels_, lockedCopy_;
    bool locked_ = false;
    bool depthClearPending_ = false;
    float pendingDepth_ = 1.0f;

    // Drawing objects.
    GlProgramCache programs_;
    GlProgram* program_ = nullptr;  // in use
    ShaderKey programKey_;
    uint64_t programChanges_ = 0;
    DrawCounters counters_;
    DrawState lastState_;  // of the last draw issued
    DrawBatch batch_;
    DrawState batchState_;
    std::unique_ptr<GlStreamBuffer> vertexStream_, indexStream_;
    GLuint vertexArray_ = 0;
    GLuint samplers_[2] = {};

    // Device state.
    uint32_t renderStates_[static_cast<int>(RS::Count)] = {};
    uint32_t stageStates_[kMaxStages][static_cast<int>(TSS::Count)] = {};
    float world_[16] = {}, view_[16] = {}, projection_[16] = {};
    float lightDirection_[3] = {0, 0, 1}, lightDiffuse_[3] = {}, lightAmbient_[3] = {};
    bool lightOn_ = false;
    bool samplerDirty_[2] = {true, true};
    uint32_t samplerVersion_[2] = {1, 1};  // bumped with samplerDirty_
    uint64_t stageBits_ = 0;  // of stageStates_, when not stageBitsDirty_
    bool stageBitsDirty_ = true;
    // Bumped when a uniform group's values change (see GlProgram::seen); never 0.
    uint32_t uniformVersion_[kGroupCount] = {};

    // What GL holds now, so unchanged state is not set again.
    struct Applied {
        int depthTest = -1, depthMask = -1, blend = -1, cull = -1, depthClamp = -1;
        GLenum depthFunc = 0, blendSrc = ~0u, blendDst = ~0u, cullFace = 0;
        GLuint vertexBuffer = 0;
        uint32_t vertexFvf = 0;
        int activeUnit = -1;
        GLuint unitTexture[2] = {};
    } applied_;
};

}  // namespace tal::platform::gpu
