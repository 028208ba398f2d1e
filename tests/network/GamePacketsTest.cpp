/*
 * Checks that game packets built by the program read back to the same values and that damaged ones
 * are turned away. Cases() pairs a builder's bytes with a small check that calls the matching
 * reader. Two tests run that whole list, one against the packet length table and one with cut or
 * relabelled bytes. The others make their own input for chat limits, length fields, character
 * record offsets, cell and move packing, and the list of known ids. Sample data is rebuilt on each
 * call, so a test can alter its packets without touching another's.
 */
#include "network/GamePackets.h"

#include "network/CPacketLengthTable.h"

#include <gtest/gtest.h>

#include <array>

#include <functional>

using namespace tal::net;

namespace {

// The neighbouring look fields get different numbers (11, 13, 14, 5, 6), so a writer that swaps
// two of them fails the offset test. Keep such values distinct when adding fields.
tal::net::CharacterRecord SampleCharacter() {
    CharacterRecord c;
    c.charId = 150001;
    c.baseExp = 77;
    c.hp = 420;
    c.maxHp = 500;
    c.sp = 31;
    c.job = 4002;
    c.hairStyle = 7;
    c.bodyCostume = 3;
    c.baseLevel = 12;
    c.headBottom = 11;
    c.shield = 2;
    c.headTop = 13;
    c.headMid = 14;
    c.hairColour = 5;
    c.clothesColour = 6;
    c.name = "Wendrel Oskavi";
    // Six falling values let a test tell the first stat (9) from the last (4) and so notice a
    // reversed order.
    c.stats = {9, 8, 7, 6, 5, 4};
    c.slot = 2;
    c.mapName = "sample.gat";
    c.robe = 71;
    c.sex = 1;
    return c;
}

// The check takes pointer and length apart from the stored packet, so a test can pass a shorter
// length, altered bytes or null to the same reader. It is true only when the reader accepts the
// bytes and the picked values match.
struct Case {
    const char* name;
    std::vector<uint8_t> packet;
    std::function<bool(const uint8_t*, int)> read;
};

// A new packet type gets covered by adding one entry here: both table-driven tests then run it.
// Builder and reader in an entry must belong to the same packet id.
std::vector<Case> Cases() {
    ActorInfo walker;
    walker.kind = kKindMonster;
    walker.gid = 9001;
    walker.name = "Bramblehop";
    walker.move = {10, 20, 14, 25, 3, 12};
    // The copy keeps kind, gid and name, then gains a standing position. The walker's place is
    // given by its move instead.
    ActorInfo stander = walker;
    stander.x = 512;
    stander.y = 1000;
    stander.direction = 7;
    return {
        {"account login", BuildAccountLogin({20, "pell", {}, 2}),
         [](const uint8_t* p, int n) { AccountLogin l; return ReadAccountLogin(p, n, l) && l.account == "pell"; }},
        {"account accept",
         BuildAccountAccept({1, 2, 3, "", 0, {{0x7F000001, 6900, "Fernwick", 3, 0, 0}},
                             {0x9A, 0, 0, 0x11, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0xFF}}),
         [](const uint8_t* p, int n) {
             AccountAccept a;
             // The web token's 16 bytes come back whole, zero bytes and all.
             const std::array<uint8_t, 16> token{0x9A, 0, 0, 0x11, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0xFF};
             // The token is compared as a whole array because a text comparison would stop at its
             // second byte, which is zero.
             return ReadAccountAccept(p, n, a) && a.servers.size() == 1 && a.servers[0].port == 6900 &&
                    a.webToken == token;
         }},
        {"account refuse", BuildAccountRefuse(1, "x"),
         [](const uint8_t* p, int n) { uint8_t c; std::string t; return ReadAccountRefuse(p, n, c, t) && c == 1; }},
        {"char server login", BuildCharServerLogin({4, 5, 6, 1}),
         [](const uint8_t* p, int n) { CharServerLogin l; return ReadCharServerLogin(p, n, l) && l.loginId2 == 6; }},
        {"char list", BuildCharList({9, {SampleCharacter(), SampleCharacter()}}),
         [](const uint8_t* p, int n) {
             // Two equal records are sent, so the count of 2 shows that the reader splits the body
             // by record size, while maxSlots shows that the part before the records is read too.
             CharList l;
             return ReadCharList(p, n, l) && l.characters.size() == 2 && l.maxSlots == 9;
         }},
        {"char make", BuildCharMake({"Wendrel", {5, 5, 5, 5, 5, 5}, 1, 2, 3}),
         [](const uint8_t* p, int n) { CharMake m; return ReadCharMake(p, n, m) && m.hairStyle == 3; }},
        {"char made", BuildCharMade(SampleCharacter()),
         [](const uint8_t* p, int n) { CharacterRecord c; return ReadCharMade(p, n, c, nullptr) && c.robe == 71; }},
        {"char delete", BuildCharDelete(150001, "a@b"),
         [](const uint8_t* p, int n) { uint32_t id; std::string t; return ReadCharDelete(p, n, id, t) && id == 150001; }},
        {"char chosen", BuildCharChosen({150001, "sample.gat", 0x7F000001, 6902}),
         [](const uint8_t* p, int n) { CharChosen c; return ReadCharChosen(p, n, c) && c.port == 6902; }},
        {"char select", BuildByteCommand(kCharSelect, 2),
         [](const uint8_t* p, int n) { uint8_t v; return ReadByteCommand(p, n, kCharSelect, v) && v == 2; }},
        {"login keep-alive", BuildU32Command(kLoginKeepAlive, 4),
         [](const uint8_t* p, int n) { uint32_t v; return ReadU32Command(p, n, kLoginKeepAlive, v) && v == 4; }},
        {"map login", BuildMapLogin({4, 150001, 5, 99, 1}),
         [](const uint8_t* p, int n) { MapLogin l; return ReadMapLogin(p, n, l) && l.clientTick == 99; }},
        {"map accept", BuildMapAccept({1234, 40, 41, 4}),
         [](const uint8_t* p, int n) { MapAccept a; return ReadMapAccept(p, n, a) && a.y == 41 && a.direction == 4; }},
        {"move request", BuildMoveRequest(1023, 3),
         [](const uint8_t* p, int n) { int x, y; return ReadMoveRequest(p, n, x, y) && x == 1023 && y == 3; }},
        {"own move", BuildOwnMove({77, {1, 2, 1023, 1022, 15, 0}}),
         [](const uint8_t* p, int n) {
             // 1023 and 1022 differ only in the lowest bit, so a target coordinate shifted by one
             // bit would not pass.
             OwnMove m;
             return ReadOwnMove(p, n, m) && m.move.toX == 1023 && m.move.toY == 1022 && m.move.subX == 15;
         }},
        {"actor stand", BuildActorStand(stander),
         [](const uint8_t* p, int n) {
             ActorInfo a;
             return ReadActorStand(p, n, a) && a.x == 512 && a.y == 1000 && a.direction == 7 && a.name == "Bramblehop";
         }},
        {"actor walk", BuildActorWalk(walker),
         [](const uint8_t* p, int n) {
             ActorInfo a;
             return ReadActorWalk(p, n, a) && a.kind == kKindMonster && a.move.toY == 25 && a.move.subY == 12;
         }},
        {"actor move", BuildActorMove({9001, {3, 4, 5, 6, 8, 8}, 500}),
         [](const uint8_t* p, int n) { ActorMove m; return ReadActorMove(p, n, m) && m.serverTick == 500; }},
        {"actor stop", BuildActorStop(9001, 7, 8),
         [](const uint8_t* p, int n) { uint32_t g; int x, y; return ReadActorStop(p, n, g, x, y) && y == 8; }},
        {"actor action", BuildActorAction({2000001, 9001, 500, 480, 288, 7, 1, 0, -3}),
         [](const uint8_t* p, int n) {
             // All nine values are compared, as several neighbours are plain numbers that could
             // trade places unnoticed. The -3 also shows that the second damage keeps its sign.
             ActorAction a;
             return ReadActorAction(p, n, a) && a.sourceId == 2000001 && a.targetId == 9001 && a.serverTick == 500 &&
                    a.attackMotionMs == 480 && a.hurtMotionMs == 288 && a.damage == 7 && a.hitCount == 1 &&
                    a.type == 0 && a.secondDamage == -3;
         }},
        {"actor vanish", BuildActorVanish(9001, 1),
         [](const uint8_t* p, int n) { uint32_t g; uint8_t r; return ReadActorVanish(p, n, g, r) && r == 1; }},
        {"chat request", BuildChatRequest("hello there"),
         [](const uint8_t* p, int n) { std::string t(40, 'z'); return ReadChatRequest(p, n, t) && t == "hello there"; }},
        {"chat other", BuildChatOther(9, "Pell : hi"),
         [](const uint8_t* p, int n) {
             // Read over an earlier, longer line: nothing of it stays.
             uint32_t g;
             std::string t(40, 'z');
             return ReadChatOther(p, n, g, t) && t == "Pell : hi";
         }},
        {"chat own", BuildChatOwn("Pell : hi"),
         [](const uint8_t* p, int n) { std::string t(40, 'z'); return ReadChatOwn(p, n, t) && t == "Pell : hi"; }},
        {"status", BuildStatusValue(5, -3),
         [](const uint8_t* p, int n) { uint16_t k; int32_t v; return ReadStatusValue(p, n, k, v) && v == -3; }},
        {"map change", BuildMapChange({"sample.gat", 60, 61}),
         [](const uint8_t* p, int n) { MapChange c; return ReadMapChange(p, n, c) && c.mapName == "sample.gat"; }},
    };
}

}  // namespace

