/*
 * Shows an NPC's text and sends the player's answer to the running mode. Messages arrive through
 * SendMsg: text goes to the viewer, prompt messages set the request number and add a button, and a
 * press comes back as message 6 to OnButton. Text, buttons and request number are set by separate
 * messages, so a press answers with whatever number was set last. The viewer's lines and the
 * pending-clear flag can be saved and are restored by replaying the lines as ordinary text
 * messages.
 */
#include "ui/windows/common/UISayDialogWnd.h"

#include "network/CReplayMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UITagTextViewer.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/common/NpcDialogCommon.h"
#include "ui/windows/common/WindowStateRecords.h"

#include <algorithm>

namespace {

using namespace tal::ui::npc;

constexpr uint32_t kSayViewerBackground = 0xFFF2F2F2;
constexpr int kSayViewerInset = 10;
constexpr int kSayViewerRoom = 40;
constexpr int kSayTextWidthRoom = 65;
constexpr int kSayButtonGap = 4;
constexpr int kSayButtonRise = 24;
constexpr int kSayDefaultX = 200;
constexpr int kSayDefaultY = 100;

}  // namespace

UISayDialogWnd::~UISayDialogWnd() = default;

void UISayDialogWnd::OnCreate(int w, int h) {
    viewer = new UITagTextViewer;
    // At the standard 280 by 180 the viewer is 260 by 140 and its text wraps at 215. It ends at y
    // 150, above the button row, which starts at 156. The lower bound of 1 keeps a very small
    // window from giving a zero or negative size.
    viewer->Create(std::max(w - 2 * kSayViewerInset, 1), std::max(h - kSayViewerRoom, 1));
    viewer->Move(kSayViewerInset, kSayViewerInset);
    viewer->background = kSayViewerBackground;
    viewer->wrapWidth = w - kSayTextWidthRoom;
    AddChild(viewer);
    defaultControlId = kNoControl;
    npcId = 0;
    clearOnNextText = 0;
}

void UISayDialogWnd::Resize(int w, int h) {
    UIFrameWnd::Resize(w, h);
    // A resize can come before OnCreate has made the viewer.
    if (!viewer) return;
    viewer->Resize(std::max(w - 2 * kSayViewerInset, 1), std::max(h - kSayViewerRoom, 1));
    // Text added from now on fills the new width (the login's wide terms form).
    viewer->wrapWidth = w - kSayTextWidthRoom;
}

int UISayDialogWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // Tested ahead of the switch, so a refusal stops every message here, text and layout included.
    if (RefusedForMail()) return 0;
    switch (msg) {
        case 6:
            OnButton(a, b, c, d);
            return 0;
        case 18:
        case 19:
            if (viewer) viewer->SendMsg(sender, msg, a, b, c, d);
            return 0;
        case 25:
            defaultControlId = kNextControl;
            requestNumber = kNextRequest;
            AddButton(kNextControl, "btn_next");
            Invalidate();
            return 0;
        case 26:
            if (a && viewer) {
                // An answered page stays readable until new text really arrives; only then is it
                // wiped. Further lines of the same page find the flag at 0 and are appended.
                if (clearOnNextText) {
                    viewer->ClearText();
                    clearOnNextText = 0;
                }
                viewer->SendMsg(this, UITagTextViewer::kMsgAddText, a, c, 1, 0);
            }
            // Taken over even when the message brings no text, since the answers in OnButton carry
            // this id.
            npcId = static_cast<uint32_t>(b);
            return 0;
        case 32:
            defaultControlId = kNoControl;
            RemoveButton(kNextControl);
            Invalidate();
            return 0;
        case 34:
            AttachLayout(reinterpret_cast<UIWndInfo*>(a), kSayDefaultX, kSayDefaultY, kWidth, kHeight);
            return 0;
        case 63:
            defaultControlId = kCloseControl;
            requestNumber = kCloseRequest;
            // The close button also goes under kNextControl, so message 32 removes it and its
            // press takes the same path in OnButton. The mode tells the two apart by the request
            // number, 89 instead of 22.
            AddButton(kNextControl, "btn_close");
            Invalidate();
            return 0;
        case 75:
            if (viewer) viewer->ClearText();
            return 0;
        case 80:
            requestNumber = static_cast<int32_t>(a);
            return 0;
        case 85:
            AddButton(static_cast<int>(a), reinterpret_cast<const char*>(b));
            return 0;
        case 86:
            RemoveButton(static_cast<int>(a));
            return 0;
        case 123:
            Restore(a, b);
            return 0;
        default:
            return UINpcDialogWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

void UISayDialogWnd::OnButton(intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    (void)d;
    // Called before the checks below, so a press that they turn away is passed on here as well.
    RecordWindowEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c), requestNumber);
    // A recorded press carries the request number it had.
    const int request =
        CReplayMgr::GetInstance().GetState() == CReplayMgr::kPlaying ? static_cast<int>(d) : requestNumber;
    if (a == kNoControl) return;
    // Other controls answer with their own id and leave the page and the buttons as they are.
    if (a != kNextControl) {
        CurrentModeMsg(request, npcId, a);
        return;
    }
    if (!AcceptClick()) return;
    // The answer may close this window: keep what follows on a live window only.
    UIWindowHandle self(this);
    CurrentModeMsg(request, npcId, kNextControl);
    if (!self.Get()) return;
    // Marks the page as answered, then message 32 takes the prompt away so that it cannot be
    // pressed again.
    clearOnNextText = 1;
    SendMsg(nullptr, 32);
}

