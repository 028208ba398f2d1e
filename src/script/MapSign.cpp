// The map-entry sign: made once with its text drawn into a canvas, then two
// quads a frame until it has faded out.
#include "3dlib/CDCBitmap.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/CTextDC.h"
#include "3dlib/ScreenQuads.h"
#include "3dlib/renderer/CRenderer.h"
#include "platform/Clock.h"
#include "script/CMapInfoMgr.h"

#include <algorithm>

namespace {

constexpr const char* kSignFolder =
    "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\display_mapname\\";
constexpr int kSignFace = 29;
constexpr uint32_t kWhite = 0x00FFFFFF;

// Line drawn centred across the canvas at row y.
void DrawLine(CTextDC& dc, const std::string& text, int size, float y, int width) {
    dc.SetFont(kSignFace, size, true, false);
    tal::platform::TextSize extent;
    const int length = static_cast<int>(text.size());
    dc.GetTextExtent(text.c_str(), length, &extent);
    dc.TextOut(static_cast<int>(static_cast<float>(width - extent.width) * 0.5f), static_cast<int>(y), text.c_str(),
               length);
}

float SignTop() { return static_cast<float>(g_renderer->height) * 0.12f; }

}  // namespace

CMapInfoMgr::lcMapSign::lcMapSign() = default;
CMapInfoMgr::lcMapSign::~lcMapSign() = default;

uint32_t MapSignAlpha(uint32_t elapsed) {
    if (elapsed <= CMapInfoMgr::kSignShowTime) return 255;
    if (elapsed >= CMapInfoMgr::kSignEndTime) return 0;
    return CMapInfoMgr::kSignEndTime - elapsed;
}

void CMapInfoMgr::ShowMapSign(const std::string& map) {
    const lcMapInfo* info = FindMapInfo(map);
    if (!info || !info->showSign) return;
    // The sign is sized by the screen; without a renderer there is none.
    if (!g_renderer) return;

    const std::string image = info->signImage.empty() ? "noname" : info->signImage;
    const std::string& line1 = info->signText1;
    std::string line2 = info->signText2;
    if (line1.empty() && line2.empty()) line2 = m_defaultName;

    m_sign.reset();
    auto sign = std::make_unique<lcMapSign>();
    sign->imagePath = kSignFolder + image + ".png";
    const CTexture* picture = CTexMgr::GetInstance().GetTexture(sign->imagePath.c_str(), 0, 1);
    const int width = std::clamp(g_renderer->width, 0, 0xFFFF);
    const int height = std::clamp(static_cast<int>(static_cast<float>(g_renderer->height) * 0.2f), 0, 0xFFFF);
    sign->width = static_cast<uint16_t>(width);
    sign->height = static_cast<uint16_t>(height);
    // The text is laid out against the picture's height. The cache answers a
    // missing picture with a placeholder a texel high, which would blow the
    // text up to many times the sign; it is laid out as for a picture as high
    // as the sign then.
    const uint32_t pictureHeight = picture->usedHeight;
    const float scale = pictureHeight > 1 ? static_cast<float>(height) / static_cast<float>(pictureHeight) : 1.0f;

    sign->canvas.reset(CreateDCBitmap(width, height));
    if (sign->canvas) {
        sign->canvas->Fill(nullptr, 0);
        {
            CTextDC dc(sign->canvas.get());
            dc.SetTextColor(kWhite);
            DrawLine(dc, line1, static_cast<int>(scale * 16.0f), scale * 72.0f, width);
            DrawLine(dc, line2, static_cast<int>(scale * 44.0f), scale * 95.0f, width);
        }
        // White text opaque, the cleared background transparent.
        sign->canvas->AlphaFromBrightness(255);
        sign->canvas->alphaMode = 1;
    }
    sign->startTime = tal::platform::TimeGetTime();
    m_sign = std::move(sign);
}

void CMapInfoMgr::ProcessMapSign() {
    if (m_sign && !DrawMapSign(*m_sign)) m_sign.reset();
}

bool DrawMapSign(const CMapInfoMgr::lcMapSign& sign) {
    const uint32_t alpha = MapSignAlpha(tal::platform::TimeGetTime() - sign.startTime);
    if (alpha == 0) return false;
    if (!g_renderer) return true;
    const uint32_t colour = alpha << 24 | 0x00FFFFFF;
    const float top = SignTop();
    // A cache hit each frame; it also keeps the picture stamped as in use.
    CTexture* picture = CTexMgr::GetInstance().GetTexture(sign.imagePath.c_str(), 0, 1);
    if (picture->usedHeight > 0) {
        const int pictureWidth = static_cast<int>(static_cast<float>(sign.height) /
                                                  static_cast<float>(picture->usedHeight) *
                                                  static_cast<float>(picture->usedWidth));
        DrawScreenTexture(static_cast<float>((sign.width - pictureWidth) / 2), top, static_cast<float>(pictureWidth),
                          static_cast<float>(sign.height), colour, picture);
    }
    if (sign.canvas) sign.canvas->Draw(0, static_cast<int>(top), sign.width, sign.height, colour);
    return true;
}
