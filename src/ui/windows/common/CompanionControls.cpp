/*
 * Gives companion windows their shared parts: buttons, saved placement, message numbers for state
 * values, and the rename dialogue. AttachCompanionRecord and StoreCompanionRecord form a pair
 * around a window's life, the first placing it from a record and the second writing its place and
 * size back.
 */
#include "ui/windows/common/CompanionControls.h"

#include "foundation/MessageFormat.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/common/UINormalMB.h"

#include <algorithm>

namespace tal::ui {

UIWindow* MakeCompanionButton(UIFrameWnd& window, int id, int bx, int by, const std::string& name) {
    UIBitmapButton* button =
        AddBitmapButton(window, id, bx, by, StemPictures(std::string(TAL_UI_FOLDER) + name), kPressableSize);
    button->SetToolTip("");
    return button;
}

UIWndInfo* AttachCompanionRecord(UIFrameWnd& window, intptr_t pointer, const char* kind) {
    auto* record = reinterpret_cast<UIWndInfo*>(pointer);
    // A null pointer yields a null record, which StoreCompanionRecord accepts and ignores.
    if (!record) return nullptr;
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    // Validated against the current screen size before the position is used.
    record->Validate(kind, mgr.GetScreenWidth(), mgr.GetScreenHeight());
    window.Move(record->x, record->y);
    return record;
}

void StoreCompanionRecord(const UIFrameWnd& window, UIWndInfo* record) {
    if (!record) return;
    record->x = window.x;
    record->y = window.y;
    record->width = window.width;
    record->height = window.height;
}

int PetHungerMessage(int hunger) {
    // Each bound belongs to the lower step: 25 gives 668 and 26 gives 669. Values outside 0 to 100
    // get 676.
    if (hunger < 0 || hunger > 100) return 676;
    if (hunger <= 10) return 667;
    if (hunger <= 25) return 668;
    if (hunger <= 75) return 669;
    if (hunger <= 90) return 670;
    return 671;
}

int HomunIntimacyMessage(int v) {
    // Works on a 0 to 1000 scale with inclusive upper bounds, so 3 gives 1022 and 4 gives 1021.
    if (v < 0 || v > 1000) return 676;
    if (v <= 3) return 1022;
    if (v <= 10) return 1021;
    if (v <= 100) return 672;
    if (v <= 250) return 673;
    if (v <= 750) return 669;
    if (v <= 910) return 674;
    return 675;
}

int MercenaryTitleMessage(int classId) {
    // Three separate blocks of ten class ids; any other id falls through to 1367.
    if (classId >= 6017 && classId <= 6026) return 1181;
    if (classId >= 6037 && classId <= 6046) return 1182;
    if (classId >= 6027 && classId <= 6036) return 1183;
    return 1367;
}

bool NameHasItemLink(const std::string& name) {
    return name.find("<ITEML>") != std::string::npos || name.find("</ITEML>") != std::string::npos;
}

RenameAnswer AskCompanionRename(const std::string& name, int nameLimit, int tooLongMsg, int questionMsg) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    // The limit itself is already too long, counted in bytes: a limit of 24 admits 23.
    if (static_cast<int>(name.size()) >= nameLimit) {
        mgr.MessageBox(MsgStr(tooLongMsg), 0, 1, 0, 0, kMessageBoxCaption);
        return RenameAnswer::kRefused;
    }
    if (NameHasItemLink(name)) {
        mgr.MessageBox(MsgStr(2812), 0, 1, 0, 0, kMessageBoxCaption);
        return RenameAnswer::kRefused;
    }
    const std::string question = tal::FormatMessageText(MsgStr(questionMsg), {name});
    // Only an explicit No stops here; any other answer goes on to the word filter.
    if (mgr.MessageBox(question, 2, 0, 0, 0, kMessageBoxCaption) == UINormalMB::kNo) return RenameAnswer::kDeclined;
    if (CMannerFilter::GetInstance().ContainsWord(name.c_str())) {
        mgr.MessageBox(MsgStr(2948), 0, 1, 0, 0, kMessageBoxCaption);
        // A filtered word is found after the question and reported as declined, not refused.
        return RenameAnswer::kDeclined;
    }
    return RenameAnswer::kAccepted;
}

}  // namespace tal::ui
