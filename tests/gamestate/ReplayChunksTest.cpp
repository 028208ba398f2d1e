/*
 * Checks that the replay chunks written from a CGameState restore it when read back, and that
 * damaged bytes are refused. The fixture fills the state and the topic; the tests take bytes from
 * the writers or build them with ChunkRecordWriter and hand them to the readers. A reader answers
 * the number of bytes it used or -1, and its calls to the host are logged in events, so a test can
 * compare the answer, the state written out again and the log. A record is a 2-byte key and a
 * 4-byte length, low byte first, and then the value.
 */
#include "SampleGameState.h"
#include "gamestate/GameTopicTestSupport.h"
#include "gamestate/ReplayStateChunks.h"
#include "network/ReplayChunkRecords.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

using ChunkKind = ReplayStateChunk;
// The table pairs a chunk id with a writer and a reader, both member pointers of CGameState. It
// stays a reference to the array, so the address of an entry minus kChunks gives the entry's
// position.
constexpr const auto& kChunks = kReplayStateChunks;

const ChunkKind& KindOf(int id) {
    return *std::find_if(std::begin(kChunks), std::end(kChunks), [id](const ChunkKind& k) { return k.id == id; });
}

// The result runs parallel to kChunks, so a chunk's bytes are found by its position in the table
// and not by its id.
std::vector<Bytes> WriteAll(const CGameState& s) {
    std::vector<Bytes> out;
    for (const ChunkKind& k : kChunks) out.push_back((s.*k.write)());
    return out;
}

int Read(CGameState& s, int id, std::span<const uint8_t> bytes) { return (s.*KindOf(id).read)(bytes); }

// The last byte is widened before the shift, because a byte of 0x80 or more moved up by 24 would
// land in the sign bit of an int.
uint32_t U32At(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24; }

// The offset of the first record with the key (a top-level walk), or npos.
size_t FindRecord(const Bytes& chunk, uint16_t key) {
    // Starts behind the begin record, which has no value. Each step then skips a header and its
    // value together, so keys inside a nested list are not seen.
    size_t at = tal::kChunkRecordHeader;
    while (at + tal::kChunkRecordHeader <= chunk.size()) {
        if ((chunk[at] | chunk[at + 1] << 8) == key) return at;
        at += tal::kChunkRecordHeader + U32At(chunk, at + 2);
    }
    return std::string::npos;
}

class ReplayChunksTest : public tal::test::GameTopicTest {
protected:
    // The base set-up has to come first, as State() and topic are used right after it. The log is
    // emptied last, so that a test sees only the calls it causes itself.
    void SetUp() override {
        GameTopicTest::SetUp();
        tal::tools::FillSampleGameState(State());
        topic.questState = {9, 8, 7, 6, 5};
        topic.queue.hasSelection = true;
        topic.queue.selectedId = 41;
        topic.queue.waiting = 1;
        topic.queue.queueName = "North Field";
        topic.queue.secondText = "Three waiting";
        topic.queue.queueWindowOpen = true;
        topic.queue.queueWindowNumber = 12;
        topic.queue.standByWindowOpen = true;
        topic.queue.standByFirst = 3;
        topic.queue.standBySecond = 4;
        topic.queue.standByName = "Ready soon";
        events.clear();
    }

    // A small state: every list holds an entry, the chunks stay short.
    void FillSmall() {
        // Short chunks matter to the damage test: it writes lengths by hand into their low bytes,
        // and it reads a chunk again for each place where it can be cut.
        tal::tools::SampleSize size;
        size.inventory = 2;
        size.otherListItems = 1;
        size.partyMembers = 1;
        size.friends = 1;
        tal::tools::FillSampleGameState(State(), size);
    }
};

