#pragma once
// The one object through which the program reaches the display: the drawing
// device on the main window, the display's pixel layout, the device's texture
// limits and capabilities, frame presentation and the frame copy used by fades.
//
// The device always draws in 32-bit X8R8G8B8, so the pixel mode handed to the
// renderer is 4; the masks and shifts are still kept, since the 2D code and
// the screenshots decode pixels through them.
#include "platform/GpuDevice.h"
#include "platform/GpuTypes.h"
#include "platform/Window.h"
#include "resource/PaletteConvert.h"

#include <cstdint>
#include <memory>
#include <thread>

class CRenderer;
class CSurface;

// Result codes (0 is success), 32-bit in the style of the platform's status
// codes; a failure is negative.
constexpr int32_t kDisplayNoVideo = static_cast<int32_t>(0x82000001);        // no video system
constexpr int32_t kDisplayCreateDevice = static_cast<int32_t>(0x82000004);   // the drawing device could not be made
constexpr int32_t kDisplayNoWindow = static_cast<int32_t>(0x82000007);       // no open window to draw into
constexpr int32_t kDisplaySetMode = static_cast<int32_t>(0x82000009);        // the full-screen mode is not set
constexpr int32_t kDisplayNoPrimary = static_cast<int32_t>(0x8200000E);      // Present without a device
constexpr int32_t kDisplayFail = static_cast<int32_t>(0x80004005);           // Present failed (device lost)
constexpr int32_t kDisplayInvalidArg = static_cast<int32_t>(0x80070057);     // E_INVALIDARG

// Pixel modes handed to the renderer.
constexpr int kPixelMode565 = 2;
constexpr int kPixelMode555 = 3;
constexpr int kPixelMode32 = 4;
constexpr int kPixelModeUnsupported = -1;

class CDisplayDevice {
public:
    // Creation flags of Init and Create.
    static constexpr uint32_t kFullScreen = 0x1;
    static constexpr uint32_t kBackBuffer = 0x2;  // always true here: the device draws off-screen
    static constexpr uint32_t kStencil = 0x8;     // the device's depth buffer always has a stencil part
    static constexpr uint32_t kNoFpuSetup = 0x10;  // nothing to set up here

    // The ARGB1555 value of colour-key palette entries.
    static constexpr uint32_t kTransparent1555 = tal::kTransparent1555;

    static CDisplayDevice& GetInstance();

    // The whole creation on the main window, which the caller has opened: in
    // full screen at the mode's size, else in a window whose client area gives
    // the size. Undoes a partial creation on failure.
    int32_t Init(tal::platform::Window* window, const tal::platform::DisplayMode* mode, uint32_t flags);
    int32_t Create(const tal::platform::DisplayMode* mode, uint32_t flags);
    // Takes a device made elsewhere (Create, or a headless device) as the
    // display: sizes, the X8R8G8B8 layout and the default states.
    int32_t Attach(std::unique_ptr<tal::platform::gpu::Device> device);
    // Drops the device; the renderer is destroyed before.
    int32_t Release();

    // Decides the pixel mode, reads the device limits and capabilities,
    // creates the renderer and measures the texel offset. trilinearFilter is
    // the setup option "TRILINEARFILTER".
    CRenderer* CheckPixelFormat(bool trilinearFilter);
    void DestroyRenderer(CRenderer* renderer);
    // Pixel mode from redMask and bitCount; unsupported layouts are reported.
    int DecidePixelMode();
    // Limits, SinglePassLightmaps and the mipmap values from the device's
    // capabilities; nothing changes without a device.
    void ReadCaps(bool trilinearFilter);
    // The mipmap values alone, from the capabilities already held; the
    // graphic settings call it after the trilinear option changed.
    void SetMipmapFlags(bool trilinearFilter);
    // Records the display layout and derives the per-channel shifts.
    void SetPixelFormat(uint32_t bits, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);

    int32_t Present(bool waitForVerticalBlank);
    void SaveFrame();
    void RestoreFrame();
    // Nothing is ever lost on this device.
    int32_t RestoreAllSurfaces() { return 0; }
    int32_t ClearAll(uint32_t colour);
    int32_t ClearDepth();
    // The error box calls it first: the window shows the frame again, so a
    // box never stands over what an earlier box left on the window. Only on
    // the thread the device was attached on; elsewhere nothing happens.
    void ShowGdiSurface();

    // Display value of an 8-bit-per-channel colour.
    uint32_t ColorToPixel(uint32_t red, uint32_t green, uint32_t blue) const;
    // count palette entries of 4 bytes (red, green, blue, unused) into one
    // 32-bit slot each holding an ARGB1555 value; magenta becomes transparent1555.
    void ConvertToARGB1555(uint32_t* out, const uint8_t* entries, int count) const;
    // Powers of two within the device's limits and aspect ratio.
    void AdjustTextureSize(uint32_t& width, uint32_t& height) const;
    // A texture for pictures within the largest texture size, else a
    // wallpaper of the screen's size. The caller owns the result.
    CSurface* CreateWallpaper(uint32_t width, uint32_t height);
    // Sets TexelOffsetU and TexelOffsetV.
    bool CalibrateTexelOffset();
    // Left-handed perspective into a 4 x 4 row-major matrix; 0 or kDisplayInvalidArg.
    static int32_t SetProjectionMatrix(float matrix[16], float fovY, float aspect, float nearPlane, float farPlane);

    tal::platform::Window* window = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    tal::platform::gpu::Rect viewRect;
    std::unique_ptr<tal::platform::gpu::Device> device3D;
    tal::platform::gpu::Caps caps;
    int32_t fullScreen = 0;

    uint32_t redLeft = 0, redRight = 8, greenLeft = 0, greenRight = 8;
    uint32_t blueLeft = 0, blueRight = 8, alphaLeft = 0, alphaRight = 8;
    uint32_t bitCount = 0, redMask = 0, greenMask = 0, blueMask = 0, alphaMask = 0;
    uint32_t minTextureWidth = 0, minTextureHeight = 0;
    uint32_t maxTextureWidth = 0, maxTextureHeight = 0;
    uint32_t maxTextureAspectRatio = 0;
    uint32_t transparent1555 = kTransparent1555;

private:
    void SetDefaultStates();

    std::thread::id deviceThread_;
};

// 1 when the device draws lightmaps with two texture stages in one pass.
extern uint8_t SinglePassLightmaps;
