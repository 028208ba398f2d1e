// Every window id of the item family has its own class once the family is
// registered, so none of them opens as a placeholder frame.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"

#include <gtest/gtest.h>

namespace {

TEST(ItemWindowsRegistrationTest, EveryItemWindowIdHasItsClass) {
    RegisterItemFamilyWindows();
    for (int id : {290, 295}) EXPECT_TRUE(UIWindowMgr::HasWindowClass(id)) << id;
}

}  // namespace
