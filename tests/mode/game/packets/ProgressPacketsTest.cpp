// The progress and setting notices through the game mode's dispatch.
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
#include "platform/Clock.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Feeds progress, cooldown, message, skill choice and setting packets to a game mode and checks
// the game state, the notice settings and the lines printed to chat. Window 1 is replaced by a
// recorder made in SetUp, and Lines returns what one dispatch added to it. Window 99 is registered
// but not made, so a test can see whether a handler opens it. These stores are global, so TearDown
// puts most of them back and a few tests clear the rest themselves.
constexpr uint32_t kProgressPlayerId = 2500001;

// Global because the handler, not the test, causes window 99 to be made; SetUp empties it for each
// test.
std::vector<std::pair<int, intptr_t>> g_progressSpellMsgs;

class ProgressSpellWindow : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        g_progressSpellMsgs.push_back({msg, a});
        return 0;
    }
};

class ProgressPacketsTest : public ::testing::Test {
protected:
    tal::test::NumberedMessages messages;
    void SetUp() override {
        UIWindowMgr::RegisterWindowClass(1, [] { return new tal::test::ChatRecorder; });
        UIWindowMgr::GetInstance().MakeWindow(1);
        // The recorder's lines are shared by its instances, so lines from an earlier test are
        // dropped here.
        tal::test::ChatRecorder::Lines().clear();
        GetGameState().m_identity.accountId = kProgressPlayerId;
        g_progressSpellMsgs.clear();
        UIWindowMgr::RegisterWindowClass(99, [] { return new ProgressSpellWindow; });
    }
    void TearDown() override {
        UIWindowMgr::RegisterWindowClass(1, nullptr);
        CGameState& state = GetGameState();
        state.m_identity.baseExp = state.m_identity.jobExp = 0;
        state.m_identity.baseExpNext = state.m_identity.jobExpNext = 0;
        state.m_identity.money = 0;
        state.m_cooldowns.clear();
        GetNoticeSettings() = {};
        UIWindowMgr::RegisterWindowClass(99, nullptr);
        UIWindowMgr::ResetInstance();
    }
    bool Dispatch(const Bytes& packet) { return mode.DispatchPacket(packet.data(), static_cast<int>(packet.size())); }
    // The chat lines printed by the dispatch of the packet.
    std::vector<tal::test::ChatLineSeen> Lines(const Bytes& packet) {
        // The recorder is not emptied between calls. Remembering its size lets the function return
        // just the new lines, which may be none.
        const size_t before = tal::test::ChatRecorder::Lines().size();
        EXPECT_TRUE(Dispatch(packet));
        const auto& all = tal::test::ChatRecorder::Lines();
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }

    // Must be declared before the mode that is built from it.
    tal::test::QueuedConnection queued;
    CGameMode mode{queued.connection};
};

// The packet is 2+2+8 = 12 bytes, and the kind decides which field the value goes to.
Bytes ProgressValue(uint16_t kind, uint64_t value) {
    tal::ByteWriter w;
    w.U16(0x0ACB);
    w.U16(kind);
    w.U64(value);
    return w.Bytes();
}

Bytes ProgressGain(uint32_t account, int32_t v1, int32_t v2, uint16_t kind, uint16_t colourKind) {
    tal::ByteWriter w;
    w.U16(0x0ACC);
    w.U32(account);
    w.I32(v1);
    w.I32(v2);
    w.U16(kind);
    w.U16(colourKind);
    return w.Bytes();
}

// The length covers the four header bytes as well as the body: four 4-byte ids make 16+4 = 20.
Bytes ProgressFramed(uint16_t id, const Bytes& body) {
    Bytes bytes = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), 0, 0};
    bytes.insert(bytes.end(), body.begin(), body.end());
    bytes[2] = static_cast<uint8_t>(bytes.size());
    bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    return bytes;
}

TEST_F(ProgressPacketsTest, SixtyFourBitValuesGoToTheirKinds) {
    IdentityState& id = GetGameState().m_identity;
    // Larger than 32 bits can hold: a value cut to its low half would read as 7. The added 1, 2
    // and 3 tell the four fields apart.
    const uint64_t big = 0x0000000500000007ull;
    ASSERT_TRUE(Dispatch(ProgressValue(1, big)));
    ASSERT_TRUE(Dispatch(ProgressValue(2, big + 1)));
    ASSERT_TRUE(Dispatch(ProgressValue(22, big + 2)));
    ASSERT_TRUE(Dispatch(ProgressValue(23, big + 3)));
    // Set right before the money packet, since kind 20 is the one expected to bring it back to 0.
    mode.pendingItems = 1;
    ASSERT_TRUE(Dispatch(ProgressValue(20, 0x0000000112345678ull)));
    // Kind 21 is accepted, and its 99 must not appear in any of the fields checked below.
    ASSERT_TRUE(Dispatch(ProgressValue(21, 99)));
    EXPECT_EQ(id.baseExp, static_cast<int64_t>(big));
    EXPECT_EQ(id.jobExp, static_cast<int64_t>(big + 1));
    EXPECT_EQ(id.baseExpNext, static_cast<int64_t>(big + 2));
    EXPECT_EQ(id.jobExpNext, static_cast<int64_t>(big + 3));
    EXPECT_EQ(id.money, 0x12345678) << "the money keeps the low 32 bits";
    EXPECT_EQ(mode.pendingItems, 0);
}

