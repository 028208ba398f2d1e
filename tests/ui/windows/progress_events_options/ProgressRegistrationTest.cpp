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
        // ---- h58-ach ----
        270, 271,
        // ---- h58-quest ----
        204, 321, 322,
        // ---- h58-roul ----
        268, 269,
        // ---- h58-skill ----
        37,
        // ---- h58-clock ----
        // ---- h59-opt ----
        305,
        // ---- h59-att ----
        267, 328,
        // ---- h59-soc ----
        282, 283,
        // ---- h59-cap ----
        284, 285, 286, 287, 288,
        // ---- h59-queue ----
        157, 209, 210, 211,
        // ---- h59-misca ----
        253, 261, 340,
        // ---- h59-miscb ----
        78, 259, 262, 289, 291, 308, 325, 333,
    };
    for (int id : ids) EXPECT_TRUE(UIWindowMgr::HasWindowClass(id)) << id;
}

}  // namespace