TEST_F(ReplayChunksTest, WritersThenReadersRestoreAPopulatedState) {
    CGameState& before = State();
    const std::vector<Bytes> written = WriteAll(before);
    // Copies and not references, because RemakeState puts a fresh state in place of the one these
    // values come from.
    const IdentityState identity = before.m_identity;
    const ItemList inventory = before.m_itemLists.inventory;
    const std::list<PartyMemberInfo> friends = before.m_partyLists.friends;
    const CompanionBlocks companions = before.m_companions;

    RemakeState();
    // The quest bytes and the entry queue live in the topic, outside the state. With the old
    // values left there, the check of questState below would pass without a restore.
    topic.questState.clear();
    topic.queue = {};
    events.clear();
    CGameState& s = State();
    // Playback order: chunk 3 at the login mode, the rest at the game mode.
    for (int id : kReplayStateReadOrder) {
        SCOPED_TRACE(id);
        // The loop runs in reading order but written is in table order, so the entry's position in
        // the table picks the bytes.
        const Bytes& bytes = written[static_cast<size_t>(&KindOf(id) - kChunks)];
        // Chunk 11 is written without bytes and its reader answers 0; the other readers have to
        // use their chunk to the last byte.
        EXPECT_EQ(Read(s, id, bytes), id == 11 ? 0 : static_cast<int>(bytes.size()));
    }

    // Writing again gives the same bytes, so every carried value came back;
    // the entry queue is the host's and is checked through its calls below.
    std::vector<Bytes> again = WriteAll(s);
    for (size_t i = 0; i < again.size(); ++i)
        if (kChunks[i].id != 12) {
            EXPECT_EQ(again[i], written[i]) << "chunk " << kChunks[i].id;
        }

    EXPECT_EQ(s.m_identity.accountId, identity.accountId);
    EXPECT_EQ(s.m_identity.baseExp, identity.baseExp);
    EXPECT_EQ(s.m_identity.statusFloat, identity.statusFloat);
    EXPECT_EQ(s.m_identity.statusParams, identity.statusParams);
    EXPECT_EQ(s.m_identity.recordBlock.records, identity.recordBlock.records);
    // Only the low halves of the job experience values are carried.
    EXPECT_EQ(s.m_identity.jobExp, identity.jobExp & 0xFFFFFFFF);
    EXPECT_EQ(s.m_identity.jobExpNext, identity.jobExpNext & 0xFFFFFFFF);
    EXPECT_STREQ(s.m_looks.viewed.name.data(), "Mirelda");
    EXPECT_EQ(s.m_serverName, "Northwind");
    ASSERT_EQ(s.m_itemLists.inventory.size(), inventory.size());
    EXPECT_EQ(s.m_itemLists.inventory.back().itemId, inventory.back().itemId);
    EXPECT_EQ(s.m_itemLists.inventory.back().index, inventory.back().index);
    ASSERT_EQ(s.m_partyLists.friends.size(), friends.size());
    EXPECT_EQ(s.m_partyLists.friends.front().name, "Friend0");
    EXPECT_EQ(s.m_partyLists.friends.front().mapName, "vestmar.gat");
    EXPECT_EQ(s.m_companions.homun.values, companions.homun.values);
    EXPECT_STREQ(s.m_companions.merc.name.data(), "Brannoc");
    EXPECT_EQ(s.m_memorialDungeon.name, "Old Mine Depths");
    EXPECT_EQ(topic.questState, (Bytes{9, 8, 7, 6, 5}));
    // The log pins the order too: the quest list is cleared before its 5 bytes are restored, and
    // the queue's calls come last with the values from SetUp.
    EXPECT_THAT(events, ElementsAre("ClearQuestList", "RestoreQuestState 5", "ApplyPlayerMount 1", "RefreshStateWindows",
                                    "MakeWindow 137", "SelectEntryQueue 41", "SetEntryQueueWaiting 1",
                                    "SetEntryQueueName North Field", "SetEntryQueueSecondText Three waiting",
                                    "SendWindowMsgWithArg 157 135 12", "SetStandByInfo Ready soon 3 4"));
}

