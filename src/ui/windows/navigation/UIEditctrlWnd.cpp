/*
 * Takes a short note from the player and stores it for the cell held in the shared MemoX and
 * MemoY. The edit line and the save button both lead through SendMsg to Save, which appends to the
 * memo file, refreshes an open mini map and then closes this window.
 */
#include "ui/windows/navigation/UIEditctrlWnd.h"

#include "app/MainWindow.h"
#include "script/MsgStr.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/MiniMapMemos.h"
#include "ui/windows/navigation/UIMiniMapWnd.h"

UIEditctrlWnd::~UIEditctrlWnd() = default;

void UIEditctrlWnd::OnCreate(int, int) {
    MakeCloseButton(MsgStr(2741).c_str());
    MakeBitmapButton(kSaveId, 205, 19, "minimap\\memo_ok", MsgStr(2754).c_str(), true);
    auto* edit = new UIEditCtrl4;
    NoteEdit = edit;
    edit->Create(200, 18);
    edit->Move(5, 19);
    edit->maxLength = kMaxNoteBytes;
    edit->SetBackColor(232, 232, 232);
    edit->SetFrameColor(200, 100, 100);
    edit->borderless = 0;
    edit->SetPlaceholderMode(1);
    edit->SetPlaceholder(MsgStr(2753).c_str());
    AddChild(edit);
    UIWindowMgr::GetInstance().SetFocus(edit);
}

void UIEditctrlWnd::OnDraw() {
    ClearDC(0xFFFFFFFF);
    DrawTitleBar(false, MsgStr(2755).c_str());
}

bool UIEditctrlWnd::Save() {
    // Cut again here, so the byte limit holds for the file whatever the control let through.
    // Without an edit control the note is empty.
    const std::string text = NoteEdit ? NoteEdit->GetText().substr(0, kMaxNoteBytes) : std::string();
    const std::string path =
        tal::minimap::MemoFilePath(GetStartDirectory(), UIMiniMapWnd::CurrentMapName());
    if (!tal::minimap::AppendMemoNote(path, MemoX, MemoY, text)) return false;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // The cast gives null when no mini map is open; the note is in the file by then either way.
    if (auto* minimap = dynamic_cast<UIMiniMapWnd*>(windows.GetWindow(UIMiniMapWnd::kWindowId))) minimap->ReadMemos();
    // Comes last, since the window may be gone afterwards; nothing below touches a member.
    windows.DeleteWindow(kWindowId);
    return true;
}

int UIEditctrlWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // The second test keeps a null sender from matching a null NoteEdit. An empty line goes on to
    // the base class instead of being saved.
    if (msg == 0 && sender == NoteEdit && NoteEdit && NoteEdit->GetTextLength() > 0) {
        Save();
        return 0;
    }
    if (msg == 6 && a == kSaveId) {
        Save();
        return 0;
    }
    if (msg == 6 && a == kCloseId) {
        UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
