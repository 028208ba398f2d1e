#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/worldmap/WorldMapWindows.h"

#include <gtest/gtest.h>

TEST(WorldMapWindows, RegistersTheWorldMap) {
    RegisterWorldMapWindows();
    EXPECT_TRUE(UIWindowMgr::HasWindowClass(140));
}