TEST_F(ReplayChunksTest, ChunksHaveTheirKeyedLayout) {
    const CGameState& s = State();
    const Bytes status = s.WriteReplayStatus();
    EXPECT_THAT(Bytes(status.begin(), status.begin() + 16),
                ElementsAre(0xE8, 0x03, 0, 0, 0, 0, 0xF2, 0x03, 4, 0, 0, 0, 0x81, 0x84, 0x1E, 0));  // 1000; 1010 = 2000001
    EXPECT_THAT(Bytes(status.end() - 6, status.end()), ElementsAre(0xE9, 0x03, 0, 0, 0, 0));
    const size_t exp = FindRecord(status, 1054);
    ASSERT_NE(exp, std::string::npos);
    EXPECT_EQ(U32At(status, exp + 2), 4u);  // the low half only
    EXPECT_EQ(U32At(status, FindRecord(status, 1081) + 2), 24u);
    EXPECT_EQ(U32At(status, FindRecord(status, 1061) + 2), 8u);

    const Bytes slots = s.WriteReplayGroup7000();
    // Begin record 6, a value of 252 behind its header of 6, a value of 14 behind its own, end
    // record 6: 290 bytes.
    EXPECT_EQ(slots.size(), 6u + 6 + 252 + 6 + 14 + 6);
    EXPECT_EQ(U32At(slots, FindRecord(slots, 7101) + 2), 14u);
    EXPECT_TRUE(s.WriteReplayChunk11().empty());

    // Each member is its own group 251 ... 252 inside the list's value.
    const Bytes social = s.WriteReplaySocial();
    const size_t party = FindRecord(social, 4015);
    ASSERT_NE(party, std::string::npos);
    EXPECT_EQ(social[party + 6] | social[party + 7] << 8, 251);

    // The entry-queue chunk leaves out what is not there.
    topic.queue = {};
    const Bytes queue = s.WriteReplayGroup6500();
    // 19 bytes: the begin record, one record with a 1-byte value under key 6512, and the end
    // record.
    EXPECT_EQ(queue.size(), 6u + 7 + 6);
    EXPECT_NE(FindRecord(queue, 6512), std::string::npos);
}

// A refused chunk must leave no trace, so each damaged form is checked for the answer -1, an empty
// log and a state that still writes the same bytes. A reader that applied records before it met
// the damage would fail here.
TEST_F(ReplayChunksTest, DamagedChunksAreRefusedAndChangeNothing) {
    FillSmall();
    const std::vector<Bytes> good = WriteAll(State());
    auto goodOf = [&](int id) { return good[static_cast<size_t>(&KindOf(id) - kChunks)]; };

    struct Case {
        const char* name;
        int id;
        Bytes bytes;
    };
    std::vector<Case> cases;
    for (const ChunkKind& k : kChunks) {
        // Chunk 11 has no bytes to damage, and the fixed offsets used below would fall outside it.
        if (k.id == 11) continue;
        const Bytes bytes = goodOf(k.id);
        cases.push_back({"empty", k.id, {}});
        cases.push_back({"another chunk's group", k.id, goodOf(k.id == 3 ? 4 : 3)});
        // The begin record takes bytes 0 to 5 and the next key 6 and 7, so that record's length
        // starts at 8. With its third byte at 1 the length becomes 65536 plus the chunk's size: a
        // chunk of 300 bytes claims 65836.
        Bytes longLength = bytes;
        longLength[8] = static_cast<uint8_t>(bytes.size());  // the first value record's length
        longLength[9] = static_cast<uint8_t>(bytes.size() >> 8);
        longLength[10] = 1;
        cases.push_back({"length past the end", k.id, longLength});
        Bytes huge = bytes;
        // The length 0xFFFFFFFF would make a 32-bit sum of offset and length wrap to a small
        // number that seems to fit.
        std::fill(huge.begin() + 8, huge.begin() + 12, 0xFF);
        cases.push_back({"length near 4 GiB", k.id, huge});
        cases.push_back({"header cut short", k.id, Bytes(bytes.begin(), bytes.begin() + 9)});
    }
    // Inside a list: a nested group whose value runs past the list's value,
    // and stray bytes after the last group.
    for (auto [id, list] : {std::pair{7, uint16_t{4015}}, std::pair{8, uint16_t{4510}}, std::pair{8, uint16_t{4601}}}) {
        Bytes bytes = goodOf(id);
        const size_t at = FindRecord(bytes, list);
        Bytes nested = bytes;
        // Behind the list's header of 6 and the entry's begin record of 6, byte 3 is the second
        // byte of a length, so 0xF0 makes it at least 61440 while the list's own length still
        // holds.
        nested[at + 6 + 6 + 3] = 0xF0;  // the length of the first value record of the first entry
        cases.push_back({"nested length past the list", id, nested});
        if (list == 4601) continue;  // a set takes ten entries and reads no further
        Bytes stray = bytes;
        const uint32_t length = U32At(stray, at + 2);
        // The three bytes are the key 281 and one byte of a length, too few for a header.
        stray.insert(stray.begin() + static_cast<ptrdiff_t>(at + 6 + length), {0x19, 0x01, 0});
        stray[at + 2] = static_cast<uint8_t>(length + 3);
        stray[at + 3] = static_cast<uint8_t>((length + 3) >> 8);
        cases.push_back({"stray bytes after the last entry", id, stray});
    }

    CGameState& s = State();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in chunk " + std::to_string(c.id));
        events.clear();
        EXPECT_EQ(Read(s, c.id, c.bytes), -1);
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(WriteAll(s), good);
    }

    // Cut anywhere: refused, or every whole record up to the cut applied.
    for (const ChunkKind& k : kChunks) {
        if (k.id == 11) continue;
        const Bytes bytes = goodOf(k.id);
        // Some of these reads succeed and change the state, so the answer and the log are checked
        // here and the state is no longer compared with good.
        for (size_t n = 0; n < bytes.size(); ++n) {
            events.clear();
            const int result = Read(s, k.id, std::span(bytes).first(n));
            // A cut that falls on the end of a record, such as after the 6 bytes of the begin
            // record, can be taken; the answer is then the length of the cut.
            if (result == -1) EXPECT_TRUE(events.empty()) << k.id << " cut at " << n;
            else EXPECT_EQ(result, static_cast<int>(n)) << k.id << " cut at " << n;
        }
    }
}

