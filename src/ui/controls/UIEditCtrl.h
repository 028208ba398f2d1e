#pragma once
// The single-line text input and base of every edit control. While it has
// the keyboard focus its text lives in the language object's one input
// buffer, which takes the keys, characters, clipboard and composition; the
// control loads its text there on focus and copies text and selection back
// on every draw, every read and the focus loss.
#include "ui/framework/EditTextAccess.h"
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class UINaviLinkButton;

class UIEditCtrl : public UIWindow, public tal::ui::EditTextAccess {
public:
    static constexpr int kEditKind = 2;
    static constexpr int kMsgEnter = 0;
    static constexpr int kMsgItemLink = 98;
    static constexpr int kMsgNaviText = 153;
    static constexpr int kNaviButtonId = 423;

    UIEditCtrl();

    // 48..50
    virtual void SetText(const char* text);
    virtual void DrawText();
    virtual void LimitLength();

    bool CanGetFocus() override { return !disabled; }
    // The focused edit redraws every frame: the caret blinks and typed text shows.
    void OnProcess() override {
        if (HasFocus()) Invalidate();
    }
    void OnDraw() override;
    int OnSetFocus() override;
    int OnKillFocus() override;
    void OnLBtnDown(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0,
                intptr_t d = 0) override;
    int GetWindowKind() override { return kEditKind; }

    // Replay records: a masked edit's text is never written.
    std::string GetEditText() override { return GetText(); }
    bool IsMaskedEdit() override { return maskChar != 0; }
    void SetEditText(const char* text) override { SetText(text); }

    std::string GetText();
    int GetTextLength();
    std::string GetComposedText() const { return composedText; }
    void SetCaretPos(int position);
    void MoveCaretToEnd();
    void SelectAll();
    void SetBackColor(int r, int g, int b);
    void SetFrameColor(int r, int g, int b);
    void SetTextColor(int r, int g, int b, int32_t second);
    void SyncFromInput();
    bool HasFocus() const;

    int32_t anchor = 0;
    int32_t caret = 0;
    int32_t maskChar = 0;
    int32_t maxLength = 255;
    int32_t borderless = 1;
    int backRed = 255, backGreen = 255, backBlue = 255;
    int frameRed = 0, frameGreen = 0, frameBlue = 0;
    uint32_t textColour = 0;
    int32_t secondColour = -1;
    int32_t scrollOffset = 0;
    int32_t textY = 0;
    int32_t fixedStart = 0;
    std::string toolTip;
    uint8_t disabled = 0;
    std::string text;
    int32_t verticalOffset = 0;
    uint8_t keepText = 0;
    std::vector<UINaviLinkButton*> linkButtons;
    std::string composedText;

protected:
    // Replaces the text within the limit; a focused control loads it into the buffer, selected whole.
    void LoadText(const char* newText);
    void DrawSelectionBox(int bx, int boxWidth);
    void DrawShown(int tx, const std::string& shown);
    void LayoutNaviLinks();
    bool CheckNaviLink(UINaviLinkButton* button);
    void SetNaviText(const std::string& newText);
    std::string NaviCaption(const std::string& link);
    std::string NaviCaptionText(const std::string& link);
    void DropLinkButton(UINaviLinkButton* button);
    int Width(const std::string& s, size_t n) {
        return n == 0 ? 0 : GetTextWidth(s.c_str(), static_cast<int>(n), 0, 12, measureBold, false);
    }
    // The focused control's shown text (mask, or charset tag + text with the
    // composition) and its selection bounds in it.
    struct Shown {
        std::string text;
        int selStart = 0, selEnd = 0, composition = 0;
    };
    Shown FocusedShown();
    // Cuts the text to the limit on a character boundary; true when it was longer.
    bool CutToLimit();
    void PadToLimit();
    // Moves the open input-method windows under the given control-local x values.
    void PlaceImeWindows(int candidateX, int keystrokeX);
    // The caret does not blink in the chat line while chat typing is off.
    static bool CaretAllowed();
    static bool BlinkOn();
    bool measureBold = false;
};
