// The small notices through the game mode's dispatch: balloon texts, sounds,
// party marks and sharing, whispers, name lists, the server's lines and the
// dialog windows they drive.
#include "NumberedMessages.h"
#include "ShortPacketCheck.h"
#include "StatusTestSupport.h"
#include "foundation/ByteWriter.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "gamestate/NoticeSettings.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "mode/game/packets/PacketTable.h"
#include "network/NoticePackets.h"
#include "script/MsgStr.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Sends the small notices through a recording subclass of the game mode and checks where each one
// ends: in chat lines, the broadcast balloon, the repeating sounds, the party marks or a dialog
// window. Chat lines come from a recorder standing in as window 1, and other windows write their
// messages to one shared list. The player's name, id and whisper option sit in the global game
// state, so the fixture sets them before a test; a test then dispatches a packet and compares what
// it added.
constexpr uint32_t kNoticePlayerId = 2300001;

// One message as a window got it. The raw first value is kept even for text messages, and the text
// stays empty for the others, which is how a test tells which of the two to print.
struct NoticeWindowMsg {
    int window;
    int msg;
    intptr_t a;
    intptr_t b;
    std::string text;  // messages whose first value is a text
};
std::vector<NoticeWindowMsg> g_noticeWindowMsgs;

class NoticeRecordingWindow : public UIWindow {
public:
    explicit NoticeRecordingWindow(int id) : id_(id) {}
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
        // For these messages the first value points to text. It is copied during the call, a null
        // pointer becomes an empty text, and numbers of other messages are not read as addresses.
        const bool text = msg == 27 || msg == 34 || msg == 154;
        const char* shown = text && a ? reinterpret_cast<const char*>(a) : "";
        g_noticeWindowMsgs.push_back({id_, msg, a, b, shown});
        return 0;
    }

private:
    int id_;
};

class NoticeRecordingMode : public CGameMode {
public:
    using CGameMode::CGameMode;
    using CGameMode::SendMsg;
    // Notes each message before acting on it. Message 100 ends here with 0, its first value being
    // a text pointer that is copied; the others go on to CGameMode, so the mode still behaves as
    // usual.
    int SendMsg(int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        told.push_back({msg, msg == 100 ? reinterpret_cast<const char*>(a) : "", b});
        return msg == 100 ? 0 : CGameMode::SendMsg(msg, a, b, c, d);
    }
    struct Told {
        int msg;
        std::string text;
        intptr_t value;
    };
    std::vector<Told> told;
};

// Writes the final size into bytes 2 and 3, low byte first. The writer must already hold the id
// and two bytes of room for the length, or the size would overwrite the body.
Bytes NoticeTestFramed(tal::ByteWriter& w) {
    Bytes bytes = w.Bytes();
    bytes[2] = static_cast<uint8_t>(bytes.size());
    bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    return bytes;
}

// The size is 2 + 24 + 4 + 1 + 1 = 32 bytes.
Bytes NoticeBalloonPacket(const std::string& name, uint32_t value, uint8_t index, uint8_t kind) {
    tal::ByteWriter w;
    w.U16(0x020E);
    w.FixedString(name, 24);
    w.U32(value);
    w.U8(index);
    w.U8(kind);
    return w.Bytes();
}

// The act decides what happens to the file: 1 adds it to the repeating sounds with the term as its
// interval, 2 takes it out, and 0 or 9 leaves the list alone.
Bytes NoticeSoundPacket(const std::string& file, uint8_t act, uint32_t term, uint32_t actor) {
    tal::ByteWriter w;
    w.U16(0x01D3);
    w.FixedString(file, 24);
    w.U8(act);
    w.U32(term);
    w.U32(actor);
    return w.Bytes();
}

Bytes NoticeU32Packet(uint16_t id, uint32_t value) {
    tal::ByteWriter w;
    w.U16(id);
    w.U32(value);
    return w.Bytes();
}

