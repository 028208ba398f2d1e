/*
 * Runs companion AI scripts on a hand-moved clock and checks when they are loaded, called, paused
 * and reported. The scripts are short Lua texts in a temporary folder that call TraceValue, whose
 * text lands in the captured chat, so counting chat lines counts calls. Slot 0 belongs to the
 * homunculus and slot 1 to the mercenary; tal::DriveCompanionAI picks the slot from the actor id.
 * Fresh slots need three drives before the script speaks: create, load, call. Tests of return
 * codes use a CMercenaryAI directly, without the driver.
 */
#include "script/CMercenaryAI.h"
#include "script/CompanionAIDriver.h"
#include "script/CompanionAITestSupport.h"
#include "script/LuaTestSupport.h"
#include "support/FakeCompanionAIHost.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"

#include "platform/Fs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tal::test::FakeCompanionAIHost;

constexpr uint32_t kHomunId = 3000001;
constexpr uint32_t kMercId = 4000001;

// A working folder with the scripts, the player's homunculus and mercenary in
// the world, and a driver ticking like the companion actor (16 ms a tick).
class CMercenaryAITest : public ::testing::Test {
protected:
    void SetUp() override {
        host.companionIds = {kHomunId, kMercId};
        host.Add(kHomunId, 100, 100);
        host.Add(kMercId, 101, 100).renderJob = 6020;
        dir.Write("AI/AI.lua", "function AI(id) TraceValue('homun ' .. id) end");
        dir.Write("AI/AI_M.lua", "function AI(id) TraceValue('merc ' .. GetV(12, id)) end");
    }

    // The clock moves before the drive, so the driver already sees the new time.
    void Tick(uint32_t actorId = kHomunId, uint32_t ms = 16) {
        clock.Advance(ms);
        tal::DriveCompanionAI(slots, actorId);
    }
    // Rounds up to whole ticks: 1000 ms gives 63 ticks, which is 1008 ms, while 16 * 3 gives
    // exactly the three a fresh slot needs.
    void TickFor(uint32_t ms, uint32_t actorId = kHomunId) {
        for (uint32_t passed = 0; passed < ms; passed += 16) Tick(actorId);
    }
    int Lines(const std::string& text) const {
        int n = 0;
        for (const auto& line : chat.lines) n += line.text == text;
        return n;
    }
    // Message 34 arrives on the loading tick, for loads that fail as well, so this counts attempts
    // and not successes.
    int Loads() const {
        int n = 0;
        for (const auto& [id, message] : host.actorMsgs) n += message == 34;
        return n;
    }

    tal::test::TempDir dir{true};
    tal::test::ManualMillisecondClock clock{100000};
    FakeCompanionAIHost host;
    tal::test::ChatCapture chat;
    tal::test::BoxCapture boxes;
    // Declared last and so destroyed first: the AIs go before the captures, the host, the clock
    // and the folder.
    tal::CompanionAISlots slots;
};

TEST_F(CMercenaryAITest, FirstTickCreatesSecondLoadsThirdCalls) {
    Tick();
    ASSERT_TRUE(slots.ai[0]);
    EXPECT_FALSE(slots.ai[0]->HasState());
    EXPECT_FALSE(slots.ai[1]);
    Tick();
    EXPECT_TRUE(slots.ai[0]->HasState());
    EXPECT_EQ(host.actorMsgs, (std::vector<std::pair<uint32_t, int>>{{kHomunId, 34}}));
    EXPECT_TRUE(chat.lines.empty());
    Tick();
    EXPECT_EQ(Lines("homun 3000001"), 1);

    // At most one call per 140 ms, however many ticks run.
    Tick(kHomunId, 139);
    EXPECT_EQ(Lines("homun 3000001"), 1);
    Tick(kHomunId, 1);
    EXPECT_EQ(Lines("homun 3000001"), 2);
    // The 140 ms are first reached on the ninth tick (144 ms), so 88 ticks add nine calls to the
    // two already made: 11, with one less allowed.
    TickFor(1400);
    EXPECT_GE(Lines("homun 3000001"), 10);
    EXPECT_LE(Lines("homun 3000001"), 11);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CMercenaryAITest, TheMercenaryRunsItsOwnScriptAndVariants) {
    TickFor(16 * 3, kMercId);
    EXPECT_FALSE(slots.ai[0]);
    ASSERT_TRUE(slots.ai[1]);
    EXPECT_EQ(slots.ai[1]->GetKind(), tal::kMercenaryAI);
    EXPECT_EQ(Lines("merc 4"), 1);
    // An actor that is no own companion gets no AI.
    tal::CompanionAISlots other;
    tal::DriveCompanionAI(other, 5000001);
    tal::DriveCompanionAI(other, 0);
    EXPECT_FALSE(other.ai[0] || other.ai[1]);
}

