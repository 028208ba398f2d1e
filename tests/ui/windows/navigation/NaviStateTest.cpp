// The navigation snapshot (replay chunk 23): its records, the target, entry
// and link records inside it, and hostile snapshots.
#include "foundation/ByteWriter.h"
#include "network/ReplayChunkRecords.h"
#include "ui/windows/navigation/NaviResultsFixture.h"
#include "ui/windows/navigation/NaviSnapshot.h"

#include <gtest/gtest.h>

namespace state_test {

using results_fixture::Tables;
using tal::navi::NaviSnapshotState;

// Fills the whole state for the round trip. Two route links and two results make their records
// repeat, and the negative windowStateB checks that the sign survives. The links, results and
// targets are arbitrary bytes, because the snapshot layer carries them without decoding them.
NaviSnapshotState EveryField() {
    NaviSnapshotState s;
    s.florinOption = 1;
    s.scrollOption = 0;
    s.airshipOption = 1;
    s.passValue = 2;
    s.routeLinks = {{1, 2, 3}, {4}};
    s.windowStateA = 11;
    s.windowStateB = -12;
    s.simpleMode = 1;
    s.windowView = 1;
    s.searchKind = 3;
    s.previewMode = 2;
    s.arrows = 1;
    s.routeCost = 345;
    s.finalApproach = 1;
    s.stepIndex = 2;
    s.hidden = 1;
    s.guidanceState = 2;
    s.searchText = "Moss";
    s.results = {{9, 9}, {8}};
    s.selected = {7, 0, 0, 0};
    s.guided = {6, 0, 0, 0};
    s.hasPathEnds = true;
    s.pathEnds = {1, 2, 30, 40};
    return s;
}

// Compares field by field so that a failure names the field. A field added to the state must be
// added here and in EveryField, or the round trip will not check it.
void ExpectSame(const NaviSnapshotState& a, const NaviSnapshotState& b) {
    EXPECT_EQ(a.florinOption, b.florinOption);
    EXPECT_EQ(a.scrollOption, b.scrollOption);
    EXPECT_EQ(a.airshipOption, b.airshipOption);
    EXPECT_EQ(a.passValue, b.passValue);
    EXPECT_EQ(a.routeLinks, b.routeLinks);
    EXPECT_EQ(a.windowStateA, b.windowStateA);
    EXPECT_EQ(a.windowStateB, b.windowStateB);
    EXPECT_EQ(a.simpleMode, b.simpleMode);
    EXPECT_EQ(a.windowView, b.windowView);
    EXPECT_EQ(a.searchKind, b.searchKind);
    EXPECT_EQ(a.previewMode, b.previewMode);
    EXPECT_EQ(a.arrows, b.arrows);
    EXPECT_EQ(a.routeCost, b.routeCost);
    EXPECT_EQ(a.finalApproach, b.finalApproach);
    EXPECT_EQ(a.stepIndex, b.stepIndex);
    EXPECT_EQ(a.hidden, b.hidden);
    EXPECT_EQ(a.guidanceState, b.guidanceState);
    EXPECT_EQ(a.searchText, b.searchText);
    EXPECT_EQ(a.results, b.results);
    EXPECT_EQ(a.selected, b.selected);
    EXPECT_EQ(a.guided, b.guided);
    EXPECT_EQ(a.hasPathEnds, b.hasPathEnds);
    EXPECT_EQ(a.pathEnds, b.pathEnds);
}

// The keys of a snapshot's records, in order.
std::vector<uint16_t> Keys(const std::vector<uint8_t>& bytes) {
    std::vector<uint16_t> keys;
    // Walks the records by their headers: a two-byte key and a four-byte length, both low byte
    // first, then the value. The condition guarantees a whole header before it is read; a shorter
    // tail is ignored.
    for (size_t at = 0; at + 6 <= bytes.size();) {
        keys.push_back(static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8));
        // The top byte is widened to unsigned before the shift, since a value of 128 or more
        // shifted by 24 would not fit a signed int.
        const uint32_t n = bytes[at + 2] | bytes[at + 3] << 8 | bytes[at + 4] << 16 | uint32_t{bytes[at + 5]} << 24;
        at += 6 + n;
    }
    return keys;
}

