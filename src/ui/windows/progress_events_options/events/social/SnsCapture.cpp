/*
 * Works out preview sizes and dragged widths, picks the file name of a capture and has the
 * renderer write a screen area to it. The caller joins the steps: CaptureFolder and CaptureCounter
 * supply what NextCapturePath needs, and its result is the path for SaveScreenArea.
 */
#include "ui/windows/progress_events_options/events/social/SnsCapture.h"

#include "3dlib/Screenshot.h"
#include "3dlib/renderer/CRenderer.h"
#include "app/MainWindow.h"
#include "platform/GpuTypes.h"
#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"

namespace tal::sns {

// The width is fitted first, then the height of that result. 600 x 1200 becomes 582 x 1164 and
// then 218 x 436. The 64-bit products keep large sizes from overflowing.
void FitPreview(int& w, int& h) {
    if (w > kPreviewMaxWidth) {
        h = static_cast<int>(static_cast<int64_t>(h) * kPreviewMaxWidth / w);
        w = kPreviewMaxWidth;
    }
    if (h > kPreviewMaxHeight) {
        w = static_cast<int>(static_cast<int64_t>(w) * kPreviewMaxHeight / h);
        h = kPreviewMaxHeight;
    }
}

// Each side grows on its own, so the aspect ratio may change.
void ClampPreview(int& w, int& h) {
    if (w < kPreviewMinWidth) w = kPreviewMinWidth;
    if (h < kPreviewMinHeight) h = kPreviewMinHeight;
}

// Division rounds towards zero, so it works in both directions: from 100, an end of 130 becomes
// 124 and an end of 70 becomes 76.
int CutToStep(int start, int end) { return start + (end - start) / kAreaStep * kAreaStep; }

std::string CaptureFolder() {
    // Without a recorded start folder (tools, tests) the working folder is the client's.
    const std::string& start = GetStartDirectory();
    return tal::ScreenShotFolder(start.empty() ? "." : start);
}

std::string NextCapturePath(const std::string& folder, int& counter) {
    return tal::NextScreenShotPath(folder, "ForSns", "", counter);
}

int& CaptureCounter() {
    static int counter = 0;
    return counter;
}

bool SaveScreenArea(const std::string& path, int left, int top, int right, int bottom) {
    if (!g_renderer) return false;
    const tal::platform::gpu::Rect rect{left, top, right, bottom};
    // The logo pointer is null if the resource is not a bitmap.
    const auto* logo = dynamic_cast<const CBitmapRes*>(CResMgr::GetInstance().Get("scr_logo.bmp"));
    return g_renderer->SaveScreenRectJpeg(path.c_str(), &rect, logo);
}

}  // namespace tal::sns