class NoticePacketsTest : public ::testing::Test {
protected:
    tal::test::NumberedMessages messages;
    void SetUp() override {
        UIWindowMgr::RegisterWindowClass(1, [] { return new tal::test::ChatRecorder; });
        UIWindowMgr::GetInstance().MakeWindow(1);
        tal::test::ChatRecorder::Lines().clear();
        GetGameState().m_identity.accountId = kNoticePlayerId;
        // The balloon texts name the player, so the expected texts below use this same name.
        GetGameState().SetCharName("Ressa Vale");
        g_noticeWindowMsgs.clear();
        // TearDown unregisters the same ids, so the two lists have to be changed together.
        for (int id : {16, 39, 53, 56, 77, 119})
            UIWindowMgr::RegisterWindowClass(id, [id] { return new NoticeRecordingWindow(id); });
        // Whispers come to the chat, not to windows of their own.
        savedWhisperOption_ = GetGameState().m_options.m_isShowWhisperWnd;
        GetGameState().m_options.m_isShowWhisperWnd = 0;
    }
    void TearDown() override {
        UIWindowMgr::RegisterWindowClass(1, nullptr);
        // The whisper option is shared state, so the value found at the start is put back.
        GetGameState().m_options.m_isShowWhisperWnd = savedWhisperOption_;
        GetNoticeSettings() = {};
        for (int id : {16, 39, 53, 56, 77, 119}) UIWindowMgr::RegisterWindowClass(id, nullptr);
        UIWindowMgr::ResetInstance();
    }
    bool Dispatch(const Bytes& packet) { return mode.DispatchPacket(packet.data(), static_cast<int>(packet.size())); }
    // The chat lines printed by the dispatch of the packet.
    std::vector<tal::test::ChatLineSeen> Lines(const Bytes& packet) {
        // Lines pile up during a test; those past this count belong to the packet.
        const size_t before = tal::test::ChatRecorder::Lines().size();
        EXPECT_TRUE(Dispatch(packet));
        const auto& all = tal::test::ChatRecorder::Lines();
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }
    // The cast gives null for a balloon of another type.
    UITransBalloonText* TheBalloon() { return dynamic_cast<UITransBalloonText*>(mode.OpenBroadcastBalloon()); }

    // The mode is built on this connection, so it has to be declared first.
    tal::test::QueuedConnection queued;
    NoticeRecordingMode mode{queued.connection};
    int32_t savedWhisperOption_ = 0;
};

// Joins the lines the balloon broke its text into, with nothing put between them.
std::string NoticeBalloonText(UITransBalloonText& balloon) {
    std::string text;
    for (const std::string& line : balloon.lines) text += line;
    return text;
}

TEST_F(NoticePacketsTest, TheBalloonTextFollowsTheKindAndIndex) {
    auto two = [](int n, const std::string& a, const std::string& b) {
        return tal::FormatMessageText(MsgStr(n), {a, b});
    };
    struct Case {
        std::string name;
        uint32_t value;
        uint8_t index, kind;
        std::string shown;
    };
    // The first four numbers fit a base per kind, 837, 840, 843 and 846, plus the index: kind 1
    // with index 2 gives 840 + 2 = 842. Index 7 of kind 10 has no such message and shows the bare
    // name. Kind 11 turns the value into a job name, 20 puts the index into its text and 40 the
    // value.
    const Case cases[] = {
        {"Brindle", 0, 0, 0, two(837, "Ressa Vale", "Brindle")},
        {"Brindle", 0, 2, 1, two(842, "Ressa Vale", "Brindle")},
        {"Brindle", 0, 1, 10, two(844, "Ressa Vale", "Brindle")},
        {"", 4, 0, 11, two(846, "Ressa Vale", GetGameState().GetJobName(4, -1))},
        {"Brindle", 0, 7, 10, "Brindle"},
        {"Brindle", 0, 3, 20, tal::FormatMessageText(MsgStr(927), {"Brindle", 3})},
        {"Brindle", 0, 0, 21, tal::FormatMessageText(MsgStr(1190), {"Brindle"})},
        {"", 0, 0, 30, MsgStr(1033)},
        {"", 4321, 0, 40, "Target HP : 4321"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Dispatch(NoticeBalloonPacket(c.name, c.value, c.index, c.kind)));
        UITransBalloonText* balloon = TheBalloon();
        ASSERT_NE(balloon, nullptr);
        std::string shown = c.shown;
        // The start of the text is enough to tell the messages apart, and the joined lines need
        // not equal the whole text where it was broken.
        EXPECT_EQ(NoticeBalloonText(*balloon).substr(0, 20), shown.substr(0, 20)) << int(c.kind) << " " << int(c.index);
    }

    // A kind outside the table keeps the text and still places and colours it.
    UITransBalloonText* balloon = TheBalloon();
    const std::string before = NoticeBalloonText(*balloon);
    // Colour and place are spoiled first, so the checks below show that the packet set them again.
    balloon->textColour = 0;
    balloon->Move(0, 0);
    ASSERT_TRUE(Dispatch(NoticeBalloonPacket("Brindle", 0, 0, 5)));
    EXPECT_EQ(NoticeBalloonText(*balloon), before);
    EXPECT_EQ(balloon->textColour, 0xFFC8C8u);
    EXPECT_EQ(balloon->y, 51);
    // Half the balloon's own width is taken off, so that its middle and not its left edge sits on
    // the centre.
    EXPECT_EQ(balloon->x, UIWindowMgr::GetInstance().CenterX640(320) - balloon->width / 2);
}

