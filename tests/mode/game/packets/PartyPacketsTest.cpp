// The party list and member packets, the name cards and the title change,
// through the game mode's dispatch.
#include "ShortPacketCheck.h"
#include "actor/CGameActor.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/ActorAppear.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "mode/game/packets/PacketTable.h"
#include "resource/C3dAttr.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Builds party, name card and title packets byte by byte, sends them through the mode's
// DispatchPacket, and checks what the handlers leave behind in the game state, the name cards, the
// world's actors and window 10. Builders with a variable length finish in PartyFramed; the others
// have a fixed size. The game state, word filter and window manager are shared between tests, so
// the fixture sets up the account id and a filtered word first and clears what the tests changed
// afterwards.
constexpr uint32_t kPartyPlayer = 2000001;
constexpr uint32_t kPartyOther = 2000002;

// The game mode with the messages sent to its message entry kept.
class PartyRecordingMode : public CGameMode {
public:
    using CGameMode::CGameMode;
    using CGameMode::SendMsg;
    // The message is logged before the base class acts on it, so a message sent from inside that
    // call would be listed after the one that caused it.
    int SendMsg(int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        told.push_back({msg, a});
        return CGameMode::SendMsg(msg, a, b, c, d);
    }
    std::vector<std::pair<int, intptr_t>> told;
};

// In the list test v1 comes back as the member's job and v2 as the base level. Role 0 marks the
// leader: partyWord becomes 1 when the player's own record has it.
struct PartyMember {
    uint32_t aid, cid;
    std::string name, map;
    uint8_t role, state;
    uint16_t v1, v2;
};

// The older list (0x0A44) has no character id.
void PartyRecord(tal::ByteWriter& w, const PartyMember& m, bool withCharacterId = true) {
    w.U32(m.aid);
    // With the character id a record is 4+4+24+16+1+1+2+2 = 54 bytes, without it 50. The list test
    // uses both sizes to cut a record short.
    if (withCharacterId) w.U32(m.cid);
    w.FixedString(m.name, 24);
    w.FixedString(m.map, 16);
    w.U8(m.role);
    w.U8(m.state);
    w.U16(m.v1);
    w.U16(m.v2);
}

// Writes the total length at offset 2.
Bytes PartyFramed(tal::ByteWriter& w) {
    Bytes bytes = w.Bytes();
    // The low byte goes first, and the length counts the whole packet: a list with two 54-byte
    // records is 28+108 = 136. The caller must already have written four bytes, with a placeholder
    // at offsets 2 and 3, or these writes fall outside the vector.
    bytes[2] = static_cast<uint8_t>(bytes.size());
    bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    return bytes;
}

Bytes PartyList(const std::string& partyName, const std::vector<PartyMember>& members, uint16_t id = 0x0AE5) {
    tal::ByteWriter w;
    w.U16(id);
    w.U16(0);
    w.FixedString(partyName, 24);
    for (const PartyMember& m : members) PartyRecord(w, m, id == 0x0AE5);
    return PartyFramed(w);
}

// The fields add up to 89 bytes, the minimum used for this id in the short packet test. There is
// no length field, so the order and width of the writes are all that place a value.
Bytes PartyMemberUpdate(const PartyMember& m, const std::string& partyName, uint8_t optionA, uint8_t optionB) {
    tal::ByteWriter w;
    w.U16(0x0AE4);
    w.U32(m.aid);
    w.U32(m.cid);
    // The role takes four bytes here but one byte in a list record.
    w.U32(m.role);
    w.U16(m.v1);
    w.U16(m.v2);
    // No assertion looks at these four bytes, but they must be written, since the state and the
    // three texts come after them.
    w.U32(0xDEADBEEF);
    w.U8(m.state);
    w.FixedString(partyName, 24);
    w.FixedString(m.name, 24);
    w.FixedString(m.map, 16);
    w.U8(optionA);
    w.U8(optionB);
    return w.Bytes();
}

