/*
 * Shows the text of a book item page by page, or reads it aloud line by line in a balloon and the
 * chat. Open turns an item id into a file, LoadText wraps that file into lines and counts the
 * pages, and then either ShowPage fills the text viewer or SwitchReadAloud hides the window and
 * leaves OnProcess to speak one line at a time. Both find their start through ResolvePage, which
 * needs bookName and pageCount, so loading has to come first. The readAloud flag separates the two
 * modes; page is the page last shown, and it is what SaveBookmark stores.
 */
#include "ui/windows/common/UIBookWnd.h"

#include "app/CLanguage.h"
#include "app/ClientInfo.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "platform/Clock.h"
#include "platform/Registry.h"
#include "resource/CFile.h"
#include "script/ItemTables.h"
#include "script/MsgStr.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UISpriteButton.h"
#include "ui/controls/UITextViewer.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/TextStep.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char kBookmarkSubkey[] = "\\BookMark";
// "book\" + bookmark, left page, right page, close: the sprites' base names.
constexpr const char kBookmarkSprite[] = "book\\\xC3\xA5\xB0\xA5\xC7\xC7.spr";
constexpr const char kPrevSprite[] = "book\\\xC3\xA5\xBF\xDE\xC2\xCA.spr";
constexpr const char kNextSprite[] = "book\\\xC3\xA5\xBF\xC0\xB8\xA5\xC2\xCA.spr";
constexpr const char kCloseSprite[] = "book\\\xC3\xA5\xB4\xDD\xB1\xE2.spr";
constexpr int kBalloonY = 81;
constexpr size_t kBalloonWrap = 100;

