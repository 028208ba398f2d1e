// Chat rooms between the game mode and the server: the requests the room
// windows make, byte for byte, and what the room packets do to the room
// window and the game mode's current room. Also the name width check.
#include "ShortPacketCheck.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "network/GamePackets.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/framework/UITestSupport.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIChatRoomWnd.h"
#include "ui/windows/occasions/UIChangeNameWnd.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace chat_room_packets_test {

using Bytes = std::vector<uint8_t>;

// Writes the id low byte first, then the body. A variable packet gets a zero length word that is
// patched at the end, because the size is known only once the body is written. That length counts
// the whole packet, head included: settings titled "Frost talk" make 17 + 10 = 27, so byte 2 is 27
// and byte 3 is 0.
Bytes Packet(uint16_t id, const std::function<void(tal::ByteWriter&)>& body, bool variable = false) {
    tal::ByteWriter w;
    w.U16(id);
    if (variable) w.U16(0);
    body(w);
    Bytes bytes = w.Bytes();
    if (variable) {
        bytes[2] = static_cast<uint8_t>(bytes.size());
        bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    }
    return bytes;
}

// The title goes last with neither terminator nor padding, so its end follows from the packet
// length alone. The part before it is 17 bytes, the minimum the short packet test uses for 0x00D7
// and 0x00DF.
Bytes Settings(uint16_t id, uint32_t owner, uint32_t room, uint16_t limit, uint16_t count, uint8_t isPublic,
               const std::string& title) {
    return Packet(id, [&](tal::ByteWriter& w) {
        w.U32(owner);
        w.U32(room);
        w.U16(limit);
        w.U16(count);
        w.U8(isPublic);
        w.Raw(title);
    }, true);
}

// Each member takes 28 bytes, a four-byte role and a name padded to 24, after a head of 8. In
// these tests the room's maker has role 0 and the others role 1.
Bytes Members(uint32_t room, const std::vector<std::pair<uint32_t, std::string>>& members) {
    return Packet(0x00DB, [&](tal::ByteWriter& w) {
        w.U32(room);
        for (const auto& [role, name] : members) {
            w.U32(role);
            w.FixedString(name, 24);
        }
    }, true);
}

// A negative kicked leaves the last byte out. That gives the 28 bytes of an entry packet (0x00DC),
// while 0 or 1 adds the flag byte that makes a leave packet (0x00DD) 29 long.
Bytes Named(uint16_t id, uint16_t count, const std::string& name, int kicked = -1) {
    return Packet(id, [&](tal::ByteWriter& w) {
        w.U16(count);
        w.FixedString(name, 24);
        if (kicked >= 0) w.U8(static_cast<uint8_t>(kicked));
    });
}

class ChatRoomPacketsTest : public UITest {
protected:
    // The window classes must be registered before a packet arrives, since the handlers open the
    // room window themselves. The character name is what lets a packet about "Mirelda" count as
    // one about the player.
    void SetUp() override {
        UITest::SetUp();
        RegisterPopupWindows();
        RegisterChatRoomWindows();
        GetGameState().SetCharName("Mirelda");
    }
    // The game state is shared between tests, so the name is taken back here.
    void TearDown() override {
        GetGameState().SetCharName("");
        UITest::TearDown();
    }
    // Pointers travel as integers, so whatever a or b points to must stay alive until the call
    // returns.
    int Ask(int msg, intptr_t a, intptr_t b) { return mode.SendMsg(msg, a, b, intptr_t{0}, intptr_t{0}); }
    bool Dispatch(const Bytes& packet) { return mode.DispatchPacket(packet.data(), static_cast<int>(packet.size())); }
    // Looks the window up anew on each call and gives null when it is not open, which is how the
    // tests see that a room was closed.
    UIChatRoomWnd* Room() { return dynamic_cast<UIChatRoomWnd*>(mgr().GetWindow(UIChatRoomWnd::kWindowId)); }
    // The argument is the size of the sent bytes noted before the request. One local copy is taken
    // so that both iterators belong to the same buffer.
    Bytes SentSince(size_t before) {
        const Bytes sent = queued.Sent();
        return Bytes(sent.begin() + static_cast<std::ptrdiff_t>(before), sent.end());
    }
    // Enters a room of three made by Zed, as the server tells it.
    void EnterRoom() {
        // The settings come first because the member packet carries no title or limit. A failed
        // ASSERT here leaves this helper only, so the tests check Room() again before using it.
        ASSERT_TRUE(Dispatch(Settings(0x00D7, 9001, 77, 5, 3, 1, "Frost talk")));
        ASSERT_TRUE(Dispatch(Members(77, {{0, "Zed"}, {1, "Bob"}, {1, "Mirelda"}})));
    }

    // Must stay declared before mode, which is built on its connection. Members are constructed in
    // this order and destroyed in reverse.
    tal::test::QueuedConnection queued;
    CGameMode mode{queued.connection};
};

