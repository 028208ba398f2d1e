// The guild notices and the compact member records on the guild roster,
// through the game mode's dispatch.
#include "ItemPacketFixture.h"
#include "ShortPacketCheck.h"
#include "contents/emblem/CGuildMgr.h"
#include "contents/names/CPlayerNameDictionary.h"
#include "foundation/MessageFormat.h"
#include "gamestate/GuildRoster.h"
#include "ui/controls/text/MannerFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tal::test::Bytes;
using tal::test::ChatNotes;
using tal::test::PacketBuilder;

// Drives the guild packets through the game mode's dispatch and checks what they leave in the
// guild roster, the chat, the send queue and the emblem versions. Small builders write the packet
// bodies, and each test sends them in the order a session would need, because several handlers
// ignore a packet until the basic data or a full list has arrived. Member names come from the
// packet, the player's own identity or the name dictionary, depending on the packet form. The
// roster, dictionary and word filter are shared globals, so the fixture resets them on both sides
// of a test.
constexpr uint32_t kGuildPlayerAid = 2100001;
constexpr uint32_t kGuildPlayerCid = 150001;
constexpr const char* kGuildPlayerName = "Mirelda";

// The position is looked up in the roster's positionNames, value1 is the amount from which the
// shares are computed, and value3 ends up in the member's extra field.
struct CompactMember {
    uint32_t aid, cid;
    uint32_t value1, online, position, value3;
};

// Writes 34 bytes: two ids, five 16-bit words and four 32-bit values. Of the fixed words, the
// fourth (7) is read back as the job and the fifth (55) as the level. No name is included, so the
// receiver has to find one elsewhere.
void CompactRecord(tal::ByteWriter& w, const CompactMember& m) {
    w.U32(m.aid);
    w.U32(m.cid);
    for (int16_t word : {3, 4, 1, 7, 55}) w.I16(word);
    w.U32(m.value1);
    w.U32(m.online);
    w.U32(m.position);
    w.U32(m.value3);
}

Bytes CompactList(const std::vector<CompactMember>& members) {
    PacketBuilder p(0x0AA5);
    for (const CompactMember& m : members) CompactRecord(p.w, m);
    return p.Done();
}

// Passing false leaves out the length field, as this packet has a fixed size: 2 bytes of id and
// the 34-byte record make the 36 given as its minimum in the last test.
Bytes CompactOne(const CompactMember& m) {
    PacketBuilder p(0x0AA6, false);
    CompactRecord(p.w, m);
    return p.Done();
}

// The body brings the packet to 43 bytes: 2 for the id, three 32-bit values, one byte for the
// master flag and a 28-byte text field. In modeBits, 0x11 grants both inviting and banishing.
Bytes GuildBasic(uint32_t guildId, uint32_t emblem, uint32_t modeBits, uint8_t master) {
    PacketBuilder p(0x016C, false);
    p.w.U32(guildId);
    p.w.U32(emblem);
    p.w.U32(modeBits);
    p.w.U8(master);
    p.w.FixedString("", 28);
    return p.Done();
}

// The 104-byte member record (named) or the 80-byte one.
void MemberRecord(tal::ByteWriter& w, uint32_t aid, uint32_t cid, uint32_t value1, const std::string* name) {
    // Both sizes share their first 80 bytes: 8 of ids, 10 of words, 12 of values and a 50-byte
    // memo. A null name stops there, and a given one adds 24 bytes to make 104. The value1 field
    // feeds the shares just as in the compact record.
    w.U32(aid);
    w.U32(cid);
    for (int16_t word : {2, 5, 0, 12, 61}) w.I16(word);
    w.U32(value1);
    w.U32(1);
    w.U32(3);
    w.FixedString("memo", 50);
    if (name) w.FixedString(*name, 24);
}

Bytes GuildNotice(const std::string& subject, const std::string& notice) {
    PacketBuilder p(0x016F, false);
    p.w.FixedString(subject, 60);
    p.w.FixedString(notice, 120);
    return p.Done();
}

