#include "app/CMode.h"

#include "3dlib/ModeDrawing.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"

#include <atomic>

namespace {

std::atomic<int> g_serviceCodePage{949};

}  // namespace

int CMode::ErrorMsg(const std::string& text, int type) {
    // The display device's GDI surface does not exist yet; nothing to leave.
    return tal::platform::ShowMessageBox("Error", tal::platform::ToUtf8(ServiceCodePage(), text), type);
}

void CMode::DrawTexturedQuad(const tal::platform::gpu::Rect& rect, int angle, float rhw, uint32_t colour,
                             CTexture* texture, float u0, float v0, float u1, float v1) {
    tal::DrawTexturedQuad(rect, angle, rhw, colour, texture, u0, v0, u1, v1);
}

void CMode::DrawActSprite(int x, int y, const CActRes* act, const CSprRes* spr, int action, int frame, float scale,
                          float angle, uint32_t colour, uint32_t flags) {
    tal::DrawActSprite(x, y, act, spr, action, frame, scale, angle, colour, flags);
}

int CharsetToCodePage(int charset) { return tal::platform::CharsetToCodePage(charset); }

int ServiceCodePage() { return g_serviceCodePage; }
void SetServiceCodePage(int codePage) { g_serviceCodePage = codePage; }
