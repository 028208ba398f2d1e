#pragma once
// The message boxes the window manager runs modally or opens modeless: a
// caption, a block of text, up to two buttons by kind, an optional picture
// left of the text and an optional countdown that answers by itself; and the
// auto-return box with its bar. Their controls come from the control kit;
// without one (framework-only runs) the box draws its text itself and makes
// plain push buttons.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIMessageBox : public UIFrameWnd {
public:
    // The answers a caller sees.
    static constexpr int kAnswerOk = 169;      // one-button kinds 0 and 5; the program quits
    static constexpr int kAnswerCancel = 170;  // kind 4, Enter on kinds 1, 3, 4, a box already open
    static constexpr int kAnswerYes = 172;     // kind 2's OK; a countdown that runs out
    static constexpr int kAnswerNo = 173;      // kind 2's Cancel; Escape; all windows removed
    static constexpr int kLinkId = 411;
    // Older names the callers use.
    static constexpr int kOkId = kAnswerYes;
    static constexpr int kCancelId = kAnswerNo;
    static constexpr int kCloseId = kAnswerOk;
    static constexpr int kLinkMessage = 3445;
    // Line widths of the text: the first fill takes width / 7.5, later ones 38.
    static constexpr int kRefillLineWidth = 38;

    UIMessageBox() = default;

    void Build(const std::string& text, int kind, int enterIsOk, int countdownMs, const std::string& caption, int w,
               int h, int modal, const char* bitmapName);
    // The older entry: Build without a picture.
    void Init(const std::string& text, int kind, int enterIsOk, int countdownMs, const std::string& caption, int w,
              int h, uint8_t modal, UIWindow*) {
        Build(text, kind, enterIsOk, countdownMs, caption, w, h, modal, nullptr);
    }
    void OnDestroy() override {}
    void OnProcess() override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // What the box shows now (after a countdown step or message 57).
    const std::string& Text() const { return shownText_; }
    const std::string& DisplayedText() const { return displayedText_; }
    const std::string& Template() const { return template_; }
    const std::string& Caption() const { return caption_; }
    bool KeepsText() const { return keepText_; }
    int Kind() const { return kind_; }
    int Modal() const { return modal_; }
    bool CountdownOn() const { return countdownOn_ != 0; }
    int SecondsLeft() const { return secondsLeft_; }
    // The lines the text area shows, each cut as the area cut it.
    std::vector<std::string> Lines() const;
    // The button of an id, for the input tests; null when the box has none.
    UIWindow* Button(int id) const;
    UIWindow* TextArea() const { return viewer_; }
    UIWindow* Picture() const { return picture_; }

    // Helpers shared with the small state boxes of the same look.
    // A button of "<folder>name.bmp", "_a" (hover) and "_b" (pressed), sized
    // to its largest picture, placed, numbered and made a child.
    static UIWindow* AddBoxButton(UIWindow& parent, const char* name, int x, int y, int id);
    // The box's text area at (x, y), w x h, in the colour chip's (2, 2) colour.
    static UIWindow* AddBoxText(UIWindow& parent, int x, int y, int w, int h);
    static void SetBoxText(UIWindow* area, const std::string& text, int lineWidth);
    // "win_msgbox.bmp" at (0, 0) over the colour key.
    static void DrawBoxBackground(UIWindow& window);
    // The template with its one integer conversion replaced by the number;
    // "%%" reads as "%", any other conversion stays as written. At most 511 bytes.
    static std::string FormatCountdown(const std::string& format, int number);

protected:
    // Shows a text in the area: the first fill with the box's own width, later
    // ones with 38.
    void ShowText(const std::string& text, int lineWidth);
    UIWindow* AddButton(const char* name, int x, int y, int id);

    UIWindow* viewer_ = nullptr;   // owned as a child
    UIWindow* picture_ = nullptr;  // owned as a child
    int countdownOn_ = 0;
    uint32_t startTime_ = 0;
    uint32_t endTime_ = 0;
    int secondsLeft_ = 0;
    std::string template_;
    std::string displayedText_;
    std::string shownText_;
    std::string caption_;
    int modal_ = 0;
    bool keepText_ = false;
    int kind_ = 0;
    int textLeft_ = 0;
};

// The modal box that answers by itself: fixed 280 x 120, a Cancel button, the
// seconds left in its text and a bar that fills as the time runs out.
class UIMessageBoxAutoreturn : public UIMessageBox {
public:
    void Build(const std::string& text, int countdownMs);
    void OnProcess() override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    UIWindow* Bar() const { return bar_; }
    float BarPercent() const;
    int TotalSeconds() const { return totalSeconds_; }

private:
    UIWindow* bar_ = nullptr;  // owned as a child
    int totalSeconds_ = 0;
    float fallbackPercent_ = 0;
};
