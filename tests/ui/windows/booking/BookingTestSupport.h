#pragma once
// The booking windows on the fake drawing device, inside a mode's loop that
// answers every message box (its text kept), with the sample booking scripts
// in the main Lua state and the program's connection going to a test server
// that keeps what the windows send.
#include "SampleBookingScripts.h"
#include "contents/partybooking/CPartyBookingList.h"
#include "gamestate/CGameState.h"
#include "network/CConnection.h"
#include "network/CPacketIdSequence.h"
#include "script/CLuaMgr.h"
#include "support/TestServer.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/framework/UITestSupport.h"
#include "ui/windows/booking/BookingWindows.h"
#include "ui/windows/booking/PartyBookingInfo.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace booking_test {

using Bytes = std::vector<uint8_t>;

class BookingWndTest : public UITest {
protected:
    // Sent after the windows' own packets: everything before it has arrived.
    static constexpr uint16_t kMarker = 0x0838;

    void SetUp() override {
        UITest::SetUp();
        RegisterBookingWindows();
        CPartyBookingList::GetInstance() = CPartyBookingList();
        RecruitingJobSet::GetInstance().jobs.clear();
        GetGameState().m_clientTables.external.baseLevel = 99;
        CGameState& state = GetGameState();
        state.m_luaMgr = std::make_unique<CLuaMgr>();
        state.m_luaMgr->Init();
        for (const char* script : {tal::tools::kSampleBookingConfig, tal::tools::kSampleBookingFunctions})
            ASSERT_EQ(luaL_dostring(state.m_luaMgr->GetState(), script), 0);
        lua_settop(state.m_luaMgr->GetState(), 0);
        ASSERT_TRUE(server.Start());
        ownSequence = CPacketIdSequence::CreateInstance();
        ASSERT_TRUE(CTalConnection::GetInstance().Connect({"127.0.0.1", server.Port(), ""}));
    }
    void TearDown() override {
        CTalConnection::GetInstance().Disconnect();
        CTalConnection::GetInstance().ClearBuffers();
        if (ownSequence) CPacketIdSequence::DestroyInstance();
        server.Stop();
        UIWindowMgr::ResetInstance();
        GetGameState().CloseLuaMgr();
        CPartyBookingList::GetInstance() = CPartyBookingList();
        RecruitingJobSet::GetInstance().jobs.clear();
        UITest::TearDown();
    }

    void InMode(std::function<void()> body) {
        RunInMode(std::move(body), [this] {
            if (auto* box = dynamic_cast<UIMessageBox*>(mgr().GetModal())) {
                boxes.push_back(box->Text());
                mgr().SetModalResult(UIMessageBox::kOkId);
            }
        });
    }

    // What the windows sent since the last call, in order.
    std::vector<Bytes> Sent() {
        const uint8_t marker[2] = {static_cast<uint8_t>(kMarker), static_cast<uint8_t>(kMarker >> 8)};
        CTalConnection& connection = CTalConnection::GetInstance();
        connection.Send(2, marker);
        const size_t want = ++markers;
        EXPECT_TRUE(server.DriveUntil(
            [&] {
                size_t seen = 0;
                for (const Bytes& p : server.Received())
                    if (p.size() == 2 && (p[0] | p[1] << 8) == kMarker) ++seen;
                return seen >= want;
            },
            [&] { connection.Poll(); }));
        std::vector<Bytes> all = server.Received();
        std::vector<Bytes> fresh(all.begin() + static_cast<std::ptrdiff_t>(consumed), all.end());
        consumed = all.size();
        fresh.pop_back();
        return fresh;
    }

    tal::test::TestServer server;
    bool ownSequence = false;
    size_t consumed = 0;
    size_t markers = 0;
    std::vector<std::string> boxes;
};

}  // namespace booking_test