// Callers must pass exactly four texts: 2+4+4*24+4 = 106 bytes. With fewer, the title would land
// inside the text area.
Bytes PartyNameCard(uint32_t aid, const std::vector<std::string>& texts, int32_t title) {
    tal::ByteWriter w;
    w.U16(0x0A30);
    w.U32(aid);
    for (const std::string& t : texts) w.FixedString(t, 24);
    w.U32(static_cast<uint32_t>(title));
    return w.Bytes();
}

// The text has no terminator, so its end follows from the packet length: 8 header bytes plus 18
// characters give 26, and an empty text gives 8.
Bytes PartyCardText(uint32_t aid, const std::string& text) {
    tal::ByteWriter w;
    w.U16(0x0AFD);
    w.U16(0);
    w.U32(aid);
    w.Raw(text);
    return PartyFramed(w);
}

Bytes PartyTitleResult(uint8_t result, int32_t title) {
    tal::ByteWriter w;
    w.U16(0x0A2F);
    w.U8(result);
    w.U32(static_cast<uint32_t>(title));
    return w.Bytes();
}

// Window 10 keeps what it is sent.
std::vector<int> g_partyEquipMessages;
class PartyEquipWindow : public UIWindow {
public:
    // Nothing is passed to the base class, so the window does no work of its own. The log is
    // global because the manager makes the window through a factory.
    int SendMsg(UIWindow*, int msg, intptr_t, intptr_t, intptr_t, intptr_t) override {
        g_partyEquipMessages.push_back(msg);
        return 0;
    }
};

class PartyPacketsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetGameState().m_identity.accountId = kPartyPlayer;
        CMannerFilter::GetInstance().AddWord("grub");
    }
    void TearDown() override {
        // The mode outlives a test's local world. A failed ASSERT leaves the test body early, so
        // the pointer is dropped here too, before the mode is destroyed.
        mode.world = nullptr;
        GetGameState().ClearParty();
        GetGameState().m_achievements.currentTitle = 0;
        CMannerFilter::GetInstance().ClearWords();
        UIWindowMgr::RegisterWindowClass(10, nullptr);
        UIWindowMgr::ResetInstance();
    }
    bool Dispatch(const Bytes& packet) { return mode.DispatchPacket(packet.data(), static_cast<int>(packet.size())); }

    // Must stay above the mode: members are constructed in declaration order, and the mode is
    // built from this connection.
    tal::test::QueuedConnection queued;
    PartyRecordingMode mode{queued.connection};
};

TEST_F(PartyPacketsTest, EitherListFormReplacesThePartyWithFilteredNames) {
    CGameState& state = GetGameState();
    struct Form {
        uint16_t id;
        int recordSize;
        uint32_t characterId;
    };
    // The older form carries no character id, so 0 is expected for it.
    for (const Form form : {Form{0x0AE5, 54, 11}, Form{0x0A44, 50, 0}}) {
        SCOPED_TRACE(form.id);
        ASSERT_TRUE(Dispatch(PartyList("Lantern grub band",
                                       {{kPartyOther, 11, "Brindle grub", "frost_fild01.gat", 1, 1, 7, 55},
                                        {kPartyPlayer, 12, "Mirelda", "frost.gat", 0, 0, 4, 60}},
                                       form.id)));
        ASSERT_EQ(state.GetPartyMemberCount(), 2);
        EXPECT_EQ(state.m_effectWindowWords.partyName.find("grub"), std::string::npos) << "the party name is masked";
        const PartyMemberInfo first = state.GetPartyMemberAt(0);
        EXPECT_EQ(first.accountId, kPartyOther) << "in packet order";
        EXPECT_EQ(first.characterId, form.characterId);
        EXPECT_EQ(first.name.find("grub"), std::string::npos) << "member names are masked too";
        // The packet names the map with the ending .gat, and the stored name ends in .rsw.
        EXPECT_EQ(first.mapName, "frost_fild01.rsw");
        EXPECT_EQ(first.role, 1);
        EXPECT_EQ(first.state, 1);
        EXPECT_EQ(first.job, 7);
        EXPECT_EQ(first.baseLevel, 55);
        EXPECT_EQ(first.valid, 1);
        EXPECT_EQ(state.m_effectWindowWords.partyWord, 1) << "the player's record has role 0";

        // A list of its header alone clears the party; a partial record is not read.
        Bytes partial = PartyList("Quiet", {}, form.id);
        // One byte short of a whole record: 28+54-1 = 81 bytes for the newer form, 77 for the
        // older.
        partial.resize(static_cast<size_t>(28 + form.recordSize - 1), 'x');
        // PartyFramed wrote 28 before the resize, so the length has to be set again. Both new
        // sizes fit in one byte and the high byte is already 0.
        partial[2] = static_cast<uint8_t>(partial.size());
        ASSERT_TRUE(Dispatch(partial));
        EXPECT_EQ(state.GetPartyMemberCount(), 0);
        EXPECT_EQ(state.m_effectWindowWords.partyWord, 0);
        EXPECT_EQ(state.m_effectWindowWords.partyName, "Quiet");
    }
}

