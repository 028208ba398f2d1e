/*
 * Fills, sizes and draws the small windows of the input method. RefreshImeWindows reads the active
 * language object and opens or deletes windows 51 and 85 to match it. Window 51 is sent a page of
 * at most nine candidates, which it copies, sizes itself by and draws later. Window 52 gets its
 * text through a message of its own, while window 85 stores nothing and reads the composition text
 * when it draws. The language kind chooses the layout, with kind 2 stacking the candidates and
 * others setting them in a row.
 */
#include "ui/framework/UIImeWindows.h"

#include "app/CLanguage.h"
#include "app/ClientInfo.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <cstdio>

namespace {

int LanguageKind() { return GetClientInfo().languageKind; }

// The frame of the small input windows. The skin's system box arrives with
// the window chrome; until then a light box with a grey edge.
void DrawBox(UIWindow& w) {
    w.FillBox(0, 0, w.width, w.height, 0xF4F4F4);
    w.DrawRect(0, 0, w.width, w.height, 0x9C9C9C);
}

std::string Entry(int number, const std::string& text) {
    char buffer[300];
    // Longer texts are cut to what the buffer holds, and the result is still terminated. Entry(1,
    // "abc") gives "1 abc".
    std::snprintf(buffer, sizeof buffer, "%d %s", number, text.c_str());
    return buffer;
}

constexpr uint32_t kArrowActive = 0xFF9F70;
constexpr uint32_t kArrowGrey = 0xD2D2D2;
constexpr uint32_t kSelectedBox = 0xF0D8B4;   // the colour chip's cell (6, 2)
constexpr uint32_t kKeyStrokeFill = 0xFFFFFF;  // cell (2, 2)
constexpr uint32_t kKeyStrokeEdge = 0x808080;  // cell (22, 2)

}  // namespace

int UICandidateWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != kMsgCandidates) return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    // Each of the two pointers may be null, which leaves that half of the state as it was. The
    // values are copied, so the sender's arrays need to live only for the call.
    if (a) {
        const auto* entries = reinterpret_cast<const std::string*>(a);
        for (size_t i = 0; i < texts.size(); ++i) texts[i] = entries[i];
    }
    if (b) {
        const auto* numbers = reinterpret_cast<const int32_t*>(b);
        selected = numbers[0];
        page = numbers[1];
        lastPage = numbers[2];
        // The count is used as an index limit into the nine texts, here and in OnDraw, so it must
        // stay within 0 to 9.
        count = std::clamp(numbers[3], 0, 9);
    }
    const bool tall = LanguageKind() == 2;
    int w = 0;
    for (int i = 0; i < count; ++i) {
        const std::string e = Entry(i + 1, texts[static_cast<size_t>(i)]);
        const int tw = GetTextWidth(e.c_str(), 0, 0, 12, false, false);
        // Stacked entries need the widest one, a row needs them all. Entries 30 and 50 wide give
        // 58 stacked or 96 in a row, before the 22 for the margins.
        w = tall ? std::max(w, tw + 8) : w + tw + 8;
    }
    Resize(w + 22, tall ? count * 20 + 14 : height);
    Invalidate();
    return 0;
}

void UICandidateWnd::OnDraw() {
    DrawBox(*this);
    const int kind = LanguageKind();
    if (kind == 2) {
        for (int i = 0; i < count; ++i) {
            const std::string e = Entry(i + 1, texts[static_cast<size_t>(i)]);
            const int ty = 12 + 20 * i;
            if (i == selected)
                FillBox(8, ty - 2, GetTextWidth(e.c_str(), 0, 0, 12, false, false) + 4, 16, kSelectedBox);
            TextOut(10, ty, e.c_str(), 0, 0, 12, 0, false, false);
        }
        char pages[32];
        std::snprintf(pages, sizeof pages, "%d / %d", page + 1, lastPage + 1);
        DrawTextRight(110, 192, pages, 0, 0, 12, 0, false);
        return;
    }
    // Other kinds get the empty box only.
    if (kind != 0 && kind != 3 && kind != 4) return;
    int tx = 14;
    for (int i = 0; i < count; ++i) {
        const std::string e = Entry(i + 1, texts[static_cast<size_t>(i)]);
        const uint32_t colour = (kind != 0 && i == selected) ? 0x0000FF : 0;
        TextOut(tx, 12, e.c_str(), 0, 0, 12, colour, false, false);
        tx += GetTextWidth(e.c_str(), 0, 0, 12, false, false) + 8;
    }
    // Pages count from 0, so the left arrow lights from the second page on and the right one until
    // the last page is reached.
    FillTriangle(8, 18, 14, 10, 14, 26, page > 0 ? kArrowActive : kArrowGrey);
    FillTriangle(width - 8, 18, width - 14, 10, width - 14, 26, page < lastPage ? kArrowActive : kArrowGrey);
}

int UICompositionWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != kMsgText) return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    if (!a) return 0;
    text = reinterpret_cast<const char*>(a);
    int w = GetTextWidth(text.c_str(), 0, 0, 12, false, false) + 20;
    // Rounds up to a multiple of 28, so that the window does not change size with each typed
    // character: a text 45 wide needs 65 and gets 84. An empty text comes to 28, which the next
    // line lifts to 34.
    w = (w + 27) / 28 * 28;
    w = std::max(w, 34);
    if (w != width) Resize(w, 34);
    Invalidate();
    return 0;
}

void UICompositionWnd::OnDraw() {
    DrawBox(*this);
    if (!text.empty()) TextOut(10, 12, text.c_str(), 0, 0, 12, 0, false, false);
}

void UIKeyStrokeWnd::OnDraw() {
    if (LanguageKind() != 4) return;
    FillBox(1, 1, width - 2, height - 2, kKeyStrokeFill);
    FillBox(0, 0, width, 1, kKeyStrokeEdge);
    FillBox(0, 0, 1, height, kKeyStrokeEdge);
    FillBox(0, height - 1, width, 1, kKeyStrokeEdge);
    FillBox(width - 1, 0, 1, height, kKeyStrokeEdge);
    const std::string& strokes = ActiveLanguage().GetCompositionText();
    // Four cells of two bytes each, 14 pixels apart. The test asks for the second byte of the
    // cell, so five bytes of text draw two cells and the odd one is left out.
    for (int i = 0; i < 4 && static_cast<size_t>(2 * i + 1) < strokes.size(); ++i) {
        // A zero first byte marks an empty cell; it is skipped without moving the cells after it.
        if (strokes[static_cast<size_t>(2 * i)] == 0) continue;
        TextOut(2 + 14 * i, 2, strokes.c_str() + 2 * i, 2, 0, 12, 0, false, false);
    }
}

namespace tal::ui {

CandidatePage BuildCandidatePage(CLanguage& language) {
    CandidatePage page;
    const int n = language.GetCandidateCount();
    const int s = language.GetCandidateSelection();
    // Rounds the selection down to the start of its page. Selection 13 of 20 gives first = 9 and
    // last = 18, and the numbers sent are 4 within the page, page 1, last page 2 and 9 entries.
    const int first = 9 * (s / 9);
    const int last = std::min(first + 9, n);
    int entries = 0;
    for (int i = first; i < last; ++i) page.texts[static_cast<size_t>(entries++)] = language.GetCandidateText(i);
    page.numbers = {s - first, s / 9, n > 0 ? (n - 1) / 9 : 0, entries};
    return page;
}

void RefreshImeWindows() {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    CLanguage& language = ActiveLanguage();
    mgr.m_tallCandidateWnd = LanguageKind() == 2 ? 1 : 0;
    if (language.GetCandidateCount() > 0) {
        // The page has to outlive the SendMsg below, which passes pointers into it.
        CandidatePage page = BuildCandidatePage(language);
        if (UIWindow* window = mgr.MakeWindow(51))
            window->SendMsg(nullptr, UICandidateWnd::kMsgCandidates, reinterpret_cast<intptr_t>(page.texts.data()),
                            reinterpret_cast<intptr_t>(page.numbers.data()));
    } else {
        mgr.DeleteWindow(51);
    }
    if (language.GetCompositionLength() != 0) {
        // A redraw is all this window needs, since it fetches the strokes itself in OnDraw.
        if (UIWindow* window = mgr.MakeWindow(85)) window->Invalidate();
    } else {
        mgr.DeleteWindow(85);
    }
}

void RegisterImeWindowClasses() {
    UIWindowMgr::RegisterWindowClass(51, [] { return new UICandidateWnd; });
    UIWindowMgr::RegisterWindowClass(52, [] { return new UICompositionWnd; });
    UIWindowMgr::RegisterWindowClass(85, [] { return new UIKeyStrokeWnd; });
}

}  // namespace tal::ui
