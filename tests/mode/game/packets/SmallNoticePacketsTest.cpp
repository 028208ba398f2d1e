// The small notices: HP and SP recovery, the warp chooser, the answer to an
// action request, a party member's compact record and state byte.
#include "ActorNoticeFixture.h"
#include "ShortPacketCheck.h"
#include "actor/CPlayer.h"

namespace {

using tal::test::ActorNoticeTest;
using tal::test::PacketBytes;

// A window that keeps its messages, with the texts of message 27.
class NoticeListWindow : public UIWindow {
public:
    // The first argument is either a small number or a pointer to text, and the size tells them
    // apart: with message 27, anything above 0xFFFF is read as a C string. The text is copied at
    // once, so it can still be checked after the sender's buffer is gone. Every other first
    // argument lands in values, so 77 sent with message 27 is a value, while the address of
    // "cancel" becomes a text.
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        msgs.push_back(msg);
        if (msg == 27 && a > 0xFFFF) texts.push_back(reinterpret_cast<const char*>(a));
        if (msg != 27 || a <= 0xFFFF) values.push_back(a);
        return 0;
    }
    std::vector<int> msgs;
    std::vector<std::string> texts;
    std::vector<intptr_t> values;
};

// Replaces the windows with ids 39 and 99 by recording ones, so a test can dispatch a packet and
// then read what the handler sent to its window.
class SmallNoticePacketsTest : public ActorNoticeTest {
protected:
    void SetUp() override {
        ActorNoticeTest::SetUp();
        // The factory captures this fixture, so it must not stay registered once the test ends;
        // TearDown clears the same two ids.
        for (int id : {39, 99})
            UIWindowMgr::RegisterWindowClass(id, [this] {
                auto* window = new NoticeListWindow;
                lastWindow = window;
                return window;
            });
    }
    void TearDown() override {
        for (int id : {39, 99}) UIWindowMgr::RegisterWindowClass(id, nullptr);
        ActorNoticeTest::TearDown();
    }
    // The window made last, or null while none has been made, which is how a test proves that
    // nothing opened.
    NoticeListWindow* lastWindow = nullptr;
};

TEST_F(SmallNoticePacketsTest, RecoveryRaisesTheValueAndShowsItsNumber) {
    tal::test::NoticeActor* player = AddPlayer();
    // The kind in the packet is also the index here: 5 for HP and 7 for SP. This is a reference,
    // so it shows what the handler writes.
    auto& params = GetGameState().m_identity.statusParams;
    struct Case {
        const char* name;
        // 0x013D carries a 16-bit amount and 0x0A27 a 32-bit one. 0xFFF6 read as signed is -10, so
        // 1000 becomes 990; 70000 would not fit the short form.
        std::vector<uint8_t> packet;
        int hp, sp;  // after
        int64_t number;
        uint32_t colour;
        int effect;  // 0: nothing shown
    } cases[] = {
        {"HP", PacketBytes(0x013D).U16(5).U16(250), 1250, 300, 250, 0xFF00FF00u, 331},
        {"HP lost, 16 bits signed", PacketBytes(0x013D).U16(5).U16(0xFFF6), 990, 300, -10, 0xFF00FF00u, 331},
        {"SP, 32 bits", PacketBytes(0x0A27).U16(7).U32(70000), 1000, 70300, 70000, 0xFF0000FFu, 332},
        {"HP of 0 still shown", PacketBytes(0x013D).U16(5).U16(0), 1000, 300, 0, 0xFF00FF00u, 331},
        {"another kind", PacketBytes(0x013D).U16(6).U16(40), 1000, 300, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Each case starts again from 1000 and 300 with empty recordings, so the expected totals
        // do not depend on the order of the table.
        params[5] = 1000;
        params[7] = 300;
        player->msgs.clear();
        effects.made.clear();
        ASSERT_TRUE(Dispatch(c.packet)) << c.name;
        EXPECT_EQ(params[5], c.hp) << c.name;
        EXPECT_EQ(params[7], c.sp) << c.name;
        if (c.effect == 0) {
            EXPECT_TRUE(player->msgs.empty()) << c.name;
            EXPECT_TRUE(effects.made.empty()) << c.name;
            continue;
        }
        // Must stay an ASSERT: the lines below index msgs[0], which needs at least one message.
        ASSERT_EQ(player->Count(88), 1) << c.name;
        EXPECT_EQ(player->msgs[0].p1, c.number) << c.name;
        EXPECT_EQ(static_cast<uint32_t>(player->msgs[0].p2), c.colour) << c.name;
        EXPECT_EQ(player->msgs[0].p3, 114) << c.name;
        EXPECT_EQ(effects.MadeCount(c.effect), 1) << c.name;
    }
}

TEST_F(SmallNoticePacketsTest, TheWarpChooserListsItsDestinationsThenCancel) {
    ASSERT_TRUE(Dispatch(PacketBytes(0x0ABE, true).U16(77)));
    ASSERT_NE(lastWindow, nullptr);
    EXPECT_EQ(lastWindow->values, std::vector<intptr_t>{77});
    EXPECT_EQ(lastWindow->texts, std::vector<std::string>{"cancel"});

    NoticeListWindow* first = lastWindow;
    // Each destination is a fixed field of 16 bytes. The empty one is skipped, and the one filled
    // with 16 letters and no terminator is cut to 15.
    ASSERT_TRUE(Dispatch(PacketBytes(0x0ABE, true).U16(3).Text("frostvale", 16).Text("", 16)
                             .Text(std::string(16, 'W'), 16)));
    EXPECT_NE(lastWindow, first) << "made afresh";
    EXPECT_EQ(lastWindow->texts, (std::vector<std::string>{"frostvale", std::string(15, 'W'), "cancel"}));
}

TEST_F(SmallNoticePacketsTest, AnActionResultOfZeroResumesTheAttackOfABusyPlayer) {
    auto* player = new CPlayer;
    world->AddObject(player);
    world->player = player;
    player->targetId = 0x01020304;

    player->state = 0;
    ASSERT_TRUE(Dispatch(PacketBytes(0x0A9D).U16(0)));
    EXPECT_TRUE(queued.Sent().empty()) << "a standing player sends nothing";

    player->state = 1;
    ASSERT_TRUE(Dispatch(PacketBytes(0x0A9D).U16(0)));
    // Little-endian bytes: id 0x0437, then the target 0x01020304 as 04 03 02 01, then a closing
    // byte of 3.
    EXPECT_EQ(queued.Sent(), (std::vector<uint8_t>{0x37, 0x04, 0x04, 0x03, 0x02, 0x01, 0x03}));

    // A result other than 0 gives a chat line instead, and the two codes lead to different
    // messages.
    ASSERT_TRUE(Dispatch(PacketBytes(0x0A9D).U16(1)));
    ASSERT_TRUE(Dispatch(PacketBytes(0x0A9D).U16(9)));
    const auto lines = Chat();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "M3009");
    EXPECT_EQ(lines[1].text, "M3040");
    EXPECT_EQ(lines[0].colour, 255u);
}

