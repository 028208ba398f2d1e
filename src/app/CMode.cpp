/*
 * Supplies what modes share: notices, the cursor, balloon texts, fades and screenshots. A mode
 * draws its scene and ends with FinishFrame, which adds the fade-in box and the cursor, draws,
 * takes a requested screenshot and flips. SendMsg only notes a screenshot request, and FinishFrame
 * carries it out later. Both fades measure from the same start time, kept in this file and not in
 * the mode. The service code page is global as well, and a listener hears of its changes.
 */
#include "app/CMode.h"

#include "3dlib/CDisplayDevice.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/ModeDrawing.h"
#include "3dlib/ScreenOverlays.h"
#include "3dlib/ScreenQuads.h"
#include "3dlib/Screenshot.h"
#include "3dlib/renderer/CRenderer.h"
#include "app/BalloonHost.h"
#include "app/CModeMgr.h"
#include "app/CMouse.h"
#include "app/ClientInfo.h"
#include "app/MainWindow.h"
#include "app/CSoundMgr.h"
#include "app/ShellHost.h"
#include "foundation/Log.h"
#include "foundation/MessageFormat.h"
#include "foundation/UserNotice.h"
#include "gamestate/CGameState.h"
#include "platform/Clock.h"
#include "platform/LocalTime.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "platform/Thread.h"
#include "resource/CActRes.h"
#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprRes.h"
#include "script/ItemTableText.h"
#include "script/ServiceText.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>

namespace {

// Atomic, so that other threads can read it while it is being set.
std::atomic<int> g_serviceCodePage{949};
uint32_t g_fadeStart = 0;
int g_screenShotCounter = 0;  // never reset while the program runs

constexpr size_t kBalloonTextBytes = 1023;  // the text buffer less its terminator
constexpr int kBalloonWrapBytes = 35;
constexpr uint32_t kBalloonBoxColour = 0x88000000;
constexpr uint32_t kBalloonLifeMs = 100;

// The balloon's copy of a text: up to its first NUL, at most
// kBalloonTextBytes, never ending in half a double-byte character, with
// every "_" a blank.
std::string BalloonCopy(std::string_view text) {
    size_t end = 0;
    while (end < text.size() && text[end] != '\0') {
        // A byte from 0x80 up counts as the first half of a pair. After 1022 bytes a pair would
        // reach 1024, over the limit of 1023, so the copy ends at 1022.
        size_t step = static_cast<unsigned char>(text[end]) >= 0x80 ? 2 : 1;
        if (end + step > text.size()) step = text.size() - end;
        if (end + step > kBalloonTextBytes) break;
        end += step;
    }
    std::string copy(text.substr(0, end));
    UnderscoreToBlank(copy.data());
    return copy;
}

// The notices reported without a box: each distinct one once, and no more
// distinct ones than this, so that a failure repeated with changing words
// cannot flood the chat or the log.
constexpr size_t kMaxReportedNotices = 256;
constexpr size_t kNoticeTextBytes = 499;
constexpr uint32_t kNoticeChatColour = 0x0000FF;  // red, as a COLORREF

// Guards both the set and the flag below it.
std::mutex g_reportedLock;
std::set<std::string> g_reported;
bool g_reportedFull = false;

void ReportWithoutBox(const std::string& caption, const std::string& text) {
    std::string line = "[" + caption + "] " + text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // Inner line breaks become blanks, so a notice takes one line in the log and the chat.
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    // Cut before the lookup, so notices that differ only beyond this length count as the same.
    tal::CutText(line, kNoticeTextBytes);
    {
        std::lock_guard lock(g_reportedLock);
        if (g_reported.count(line)) return;
        if (g_reported.size() >= kMaxReportedNotices) {
            // The flag lets this line through once; later new notices are dropped without a word.
            if (!g_reportedFull) tal::LogLine("too many different errors: the later ones are not reported");
            g_reportedFull = true;
            return;
        }
        g_reported.insert(line);
    }
    // Runs after the lock is released. Of two threads with the same notice, only the one that
    // inserted it gets here.
    tal::LogLine(line);
    tal::ChatLine(line, kNoticeChatColour);
}

// Swaps red and blue and drops the top byte: 0x112233 becomes 0x332211.
uint32_t RgbToBgr(uint32_t rgb) { return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF); }

}  // namespace

// Members are initialised in the order of their declaration, so m_balloonTime must stay declared
// before m_cursorStart, which copies it.
CMode::CMode() : m_balloonTime(tal::platform::TimeGetTime()), m_cursorStart(m_balloonTime) {}

// Keeps a balloon from outliving the mode that holds its handle.
CMode::~CMode() { HideBalloonText(); }

