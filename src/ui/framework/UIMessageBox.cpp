/*
 * Shows message boxes with a text, buttons picked by a kind number and an optional countdown, and
 * a second form that adds a bar for the time gone. Build sets the fields and adds the child
 * controls; OnProcess then compares the clock with the end time and rewrites the text as the
 * seconds change. A pressed button comes back as message 6 in SendMsg and turns into a modal
 * result or the removal of the box. Controls come from the control kit; where it gives none, a
 * plain button and self-drawn text take their place, and a null viewer_ marks that case.
 */
#include "ui/framework/UIMessageBox.h"

#include "foundation/Log.h"
#include "platform/Clock.h"
#include "platform/OpenUrl.h"
#include "script/MsgStr.h"
#include "script/ServiceText.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIControlKit.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

constexpr int kBoxMsgNoBitmapLeft = 0;
constexpr int kBoxMsgTop = 22;
constexpr size_t kBoxMsgMaxFormatted = 511;
// Fallback looks, only without a control kit.
constexpr uint32_t kBoxMsgFallbackBody = 0x302820;
constexpr uint32_t kBoxMsgFallbackFace = 0x705C48;
constexpr uint32_t kBoxMsgFallbackFrame = 0xC8B4A0;
constexpr uint32_t kBoxMsgFallbackText = 0xFFFFFF;

// A plain push button for runs without the control kit: notifies its parent
// with message 6 and its id when released over itself.
class BoxMsgPlainButton : public UIWindow {
public:
    explicit BoxMsgPlainButton(const char* label) : label_(label) {}

    // The capture makes the release reach this button even when the mouse has left it, so OnLBtnUp
    // can tell a click from a drag away.
    void OnLBtnDown(int, int) override {
        UIWindowMgr::GetInstance().SetCapture(this);
        state = 2;
        Invalidate();
    }
    void OnLBtnUp(int px, int py) override {
        UIWindowMgr& mgr = UIWindowMgr::GetInstance();
        if (mgr.GetCapture() == this) mgr.ReleaseCapture();
        const bool inside = px >= 0 && py >= 0 && px < width && py < height;
        state = 0;
        Invalidate();
        // The notice goes last because the parent may answer it by removing the whole box. The
        // coordinates are relative to the button, so 0 is inside and width is already outside.
        if (inside && parent) parent->SendMsg(this, 6, windowId, 0, 0, 0);
    }
    void OnDraw() override {
        ClearDC(kColourKey);
        DrawRoundBox(0, 0, width, height, kBoxMsgFallbackFace);
        DrawRoundBoxFrame(0, 0, width, height, kBoxMsgFallbackFrame);
        DrawTextCentered(0, 2, label_.c_str(), width, 0, 12, kBoxMsgFallbackText, false);
    }

private:
    std::string label_;
};

// The countdown's whole seconds still to go, rounded up.
int BoxMsgSecondsUntil(uint32_t now, uint32_t end) { return static_cast<int>((end - now + 999) / 1000); }

}  // namespace

// Puts number in place of the first integer conversion, turns "%%" into "%" and copies the rest.
// With 5, "Wait %2d s, %d" becomes "Wait  5 s, %d", as the second conversion finds used already
// set.
std::string UIMessageBox::FormatCountdown(const std::string& format, int number) {
    std::string out;
    bool used = false;
    for (size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            out += format[i++];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // A conversion: flags, width, then the letter.
        size_t j = i + 1;
        while (j < format.size() && std::string_view("-+ 0#").find(format[j]) != std::string_view::npos) ++j;
        const size_t widthAt = j;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9') ++j;
        // The letter must follow the flags and width directly, so "%ld" or "%.2d" does not count
        // as an integer conversion and is copied as written.
        const bool integer = j < format.size() && (format[j] == 'd' || format[j] == 'i' || format[j] == 'u');
        if (integer && !used && j - widthAt <= 3) {
            // Flags and a width of up to three digits, as the text gives them.
            const std::string spec = format.substr(i, j - i) + 'd';
            // A width of at most three digits means at most 999 characters, which fits here with
            // the end mark. The spec ends in 'd' even where the text has 'u' or 'i', so it matches
            // the int argument.
            char digits[1024];
            std::snprintf(digits, sizeof digits, spec.c_str(), number);
            out += digits;
            used = true;
            i = j + 1;
            continue;
        }
        // Anything else is shown as written: the text is data, not a format to trust.
        out += format[i++];
    }
    // The limit counts bytes and holds only for text that passes through here; Build shows a text
    // without a countdown at full length.
    if (out.size() > kBoxMsgMaxFormatted) out.resize(kBoxMsgMaxFormatted);
    return out;
}

