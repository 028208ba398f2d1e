/*
 * Runs a companion script against a local test server and compares the packets that arrive. The
 * loop polls the connection, moves a manual clock and drives the AI until three packets are in, so
 * data flows from the Lua calls through the driver and the host's connection to the server.
 */
#include "network/CConnection.h"
#include "network/CPacketIdSequence.h"
#include "network/CReassemblyPacketMgr.h"
#include "script/CompanionAIDriver.h"
#include "script/LuaTestSupport.h"
#include "support/FakeCompanionAIHost.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// An AI script moves, attacks the first monster it sees and returns to its
// owner; the map server receives the three requests byte for byte.
TEST(CompanionAIExchange, ScriptRequestsReachTheServer) {
    tal::test::TempDir dir(true);
    dir.Write("AI/AI.lua",
              "function AI(id)\n"
              "  step = (step or 0) + 1\n"
              "  if step == 1 then Move(id, 300, 200)\n"
              "  elseif step == 2 then\n"
              "    for i, actor in ipairs(GetActors()) do\n"
              "      if IsMonster(actor) == 1 then Attack(id, actor) end\n"
              "    end\n"
              "  elseif step == 3 then MoveToOwner(id) end\n"
              "end\n");
    tal::test::ManualMillisecondClock clock(100000);
    tal::test::BoxCapture boxes;
    ASSERT_TRUE(CReassemblyPacketMgr::CreateInstance());
    tal::test::TestServer server;
    server.SetSequenceRestart(1);
    ASSERT_TRUE(server.Start());
    CTalConnection connection;
    ASSERT_TRUE(connection.Connect({"127.0.0.1", server.Port(), ""}));
    // Starts the client's id sequence from the same 1 the server was given, since the test expects
    // no id errors.
    CPacketIdSequence::GetInstance()->Next(1);

    tal::test::FakeCompanionAIHost host;
    host.connection = &connection;
    host.companionIds = {0x01020304, 0};
    host.Add(0x01020304, 290, 190);
    host.Add(0x0A0B0C0D, 295, 195).renderJob = 1002;
    host.Add(0x00BC614E, 296, 195).renderJob = 1002;
    host.actors[0x00BC614E].optionWord = 1u << 6;  // hidden: never attacked
    host.marked = {0x0A0B0C0D, 0x00BC614E};
    host.timing[0] = {1, 1000, 0};

    // The slots must outlive the loop: the script counts its calls in the global `step`, which
    // would restart at 1 with a new Lua state.
    tal::CompanionAISlots slots;
    // Ids travel low byte first. The move target packs x and y into 10 bits each, followed by 4
    // zero bits: 300 is 0100101100 and 200 is 0011001000, giving 4B 0C 80.
    const Bytes expected[] = {
        {0x32, 0x02, 0x04, 0x03, 0x02, 0x01, 0x4B, 0x0C, 0x80},
        {0x33, 0x02, 0x04, 0x03, 0x02, 0x01, 0x0D, 0x0C, 0x0B, 0x0A, 0x00},
        {0x34, 0x02, 0x04, 0x03, 0x02, 0x01},
    };
    const bool done = server.DriveUntil([&] { return server.ReceivedCount() >= 3; },
                                        [&] {
                                            connection.Poll();
                                            // Script time passes only here, 16 ms a round,
                                            // whatever the real speed of the loop.
                                            clock.Advance(16);
                                            tal::DriveCompanionAI(slots, 0x01020304);
                                        });
    EXPECT_TRUE(done);
    EXPECT_EQ(server.Received(), std::vector<Bytes>(std::begin(expected), std::end(expected)));
    EXPECT_EQ(server.IdErrors(), 0);
    EXPECT_TRUE(boxes.boxes.empty());

    server.Stop();
    CReassemblyPacketMgr::DestroyInstance();
}

}  // namespace
