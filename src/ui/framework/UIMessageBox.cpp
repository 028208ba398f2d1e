#include "ui/framework/UIMessageBox.h"

#include "platform/Clock.h"
#include "ui/framework/UIWindowMgr.h"

#include <cstdio>

namespace {

constexpr uint32_t kBody = 0x302820;      // GDI colours
constexpr uint32_t kFrame = 0xC8B4A0;
constexpr uint32_t kText = 0xFFFFFF;
constexpr uint32_t kButtonFace = 0x705C48;
constexpr uint32_t kButtonPressed = 0x40362A;
constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 20;

// A push button of the box: pressed with the left button, it notifies its
// parent with message 6 and its id when released over itself.
class BoxButton : public UIWindow {
public:
    BoxButton(int id, const char* label) : id_(id), label_(label) {}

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
        if (inside && parent) parent->SendMsg(this, 6, id_, 0, 0, 0);
    }
    void OnDraw() override {
        ClearDC(kColourKey);
        DrawRoundBox(0, 0, width, height, state == 2 ? kButtonPressed : kButtonFace);
        DrawRoundBoxFrame(0, 0, width, height, kFrame);
        DrawTextCentered(0, 3, label_, width, 0, 12, kText, false);
    }
    int Id() const { return id_; }

private:
    int id_;
    const char* label_;
};

}  // namespace

void UIMessageBox::Init(const std::string& text, int kind, int, int timeoutMs, const std::string& text2, int w,
                        int h, uint8_t modal, UIWindow*) {
    text_ = text;
    caption_ = text2;
    kind_ = kind;
    timeoutMs_ = timeoutMs;
    modal_ = modal;
    Create(w, h);
    const UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    const int buttons = kind == 0 ? 1 : 2;
    const int rowWidth = buttons * kButtonWidth + (buttons - 1) * 8;
    int bx = (w - rowWidth) / 2;
    const int by = h - kButtonHeight - 8;
    auto add = [&](int id, const char* label) {
        auto* button = new BoxButton(id, label);
        button->Create(kButtonWidth, kButtonHeight);
        button->Move(bx, by);
        AddChild(button);
        bx += kButtonWidth + 8;
    };
    add(kOkId, "OK");
    if (buttons == 2) add(kCancelId, "Cancel");
    defaultControlId = kOkId;
    cancelControlId = buttons == 2 ? kCancelId : kOkId;
    Move((mgr.m_screenWidth - 640) / 2 + 185, (mgr.m_screenHeight - 480) / 2 + 180);
}

UIWindow* UIMessageBox::Button(int id) const {
    for (UIWindow* child : children)
        if (auto* button = dynamic_cast<BoxButton*>(child); button && button->Id() == id) return child;
    return nullptr;
}

void UIMessageBox::OnDraw() {
    ClearDC(kColourKey);
    DrawRoundBox(0, 0, width, height, kBody);
    DrawRoundBoxFrame(0, 0, width, height, kFrame);
    int ty = 10;
    if (!caption_.empty()) {
        DrawTextCentered(0, ty, caption_.c_str(), width, 0, 12, kFrame, true);
        ty += 18;
    }
    DrawTextCentered(0, ty, text_.c_str(), width, 0, 12, kText, false);
}

void UIMessageBox::OnButton(int id) {
    if (modal_) {
        UIWindowMgr::GetInstance().SetModalResult(id);
        return;
    }
    if (id == kCloseId || id == kOkId || id == kCancelId) UIWindowMgr::GetInstance().RemoveWindow(this);
}

int UIMessageBox::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case 6:
        OnButton(static_cast<int>(a));
        return 0;
    case 57:
        text_ = a ? reinterpret_cast<const char*>(a) : "";
        Invalidate();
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

void UIMessageBoxAutoreturn::Setup(const std::string& text, int timeMs) {
    Init(text, 0, 0, timeMs, {}, 280, 120, 1, nullptr);
    start_ = tal::platform::TimeGetTime();
}

void UIMessageBoxAutoreturn::OnProcess() {
    if (timeoutMs_ <= 0) return;
    const uint32_t elapsed = tal::platform::TimeGetTime() - start_;
    if (elapsed >= static_cast<uint32_t>(timeoutMs_)) {
        UIWindowMgr::GetInstance().SetModalResult(kOkId);
        return;
    }
    const int seconds = static_cast<int>((static_cast<uint32_t>(timeoutMs_) - elapsed + 999) / 1000);
    if (seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        Invalidate();
    }
}

void UIMessageBoxAutoreturn::OnDraw() {
    if (timeoutMs_ <= 0) {
        UIMessageBox::OnDraw();
        return;
    }
    // The text is the game's own format with one number: the seconds left.
    const std::string format = text_;
    char line[512];
    std::snprintf(line, sizeof line, "%d", shownSeconds_ < 0 ? (timeoutMs_ + 999) / 1000 : shownSeconds_);
    std::string shown;
    const size_t at = format.find("%d");
    shown = at == std::string::npos ? format : format.substr(0, at) + line + format.substr(at + 2);
    std::swap(text_, shown);
    UIMessageBox::OnDraw();
    std::swap(text_, shown);
}