// The kit's button takes three pictures from one name: "btn_ok" gives btn_ok.bmp, btn_ok_a.bmp and
// btn_ok_b.bmp for slots 0, 1 and 2. Without a kit, or when it returns no button, the plain one is
// used.
UIWindow* UIMessageBox::AddBoxButton(UIWindow& parent, const char* name, int bx, int by, int id) {
    UIControlKit* kit = GetControlKit();
    UIWindow* button = nullptr;
    if (kit && (button = kit->NewBitmapButton())) {
        const std::string stem = std::string(TAL_UI_FOLDER) + name;
        kit->SetBitmap(button, 0, stem + ".bmp");
        kit->SetBitmap(button, 1, stem + "_a.bmp");
        kit->SetBitmap(button, 2, stem + "_b.bmp");
        int w = 0, h = 0;
        kit->GetBitmapSize(button, w, h);
        // The size is read after the pictures are set, and a reported 0 still gives a window of
        // one pixel.
        button->Create(std::max(w, 1), std::max(h, 1));
    } else {
        const std::string label(name);
        button = new BoxMsgPlainButton(label.ends_with("cancel") ? "Cancel" : "OK");
        button->Create(42, 20);  // the size of the usual button pictures
    }
    button->Move(bx, by);
    // This id is what the plain button sends as the first value of message 6, so it must be one of
    // the answers the parent's SendMsg knows.
    button->windowId = id;
    parent.AddChild(button);
    return button;
}

// Null means there is no text control. Callers store it as it is, and their OnDraw then draws the
// text itself.
UIWindow* UIMessageBox::AddBoxText(UIWindow& parent, int bx, int by, int w, int h) {
    UIControlKit* kit = GetControlKit();
    if (!kit) return nullptr;
    UIWindow* area = kit->NewTextViewer(std::max(w, 1), std::max(h, 1), 0xFF000000 | GetColorChipGdi(2, 2));
    if (!area) return nullptr;
    area->Move(bx, by);
    parent.AddChild(area);
    return area;
}

void UIMessageBox::SetBoxText(UIWindow* area, const std::string& text, int lineWidth) {
    if (UIControlKit* kit = GetControlKit(); kit && area) kit->SetViewerText(area, text, lineWidth);
}

void UIMessageBox::DrawBoxBackground(UIWindow& window) {
    window.ClearDC(UIWindow::kColourKey);
    if (CBitmapRes* back = tal::ui::GetUiBitmap(TAL_UI_FOLDER "win_msgbox.bmp")) window.DrawBitmap(0, 0, back, false);
}

UIWindow* UIMessageBox::AddButton(const char* name, int bx, int by, int id) {
    return AddBoxButton(*this, name, bx, by, id);
}

// The text is kept beside the viewer because OnDraw and Lines read shownText_ when there is no
// viewer; SetBoxText does nothing for a null area.
void UIMessageBox::ShowText(const std::string& text, int lineWidth) {
    shownText_ = text;
    SetBoxText(viewer_, text, lineWidth);
    Invalidate();
}