// Leaving (0x015A) and expulsion (0x0839) have the same 66-byte layout, so the packet id alone
// tells them apart here.
Bytes NameReason(uint16_t id, const std::string& name, const std::string& reason) {
    PacketBuilder p(id, false);
    p.w.FixedString(name, 24);
    p.w.FixedString(reason, 40);
    return p.Done();
}

// The text is written raw with no terminator, so the packet's length field is what tells how long
// it is.
Bytes GuildChat(size_t textBytes) {
    PacketBuilder p(0x017F);
    p.w.Raw(std::string(textBytes, 'a'));
    return p.Done();
}

class GuildPacketsTest : public tal::test::ItemPacketTest {
protected:
    void SetUp() override {
        ItemPacketTest::SetUp();
        CGameState& state = GetGameState();
        // The handlers recognise the player by these values: the character id picks out the own
        // record in a member list, and the name decides whether a leave or expel notice is about
        // the player.
        state.m_identity.accountId = kGuildPlayerAid;
        state.m_identity.characterId = kGuildPlayerCid;
        state.SetCharName(kGuildPlayerName);
        GetGuildRoster().Reset();
        // Set after Reset so that the notice tests start with printing on; one test turns it off
        // itself.
        GetGuildRoster().printNotice = true;
        CPlayerNameDictionary::GetInstance().ClearAll();
        // The one word the filter knows here. Tests put it in notices, reasons and guild names to
        // see where the text is filtered.
        CMannerFilter::GetInstance().AddWord("grub");
        Probe<59>();
    }
    void TearDown() override {
        GuildRoster& roster = GetGuildRoster();
        roster.Reset();
        // Chat options changed by the length test are put back by hand, so later tests again start
        // with guild chat shown and not logged.
        roster.hideGuildChat = roster.logGuildChat = false;
        CPlayerNameDictionary::GetInstance().ClearAll();
        CMannerFilter::GetInstance().ClearWords();
        ItemPacketTest::TearDown();
    }
    static std::vector<std::string> MemberNames() {
        std::vector<std::string> names;
        for (const GuildMemberInfo& m : GetGuildRoster().members) names.push_back(m.name);
        return names;
    }
};

TEST_F(GuildPacketsTest, CompactMembersWaitForTheBasicDataAndShareTheTribute) {
    GuildRoster& roster = GetGuildRoster();
    CPlayerNameDictionary::GetInstance().AddName(150003, "Brindle");

    // Character 150003 already has a dictionary name, so a missing name cannot be why the record
    // is ignored; the basic data has simply not come yet.
    Dispatch(CompactOne({2100003, 150003, 10, 1, 2, 0}));
    EXPECT_TRUE(roster.members.empty()) << "a member before the basic data changes nothing";

    Dispatch(GuildBasic(77, 5, 0x11, 1));
    EXPECT_TRUE(roster.loaded);
    EXPECT_EQ(roster.guildId, 77);
    EXPECT_EQ(roster.emblemId, 5);
    EXPECT_EQ(roster.mayInvite, 1);
    EXPECT_EQ(roster.mayBanish, 1);
    EXPECT_EQ(roster.isMaster, 1);

    // The name is put in directly, in place of a position list, so that records with position 2
    // can be given their position name on arrival.
    roster.positionNames[2] = "Lamplighter";
    Dispatch(CompactList({{2100002, 150002, 100, 1, 2, 9}, {kGuildPlayerAid, kGuildPlayerCid, 300, 1, 0, 0},
                          {2100004, 150004, 0, 0, 2, 0}}));
    EXPECT_EQ(roster.memberCount, 3);
    // The list leaves unknown names empty instead of using the nameless text. The single record
    // sent further down does look in the dictionary and falls back to that text.
    EXPECT_EQ(MemberNames(), (std::vector<std::string>{"", kGuildPlayerName, ""}))
        << "only the player's own name is known from the list";
    ASSERT_EQ(roster.members.size(), 3u);
    // The amounts are 100, 300 and 0, so the total is 400 and the shares are 25, 75 and 0 per
    // cent.
    EXPECT_FLOAT_EQ(roster.members[0].share, 25.0f);
    EXPECT_FLOAT_EQ(roster.members[1].share, 75.0f);
    EXPECT_FLOAT_EQ(roster.members[2].share, 0.0f);
    EXPECT_EQ(roster.members[0].positionName, "Lamplighter");
    EXPECT_EQ(roster.members[0].extra, 9);
    EXPECT_EQ(roster.members[0].job, 7);
    EXPECT_EQ(roster.members[0].level, 55);

    Dispatch(CompactOne({2100003, 150003, 100, 1, 2, 0}));
    Dispatch(CompactOne({2100005, 150005, 0, 1, 2, 0}));
    EXPECT_EQ(MemberNames(), (std::vector<std::string>{"", kGuildPlayerName, "", "Brindle", GuildRoster::NamelessName()}));
    // The two single records add 100 and 0, raising the total from 400 to 500, so the player's
    // unchanged 300 drops from 75 to 60 per cent. A new member therefore alters the shares of
    // those already held.
    EXPECT_FLOAT_EQ(roster.members[1].share, 60.0f) << "shares are computed again";

    // A list replaces the members held, so one with no records empties the roster. The single
    // record only appends.
    Dispatch(CompactList({}));
    EXPECT_TRUE(roster.members.empty());
    EXPECT_EQ(roster.memberCount, 0);
}

