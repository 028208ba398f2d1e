// docs/protocol.md keeps an index of every packet the map server's
// connection handles. Its rows are checked against the code: the handler
// table's ids, the length the length table frames each at, and the topic
// file whose Add registered it. A failure names the ids and prints the rows
// to mend or paste.
#include "mode/game/packets/PacketTable.h"
#include "network/CPacketLengthTable.h"
#include "support/DocumentSection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace protocol_document_test {

// The heading of the index; its rows run to the next heading.
constexpr const char* kIndexHeading = "## Index: every packet the client handles on the map";
// The game mode answers these itself, outside the handler table.
constexpr const char* kGameModeFile = "CGameModePackets.cpp";

// The cells of one row behind its id, kept as text because they are compared as text. line is the
// row's place in the document and serves only the messages.
struct IndexRow {
    std::string length, direction, file, what;
    int line = 0;
};

// Four upper-case digits, the spelling the index has to use. The text takes seven characters with
// its terminator, so eight are enough.
std::string Hex(uint16_t id) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", id);
    return text;
}

// Cuts at the last slash of either kind, so paths from different compilers give the same name. A
// null path gives an empty string, which then matches no file in a row.
std::string Basename(const char* path) {
    const std::string whole = path ? path : "";
    const size_t slash = whole.find_last_of("/\\");
    return slash == std::string::npos ? whole : whole.substr(slash + 1);
}

// What the length column says of an id: its fixed length, or "var, min N".
std::string LengthRule(uint16_t id) {
    // A negative length marks a packet that carries its own size, so its minimum is given instead.
    // A fixed length of 8 reads "8"; a variable one with minimum 8 reads "var, min 8".
    const auto& entries = PacketLengthTable().Entries();
    const auto entry = entries.find(id);
    if (entry == entries.end()) return "not framed";
    if (entry->second.length < 0) return "var, min " + std::to_string(entry->second.minimum);
    return std::to_string(entry->second.length);
}

// Reads the rows into a map by id and adds what is wrong to problems instead of stopping, so one
// run reports the faults of the whole index. A damaged row may be left out of the map and then
// also shows up as missing.
std::map<uint16_t, IndexRow> ReadIndex(std::vector<std::string>& problems) {
    std::map<uint16_t, IndexRow> rows;
    std::vector<tal::test::DocumentLine> lines;
    if (!tal::test::ReadDocumentSection("docs/protocol.md", kIndexHeading, lines)) {
        problems.push_back(std::string("docs/protocol.md cannot be read or has no \"") + kIndexHeading + "\"");
        return rows;
    }
    // Below any id, so that even 0x0000 could stand first.
    int previous = -1;
    for (const tal::test::DocumentLine& line : lines) {
        // Skips the table's heading, its rule and any prose. A row must begin exactly like this to
        // count.
        if (line.text.rfind("| 0x", 0) != 0) continue;
        const std::string at = "line " + std::to_string(line.number);
        const std::vector<std::string> cells = tal::test::TableCells(line.text);
        if (cells.size() != 5) {
            problems.push_back(at + ": five cells expected: " + line.text);
            continue;
        }
        const int id = static_cast<int>(std::stoul(cells[0], nullptr, 16));
        // stoul also takes lower case and fewer digits, so "0x9f8" is still filed as 0x09F8 but
        // reported here. An id above 0xFFFF loses its upper digits in the cast and is caught by
        // the same comparison.
        if (Hex(static_cast<uint16_t>(id)) != cells[0]) problems.push_back(at + ": write ids as 0xNNNN: " + cells[0]);
        if (id <= previous) problems.push_back(at + ": " + cells[0] + " out of order");
        // Moved on even after a row out of order, so a single stray is reported once: in 1, 9, 3,
        // 4 only the 3 is named.
        previous = id;
        // emplace keeps the first row of an id and reports the second. Such a repeat is also out
        // of order, so it adds two problems.
        if (!rows.emplace(static_cast<uint16_t>(id), IndexRow{cells[1], cells[2], cells[3], cells[4], line.number})
                 .second)
            problems.push_back(at + ": " + cells[0] + " has two rows");
    }
    if (rows.empty()) problems.push_back(std::string("no rows under \"") + kIndexHeading + "\"");
    return rows;
}

// Compares in both directions: first the handled ids against the rows, then the rows against the
// handled ids. Differences are gathered and reported together at the end.
TEST(ProtocolDocument, EveryHandledIdHasItsRowWithLengthAndFile) {
    std::vector<std::string> problems;
    const std::map<uint16_t, IndexRow> rows = ReadIndex(problems);
    const tal::packets::PacketTable& table = tal::packets::GameModePacketTable();
    const std::vector<uint16_t> handled = table.Ids();
    const std::set<uint16_t> handledSet(handled.begin(), handled.end());

    std::string missing, toPaste;
    for (const uint16_t id : handled) {
        const std::string file = Basename(table.AddedIn(id));
        const auto row = rows.find(id);
        if (row == rows.end()) {
            missing += " " + Hex(id);
            // The last cell is left as three dots. That is shorter than the four characters
            // demanded below, so a pasted row keeps failing until someone describes the packet.
            toPaste += "| " + Hex(id) + " | " + LengthRule(id) + " | S->C | " + file + " | ... |\n";
            continue;
        }
        if (row->second.file != file)
            problems.push_back(Hex(id) + ": handled in " + file + ", not " + row->second.file);
        if (row->second.length != LengthRule(id))
            problems.push_back(Hex(id) + ": the length table says \"" + LengthRule(id) + "\", not \"" +
                               row->second.length + "\"");
    }
    for (const auto& [id, row] : rows) {
        if (row.direction != "S->C") problems.push_back(Hex(id) + ": the client handles what the server sends: S->C");
        if (row.what.size() < 4) problems.push_back(Hex(id) + ": says nothing of what it is");
        // Rows of handled ids had their file and length checked in the first loop.
        if (handledSet.count(id) != 0) continue;
        // An id without a handler may be listed only under the file of the game mode itself, and
        // its length must still agree with the length table.
        if (row.file != kGameModeFile)
            problems.push_back(Hex(id) + " (line " + std::to_string(row.line) + "): no handler of the table takes it");
        else if (row.length != LengthRule(id))
            problems.push_back(Hex(id) + ": the length table says \"" + LengthRule(id) + "\"");
    }
    EXPECT_TRUE(missing.empty()) << "handled, but not in docs/protocol.md's index:" << missing << "\nrows to fill in:\n"
                                 << toPaste;
    // ADD_FAILURE does not end the test, so each problem appears as a failure of its own.
    for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

}  // namespace protocol_document_test