// Pins the record order as well as the values: 8000 opens the snapshot and 8001 closes it, while
// the keys between them are not in numeric order. The two route links give 8022 twice and the two
// results give 8006 twice.
TEST(NaviSnapshot, WritesTheRecordsInOrderAndReadsThemBack) {
    const NaviSnapshotState s = EveryField();
    const std::vector<uint8_t> bytes = tal::navi::WriteNaviSnapshot(s);
    EXPECT_EQ(Keys(bytes), (std::vector<uint16_t>{8000, 8002, 8003, 8004, 8005, 8022, 8022, 8009, 8010, 8011, 8013,
                                                  8014, 8016, 8017, 8018, 8019, 8020, 8023, 8012, 8015, 8006, 8006,
                                                  8007, 8008, 8021, 8001}));
    NaviSnapshotState read;
    // The return value is the number of bytes read, here the whole snapshot.
    EXPECT_EQ(tal::navi::ReadNaviSnapshot(bytes, read), static_cast<int>(bytes.size()));
    ExpectSame(read, s);

    // Without a search text, results, targets or path those records are left out.
    const std::vector<uint8_t> bare = tal::navi::WriteNaviSnapshot(NaviSnapshotState{});
    EXPECT_EQ(Keys(bare), (std::vector<uint16_t>{8000, 8002, 8003, 8004, 8005, 8009, 8010, 8011, 8013, 8014, 8016,
                                                 8017, 8018, 8019, 8020, 8023, 8012, 8001}));
}

// Builds a snapshot from raw keys and values. The opening 8000 and closing 8001 are not added, so
// a case can leave them out or misplace them.
std::vector<uint8_t> Records(std::initializer_list<std::pair<uint16_t, std::vector<uint8_t>>> records) {
    tal::ChunkRecordWriter w;
    for (const auto& [key, value] : records) w.Bytes(key, value);
    return w.Take();
}

// Checks the reader's return value, the bytes consumed or -1, together with one field, passValue.
// Unknown tags and a missing end record are tolerated; bad lengths and a wrong first tag refuse
// the whole snapshot.
TEST(NaviSnapshot, HostileSnapshotsAreRefusedWhole) {
    const std::vector<uint8_t> four = {5, 0, 0, 0};
    auto lengthBeyond = Records({{8000, {}}, {8005, four}, {8001, {}}});
    // The empty 8000 record takes six bytes, so 8005 starts at offset 6 and its length field at
    // offset 8.
    lengthBeyond[6 + 2] = 200;  // 8005 claims 200 bytes
    auto truncated = tal::navi::WriteNaviSnapshot(EveryField());
    // Six bytes remove the empty end record and five more cut into the record before it. Removing
    // only the six would leave a snapshot that is still accepted.
    truncated.resize(truncated.size() - 6 - 5);  // inside the path record's value
    auto trailing = Records({{8000, {}}, {8005, four}, {8001, {}}, {8005, {9, 9, 9, 9}}});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int result;
        int32_t pass;
    };
    // The results are sums of record sizes, a six-byte header plus the value: 6 + 10 + 6 = 22 for
    // the valid one, 6 + 7 + 10 + 6 = 29 with the unknown tag, 6 + 10 = 16 without the end. With
    // records after the end, reading stops at 22 and the second 8005 does not replace the 5.
    const Case cases[] = {
        {"valid", Records({{8000, {}}, {8005, four}, {8001, {}}}), 22, 5},
        {"empty", {}, -1, 0},
        {"wrong first tag", Records({{8001, {}}, {8005, four}}), -1, 0},
        {"length beyond the data", lengthBeyond, -1, 0},
        {"truncated mid-record", truncated, -1, 0},
        {"integer of three bytes", Records({{8000, {}}, {8005, {5, 0, 0}}, {8001, {}}}), -1, 0},
        {"flag of four bytes", Records({{8000, {}}, {8002, four}, {8001, {}}}), -1, 0},
        {"path of 12 bytes", Records({{8000, {}}, {8021, std::vector<uint8_t>(12)}, {8001, {}}}), -1, 0},
        {"unknown tag skipped", Records({{8000, {}}, {8100, {1}}, {8005, four}, {8001, {}}}), 29, 5},
        {"no end record", Records({{8000, {}}, {8005, four}}), 16, 5},
        {"records after the end", trailing, 22, 5},
    };
    for (const Case& c : cases) {
        NaviSnapshotState read;
        EXPECT_EQ(tal::navi::ReadNaviSnapshot(c.bytes, read), c.result) << c.what;
        // A refused snapshot must leave the field at 0 even if its record was read before the
        // damage. The truncated one holds a passValue of 2 well ahead of the cut.
        EXPECT_EQ(read.passValue, c.pass) << c.what;
    }
}