// Ties three things together for each case: the bytes the builder makes, the length the table
// gives for that id, and what the reader accepts.
TEST(GamePackets, EveryPacketHasTheTablesLengthAndReadsBack) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // The id is stored low byte first, so bytes 0x39 0x04 would give 0x0439.
        const uint16_t id = static_cast<uint16_t>(c.packet[0] | (c.packet[1] << 8));
        // Find answers with a kind and a size. Kind -1 means the id is not in the table, and kind
        // 1 means a fixed length equal to size.
        const auto [kind, size] = PacketLengthTable().Find(id);
        ASSERT_NE(kind, -1);
        if (kind == 1) {
            EXPECT_EQ(static_cast<int>(c.packet.size()), size);
        } else {
            // For a variable packet the table's size is just the least length. The real length
            // stands in bytes 2 and 3, low byte first, and counts the header as well.
            EXPECT_GE(static_cast<int>(c.packet.size()), size);
            EXPECT_EQ(c.packet[2] | (c.packet[3] << 8), static_cast<int>(c.packet.size()));
        }
        EXPECT_TRUE(c.read(c.packet.data(), static_cast<int>(c.packet.size())));
    }
}

// Uses the same readers as the test above, but here each call has to return false.
TEST(GamePackets, CutPacketsAndOtherIdsAreRefused) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Tries each shorter length from 0 up to one byte less than the whole. The buffer itself
        // stays full size, so the reader has to go by the length it is given.
        for (int n = 0; n < static_cast<int>(c.packet.size()); ++n) EXPECT_FALSE(c.read(c.packet.data(), n)) << n;
        // Flipping the lowest id bit gives a different id while length and body stay right, so the
        // refusal can only come from the id check.
        std::vector<uint8_t> other = c.packet;
        other[0] ^= 0x01;
        EXPECT_FALSE(c.read(other.data(), static_cast<int>(other.size())));
        // With no bytes at all, a reader must turn down the length before it looks at the pointer.
        EXPECT_FALSE(c.read(nullptr, 0));
    }
}

