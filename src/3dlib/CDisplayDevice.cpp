/*
 * Brings up the drawing device on the main window and gives the rest of the drawing its size,
 * pixel layout, texture limits, default states, clearing and presenting. Init runs Create, which
 * makes the device and passes it to Attach; Attach takes over the size and layout and sets the
 * states. CheckPixelFormat comes after that, since it reads the device's limits and builds the
 * renderer around the bare device pointer. For the same reason the renderer has to go through
 * DestroyRenderer before Release drops the device.
 */
#include "3dlib/CDisplayDevice.h"

#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/renderer/CRenderer.h"
#include "foundation/Log.h"
#include "foundation/UserNotice.h"
#include "resource/PaletteConvert.h"

#include <bit>
#include <cmath>
#include <cstdlib>

using namespace tal::platform::gpu;

uint8_t SinglePassLightmaps = 0;

namespace {

constexpr uint32_t kMipMapCountFlag = 0x20000;  // the mip-level count is given
constexpr uint32_t kMipMapCaps = 0x400008;      // mipmapped, complex surface

// left = zero bits below the lowest set bit; right = 8 - bits from lowest to highest set bit.
void Shifts(uint32_t mask, uint32_t& left, uint32_t& right) {
    left = 0;
    right = 8;
    if (mask == 0) return;
    // 0xF800 gives left 11, and a span of 32 - 16 - 11 = 5 bits makes right 3; 0x00FF0000 gives 16
    // and 0. An empty mask keeps 0 and 8, which shifts an 8-bit value away entirely. A mask may
    // span at most 8 bits, or right would wrap below 0.
    left = static_cast<uint32_t>(std::countr_zero(mask));
    uint32_t span = 32 - static_cast<uint32_t>(std::countl_zero(mask)) - left;
    right = 8 - span;
}

}  // namespace

CDisplayDevice& CDisplayDevice::GetInstance() {
    static CDisplayDevice instance;
    return instance;
}

int32_t CDisplayDevice::Init(tal::platform::Window* mainWindow, const tal::platform::DisplayMode* mode,
                             uint32_t flags) {
    window = mainWindow;
    if (!mainWindow || (!mode && (flags & kFullScreen))) return kDisplayInvalidArg;
    fullScreen = static_cast<int32_t>(flags & kFullScreen);
    int32_t result = Create(mode, flags);
    if (result != 0) {
        device3D.reset();
        return result;
    }
    return 0;
}

int32_t CDisplayDevice::Create(const tal::platform::DisplayMode* mode, uint32_t flags) {
    std::string error;
    if (!tal::platform::InitVideo(error)) {
        tal::Logf("Display: %s", error.c_str());
        return kDisplayNoVideo;
    }
    if (!window || !window->IsOpen()) return kDisplayNoWindow;
    int w = 0, h = 0;
    if (flags & kFullScreen) {
        // The window was opened full screen; the frame is drawn at the mode's
        // size and shown scaled to the desktop.
        if (!mode || !window->FullScreen() || mode->width <= 0 || mode->height <= 0) return kDisplaySetMode;
        w = mode->width;
        h = mode->height;
    } else {
        window->ClientSize(w, h);
        if (w <= 0 || h <= 0) return kDisplayNoWindow;
    }
    auto device = tal::platform::gpu::CreateDevice(*window, static_cast<uint32_t>(w), static_cast<uint32_t>(h), error);
    if (!device) {
        tal::Logf("Display: %s", error.c_str());
        return kDisplayCreateDevice;
    }
    return Attach(std::move(device));
}