// One list value goes to two kinds of target: the cart, which grows by one for each entry, and the
// costume set, which fills its slots from 0 up.
TEST_F(ReplayChunksTest, NestedListsEndAtAForeignGroupAndTakeEmptyEntries) {
    CGameState& s = State();
    s.m_itemLists = ItemLists{};
    s.m_tenSlotSets = TenSlotSets{};
    s.m_partyLists.party.clear();

    tal::ChunkRecordWriter entries;
    tal::tools::SampleItem(3).WriteChunks(entries);
    entries.Empty(281);  // an entry without values: a cleared record
    entries.Empty(282);
    entries.Empty(251);  // another kind of group ends the list
    entries.Empty(252);
    tal::tools::SampleItem(4).WriteChunks(entries);
    const Bytes list = entries.Take();

    tal::ChunkRecordWriter chunk;
    chunk.Empty(4500);
    chunk.Bytes(4516, list);  // the cart
    chunk.Bytes(4603, list);  // the costume set: the first two slots only
    chunk.Bytes(4510, {});    // an empty list adds nothing
    chunk.Empty(4501);
    // Set before the read, to show that slots behind the listed ones are not cleared.
    s.m_tenSlotSets.costume[5] = tal::tools::SampleItem(9);
    const Bytes bytes = chunk.Take();
    // The whole chunk counts as used although the list ended early, as the outer walk goes on by
    // the list's length.
    EXPECT_EQ(s.ReadReplayItems(bytes), static_cast<int>(bytes.size()));

    ASSERT_EQ(s.m_itemLists.cart.size(), 2u);
    EXPECT_EQ(s.m_itemLists.cart.front().index, tal::tools::SampleItem(3).index);
    EXPECT_EQ(s.m_itemLists.cart.back().index, 0);
    EXPECT_TRUE(s.m_itemLists.inventory.empty());
    EXPECT_EQ(s.m_tenSlotSets.costume[0].index, tal::tools::SampleItem(3).index);
    EXPECT_EQ(s.m_tenSlotSets.costume[1].index, 0);
    EXPECT_EQ(s.m_tenSlotSets.costume[5].index, tal::tools::SampleItem(9).index);
}