// The basic data comes at every map entry; the skill and member pages are
// asked of the server once per guild, skills first.
TEST_F(GuildPacketsTest, TheBasicDataAsksForTheSkillAndMemberPagesOnlyOnce) {
    // Two 6-byte requests with id 0x014F, low byte first: page 3 and then page 1. The order is
    // part of the check because the bytes are compared as one run.
    const Bytes pagesAsked = {0x4F, 0x01, 3, 0, 0, 0, 0x4F, 0x01, 1, 0, 0, 0};
    struct Step {
        Bytes packet;
        Bytes sent;
        const char* what;
    };
    // The steps share one roster and build on each other. Changed emblem or rights within guild 77
    // ask for nothing, while leaving resets the roster, so guild 81 is asked about afresh.
    const Step steps[] = {
        {GuildBasic(77, 5, 0, 0), pagesAsked, "the first basic data"},
        {GuildBasic(77, 5, 0, 0), {}, "the same again"},
        {GuildBasic(77, 6, 0x11, 1), {}, "a changed emblem and rights"},
        {NameReason(0x015A, kGuildPlayerName, "bye"), {}, "the player leaves the guild"},
        {GuildBasic(81, 2, 0, 0), pagesAsked, "the basic data of the next guild"},
        {GuildBasic(81, 2, 0, 0), {}, "and again"},
    };
    for (const Step& s : steps) {
        // The queue keeps what earlier steps sent, so the size before the dispatch marks where
        // this step's bytes begin.
        const size_t before = queued.Sent().size();
        Dispatch(s.packet);
        const Bytes all = queued.Sent();
        EXPECT_EQ(Bytes(all.begin() + static_cast<ptrdiff_t>(before), all.end()), s.sent) << s.what;
    }
}

