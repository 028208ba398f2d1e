// The result list: rows for the window, selection indices, the world map's
// questions, waypoints and the result blob of record 911.
#include "foundation/ByteWriter.h"
#include "foundation/Log.h"
#include "ui/windows/navigation/NaviResultsFixture.h"

#include <gtest/gtest.h>

namespace results_test {

using results_fixture::Tables;

// The texts of the rows' heads, in row order.
std::vector<std::string> HeadTexts(const CNaviMgr& mgr) {
    // A row holds indices into Results(), so the head's text is looked up through the row's first
    // index. No row may be empty, since front() would then be undefined.
    std::vector<std::string> texts;
    for (const std::vector<int>& row : mgr.ResultRows()) texts.push_back(mgr.Results()[row.front()].text);
    return texts;
}

TEST(NaviResults, SortGroupsAndPutsTheExactTextFirst) {
    Tables t;
    auto& r = t.mgr.MutableResults();
    r.push_back(Tables::Target(3, t.crawlerBrindle, 1, 1, "Moss Crawler"));
    r.push_back(Tables::Target(1, t.brindle, -1, -1, "brindle"));
    r.push_back(Tables::Target(2, t.quill, 150, 160, "Quill Merchant"));
    r.push_back(Tables::Target(3, t.crawlerCorvane, 2, 2, "Moss Crawler"));
    r.push_back(Tables::Target(1, t.corvane, -1, -1, "corvane"));
    // A monster that stands for its whole map joins that map's row.
    r.push_back(Tables::Target(3, t.crawlerBrindle, -1000, -1000, "zz whole map"));
    t.mgr.SetSearchKind(0);
    // No exact text: descending unsigned byte order ("zz" > lower case > upper case).
    t.mgr.SortAndGroupResults();
    EXPECT_EQ(HeadTexts(t.mgr), (std::vector<std::string>{"corvane", "brindle", "Quill Merchant", "Moss Crawler"}));
    // By its bytes the "zz" text would lead the list. It sits in brindle's row behind the map
    // instead, and does not pull that row ahead of corvane.
    ASSERT_EQ(t.mgr.ResultRows().size(), 4u);
    EXPECT_EQ(t.mgr.ResultRows()[1].size(), 2u);  // brindle and its whole-map monster
    EXPECT_EQ(t.mgr.ResultRows()[3].size(), 2u);  // one monster name on two maps
}

TEST(NaviResults, ASearchPutsTheRowOfItsExactTextFirst) {
    Tables t;
    t.mgr.AddMap(new CNavi_Map(3, "stonereach", "Stonereach", 50, 50, 5001));
    t.mgr.AddMap(new CNavi_Map(4, "stonereach_fields", "Stonereach Fields", 50, 50, 5001));
    EXPECT_FALSE(t.mgr.SetSearch("stonereach", 5, 1));
    ASSERT_TRUE(t.mgr.SetSearch("stonereach", 0, 1));
    // Descending order alone would put the longer name first.
    EXPECT_EQ(HeadTexts(t.mgr), (std::vector<std::string>{"stonereach", "stonereach_fields"}));
    EXPECT_EQ(t.mgr.GetSearchText(), "stonereach");
    // A text without words leaves the list as it was.
    ASSERT_TRUE(t.mgr.SetSearch("   ", 0, 1));
    EXPECT_EQ(t.mgr.GetResultCount(), 2);
}

TEST(NaviResults, SelectingAResultMakesItTheSelectedTarget) {
    Tables t;
    auto& r = t.mgr.MutableResults();
    r.push_back(Tables::Target(0, t.corvane, 5, 6, " pond"));
    r.push_back(Tables::Target(2, nullptr, 1, 1, "gone"));
    // Flat rows give each result a row of its own: row 0 is the cell on corvane, row 1 the result
    // with the null entry, and row 7 is past the end.
    t.mgr.BuildFlatRows();
    t.mgr.SetSelectedRow(0);
    t.mgr.SetSelectedItem(0);
    t.mgr.SelectResult();
    NaviTarget selected = t.mgr.GetSelectedTarget();
    EXPECT_EQ(selected.entry, t.corvane);
    EXPECT_EQ(std::make_pair(selected.x, selected.y), std::make_pair(5, 6));
    EXPECT_EQ(selected.text, " pond");
    // A result without entry changes nothing.
    t.mgr.SetSelectedRow(1);
    // Both refusals return false, but only this one keeps the earlier target; an invalid row
    // clears it.
    EXPECT_FALSE(t.mgr.SelectResult());
    EXPECT_EQ(t.mgr.GetSelectedTarget().entry, t.corvane);
    // No valid selection clears the selected target.
    t.mgr.SetSelectedRow(7);
    EXPECT_FALSE(t.mgr.SelectResult());
    EXPECT_EQ(t.mgr.GetSelectedTarget().entry, nullptr);
    EXPECT_TRUE(t.mgr.InfoLines().empty());
}

TEST(NaviResults, RowsFollowTheSearchKind) {
    struct Case {
        int kind;
        std::vector<std::string> heads;
    };
    const Case cases[] = {
        {0, {"brindle", "Quill Merchant", "Moss Crawler", " cell"}},
        {1, {"brindle"}},
        {2, {"Quill Merchant"}},
        {3, {"Moss Crawler"}},
    };
    for (const Case& c : cases) {
        Tables t;
        auto& r = t.mgr.MutableResults();
        r.push_back(Tables::Target(1, t.brindle, -1, -1, "brindle"));
        r.push_back(Tables::Target(2, t.quill, 150, 160, "Quill Merchant"));
        r.push_back(Tables::Target(3, t.crawlerBrindle, 1, 1, "Moss Crawler"));
        r.push_back(Tables::Target(0, t.corvane, 5, 5, " cell"));
        t.mgr.SetSearchKind(c.kind);
        // The return value counts the results, not the rows: it stays 4 for kind 1, where one row
        // is built. The cell result has a map as its entry but kind 0, so a search for maps leaves
        // it out.
        EXPECT_EQ(t.mgr.BuildResultRows(), 4);
        EXPECT_EQ(HeadTexts(t.mgr), c.heads) << "kind " << c.kind;
    }
}

TEST(NaviResults, FlatRowsAndSelectionIndices) {
    Tables t;
    auto& r = t.mgr.MutableResults();
    r.push_back(Tables::Target(3, t.crawlerBrindle, 1, 1, "a"));
    r.push_back(Tables::Target(3, t.crawlerCorvane, 1, 1, "b"));
    EXPECT_EQ(t.mgr.BuildFlatRows(), 2);
    EXPECT_EQ(t.mgr.ResultRows(), (std::vector<std::vector<int>>{{0}, {1}}));
    struct Case {
        int row, item, index;
    };
    // Row 0 holds a single index, so item 1 is past its end, just as row 2 is past the two rows.
    for (const Case& c : {Case{1, 0, 1}, Case{0, 1, -1}, Case{2, 0, -1}, Case{-1, 0, -1}, Case{0, -1, -1}}) {
        t.mgr.SetSelectedRow(c.row);
        t.mgr.SetSelectedItem(c.item);
        EXPECT_EQ(t.mgr.SelectedResultIndex(), c.index) << c.row << "," << c.item;
    }
    t.mgr.ClearRows();
    EXPECT_TRUE(t.mgr.ResultRows().empty());
}

TEST(NaviResults, MapNamesAndCountsForTheWorldMap) {
    Tables t;
    auto& r = t.mgr.MutableResults();
    r.push_back(Tables::Target(0, t.corvane, 5, 5, ""));
    r.push_back(Tables::Target(2, t.quill, 150, 160, ""));
    r.push_back(Tables::Target(3, t.crawlerCorvane, 1, 1, ""));
    r.push_back(Tables::Target(6, t.warp, 40, 41, ""));
    r.push_back(Tables::Target(3, nullptr, 1, 1, ""));
    struct Case {
        int index;
        std::string map;
        int count;
    };
    // A monster's count comes from the upper 16 bits of its second constructor argument: (9 << 16)
    // | 1201 gives 9. An NPC gives 10000, a cell or a link 0. The link belongs to the map it
    // starts from, brindle, not to its destination.
    const Case cases[] = {{0, "corvane", 0}, {1, "brindle", 10000}, {2, "corvane", 9},
                          {3, "brindle", 0}, {4, "", 0},            {5, "", 0}, {-1, "", 0}};
    for (const Case& c : cases) {
        // No case expects -5, so the check also shows that the count is written when no map is
        // found.
        int count = -5;
        EXPECT_EQ(t.mgr.GetResultMapName(c.index, count), c.map) << c.index;
        EXPECT_EQ(count, c.count) << c.index;
    }
    EXPECT_EQ(t.mgr.GetResultEntry(9).kind, -1);
    EXPECT_EQ(t.mgr.GetResultEntry(2).entry, t.crawlerCorvane);
}

TEST(NaviResults, WaypointsFromTexts) {
    struct Case {
        std::vector<std::string> texts;
        bool added;
        int x, y;
        std::string text;
    };
    // The texts are the map name, x/y and then free words, each kept with a space before it. The
    // bound on y is 500 whatever the map's size: 0/500 is taken although brindle is 300 by 300,
    // while 120/501 is refused.
    const Case cases[] = {
        {{"brindle", "120/300", "left", "gate"}, true, 120, 300, " left gate"},
        {{"brindle", "0/500"}, true, 0, 500, ""},
        {{"brindle", "120/501"}, false, 0, 0, ""},
        {{"brindle", "-1/20"}, false, 0, 0, ""},
        {{"brindle", "150"}, false, 0, 0, ""},
        {{"brindle", "/20"}, false, 0, 0, ""},
        {{"brindle", "20/"}, false, 0, 0, ""},
        {{"brindle", "99999999999999999999/1"}, false, 0, 0, ""},
        {{"brindle", "7x/8\r"}, true, 7, 8, ""},  // leading digits, like atoi
        {{"Brindle", "1/1"}, false, 0, 0, ""},
        {{"brindle"}, false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        Tables t;
        EXPECT_EQ(t.mgr.AddWaypoint(c.texts), c.added) << c.texts[0] << " " << (c.texts.size() > 1 ? c.texts[1] : "");
        if (!c.added) {
            EXPECT_EQ(t.mgr.GetResultCount(), 0);
            continue;
        }
        const NaviTarget got = t.mgr.GetResultEntry(0);
        EXPECT_EQ(got.kind, 0);
        EXPECT_EQ(got.entry, t.brindle);
        EXPECT_EQ(got.x, c.x);
        EXPECT_EQ(got.y, c.y);
        EXPECT_EQ(got.text, c.text);
    }
}

TEST(NaviResultBlob, RoundTripsMapResultsOnly) {
    Tables t;
    auto& r = t.mgr.MutableResults();
    r.push_back(Tables::Target(0, t.brindle, 120, 300, " left gate"));
    r.push_back(Tables::Target(2, t.quill, 150, 160, "Quill Merchant"));  // not a map: not carried
    r.push_back(Tables::Target(1, t.corvane, -1, -1, ""));
    r.push_back(Tables::Target(0, t.longName, 3, 4, ""));  // 20 bytes: fills the field
    // The manager's tables do not hold this map. Only the result points at it, so it must outlive
    // the call to SerializeResults.
    CNavi_Map tooLong(7, "lowmarsh_sunken_hall_far", "Far Hall", 10, 10, 5001);
    r.push_back(Tables::Target(0, &tooLong, 3, 4, "cut"));  // 24 bytes: not carried
    // A record takes 36 bytes before its text: kind 4, name 20, x 4, y 4 and text length 4. Three
    // of the five results are carried, and " left gate" is their only text with 10 bytes, so the
    // blob has 122 bytes with its count.
    const std::vector<uint8_t> blob = t.mgr.SerializeResults();
    // The count is that of the records in the body.
    ASSERT_EQ(blob.size(), 4u + 36 + 10 + 36 + 36);
    EXPECT_EQ(blob[0], 3);

    // The blob carries map names, not pointers, so a second set of tables must resolve them to its
    // own maps. "old" goes in first to show that a restore replaces the list.
    Tables other;
    other.mgr.MutableResults().push_back(Tables::Target(1, other.brindle, 0, 0, "old"));
    ASSERT_TRUE(other.mgr.RestoreResults(blob));
    ASSERT_EQ(other.mgr.GetResultCount(), 3);
    const NaviTarget a = other.mgr.GetResultEntry(0);
    EXPECT_EQ(a.kind, 0);
    EXPECT_EQ(a.entry, other.brindle);
    EXPECT_EQ(std::make_pair(a.x, a.y), std::make_pair(120, 300));
    EXPECT_EQ(a.text, " left gate");
    EXPECT_EQ(other.mgr.GetResultEntry(1).entry, other.corvane);
    EXPECT_EQ(other.mgr.GetResultEntry(2).entry, other.longName);

    EXPECT_TRUE(Tables().mgr.SerializeResults().empty());
    EXPECT_FALSE(other.mgr.RestoreResults({}));
    EXPECT_EQ(other.mgr.GetResultCount(), 3);
}

// One blob record, its parts given apart so that a case can break one.
std::vector<uint8_t> BlobRecord(int32_t kind, const std::string& name, size_t nameField, int32_t n,
                                const std::string& text) {
    // The length n is not taken from the text, so a case can state one that disagrees with the
    // bytes that follow.
    tal::ByteWriter w;
    w.I32(kind);
    std::string field = name;
    field.resize(nameField, '\0');
    w.Raw(field);
    w.I32(7);
    w.I32(8);
    w.I32(n);
    w.Raw(text);
    return w.Bytes();
}

std::vector<uint8_t> Blob(int32_t count, std::vector<std::vector<uint8_t>> records) {
    // The count is written as given, which lets a case claim 0x7FFFFFFF records and supply one.
    tal::ByteWriter w;
    w.I32(count);
    for (const auto& rec : records) w.Raw(rec.data(), rec.size());
    return w.Bytes();
}

TEST(NaviResultBlob, HostileBlobsRestoreNothing) {
    const auto good = BlobRecord(0, "brindle", 20, 3, "abc");
    auto truncated = Blob(2, {good, good});
    // A good record has 36 + 3 bytes. Without the last two bytes the second record still has its
    // length of 3, but one byte of text.
    truncated.resize(truncated.size() - 2);
    struct Case {
        const char* what;
        std::vector<uint8_t> blob;
        bool ok;
        int count;
    };
    // With 24 name bytes, a reader that takes 20 finds "_far" as x, 7 as y and 8 as the text
    // length, with four bytes left. A malformed blob fails as a whole; a well-formed record with
    // an unknown map or another kind is dropped and the restore still succeeds.
    const Case cases[] = {
        {"valid", Blob(2, {good, BlobRecord(1, "corvane", 20, 0, "")}), true, 2},
        {"truncated mid-record", truncated, false, 0},
        {"text length beyond the data", Blob(1, {BlobRecord(0, "brindle", 20, 4, "abc")}), false, 0},
        {"negative text length", Blob(1, {BlobRecord(0, "brindle", 20, -1, "")}), false, 0},
        {"huge count", Blob(0x7FFFFFFF, {good}), false, 0},
        {"negative count", Blob(-1, {good}), false, 0},
        {"three bytes", {1, 0, 0}, false, 0},
        // A name filling its 20 bytes ends there: the next field is not part of it.
        {"name of 20 bytes", Blob(1, {BlobRecord(0, "lowmarsh_sunken_hall", 20, 0, "")}), true, 1},
        // 24 name bytes shift every later field: the text length then runs past the data.
        {"name of 24 bytes", Blob(1, {BlobRecord(0, "lowmarsh_sunken_hall_far", 24, 0, "")}), false, 0},
        {"unknown map skipped", Blob(1, {BlobRecord(0, "nowhere", 20, 0, "")}), true, 0},
        {"not a map kind skipped", Blob(1, {BlobRecord(2, "brindle", 20, 0, "")}), true, 0},
    };
    for (const Case& c : cases) {
        Tables t;
        // This one result tells the outcomes apart: a failed restore leaves it, a successful one
        // removes it even when the sole record is skipped.
        t.mgr.MutableResults().push_back(Tables::Target(1, t.corvane, 0, 0, "kept"));
        EXPECT_EQ(t.mgr.RestoreResults(c.blob), c.ok) << c.what;
        EXPECT_EQ(t.mgr.GetResultCount(), c.ok ? c.count : 1) << c.what;
        if (!c.ok) {
            EXPECT_EQ(t.mgr.GetResultEntry(0).text, "kept") << c.what;
        }
    }
}

TEST(NaviResultBlob, TooLongForTheRecordIsNotRecorded) {
    Tables t;
    const std::string text(1000, 'w');
    // A record takes 36 + 1000 bytes, so 63 of them make 4 + 63 * 1036 = 65272 bytes, within
    // 65529. The 64th brings the blob to 66308.
    for (int i = 0; i < 63; ++i) t.mgr.MutableResults().push_back(Tables::Target(0, t.brindle, i, i, text));
    EXPECT_LE(t.mgr.ResultsRecordBlob().size(), 65529u);
    EXPECT_FALSE(t.mgr.ResultsRecordBlob().empty());
    for (int i = 0; i < 1; ++i) t.mgr.MutableResults().push_back(Tables::Target(0, t.brindle, i, i, text));
    EXPECT_GT(t.mgr.SerializeResults().size(), 65529u);
    // Static, so that the lambda can reach the lines without a capture.
    static std::vector<std::string> lines;
    tal::SetLogSink([](const std::string& line) { lines.push_back(line); });
    EXPECT_TRUE(t.mgr.ResultsRecordBlob().empty());
    EXPECT_TRUE(t.mgr.ResultsRecordBlob().empty());
    tal::SetLogSink(nullptr);
    EXPECT_EQ(lines.size(), 1u) << "logged once";
}

}  // namespace results_test
