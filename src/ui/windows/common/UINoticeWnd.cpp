// The notice window's opening (the three files), paging, scrolling and OK.
#include "ui/windows/common/UINoticeWnd.h"

#include "app/CSoundMgr.h"
#include "foundation/Log.h"
#include "platform/Fs.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kNoticeMissing = "\xB0\xF8\xC1\xF6\xBB\xE7\xC7\xD7\xC6\xC4\xC0\xCF\xBE\xF8\xC0\xBD";
constexpr const char* kNoticeCopyMissing = "\xBE\xF8\xC0\xB8\xB4\xCF\xB8\xB8\xB5\xE9\xC0\xDA";
constexpr const char* kNoticeButtonSound = "\xB9\xF6\xC6\xB0\xBC\xD2\xB8\xAE.wav";
constexpr int kNoticeWheelStep = 6;

// On failure the output is left as it was. The callers here pass empty strings and ignore the
// result, so an unreadable file counts as an empty one.
bool NoticeRead(const char* name, std::string& out) {
    std::vector<uint8_t> bytes;
    if (!tal::platform::ReadWholeFile(name, bytes)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

// A failed write is only logged; the window carries on without it.
void NoticeWrite(const char* name, const std::string& bytes) {
    if (!tal::platform::WriteFileAtomically(tal::platform::ResolveGamePath(name), bytes))
        tal::Logf("notice: %s cannot be written", name);
}

}  // namespace

// The rows are made here so that OnCreate finds them ready to fill. With 19 rows the last starts
// at 22 + 18 * 18 = 346 and ends at 364, above the buttons at 376.
UINoticeWnd::UINoticeWnd() {
    for (int k = 0; k < kRows; ++k) {
        auto* text = new UIStaticText;
        // A row as tall as the 18-pixel pitch: a 16-pixel face is 17 high
        // with its descenders in our Latin stand-in fonts.
        text->Create(540, 18);
        text->SetFont(0, 16, 0, 0);
        text->Move(30, 22 + 18 * k);
        AddChild(text);
        lineTexts[static_cast<size_t>(k)] = text;
    }
    UIWindowMgr::GetInstance().SetFocus(this);
}

void UINoticeWnd::OnCreate(int w, int h) {
    AddBitmapButton(*this, kOkId, 534, 376, StemPictures(TAL_UI_FOLDER "btn_ok"));
    AddBitmapButton(*this, kBackId, 244, 376, StemPictures(TAL_UI_FOLDER "btn_back"));
    AddBitmapButton(*this, kNextId, 294, 376, StemPictures(TAL_UI_FOLDER "btn_next"));
    defaultControlId = kOkId;

    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // The placeholder is written and then read below like any notice, but the window is already
    // marked to close, so creation runs to its end before the removal.
    if (!tal::platform::PathExists(kNoticeFile)) {
        NoticeWrite(kNoticeFile, kNoticeMissing);
        closing = true;
    }
    if (!tal::platform::PathExists(kCheckFile)) NoticeWrite(kCheckFile, kNoticeCopyMissing);
    if (!tal::platform::PathExists(kReadFile)) NoticeWrite(kReadFile, std::string(1, '\0'));

    std::string text, copy;
    NoticeRead(kNoticeFile, text);
    NoticeRead(kCheckFile, copy);
    // The copy must be read before the current text overwrites it further down; otherwise the
    // notice would be compared with itself and no change would be found.
    notice = tal::ui::ScanNotice(text, copy);
    if (notice.cut) tal::Logf("notice: %s goes past the window's pages or lines; the rest is not shown", kNoticeFile);
    lineCount = notice.lineCount;
    lastPage = notice.lastPage;
    pageStarts = notice.pageStarts;
    pageEnds = notice.pageEnds;

    // The first view comes from the lines the scan picked, not from ShowPage, which runs here only
    // when a saved position is restored.
    for (int k = 0; k < kRows; ++k) {
        UIStaticText* row = lineTexts[static_cast<size_t>(k)];
        if (k < static_cast<int>(notice.firstDisplay.size()))
            row->SetText(notice.Line(notice.firstDisplay[static_cast<size_t>(k)]), 1);
        else
            row->SetText("", 0);
    }

    scrollBar = new UIScrollBar;
    scrollBar->Create(583, 18, 1, h - 48);
    AddChild(scrollBar);
    // The range is the number of lines the view can move: a page of 30 lines with 19 rows gives
    // 11, and a page shorter than the rows gives 0.
    const int length = pageEnds[0] - pageStarts[0];
    if (length < kRows)
        scrollBar->SetRange(0, kRows, kRows);
    else
        scrollBar->SetRange(length - kRows, kRows, length);
    scrollBar->SetPos(topLine - pageStarts[0]);

    NoticeWrite(kCheckFile, text);
    // A changed notice forgets the old reading position and keeps the first view set above.
    if (notice.changedCount != 0) {
        NoticeWrite(kReadFile, std::string(1, '\0'));
    } else {
        std::string saved;
        NoticeRead(kReadFile, saved);
        // Read as unsigned, because a plain char may be signed and would turn the byte 255 into
        // -1, missing the read-to-end mark.
        const int position = saved.empty() ? 0 : static_cast<uint8_t>(saved[0]);
        if (position == kReadToEnd) {
            closing = true;
        } else {
            // Keeps the view inside the first page: a saved 15 with the page ending at 30 becomes
            // 11, and a page shorter than 19 lines gives 0.
            topLine = std::max(std::min(position, pageEnds[0] - kRows), 0);
            ShowPage();
        }
    }
    (void)w;
    // Left to the end so that the files are updated and the controls built even for a window that
    // closes unseen.
    if (closing) windows.RemoveWindow(this);
}

// Brings the scroll bar and the rows in line with currentPage and topLine. The bar counts from the
// page's start while topLine counts through the whole notice, hence the subtraction.
void UINoticeWnd::ShowPage() {
    const size_t page = static_cast<size_t>(currentPage);
    const int length = pageEnds[page] - pageStarts[page];
    if (scrollBar) {
        if (length < kRows)
            scrollBar->SetRange(0, kRows, kRows);
        else
            scrollBar->SetRange(length - kRows, kRows, length);
        scrollBar->SetPos(topLine - pageStarts[page]);
        scrollBar->Invalidate();
    }
    const int rows = std::min(length, kRows);
    for (int k = 0; k < kRows; ++k) {
        UIStaticText* row = lineTexts[static_cast<size_t>(k)];
        if (k < rows)
            row->SetText(notice.Line(topLine + k), 1);
        else
            row->SetText("", 0);
    }
    Invalidate();
}

int UINoticeWnd::Scroll(int step) {
    const size_t page = static_cast<size_t>(currentPage);
    const int before = topLine;
    int top = topLine + step;
    top = std::min(top, pageEnds[page] - kRows);
    // The start must be applied last. For a page from 40 to 50 the line above gives 31, and this
    // one brings it back to 40.
    top = std::max(top, pageStarts[page]);
    topLine = top;
    ShowPage();
    return topLine - before;
}

// A turn before the first or past the last page does nothing; a valid one starts at the new page's
// top.
void UINoticeWnd::TurnPage(int delta) {
    const int page = currentPage + delta;
    if (page < 0 || page > lastPage) return;
    currentPage = page;
    topLine = pageStarts[static_cast<size_t>(page)];
    ShowPage();
}

int UINoticeWnd::SavedPosition() const {
    const int end = pageEnds[0] - kRows;
    if (currentPage != 0 || topLine > 255 || topLine == end) return kReadToEnd;
    if (topLine == kReadToEnd) return kReadToEnd;
    if (topLine + kRows <= end) return topLine + kRows;
    return std::max(end, 0);
}

// The position is written before the window is deleted, since SavedPosition reads its page and top
// line.
void UINoticeWnd::PressOk() {
    if (CSoundMgr* sound = CSoundMgr::GetInstance()) sound->PlayWave(kNoticeButtonSound, 0, 0, 0, 250, 40, 1.0f);
    NoticeWrite(kReadFile, std::string(1, static_cast<char>(SavedPosition())));
    UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
}

// Takes the same path as message 7: a negative delta moves 6 lines down, any other 6 lines up.
void UINoticeWnd::OnWheel(int delta) { SendMsg(scrollBar, 7, delta < 0 ? kNoticeWheelStep : -kNoticeWheelStep); }

int UINoticeWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        // Message 0 acts as a press of OK, so it also saves the position and closes the window.
        case 0:
            SendMsg(this, 6, kOkId);
            return 0;
        case 6:
            if (a == kOkId) PressOk();
            else if (a == kNextId) TurnPage(1);
            else if (a == kBackId) TurnPage(-1);
            return 0;
        // Message 7 carries a relative step in lines, not a position; like 9 and 10 it returns the
        // distance moved.
        case 7: return Scroll(static_cast<int>(a));
        case 9: return Scroll(-1);
        case 10: return Scroll(1);
        default: return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