TEST_F(ProgressPacketsTest, TheMoneyReturnsThePendingItemsOnlyWhileTheyAreFlagged) {
    CGameState& state = GetGameState();
    // With the flag at 0 the money is stored and the offer stays where it is. With the flag at 1
    // the offered item also goes back into the inventory and the offer is emptied. The flag reads
    // 0 afterwards either way.
    for (const uint8_t flagged : {0, 1}) {
        SCOPED_TRACE(flagged);
        // The second pass would otherwise count items left from before.
        state.m_itemLists.inventory.clear();
        state.m_tenSlotSets.exchangeOffer[0].index = 12;
        state.m_tenSlotSets.exchangeOffer[0].itemId = "501";
        state.m_tenSlotSets.exchangeOffer[0].count = 4;
        mode.pendingItems = flagged;
        ASSERT_TRUE(Dispatch(ProgressValue(20, 900)));
        EXPECT_EQ(state.m_identity.money, 900);
        EXPECT_EQ(mode.pendingItems, 0);
        EXPECT_EQ(state.GetInventoryCount(), flagged ? 1 : 0);
        EXPECT_EQ(state.IsIndexInExchangeOffer(12), !flagged) << "a flagged offer is settled";
    }
    state.ClearExchangeOffer();
    state.m_itemLists.inventory.clear();
}

TEST_F(ProgressPacketsTest, ASingleCooldownIsAddedOncePerSkill) {
    auto cooldown = [](uint16_t skill, uint32_t remaining, uint32_t total) {
        tal::ByteWriter w;
        w.U16(0x0A3A);
        w.U16(skill);
        w.U32(remaining);
        w.U32(total);
        return w.Bytes();
    };
    // The clock is read on both sides of the dispatch, because the handler takes its own time in
    // between. The end time must then lie from before+4000 to after+4000.
    const uint32_t before = tal::platform::TimeGetTime();
    ASSERT_TRUE(Dispatch(cooldown(28, 4000, 5000)));
    const uint32_t after = tal::platform::TimeGetTime();
    // A second packet for skill 28 is accepted but adds no record and does not overwrite the
    // first, so the total stays 5000 and not 100.
    ASSERT_TRUE(Dispatch(cooldown(28, 100, 100)));
    // A remaining time of 0 still gets a record.
    ASSERT_TRUE(Dispatch(cooldown(29, 0, 2000)));
    const std::vector<CooldownRecord>& list = GetGameState().m_cooldowns;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].skillId, 28);
    EXPECT_EQ(list[0].total, 5000) << "the first record stays";
    EXPECT_GE(list[0].endTime, static_cast<int32_t>(before + 4000)) << "end = now + remaining";
    EXPECT_LE(list[0].endTime, static_cast<int32_t>(after + 4000));
    EXPECT_EQ(list[1].skillId, 29);
}

TEST_F(ProgressPacketsTest, GainLinesAreThePlayersOnly) {
    struct Case {
        Bytes packet;
        std::string text;
        uint32_t colour;
    };
    // An empty text means that no line may be printed: this holds for another account's gain and
    // for two zero values. Kind 9 has no leading text, so its line is message 1615 alone. Colour
    // kind 1 gives 0x00BE58BE and 0 gives 0x0000FFFF.
    const Case cases[] = {
        {ProgressGain(kProgressPlayerId, 10, 20, 1, 1), tal::FormatMessageText(MsgStr(3220), {10, 20}) + MsgStr(1615),
         0x00BE58BEu},
        {ProgressGain(kProgressPlayerId, 0, -3, 2, 0), tal::FormatMessageText(MsgStr(3227), {0, -3}) + MsgStr(1616),
         0x0000FFFFu},
        {ProgressGain(kProgressPlayerId, 5, 0, 9, 0), MsgStr(1615), 0x0000FFFFu},
        {ProgressGain(kProgressPlayerId + 1, 5, 5, 1, 0), "", 0},
        {ProgressGain(kProgressPlayerId, 0, 0, 1, 0), "", 0},
    };
    for (const Case& c : cases) {
        const auto lines = Lines(c.packet);
        // Stops the test before lines[0] is read from an empty list.
        ASSERT_EQ(lines.size(), c.text.empty() ? 0u : 1u) << c.text;
        if (c.text.empty()) continue;
        EXPECT_EQ(lines[0].text, c.text);
        EXPECT_EQ(lines[0].colour, c.colour);
    }
}