TEST_F(NoticePacketsTest, SoundsRepeatUntilNamedAndATermOfZeroIsBounded) {
    ASSERT_TRUE(Dispatch(NoticeSoundPacket("drip.wav", 1, 700, 0)));
    // A term of 0 would ask for a repeat without any pause; the entry gets the smallest allowed
    // term instead.
    ASSERT_TRUE(Dispatch(NoticeSoundPacket("drip.wav", 1, 0, 0)));
    ASSERT_EQ(mode.repeatingSounds.size(), 2u) << "the same file twice keeps two entries";
    EXPECT_EQ(mode.repeatingSounds[1].term, CGameMode::kMinRepeatTermMs);
    ASSERT_TRUE(Dispatch(NoticeSoundPacket("bell.wav", 2, 0, 0)));
    EXPECT_EQ(mode.repeatingSounds.size(), 2u) << "a file not in the list changes nothing";
    // Both entries have this name. The first, with its term of 700, is the one removed, as the
    // term of the remaining entry shows.
    ASSERT_TRUE(Dispatch(NoticeSoundPacket("drip.wav", 2, 0, 0)));
    ASSERT_EQ(mode.repeatingSounds.size(), 1u);
    EXPECT_EQ(mode.repeatingSounds[0].term, CGameMode::kMinRepeatTermMs) << "the first entry goes";
    ASSERT_TRUE(Dispatch(NoticeSoundPacket("drip.wav", 0, 0, 999)));
    ASSERT_TRUE(Dispatch(NoticeSoundPacket("drip.wav", 9, 0, 999)));
    EXPECT_EQ(mode.repeatingSounds.size(), 1u) << "a sound played once is not kept";
    // One entry is left, so 40 more would make 41; the list stops at its limit while the packets
    // still count as handled.
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(Dispatch(NoticeSoundPacket("hum.wav", 1, 50, 0)));
    EXPECT_EQ(mode.repeatingSounds.size(), CGameMode::kMaxRepeatingSounds);
}

TEST_F(NoticePacketsTest, AWhisperWithAFullNameFieldAndFormatLettersIsShownAsSent) {
    // The sender fills all 24 bytes: the name ends there and the flag is not read into it.
    const std::string sender(24, 'W');
    // The flag right after the name has no zero byte in it, so reading past the 24 letters would
    // add stray characters to the sender.
    const auto lines = Lines(tal::net::BuildWhisperReceived({sender, 0x01010101, "%s%n%d here"}));
    ASSERT_EQ(lines.size(), 1u);
    // The text comes from another player, so it must be shown as it is and not used as a format.
    EXPECT_EQ(lines[0].text, sender + " : %s%n%d here");

    // A text without its terminating zero ends with the packet.
    Bytes bare = tal::net::BuildWhisperReceived({"Brindle", 0, "hush"});
    bare.pop_back();
    // The length must match the shortened packet. It is far below 256, so the low byte alone
    // changes.
    bare[2] = static_cast<uint8_t>(bare.size());
    const auto second = Lines(bare);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].text, "Brindle : hush");
}

TEST_F(NoticePacketsTest, NameListsAndServerLinesPrintInTheirColours) {
    tal::ByteWriter empty;
    empty.U16(0x00D4);
    empty.U16(0);
    // An empty list is a bare header of 4 bytes and prints message 3395 instead of the heading
    // 3396 used below.
    auto lines = Lines(NoticeTestFramed(empty));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, MsgStr(3395));
    EXPECT_EQ(lines[0].colour, 0xFFFF00u);

    tal::ByteWriter names;
    names.U16(0x00D4);
    names.U16(0);
    names.FixedString("Brindle", 24);
    names.FixedString(std::string(24, 'Q'), 24);
    // These 7 bytes are less than a 24-byte record and are dropped, so the heading and two names
    // make three lines.
    names.Raw("partial");  // not a whole record
    lines = Lines(NoticeTestFramed(names));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, MsgStr(3396));
    EXPECT_EQ(lines[1].text, "Brindle");
    EXPECT_EQ(lines[2].text, std::string(24, 'Q'));

    lines = Lines(tal::net::BuildServerText("Welcome to the meadow, %s."));
    ASSERT_EQ(lines.size(), 1u);
    // The %s stays as sent, since a server line is not a format with values to fill in.
    EXPECT_EQ(lines[0].text, "Welcome to the meadow, %s.");
    EXPECT_EQ(lines[0].colour, 0x00FFFFu);

    lines = Lines(NoticeU32Packet(0x00C2, 1234));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, tal::FormatMessageText(MsgStr(178), {1234}));

    tal::ByteWriter fixed;
    fixed.U16(0x010D);
    lines = Lines(fixed.Bytes());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].colour, 0x0000FFu);
}

