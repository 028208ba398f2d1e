#include "ui/windows/booking/BookingWindows.h"

#include "contents/partybooking/CPartyBookingList.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/booking/UIJobListWnd.h"
#include "ui/windows/booking/UIPartyBookingHelpWnd.h"
#include "ui/windows/booking/UISeekPartyListWnd.h"
#include "ui/windows/booking/UISeekPartyMBWnd.h"
#include "ui/windows/booking/UISeekPartyWnd.h"
#include "ui/windows/booking/UISerachStoreInfoWnd.h"

void RegisterBookingWindows() {
    // ---- party booking ----
    UIWindowMgr::RegisterWindowClass(UISeekPartyMBWnd::kWindowId, [] { return new UISeekPartyMBWnd; });
    UIWindowMgr::RegisterWindowClass(UISeekPartyWnd::kWindowId, [] { return new UISeekPartyWnd; });
    UIWindowMgr::RegisterWindowClass(UISeekPartyListWnd::kWindowId, [] { return new UISeekPartyListWnd; });
    UIWindowMgr::RegisterWindowClass(UIJobListWnd::kWindowId, [] { return new UIJobListWnd; });
    UIWindowMgr::RegisterWindowClass(UIPartyBookingHelpWnd::kWindowId, [] { return new UIPartyBookingHelpWnd; });
    // Closing the recruiting window by its id ends the advertisement's
    // return on map entry; closing the list hands the board back its own filter.
    UIWindowMgr::RegisterCloseStep(UISeekPartyWnd::kWindowId, [] { CPartyBookingList::GetInstance().seekWindowOpen = 0; });
    UIWindowMgr::RegisterCloseStep(UISeekPartyListWnd::kWindowId, [] { CPartyBookingList::GetInstance().SetListView(nullptr); });
    // ---- store search ----
    UIWindowMgr::RegisterWindowClass(UISerachStoreInfoWnd::kWindowId, [] { return new UISerachStoreInfoWnd; });
}