TEST_F(SmallNoticePacketsTest, PartyMemberRecordAndStateByte) {
    // The fields add up to 85 bytes with the id, the minimum used in ShortPacketsAreDropped. Of
    // the two 24-byte texts, the second is the member's name.
    ASSERT_TRUE(Dispatch(PacketBytes(0x0A43).U32(880).U32(881).U16(12).U16(55).U32(0).U8(0).Text("Ember Band", 24)
                             .Text("Nalrik", 24).Text("frostvale.gat", 16).U8(1).U8(0)));
    CGameState& state = GetGameState();
    // This is a copy, so the state byte set further down has to be read through a new lookup.
    PartyMemberInfo member = state.GetPartyMemberByAID(880);
    ASSERT_TRUE(member.valid);
    EXPECT_EQ(member.name, "Nalrik");
    EXPECT_EQ(member.characterId, 881u);
    EXPECT_EQ(member.job, 12);
    EXPECT_EQ(member.baseLevel, 55);
    EXPECT_EQ(member.mapName, "frostvale.rsw") << "kept as the world file";

    ASSERT_TRUE(Dispatch(PacketBytes(0x0AB2).U32(880).U8(4)));
    ASSERT_TRUE(Dispatch(PacketBytes(0x0AB2).U32(999).U8(6)));
    EXPECT_EQ(state.GetPartyMemberByAID(880).stateByte, 4);
    EXPECT_FALSE(state.GetPartyMemberByAID(999).valid) << "a stranger is not added";
}

// The skill-choice list shares the recording window: its value, then each skill in order.
TEST_F(SmallNoticePacketsTest, TheSkillChoiceListOpensItsWindowOnlyWithSkills) {
    ASSERT_TRUE(Dispatch(PacketBytes(0x0442, true).U32(9)));
    EXPECT_EQ(lastWindow, nullptr) << "no skills, no window";
    ASSERT_TRUE(Dispatch(PacketBytes(0x0442, true).U32(9).U16(28).U16(5)));
    ASSERT_NE(lastWindow, nullptr);
    // Message 27 brings the leading 9, then one message 31 follows for each 16-bit skill.
    EXPECT_EQ(lastWindow->msgs, (std::vector<int>{27, 31, 31}));
    EXPECT_EQ(lastWindow->values, (std::vector<intptr_t>{9, 28, 5}));
}

TEST_F(SmallNoticePacketsTest, AClearedPendingItemIsFreeInEveryList) {
    CGameState& state = GetGameState();
    auto item = [](int32_t index) {
        ItemInfo i;
        i.index = index;
        i.count = 1;
        return i;
    };
    state.m_itemLists.inventory = {item(7), item(8)};
    state.m_itemLists.cart = {item(7)};
    state.m_itemLists.storage = {item(7)};
    // Marks 7 and 8 through all three methods, although only the inventory holds an item 8; in the
    // other lists that call has no match.
    for (auto mark : {&CGameState::MarkInventoryItem, &CGameState::MarkCartItem, &CGameState::MarkStorageItem}) {
        (state.*mark)(7);
        (state.*mark)(8);
    }
    // The packet names only an index and no list, so one dispatch has to clear item 7 in all
    // three.
    ASSERT_TRUE(Dispatch(PacketBytes(0x0AA7).U16(7)));
    EXPECT_EQ(state.m_itemLists.inventory.front().markByte, 0);
    EXPECT_EQ(state.m_itemLists.cart.front().markByte, 0);
    EXPECT_EQ(state.m_itemLists.storage.front().markByte, 0);
    EXPECT_EQ(state.m_itemLists.inventory.back().markByte, 1) << "another item stays pending";
    state.m_itemLists = {};
}

TEST_F(SmallNoticePacketsTest, ShortPacketsAreDropped) {
    // With a player present, a missing one cannot be why a packet is dropped.
    AddPlayer();
    // The minimum counts the two id bytes, and the length field where there is one: 0x0ABE needs 2
    // + 2 + 2 = 6. The first entry spells out std::pair because the list's type is deduced from
    // it.
    for (auto [id, minimum] : {std::pair{0x013D, 6}, {0x0A27, 8}, {0x0A43, 85}, {0x0ABE, 6}, {0x0A9D, 4},
                               {0x0AA7, 4}, {0x0AB2, 7}})
        tal::test::ExpectShortPacketsDropped(mode, static_cast<uint16_t>(id), minimum, 3);
}

}  // namespace
