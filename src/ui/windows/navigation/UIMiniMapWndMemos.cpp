// The mini map's memo marks: reading the map's notes into the marks, the
// memo mode's click that opens the note editor, and a note's deletion.
#include "ui/windows/navigation/UIMiniMapWnd.h"

#include "app/MainWindow.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/MiniMapMemos.h"

#include <algorithm>

namespace {

const char* const kMemoCaption = kMessageBoxCaption;  // the caption of the game's question boxes
constexpr int kMemoEditWindowId = 274;
constexpr int kMemoCornerShift = 6;
constexpr int kMemoConfirm = 172;

}  // namespace

std::string UIMiniMapWnd::MemoPath() const {
    return tal::minimap::MemoFilePath(GetStartDirectory(), CurrentMapName());
}

void UIMiniMapWnd::MakeMemoButtons() {
    for (int k = 0; k < kMemoMarks; ++k)
        MemoButtons[static_cast<size_t>(k)] = static_cast<UIBitmapButton*>(
            MakeBitmapButton(kFirstMemoId + k, kOffScreen, kOffScreen, "minimap\\memopoint", nullptr, true));
    memoLines_.assign(kMemoMarks, -1);
}

void UIMiniMapWnd::HideMemos() {
    for (UIBitmapButton* button : MemoButtons) {
        if (!button) continue;
        button->Move(kOffScreen, kOffScreen);
        button->toolTip.clear();
    }
    std::fill(memoLines_.begin(), memoLines_.end(), -1);
}

int UIMiniMapWnd::ReadMemos() {
    HideMemos();
    std::vector<tal::minimap::MemoNote> notes;
    if (!tal::minimap::ReadMemoFile(MemoPath(), width, height, notes)) return 0;
    int shown = 0;
    for (const tal::minimap::MemoNote& note : notes) {
        UIBitmapButton* button = MemoButtons[static_cast<size_t>(shown)];
        if (!button) continue;
        button->Move(note.x, note.y);
        button->SetToolTip(note.text.c_str());
        memoLines_[static_cast<size_t>(shown)] = note.line;
        ++shown;
    }
    Invalidate();
    return shown;
}

void UIMiniMapWnd::ClickInMemoMode(int px, int py) {
    if (!MemoMode || px < 2 || px > width - 2 || py < kAreaY || py > height - 19) return;
    MemoMode = false;
    // A corner at 0 would end the reading of the file: the note keeps column 1.
    MemoX = std::max(px - kMemoCornerShift, 1);
    MemoY = py - kMemoCornerShift;
    UIWindowMgr::GetInstance().MakeWindow(kMemoEditWindowId);
}

void UIMiniMapWnd::AskDeleteMemo(int k) {
    if (k < 0 || k >= kMemoMarks) return;
    UIBitmapButton* button = MemoButtons[static_cast<size_t>(k)];
    if (!button || memoLines_[static_cast<size_t>(k)] < 0) return;
    const UIWindowHandle self(this);
    if (UIWindowMgr::GetInstance().MessageBox(MsgStr(2751), 2, 1, 0, 0, kMemoCaption, 280, 120) != kMemoConfirm)
        return;
    // The box ran frames of its own: the window may have been closed meanwhile.
    if (!self.Get()) return;
    tal::minimap::MemoNote note;
    note.x = button->x;
    note.y = button->y;
    note.line = memoLines_[static_cast<size_t>(k)];
    button->toolTip.clear();
    button->Move(kOffScreen, kOffScreen);
    tal::minimap::DeleteMemoNote(MemoPath(), note);
    MemoCount = ReadMemos();
    Invalidate();
}