TEST_F(ChatRoomPacketsTest, RequestsAreByteExact) {
    ChatRoomInfo room;
    room.title = "Hall";
    room.password = "abcd";
    room.isPublic = 0;
    room.memberLimit = 5;
    size_t before = queued.Sent().size();
    // The 19 bytes are id 2, length 2, limit 2, public flag 1, password padded to 8 and the
    // title's 4.
    Ask(43, reinterpret_cast<intptr_t>(&room), 0);
    EXPECT_EQ(SentSince(before), (Bytes{0xD5, 0x00, 19, 0, 5, 0, 0, 'a', 'b', 'c', 'd', 0, 0, 0, 0, 'H', 'a', 'l', 'l'}));
    // The title is kept at the moment of asking, before a reply exists, because the reply brings
    // no room data of its own.
    EXPECT_EQ(mode.currentChatRoom.room.title, "Hall");

    // Change and leave only from inside a room.
    before = queued.Sent().size();
    // The title noted by message 43 does not count as being in a room: without the room window
    // both requests send nothing.
    Ask(44, reinterpret_cast<intptr_t>(&room), 0);
    Ask(48, 0, 0);
    EXPECT_TRUE(SentSince(before).empty());
    // The window is made directly, with no packet from the server. Its presence alone lets the
    // same message 44 through.
    mgr().MakeWindow(UIChatRoomWnd::kWindowId);
    before = queued.Sent().size();
    room.isPublic = 1;
    Ask(44, reinterpret_cast<intptr_t>(&room), 0);
    EXPECT_EQ(SentSince(before), (Bytes{0xDE, 0x00, 19, 0, 5, 0, 1, 'a', 'b', 'c', 'd', 0, 0, 0, 0, 'H', 'a', 'l', 'l'}));

    before = queued.Sent().size();
    Ask(46, reinterpret_cast<intptr_t>("Bob"), 0);
    // Id 2, a zero role of 4 and the name padded to 24 make 30. The resize appends the zeros.
    Bytes owner{0xE0, 0x00, 0, 0, 0, 0, 'B', 'o', 'b'};
    owner.resize(30);
    EXPECT_EQ(SentSince(before), owner);

    before = queued.Sent().size();
    Ask(47, reinterpret_cast<intptr_t>("Bob"), 0);
    // No role here, so the length is 2 + 24 = 26.
    Bytes kick{0xE2, 0x00, 'B', 'o', 'b'};
    kick.resize(26);
    EXPECT_EQ(SentSince(before), kick);

    before = queued.Sent().size();
    Ask(48, 0, 0);
    EXPECT_EQ(SentSince(before), (Bytes{0xE3, 0x00}));
}

TEST_F(ChatRoomPacketsTest, CreateReplyOpensTheRoomOrRefuses) {
    ChatRoomInfo room;
    room.title = "Snow hall";
    room.memberLimit = 10;
    Ask(43, reinterpret_cast<intptr_t>(&room), 0);
    // A result other than 0 opens nothing and also drops the title noted by the request.
    ASSERT_TRUE(Dispatch(Packet(0x00D6, [](tal::ByteWriter& w) { w.U8(2); })));
    EXPECT_EQ(Room(), nullptr);
    EXPECT_EQ(mode.currentChatRoom.room.title, "");

    // Asked again because the refusal cleared the noted room; the good reply would otherwise have
    // no title to show.
    Ask(43, reinterpret_cast<intptr_t>(&room), 0);
    ASSERT_TRUE(Dispatch(Packet(0x00D6, [](tal::ByteWriter& w) { w.U8(0); })));
    ASSERT_NE(Room(), nullptr);
    EXPECT_EQ(Room()->room.title, "Snow hall");
    // The reply is a single result byte, so the count of 1 and role 0 for the player are filled in
    // by the client.
    EXPECT_EQ(Room()->room.memberCount, 1);
    EXPECT_EQ(Room()->RoleOf("Mirelda"), 0);
}

TEST_F(ChatRoomPacketsTest, JoiningShowsTheRoomOfItsSign) {
    EnterRoom();
    UIChatRoomWnd* room = Room();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->room.title, "Frost talk");
    EXPECT_EQ(room->room.memberCount, 3);
    EXPECT_EQ(room->room.memberLimit, 5);
    EXPECT_EQ(room->RoleOf("Zed"), 0);
    EXPECT_EQ(room->RoleOf("Bob"), 1);
    EXPECT_EQ(mode.currentChatRoom.room.roomId, 77);
}

