// The practice server's booking board: registration once per player, the
// search five a page with the more byte, the filters, the withdrawal and the
// job change, and requests of the wrong length left unanswered.
#include "PracticeBooking.h"

#include "foundation/ByteWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tal::practice::PracticeBooking;
using Bytes = std::vector<uint8_t>;

// Talks to the booking board in raw packets: small helpers build the requests and unpack the
// search answers, and the tests compare ids, result codes and who each answer is meant for. The
// board keeps its advertisements between calls, so each step depends on those before it, and ids
// count up from 1 in order of registration. A registration always carries at least six jobs, with
// unused places filled by -1, because the board does not answer a request of the wrong length.
Bytes PracticeRegister(int16_t level, uint16_t map, std::initializer_list<int16_t> jobs) {
    tal::ByteWriter w;
    w.U16(PracticeBooking::kRegister);
    w.I16(level);
    w.U16(map);
    for (int16_t job : jobs) w.I16(job);
    for (size_t n = jobs.size(); n < 6; ++n) w.I16(-1);
    return w.Bytes();
}

// Level 0, map 0 and job -1 leave their filters open. `start` continues a search: with seven
// advertisements, 0 finds ids 1 to 5 and 5 finds 6 and 7.
Bytes PracticeSearch(int16_t level, int16_t map, int16_t job, int32_t start) {
    tal::ByteWriter w;
    w.U16(PracticeBooking::kSearch);
    w.I16(level);
    w.I16(map);
    w.I16(job);
    w.I32(start);
    w.I16(10);
    return w.Bytes();
}

// The ids of a search answer's advertisements and its more byte.
std::pair<std::vector<int32_t>, int> PracticeFound(const Bytes& answer) {
    std::vector<int32_t> ids;
    // The advertisements begin at byte 5, after the more byte at 4, and take 48 bytes each,
    // starting with the id, low byte first. A full page of five ends at 5 + 5 * 48 = 245; a
    // cut-off last entry would be skipped.
    for (size_t at = 5; at + 48 <= answer.size(); at += 48)
        ids.push_back(static_cast<int32_t>(answer[at] | answer[at + 1] << 8 | answer[at + 2] << 16 | answer[at + 3] << 24));
    return {ids, answer[4]};
}