// No basic data is sent here, yet both lists fill the roster; unlike the compact records, these
// forms do not wait for it.
TEST_F(GuildPacketsTest, MemberListsOfBothFormsNameTheirMembers) {
    GuildRoster& roster = GetGuildRoster();
    CPlayerNameDictionary::GetInstance().AddName(150002, "Brindle");
    const std::string named = "Tamsin";
    PacketBuilder full(0x0154);
    MemberRecord(full.w, 2100002, 150002, 50, &named);
    MemberRecord(full.w, 2100003, 150003, 150, &named);
    Bytes fullList = full.Done();
    fullList.resize(fullList.size() + 103, 0);  // a partial record is not read
    fullList[2] = static_cast<uint8_t>(fullList.size());
    Dispatch(fullList);
    ASSERT_EQ(roster.members.size(), 2u);
    EXPECT_EQ(roster.memberCount, 2);
    EXPECT_EQ(roster.members[0].name, "Tamsin");
    EXPECT_EQ(roster.members[0].memo, "memo");
    // The amounts 50 and 150 make a total of 200, so the second member holds 75 per cent.
    EXPECT_FLOAT_EQ(roster.members[1].share, 75.0f);

    PacketBuilder bare(0x0A86);
    // Records without a name cover the three sources in turn: the dictionary for 150002, the
    // player's identity for the own id, and the nameless text for 150009. The account id is
    // derived from the character id, so 150001 gives 2100001, the player's own.
    for (uint32_t cid : {150002u, kGuildPlayerCid, 150009u}) MemberRecord(bare.w, 2100000 + cid % 100, cid, 1, nullptr);
    Dispatch(bare.Done());
    EXPECT_EQ(MemberNames(), (std::vector<std::string>{"Brindle", kGuildPlayerName, GuildRoster::NamelessName()}));
}

TEST_F(GuildPacketsTest, TheNoticeIsStoredAndPrintedFiltered) {
    GuildRoster& roster = GetGuildRoster();
    Dispatch(GuildNotice("Lantern night", "Bring grub to the hall"));
    EXPECT_EQ(roster.noticeSubject, "Lantern night");
    EXPECT_EQ(roster.noticeBody, "Bring grub to the hall") << "stored as sent";
    const std::vector<std::string> lines = ChatTexts();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "[ Lantern night ]");
    EXPECT_EQ(lines[1].find("grub"), std::string::npos) << "printed filtered";
    EXPECT_EQ(lines[1].substr(0, 2), "[ ");

    ChatNotes().clear();
    // Sixty characters fill the subject field and leave no room for a terminator. The reader keeps
    // 59, giving up the last byte.
    Dispatch(GuildNotice(std::string(60, 's'), ""));
    EXPECT_EQ(roster.noticeSubject, std::string(59, 's')) << "a full field ends at its last byte";
    EXPECT_EQ(ChatTexts(), (std::vector<std::string>{"[ " + std::string(59, 's') + " ]"})) << "an empty text is not printed";

    ChatNotes().clear();
    // The option governs printing alone: the body is still stored when nothing goes to the chat.
    roster.printNotice = false;
    Dispatch(GuildNotice("Quiet", "Nothing"));
    EXPECT_EQ(roster.noticeBody, "Nothing");
    EXPECT_TRUE(ChatTexts().empty());
}

TEST_F(GuildPacketsTest, GuildChatKeepsWithinItsLengthsAndOptions) {
    struct Case {
        size_t textBytes;
        bool hide, log;
        bool printed, logged;
    };
    // Text of 1 to 361 bytes is accepted; 0 and 362 are dropped. The last row shows that hiding
    // wins over logging: a hidden line is not written to the log either.
    const Case cases[] = {
        {0, false, false, false, false},   {1, false, false, true, false},  {361, false, true, true, true},
        {362, false, false, false, false}, {8, true, true, false, false},
    };
    GuildRoster& roster = GetGuildRoster();
    for (const Case& c : cases) {
        // Both the chat and the log are emptied for each row, since the checks count entries from
        // this one packet.
        ChatNotes().clear();
        mode.guildChatLog.clear();
        roster.hideGuildChat = c.hide;
        roster.logGuildChat = c.log;
        Dispatch(GuildChat(c.textBytes));
        EXPECT_EQ(ChatNotes().size(), c.printed ? 1u : 0u) << c.textBytes;
        EXPECT_EQ(mode.guildChatLog.size(), c.logged ? 1u : 0u) << c.textBytes;
        if (c.printed) {
            EXPECT_EQ(ChatNotes()[0].colour, 0xB4FFB4u);
            EXPECT_EQ(ChatNotes()[0].text, std::string(c.textBytes, 'a'));
        }
    }
}