TEST(NaviSnapshot, SearchTextEndsAtItsFirstZero) {
    NaviSnapshotState read;
    // There is no end record, which the reader accepts, so any positive count will do.
    ASSERT_GT(tal::navi::ReadNaviSnapshot(Records({{8000, {}}, {8015, {'a', 'b', 0, 'c'}}}), read), 0);
    EXPECT_EQ(read.searchText, "ab");
}

// Encodes with one set of tables and decodes with another. The objects of the two sets have
// different addresses, so a match proves that the entry was looked up in the decoding manager's
// own tables.
TEST(NaviStateRecords, TargetsEntriesAndLinksDecodeAgainstTheTables) {
    Tables t;
    Tables other;
    struct Case {
        const char* what;
        NaviTarget target;
        int kind;
        // Untyped because it may point to a map, an NPC or a monster; only the address is
        // compared.
        void* entry;  // in `other`
    };
    const Case cases[] = {
        {"map cell", Tables::Target(0, t.corvane, 5, 6, "x"), 0, other.corvane},
        {"map", Tables::Target(1, t.longName, -1, -1, ""), 1, other.longName},
        {"NPC", Tables::Target(2, t.quill, 150, 160, ""), 2, other.quill},
        {"monster", Tables::Target(3, t.crawlerCorvane, 1, 1, ""), 3, other.crawlerCorvane},
        {"route link: no entry record", Tables::Target(6, t.warp, 40, 41, ""), 6, nullptr},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> record = t.mgr.EncodeTarget(c.target);
        const NaviTarget got = other.mgr.DecodeTarget(record);
        EXPECT_EQ(got.kind, c.kind) << c.what;
        EXPECT_EQ(got.entry, c.entry) << c.what;
        // The cell and the text are not part of the record.
        EXPECT_EQ(std::make_pair(got.x, got.y), std::make_pair(-1, -1)) << c.what;
        EXPECT_TRUE(got.text.empty()) << c.what;
    }
    // A target without an entry has nothing to name and encodes to an empty record.
    EXPECT_TRUE(t.mgr.EncodeTarget(Tables::Target(2, nullptr, 0, 0, "")).empty());
    // An NPC record is 22 bytes and its texts.
    EXPECT_EQ(t.mgr.EncodeEntry(t.quill).size(), 22u + 14 + 10 + 7);
    // A link record is 32 bytes and its texts.
    const std::vector<uint8_t> link = t.mgr.EncodeLink(t.warp);
    // The numbers added to 32 are the lengths of the link's texts, 7 for each of the map names
    // "brindle" and "corvane".
    EXPECT_EQ(link.size(), 32u + 4 + 9 + 7 + 7);
    EXPECT_EQ(other.mgr.DecodeLink(link), other.warp);
}

