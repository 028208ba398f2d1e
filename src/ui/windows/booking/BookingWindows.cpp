#include "ui/windows/booking/BookingWindows.h"

#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/booking/UIJobListWnd.h"
#include "ui/windows/booking/UIPartyBookingHelpWnd.h"
#include "ui/windows/booking/UISeekPartyListWnd.h"
#include "ui/windows/booking/UISeekPartyMBWnd.h"
#include "ui/windows/booking/UISeekPartyWnd.h"
#include "ui/windows/booking/UISerachStoreInfoWnd.h"

void RegisterBookingWindows() {
    // ---- party booking (h51-booking) ----
    UIWindowMgr::RegisterWindowClass(UISeekPartyMBWnd::kWindowId, [] { return new UISeekPartyMBWnd; });
    UIWindowMgr::RegisterWindowClass(UISeekPartyWnd::kWindowId, [] { return new UISeekPartyWnd; });
    UIWindowMgr::RegisterWindowClass(UISeekPartyListWnd::kWindowId, [] { return new UISeekPartyListWnd; });
    UIWindowMgr::RegisterWindowClass(UIJobListWnd::kWindowId, [] { return new UIJobListWnd; });
    UIWindowMgr::RegisterWindowClass(UIPartyBookingHelpWnd::kWindowId, [] { return new UIPartyBookingHelpWnd; });
    // ---- store search (h51-store) ----
    UIWindowMgr::RegisterWindowClass(UISerachStoreInfoWnd::kWindowId, [] { return new UISerachStoreInfoWnd; });
}
