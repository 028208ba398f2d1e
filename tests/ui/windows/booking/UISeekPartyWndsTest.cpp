#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/booking/BookingWindows.h"

#include <gtest/gtest.h>

TEST(BookingWindows, RegistersEveryBookingAndStoreSearchWindow) {
    RegisterBookingWindows();
    for (int id : {164, 168, 169, 170, 173, 181}) EXPECT_TRUE(UIWindowMgr::HasWindowClass(id)) << id;
}