TEST_F(CMercenaryAITest, UserScriptIsCopiedOnlyWhenMissing) {
    host.userAI[0] = true;
    TickFor(16 * 3);
    EXPECT_EQ(dir.Read("AI/USER_AI/AI.lua"), dir.Read("AI/AI.lua"));
    EXPECT_EQ(Lines("homun 3000001"), 1);

    // New slots force a new load, which must find the edited user file and leave it as it is.
    tal::CompanionAISlots fresh;
    dir.Write("AI/USER_AI/AI.lua", "function AI(id) TraceValue('mine') end");
    for (int i = 0; i < 3; ++i) {
        // 200 ms is beyond the 140 ms throttle, so three rounds still mean create, load and one
        // call.
        clock.Advance(200);
        tal::DriveCompanionAI(fresh, kHomunId);
    }
    EXPECT_EQ(dir.Read("AI/USER_AI/AI.lua"), "function AI(id) TraceValue('mine') end");
    EXPECT_EQ(Lines("mine"), 1);
}

TEST_F(CMercenaryAITest, ScriptsRunWithoutTheSystemLibraries) {
    dir.Write("AI/Helper.lua", "HELPER = 1");
    dir.Write("Outside.lua", "OUTSIDE = 1");
    // A probe that holds adds '1' to r, so eight of them give "11111111". Each entry is true or
    // false and never nil, which matters because ipairs would stop at a nil. The last probe relies
    // on loadstring returning nil and a message when it refuses a chunk; select(2, ...) picks that
    // message.
    dir.Write("AI/AI.lua",
              "local probes = {"
              " os.execute == nil, io == nil, package.loadlib == nil, loadlib == nil,"
              " not pcall(require, 'socket.core'), not pcall(dofile, 'Outside.lua'),"
              " pcall(dofile, './AI/Helper.lua') and HELPER == 1,"
              " select(2, loadstring(string.dump(function() end))) ~= nil }"
              "local r = '' for i, ok in ipairs(probes) do r = r .. (ok and '1' or '0') end "
              "function AI(id) TraceValue(r) end");
    TickFor(16 * 3);
    EXPECT_EQ(Lines("11111111"), 1) << (chat.lines.empty() ? "" : chat.lines[0].text);
    EXPECT_TRUE(boxes.boxes.empty());

    // A precompiled script is refused at load.
    dir.Write("AI/AI.lua", tal::test::CompileLua("function AI(id) TraceValue('compiled') end"));
    CMercenaryAI ai(tal::kHomunculusAI);
    EXPECT_EQ(ai.LoadScript("./AI/AI.lua"), 3);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "AI.lua error");
    EXPECT_NE(boxes.boxes[0].text.find("precompiled"), std::string::npos);
    EXPECT_EQ(Lines("compiled"), 0);
}

TEST_F(CMercenaryAITest, LoadResults) {
    CMercenaryAI ai(tal::kHomunculusAI);
    // LoadScript answers 1 for an empty path, 3 for a script that cannot be loaded and 0 for
    // success.
    EXPECT_EQ(ai.LoadScript(""), 1);
    EXPECT_EQ(ai.LoadScript("./AI/Missing.lua"), 3);
    EXPECT_TRUE(ai.HasState());  // without the script
    EXPECT_EQ(ai.LoadScript("../AI.lua"), 3);
    EXPECT_EQ(boxes.boxes.size(), 1u);  // the same run of failures
    EXPECT_EQ(ai.LoadScript("./AI/AI.lua"), 0);

    dir.Write("AI/AI.lua", "function AI(id) TraceValue(tostring(MyEnumy)) end");
    EXPECT_EQ(ai.LoadScript("./AI/AI.lua"), 0);
    // The value becomes the Lua global MyEnumy, which the script reads back when ProcessAI calls
    // it.
    ai.SetMyEnumy(42);
    EXPECT_EQ(ai.ProcessAI(kHomunId), 0);
    EXPECT_EQ(Lines("42"), 1);
    ai.Close();
    EXPECT_FALSE(ai.HasState());
    ai.SetMyEnumy(1);  // no state: nothing
}

