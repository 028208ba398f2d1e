/*
 * Nothing is drawn: state calls store their values and raise a flag, draw calls turn that flag
 * into a counter, and both append a line to the log. Textures and buffers hold real bytes, so
 * uploads through Lock can be read back and checked. Ids come from one counter, which makes the
 * names in the log follow the order of creation. The failure switches let a test refuse a scene or
 * a present while the attempt is still logged.
 */
#include "support/FakeGpuDevice.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace tal::test {

using namespace platform::gpu;

// The pixel store is sized from bytesPerTexel_, which therefore has to stay declared before
// pixels_. A 64 x 32 texture at 2 bytes per texel takes 4096 zeroed bytes.
FakeTexture::FakeTexture(uint32_t width, uint32_t height, TexFormat format, int textureId)
    : id(textureId), width_(width), height_(height), format_(format),
      bytesPerTexel_(format == TexFormat::ARGB8888 ? 4 : 2),
      pixels_(static_cast<size_t>(width) * height * bytesPerTexel_, 0) {}

uint8_t* FakeTexture::Lock(const Rect* rect, uint32_t& pitch) {
    // The pitch is that of a full texture row even when a narrower rectangle is locked, so callers
    // must step by it and not by the rectangle's width.
    pitch = width_ * bytesPerTexel_;
    if (!rect) {
        locked.push_back(Rect{0, 0, static_cast<int>(width_), static_cast<int>(height_)});
        return pixels_.data();
    }
    // A rectangle outside the texture or turned inside out is refused and not recorded. An empty
    // one, with equal edges, passes.
    if (rect->left < 0 || rect->top < 0 || rect->right > static_cast<int>(width_) ||
        rect->bottom > static_cast<int>(height_) || rect->left > rect->right || rect->top > rect->bottom)
        return nullptr;
    locked.push_back(*rect);
    // With a width of 64 and 2 bytes per texel the pitch is 128, so left 4, top 2 starts at byte 2
    // * 128 + 4 * 2 = 264.
    return pixels_.data() + static_cast<size_t>(rect->top) * pitch + static_cast<size_t>(rect->left) * bytesPerTexel_;
}