TEST_F(PartyPacketsTest, AMemberUpdateTellsTheModeWhenTheMemberIsElsewhere) {
    C3dAttr grid;
    grid.SetSize(20, 20);
    CWorld world;
    world.attr = &grid;
    mode.world = &world;
    // The packets say frost.gat while the mode holds frost.rsw, yet the first case expects them to
    // count as the same map.
    mode.mapName = "frost.rsw";
    ASSERT_TRUE(tal::test::AppearOnMap(mode, kPartyOther, tal::net::kKindPlayer, 4, 5, 5));

    struct Case {
        uint32_t aid;
        int32_t role;
        uint8_t state;
        const char* map;
        bool elsewhere;
        int32_t leader;
    };
    // For another member, either a different map or state 1 is enough to count as elsewhere, even
    // with the map unchanged. The player's own update sends no such message, whatever its map and
    // state, but its role decides the leader word: role 0 gives 1, role 1 gives 0.
    const Case cases[] = {
        {kPartyOther, 1, 0, "frost.gat", false, 0},
        {kPartyOther, 1, 0, "mossgate.gat", true, 0},
        {kPartyOther, 1, 1, "frost.gat", true, 0},
        {kPartyPlayer, 0, 0, "mossgate.gat", false, 1},
        {kPartyPlayer, 1, 1, "mossgate.gat", false, 0},
    };
    CGameState& state = GetGameState();
    for (const Case& c : cases) {
        state.ClearParty();
        // Without this, a message 64 kept from an earlier case could satisfy or spoil the check on
        // told[0].
        mode.told.clear();
        const PartyMember m{c.aid, 31, "Orla", c.map, static_cast<uint8_t>(c.role), c.state, 4, 70};
        ASSERT_TRUE(Dispatch(PartyMemberUpdate(m, "Lantern", 2, 0)));
        // Looks at the first message alone, so message 64 has to come before anything else the
        // update sends. The empty check guards the index.
        const bool told64 = !mode.told.empty() && mode.told[0] == std::make_pair(64, static_cast<intptr_t>(c.aid));
        EXPECT_EQ(told64, c.elsewhere) << c.aid << " " << c.map;
        EXPECT_EQ(state.m_effectWindowWords.partyWord, c.leader) << c.aid << " " << c.role;
        EXPECT_EQ(state.GetPartyMemberByAID(c.aid).baseLevel, 70);
        EXPECT_EQ(state.m_effectWindowWords.partyName, "Lantern");
        EXPECT_EQ(state.m_partyLists.settings[1], 1) << "option A as a flag";
        EXPECT_EQ(state.m_partyLists.settings[2], 0);
    }
    EXPECT_EQ(world.GetActorByAID(kPartyOther)->listFlag, 1) << "marked although elsewhere";
    mode.world = nullptr;
}

