// Every window id of the progress, event and option families has its own
// class once the families are registered, so none of them opens as a
// placeholder frame.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/ProgressWindows.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressRegistrationTest, EveryWindowIdHasItsClass) {
    RegisterProgressWindows();
    const int ids[] = {
        270, 271,
        204, 321, 322,
        268, 269,
        37,
        305,
        267, 328,
        282, 283,
        284, 285, 286, 287, 288,
        157, 209, 210, 211,
        253, 261, 340,
        78, 259, 262, 289, 291, 308, 325, 333,
    };
    for (int id : ids) EXPECT_TRUE(UIWindowMgr::HasWindowClass(id)) << id;
}

}  // namespace