TEST_F(GuildPacketsTest, LeavingAndExpulsionOfThePlayerAndOfOthers) {
    GuildRoster& roster = GetGuildRoster();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    Dispatch(GuildBasic(77, 5, 0, 0));
    const std::string tamsin = "Tamsin";
    PacketBuilder list(0x0154);
    MemberRecord(list.w, 2100002, 150002, 1, &tamsin);
    Dispatch(list.Done());

    // Another member expelled: removed, announced, remembered.
    Dispatch(NameReason(0x0839, "Tamsin", "grub thief"));
    // The expelled member is found by name, as the packet carries no id. The removed entry moves
    // on to the banished list, where the name stays available.
    EXPECT_TRUE(roster.members.empty());
    ASSERT_EQ(roster.banished.size(), 1u);
    EXPECT_EQ(roster.banished[0].name, "Tamsin");
    const std::vector<std::string> lines = ChatTexts();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], tal::FormatMessageText(MsgStr(370), {"Tamsin"}));
    EXPECT_EQ(lines[1].find("grub"), std::string::npos) << "the reason is filtered";

    // The player expelled: out of the guild, the window closed, the roster kept.
    windows.MakeWindow(59);
    Dispatch(NameReason(0x0839, kGuildPlayerName, "gone"));
    EXPECT_EQ(roster.guildId, 0);
    EXPECT_EQ(windows.GetWindow(59), nullptr);
    // The count stays at 1: the player's own expulsion neither clears the list nor adds the player
    // to it.
    EXPECT_EQ(roster.banished.size(), 1u);
    EXPECT_EQ(LastChat(), MsgStr(490));

    // The player leaving resets the roster.
    Dispatch(GuildBasic(77, 5, 0, 0));
    Dispatch(NameReason(0x015A, kGuildPlayerName, "bye"));
    EXPECT_FALSE(roster.loaded);
    EXPECT_TRUE(roster.banished.empty());
    EXPECT_EQ(LastChat(), MsgStr(489));
}