TEST_F(ReplayChunksTest, ReadersTakeRecordsInAnyOrderAndKeepWhatTheyDoNotMeet) {
    CGameState& s = State();
    const Bytes status = s.WriteReplayStatus();
    const IdentityState identity = s.m_identity;

    // The value records of chunk 3 reversed.
    tal::ChunkGroupReader group(status, 1000);
    std::vector<tal::ChunkRecord> records;
    tal::ChunkRecord r;
    while (group.Next(r)) records.push_back(r);
    tal::ChunkRecordWriter reversed;
    reversed.Empty(1000);
    for (auto it = records.rbegin(); it != records.rend(); ++it) reversed.Bytes(it->key, it->value);
    reversed.Empty(1001);

    RemakeState();
    CGameState& fresh = State();
    // The 4-byte record lands on the low half of this 64-bit field, so the 0x77 has to survive
    // beside the low half of the old value.
    fresh.m_identity.jobExp = 0x7700000000LL;  // the high half is kept
    const Bytes bytes = reversed.Take();
    EXPECT_EQ(fresh.ReadReplayStatus(bytes), static_cast<int>(bytes.size()));
    EXPECT_EQ(fresh.WriteReplayStatus(), status);
    EXPECT_EQ(fresh.m_identity.jobExp, 0x7700000000LL | (identity.jobExp & 0xFFFFFFFF));

    // Records of another width overlay the field's low bytes, never more.
    tal::ChunkRecordWriter odd;
    odd.Empty(1000);
    odd.I32(1082, 0x11223344);  // a 1-byte field
    odd.U8(1051, 0x99);          // a 4-byte field
    odd.Text(1097, "");          // an empty text empties
    odd.Text(1081, std::string(40, 'z'));  // a 24-byte block
    odd.Empty(1001);
    // Known values in the targets show which bytes were touched: 0x99 over 0x01020304 gives
    // 0x01020399, and 0x11223344 into a single byte leaves 0x44.
    fresh.m_identity.money = 0x01020304;
    fresh.m_shopFlags.ownShopTitle = "old";
    fresh.m_looks.viewed.name.fill('a');
    const Bytes oddBytes = odd.Take();
    EXPECT_EQ(fresh.ReadReplayStatus(oddBytes), static_cast<int>(oddBytes.size()));
    EXPECT_EQ(fresh.m_identity.side, 0x44);
    EXPECT_EQ(fresh.m_identity.money, 0x01020399);
    EXPECT_EQ(fresh.m_shopFlags.ownShopTitle, "");
    EXPECT_EQ(std::string(fresh.m_looks.viewed.name.data(), 24), std::string(24, 'z'));

    // A chunk of only its begin record sets nothing and still closes.
    const Bytes beginOnly = {0xD0, 0x07, 0, 0, 0, 0};  // 2000
    events.clear();
    EXPECT_EQ(fresh.ReadReplayGroup2000(beginOnly), 6);
    EXPECT_THAT(events, ElementsAre("RefreshStateWindows"));
}

