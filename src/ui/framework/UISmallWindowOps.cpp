// Small operations of the mail list window.
#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UISmallWindows.h"

#include <cstdio>
#include <string>

namespace {

// Relies on the compiler joining adjacent string literals, so whatever follows the macro must be a
// literal too, not a variable.
#define TAL_MAIL_FOLDER TAL_UI_FOLDER "basic_interface\\tadexsystem\\renewal\\"

constexpr int kRowStep = 44;

// These pictures are fetched by their exact names, not through the skin.
CBitmapRes* ResPicture(const char* name) { return dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().Get(name)); }

}  // namespace

void UITadexInboxWnd::DrawRowIcons(int row, int attachments, bool read, bool returned) {
    // Shifts every picture of the row by the same amount: row 2 gives 88, so its status icon
    // stands at y 212.
    const int offset = kRowStep * row;
    // Returned is tested first, so a mail that is both returned and read shows the returned
    // picture.
    const char* status = returned ? TAL_MAIL_FOLDER "icon_status_mail_returned.bmp"
                         : read   ? TAL_MAIL_FOLDER "icon_status_mail_read.bmp"
                                  : TAL_MAIL_FOLDER "icon_status_mail_received.bmp";
    DrawBitmap(36, 124 + offset, ResPicture(status), true);
    // The flags are separate bits: attachments 6 means both money and items, and other bits are
    // ignored.
    const bool money = (attachments & kMoneyAttached) != 0, items = (attachments & kItemsAttached) != 0;
    if (!money && !items) return;
    // The shadow is drawn before the icon because the two overlap and the later one covers the
    // earlier.
    DrawBitmap(216, 139 + offset, ResPicture(TAL_MAIL_FOLDER "shadow_item_on.bmp"), true);
    const char* icon = money && items ? TAL_MAIL_FOLDER "icon_florin_n_item.bmp"
                       : money        ? TAL_MAIL_FOLDER "icon_florin.bmp"
                                      : TAL_MAIL_FOLDER "icon_item.bmp";
    DrawBitmap(219, 127 + offset, ResPicture(icon), true);
}

#undef TAL_MAIL_FOLDER