// The packets are put together by hand because the text must fill the frame with no zero byte at
// its end.
TEST(GamePackets, AChatTextWithoutItsZeroIsCutToTheLimit) {
    // The three sizes are exactly the limit, one past it and well past it. Each must give the same
    // text of kMaxChatText letters.
    for (size_t sent : {kMaxChatText, kMaxChatText + 1, size_t{300}}) {
        // Room for the two id bytes and the two length bytes, filled in below.
        std::vector<uint8_t> chat = {0, 0, 0, 0};
        chat[0] = static_cast<uint8_t>(kChatRequest);
        chat[1] = static_cast<uint8_t>(kChatRequest >> 8);
        chat.insert(chat.end(), sent, uint8_t{'x'});
        // Must come after the text is added, since the length covers header and text. For 300
        // letters it is 304, or 0x0130, stored as 0x30 then 0x01.
        chat[2] = static_cast<uint8_t>(chat.size());
        chat[3] = static_cast<uint8_t>(chat.size() >> 8);
        std::string text;
        ASSERT_TRUE(ReadChatRequest(chat.data(), static_cast<int>(chat.size()), text)) << sent;
        EXPECT_EQ(text, std::string(kMaxChatText, 'x')) << sent;
    }
}

TEST(GamePackets, VariableLengthFieldMustMatchTheFrame) {
    std::vector<uint8_t> chat = BuildChatRequest("abc");
    std::string text;
    // The field now claims one byte more than the frame holds.
    chat[2] = static_cast<uint8_t>(chat[2] + 1);
    EXPECT_FALSE(ReadChatRequest(chat.data(), static_cast<int>(chat.size()), text));
    // A character list whose body is not whole records is refused.
    std::vector<uint8_t> list = BuildCharList({3, {SampleCharacter()}});
    list.pop_back();
    // The length is rewritten to match the shortened list, so the frame check passes and the
    // broken last record is the one thing left to refuse.
    list[2] = static_cast<uint8_t>(list.size());
    list[3] = static_cast<uint8_t>(list.size() >> 8);
    CharList parsed;
    EXPECT_FALSE(ReadCharList(list.data(), static_cast<int>(list.size()), parsed));
}