// Puts the bytes together lowest first, so 0x34, 0x12 reads as 0x1234. There is no range check: x
// and y must lie inside the texture.
uint32_t FakeTexture::Texel(uint32_t x, uint32_t y) const {
    const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * bytesPerTexel_;
    uint32_t v = 0;
    for (uint32_t i = 0; i < bytesPerTexel_; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

namespace {

// Adds up the bytes of one vertex: a transformed position with diffuse colour and one texture set
// is 16 + 4 + 8 = 28.
uint32_t StrideOf(uint32_t fvf) {
    uint32_t stride = (fvf & FVF_XYZRHW) ? 16 : 12;
    if (fvf & FVF_NORMAL) stride += 12;
    if (fvf & FVF_DIFFUSE) stride += 4;
    if (fvf & FVF_SPECULAR) stride += 4;
    // Tested before FVF_TEX1 so that a format with two sets counts 16 bytes, never 8 or 24.
    if (fvf & FVF_TEX2) stride += 16;
    else if (fvf & FVF_TEX1) stride += 8;
    return stride;
}

std::string TextureName(Texture* t) {
    if (!t) return "null";
    // A texture of another class has no id to print, so it is logged as "t?".
    auto* fake = dynamic_cast<FakeTexture*>(t);
    return fake ? "t" + std::to_string(fake->id) : "t?";
}

}  // namespace

// The byte store needs stride_, so stride_ must stay declared before bytes_.
FakeVertexBuffer::FakeVertexBuffer(uint32_t fvf, uint32_t count, int bufferId)
    : id(bufferId), fvf_(fvf), count_(count), stride_(StrideOf(fvf)), bytes_(static_cast<size_t>(count) * stride_) {}

// The back buffer is sized from the parameters and not from width_ and height_, because it is
// declared before them and so is initialised first.
FakeGpuDevice::FakeGpuDevice(uint32_t width, uint32_t height)
    : backBuffer(static_cast<size_t>(width) * height * 4, 0), width_(width), height_(height) {
    caps.textureOpCaps = kTexOpModulateAlphaAddColor | kTexOpBumpEnvMap | kTexOpBumpEnvMapLuminance;
    caps.rasterCaps = kRasterFogVertex;
    caps.textureFilterCaps = kFilterLinearMipLinear;
}

std::string FakeGpuDevice::Name(RS state) {
    // The order must follow the RS enum, since the value is used as index. The assertion catches a
    // changed count but not swapped entries.
    static const char* names[] = {"ZEnable", "ZWriteEnable", "ZFunc", "AlphaTestEnable", "AlphaFunc", "AlphaRef",
                                  "AlphaBlendEnable", "SrcBlend", "DestBlend", "CullMode", "FogEnable", "FogColor",
                                  "FogTableMode", "FogVertexMode", "FogStart", "FogEnd", "FogDensity",
                                  "RangeFogEnable", "ColorKeyEnable", "Ambient", "Lighting", "TexturePerspective"};
    static_assert(sizeof names / sizeof names[0] == static_cast<size_t>(RS::Count));
    return names[static_cast<int>(state)];
}

std::string FakeGpuDevice::Name(TSS state) {
    // Must follow the order of the TSS enum in the same way.
    static const char* names[] = {"ColorOp",       "ColorArg1", "ColorArg2",   "AlphaOp",   "AlphaArg1", "AlphaArg2",
                                  "TexCoordIndex", "Address",   "BorderColor", "MagFilter", "MinFilter", "MipFilter"};
    static_assert(sizeof names / sizeof names[0] == static_cast<size_t>(TSS::Count));
    return names[static_cast<int>(state)];
}

bool FakeGpuDevice::BeginScene() {
    // A refused scene gets a text of its own, so the log alone shows which attempts failed.
    log.push_back(failBeginScene ? "BeginScene failed" : "BeginScene");
    return !failBeginScene;
}

void FakeGpuDevice::EndScene() { log.push_back("EndScene"); }

// The colour is written in hex and the flags in decimal: flags 3, colour 0xff0000ff and depth 1
// give "Clear 3 ff0000ff 1". The rectangle is not logged, and backBuffer keeps its content.
void FakeGpuDevice::Clear(uint32_t clearFlags, uint32_t argb, float z, const Rect*) {
    std::ostringstream s;
    s << "Clear " << clearFlags << " " << std::hex << argb << std::dec << " " << z;
    log.push_back(s.str());
}

// Setting a value that is already in force is logged and flagged too, so redundant calls by the
// renderer stay visible.
void FakeGpuDevice::SetRenderState(RS state, uint32_t value) {
    stateSet_ = true;
    renderStates_[static_cast<int>(state)] = value;
    log.push_back("RS " + Name(state) + " " + std::to_string(value));
}

// A state that was never set reads as 0, not as the default a real device would have.
uint32_t FakeGpuDevice::GetRenderState(RS state) const {
    auto it = renderStates_.find(static_cast<int>(state));
    return it == renderStates_.end() ? 0 : it->second;
}

void FakeGpuDevice::SetTextureStageState(int stage, TSS state, uint32_t value) {
    stateSet_ = true;
    stageStates_[{stage, static_cast<int>(state)}] = value;
    log.push_back("TSS " + std::to_string(stage) + " " + Name(state) + " " + std::to_string(value));
}

uint32_t FakeGpuDevice::GetTextureStageState(int stage, TSS state) const {
    auto it = stageStates_.find({stage, static_cast<int>(state)});
    return it == stageStates_.end() ? 0 : it->second;
}

// The texture is only named in the log and no pointer is kept, so it may be destroyed afterwards
// without harm to this device.
void FakeGpuDevice::SetTexture(int stage, Texture* texture) {
    stateSet_ = true;
    log.push_back("SetTexture " + std::to_string(stage) + " " + TextureName(texture));
}

void FakeGpuDevice::SetTransform(TransformType type, const float matrix[16]) {
    stateSet_ = true;
    // Types 1 to 3 index lastTransform directly, leaving row 0 unused; other types are logged but
    // their matrix is dropped.
    if (type >= 1 && type <= 3) std::memcpy(lastTransform[type], matrix, sizeof(float) * 16);
    log.push_back("SetTransform " + std::to_string(type));
}

void FakeGpuDevice::SetLight(const float* direction, const float* diffuse, const float* ambient) {
    stateSet_ = true;
    log.push_back("SetLight");
    // Copies three floats for the direction and four for each colour, so none of the pointers may
    // be null.
    std::copy(direction, direction + 3, lightDirection);
    std::copy(diffuse, diffuse + 4, lightDiffuse);
    std::copy(ambient, ambient + 4, lightAmbient);
}

void FakeGpuDevice::LightEnable(bool on) {
    stateSet_ = true;
    log.push_back(std::string("LightEnable ") + (on ? "1" : "0"));
}

// stateSet_ starts out true, so the first draw counts as a change. Two draws, then two state calls
// and a third draw give 3 draws and 2 state changes.
void FakeGpuDevice::CountDraw() {
    ++counters_.calls;
    ++counters_.draws;
    if (stateSet_) ++counters_.stateChanges;
    stateSet_ = false;
}

// The vertices are never read; only type, format and count reach the log.
bool FakeGpuDevice::DrawPrimitive(PrimitiveType type, uint32_t fvf, const void*, uint32_t vertexCount) {
    CountDraw();
    log.push_back("Draw " + std::to_string(type) + " " + std::to_string(fvf) + " " + std::to_string(vertexCount));
    return true;
}

bool FakeGpuDevice::DrawIndexedPrimitive(PrimitiveType type, uint32_t fvf, const void*, uint32_t vertexCount,
                                         const uint16_t*, uint32_t indexCount) {
    CountDraw();
    log.push_back("DrawIndexed " + std::to_string(type) + " " + std::to_string(fvf) + " " +
                  std::to_string(vertexCount) + " " + std::to_string(indexCount));
    return true;
}

bool FakeGpuDevice::DrawPrimitiveVB(PrimitiveType type, VertexBuffer* buffer, uint32_t first, uint32_t count) {
    CountDraw();
    // Null or a buffer of another class is logged as vb0, which cannot be mistaken for a created
    // one because ids start at 1.
    auto* fake = dynamic_cast<FakeVertexBuffer*>(buffer);
    log.push_back("DrawVB " + std::to_string(type) + " vb" + std::to_string(fake ? fake->id : 0) + " " +
                  std::to_string(first) + " " + std::to_string(count));
    return true;
}

bool FakeGpuDevice::DrawIndexedPrimitiveVB(PrimitiveType type, VertexBuffer* buffer, uint32_t first, uint32_t count,
                                           const uint16_t*, uint32_t indexCount) {
    CountDraw();
    auto* fake = dynamic_cast<FakeVertexBuffer*>(buffer);
    log.push_back("DrawIndexedVB " + std::to_string(type) + " vb" + std::to_string(fake ? fake->id : 0) + " " +
                  std::to_string(first) + " " + std::to_string(count) + " " + std::to_string(indexCount));
    return true;
}

// Size and format are checked before an id is taken, so a refused texture leaves no gap in the
// numbering. The mipmap flag has no effect.
std::unique_ptr<Texture> FakeGpuDevice::CreateTexture(uint32_t width, uint32_t height, TexFormat format, bool) {
    if (width == 0 || height == 0 || width > caps.maxTextureWidth || height > caps.maxTextureHeight) return nullptr;
    if (format != TexFormat::ARGB1555 && format != TexFormat::ARGB4444 && format != TexFormat::RGB565Key &&
        format != TexFormat::ARGB8888 && format != TexFormat::BumpDuDv)
        return nullptr;
    return std::make_unique<FakeTexture>(width, height, format, nextId_++);
}

std::unique_ptr<VertexBuffer> FakeGpuDevice::CreateVertexBuffer(uint32_t fvf, uint32_t vertexCount) {
    // Shares its counter with the textures: a texture, a buffer and another texture become t1, vb2
    // and t3.
    return std::make_unique<FakeVertexBuffer>(fvf, vertexCount, nextId_++);
}

bool FakeGpuDevice::LockBackBuffer(BackBufferLock& out) {
    // Gives direct access to the vector, so whatever the caller writes stays there for the test to
    // read. At a width of 800 the pitch is 3200.
    out.pixels = backBuffer.data();
    out.pitch = width_ * 4;
    out.bitCount = 32;
    log.push_back("LockBackBuffer");
    return true;
}

void FakeGpuDevice::UnlockBackBuffer() { log.push_back("UnlockBackBuffer"); }

bool FakeGpuDevice::Present(bool wait) {
    // Logged the same way whether or not it fails; unlike BeginScene, only the return value tells
    // the two apart.
    log.push_back(std::string("Present ") + (wait ? "1" : "0"));
    return !failPresent;
}

}  // namespace tal::test
