/*
 * Paints picture windows and sign boards from bitmaps fetched by name, and prepares a board's text
 * and colour. OnDraw only reads shownText and textColour, so SetShownText and ParseTextColour must
 * have run before a paint can show a change.
 */
#include "actor/SignBoardWindows.h"

#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"
#include "ui/framework/TextStep.h"

#include <cstdlib>

namespace {

constexpr const char* kSignBackground =
    "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\signboard\\bg_signboard.bmp";
constexpr int kTextFace = 0, kTextSize = 12;

}  // namespace

// Null when the resource is missing or is not a bitmap, so callers test it and skip that picture.
CBitmapRes* GetUIBitmap(const std::string& name) {
    return dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().GetByName(name));
}

void CBmpObjWnd::OnDraw() {
    if (CBitmapRes* picture = GetUIBitmap(imageName)) DrawBitmap(0, 0, picture, false);
}

void CSignBoardWnd::OnCreate(int, int) {
    if (CBitmapRes* background = GetUIBitmap(kSignBackground)) Resize(background->width, background->height);
    textX = 30;
    // Computed after Resize so that it follows the background's height: a board 40 high puts the
    // text at 13.
    textY = height / 2 - 7;
}

void CSignBoardWnd::OnDraw() {
    ClearDC(kColourKey);
    if (CBitmapRes* background = GetUIBitmap(kSignBackground)) DrawBitmap(0, 0, background, false);
    if (CBitmapRes* icon = GetUIBitmap(iconName)) DrawBitmap(5, 5, icon, true);
    if (!shownText.empty())
        TextOut(textX, textY, shownText.c_str(), static_cast<int>(shownText.size()), kTextFace, kTextSize, textColour,
                false, false);
}

// Both "255,128,0" and "#FF8000" give 0xFFFF8000, and a '#' value overrides comma parts. Parts not
// given stay 0, a part of 300 wraps to 44, and text with neither mark gives opaque black.
uint32_t ParseSignColour(const std::string& spec) {
    uint32_t r = 0, g = 0, b = 0;
    if (spec.find(',') != std::string::npos) {
        uint32_t* parts[3] = {&r, &g, &b};
        size_t start = 0;
        for (uint32_t* part : parts) {
            if (start > spec.size()) break;
            const size_t end = spec.find(',', start);
            *part = static_cast<uint32_t>(std::atoi(spec.substr(start, end - start).c_str())) & 0xFF;
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    if (const size_t hash = spec.find('#'); hash != std::string::npos) {
        const auto value = static_cast<uint32_t>(std::strtoul(spec.c_str() + hash + 1, nullptr, 16));
        r = value >> 16 & 0xFF;
        g = value >> 8 & 0xFF;
        b = value & 0xFF;
    }
    return 0xFF000000u | r << 16 | g << 8 | b;
}

void CSignBoardWnd::ParseTextColour() { textColour = ParseSignColour(colourSpec); }

void CSignBoardWnd::SetShownText(const std::string& value) {
    auto widthOf = [this](const std::string& t) {
        return GetTextWidth(t.c_str(), static_cast<int>(t.size()), kTextFace, kTextSize, false, false);
    };
    shownText = value;
    if (value.empty() || widthOf(value) <= kTextWidth) return;
    // Whole characters only, as many as fit before the dots.
    std::string fitted;
    for (size_t at = 0; at < value.size();) {
        const int step = tal::CharLength(value.c_str() + at, static_cast<int>(value.size() - at));
        std::string longer = value.substr(0, at + static_cast<size_t>(step));
        // The dots are measured along with the text, so the finished string stays within
        // kTextWidth. If not even one character fits beside them, the dots alone are shown.
        if (widthOf(longer + "...") > kTextWidth) break;
        fitted = std::move(longer);
        at += static_cast<size_t>(step);
    }
    shownText = fitted + "...";
}
