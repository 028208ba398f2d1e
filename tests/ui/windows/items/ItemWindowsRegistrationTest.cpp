// Every window id of the item family has its own class once the family is
// registered, so none of them opens as a placeholder frame.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"

#include <gtest/gtest.h>

namespace {

TEST(ItemWindowsRegistrationTest, EveryItemWindowIdHasItsClass) {
    RegisterItemFamilyWindows();
    const int ids[] = {8,   15,  33,  146, 147, 148, 149, 150, 151, 152, 153, 309, 22,  160, 23,  24,  161,
                       114, 126, 40,  41,  42,  43,  44,  45,  174, 175, 176, 177, 178, 179, 230, 227, 254,
                       255, 256, 257, 258, 334, 335, 341, 342, 290, 295, 107, 111, 79,  80,  81,  318,
                       294, 281, 302};
    for (int id : ids) EXPECT_TRUE(UIWindowMgr::HasWindowClass(id)) << id;
}

}  // namespace
