// Every packet id the client handles is sent by the practice server in a
// scenario a player can start, or the server's table says why it cannot be:
// the client's handler table against the server's table of sent ids.
#include "PracticeScenarioWords.h"
#include "PracticeSentIds.h"
#include "mode/game/packets/PacketTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace practice_coverage_test {

using tal::practice::SentIdRow;
using tal::practice::SentIdTable;

// Handled ids no scenario sends yet and the table does not explain. This
// list only shrinks: an id leaves it when a scenario sends it.
const std::set<uint16_t> kBacklog = {
};

std::string Hex(uint16_t id) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", id);
    return text;
}

TEST(PracticeCoverage, EveryHandledIdIsSentOrExplained) {
    std::set<uint16_t> inTable;
    for (const SentIdRow& row : SentIdTable()) {
        EXPECT_TRUE(inTable.insert(row.id).second) << Hex(row.id) << " is in the table twice";
        EXPECT_GT(std::string(row.how).size(), 3u) << Hex(row.id) << " says neither how nor why";
    }
    const std::vector<uint16_t> handled = tal::packets::GameModePacketTable().Ids();
    for (uint16_t id : handled) {
        const bool listed = inTable.count(id) != 0;
        const bool waiting = kBacklog.count(id) != 0;
        EXPECT_TRUE(listed || waiting) << Hex(id) << " is handled, but no scenario sends it and nothing says why";
        EXPECT_FALSE(listed && waiting) << Hex(id) << " is in the table: take it off the backlog";
    }
    for (uint16_t id : kBacklog)
        EXPECT_TRUE(std::binary_search(handled.begin(), handled.end(), id)) << Hex(id) << " is not handled any more";
    std::printf("handled %zu, in the server's table %zu, backlog %zu\n", handled.size(), inTable.size(), kBacklog.size());
}

TEST(PracticeCoverage, EveryScenarioWordIsOneWord) {
    std::set<std::string> words;
    for (const tal::practice::ScenarioWord& word : tal::practice::ScenarioWords()) {
        const std::string text = word.word;
        EXPECT_EQ(text.rfind('!', 0), 0u) << text;
        EXPECT_EQ(text.find(' '), std::string::npos) << text;
        EXPECT_TRUE(words.insert(text).second) << text << " twice";
        std::string argument;
        EXPECT_EQ(tal::practice::FindScenarioWord(text + " 2", argument), &word);
        EXPECT_EQ(argument, "2");
    }
    std::string argument;
    EXPECT_EQ(tal::practice::FindScenarioWord("!restful", argument), nullptr);
    EXPECT_EQ(tal::practice::FindScenarioWord("rest", argument), nullptr);
}

// The log of sent ids walks a reply of several packets by their lengths and
// stops at what it cannot frame, without reading past the bytes.
TEST(PracticeCoverage, TheSentLogFramesRepliesOfSeveralPackets) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<uint16_t> seen, unseen;
    };
    const std::vector<Case> cases = {
        {"empty", {}, {}, {0x0000}},
        {"one byte", {0x9D}, {}, {0x009D, 0x0A9D}},
        {"fixed then fixed", {0x9D, 0x0A, 1, 0, 0xA7, 0x0A, 3, 0}, {0x0A9D, 0x0AA7}, {}},
        {"variable then fixed", {0xBE, 0x0A, 8, 0, 1, 0, 0, 0, 0x9D, 0x0A, 1, 0}, {0x0ABE, 0x0A9D}, {}},
        {"variable cut at its length", {0xBE, 0x0A}, {0x0ABE}, {}},
        {"length 0 stops", {0xBE, 0x0A, 0, 0, 0x9D, 0x0A, 1, 0}, {0x0ABE}, {0x0A9D}},
        {"unknown id stops", {0xFF, 0xFF, 0x9D, 0x0A, 1, 0}, {0xFFFF}, {0x0A9D}},
    };
    for (const Case& c : cases) {
        tal::practice::SentIdLog log;
        log.Note(c.bytes);
        for (uint16_t id : c.seen) EXPECT_TRUE(log.Has(id)) << c.name << " " << Hex(id);
        for (uint16_t id : c.unseen) EXPECT_FALSE(log.Has(id)) << c.name << " " << Hex(id);
    }
}

}  // namespace practice_coverage_test