int32_t CDisplayDevice::Attach(std::unique_ptr<Device> device) {
    if (!device) return kDisplayInvalidArg;
    device3D = std::move(device);
    // Remembered so that ShowGdiSurface can keep away from the device on other threads.
    deviceThread_ = std::this_thread::get_id();
    width = static_cast<int32_t>(device3D->Width());
    height = static_cast<int32_t>(device3D->Height());
    viewRect = Rect{0, 0, width, height};
    SetPixelFormat(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    SetDefaultStates();
    return 0;
}

void CDisplayDevice::SetDefaultStates() {
    Device& d = *device3D;
    d.SetRenderState(RS::CullMode, CULL_NONE);
    d.SetRenderState(RS::ZFunc, CMP_LESSEQUAL);
    d.SetRenderState(RS::TexturePerspective, 1);
    // While the alpha test is on, pixels with an alpha below 240 are dropped; the test itself is
    // not switched on here.
    d.SetRenderState(RS::AlphaFunc, CMP_GREATEREQUAL);
    d.SetRenderState(RS::AlphaRef, 240);
    d.SetRenderState(RS::ColorKeyEnable, 1);
    d.SetRenderState(RS::ZEnable, 1);
    d.SetRenderState(RS::ZWriteEnable, 1);
    d.SetRenderState(RS::SrcBlend, BLEND_SRCALPHA);
    d.SetRenderState(RS::DestBlend, BLEND_INVSRCALPHA);
    d.SetTextureStageState(0, TSS::TexCoordIndex, 0);
    d.SetTextureStageState(0, TSS::ColorOp, TOP_MODULATE);
    d.SetTextureStageState(0, TSS::ColorArg1, TA_TEXTURE);
    d.SetTextureStageState(0, TSS::ColorArg2, TA_DIFFUSE);
    d.SetTextureStageState(0, TSS::AlphaOp, TOP_MODULATE);
    d.SetTextureStageState(0, TSS::AlphaArg1, TA_TEXTURE);
    d.SetTextureStageState(0, TSS::AlphaArg2, TA_DIFFUSE);
    d.SetTextureStageState(1, TSS::TexCoordIndex, 1);
    d.SetTextureStageState(1, TSS::ColorArg1, TA_TEXTURE);
    // Stage 1 yields its texture's colour plus that texture's alpha times the result of stage 0.
    // The border colour set below, 0xFF000000, has colour 0 and full alpha, so outside the second
    // texture the stage 0 result comes through unchanged: 0 + 1 x current.
    d.SetTextureStageState(1, TSS::ColorOp, TOP_MODULATEALPHA_ADDCOLOR);
    d.SetTextureStageState(1, TSS::ColorArg2, TA_CURRENT);
    d.SetTextureStageState(1, TSS::AlphaOp, TOP_DISABLE);
    d.SetTextureStageState(2, TSS::ColorOp, TOP_DISABLE);
    d.SetTextureStageState(2, TSS::AlphaOp, TOP_DISABLE);
    d.SetTextureStageState(0, TSS::MinFilter, TFN_LINEAR);
    d.SetTextureStageState(0, TSS::MagFilter, TFG_LINEAR);
    d.SetTextureStageState(1, TSS::MinFilter, TFN_LINEAR);
    d.SetTextureStageState(1, TSS::MagFilter, TFG_LINEAR);
    d.SetTextureStageState(0, TSS::Address, TADDRESS_CLAMP);
    d.SetTextureStageState(1, TSS::Address, TADDRESS_BORDER);
    d.SetTextureStageState(1, TSS::BorderColor, 0xFF000000);
}

int32_t CDisplayDevice::Release() {
    device3D.reset();
    return 0;
}

void CDisplayDevice::SetPixelFormat(uint32_t bits, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
    bitCount = bits;
    redMask = red;
    greenMask = green;
    blueMask = blue;
    alphaMask = alpha;
    Shifts(red, redLeft, redRight);
    Shifts(green, greenLeft, greenRight);
    Shifts(blue, blueLeft, blueRight);
    Shifts(alpha, alphaLeft, alphaRight);
}

int CDisplayDevice::DecidePixelMode() {
    // Only the red mask is examined here. The 32-bit layout that Attach sets falls to the default
    // case, where bitCount decides; the 0x001F layout is reported and still goes on as 565.
    switch (redMask) {
    case 0xF800: return kPixelMode565;
    case 0x7C00: return kPixelMode555;
    case 0x001F:
        tal::ErrorMsg("BGR 565 MODE. NOT SUPPORTED");
        return kPixelMode565;
    default:
        if (bitCount == 32) return kPixelMode32;
        tal::ErrorMsg("NOT SUPPORTED MODE");
        return kPixelModeUnsupported;
    }
}

void CDisplayDevice::ReadCaps(bool trilinearFilter) {
    if (!device3D) return;
    caps = device3D->GetCaps();
    minTextureWidth = caps.minTextureWidth;
    minTextureHeight = caps.minTextureHeight;
    maxTextureWidth = caps.maxTextureWidth;
    maxTextureHeight = caps.maxTextureHeight;
    maxTextureAspectRatio = caps.maxTextureAspectRatio;
    // Both conditions are needed: a second stage, and the operation that SetDefaultStates gives to
    // that stage.
    SinglePassLightmaps = caps.maxTextureBlendStages >= 2 && (caps.textureOpCaps & kTexOpModulateAlphaAddColor) ? 1 : 0;
    SetMipmapFlags(trilinearFilter);
}

void CDisplayDevice::SetMipmapFlags(bool trilinearFilter) {
    // The count flag and the surface caps are switched together, so neither is ever set without
    // the other.
    bool on = trilinearFilter && (caps.textureFilterCaps & kFilterLinearMipLinear);
    TextureMipFlags = on ? kMipMapCountFlag : 0;
    TextureMipCaps = on ? kMipMapCaps : 0;
}

CRenderer* CDisplayDevice::CheckPixelFormat(bool trilinearFilter) {
    int mode = DecidePixelMode();
    ReadCaps(trilinearFilter);
    auto* renderer = new CRenderer(device3D.get(), this);
    renderer->SetPixelFormat(mode);
    renderer->SetSize(width, height);
    // The band reaches 640 beyond the sides and 480 beyond top and bottom: an 800 x 600 display
    // gives -640 to 1440 and -480 to 1080.
    renderer->guardBand.left = -640.0f;
    renderer->guardBand.top = -480.0f;
    renderer->guardBand.right = static_cast<float>(width + 640);
    renderer->guardBand.bottom = static_cast<float>(height + 480);
    CalibrateTexelOffset();
    return renderer;
}

void CDisplayDevice::DestroyRenderer(CRenderer* renderer) { delete renderer; }

int32_t CDisplayDevice::Present(bool waitForVerticalBlank) {
    if (!device3D) return kDisplayNoPrimary;
    return device3D->Present(waitForVerticalBlank) ? 0 : kDisplayFail;
}

void CDisplayDevice::ShowGdiSurface() {
    if (!device3D || std::this_thread::get_id() != deviceThread_) return;
    device3D->Present(false);
}

void CDisplayDevice::SaveFrame() {
    if (device3D) device3D->SaveFrame();
}

void CDisplayDevice::RestoreFrame() {
    if (device3D) device3D->RestoreFrame();
}

int32_t CDisplayDevice::ClearAll(uint32_t colour) {
    if (!device3D) return kDisplayNoPrimary;
    Rect all{0, 0, width, height};
    // Depth 1.0 is the far end of the range, so under the LESSEQUAL test whatever is drawn first
    // at a pixel passes.
    device3D->Clear(CLEAR_TARGET | CLEAR_ZBUFFER, colour, 1.0f, &all);
    return 0;
}

int32_t CDisplayDevice::ClearDepth() {
    if (!device3D) return kDisplayNoPrimary;
    Rect all{0, 0, width, height};
    device3D->Clear(CLEAR_ZBUFFER, 0, 1.0f, &all);
    return 0;
}

uint32_t CDisplayDevice::ColorToPixel(uint32_t red, uint32_t green, uint32_t blue) const {
    // A channel loses its surplus low bits and then moves to its place; the fields do not overlap,
    // so adding joins them. In a 565 layout red 255 becomes 31 << 11 = 0xF800. Inputs have to stay
    // within 255, or they would run into the neighbouring bits.
    return ((red >> redRight) << redLeft) + ((green >> greenRight) << greenLeft) + ((blue >> blueRight) << blueLeft);
}

void CDisplayDevice::ConvertToARGB1555(uint32_t* out, const uint8_t* entries, int count) const {
    tal::ConvertToARGB1555(out, entries, count, transparent1555);
}

void CDisplayDevice::AdjustTextureSize(uint32_t& w, uint32_t& h) const {
    auto side = [](uint32_t request, uint32_t least, uint32_t most) {
        // p has 64 bits because a request above 2^31 needs 2^32, which would wrap to 0 in 32 bits
        // and keep the loop running. 300 becomes 512 and an exact power stays as it is.
        uint64_t p = 1;
        while (p < request) p <<= 1;
        if (p < least) p = least;
        if (p > most) p = most;
        return static_cast<uint32_t>(p);
    };
    w = side(w, minTextureWidth, maxTextureWidth);
    h = side(h, minTextureHeight, maxTextureHeight);
    const uint32_t a = maxTextureAspectRatio;
    if (a != 0) {
        // The short side is raised, the long one is not cut: 1024 x 16 with a ratio limit of 8
        // becomes 1024 x 128. The result stays a power of two as long as the limit is one. The
        // zero tests guard the divisions, and a limit of 0 means no ratio check.
        if (h != 0 && w / h > a) h = w / a;
        if (w != 0 && h / w > a) w = h / a;
    }
}

CSurface* CDisplayDevice::CreateWallpaper(uint32_t w, uint32_t h) {
    if (w <= maxTextureWidth && h <= maxTextureHeight) return CTexMgr::GetInstance().CreateTexture(w, h, kTexARGB1555);
    return new CSurfaceWallpaper(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
}

bool CDisplayDevice::CalibrateTexelOffset() {
    // The device samples texel centres at pixel centres, so a texture drawn
    // one texel per pixel from integer positions is sharp without an offset.
    TexelOffsetU = 0.0f;
    TexelOffsetV = 0.0f;
    return true;
}

int32_t CDisplayDevice::SetProjectionMatrix(float matrix[16], float fovY, float aspect, float nearPlane,
                                            float farPlane) {
    // Both values are divisors below: planes that nearly coincide or a field of view near 0 are
    // refused, with matrix left untouched.
    if (std::fabs(farPlane - nearPlane) < 0.01f || std::fabs(std::sin(fovY / 2)) < 0.01f) return kDisplayInvalidArg;
    const float c = std::cos(fovY / 2) / std::sin(fovY / 2);
    const float q = farPlane / (farPlane - nearPlane);
    for (int i = 0; i < 16; ++i) matrix[i] = 0.0f;
    // aspect multiplies the horizontal scale, so it is height over width: 0.75 for an 800 x 600
    // view.
    matrix[0] = aspect * c;
    matrix[5] = c;
    matrix[10] = q;
    matrix[11] = 1.0f;
    // Depth comes out as (z * q - q * nearPlane) / z. Planes at 10 and 1000 give q = 1.0101, so z
    // = 10 maps to 0 and z = 1000 to 1.
    matrix[14] = -q * nearPlane;
    return 0;
}