TEST_F(NoticePacketsTest, PartySharingAndMarks) {
    struct Case {
        uint32_t option;
        std::string line;
    };
    // Options 0 and 1 differ in their last part, message 287 or 288, and 2 has a format of its
    // own. Option 7 has no line, yet its value is stored like the others.
    const Case cases[] = {
        {0, MsgStr(291) + " - " + MsgStr(292) + " : " + MsgStr(287)},
        {1, MsgStr(291) + " - " + MsgStr(292) + " : " + MsgStr(288)},
        {2, tal::FormatMessageText(MsgStr(373), {MsgStr(292), MsgStr(288)}, 128)},
        {7, ""},
    };
    for (const Case& c : cases) {
        const auto lines = Lines(NoticeU32Packet(0x0101, c.option));
        EXPECT_EQ(GetNoticeSettings().partyExpShare, static_cast<int32_t>(c.option));
        ASSERT_EQ(lines.size(), c.line.empty() ? 0u : 1u) << c.option;
        if (!c.line.empty()) {
            EXPECT_EQ(lines[0].text, c.line);
        }
    }

    // The size is 2 + 4 * 4 + 1 + 4 = 23 bytes. The index is the key the mode keeps the mark
    // under, so marks with different indexes stand side by side.
    auto mark = [](int32_t kind, int32_t x, int32_t y, uint8_t index, uint32_t colour) {
        tal::ByteWriter w;
        w.U16(0x0144);
        w.U32(kNoticePlayerId);
        w.I32(kind);
        w.I32(x);
        w.I32(y);
        w.U8(index);
        w.U32(colour);
        return w.Bytes();
    };
    ASSERT_TRUE(Dispatch(mark(1, 40, 44, 3, 0x00123456)));
    ASSERT_TRUE(Dispatch(mark(0, -5, 7, 4, 0x00FF0000)));
    // The count is checked before the entry is read, because operator[] on a map would create a
    // missing one.
    ASSERT_EQ(mode.partyMarks.count(3), 1u);
    EXPECT_EQ(mode.partyMarks[3].x, 40);
    // The top byte is set to FF: 0x00123456 is stored as 0xFF123456.
    EXPECT_EQ(mode.partyMarks[3].colour, 0xFF123456u);
    EXPECT_EQ(mode.partyMarks[4].y, 7);
    ASSERT_TRUE(Dispatch(mark(2, 0, 0, 3, 0)));
    EXPECT_EQ(mode.partyMarks.count(3), 0u) << "kind 2 takes the mark away";
    // The mark with index 4 is still there; the removal went by index.
    EXPECT_EQ(mode.partyMarks.size(), 1u);
}