TEST_F(PartyPacketsTest, NameCardsAndTheirFourthText) {
    // The four texts land in name, nameSuffix, secondLine and secondLineTag, in that order.
    ASSERT_TRUE(Dispatch(PartyNameCard(kPartyOther, {"Orla#2", "Lantern", "grub keeper", "Elder"}, 41)));
    CActorNameCard card = mode.GetNameCard(kPartyOther);
    EXPECT_EQ(card.name, "Orla#2");
    EXPECT_EQ(card.nameSuffix, "Lantern");
    EXPECT_EQ(card.secondLine.find("grub"), std::string::npos) << "card texts are masked";
    EXPECT_EQ(card.secondLineTag, "Elder");
    EXPECT_EQ(card.title, GetGameState().GetTitleString(41));
    EXPECT_EQ(card.topLine, "");
    EXPECT_EQ(card.groupIconId, 0);
    EXPECT_EQ(GetGameState().m_achievements.currentTitle, 41) << "for any account id";
    EXPECT_EQ(mode.GetActorNameCard(kPartyOther).name, "Orla#2") << "the world's view of the same card";

    // This packet replaces the fourth text and leaves the rest of the card, as the name check at
    // the end shows.
    ASSERT_TRUE(Dispatch(PartyCardText(kPartyOther, "Keeper of the ford")));
    EXPECT_EQ(mode.GetNameCard(kPartyOther).secondLineTag, "Keeper of the ford");
    ASSERT_TRUE(Dispatch(PartyCardText(kPartyOther, "")));
    EXPECT_EQ(mode.GetNameCard(kPartyOther).secondLineTag, "") << "length 8: an empty text";
    EXPECT_EQ(mode.GetNameCard(kPartyOther).name, "Orla#2");
}

TEST_F(PartyPacketsTest, OnlyASuccessfulTitleChangeChangesTheTitle) {
    UIWindowMgr::RegisterWindowClass(10, [] { return new PartyEquipWindow; });
    UIWindowMgr::GetInstance().MakeWindow(10);
    // Cleared after the window is made, so that messages sent during its creation are not counted.
    g_partyEquipMessages.clear();
    mode.actorNameCards.SetTitle(kPartyPlayer, "old");
    GetGameState().m_achievements.currentTitle = 5;

    ASSERT_TRUE(Dispatch(PartyTitleResult(1, 77)));
    EXPECT_EQ(GetGameState().m_achievements.currentTitle, 5);
    EXPECT_EQ(mode.GetNameCard(kPartyPlayer).title, "old");
    EXPECT_TRUE(g_partyEquipMessages.empty());

    // Result 0 means success. The packet has no account id, so the new title goes to the player's
    // own card, and window 10 gets message 60 once.
    ASSERT_TRUE(Dispatch(PartyTitleResult(0, 77)));
    EXPECT_EQ(GetGameState().m_achievements.currentTitle, 77);
    EXPECT_EQ(mode.GetNameCard(kPartyPlayer).title, GetGameState().GetTitleString(77));
    EXPECT_EQ(g_partyEquipMessages, std::vector<int>{60});
}

// Every field a handler reads lies inside the packet: shorter packets are
// refused whole, and bytes of any value change nothing they should not.
TEST_F(PartyPacketsTest, ShortAndGarbagePacketsAreDropped) {
    struct Case {
        uint16_t id;
        int minimum;
    };
    // Each minimum is the fixed part of the packet: 28 is id, length and party name, 8 is id,
    // length and account id, and 7 is id, result and title.
    for (const Case c : {Case{0x0AE5, 28}, Case{0x0A44, 28}, Case{0x0AE4, 89}, Case{0x0A30, 106}, Case{0x0AFD, 8}, Case{0x0A2F, 7}})
        tal::test::ExpectShortPacketsDropped(mode, c.id, c.minimum, 11);
    EXPECT_LE(GetGameState().GetPartyMemberCount(), 2);
}

}  // namespace