int CMode::SendMsg(int msg, intptr_t a1, intptr_t, intptr_t, intptr_t) {
    switch (msg) {
    case 2:
        // Comes before the mode is stopped and the manager told to quit, since it asks for the
        // type of the current mode.
        tal::GetShellHost().SaveLinkedDataOnQuit(GetModeMgr().GetCurrentType() == 1);
        m_isRunning = 0;
        GetModeMgr().Quit();
        break;
    case 68:
        m_screenshotRequested = 1;
        // The argument is a pointer to a C string passed as an integer; 0 keeps the prefix already
        // set.
        if (a1) m_screenshotPrefix = reinterpret_cast<const char*>(a1);
        break;
    default:
        break;
    }
    return 0;
}

int CMode::ErrorMsg(const std::string& text, int type) { return NoticeBox("Error", text, type); }

// While a mode is running, a notice with only an OK button goes to the log and chat and returns
// IDOK at once, so callers must not count on the player having read it. Only the low four bits of
// the type name the buttons; icon flags do not matter.
int CMode::NoticeBox(const std::string& given, const std::string& text, int type) {
    const std::string caption = ShownCaption(given);
    // Before the first mode and after the last nothing else would show it,
    // and a question needs its answer: those stay boxes.
    if (GetModeMgr().GetCurMode() && (type & 0xF) == tal::platform::MB_OK) {
        ReportWithoutBox(caption, text);
        return tal::platform::IDOK;
    }
    CDisplayDevice::GetInstance().ShowGdiSurface();
    return tal::platform::ShowMessageBox(tal::platform::ToUtf8(ServiceCodePage(), caption),
                                         tal::platform::ToUtf8(ServiceCodePage(), text), type);
}

int CMode::ErrorNumberMsg(int value) {
    // The longest value, -2147483648, needs 13 bytes with its line feed and terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d\n", value);
    return ErrorMsg(text, tal::platform::MB_OK);
}

void CMode::DrawTexturedQuad(const tal::platform::gpu::Rect& rect, int angle, float rhw, uint32_t colour,
                             CTexture* texture, float u0, float v0, float u1, float v1) {
    tal::DrawTexturedQuad(rect, angle, rhw, colour, texture, u0, v0, u1, v1);
}

void CMode::DrawActSprite(int x, int y, const CActRes* act, const CSprRes* spr, int action, int frame, float scale,
                          float angle, uint32_t colour, uint32_t flags) {
    tal::DrawActSprite(x, y, act, spr, action, frame, scale, angle, colour, flags);
}

void CMode::DrawShortcutModeIcon() {
    const ShortcutKeyMode& mode = GetGameState().m_shortcutKeyMode;
    if (!mode.on || mode.suspended || !g_renderer) return;
    // A picture among the interface folder's items, named in the service's code page.
    static const char kIcon[] =
        "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xB9\xDF\xB9\xB6.bmp";
    const int h = g_renderer->height;
    // A square of 23 pixels near the bottom edge: at a height of 480 it spans 456 to 479.
    DrawTexturedQuad({113, h - 24, 136, h - 1}, 0, 0.0999f, 0xEEFFFFFF, CTexMgr::GetInstance().GetTexture(kIcon, 0, 0),
                     0.0f, 0.0f, 1.0f, 1.0f);
}

void CMode::SetCursorType(int type) {
    // Callers may set the same type every frame; without this test the animation would start over
    // each time.
    if (type == m_cursorType) return;
    m_cursorType = type;
    m_cursorFrame = 0;
    m_cursorStart = tal::platform::TimeGetTime();
    tal::GetShellHost().SendWindowMgrMsg(15, type);
}

int CMode::CursorFrame(int type, uint32_t elapsedMs, int motions) {
    // Guards the divisions below against a missing or empty action.
    if (motions < 1) motions = 1;
    int divisor = 4;
    switch (type) {
    case 5: divisor = 20; break;
    case 7: divisor = 10; break;
    case 9: divisor = 1; break;
    case 10: divisor = 6; break;
    case 11: divisor = 3; break;
    case 13: divisor = 2; break;
    default: break;
    }
    // A motion lasts 24 ms times the divisor, so 96 ms by default. After 1000 ms that gives 1000 /
    // 24 = 41, and 41 / 4 = 10 steps; with 7 motions, a looping type shows motion 10 % 7 = 3.
    const uint32_t steps = elapsedMs / 24 / static_cast<uint32_t>(divisor);
    const bool playsOnce = type == 1 || type == 2 || type == 9;
    // These types stop on their last motion after one run: 10 steps over 7 motions stay at 6.
    if (playsOnce && steps / static_cast<uint32_t>(motions) >= 1) return motions - 1;
    return static_cast<int>(steps % static_cast<uint32_t>(motions));
}

