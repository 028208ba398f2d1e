// A chat room between two players through the practice server: the client
// opens a room, a second (raw) client sees its sign and joins, both talk in
// it, the owner hands the room over and takes it back, sends the guest out
// and closes the room by leaving.
#include "GameModeSessionFixture.h"
#include "app/CMode.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/login/PracticeBot.h"
#include "network/GamePackets.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIChatRoomWnd.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace chat_room_session_test {

using tal::test::GameModeSession;
using Bytes = std::vector<uint8_t>;

class ChatRoomSession : public GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        UIWindowMgr::ResetInstance();
        RegisterCommonWindows();
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        GameModeSession::TearDown();
    }
    static UIChatRoomWnd* Room() {
        return dynamic_cast<UIChatRoomWnd*>(UIWindowMgr::GetInstance().GetWindow(UIChatRoomWnd::kWindowId));
    }
    static bool HistoryHas(const std::string& text) {
        UIChatRoomWnd* room = Room();
        if (!room) return false;
        for (const std::string& row : room->history->rows)
            if (row.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(ChatRoomSession, ARoomBetweenTwoPlayers) {
    ASSERT_TRUE(f.server.Store().AddAccount("driftwood", "harbour3", 0));
    tal::test::PracticeBot other(f.server);
    ASSERT_TRUE(other.EnterMap("driftwood", "harbour3", "Corvin Dale"));
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ASSERT_TRUE(RunUntil(*game, [&] { return game->GetActorName(other.accountId) == "Corvin Dale"; }));
    const auto frame = [&] { Frame(*game); };
    CMode& mode = *game;

    ChatRoomInfo made;
    made.title = "Harbour talk";
    made.isPublic = 1;
    made.memberLimit = 5;
    mode.SendMsg(43, reinterpret_cast<intptr_t>(&made), 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return Room() != nullptr; }));
    EXPECT_EQ(Room()->room.title, "Harbour talk");

    Bytes p;
    ASSERT_TRUE(other.Take(p, 0x00D7, frame));
    const uint32_t roomId = p[8] | p[9] << 8 | p[10] << 16 | static_cast<uint32_t>(p[11]) << 24;
    EXPECT_EQ(std::string(p.begin() + 17, p.end()), "Harbour talk");

    tal::ByteWriter join;
    join.U16(0x00D9);
    join.U32(roomId);
    join.FixedString("", 8);
    other.Send(join.Bytes());
    ASSERT_TRUE(other.Take(p, 0x00DB, frame));
    EXPECT_EQ(p.size(), 8u + 2 * 28);
    ASSERT_TRUE(RunUntil(*game, [&] { return Room() && Room()->RoleOf("Corvin Dale") == 1; }));
    EXPECT_EQ(Room()->room.memberCount, 2);
    EXPECT_EQ(Room()->RoleOf("Ressa Vale"), 0);

    // The owner talks: the guest hears it as room talk.
    UIWindowMgr::GetInstance().SetChatText("welcome aboard");
    const std::array<std::string, 3> none;
    mode.SendMsg(42, 50, reinterpret_cast<intptr_t>(&none), 0, 0);
    ASSERT_TRUE(other.Take(p, 0x008D, frame));
    EXPECT_NE(std::string(p.begin(), p.end()).find("Ressa Vale : welcome aboard"), std::string::npos);
    ASSERT_TRUE(RunUntil(*game, [&] { return HistoryHas("Ressa Vale : welcome aboard"); }));

    // The guest talks: the room shows it with his name to whisper to.
    other.Send(tal::net::BuildChatRequest("Corvin Dale : thanks"));
    ASSERT_TRUE(RunUntil(*game, [&] { return HistoryHas("Corvin Dale : thanks"); }));
    EXPECT_EQ(Room()->history->rowNames.back(), "Corvin Dale");

    // The owner hands the room to the guest, who hands it back.
    mode.SendMsg(46, reinterpret_cast<intptr_t>("Corvin Dale"), 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return Room() && Room()->RoleOf("Corvin Dale") == 0; }));
    EXPECT_EQ(Room()->RoleOf("Ressa Vale"), 1);
    tal::ByteWriter back;
    back.U16(0x00E0);
    back.U32(0);
    back.FixedString("Ressa Vale", 24);
    other.Send(back.Bytes());
    ASSERT_TRUE(RunUntil(*game, [&] { return Room() && Room()->RoleOf("Ressa Vale") == 0; }));
    EXPECT_EQ(Room()->RoleOf("Corvin Dale"), 1);

    // The owner sends him out, then leaves: the room closes.
    mode.SendMsg(47, reinterpret_cast<intptr_t>("Corvin Dale"), 0, 0, 0);
    ASSERT_TRUE(other.Take(p, 0x00DD, frame));
    EXPECT_EQ(p.back(), 1) << "kicked";
    ASSERT_TRUE(RunUntil(*game, [&] { return Room() && Room()->RoleOf("Corvin Dale") == -1; }));
    mode.SendMsg(48, 0, 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return Room() == nullptr; }));
    ASSERT_TRUE(other.Take(p, 0x00D8, frame));
    EXPECT_EQ(game->currentChatRoom.room.roomId, -1);
}

}  // namespace chat_room_session_test