TEST_F(ProgressPacketsTest, AFormattedMessageTakesThePacketTextAsAnArgumentOnly) {
    // The id is low byte first: 0x0B42 is 2882. The next four bytes, 11 22 33 00, give the colour
    // 0x00332211.
    Bytes body = {0x42, 0x0B, 0x11, 0x22, 0x33, 0x00};  // message 2882, colour
    // The text holds format marks of its own. They must come out as plain characters, so the
    // packet text may not be used as a format string.
    for (char ch : std::string("%n%s%d")) body.push_back(static_cast<uint8_t>(ch));
    const auto lines = Lines(ProgressFramed(0x0A6F, body));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, tal::FormatMessageText(MsgStr(2882), {"%n%s%d"}));
    EXPECT_EQ(lines[0].colour, 0x00332211u);
}

TEST_F(ProgressPacketsTest, TheSkillChoiceListsIdsAboveZero) {
    auto ids = [](std::initializer_list<int32_t> list) {
        Bytes body;
        for (int32_t id : list)
            for (int i = 0; i < 4; ++i) body.push_back(static_cast<uint8_t>(static_cast<uint32_t>(id) >> (8 * i)));
        return ProgressFramed(0x0AFB, body);
    };
    // This case has to run first, because the next packet opens window 99 and the null check would
    // no longer hold.
    ASSERT_TRUE(Dispatch(ids({0, -4})));
    EXPECT_EQ(UIWindowMgr::GetInstance().GetWindow(99), nullptr) << "no id above 0 opens nothing";
    ASSERT_TRUE(Dispatch(ids({2001, 0, -7, 2003})));
    // Each id above 0 arrives as its own message 31, in packet order, with 0 and -7 skipped.
    EXPECT_EQ(g_progressSpellMsgs, (std::vector<std::pair<int, intptr_t>>{{31, 2001}, {31, 2003}}));
}

TEST_F(ProgressPacketsTest, EquipmentDisplaySettingsByForm) {
    struct Case {
        Bytes packet;
        uint8_t pet, homun;  // the toggles of settings 3 and 4
        int first, second;   // the messages of settings 1 and 2
    };
    GetGameState().m_autoFeed = {};
    // The first two bytes are the id, low byte first, followed by settings 1 and 2. The 0x0AA8
    // form adds the pet toggle and 0x0ADC adds both toggles. A toggle of 2 is expected as off,
    // while settings of 200 and 7 pick the same messages as 1 does.
    const Case cases[] = {
        {{0x95, 0x0A, 1, 0}, 0, 0, 1359, 2978},
        {{0x95, 0x0A, 0, 0}, 0, 0, 1358, 2978},
        {{0xA8, 0x0A, 0, 1, 1}, 1, 0, 1358, 2979},
        {{0xDC, 0x0A, 1, 1, 0, 1}, 0, 1, 1359, 2979},
        {{0xDC, 0x0A, 1, 1, 1, 2}, 1, 0, 1359, 2979},
        // A value past 1 is on: no other message of the table is shown.
        {{0xDC, 0x0A, 200, 7, 0, 0}, 0, 0, 1359, 2979},
    };
    for (const Case& c : cases) {
        const auto lines = Lines(c.packet);
        // A lower bound, since just the first two lines are checked here.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(GetGameState().m_autoFeed.pet, c.pet);
        EXPECT_EQ(GetGameState().m_autoFeed.homun, c.homun);
        EXPECT_EQ(lines[0].text, MsgStr(c.first));
        EXPECT_EQ(lines[1].text, MsgStr(c.second));
        EXPECT_EQ(lines[0].colour, 0x0064FFFFu);
        // The raw byte is stored, so 200 stays 200 although its message is the one for 1.
        EXPECT_EQ(GetNoticeSettings().equipDisplay1, c.packet[2]);
        EXPECT_EQ(GetNoticeSettings().equipDisplay2, c.packet[3]);
    }
    GetGameState().m_autoFeed = {};
}

TEST_F(ProgressPacketsTest, ShortAndArbitraryPacketsAreSafe) {
    struct Case {
        uint16_t id;
        int minimum;
    };
    const Case cases[] = {{0x0ACB, 12}, {0x0A3A, 12}, {0x0ACC, 18}, {0x0A6F, 10},
                          {0x0AFB, 4},  {0x0A95, 4},  {0x0AA8, 5},  {0x0ADC, 6}};
    // The seed grows by one per case, from 5 to 12, so each id gets a different one.
    uint8_t seed = 5;
    for (const Case& c : cases) tal::test::ExpectShortPacketsDropped(mode, c.id, c.minimum, seed++);
    // TearDown does not reset the feed toggles, so they are cleared here.
    GetGameState().m_autoFeed = {};
}

}  // namespace