void CMode::DrawCursor() {
    CResMgr& resources = CResMgr::GetInstance();
    auto* act = dynamic_cast<CActRes*>(resources.Get("cursors.act"));
    auto* spr = dynamic_cast<CSprRes*>(resources.Get("cursors.spr"));
    const uint32_t now = tal::platform::TimeGetTime();
    const int motions = act ? act->GetMotionCount(m_cursorType) : 1;
    // Types 2 and 9 animate only while the left button is down.
    if ((m_cursorType == 2 || m_cursorType == 9) && GetMouse().GetLBtn() == CMouse::kNone) {
        // Moved forward on each frame while the button is up, so that a press starts the animation
        // at motion 0 and not somewhere in the middle.
        m_cursorStart = now;
        m_cursorFrame = 0;
    } else {
        m_cursorFrame = CursorFrame(m_cursorType, now - m_cursorStart, motions);
    }
    tal::GetShellHost().SendWindowMgrMsg(16, m_cursorFrame);
    // The window manager hears of the frame even when the pictures are missing; only the drawing
    // is skipped.
    if (!act || !spr) return;
    const CMouse& mouse = GetMouse();
    DrawActSprite(static_cast<int>(mouse.GetXPos() + m_cursorOffsetX), static_cast<int>(mouse.GetYPos() + m_cursorOffsetY),
                  act, spr, m_cursorType, m_cursorFrame, 1.0f, 0.0f, 0xFAFFFFFF, 0x201);
}

// Returns 1 when the balloon is shown, 0 for an empty text or when none could be made. Each call
// renews the balloon's time, so a caller keeps it up by calling again within kBalloonLifeMs.
int CMode::ShowBalloonText(std::string_view text, int x, int y, uint32_t rgb, char flag) {
    if (text.empty() || text.front() == '\0') return 0;
    tal::BalloonLook look;
    look.text = BalloonCopy(text);
    m_balloonTime = tal::platform::TimeGetTime();
    tal::BalloonHost& host = tal::GetBalloonHost();
    // The window manager may have dropped it with every other window.
    if (m_balloonWnd && !host.IsBalloonShown(m_balloonWnd)) m_balloonWnd = 0;
    if (m_balloonWnd) {
        host.BringToTop(m_balloonWnd);
    } else {
        m_balloonWnd = host.MakeBalloon();
        if (!m_balloonWnd) return 0;
    }
    look.wrapBytes = kBalloonWrapBytes;
    look.textColour = RgbToBgr(rgb);
    look.boxColour = kBalloonBoxColour;
    look.codedText = static_cast<uint8_t>(flag);
    int w = 0, h = 0, screenW = 0, screenH = 0;
    // Filled before it is placed, because filling reports the width and height that the clamp
    // needs.
    host.FillBalloon(m_balloonWnd, look, w, h);
    host.GetScreenSize(screenW, screenH);
    ClampBalloon(x, y, w, h, screenW, screenH);
    host.MoveBalloon(m_balloonWnd, x, y);
    return 1;
}

void CMode::HideBalloonText() {
    if (!m_balloonWnd) return;
    tal::GetBalloonHost().RemoveBalloon(m_balloonWnd);
    m_balloonWnd = 0;
    m_balloonTime = tal::platform::TimeGetTime();
}

void CMode::ExpireBalloonText() {
    // The unsigned difference stays right when the millisecond clock wraps: from 0xFFFFFFF0 to
    // 0x10 is 32 ms.
    if (!m_balloonWnd || tal::platform::TimeGetTime() - m_balloonTime < kBalloonLifeMs) return;
    tal::GetBalloonHost().RemoveBalloon(m_balloonWnd);
    m_balloonWnd = 0;
}

// Lets the box stand out by up to 3 pixels. On a screen 800 wide, a box of 100 at x = 780 moves to
// 703; one of 900 gets -97, so its left part is lost.
void CMode::ClampBalloon(int& x, int& y, int w, int h, int screenW, int screenH) {
    // The right and bottom edges win over the left and top ones.
    x = std::min(std::max(x, -3), screenW - w + 3);
    y = std::min(std::max(y, -3), screenH - h + 3);
}

void CMode::FinishFrame() {
    if (!g_renderer) return;
    FadeIn();
    DrawCursor();
    // The screenshot is taken between drawing and flipping, so it holds the frame about to be
    // shown. If the scene is not drawn, a request stays pending for a later frame.
    if (g_renderer->DrawScene()) {
        TakeScreenShot();
        g_renderer->Flip(true);
    }
}

void CMode::FadeIn() {
    const uint32_t now = tal::platform::TimeGetTime();
    // The clock starts with the first frame drawn after the request, so time spent loading before
    // it does not use up the fade.
    if (m_fadeInPending) {
        g_fadeStart = now;
        if (CSoundMgr* sound = CSoundMgr::GetInstance()) sound->FadeInBgm();
        m_fadeInPending = 0;
    }
    const int alpha = FadeInAlpha(now - g_fadeStart);
    if (alpha > 0 && g_renderer) DrawScreenBox(0, 0, g_renderer->width, g_renderer->height, static_cast<uint32_t>(alpha) << 24);
}