TEST(PracticeBookingTest, RegisterSearchPageWithdrawAndChange) {
    PracticeBooking board;
    // The levels run from 10 to 70 in tens, all on map 0x0100 with job 11; the filter checks below
    // rely on these values.
    for (uint32_t account = 1; account <= 7; ++account) {
        const auto answers = board.Handle(account, "player" + std::to_string(account),
                                          PracticeRegister(static_cast<int16_t>(10 * account), 0x0100, {11}), 1000);
        ASSERT_EQ(answers.size(), 2u);
        EXPECT_EQ(answers[0].to, PracticeBooking::To::kSelf);
        EXPECT_EQ(answers[0].bytes, (Bytes{0x03, 0x08, 0, 0}));
        EXPECT_EQ(answers[1].to, PracticeBooking::To::kOthers);
        // The others receive a two-byte packet id and one 48-byte advertisement, 50 bytes in all.
        EXPECT_EQ(answers[1].bytes.size(), 50u);
    }
    // The refusal carries result 1 and comes alone, so the other players are told nothing.
    const auto again = board.Handle(1, "player1", PracticeRegister(10, 0x0100, {11}), 1000);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].bytes, (Bytes{0x03, 0x08, 1, 0})) << "one advertisement per player";

    // Five of the seven fit on the page, so the more byte is 1; the next page holds the last two
    // and its more byte is 0.
    auto first = PracticeFound(board.Handle(9, "seeker", PracticeSearch(0, 0, -1, 0), 0)[0].bytes);
    EXPECT_EQ(first.first, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(first.second, 1);
    auto second = PracticeFound(board.Handle(9, "seeker", PracticeSearch(0, 0, -1, 5), 0)[0].bytes);
    EXPECT_EQ(second.first, (std::vector<int32_t>{6, 7}));
    EXPECT_EQ(second.second, 0);
    // Players 3 and 4 have levels 30 and 40; player 5, at 50, is already outside the range.
    EXPECT_EQ(PracticeFound(board.Handle(9, "seeker", PracticeSearch(30, 0, -1, 0), 0)[0].bytes).first,
              (std::vector<int32_t>{3, 4}))
        << "levels 30 to 45";
    // Nobody registered on map 0x0101 or with job 12, so each filter alone empties the answer.
    EXPECT_TRUE(PracticeFound(board.Handle(9, "seeker", PracticeSearch(0, 0x0101, -1, 0), 0)[0].bytes).first.empty());
    EXPECT_TRUE(PracticeFound(board.Handle(9, "seeker", PracticeSearch(0, 0, 12, 0), 0)[0].bytes).first.empty());

    tal::ByteWriter update;
    update.U16(PracticeBooking::kJobUpdate);
    for (int16_t job : {11, -1, -1, -1, -1, -1}) update.I16(job);
    const auto changed = board.Handle(2, "player2", update.Bytes(), 0);
    ASSERT_EQ(changed.size(), 1u);
    // Unlike a registration, which is split into an answer for the player and one for the others,
    // a job change is a single packet for everyone.
    EXPECT_EQ(changed[0].to, PracticeBooking::To::kAll);
    EXPECT_EQ(changed[0].bytes.size(), 18u);

    const auto withdrawn = board.Handle(2, "player2", Bytes{0x06, 0x08}, 0);
    ASSERT_EQ(withdrawn.size(), 2u);
    EXPECT_EQ(withdrawn[0].bytes, (Bytes{0x07, 0x08, 0, 0}));
    // The second packet names the withdrawn advertisement, id 2, as four bytes with the low one
    // first.
    EXPECT_EQ(withdrawn[1].bytes, (Bytes{0x0B, 0x08, 2, 0, 0, 0}));
    EXPECT_EQ(board.AdvertCount(), 6u);
    // With nothing left to withdraw, the same request now gets result 1.
    EXPECT_EQ(board.Handle(2, "player2", Bytes{0x06, 0x08}, 0)[0].bytes, (Bytes{0x07, 0x08, 1, 0}));

    // Three wrong lengths: a registration one byte short, a withdrawal one byte too long and a
    // search with nothing but its id. Each gets an empty list, not a refusal.
    Bytes cut = PracticeRegister(10, 0, {5});
    cut.pop_back();
    EXPECT_TRUE(board.Handle(20, "short", cut, 0).empty());
    EXPECT_TRUE(board.Handle(20, "short", Bytes{0x06, 0x08, 0}, 0).empty());
    EXPECT_TRUE(board.Handle(20, "short", Bytes{0x04, 0x08}, 0).empty());
}

// A lone player finds the neighbours' advertisements a page at a time, and
// one more neighbour advertises after the first search, once.
TEST(PracticeBookingTest, NeighboursAdvertiseForALonePlayer) {
    PracticeBooking board;
    board.AddNeighbours(100000);
    board.AddNeighbours(100000);
    EXPECT_EQ(board.AdvertCount(), 7u) << "a second call adds nothing";

    // The page was filled before the late neighbour came: it shows 1 to 5 with more to follow, and
    // advertisement 8 arrives as a separate packet.
    const auto first = board.Handle(2000001, "seeker", PracticeSearch(0, 0, -1, 0), 100000);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(PracticeFound(first[0].bytes), (std::pair<std::vector<int32_t>, int>{{1, 2, 3, 4, 5}, 1}));
    // Sent to all, so that the searching player hears of the new advertisement too.
    EXPECT_EQ(first[1].to, PracticeBooking::To::kAll);
    ASSERT_EQ(first[1].bytes.size(), 50u);
    EXPECT_EQ(first[1].bytes[0] | first[1].bytes[1] << 8, PracticeBooking::kAdded);
    EXPECT_EQ(first[1].bytes[2], 8) << "the late neighbour's id";
    EXPECT_EQ(board.AdvertCount(), 8u);

    const auto second = board.Handle(2000001, "seeker", PracticeSearch(0, 0, -1, 5), 100000);
    ASSERT_EQ(second.size(), 1u) << "the late neighbour comes once";
    // The late neighbour now counts as an ordinary advertisement, so the second page holds 6, 7
    // and 8 and nothing is left over.
    EXPECT_EQ(PracticeFound(second[0].bytes), (std::pair<std::vector<int32_t>, int>{{6, 7, 8}, 0}));

    // Players advertise beside them; the neighbours own no advertisement of theirs.
    const auto own = board.Handle(2000001, "seeker", PracticeRegister(20, 0x0100, {1}), 100000);
    // Two answers with result 0 mean the registration was accepted, so none of the eight
    // advertisements on the board counted as this player's own.
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0].bytes, (Bytes{0x03, 0x08, 0, 0}));
}

}  // namespace
