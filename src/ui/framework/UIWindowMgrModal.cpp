// Modal boxes: the caller waits on the stack while the mode's frame runs on
// and the box stores its answer.
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/Log.h"
#include "foundation/UserNotice.h"
#include "platform/MessageBox.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/framework/UIModalGate.h"
#include "ui/framework/UIPlaceholderWnd.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

void UIWindowMgr::SaveAndClearCapture() {
    m_savedCaptureRoot = m_captureWnd ? m_captureWnd->GetRoot() : nullptr;
    m_captureWnd = nullptr;
}

int UIWindowMgr::MessageBox(const std::string& text, int kind, int flags, int forwardIfBusy, int timeoutMs,
                            const std::string& text2, int width, int height, uint8_t keepText) {
    if (UIModalGate::Get().Held()) {
        MessageBoxArgs args;
        args.text = text;
        args.kind = kind;
        args.flags = flags;
        args.caption = text2;
        args.timeoutMs = timeoutMs;
        args.width = width;
        args.height = height;
        UIModalGate::Get().Queue(args, {}, keepText);
        return kModalBusy;
    }
    if (m_modalWnd) {
        if (m_modalWnd->SendMsg(nullptr, 158) != 1 && forwardIfBusy != 0)
            m_modalWnd->SendMsg(nullptr, 57, reinterpret_cast<intptr_t>(text.c_str()));
        return kModalBusy;
    }
    auto* box = new UIMessageBox;
    box->Init(text, kind, flags, timeoutMs, text2, width, height, 1, nullptr);
    if (keepText == 1) box->SendMsg(nullptr, 157, 1);
    return RunMessageBox(box);
}

int UIWindowMgr::RunMessageBox(UIWindow* box) {
    m_lastMessageBox = box;
    AddWindow(box);
    SaveAndClearCapture();
    if (m_focusWnd) m_focusWnd->OnKillFocus();
    m_focusWnd = nullptr;
    m_modalWnd = box;
    const int result = RunModal(box);
    m_modalWnd = nullptr;
    RestoreFocus();
    return result;
}

int UIWindowMgr::RunAirshipWindow(UIWindow* window) {
    m_airshipWnd = window;
    const int result = RunModalWindow(window);
    // The run removed the window, whatever ended it: nothing may name it now.
    m_airshipWnd = nullptr;
    return result;
}

int UIWindowMgr::AutoReturnMessageBox(const std::string& text, int timeMs) {
    if (m_modalWnd) return kModalBusy;
    auto* box = new UIMessageBoxAutoreturn;
    box->Build(text, timeMs);
    return RunMessageBox(box);
}

void UIWindowMgr::OpenMessageBox(const MessageBoxArgs& args) {
    // Six at once at most; a closed box leaves the list when it is deleted,
    // so a long session is not refused its boxes for good.
    if (m_modelessBoxes.size() >= kMaxModelessBoxes) {
        tal::NoticeBox("ERROR", "Max MessageBox Count", tal::platform::MB_OK);
        return;
    }
    auto* box = new UIMessageBox;
    box->Build(args.text, args.kind, args.flags, args.timeoutMs, args.caption, args.width, args.height, 0,
               args.bitmap.empty() ? nullptr : args.bitmap.c_str());
    AddWindow(box);
    m_modelessBoxes.push_back(box);
    m_captureWnd = nullptr;
    if (m_focusWnd) m_focusWnd->OnKillFocus();
    m_focusWnd = nullptr;
}

namespace {

UIWindowMgr::EmailBoxMaker& EmailBoxClass() {
    static UIWindowMgr::EmailBoxMaker maker;
    return maker;
}

}  // namespace

void UIWindowMgr::RegisterEmailBoxClass(EmailBoxMaker maker) { EmailBoxClass() = std::move(maker); }

int UIWindowMgr::EmailAddressBox() {
    if (m_modalWnd) return kModalBusy;
    const EmailBoxMaker& maker = EmailBoxClass();
    UIWindow* box = maker ? maker() : nullptr;
    if (!box) box = new UIPlaceholderWnd("UIEmailAddressWnd");
    box->Create(280, 48);
    box->Move((m_screenWidth - 640) / 2 + 185, (m_screenHeight - 480) / 2 + 180);
    AddWindow(box);
    SaveAndClearCapture();
    m_modalWnd = box;
    const int result = RunModal(box);
    m_modalWnd = nullptr;
    RestoreFocus();
    return result;
}

int UIWindowMgr::RunModal(UIWindow* box) {
    m_modalResult = 0;
    if (UIModalGate::Get().Held()) {
        // Frames here would receive packets inside the handler that asked.
        static bool told = false;
        if (!told) tal::Logf("ui: a modal window asked for while a packet is handled is refused");
        told = true;
        RemoveWindow(box);
        return kModalBusy;
    }
    if (IsQuitRequested()) return kModalQuit;
    // The box may be deleted while the frames run (all windows removed at a
    // mode change): it is held by its serial number, never by a pointer
    // that could name a later window at the same address.
    const UIWindowHandle handle(box);
    UIModalGate::Get().BeginModalRun(box ? box->serial : 0);
    struct RunEnd {
        ~RunEnd() { UIModalGate::Get().EndModalRun(); }
    } runEnd;
    while (m_modalResult == 0) {
        CMode* mode = GetModeMgr().GetCurMode();
        // Without a mode no frame runs and nothing could ever answer.
        if (!mode) {
            m_modalResult = kModalShutDown;
            break;
        }
        mode->OnUpdate();
        if (IsQuitRequested()) return kModalQuit;
    }
    if (UIWindow* alive = handle.Get()) RemoveWindow(alive);
    return m_modalResult;
}

int UIWindowMgr::RunModalWindow(UIWindow* window) {
    if (!window) return kModalBusy;
    m_captureWnd = nullptr;
    if (m_focusWnd) m_focusWnd->OnKillFocus();
    m_focusWnd = nullptr;
    m_modalWnd = window;
    const int result = RunModal(window);
    m_modalWnd = nullptr;
    RestoreFocus();
    return result;
}