TEST_F(NoticePacketsTest, DialogWindowsGetTheirMessages) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Window 39 is left out on purpose: the warp list further down opens it.
    for (int id : {16, 77, 119}) windows.MakeWindow(id);
    g_noticeWindowMsgs.clear();  // what making them sent

    ASSERT_TRUE(Dispatch(NoticeU32Packet(0x00B5, 50007)));
    EXPECT_EQ(mode.interactionFlag, 1);
    EXPECT_EQ(mode.interactionNpcId, 50007u);

    Bytes monster(29, 0);
    monster[0] = 0x8C, monster[1] = 0x01;
    // The monster id goes low byte first: 1286 is 0x0506, so the bytes are 06 and 05.
    monster[2] = 1286 & 0xFF, monster[3] = 1286 >> 8;
    ASSERT_TRUE(Dispatch(monster));
    // The same buffer is used again. It must stay in place, because the expected message holds its
    // address.
    monster[2] = 1400 & 0xFF, monster[3] = 1400 >> 8;
    ASSERT_TRUE(Dispatch(monster));

    // The last byte, 0xFE, is read as signed and reaches window 119 as -2.
    Bytes place = {0x53, 0x02, 0xFE};
    ASSERT_TRUE(Dispatch(place));

    tal::ByteWriter warps;
    // The list has four name fields of fixed width, 2 + 2 + 4 * 16 = 68 bytes. Empty ones are
    // skipped, the name of 16 letters is kept whole without a zero, and a "cancel" entry ends the
    // list.
    warps.U16(0x011C);
    warps.U16(27);
    warps.FixedString("frost.gat", 16);
    warps.FixedString("", 16);
    warps.FixedString(std::string(16, 'm'), 16);
    warps.FixedString("", 16);
    ASSERT_TRUE(Dispatch(warps.Bytes()));

    std::vector<std::string> got;
    for (const NoticeWindowMsg& m : g_noticeWindowMsgs)
        got.push_back(std::to_string(m.window) + ":" + std::to_string(m.msg) + ":" +
                      (m.text.empty() ? std::to_string(m.a) : m.text));
    // Window 77 gets a pointer into the packet itself and not a copy, so that value holds no
    // longer than the packet's buffer.
    const std::vector<std::string> expected = {
        "16:25:0", "77:79:" + std::to_string(reinterpret_cast<intptr_t>(monster.data())), "119:91:-2",
        "39:59:27", "39:27:frost.gat", "39:27:" + std::string(16, 'm'), "39:27:cancel"};
    EXPECT_EQ(got, expected) << "monster 1286 opens nothing";

    Bytes cutIn(67, 0);
    cutIn[0] = 0xB3, cutIn[1] = 0x01;
    // All 64 bytes of the file name are filled, so the name has no zero and the position byte
    // follows it at once.
    std::fill(cutIn.begin() + 2, cutIn.begin() + 66, 'c');
    cutIn[66] = 255;
    ASSERT_TRUE(Dispatch(cutIn));
    ASSERT_FALSE(mode.told.empty());
    EXPECT_EQ(mode.told.back().msg, 100);
    EXPECT_EQ(mode.told.back().text, std::string(64, 'c'));
    EXPECT_EQ(mode.told.back().value, -1) << "position 255 is none";
}

TEST_F(NoticePacketsTest, TheQuitAnswerAndPassedNotices) {
    Bytes refused = {0x8B, 0x01, 1, 0};
    const auto lines = Lines(refused);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, MsgStr(502));

    // The size is 2 + 1 + 2 + 266 = 271 bytes. The first value is signed, and the check for -3
    // would fail if it were read as 253.
    tal::ByteWriter notice;
    notice.U16(0x0B20);
    notice.I8(-3);
    notice.U16(77);
    notice.FixedString("a notice", 266);
    ASSERT_TRUE(Dispatch(notice.Bytes()));
    EXPECT_EQ(mode.lastNotice.kind, 0x0B20);
    EXPECT_EQ(mode.lastNotice.values[0], -3);
    EXPECT_EQ(mode.lastNotice.values[1], 77);
    EXPECT_EQ(mode.lastNotice.text, "a notice");

    // A 0 here accepts the quit where the 1 above refused it. The mode then gets message 2, which
    // the recorder passes on to CGameMode, so this step comes last.
    Bytes quit = {0x8B, 0x01, 0, 0};
    ASSERT_TRUE(Dispatch(quit));
    ASSERT_FALSE(mode.told.empty());
    EXPECT_EQ(mode.told.back().msg, 2);
}

TEST_F(NoticePacketsTest, ShortAndArbitraryPacketsAreSafe) {
    struct Case {
        uint16_t id;
        int minimum;
    };
    // The minimum is the whole packet where the size is fixed; for the framed 0x00D4 it is the 4
    // header bytes.
    const Case cases[] = {{0x020E, 32}, {0x01D3, 35}, {0x0101, 6},  {0x0144, 23}, {0x01B3, 67}, {0x0145, 19},
                          {0x0142, 6},  {0x018C, 29}, {0x0B20, 271}, {0x081B, 12}, {0x0137, 6},  {0x00C2, 6},
                          {0x00B5, 6},  {0x011C, 68}, {0x0097, 32}, {0x00D4, 4},  {0x0B55, 4},  {0x0253, 3}};
    uint8_t seed = 1;
    for (const Case& c : cases) tal::test::ExpectShortPacketsDropped(mode, c.id, c.minimum, seed++);
}

}  // namespace
