// Presentation of the finished frame, the back buffer for the CPU, and the
// frame-rate statistics.
#include "3dlib/CDisplayDevice.h"
#include "3dlib/renderer/CRenderer.h"
#include "platform/Clock.h"
#include "platform/GpuDevice.h"

#include <cstdio>

int32_t CRenderer::Flip(bool waitForVerticalBlank) {
    ++framesTotal;
    const uint32_t now = tal::platform::TimeGetTime();
    if (now - secondStart >= 1000) {
        secondStart = now;
        framesPerSecond = framesThisSecond;
        framesThisSecond = 0;
    } else {
        ++framesThisSecond;
    }
    // The back buffer is not locked here just to refresh its description: on
    // this device a lock reads the whole frame back, and every writer locks
    // it itself (LockBackBuffer) before touching pixels.
    if (!display_) return kDisplayNoPrimary;
    const int32_t result = display_->Present(waitForVerticalBlank);
    if (result < 0) display_->RestoreFrame();
    return result;
}

void CRenderer::ClearBackground(bool withColour) {
    if (!display_) return;
    if (withColour) display_->ClearAll(0xFF000000);
    else display_->ClearDepth();
}

void CRenderer::ClearToBackgroundColour() {
    if (display_) display_->ClearAll(backgroundColour);
}

bool CRenderer::LockBackBuffer() {
    tal::platform::gpu::BackBufferLock lock;
    if (!device_ || !device_->LockBackBuffer(lock)) return false;
    backBufferPixels = lock.pixels;
    backBufferBits = static_cast<int32_t>(lock.bitCount);
    backBufferPitch = static_cast<int32_t>(lock.pitch);
    return true;
}

void CRenderer::UnlockBackBuffer() {
    if (device_) device_->UnlockBackBuffer();
}

void CRenderer::SaveFrame() {
    if (display_) display_->SaveFrame();
}

void CRenderer::RestoreFrame() {
    if (display_) display_->RestoreFrame();
}

float CRenderer::ShowStatistics() {
    const uint32_t elapsed = tal::platform::TimeGetTime() - secondStart;
    // Right after a reset no time has passed: no rate yet rather than infinity.
    const float fps = elapsed ? static_cast<float>(framesThisSecond) * 1000.0f / static_cast<float>(elapsed) : 0.0f;
    if (elapsed > 1000 && framesThisSecond % 2 == 0) {
        // A sliding average: half of the count and half of the time go.
        framesThisSecond /= 2;
        secondStart += elapsed / 2;
    }
    if (screenTextOut_) {
        constexpr uint32_t kBlack = 0x000000;
        constexpr uint32_t kYellow = 0x00FFFF;  // GDI order: 0x00BBGGRR
        char line[64];
        std::snprintf(line, sizeof line, "Total : %d - %d", 0, 0);
        screenTextOut_(0, 0, line, kBlack);
        const int spare = static_cast<int>(spareSheets.size());
        std::snprintf(line, sizeof line, "Unused : %d - %d", spare, spare << 17);
        screenTextOut_(0, 16, line, kBlack);
        std::snprintf(line, sizeof line, "%.01f fps", static_cast<double>(fps));
        screenTextOut_(width - 40, height - 14, line, kYellow);
    }
    return fps;
}

void CRenderer::ResetStatistics() {
    framesThisSecond = 0;
    secondStart = tal::platform::TimeGetTime();
    framesPerSecond = 0;
}
