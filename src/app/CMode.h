#pragma once
// The mode base class: one mode runs at a time (login 0, game 1). Besides its
// eight virtual operations it carries what every mode uses: the animated
// cursor, the fades at a mode's start and end, the screenshot request, the
// floating balloon text and the error boxes. Main thread only.
#include "platform/GpuTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

class CActRes;
class CSprRes;
class CTexture;

class CMode {
public:
    CMode();
    // A balloon still up goes with its mode.
    virtual ~CMode();

    // The mode's frame loop; the base returns 0 at once.
    virtual int Run() { return 0; }
    virtual void Init(const char* /*name*/) {}
    virtual void Exit() {}
    virtual void OnUpdate() {}
    virtual void ForceUpdate(int) {}
    // 2 quits the program, 68 asks for a screenshot (a1: a new prefix text,
    // or null); the answer is always 0.
    virtual int SendMsg(int msg, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4);
    virtual void OnChangeState(int) {}

    // Shows a modal box with the caption "Error"; text in the service's code page.
    static int ErrorMsg(const std::string& text, int type);
    // The same under a caption of its own (both texts in the service's code
    // page). While a mode runs, a notice that asks nothing (MB_OK) opens no
    // box: a box would hold the frames and the keep-alive until it is
    // answered. It goes to the log and the chat instead, each distinct one
    // once, and the answer is IDOK.
    static int NoticeBox(const std::string& caption, const std::string& text, int type);
    static int ErrorNumberMsg(int value);

    // Screen quads and action sprites queued with the renderer
    // (3dlib/ModeDrawing.h): flags 0x201, rotation about the rectangle's
    // centre, depth from rhw.
    static void DrawTexturedQuad(const tal::platform::gpu::Rect& rect, int angle, float rhw, uint32_t colour,
                                 CTexture* texture, float u0, float v0, float u1, float v1);
    static void DrawActSprite(int x, int y, const CActRes* act, const CSprRes* spr, int action, int frame,
                              float scale, float angle, uint32_t colour, uint32_t flags);

    // The cursor: a new type restarts its animation at frame 0.
    void SetCursorType(int type);
    int GetCursorType() const { return m_cursorType; }
    int GetCursorFrame() const { return m_cursorFrame; }
    // The frame of the cursor animation `elapsedMs` after its start, for an
    // action of `motions` motions (at least 1) and the left button's state.
    static int CursorFrame(int type, uint32_t elapsedMs, int motions);
    // Once per drawn frame: steps the animation and queues the sprite.
    void DrawCursor();
    // The key-shortcut mode's mark in the bottom-left corner, while the mode
    // is on and not paused. No mode draws it at present.
    static void DrawShortcutModeIcon();

    // Once per drawn frame after the scene and windows, before presenting:
    // when asked for, stamps the caption, writes the next free
    // "<prefix>screen<server><NNN>.jpg" in "ScreenShot" and says so in chat.
    void TakeScreenShot();
    // The caption: date, weekday and time; for service type 0 followed by the
    // account id in letters (empty for account id 0).
    static std::string ScreenShotCaption(int serviceType, uint32_t accountId, int year, int month, int day,
                                         int weekday, int hour, int minute, int second);

    // The end of every mode's drawn frame: the fade-in, the cursor, then the
    // scene is drawn, the screenshot taken when asked for and the frame shown.
    void FinishFrame();

    // Fades: the fade-in runs over the first 255 ms after it was asked for.
    void RequestFadeIn() { m_fadeInPending = 1; }
    void FadeIn();
    // At a mode's end: the music fades out and the screen goes black over
    // 255 ms; this blocks the main thread meanwhile.
    void FadeOut(int withLogo);
    // Alpha of the black fade box `elapsedMs` into a fade-in (0: none).
    static int FadeInAlpha(uint32_t elapsedMs) { return elapsedMs < 255 ? static_cast<int>(255 - elapsedMs) : 0; }

    // The mode's one balloon, which controls show their tool tips in: the
    // text (each "_" a blank, at most 1,023 bytes) in lines of 35 bytes at a
    // screen point, kept on the screen; rgb is 0x00RRGGBB (-1 white) and flag
    // the balloon's coded-text flag. 1 when shown; 0 for an empty text or
    // when no balloon can be made. The balloon goes 100 ms after it was last
    // shown, so a caller that wants it to stay shows it every frame.
    int ShowBalloonText(std::string_view text, int x, int y, uint32_t rgb, char flag);
    void HideBalloonText();
    // Every frame, in both modes.
    void ExpireBalloonText();
    // Where a balloon of w x h asked for at (x, y) stands: at most 3 pixels
    // past each screen edge.
    static void ClampBalloon(int& x, int& y, int w, int h, int screenW, int screenH);

    int m_subState = 0;
    int m_subStateCount = 0;
    int m_nextSubState = -1;
    int m_fadeInPending = 0;
    int m_isRunning = 1;
    int m_isConnected = 1;
    int m_balloonWnd = 0;  // the balloon host's number of the window, 0 for none
    uint32_t m_balloonTime = 0;
    uint32_t m_cursorStart = 0;
    int m_screenshotRequested = 0;
    float m_cursorOffsetX = 0.0f;
    float m_cursorOffsetY = 0.0f;
    std::string m_screenshotPrefix;
    int m_cursorType = 0;
    int m_cursorFrame = 0;
};

// Windows character set to code page (the table is tal::platform::CharsetToCodePage).
int CharsetToCodePage(int charset);

// Code page of the service's texts (949 until the start-up configuration says otherwise).
int ServiceCodePage();
void SetServiceCodePage(int codePage);
// Told each code page set from now on (one listener; null: none): the web
// services convert their texts with it on their own threads.
void SetServiceCodePageListener(void (*listener)(int codePage));