// The room for a text depends on its key, here 259, 24 or 99 characters. The rest is dropped, yet
// the full record still counts as used.
TEST_F(ReplayChunksTest, TextsAreBoundedByTheReadersBuffers) {
    CGameState& s = State();
    tal::ChunkRecordWriter social;
    social.Empty(4000);
    social.Text(4013, std::string(300, 'p'));
    social.Text(4014, std::string("ab\0cd", 5));
    social.Empty(4001);
    const Bytes bytes = social.Take();
    EXPECT_EQ(s.ReadReplaySocial(bytes), static_cast<int>(bytes.size()));
    EXPECT_EQ(s.m_partyLists.texts[0], std::string(259, 'p'));
    EXPECT_EQ(s.m_partyLists.texts[1], "ab");

    tal::ChunkRecordWriter queue;
    queue.Empty(6500);
    // Key 6516 calls the host as soon as it is read, with the numbers met so far, so a writer has
    // to put the numbers first. The second one below follows 6517 and is called with 5 0.
    queue.Text(6516, "Early");  // before its numbers: they read 0
    queue.Text(6513, std::string(30, 'q'));
    queue.I32(6517, 5);
    queue.Text(6516, std::string(120, 'n'));
    queue.Empty(6501);
    events.clear();
    const Bytes queueBytes = queue.Take();
    EXPECT_EQ(s.ReadReplayGroup6500(queueBytes), static_cast<int>(queueBytes.size()));
    EXPECT_THAT(events, ElementsAre("SetStandByInfo Early 0 0", "SetEntryQueueName " + std::string(24, 'q'),
                                    "SetStandByInfo " + std::string(99, 'n') + " 5 0"));
    EXPECT_THAT(events, Not(Contains(::testing::StartsWith("SelectEntryQueue"))));
}

PartyMemberInfo SampleMember() {
    PartyMemberInfo m;
    m.valid = 1;
    m.accountId = 0x01020304;
    m.characterId = 77;
    m.name = "Ondrel Vask";
    m.mapName = "harrowdeep_south.gat";  // longer than a short string's own room
    m.role = 1;
    m.state = -2;
    m.colour = 0xFF8800;
    return m;
}

Bytes Encode(const PartyMemberInfo& m) {
    tal::ChunkRecordWriter out;
    m.EncodeReplay(out);
    return out.Take();
}

void ExpectMember(const PartyMemberInfo& m, int32_t valid, uint32_t accountId, const std::string& name,
                  const std::string& mapName) {
    const PartyMemberInfo sample = SampleMember();
    EXPECT_EQ(m.valid, valid);
    EXPECT_EQ(m.accountId, accountId);
    EXPECT_EQ(m.characterId, sample.characterId);
    EXPECT_EQ(m.role, sample.role);
    EXPECT_EQ(m.state, sample.state);
    EXPECT_EQ(m.colour, sample.colour);
    EXPECT_EQ(m.name, name);
    EXPECT_EQ(m.mapName, mapName);
}

// The (key, length) of each record of a member's group, in order.
std::vector<std::pair<uint16_t, uint32_t>> GroupHeaders(const Bytes& bytes) {
    std::vector<std::pair<uint16_t, uint32_t>> headers;
    for (size_t at = 0; at + tal::kChunkRecordHeader <= bytes.size();
         at += tal::kChunkRecordHeader + U32At(bytes, at + 2))
        headers.emplace_back(static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8), U32At(bytes, at + 2));
    return headers;
}