// Follows one roster through packets that depend on each other: position names, then the position
// list, then changes and appointments, and likewise the relation list before a single relation.
// The same change is sent before and after its list to show that the list is what lets it through.
TEST_F(GuildPacketsTest, PositionsRelationsAndExpelLists) {
    GuildRoster& roster = GetGuildRoster();
    Dispatch(GuildBasic(77, 5, 0, 0));
    const std::string tamsin = "Tamsin";
    PacketBuilder list(0x0154);
    MemberRecord(list.w, 2100002, 150002, 1, &tamsin);
    Dispatch(list.Done());

    PacketBuilder change(0x0174);
    change.w.U32(4);
    change.w.U32(0x111);
    change.w.U32(1);
    change.w.U32(10);
    change.w.FixedString("Warden", 24);
    const Bytes positionChange = change.Done();
    Dispatch(positionChange);
    EXPECT_EQ(roster.positionNames.count(4), 0u) << "changes wait for the position list";

    PacketBuilder names(0x0166);
    // Names travel separately from the positions and are sent first, so the position list can pick
    // them up by id.
    for (auto [id, name] : {std::pair{4, "Keeper"}, std::pair{0, "Master"}}) {
        names.w.U32(static_cast<uint32_t>(id));
        names.w.FixedString(name, 24);
    }
    Dispatch(names.Done());
    PacketBuilder positions(0x0160);
    // Sent out of order, and with 9 missing from the names, to show the sorting and the empty
    // name. After sorting, index 1 is position 4, which the checks below rely on.
    for (uint32_t id : {4u, 0u, 9u}) {
        positions.w.U32(id);
        positions.w.U32(0x100);
        positions.w.U32(id + 1);
        positions.w.U32(5);
    }
    Dispatch(positions.Done());
    ASSERT_EQ(roster.positions.size(), 3u);
    EXPECT_EQ(roster.positions[0].positionId, 0) << "sorted by position id";
    EXPECT_EQ(roster.positions[1].name, "Keeper");
    EXPECT_EQ(roster.positions[2].name, "") << "an unnamed position gets an empty name";
    // Bit 0x100 is the storage right. The change packet's 0x111 adds the inviting and banishing
    // bits to it.
    EXPECT_EQ(roster.positions[1].mayUseStorage, 1);
    Dispatch(positionChange);
    EXPECT_EQ(roster.positions[1].name, "Warden");
    EXPECT_EQ(roster.positions[1].mayInvite, 1);
    EXPECT_EQ(roster.positions[1].mayBanish, 1);

    // The body is account id, character id and new position. Giving position 0 changes two things:
    // the roster's master and the member's own position name.
    PacketBuilder appoint(0x0156);
    appoint.w.U32(2100002);
    appoint.w.U32(150002);
    appoint.w.U32(0);
    Dispatch(appoint.Done());
    EXPECT_EQ(roster.masterId, 150002) << "position 0 makes the master";
    EXPECT_EQ(roster.members[0].positionName, "Master");

    PacketBuilder expelled(0x0A87);
    CPlayerNameDictionary::GetInstance().AddName(150007, "Orrin");
    // The expel list has ids without names, so 150007 is resolved through the dictionary and
    // 150008 gets the nameless text.
    for (uint32_t cid : {150007u, 0u, 150008u}) {
        expelled.w.U32(cid);
        expelled.w.FixedString("late", 40);
    }
    Dispatch(expelled.Done());
    ASSERT_EQ(roster.banished.size(), 2u) << "character id 0 is skipped";
    EXPECT_EQ(roster.banished[0].name, "Orrin");
    EXPECT_EQ(roster.banished[1].name, GuildRoster::NamelessName());

    PacketBuilder relation(0x0185, false);
    // The kind comes first and the guild id second here; the removal packet below has them the
    // other way round.
    relation.w.U32(1);
    relation.w.U32(88);
    relation.w.FixedString("Saltmarsh grub", 24);
    const Bytes added = relation.Done();
    Dispatch(added);
    EXPECT_TRUE(roster.relations.empty()) << "an added relation waits for the list";
    // A list with no records is enough to make the roster accept single relations.
    Dispatch(PacketBuilder(0x014C).Done());
    Dispatch(added);
    ASSERT_EQ(roster.relations.size(), 1u);
    EXPECT_EQ(roster.relations[0].guildId, 88);
    EXPECT_EQ(roster.relations[0].kind, 1);
    // A relation's guild name is filtered before it is stored, whereas the guild notice is stored
    // as sent and filtered when printed.
    EXPECT_EQ(roster.relations[0].guildName.find("grub"), std::string::npos);
    PacketBuilder removed(0x0184, false);
    removed.w.U32(88);
    removed.w.U32(1);
    Dispatch(removed.Done());
    EXPECT_TRUE(roster.relations.empty());
}