TEST_F(ChatRoomPacketsTest, MembersComeGoAndChangeRoles) {
    EnterRoom();
    UIChatRoomWnd* room = Room();
    ASSERT_NE(room, nullptr);
    // The count is the new total, 3 + 1, and the packet has no role: whoever enters gets role 1.
    ASSERT_TRUE(Dispatch(Named(0x00DC, 4, "Ilse")));
    EXPECT_EQ(room->RoleOf("Ilse"), 1);
    EXPECT_EQ(room->room.memberCount, 4);
    EXPECT_FALSE(room->history->rows.empty()) << "the entry notice";

    // Someone else leaving keeps the window open. RoleOf gives -1 for a name that is not in the
    // list.
    ASSERT_TRUE(Dispatch(Named(0x00DD, 3, "Bob", 1)));
    EXPECT_EQ(room->RoleOf("Bob"), -1);
    EXPECT_EQ(room->room.memberCount, 3);

    ASSERT_TRUE(Dispatch(Packet(0x00E1, [](tal::ByteWriter& w) {
        w.U32(0);
        w.FixedString("Ilse", 24);
    })));
    EXPECT_EQ(room->RoleOf("Ilse"), 0);

    // The title of 80 characters is cut to 60 on arrival.
    ASSERT_TRUE(Dispatch(Settings(0x00DF, 9001, 77, 10, 3, 0, std::string(80, 't'))));
    EXPECT_EQ(room->room.title, std::string(60, 't'));
    EXPECT_EQ(room->room.memberLimit, 10);
    EXPECT_EQ(room->room.isPublic, 0);

    // The player's own name in a leave packet closes the window and resets the room id to -1. From
    // here the test must not use the room pointer, so it looks the window up again.
    ASSERT_TRUE(Dispatch(Named(0x00DD, 2, "Mirelda", 0)));
    EXPECT_EQ(Room(), nullptr);
    EXPECT_EQ(mode.currentChatRoom.room.roomId, -1);
}

TEST_F(ChatRoomPacketsTest, RoomChatTalksThroughTheChatRequest) {
    EnterRoom();
    mgr().SetChatText("hello room");
    const size_t before = queued.Sent().size();
    // Three empty strings: the text that is sent comes from the chat line set above, not from
    // these arguments.
    const std::array<std::string, 3> args;
    Ask(42, 50, reinterpret_cast<intptr_t>(&args));
    const Bytes sent = SentSince(before);
    // Guards the two id bytes and the step over the four-byte head below.
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(sent[0] | sent[1] << 8, tal::net::kChatRequest);
    const std::string text(sent.begin() + 4, sent.end());
    EXPECT_NE(text.find("Mirelda : hello room"), std::string::npos);
}

TEST_F(ChatRoomPacketsTest, TheRoomCommandOpensTheCreationForm) {
    const std::array<std::string, 3> args;
    Ask(42, 23, reinterpret_cast<intptr_t>(&args));
    EXPECT_NE(mgr().GetWindow(27), nullptr);
}

TEST_F(ChatRoomPacketsTest, ShortAndGarbagePacketsAreRefusedSafely) {
    EnterRoom();
    // The minimums follow the builders above: 8 is a member list without members, 29 a leave
    // packet with its flag.
    struct Case {
        uint16_t id;
        int minimum;
    } cases[] = {{0x00D6, 3}, {0x00D7, 17}, {0x00D8, 6}, {0x00DB, 8},
                 {0x00DC, 28}, {0x00DD, 29}, {0x00DF, 17}, {0x00E1, 30}};
    uint8_t seed = 1;
    for (const Case& c : cases) tal::test::ExpectShortPacketsDropped(mode, c.id, c.minimum, seed++);
    // A member list whose last record is cut short lists the whole ones only.
    Bytes cut = Members(78, {{0, "Zed"}, {1, "Bob"}});
    // Two members make 8 + 56 = 64 bytes. Cutting 5 leaves 59, so Bob's record has 23 of its 28.
    cut.resize(cut.size() - 5);
    // The length must agree with the shortened packet, so that the cut record is what gets tested
    // and not a wrong length. The low byte is enough as 59 is below 256.
    cut[2] = static_cast<uint8_t>(cut.size());
    ASSERT_TRUE(Dispatch(cut));
    ASSERT_NE(Room(), nullptr);
    EXPECT_EQ(Room()->RoleOf("Zed"), 0);
    EXPECT_EQ(Room()->RoleOf("Bob"), -1);
}

TEST(ChangeNameWidthTest, DoubleByteCharactersCountTwo) {
    const std::string wide = "\xB0\xA1";  // one two-byte character
    struct Case {
        std::string name;
        bool passes;
    } cases[] = {{std::string(23, 'a'), true},
                 {std::string(24, 'a'), false},
                 {[&] { std::string s; for (int i = 0; i < 11; ++i) s += wide; return s; }(), true},
                 {[&] { std::string s; for (int i = 0; i < 12; ++i) s += wide; return s; }(), false},
                 {"", true},
                 {std::string(23, 'a') + "\xB0", true}};
    // With a limit of 24 up to 23 bytes pass: 11 pairs make 22 and pass, 12 make 24 and fail. A
    // lead byte without its second half adds nothing, so 23 letters and a lone 0xB0 pass too.
    for (const Case& c : cases) EXPECT_EQ(UIChangeNameWnd::IsNameShortEnough(c.name, 24), c.passes) << c.name.size();
}

}  // namespace chat_room_packets_test