void UIMessageBox::Build(const std::string& text, int kind, int enterIsOk, int countdownMs, const std::string& caption,
                         int w, int h, int modal, const char* bitmapName) {
    caption_ = ShownCaption(caption);
    displayedText_ = text;
    // The raw text must be kept: once a number is filled in, displayedText_ has no conversion left
    // to fill for the next second.
    template_ = text;
    kind_ = kind;
    startTime_ = tal::platform::TimeGetTime();
    endTime_ = tal::platform::TimeGetTime() + static_cast<uint32_t>(countdownMs);
    // Seconds are rounded up: 4001 ms left gives (4001 + 999) / 1000 = 5, and 0 ms gives 0.
    secondsLeft_ = BoxMsgSecondsUntil(startTime_, endTime_);
    if (countdownMs != 0) {
        countdownOn_ = 1;
        displayedText_ = FormatCountdown(template_, secondsLeft_);
    } else {
        countdownOn_ = 0;
    }
    modal_ = modal;
    w = std::max(w, 1);
    h = std::max(h, 1);
    Create(w, h);
    const UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    // The offsets 185 and 180 count from a 640 by 480 area centred on the screen. At 1024 by 768
    // the box lands at 192 + 185 = 377 and 144 + 180 = 324.
    Move((mgr.m_screenWidth - 640) / 2 + 185, (mgr.m_screenHeight - 480) / 2 + 180);

    textLeft_ = kBoxMsgNoBitmapLeft;
    if (bitmapName && *bitmapName) {
        if (UIControlKit* kit = GetControlKit(); kit && (picture_ = kit->NewStaticBitmap(bitmapName))) {
            picture_->Move(10, kBoxMsgTop);
            AddChild(picture_);
            textLeft_ = 10 + picture_->width;
        }
    }
    // The text keeps 10 pixels free on both sides. In a 280-pixel box with a picture 60 wide,
    // textLeft_ is 70, so the text starts at 80, is 190 wide and ends at 270.
    viewer_ = AddBoxText(*this, textLeft_ + 10, kBoxMsgTop, w - textLeft_ - 20, h - 55);
    // 7.5 pixels a character: 37 for the usual 280-pixel box.
    ShowText(displayedText_, static_cast<int>(w / 7.5));

    // Kind 4 and unlisted kinds keep the default set here; kinds 0, 2 and 5 replace it in the
    // switch. Only kind 2 names a cancel control.
    defaultControlId = kind == 2 ? kAnswerNo : kAnswerCancel;
    cancelControlId = kNoId;
    switch (kind) {
    case 0:
        AddButton("btn_ok", w - 46, h - 24, kAnswerOk);
        defaultControlId = kAnswerOk;
        break;
    case 2:
        AddButton("btn_ok", w - 91, h - 24, kAnswerYes);
        AddButton("btn_cancel", w - 46, h - 24, kAnswerNo);
        defaultControlId = enterIsOk ? kAnswerYes : kAnswerNo;
        cancelControlId = kAnswerNo;
        break;
    case 4:
        AddButton("btn_cancel", w - 46, h - 24, kAnswerCancel);
        break;
    case 5: {
        AddButton("btn_ok", w - 46, h - 24, kAnswerOk);
        defaultControlId = kAnswerOk;
        if (UIControlKit* kit = GetControlKit()) {
            // The link exists only with a kit. SendMsg compares message 98 with this same kLinkId
            // before it opens the page.
            if (UIWindow* link = kit->NewLinkButton(MsgStr(kLinkMessage), 12, 0xF4934A, 0xFF7864)) {
                link->Move(14, 70);
                link->windowId = kLinkId;
                AddChild(link);
            }
        }
        break;
    }
    default:
        break;
    }
}

// With a viewer these are its own lines; otherwise the whole text comes back as a single entry,
// not wrapped.
std::vector<std::string> UIMessageBox::Lines() const {
    UIControlKit* kit = GetControlKit();
    if (kit && viewer_) return kit->GetViewerLines(viewer_);
    return {shownText_};
}

// The viewer and the picture are children too, so they are passed over in case their id equals the
// one asked for. An unknown id gives null.
UIWindow* UIMessageBox::Button(int id) const {
    for (UIWindow* child : children)
        if (child && child->windowId == id && child != viewer_ && child != picture_) return child;
    return nullptr;
}

void UIMessageBox::OnProcess() {
    if (!countdownOn_) return;
    const uint32_t now = tal::platform::TimeGetTime();
    // This test must come before the seconds are worked out, since the unsigned difference would
    // wrap to a huge number past the end. At the exact end tick the box still shows 0; one tick
    // later it answers yes.
    if (now > endTime_) {
        UIWindowMgr::GetInstance().SetModalResult(kAnswerYes);
        // Turning the countdown off makes the timed answer come once.
        countdownOn_ = 0;
        return;
    }
    const int seconds = BoxMsgSecondsUntil(now, endTime_);
    // The text is laid out again only when the whole second changes, not on every call.
    if (seconds == secondsLeft_) return;
    secondsLeft_ = seconds;
    displayedText_ = FormatCountdown(template_, secondsLeft_);
    ShowText(displayedText_, kRefillLineWidth);
}

void UIMessageBox::OnDraw() {
    ClearDC(kColourKey);
    if (viewer_) {
        const int top = DrawTitleBar(true, caption_.c_str(), 0);
        // A title bar that reports no height still leaves 17 pixels above the body.
        DrawBody(top > 0 ? top : 17, 0, "");
        return;
    }
    // Without the controls (and so without the skin's pictures) a plain
    // framed box that draws its text itself.
    DrawRoundBox(0, 0, width, height, kBoxMsgFallbackBody);
    DrawRoundBoxFrame(0, 0, width, height, kBoxMsgFallbackFrame);
    int ty = 10;
    if (!caption_.empty()) {
        DrawTextCentered(0, ty, caption_.c_str(), width, 0, 12, kBoxMsgFallbackFrame, true);
        ty += 18;
    }
    DrawTextCentered(0, ty, shownText_.c_str(), width, 0, 12, kBoxMsgFallbackText, false);
}