// Reads the raw bytes at fixed places instead of only doing a round trip, since a writer and a
// parser that share the same wrong offset would still agree with each other.
TEST(GamePackets, CharacterRecordKeepsItsOffsets) {
    uint8_t raw[kCharacterRecordSize];
    WriteCharacterRecord(SampleCharacter(), raw);
    // Both helpers put the value together low byte first, so the test does not depend on the byte
    // order of the machine.
    auto i16 = [&](int at) { return static_cast<int16_t>(raw[at] | (raw[at + 1] << 8)); };
    auto i32 = [&](int at) { return raw[at] | (raw[at + 1] << 8) | (raw[at + 2] << 16) | (raw[at + 3] << 24); };
    EXPECT_EQ(i32(0), 150001);
    EXPECT_EQ(i32(4), 77);
    EXPECT_EQ(i32(50), 420);
    EXPECT_EQ(i16(58), 31);
    EXPECT_EQ(i16(64), 4002);
    EXPECT_EQ(i16(66), 7);
    EXPECT_EQ(i16(68), 3);
    EXPECT_EQ(i16(72), 12);
    EXPECT_EQ(i16(76), 11);
    EXPECT_EQ(i16(80), 13);
    EXPECT_EQ(i16(82), 14);
    EXPECT_EQ(i16(84), 5);
    EXPECT_EQ(i16(86), 6);
    // The name starts at 88 and the stats at 112, which leaves 24 bytes. Its 14 letters are
    // followed by a zero, where this string stops.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(raw + 88)), "Wendrel Oskavi");
    // The six stats take one byte each, from 112 to 117, and the slot follows at 118.
    EXPECT_EQ(raw[112], 9);
    EXPECT_EQ(raw[117], 4);
    EXPECT_EQ(raw[118], 2);
    EXPECT_EQ(i32(142), 71);
    EXPECT_EQ(raw[154], 1);
    // The parser must also recover the map name and the shield, whose offsets are not checked
    // above.
    const CharacterRecord back = ParseCharacterRecord(raw);
    EXPECT_EQ(back.name, "Wendrel Oskavi");
    EXPECT_EQ(back.mapName, "sample.gat");
    EXPECT_EQ(back.shield, 2);
}

// Two coordinates up to 1023 need ten bits each, which leaves four of a cell's 24 bits for the
// direction. A move's 48 bits hold four coordinates and two four-bit sub-values, so 15 is the
// largest of those.
TEST(GamePackets, CellsAndMovesUseTheirWholeRange) {
    // 0 and 1023 are the ends of the range, with all ten bits clear or set. 511 sets all but the
    // top bit.
    for (int x : {0, 1, 511, 1023})
        for (int y : {0, 2, 700, 1023}) {
            uint8_t cell[3];
            PackCell(x, y, 5, cell);
            int bx, by, dir;
            UnpackCell(cell, bx, by, dir);
            EXPECT_EQ(bx, x);
            EXPECT_EQ(by, y);
            EXPECT_EQ(dir, 5);
            uint8_t move[6];
            // x and y trade places between start and target, so mixing up the two cells shows
            // whenever x and y differ.
            PackMove({x, y, y, x, 15, 1}, move);
            Move back = UnpackMove(move);
            EXPECT_EQ(back.fromX, x);
            EXPECT_EQ(back.fromY, y);
            EXPECT_EQ(back.toX, y);
            EXPECT_EQ(back.toY, x);
            EXPECT_EQ(back.subX, 15);
            EXPECT_EQ(back.subY, 1);
        }
}

TEST(GamePackets, EveryKnownIdIsInTheTable) {
    // An id added to KnownIds() without a table entry fails here and is printed in hexadecimal.
    for (uint16_t id : KnownIds()) EXPECT_NE(PacketLengthTable().Find(id).first, -1) << std::hex << id;
}
