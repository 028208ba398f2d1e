/*
 * Offers pet eggs through the item list of UIItemIdentifyWnd: OK sends the selected egg's index to
 * the game mode, Cancel closes the window.
 */
#include "ui/windows/common/UIPetEggListWnd.h"

#include "script/MsgStr.h"
#include "ui/windows/common/NpcDialogCommon.h"

namespace {

constexpr int kPetEggTitleMsg = 599;

}  // namespace

UIPetEggListWnd::UIPetEggListWnd() : UIItemIdentifyWnd(kWindowId) { title = MsgStr(kPetEggTitleMsg); }

bool UIPetEggListWnd::Handles(int msg) const {
    switch (msg) {
        case 6: case 7: case 9: case 10: case 31: case 60: case 75: return true;
        default: return false;
    }
}

void UIPetEggListWnd::PressOk() {
    bool found = false;
    const ItemInfo& item = GetSelectedItem(found);
    // Without a selection nothing is sent; after a request the window stays open.
    if (found) tal::ui::npc::GameModeMsg4(kHatchRequest, item.index);
}

void UIPetEggListWnd::PressCancel() { Close(); }