std::string CMode::ScreenShotCaption(int serviceType, uint32_t accountId, int year, int month, int day, int weekday,
                                     int hour, int minute, int second) {
    static const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
    char text[160];
    // The double remainder keeps the index within 0..6 for negative weekdays too: -1 gives 6,
    // Saturday.
    std::snprintf(text, sizeof text, "%d/%02d/%02d/%s  %02d: %02d: %02d", year, month, day,
                  kDays[((weekday % 7) + 7) % 7], hour, minute, second);
    // Other services get the date and time alone. For type 0 the account letters belong to the
    // caption, and without an account it is empty.
    if (serviceType != 0) return text;
    if (accountId == 0) return {};
    // The account id's digits, one letter each.
    static const char kLetters[] = "KTVLMNPRSW";
    // At most nine digits remain, and each picks the letter at its position: 1203 becomes "TVKL".
    std::string digits = std::to_string(accountId % 1000000000u), letters;
    for (char d : digits) letters += kLetters[d - '0'];
    return std::string(text) + "     " + letters;
}

void CMode::TakeScreenShot() {
    if (!m_screenshotRequested || !g_renderer) return;
    tal::platform::LocalFields now;
    const int64_t time = tal::platform::TimeNow();
    tal::platform::ToLocalFields(time, now);
    const int weekday = static_cast<int>(((time / 86400) + 4) % 7);  // 1970-01-01 was a Thursday
    const std::string caption = ScreenShotCaption(GetClientInfo().serviceType, GetGameState().m_identity.accountId,
                                                  now.year, now.month, now.day, weekday, now.hour, now.minute,
                                                  now.second);
    const int h = g_renderer->height;
    // Four black copies, one pixel to the right, left, below and above, outline the white text
    // drawn last.
    TextOutOnScreen(5, h - 16, caption.c_str(), 0);
    TextOutOnScreen(3, h - 16, caption.c_str(), 0);
    TextOutOnScreen(4, h - 15, caption.c_str(), 0);
    TextOutOnScreen(4, h - 17, caption.c_str(), 0);
    TextOutOnScreen(4, h - 16, caption.c_str(), 0xFFFFFF);
    // Cleared before the steps that can fail, so a missing folder or path does not repeat the
    // attempt on every frame.
    m_screenshotRequested = 0;
    const std::string folder = tal::ScreenShotFolder(GetStartDirectory());
    if (folder.empty()) return;
    const std::string path =
        tal::NextScreenShotPath(folder, m_screenshotPrefix, GetGameState().m_serverName, g_screenShotCounter);
    if (path.empty()) return;
    const auto* stamp = dynamic_cast<const CBitmapRes*>(CResMgr::GetInstance().Get("scr_logo.bmp"));
    if (g_renderer->SaveScreenJpeg(path.c_str(), stamp)) tal::ChatLine(path + " is Saved.", 0x00FF00);
    m_screenshotPrefix.clear();
}

// Blocks for about a quarter of a second and pumps no window messages meanwhile. Without a
// renderer only the music fades.
void CMode::FadeOut(int /*withLogo: the logo comes with the game mode's bitmaps*/) {
    if (CSoundMgr* sound = CSoundMgr::GetInstance()) sound->FadeOutBgm();
    g_fadeStart = tal::platform::TimeGetTime();
    if (!g_renderer) return;
    // The elapsed milliseconds serve directly as the box's opacity: 100 ms gives 0x64000000.
    // Staying below 255 keeps the value within the top byte.
    for (uint32_t elapsed = 0; elapsed < 255; elapsed = tal::platform::TimeGetTime() - g_fadeStart) {
        g_renderer->ClearBackground(true);
        DrawScreenBox(0, 0, g_renderer->width, g_renderer->height, elapsed << 24);
        if (g_renderer->DrawScene()) g_renderer->Flip(true);
        tal::platform::Sleep(1);
    }
}

int CharsetToCodePage(int charset) { return tal::platform::CharsetToCodePage(charset); }

namespace {
void (*g_codePageListener)(int) = nullptr;
}

int ServiceCodePage() { return g_serviceCodePage; }
void SetServiceCodePage(int codePage) {
    // Stored before the listener is called, so a listener that asks for the code page gets the new
    // one. It is told even if the value did not change.
    g_serviceCodePage = codePage;
    if (g_codePageListener) g_codePageListener(codePage);
}
// Holds one listener: a new one replaces the old, and null turns the calls off. Setting it does
// not report the current code page.
void SetServiceCodePageListener(void (*listener)(int codePage)) { g_codePageListener = listener; }