TEST_F(CMercenaryAITest, BrokenScriptIsReportedOnceUntilItRuns) {
    // The missing bracket makes this a syntax error, so it fails at the load and AI is never
    // called.
    dir.Write("AI/AI.lua", "function AI(id) TraceValue('x' end");
    TickFor(3000);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "AI.lua error");
    EXPECT_NE(boxes.boxes[0].text.find("AI.lua:1:"), std::string::npos);
    EXPECT_EQ(boxes.boxes[0].text.back(), '\n');
    // It keeps trying, further apart after each failure: loads at 0, 1 and 3 s.
    EXPECT_GE(Loads(), 2);
    EXPECT_LE(Loads(), 3);
    const int loads = Loads();
    // Pauses of 4, 8 and 16 s put loads near 7, 15 and 31 s; with the one near 3 s, that makes at
    // most four more.
    TickFor(30000);
    EXPECT_LE(Loads(), loads + 4) << "the pause doubles up to 30 s";
    EXPECT_EQ(boxes.boxes.size(), 1u);

    // Mended, it runs after the pause; a new failure after that is reported again.
    dir.Write("AI/AI.lua", "n = (n or 0) + 1 function AI(id) if n > 1 then error('boom') end TraceValue('ok') end");
    TickFor(31000);
    EXPECT_GE(Lines("ok"), 1);
    EXPECT_EQ(boxes.boxes.size(), 1u);

    dir.Write("AI/AI.lua", "function AI(id) error('always') end");
    // Closing the state makes the driver load the file again; otherwise the old script would go on
    // running.
    slots.ai[0]->Close();
    TickFor(3000);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_NE(boxes.boxes[1].text.find("always"), std::string::npos);
}

TEST_F(CMercenaryAITest, RunTimeErrorClosesTheStateAndCutsTheText) {
    // Level 0 keeps the file and line out of the message, so the box text is exactly the first
    // 1023 of the 2000 letters.
    dir.Write("AI/AI.lua", "function AI(id) error(string.rep('x', 2000), 0) end");
    CMercenaryAI ai(tal::kHomunculusAI);
    ASSERT_EQ(ai.LoadScript("./AI/AI.lua"), 0);
    EXPECT_EQ(ai.ProcessAI(kHomunId), 1);
    EXPECT_FALSE(ai.HasState());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, std::string(1023, 'x'));

    // A script that is not a function value, and an error that is no text.
    dir.Write("AI/AI.lua", "AI = 5");
    ASSERT_EQ(ai.LoadScript("./AI/AI.lua"), 0);
    // The throttle counts from the previous call, even though the script was loaded anew since.
    clock.Advance(140);
    EXPECT_EQ(ai.ProcessAI(kHomunId), 1);
    dir.Write("AI/AI.lua", "function AI(id) error({}) end");
    ASSERT_EQ(ai.LoadScript("./AI/AI.lua"), 0);
    clock.Advance(140);
    EXPECT_EQ(ai.ProcessAI(kHomunId), 1);
    // No call succeeded in between, so all three failures belong to one run and share the first
    // box.
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(CMercenaryAITest, FeedingPausesTheHomunculus) {
    struct Case {
        int job;
        int action;
    } cases[] = {{6050, 48}, {6001, 56}};
    for (const Case& c : cases) {
        chat.lines.clear();
        host.actions.clear();
        host.homunJob = c.job;
        tal::CompanionAISlots own;
        // The clock stands still here: a first call does not wait for the throttle.
        for (int i = 0; i < 3; ++i) tal::DriveCompanionAI(own, kHomunId);
        ASSERT_EQ(Lines("homun 3000001"), 1);
        host.pending[0] = 29;
        clock.Advance(200);
        tal::DriveCompanionAI(own, kHomunId);
        EXPECT_EQ(host.actions, (std::vector<std::tuple<uint32_t, int, int>>{{kHomunId, c.action, 4}}));
        // After exactly 3000 ms the pending state is still there; one more millisecond clears it,
        // so the limit has to be passed and not just reached.
        clock.Advance(3000);
        tal::DriveCompanionAI(own, kHomunId);
        EXPECT_EQ(Lines("homun 3000001"), 2);  // the pause ran, the call waited for the throttle
        EXPECT_EQ(host.pending[0], 29);
        clock.Advance(1);
        // The host serves both cases and its counter runs on, so the reset is checked as a
        // difference.
        const int resets = host.stateResets;
        tal::DriveCompanionAI(own, kHomunId);
        EXPECT_EQ(host.pending[0], 0);
        EXPECT_EQ(host.stateResets, resets + 1);
        EXPECT_EQ(Lines("homun 3000001"), 2);  // throttled: the last call was 1 ms ago
    }
    // The mercenary's pending state does not pause it.
    host.pending[1] = 29;
    TickFor(16 * 3, kMercId);
    EXPECT_EQ(Lines("merc 4"), 1);
}

TEST_F(CMercenaryAITest, BusyActorWaitsForItsMotion) {
    TickFor(16 * 3);
    ASSERT_EQ(Lines("homun 3000001"), 1);
    host.actors[kHomunId].state = 7;
    TickFor(1000);
    EXPECT_EQ(Lines("homun 3000001"), 1);
    EXPECT_EQ(host.stateResets, 0);
    // Once the motion is finished, a single tick both resets the state and calls the script, as
    // the throttle ran out long ago.
    host.actors[kHomunId].motionFinished = true;
    Tick();
    EXPECT_EQ(host.stateResets, 1);
    EXPECT_EQ(Lines("homun 3000001"), 2);
}

}  // namespace