void UISayDialogWnd::AddButton(int controlId, const char* name) {
    if (!name) return;
    auto* button = NewBitmapButton(controlId, StemPictures(std::string(TAL_UI_FOLDER) + name), kPressableSize);
    // Buttons fill the row from the right. In a window 280 wide, two buttons of width 42 land at x
    // 234 and then 188. The new button joins the list only after it is placed, or it would count
    // its own width.
    int left = width - kSayButtonGap;
    for (UIBitmapButton* listed : buttons) left -= listed->width + kSayButtonGap;
    button->Move(left - button->width, height - kSayButtonRise);
    AddChild(button);
    buttons.push_back(button);
}

void UISayDialogWnd::RemoveButton(int controlId) {
    auto found = std::find_if(buttons.begin(), buttons.end(),
                              [controlId](UIBitmapButton* b) { return b->windowId == controlId; });
    if (found == buttons.end()) return;
    UIBitmapButton* button = *found;
    // Dropped from the list before the window manager gets it, so the list never keeps a pointer
    // to a removed button.
    buttons.erase(found);
    button->Move(width, height);
    UIWindowMgr::GetInstance().RemoveWindow(button);
}

std::vector<uint8_t> UISayDialogWnd::GetStateData() {
    tal::ui::WindowStateWriter writer(kStateBegin);
    if (viewer)
        for (const std::string& line : viewer->texts) writer.Text(kStateLine, line);
    writer.U32(kStateClearOnNext, static_cast<uint32_t>(clearOnNextText));
    return writer.Finish();
}

void UISayDialogWnd::Restore(intptr_t pointer, intptr_t length) {
    // Copied first: the lines re-enter this window's own messages.
    const std::span<const uint8_t> given = tal::ui::StatePayload(pointer, length);
    const std::vector<uint8_t> payload(given.begin(), given.end());
    std::vector<std::string> lines;
    uint32_t flag = 0;
    bool sawFlag = false;
    tal::ui::WalkWindowState(payload, kStateBegin, [&](const tal::ui::StateRecord& record) {
        if (record.tag == kStateLine) lines.push_back(record.Text());
        // U32 stands first so that it runs for each flag record; the other way round, a second one
        // would be skipped once sawFlag is true.
        if (record.tag == kStateClearOnNext) sawFlag = record.U32(flag) || sawFlag;
    });
    for (const std::string& line : lines) SendMsg(nullptr, 26, reinterpret_cast<intptr_t>(line.c_str()), 0, 0);
    // Set after the lines, because message 26 acts on the flag: set earlier, it would make the
    // first line wipe the viewer and would then be lost. Without a flag record the current value
    // stays.
    if (sawFlag) clearOnNextText = flag != 0;
}