int UIMessageBox::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    switch (msg) {
    case 6:
        RecordWindowEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                          static_cast<int32_t>(d));
        // A modal box reports its answer and does not remove itself. Otherwise the box is removed
        // on ok, yes or no, and no member is read after that call.
        if (modal_) {
            mgr.SetModalResult(static_cast<int>(a));
        } else if (a == kAnswerOk || a == kAnswerYes || a == kAnswerNo) {
            mgr.RemoveWindow(this);
        }
        return 0;
    case 57:
        // This changes the shown text but not template_, so a running countdown writes its own
        // text over it at the next second.
        ShowText(a ? reinterpret_cast<const char*>(a) : "", kRefillLineWidth);
        return 0;
    case 67:
        // Nothing is redrawn here: the new template appears when OnProcess next sees the second
        // change. A null pointer gives an empty text.
        template_ = a ? reinterpret_cast<const char*>(a) : "";
        return 0;
    case 98:
        // The service's web site, from the message table: only ever opened as a web page.
        if (a == kLinkId && !tal::platform::OpenWebPage(MsgStr(kLinkMessage)))
            tal::LogLine("message box: the site link is no web address; nothing was opened");
        return 0;
    case 156:
        modal_ = static_cast<int>(a);
        return 0;
    case 157:
        keepText_ = a > 0;
        return 0;
    case 158:
        return keepText_ ? 1 : 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

// Does the whole setup itself without the base Build: a fixed 280 by 120 box, modal from the
// start, with cancel as its one button. A countdownMs of 0 leaves countdownOn_ as it was.
void UIMessageBoxAutoreturn::Build(const std::string& text, int countdownMs) {
    displayedText_ = text;
    template_ = text;
    kind_ = 4;
    startTime_ = tal::platform::TimeGetTime();
    endTime_ = tal::platform::TimeGetTime() + static_cast<uint32_t>(countdownMs);
    secondsLeft_ = BoxMsgSecondsUntil(startTime_, endTime_);
    if (countdownMs != 0) {
        countdownOn_ = 1;
        displayedText_ = FormatCountdown(template_, secondsLeft_);
    }
    // The full length is kept in whole seconds, rounded up, as the measure for the bar in
    // OnProcess.
    totalSeconds_ = secondsLeft_;
    modal_ = 1;
    Create(280, 120);
    const UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    Move((mgr.m_screenWidth - 640) / 2 + 185, (mgr.m_screenHeight - 480) / 2 + 180);
    viewer_ = AddBoxText(*this, 10, 22, 260, 48);
    ShowText(displayedText_, kRefillLineWidth);
    if (UIControlKit* kit = GetControlKit()) {
        if ((bar_ = kit->NewBarGraph(240, 15, GetColorChipGdi(18, 2), GetColorChipGdi(22, 2)))) {
            // At x 20 and 240 wide, the bar leaves 20 pixels on each side of the 280-pixel box.
            bar_->Move(20, height - 50);
            AddChild(bar_);
        }
    }
    // The same corner as in the base box: 280 - 46 = 234 and 120 - 24 = 96.
    AddButton("btn_cancel", 234, 96, kAnswerCancel);
    defaultControlId = kAnswerCancel;
}

float UIMessageBoxAutoreturn::BarPercent() const {
    UIControlKit* kit = GetControlKit();
    return kit && bar_ ? kit->GetBarRatio(bar_) : fallbackPercent_;
}

void UIMessageBoxAutoreturn::OnProcess() {
    if (!countdownOn_) return;
    UIMessageBox::OnProcess();
    // The base call may just have ended the countdown, so the flag is tested again. A total of 0
    // would divide by zero below.
    if (!countdownOn_ || totalSeconds_ <= 0) return;
    // The share of the time gone, as a whole percentage.
    const uint32_t total = static_cast<uint32_t>(totalSeconds_) * 1000u;
    const uint32_t now = tal::platform::TimeGetTime();
    // The total was rounded up, so it is at least the time left and the unsigned sum does not fall
    // below zero. With 10000 ms in all and 7500 left, it gives 2500 * 100 / 10000 = 25. The clock
    // is read anew here and may have passed the end, hence the cap at 100.
    const uint32_t percent = (now + total - endTime_) * 100u / total;
    fallbackPercent_ = static_cast<float>(std::min<uint32_t>(percent, 100));
    if (UIControlKit* kit = GetControlKit(); kit && bar_) kit->SetBarRatio(bar_, fallbackPercent_);
}

void UIMessageBoxAutoreturn::OnDraw() {
    DrawBoxBackground(*this);
    // With a viewer the text is its job; drawing it here as well would show it twice.
    if (!viewer_) DrawTextCentered(0, 30, shownText_.c_str(), width, 0, 12, 0x000000, false);
}

// Every answer becomes the modal result, whatever modal_ holds. Other messages go straight to
// UIFrameWnd, so the base box's handling of 57, 67, 98 and 156 to 158 does not apply here.
int UIMessageBoxAutoreturn::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 6) {
        UIWindowMgr::GetInstance().SetModalResult(static_cast<int>(a));
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