TEST(NaviStateRecords, RecordsThatNameNothingDecodeToNothing) {
    Tables t;
    // Writes an entry record by hand: four 32-bit numbers, then three texts, each after its 16-bit
    // length. The cut drops bytes from the end without correcting the lengths.
    const auto entry = [](int32_t kind, int32_t x, int32_t y, const std::string& name, const std::string& map,
                          size_t cut = 0) {
        tal::ByteWriter w;
        w.I32(kind);
        w.I32(0);
        w.I32(x);
        w.I32(y);
        // The name also stands in for the second text. Quill Merchant is still found below
        // although its own record has a different text there, so decoding does not compare that
        // one.
        for (const std::string* text : {&name, &name, &map}) {
            w.U16(static_cast<uint16_t>(text->size()));
            w.Raw(*text);
        }
        std::vector<uint8_t> bytes = w.Bytes();
        bytes.resize(bytes.size() - cut);
        return bytes;
    };
    // These two records do resolve. The first five cases below each spoil one part of such a
    // record, so a null result can be put down to that part.
    EXPECT_EQ(t.mgr.DecodeEntry(entry(101, 150, 160, "Quill Merchant", "brindle")), t.quill);
    EXPECT_EQ(t.mgr.DecodeEntry(entry(300, 0, 0, "Moss Crawler", "corvane")), t.crawlerCorvane);
    struct Case {
        const char* what;
        std::vector<uint8_t> record;
    };
    const Case cases[] = {
        {"NPC of another name at the cell", entry(101, 150, 160, "Quill Trader", "brindle")},
        {"NPC at another cell", entry(101, 151, 160, "Quill Merchant", "brindle")},
        {"unknown map", entry(300, 0, 0, "Moss Crawler", "nowhere")},
        {"kind out of range", entry(250, 0, 0, "Moss Crawler", "corvane")},
        {"text running past the record", entry(300, 0, 0, "Moss Crawler", "corvane", 3)},
        {"three bytes", {1, 2, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.mgr.DecodeEntry(c.record), nullptr) << c.what;
        tal::ByteWriter target;
        // A target record is a 32-bit kind followed directly by the entry record, so a bad entry
        // must also give a target without an entry.
        target.I32(3);
        target.Raw(c.record.data(), c.record.size());
        EXPECT_EQ(t.mgr.DecodeTarget(target.Bytes()).entry, nullptr) << c.what;
    }
    // A link must match a table link in every part; a map name unknown gives none.
    CNavi_Link moved(200, 0, "gate", "east gate", 40, 41, t.brindle, t.corvane, 12, 14);
    // Only the last coordinate, 14 instead of 13, keeps this link from matching.
    EXPECT_EQ(t.mgr.DecodeLink(t.mgr.EncodeLink(&moved)), nullptr);
    // This map is not added to the manager, so its name cannot be found when the link is decoded.
    CNavi_Map ghost(9, "ghostfen", "Ghost Fen", 10, 10, 5001);
    CNavi_Link lost(200, 0, "gate", "east gate", 40, 41, &ghost, t.corvane, 12, 13);
    EXPECT_EQ(t.mgr.DecodeLink(t.mgr.EncodeLink(&lost)), nullptr);
    // Only the first number, 150 instead of 200, differs from a link that would match.
    CNavi_Link notALink(150, 0, "gate", "east gate", 40, 41, t.brindle, t.corvane, 12, 13);
    EXPECT_EQ(t.mgr.DecodeLink(t.mgr.EncodeLink(&notALink)), nullptr);
    // A map target naming an unknown map becomes a map cell without entry.
    tal::ByteWriter unknownMap;
    unknownMap.I32(1);
    // The map name follows the kind without a length and runs to the end of the record.
    unknownMap.Raw(std::string("nowhere"));
    const NaviTarget none = t.mgr.DecodeTarget(unknownMap.Bytes());
    EXPECT_EQ(none.kind, 0);
    EXPECT_EQ(none.entry, nullptr);
}

// Saves one manager's results and search kind, restores them into another, then checks that a
// damaged snapshot clears what the first restore had set.
TEST(NaviState, ManagerRoundTripAndRefusal) {
    Tables t;
    auto& r = t.mgr.MutableResults();
    r.push_back(Tables::Target(1, t.brindle, -1, -1, "brindle"));
    r.push_back(Tables::Target(3, t.crawlerCorvane, 1, 1, "Moss Crawler"));
    r.push_back(Tables::Target(2, nullptr, 1, 1, "gone"));  // no entry: not written
    t.mgr.SetSearchKind(3);
    const std::vector<uint8_t> bytes = t.mgr.SaveState();

    Tables other;
    // This old result must be gone after the restore, because the restored list replaces the
    // current one and is not added to it.
    other.mgr.MutableResults().push_back(Tables::Target(1, other.corvane, 0, 0, "old"));
    EXPECT_EQ(other.mgr.RestoreState(bytes), static_cast<int>(bytes.size()));
    ASSERT_EQ(other.mgr.GetResultCount(), 2);
    EXPECT_EQ(other.mgr.GetResultEntry(0).entry, other.brindle);
    EXPECT_EQ(other.mgr.GetResultEntry(1).entry, other.crawlerCorvane);
    EXPECT_EQ(other.mgr.GetSearchKind(), 3);
    EXPECT_EQ(other.mgr.GetWindowStateA(), -1);

    // A damaged snapshot restores nothing of itself.
    std::vector<uint8_t> damaged = bytes;
    // The cut has to fall inside a record. A snapshot that merely lacks its end record would be
    // accepted.
    damaged.resize(damaged.size() - 3);
    EXPECT_EQ(other.mgr.RestoreState(damaged), -1);
    // The two results and search kind 3 from the earlier restore are gone as well, so a refusal
    // resets this state and does not keep the previous one.
    EXPECT_EQ(other.mgr.GetResultCount(), 0);
    EXPECT_EQ(other.mgr.GetSearchKind(), 0);
}

// Route links are saved by content and looked up again on restore, so the restored route holds the
// second manager's own link and not a pointer from the first.
TEST(NaviState, TheRouteComesBackAsTheTablesOwnLinks) {
    Tables t;
    CNavi_Map ghost(9, "ghostfen", "Ghost Fen", 10, 10, 5001);
    // Its starting map is not in either manager's tables, so the link can be saved but not found
    // again.
    CNavi_Link lost(200, 0, "gate", "", 1, 1, &ghost, t.corvane, 2, 2);
    t.mgr.SetRouteLinks({t.warp, &lost});
    t.mgr.SetRouteOptions(CNaviMgr::kRouteFlorin | CNaviMgr::kRouteAirship);
    t.mgr.SetPassValue(2);
    t.mgr.SetRouteCost(321);
    const std::vector<uint8_t> bytes = t.mgr.SaveState();

    Tables other;
    // The full size is returned although one link is dropped: a link that cannot be found does not
    // make the snapshot invalid.
    ASSERT_EQ(other.mgr.RestoreState(bytes), static_cast<int>(bytes.size()));
    // A link the tables do not hold is dropped.
    EXPECT_EQ(other.mgr.RouteLinks(), (std::vector<CNavi_Link*>{other.warp}));
    EXPECT_EQ(other.mgr.GetRouteOptions(), CNaviMgr::kRouteFlorin | CNaviMgr::kRouteAirship);
    EXPECT_EQ(other.mgr.GetPassValue(), 2);
    EXPECT_EQ(other.mgr.GetRouteCost(), 321);

    // A refused snapshot leaves no route behind; the options are the player's and stay.
    EXPECT_EQ(other.mgr.RestoreState(std::vector<uint8_t>{0x41, 0x1F, 0, 0, 0, 0}), -1);
    // The six refused bytes are an empty end record, 0x1F41 being 8001, standing where 8000 must
    // come first. The route and its cost of 321 from the earlier restore are cleared.
    EXPECT_TRUE(other.mgr.RouteLinks().empty());
    EXPECT_EQ(other.mgr.GetRouteCost(), 0);
    EXPECT_EQ(other.mgr.GetRouteOptions(), CNaviMgr::kRouteFlorin | CNaviMgr::kRouteAirship);
}

// A map cell target is saved without its cell, so the goal position has to come from the path
// ends. An NPC goal has a cell of its own and does not need them.
TEST(NaviState, GuidingToAMapCellRestoresTheGoalFromThePathEnds) {
    Tables t;
    NaviSnapshotState s;
    s.guidanceState = 2;
    s.hidden = 1;
    // The 30, 40 given here does not reach the record; the same numbers in pathEnds are what the
    // goal is restored from.
    s.guided = t.mgr.EncodeTarget(Tables::Target(0, t.corvane, 30, 40, ""));
    s.selected = t.mgr.EncodeTarget(Tables::Target(6, t.warp, 40, 41, ""));
    s.hasPathEnds = true;
    // The last two numbers are the goal cell.
    s.pathEnds = {2, 3, 30, 40};
    s.stepIndex = 5;  // beyond the (empty) route
    const std::vector<uint8_t> bytes = tal::navi::WriteNaviSnapshot(s);
    ASSERT_EQ(t.mgr.RestoreState(bytes), static_cast<int>(bytes.size()));
    const NaviTarget guided = t.mgr.GetGuidedTarget();
    EXPECT_EQ(guided.entry, t.corvane);
    // The guided target itself keeps -1, -1; only the goal position receives 30, 40.
    EXPECT_EQ(std::make_pair(guided.x, guided.y), std::make_pair(-1, -1));
    EXPECT_EQ(t.mgr.GetGoalMap(), t.corvane);
    EXPECT_EQ(t.mgr.GetGoalPos(), std::make_pair(30, 40));
    // Step 5 does not exist in a route without links, so the index falls back to -1 and cannot
    // point past the end.
    EXPECT_EQ(t.mgr.GetRouteStepIndex(), -1);
    EXPECT_TRUE(t.mgr.IsHidden());
    // A route link as the selected target carries no entry: nothing to show.
    EXPECT_EQ(t.mgr.GetSelectedTarget().kind, 6);
    EXPECT_EQ(t.mgr.GetSelectedTarget().entry, nullptr);

    // An NPC goal takes the NPC's own cell.
    s.guided = t.mgr.EncodeTarget(Tables::Target(2, t.quill, 0, 0, ""));
    const std::vector<uint8_t> npc = tal::navi::WriteNaviSnapshot(s);
    ASSERT_GT(t.mgr.RestoreState(npc), 0);
    EXPECT_EQ(t.mgr.GetGoalMap(), t.brindle);
    // The snapshot still holds path ends of 30, 40, so 150, 160 shows that the NPC's table entry
    // takes precedence.
    EXPECT_EQ(t.mgr.GetGoalPos(), std::make_pair(150, 160));
}

}  // namespace state_test