TEST_F(GuildPacketsTest, ResultNoticesPrintTheirLine) {
    struct Case {
        uint16_t id;
        uint32_t value;
        int message;  // 0: nothing printed
        uint32_t colour;
    };
    // Rows with message 0 are result values the handler has no line for, such as 7 for 0x015E;
    // their colour is not compared.
    const Case cases[] = {
        {0x015E, 1, 401, 0xFFFF},  {0x015E, 7, 0, 0},         {0x014A, 0, 854, 0xFFFF00}, {0x014A, 4, 833, 0xFFFF},
        {0x0167, 3, 405, 0xFFFF},  {0x0169, 2, 380, 0xFFFF00}, {0x0169, 4, 2090, 0x0000FF}, {0x0173, 5, 1717, 0xFFFF},
        {0x0181, 3, 1718, 0x0000FF}, {0x0181, 9, 0, 0},
    };
    for (const Case& c : cases) {
        ChatNotes().clear();
        // These two ids carry a 32-bit value and make 6-byte packets. The others carry one byte
        // and make 3.
        const bool wide = c.id == 0x015E || c.id == 0x014A;
        PacketBuilder p(c.id, false);
        if (wide)
            p.w.U32(c.value);
        else
            p.w.U8(static_cast<uint8_t>(c.value));
        Dispatch(p.Done());
        if (c.message == 0) {
            EXPECT_TRUE(ChatNotes().empty()) << std::hex << c.id << " " << c.value;
            continue;
        }
        ASSERT_EQ(ChatNotes().size(), 1u) << std::hex << c.id << " " << c.value;
        EXPECT_EQ(ChatNotes()[0].text, MsgStr(c.message));
        EXPECT_EQ(ChatNotes()[0].colour, c.colour);
    }
}

// The emblem image packet carries a version only the player's own guild
// takes; another guild's version comes with its actors.
TEST_F(GuildPacketsTest, TheEmblemImageSetsOnlyTheOwnGuildsVersion) {
    // The fixture does not reset the emblem manager, so this test clears it before and after. The
    // basic data then tells the game that 77 is the player's own guild.
    CGuildMgr::GetInstance().ClearGuilds();
    Dispatch(GuildBasic(77, 5, 0, 0));
    auto image = [](uint32_t guildId, uint32_t version) {
        PacketBuilder p(0x0152);
        p.w.U32(guildId);
        p.w.U32(version);
        // Eight filler bytes take the place of the image; the version is set from the packet's
        // head all the same.
        p.w.Raw(std::string(8, 'e'));
        return p.Done();
    };
    Dispatch(image(88, 9));
    EXPECT_EQ(CGuildMgr::GetInstance().GetEmblemVersion(88), 0);
    Dispatch(image(77, 6));
    EXPECT_EQ(CGuildMgr::GetInstance().GetEmblemVersion(77), 6);
    CGuildMgr::GetInstance().ClearGuilds();
}

TEST_F(GuildPacketsTest, ShortPacketsAreDroppedAndGarbageIsRead) {
    // With the basic data in place, handlers that wait for it go on to read the packet instead of
    // returning early.
    Dispatch(GuildBasic(77, 5, 0, 0));
    // For fixed packets the minimum is the full size, as with 0x016F: 2 + 60 + 120 = 182. For
    // lists it is mostly the 4-byte head, because a list without records is valid.
    const std::pair<uint16_t, int> minimums[] = {
        {0x016C, 43}, {0x0150, 110}, {0x0A84, 94}, {0x0152, 12}, {0x0154, 4}, {0x0A86, 4}, {0x0182, 106},
        {0x0A85, 82}, {0x01F2, 20}, {0x016D, 14}, {0x0156, 4},   {0x0166, 4},  {0x0160, 4}, {0x0174, 4},
        {0x014C, 4},  {0x0185, 34}, {0x0184, 10}, {0x0163, 4},   {0x0A87, 4},  {0x016F, 182}, {0x017F, 4},
        {0x015A, 66}, {0x0A83, 46}, {0x0839, 66}, {0x0A82, 46},  {0x016A, 30}, {0x0171, 30}, {0x014E, 6},
        {0x015E, 6},  {0x014A, 6},  {0x015F, 42}, {0x0167, 3},   {0x0169, 3},  {0x0173, 3}, {0x0181, 3},
        {0x014B, 27}, {0x0AA5, 4},  {0x0AA6, 36},
    };
    uint8_t seed = 1;
    // Each packet gets its own seed, so the garbage differs from one id to the next while a run
    // stays repeatable.
    for (auto [id, minimum] : minimums) tal::test::ExpectShortPacketsDropped(mode, id, minimum, seed++);
}

}  // namespace