// Anything but a hex digit counts as 0, so a malformed colour header still yields a colour instead
// of failing.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// "\" would open another key: it and the escape mark itself become %HH.
std::string EscapeKeyName(const std::string& name) {
    std::string out;
    // The cut comes before the escaping, so 64 bytes of name can grow to 192 in the key.
    for (const char c : tal::CutToBytes(name, UIBookWnd::kKeyNameBytes)) {
        // Escaping "%" too keeps names apart: "\" becomes "%5C", while a name that already reads
        // "%5C" becomes "%255C".
        if (c == '\\' || c == '%') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

UISpriteButton* MakeSpriteButton(UIWindow& parent, int id, const char* sprite, int bx, int by, int tipMsg) {
    auto* button = new UISpriteButton;
    // The sprite is set first because Create takes the button's size from its frame; a zero
    // dimension becomes 1.
    button->SetSprite(sprite);
    button->Create(std::max(button->GetFrameWidth(0, 0), 1), std::max(button->GetFrameHeight(0, 0), 1));
    button->windowId = id;
    button->SetToolTip(MsgStr(tipMsg).c_str());
    button->Move(bx, by);
    parent.AddChild(button);
    return button;
}

}  // namespace

// The balloon belongs to the window manager and is no child of this window, so it would outlast
// the book if it were not removed here.
UIBookWnd::~UIBookWnd() { RemoveBalloon(); }

void UIBookWnd::OnCreate(int w, int h) {
    const uint32_t chip = GetColorChipGdi(2, 2, 0xFFFFFF);
    pageRed = static_cast<int32_t>(chip & 0xFF);
    pageGreen = static_cast<int32_t>((chip >> 8) & 0xFF);
    pageBlue = static_cast<int32_t>((chip >> 16) & 0xFF);
    viewer = new UITextViewer;
    viewer->Create(std::max(w - 60, 1), std::max(h - 60, 1));
    viewer->Move(30, 45);
    viewer->selectable = 0;
    // The viewer wants the top byte set; FillBox in OnDraw gets the same colour without it.
    viewer->background = PageColourGdi() | 0xFF000000;
    AddChild(viewer);
    MakeSpriteButton(*this, kBookmarkId, kBookmarkSprite, 10, 25, 1296);
    MakeSpriteButton(*this, kPrevPageId, kPrevSprite, w - 57, 25, 1297);
    MakeSpriteButton(*this, kNextPageId, kNextSprite, w - 35, 25, 1298);
    MakeSpriteButton(*this, kCloseId, kCloseSprite, w - 25, h - 25, 1299);
}

// Red goes in the low byte: a header of "%FF8000" gives red 255, green 128, blue 0 and the value
// 0x0080FF.
uint32_t UIBookWnd::PageColourGdi() const {
    return static_cast<uint32_t>(pageRed & 0xFF) | static_cast<uint32_t>(pageGreen & 0xFF) << 8 |
           static_cast<uint32_t>(pageBlue & 0xFF) << 16;
}

void UIBookWnd::OnDraw() {
    const int t = DrawTitleBar(false, nullptr);
    DrawBody(t, 0, nullptr);
    char caption[160];
    // The name is at most 99 bytes, so it fits the buffer together with two full-length numbers.
    std::snprintf(caption, sizeof caption, "%s ( %d / %d )", bookName.c_str(), page, pageCount);
    TextOut(width / 2 - 72, 2, caption, 0, 0, 12, 0x000000, false, false);
    FillBox(1, t, width - 2, height - 18, PageColourGdi());
}

void UIBookWnd::OnLBtnDown(int px, int py) {
    // Only the title strip drags: a press on the page turns nothing.
    if (py <= 16) UIFrameWnd::OnLBtnDown(px, py);
}

std::string UIBookWnd::BookFileName(const std::string& idText) {
    std::string name = "book\\" + idText + ".txt";
    if (GetItemTextSources().serviceType == 10) name = ActiveLanguage().GetLanguageFolder() + name;
    return tal::GetGameStateHost().LocalizePath(name);
}

std::string UIBookWnd::BookmarkKey() {
    const CGameState& state = GetGameState();
    const char* character = state.GetCharName();
    return std::string(kProductRegistryKey) + kBookmarkSubkey + "\\" + EscapeKeyName(state.m_serverName) + "\\" +
           EscapeKeyName(character ? character : "");
}

int UIBookWnd::ReadBookmark(const std::string& name) {
    using namespace tal::platform;
    RegKey key = 0;
    if (!OpenRegistryKey(HKEY_LOCAL_MACHINE, BookmarkKey(), key)) return 1;
    uint32_t type = 0;
    std::vector<uint8_t> data;
    const bool found = QueryRegistryValue(key, name, type, data);
    // Closed before the result is examined, so neither return below leaves the key open.
    CloseRegistryKey(key);
    if (!found || data.size() < 4) return 1;
    // The low byte comes first, as SaveBookmark writes it: 03 00 00 00 is page 3. The unsigned top
    // byte can be shifted by 24 without signed overflow; a value with its top bit set turns
    // negative and falls back to page 1.
    const int32_t value = static_cast<int32_t>(data[0] | data[1] << 8 | data[2] << 16 | uint32_t{data[3]} << 24);
    // A page below the first is no page: the book opens at its start.
    return value < 1 ? 1 : value;
}

void UIBookWnd::SaveBookmark() {
    using namespace tal::platform;
    RegKey key = 0;
    if (!CreateRegistryKey(HKEY_LOCAL_MACHINE, BookmarkKey(), key)) return;
    const uint8_t bytes[4] = {static_cast<uint8_t>(page), static_cast<uint8_t>(page >> 8),
                              static_cast<uint8_t>(page >> 16), static_cast<uint8_t>(page >> 24)};
    // The value is named after the book's title, not its item id, so ReadBookmark must be given
    // the same shortened name.
    SetRegistryValue(key, bookName, REG_DWORD, bytes, sizeof bytes);
    CloseRegistryKey(key);
}

std::string UIBookWnd::StripColorCodes(const std::string& line) {
    return UIWindow::StripColorCodesKeepEscape(line.c_str(), static_cast<int>(line.size()));
}

void UIBookWnd::LoadText(const std::string& raw) {
    std::string text;
    text.reserve(raw.size());
    for (const char c : raw)
        if (c != '\r') text += c;
    const bool header = !text.empty() && text[0] == '%';
    if (header) {
        // Reads two digits as one byte; digits beyond the end of the text count as 0, so a short
        // header is harmless: "%FF" gives 255, 0, 0.
        auto component = [&](size_t at) {
            const int hi = at < text.size() ? HexDigit(text[at]) : 0;
            const int lo = at + 1 < text.size() ? HexDigit(text[at + 1]) : 0;
            return hi * 16 + lo;
        };
        pageRed = component(1);
        pageGreen = component(3);
        pageBlue = component(5);
    } else {
        const uint32_t chip = GetColorChipGdi(2, 2, 0xFFFFFF);
        pageRed = static_cast<int32_t>(chip & 0xFF);
        pageGreen = static_cast<int32_t>((chip >> 8) & 0xFF);
        pageBlue = static_cast<int32_t>((chip >> 16) & 0xFF);
    }
    if (viewer) viewer->background = PageColourGdi() | 0xFF000000;
    lines.clear();
    // Without a viewer the width OnCreate would have given it is used, so lines break at the same
    // places.
    const int wrap = std::max((viewer ? viewer->width : width - 60) - 10, 1);
    WrapColorTextToLines(text.c_str(), lines, wrap, 0, 12, 0);
    // The header was wrapped along with the rest, so its line is taken out before the lines are
    // counted.
    if (header && !lines.empty()) lines.erase(lines.begin());
    lineCount = static_cast<int32_t>(lines.size());
    // Rounds up: 38 lines make 2 pages and 39 make 3. An empty text makes 0 pages, which the page
    // arithmetic elsewhere has to allow for.
    pageCount = (lineCount + kLinesPerPage - 1) / kLinesPerPage;
}

int UIBookWnd::ResolvePage(int requested) const {
    // The bookmark goes through the range check as well, since the file may have become shorter
    // than the page it names.
    int p = requested == 0 ? ReadBookmark(bookName) : requested;
    if (p > pageCount || p < 1) p = 1;
    return p;
}

void UIBookWnd::Open(const char* idText, intptr_t mode, int requestedPage) {
    if (!idText) return;
    // Only the number reaches the file name, whatever text came with it.
    char* end = nullptr;
    const long id = std::strtol(idText, &end, 10);
    // Text without a leading number is refused, while "501abc" passes as 501.
    if (end == idText || id < 0 || id > INT32_MAX) return;
    const std::string idDigits = std::to_string(id);
    const char* itemName = GetItemTableEntry(static_cast<int32_t>(id))->identifiedName;
    const std::string name = tal::CutToBytes(itemName ? itemName : "", kBookNameBytes - 1);
    int p = requestedPage;
    // The same book is already loaded. Asking to read it while it is on show changes nothing;
    // otherwise the page last shown wins over the requested one, and the file is loaded afresh.
    if (name == bookName && !lines.empty()) {
        if (!readAloud && mode == kReadMode) return;
        p = page;
    }
    CFile file;
    // A book that cannot be read leaves the window as it was, name and all.
    if (!file.Open(BookFileName(idDigits), 0)) return;
    // Must be set before a page is chosen, because ResolvePage looks the bookmark up under this
    // name.
    bookName = name;
    LoadText(std::string(reinterpret_cast<const char*>(file.Data()), file.Size()));
    if (mode == kReadMode)
        ShowPage(p);
    else
        SwitchReadAloud(p);
}

void UIBookWnd::ShowPage(int requested) {
    // Showing a page always ends reading aloud: the flag is cleared, the window comes back and the
    // balloon goes.
    readAloud = false;
    SetShow(1);
    RemoveBalloon();
    page = ResolvePage(requested);
    if (viewer) {
        viewer->ClearStrings();
        const std::string tag = ActiveLanguage().GetCharsetTag(true);
        for (int i = 0; i < kLinesPerPage; ++i) {
            // Page 2 starts at index 19 and ends at 37; the check below stops early on a last page
            // that is not full.
            const int at = (page - 1) * kLinesPerPage + i;
            if (at >= lineCount) break;
            const std::string shown = tag + lines[static_cast<size_t>(at)];
            viewer->SendMsg(nullptr, UITextViewer::kMsgAddText, reinterpret_cast<intptr_t>(shown.c_str()), 100);
        }
    }
    Invalidate();
    UIWindowMgr::GetInstance().BringToTop(this);
}

void UIBookWnd::SwitchReadAloud(int requested) {
    // A toggle: a second request while reading is on ends it and closes the window.
    readAloud = !readAloud;
    SetShow(0);
    if (!readAloud) return CloseBook();
    // Setting the time back by a whole interval lets OnProcess speak the first line almost at once
    // instead of after four seconds.
    readTime = tal::platform::TimeGetTime() - kReadAloudMs;
    if (readTime == 0) readTime = 1;  // 0 means stopped
    const int p = ResolvePage(requested);
    readLine = (p - 1) * kLinesPerPage;
    // With a page from ResolvePage this is reached only for an empty book.
    if (readLine >= lineCount) readLine = 0;
}

void UIBookWnd::OnProcess() {
    if (!readAloud || readTime == 0) return;
    const uint32_t now = tal::platform::TimeGetTime();
    // Unsigned subtraction keeps the interval right when the millisecond clock wraps round to 0.
    if (now - readTime <= kReadAloudMs) return;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Blank lines (a colour code may open them) are passed over while another line follows.
    auto blank = [this](int at) {
        const std::string plain = StripColorCodes(lines[static_cast<size_t>(at)]);
        return plain.empty() || plain == " ";
    };
    while (readLine < lineCount && readLine + 1 < lineCount && blank(readLine)) ++readLine;
    // Reached one interval after the last line was spoken, so that line stays up for its full
    // time. The skipping above stops at the last line, which is therefore spoken even when blank.
    if (readLine >= lineCount) {
        readTime = 0;
        RemoveBalloon();
        windows.DeleteWindow(kWindowId);
        return;
    }
    const std::string spoken = StripColorCodes(lines[static_cast<size_t>(readLine)]);
    windows.SendMsg(3);
    windows.SendMsg(1, spoken, kReadAloudColour);
    // The balloon is reused from line to line and made anew only when the handle no longer yields
    // one.
    auto* shown = dynamic_cast<UITransBalloonText*>(balloon.Get());
    if (!shown) {
        shown = new UITransBalloonText;
        shown->Create(8, 8);
        windows.AddWindow(shown);
        balloon = UIWindowHandle(shown);
    }
    shown->SetText(spoken, static_cast<int>(kBalloonWrap));
    // Centred on the screen: at a width of 1024 this is 192 + 320 = 512, less half the balloon.
    // The width is read after SetText, so it is the one that goes with the new line.
    shown->Move((windows.GetScreenWidth() - 640) / 2 + 320 - shown->width / 2, kBalloonY);
    shown->textColour = kReadAloudColour;
    shown->secondColour = 0;
    ++readLine;
    readTime = now;
}

void UIBookWnd::RemoveBalloon() {
    if (UIWindow* shown = balloon.Get()) UIWindowMgr::GetInstance().RemoveWindow(shown);
    balloon = UIWindowHandle();
}

// Closes without saving a bookmark; only the window's own close button saves one first.
void UIBookWnd::CloseBook() {
    RemoveBalloon();
    UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
}

int UIBookWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t) {
    switch (msg) {
        case kMsgOpen: Open(reinterpret_cast<const char*>(a), b, static_cast<int>(c)); return 0;
        case kMsgShowPage: ShowPage(static_cast<int>(a)); return 0;
        case kMsgReadAloud: SwitchReadAloud(static_cast<int>(a)); return 0;
        // The arrow keys are passed on as presses of the page buttons, so both obey the same
        // limits.
        case kMsgLeftKey: return SendMsg(sender, 6, kPrevPageId);
        case kMsgRightKey: return SendMsg(sender, 6, kNextPageId);
        case kMsgClose: CloseBook(); return 0;
        case 6:
            switch (a) {
                case kPrevPageId:
                    // The lower bound matters: ShowPage takes 0 as a request for the bookmark, so
                    // going back from page 1 would jump there. Page turns are ignored while
                    // reading aloud.
                    if (!readAloud) ShowPage(std::max(page - 1, 1));
                    return 0;
                case kNextPageId:
                    // On the last page this shows the same page again. The outer bound covers an
                    // empty book, whose pageCount of 0 would otherwise ask for the bookmark.
                    if (!readAloud) ShowPage(std::max(std::min(page + 1, pageCount), 1));
                    return 0;
                case kBookmarkId: SaveBookmark(); return 0;
                case kCloseId:
                    SaveBookmark();
                    UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
                    return 0;
                default: return 0;
            }
        default: return 0;
    }
}