// The writer's own layout of a member is read without walking it; forms
// that differ from it must still read as the walk reads them.
TEST(ReplayMemberGroup, TheWritersLayoutAndOtherFormsReadAlike) {
    const PartyMemberInfo sample = SampleMember();
    const Bytes whole = Encode(sample);
    // The texts come last although their keys are lower than those of some numbers. Ten headers of
    // 6, six numbers of 4 and texts of 11 and 20 make 115 bytes, which the sizes below build on.
    const std::vector<std::pair<uint16_t, uint32_t>> layout = {
        {251, 0}, {253, 4}, {254, 4}, {255, 4}, {258, 4}, {259, 4}, {260, 4}, {256, 11}, {257, 20}, {252, 0}};
    EXPECT_EQ(GroupHeaders(whole), layout);

    auto form = [&](auto build) {
        tal::ChunkRecordWriter out;
        out.Empty(251);
        build(out);
        out.Empty(252);
        return out.Take();
    };
    auto rest = [&](tal::ChunkRecordWriter& out) {
        out.U32(255, sample.characterId);
        out.I32(258, sample.role);
        out.I32(259, sample.state);
        out.U32(260, sample.colour);
        out.Text(256, sample.name);
        out.Text(257, sample.mapName);
    };
    Bytes twice = whole;
    twice.insert(twice.end(), whole.begin(), whole.end());
    Bytes lengths = whole;
    lengths[2] = 4;                  // the begin record's length
    // The end record's header is the last 6 bytes, so its length starts 4 from the end. Lengths on
    // the begin and end records are not followed.
    lengths[lengths.size() - 4] = 9;  // the end record's
    const struct {
        const char* name;
        Bytes bytes;
        // Counts up to and with the first end record: 115 for the writer's layout, also when a
        // second member follows, 113 with one number 2 bytes narrower, 389 with the long texts.
        int used;
        int32_t valid;
        uint32_t accountId;
        std::string memberName, mapName;
    } cases[] = {
        {"writer's layout", whole, static_cast<int>(whole.size()), 1, 0x01020304, sample.name, sample.mapName},
        {"followed by the next member", twice, static_cast<int>(whole.size()), 1, 0x01020304, sample.name,
         sample.mapName},
        {"begin and end records with lengths", lengths, static_cast<int>(whole.size()), 1, 0x01020304, sample.name,
         sample.mapName},
        {"a narrower number overlays the low bytes",
         form([&](tal::ChunkRecordWriter& out) {
             out.I32(253, sample.valid);
             out.U16(254, 0xAABB);
             rest(out);
         }),
         static_cast<int>(whole.size()) - 2, 1, 0x0102AABB, sample.name, sample.mapName},
        {"numbers in another order",
         form([&](tal::ChunkRecordWriter& out) {
             out.U32(254, 5);
             out.I32(253, 3);
             rest(out);
         }),
         static_cast<int>(whole.size()), 3, 5, sample.name, sample.mapName},
        {"texts bounded by their buffers",
         form([&](tal::ChunkRecordWriter& out) {
             out.I32(253, 1);
             out.U32(254, 0x01020304);
             out.U32(255, sample.characterId);
             out.I32(258, sample.role);
             out.I32(259, sample.state);
             out.U32(260, sample.colour);
             out.Text(256, std::string(300, 'n'));
             out.Text(257, std::string("ab\0cd", 5));
         }),
         static_cast<int>(whole.size()) - 11 - 20 + 300 + 5, 1, 0x01020304, std::string(259, 'n'), "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PartyMemberInfo m = SampleMember();
        m.valid = 0;
        m.accountId = 0x01020304;
        ASSERT_EQ(m.DecodeReplay(c.bytes), c.used);
        ExpectMember(m, c.valid, c.accountId, c.memberName, c.mapName);
    }

    // A text's length past the group's bytes refuses it whole; a cut is
    // refused or read up to a record's end.
    Bytes pastEnd = whole;
    // The begin record takes 6 bytes and the six numbers 10 each, so the name's record starts at
    // 66 and its length at 68; 240 is more than is left.
    pastEnd[6 + 6 * 10 + 2] = 0xF0;
    PartyMemberInfo m = SampleMember();
    m.name = "Kept";
    EXPECT_EQ(m.DecodeReplay(pastEnd), -1);
    EXPECT_EQ(m.name, "Kept");
    for (size_t n = 0; n < whole.size(); ++n) {
        PartyMemberInfo cut;
        cut.name = "Kept";
        const int used = cut.DecodeReplay(std::span(whole).first(n));
        if (used == -1) EXPECT_EQ(cut.name, "Kept") << n;
        else EXPECT_EQ(used, static_cast<int>(n)) << n;
    }
}

// A read appends to the party and friend lists and does not replace them, so whoever wants only
// the chunk's entries has to empty them first.
TEST_F(ReplayChunksTest, ReadingThePartyChunkTwiceDoublesTheLists) {
    CGameState& s = State();
    const Bytes social = s.WriteReplaySocial();
    const size_t party = s.m_partyLists.party.size(), friends = s.m_partyLists.friends.size();
    EXPECT_EQ(s.ReadReplaySocial(social), static_cast<int>(social.size()));
    EXPECT_EQ(s.m_partyLists.party.size(), 2 * party);
    EXPECT_EQ(s.m_partyLists.friends.size(), 2 * friends);
}

}  // namespace
