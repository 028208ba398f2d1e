/*
 * Runs modes through a CModeMgr and checks a CMode's message handling, cursor, fade and screenshot
 * caption. The manager gets each mode from a factory, then calls Init, Run and Exit and deletes it
 * before making the next. A switch or the quit flag decides what follows once Run returns. The
 * quit flag is shared by the whole process, so the manager tests clear it before they start.
 */
#include "app/CMode.h"
#include "app/CModeMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Filled by the modes in the order things happen. It has to outlive them, since their destructors
// write to it too.
std::vector<std::string> g_events;

// Records its life; the first login mode switches to the game mode.
class ScriptedMode : public CMode {
public:
    ScriptedMode(CModeMgr& mgr, int type) : mgr_(mgr), type_(type) { g_events.push_back("new " + std::to_string(type)); }
    ~ScriptedMode() override { g_events.push_back("delete " + std::to_string(type_)); }
    void Init(const char* name) override { g_events.push_back(std::string("init ") + name); }
    int Run() override {
        g_events.push_back("run");
        if (type_ == 0) {
            // Switching only stops this mode and notes the next one. The mode must stay alive
            // until Run has returned and Exit has been called, as the expected order shows.
            mgr_.Switch(1, "new_event.rsw");
            EXPECT_EQ(m_isRunning, 0);
        } else {
            SetQuitFlag();
        }
        return 0;
    }
    void Exit() override { g_events.push_back("exit"); }

private:
    CModeMgr& mgr_;
    int type_;
};

TEST(CModeMgr, SwitchRunsTheNextModeAndQuitEndsTheLoop) {
    ClearQuitFlag();
    g_events.clear();
    CModeMgr mgr;
    // The manager takes over the raw pointer and deletes it, which is where the "delete" events
    // come from.
    mgr.SetModeFactory([&mgr](int type) -> CMode* { return new ScriptedMode(mgr, type); });
    mgr.Run(0, "login.rsw");
    const std::vector<std::string> expected = {"new 0", "init login.rsw", "run", "exit", "delete 0",
                                               "new 1", "init new_event.rsw", "run", "exit", "delete 1"};
    EXPECT_EQ(g_events, expected);
    // The manager's own flag is still set: only the quit flag ended it.
    EXPECT_TRUE(mgr.IsRunning());
    EXPECT_EQ(mgr.GetCurMode(), nullptr);
    // A quit flag left set would reach any later test in the same process.
    ClearQuitFlag();
}

TEST(CModeMgr, QuitMessageEndsModeAndLoop) {
    ClearQuitFlag();
    CMode mode;
    // Message 2 must stop both the mode and the shared manager, although that manager never ran
    // this mode.
    EXPECT_EQ(mode.SendMsg(2, 0, 0, 0, 0), 0);
    EXPECT_EQ(mode.m_isRunning, 0);
    EXPECT_FALSE(GetModeMgr().IsRunning());
    const char* prefix = "party/";
    // The prefix travels as a pointer inside an integer argument.
    EXPECT_EQ(mode.SendMsg(68, reinterpret_cast<intptr_t>(prefix), 0, 0, 0), 0);
    EXPECT_EQ(mode.m_screenshotRequested, 1);
    EXPECT_EQ(mode.m_screenshotPrefix, "party/");
    EXPECT_EQ(mode.SendMsg(999, 0, 0, 0, 0), 0);
}

TEST(CMode, CursorFrames) {
    // For type 5 the pair 479 and 480 pins the step to exactly 480 ms. Type 0 wraps to frame 0 at
    // 288 ms, while types 1 and 9 stay on their last frame long after the end.
    const struct {
        int type;
        uint32_t ms;
        int motions;
        int frame;
    } cases[] = {
        {1, 0, 3, 0},   {1, 96, 3, 1},  {1, 192, 3, 2},  {1, 5000, 3, 2},   // once, then the last frame
        {0, 96, 3, 1},  {0, 288, 3, 0},                                      // loops
        {5, 479, 2, 0}, {5, 480, 2, 1}, {9, 24, 4, 1},   {9, 2400, 4, 3},
        {10, 144, 5, 1}, {11, 72, 5, 1}, {13, 48, 5, 1}, {7, 240, 3, 1},
        {3, 100, 0, 0},                                                      // no motions count as one
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMode::CursorFrame(c.type, c.ms, c.motions), c.frame) << c.type << " at " << c.ms;
}

TEST(CMode, SetCursorTypeRestartsOnlyOnAChange) {
    CMode mode;
    // The frame is set by hand so that a restart would show. Type 0 is what a new mode already
    // has, so asking for it again keeps frame 2.
    mode.m_cursorFrame = 2;
    mode.SetCursorType(0);
    EXPECT_EQ(mode.GetCursorFrame(), 2);
    mode.SetCursorType(3);
    EXPECT_EQ(mode.GetCursorType(), 3);
    EXPECT_EQ(mode.GetCursorFrame(), 0);
}

// Alpha falls by one per millisecond from 255 and stops at 0, so 100 ms gives 155 and very late
// times don't go negative.
TEST(CMode, FadeInAlpha) {
    EXPECT_EQ(CMode::FadeInAlpha(0), 255);
    EXPECT_EQ(CMode::FadeInAlpha(100), 155);
    EXPECT_EQ(CMode::FadeInAlpha(255), 0);
    EXPECT_EQ(CMode::FadeInAlpha(100000), 0);
}

}  // namespace

namespace {

// The day name comes from the weekday index passed in, with 2 for Tuesday and 6 for Saturday, and
// is not worked out from the date. With the first two arguments both zero there is no caption at
// all.
TEST(CMode, ScreenShotCaptions) {
    EXPECT_EQ(CMode::ScreenShotCaption(1, 123, 2026, 3, 4, 2, 5, 6, 7), "2026/03/04/Tuesday  05: 06: 07");
    EXPECT_EQ(CMode::ScreenShotCaption(0, 0, 2026, 3, 4, 0, 5, 6, 7), "");
    EXPECT_EQ(CMode::ScreenShotCaption(0, 9012, 2026, 12, 31, 6, 23, 59, 58),
              "2026/12/31/Saturday  23: 59: 58     WKTV");
}

}  // namespace
