// Statuses starting and ending: the actor's message, the player's active
// statuses with their clocks, the chat line with its colour and kind, the
// few statuses that act on the player, and damaged packets.
#include "StatusTestSupport.h"
#include "mode/game/packets/StatusChangeTable.h"
#include "ui/windows/guild_party_mail/mail/CTadexSystemMgr.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using tal::test::ActorCall;
using tal::test::ChatLineSeen;
using tal::test::ChatRecorder;
using Record = std::tuple<int, int, int, int, int>;

// Colours are compared with the second argument of chat message 37, so they hold exactly what the
// packet code passes, with no conversion. Row 1013 expects the two exchanged: its start prints in
// kEnd and its end in kStart.
constexpr uint32_t kStart = 0x00FFFF00;
constexpr uint32_t kEnd = 0x000000FF;

class StatusChangeTest : public tal::test::StatusTest {};

// Each row sends its steps in order and then looks at three results. The records show only the
// state after the last step, while the chat lines and actor messages pile up over the steps. A
// start followed by an end therefore leaves no record but two lines and two messages.
TEST_F(StatusChangeTest, StatusRows) {
    struct Step {
        uint32_t gid;
        int16_t status;
        uint8_t state;
        // Both are milliseconds. The end time is the clock plus remaining, so 5000 left at kNow
        // 700000 gives 705000. A remaining of 9999 is the exception: it means no end and is stored
        // as end time 999999, not as 709999.
        uint32_t total, remaining;
        int32_t v1, v2;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        // The third element is 0 in most rows, even where the packet carried a value. Only 895,
        // which stores value 1 as it came, and 363, which stores it masked, keep something there.
        std::vector<Record> records;
        std::vector<ChatLineSeen> lines;
        // The expected messages carry the status, the state and value 1, with 0 in the last place
        // even when value 2 was set, as in the row for 636 with value 2 = 3. Other actors do
        // receive value 2, see OtherActorsAreToldTheReplacedStatus.
        std::vector<ActorCall> playerStatusMsgs;
    };
    // Worked numbers for the less obvious rows: status 64 with value 5 is recorded as 897 + 5 =
    // 902. Status 363 with value 6 keeps 6 & 3 = 2. Status 252 with 3900000 ms splits into 3600000
    // + 300000, hence 1 h 5 min, and its value 1 is printed last. In the 895 row the starts for 1,
    // 2 and 2 make two records, not three, and the end for 1 leaves the one with value 2.
    const std::vector<Case> cases = {
        {"a timed start: record, clock line in the start colour",
         {{kPlayerId, 37, 1, 8000, 5000, 0, 0}},
         {{37, kNow + 5000, 0, 8000, 5000}},
         {{"M463", kStart, 7}},
         {{110, 37, 1, 0, 0}}},
        {"9999 left: no end",
         {{kPlayerId, 37, 1, 9999, 9999, 0, 0}},
         {{37, 999999, 0, 9999, 9999}},
         {{"M463", kStart, 7}},
         {{110, 37, 1, 0, 0}}},
        {"the end removes the record and prints in the end colour",
         {{kPlayerId, 37, 1, 8000, 5000, 0, 0}, {kPlayerId, 37, 0, 0, 0, 0, 0}},
         {},
         {{"M463", kStart, 7}, {"M464", kEnd, 7}},
         {{110, 37, 1, 0, 0}, {110, 37, 0, 0, 0}}},
        {"a second start replaces the first",
         {{kPlayerId, 37, 1, 8000, 5000, 0, 0}, {kPlayerId, 37, 1, 9000, 9000, 0, 0}},
         {{37, kNow + 9000, 0, 9000, 9000}},
         {{"M463", kStart, 7}, {"M463", kStart, 7}},
         {{110, 37, 1, 0, 0}, {110, 37, 1, 0, 0}}},
        {"64 acts as 897 + value 1, unlisted: record only",
         {{kPlayerId, 64, 1, 4000, 4000, 5, 0}},
         {{902, kNow + 4000, 0, 4000, 4000}},
         {},
         {}},
        {"895 keeps one record per value; an end removes its value's",
         {{kPlayerId, 895, 1, 9999, 9999, 1, 0}, {kPlayerId, 895, 1, 9999, 9999, 2, 0},
          {kPlayerId, 895, 1, 9999, 9999, 2, 0}, {kPlayerId, 895, 0, 0, 0, 1, 0}},
         {{895, 999999, 2, 9999, 9999}},
         {},
         {{110, 895, 1, 1, 0}, {110, 895, 1, 2, 0}, {110, 895, 1, 2, 0}, {110, 895, 0, 1, 0}}},
        {"an unlisted status: record and clock, no line, no message",
         {{kPlayerId, 5000, 1, 3000, 2000, 0, 0}},
         {{5000, kNow + 2000, 0, 3000, 2000}},
         {},
         {}},
        {"an end unlisted at its end only redraws",
         {{kPlayerId, 61, 1, 9999, 9999, 0, 0}, {kPlayerId, 61, 0, 0, 0, 0, 0}},
         {},
         {},
         {{110, 61, 1, 0, 0}}},
        {"a party member's start: prefix and kind 9, no record",
         {{kMemberId, 37, 1, 8000, 5000, 0, 0}},
         {},
         {{"M1275 Anna : M463", kStart, 9}},
         {}},
        {"a stranger's start changes nothing",
         {{kStrangerId, 37, 1, 8000, 5000, 0, 0}},
         {},
         {},
         {}},
        {"a one-character text is not printed",
         {{kPlayerId, 6, 1, 9999, 9999, 0, 0}},
         {{6, 999999, 0, 9999, 9999}},
         {},
         {{110, 6, 1, 0, 0}}},
        {"1013 swaps the colours",
         {{kPlayerId, 1013, 1, 9999, 9999, 0, 0}, {kPlayerId, 1013, 0, 0, 0, 0, 0}},
         {},
         {{"M3247", kEnd, 7}, {"M3247", kStart, 7}},
         {{110, 1013, 1, 0, 0}, {110, 1013, 0, 0, 0}}},
        {"252 names hours and minutes",
         {{kPlayerId, 252, 1, 3900000, 3900000, 7, 0}},
         {{252, kNow + 3900000, 0, 3900000, 3900000}},
         {{"M2472 1 h 5 min 7", kStart, 7}},
         {{110, 252, 1, 7, 0}}},
        {"252 under a minute has no text",
         {{kPlayerId, 252, 1, 59999, 59999, 7, 0}},
         {{252, kNow + 59999, 0, 59999, 59999}},
         {},
         {{110, 252, 1, 7, 0}}},
        {"636 prints a real number",
         {{kPlayerId, 636, 1, 9999, 9999, 250, 3}},
         {{636, 999999, 0, 9999, 9999}},
         {{"M1924 3 at 3.50", kStart, 7}},
         {{110, 636, 1, 250, 0}}},
        {"363 keeps value 1 AND 3",
         {{kPlayerId, 363, 1, 9999, 9999, 6, 0}},
         {{363, 999999, 2, 9999, 9999}},
         {},
         {{110, 363, 1, 6, 0}}},
        {"373 with value 1 = 0 leaves the list",
         {{kPlayerId, 373, 1, 9999, 9999, 0, 0}},
         {},
         {},
         {{110, 373, 1, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The active statuses and the chat lines are process-wide and the player lives for the
        // whole test, so without these three clears a row would also see what earlier rows left.
        // The cooldown clocks are not cleared here; no row looks at them.
        GetActiveStatuses().clear();
        ChatRecorder::Lines().clear();
        player->calls.clear();
        // ASSERT_TRUE leaves the whole test at the first packet that is not dispatched, so the
        // later rows do not run either.
        for (const auto& s : c.steps) ASSERT_TRUE(Dispatch(Change(s.gid, s.status, s.state, s.total, s.remaining, s.v1, s.v2)));
        // Whole vectors are compared, so an extra entry or a changed order fails a row just as a
        // missing entry does.
        EXPECT_EQ(Records(), c.records);
        EXPECT_EQ(ChatRecorder::Lines(), c.lines);
        EXPECT_EQ(player->Calls(110), c.playerStatusMsgs);
    }
}

// The replacement of 64 by 897 + value 1 applies to other actors too: with value 5 the stranger is
// told 902. The original values 5 and 9 still travel along unchanged.
TEST_F(StatusChangeTest, OtherActorsAreToldTheReplacedStatus) {
    ASSERT_TRUE(Dispatch(Change(kStrangerId, 64, 1, 4000, 4000, 5, 9)));
    EXPECT_THAT(strangerActor->Calls(110), ElementsAre(ActorCall{110, 902, 1, 5, 9}));
    ASSERT_TRUE(Dispatch(Change(kMemberId, 37, 0, 0, 0, 1, 2)));
    EXPECT_THAT(memberActor->Calls(110), ElementsAre(ActorCall{110, 37, 0, 1, 2}));
    EXPECT_THAT(player->Calls(110), IsEmpty()) << "the player is not a world actor";
    // A member who is away is no longer told in chat.
    game.m_partyLists.party.front().state = 1;
    // Drops the lines of the two earlier packets, so an empty list speaks only of the start sent
    // after the member's state became 1.
    ChatRecorder::Lines().clear();
    ASSERT_TRUE(Dispatch(Change(kMemberId, 37, 1, 9999, 9999)));
    EXPECT_THAT(ChatRecorder::Lines(), IsEmpty());
}

// IsStateActive must answer for the player alone, so a stranger's 669 must not show up, and the
// end of 668 must turn the answer back to false.
TEST_F(StatusChangeTest, TheGameModeAsksThePlayersActiveStatuses) {
    ASSERT_TRUE(Dispatch(Change(kPlayerId, 668, 1, 9999, 9999)));
    ASSERT_TRUE(Dispatch(Change(kStrangerId, 669, 1, 9999, 9999)));
    EXPECT_TRUE(mode.IsStateActive(668));
    EXPECT_FALSE(mode.IsStateActive(669)) << "another actor's status";
    ASSERT_TRUE(Dispatch(Change(kPlayerId, 668, 0, 0, 0)));
    EXPECT_FALSE(mode.IsStateActive(668));
}

TEST_F(StatusChangeTest, TimedStatusesKeepACooldownClock) {
    CCooltimerMgr& clocks = CCooltimerMgr::GetInstance();
    ASSERT_TRUE(Dispatch(Change(kPlayerId, 37, 1, 8000, 5000)));
    const CCooltimer* clock = clocks.FindTimer(37);
    ASSERT_NE(clock, nullptr);
    // The clock starts now but counts the time already used as its offset: 8000 in total less 5000
    // remaining gives 3000.
    EXPECT_EQ(std::tuple(clock->total, clock->start, clock->offset), std::tuple(8000, kNow, 3000));
    ASSERT_TRUE(Dispatch(Change(kPlayerId, 38, 1, 9999, 9999)));
    EXPECT_EQ(clocks.FindTimer(38), nullptr) << "a status without an end has no clock";
    ASSERT_TRUE(Dispatch(Change(kPlayerId, 37, 0, 0, 0)));
    EXPECT_EQ(clocks.FindTimer(37), nullptr) << "the clock goes with its status";
    ASSERT_TRUE(Dispatch(Change(kMemberId, 39, 1, 8000, 5000)));
    EXPECT_EQ(clocks.FindTimer(39), nullptr) << "only the player's statuses are clocked";
}

// Covers the statuses whose start reaches beyond the status list: skill cooldowns, the mail count,
// a mode flag and the player's clan pair. The parts share one game state and one clock, so their
// order matters: the end times after the clock is moved include the extra 100 ms.
TEST_F(StatusChangeTest, StatusesThatCountDownSkillsOrSetValues) {
    using Cooldown = std::tuple<int, int, int>;
    auto cooldowns = [&] {
        std::vector<Cooldown> out;
        for (const CooldownRecord& r : game.m_cooldowns) out.emplace_back(r.skillId, r.endTime, r.total);
        return out;
    };
    ASSERT_TRUE(Dispatch(Change(kPlayerId, 46, 1, 6000, 4000)));
    ASSERT_TRUE(Dispatch(Change(kPlayerId, 684, 1, 6000, 5000)));
    // The 9999 here is the skill id that status 684 counts down, not the duration that means no
    // end. Status 46 counts down skill 577.
    EXPECT_THAT(cooldowns(), ElementsAre(Cooldown{577, kNow + 4000, 6000}, Cooldown{9999, kNow + 5000, 6000}));
    // Moving the clock tells a recomputed end time from a stale one: 700100 + 7000 is kNow + 7100.
    clock.Set(kNow + 100);
    ASSERT_TRUE(Dispatch(Change(kPlayerId, 46, 1, 7000, 7000)));
    EXPECT_EQ(game.m_cooldowns.size(), 2u) << "a repeated start moves its cooldown, the list does not grow";
    EXPECT_EQ(cooldowns()[0], (Cooldown{577, kNow + 7100, 7000}));

    game.m_cooldowns.clear();
    // One of the skills that status 175 counts down is planted with an old end time and a total of
    // 50. The start must reuse this record, moving its end but not its total, and append 19 others
    // to reach 20; the appended ones take the packet's total of 3000.
    game.m_cooldowns.push_back({10003, 1, 50});
    ASSERT_TRUE(Dispatch(Change(kPlayerId, 175, 1, 3000, 2000)));
    ASSERT_EQ(game.m_cooldowns.size(), 20u);
    EXPECT_EQ(cooldowns()[0], (Cooldown{10003, kNow + 100 + 2000, 50})) << "a found record keeps its total";
    EXPECT_EQ(cooldowns()[1], (Cooldown{10000, kNow + 100 + 2000, 3000}));

    // The starts of 46, 684 and 175 left records behind. They have to go first, or the check that
    // 824 keeps none would fail on them.
    GetActiveStatuses().clear();
    // The manager has to exist before the packet arrives, because the test reads value 2 back from
    // it as shownMailCount. It is destroyed again so that it does not outlive this part.
    CTadexSystemMgr::CreateInstance();
    ASSERT_TRUE(Dispatch(Change(kPlayerId, 824, 1, 9999, 9999, 0, 31)));
    EXPECT_EQ(CTadexSystemMgr::GetInstance()->shownMailCount, 31);
    CTadexSystemMgr::DestroyInstance();
    EXPECT_THAT(Records(), IsEmpty()) << "824 keeps no record";

    ASSERT_TRUE(Dispatch(Change(kPlayerId, 253, 1, 9999, 9999)));
    EXPECT_EQ(mode.status253Flag, 1);
    ASSERT_TRUE(Dispatch(Change(kPlayerId, 253, 0, 0, 0)));
    EXPECT_EQ(mode.status253Flag, 0);
    ASSERT_TRUE(Dispatch(Change(kPlayerId, 696, 1, 9999, 9999, 0, 12)));
    // The second number is the packet's value 2; value 1 was 0.
    EXPECT_EQ(std::pair(player->clanKind, player->clanValue), std::pair(1, 12));
}

TEST_F(StatusChangeTest, TheListStopsGrowingAtItsCap) {
    // Status 895 keeps one record per value, so each new value asks for a new record and the last
    // ten go past the cap. Any status that replaces its own record would never fill the list.
    for (int value = 0; value < static_cast<int>(kMaxActiveStatuses) + 10; ++value)
        ASSERT_TRUE(Dispatch(Change(kPlayerId, 895, 1, 9999, 9999, value)));
    EXPECT_EQ(GetActiveStatuses().size(), kMaxActiveStatuses);
    // Ten starts are turned away, yet only one log line may mention it. The packets themselves
    // still count as dispatched.
    EXPECT_EQ(std::count_if(LogLines().begin(), LogLines().end(),
                            [](const std::string& l) { return l.find("active statuses") != std::string::npos; }),
              1) << "said once";
}

TEST_F(StatusChangeTest, ShortOrForeignPacketsAreDropped) {
    std::vector<uint8_t> change = Change(kPlayerId, 37, 1, 8000, 5000);
    // The start packet carries the same leading fields but is one byte shorter than the change
    // packet, 28 against 29, so each needs its own minimum length.
    std::vector<uint8_t> start = tal::net::BuildStatusStart({kPlayerId, 37, 1, 8000, 5000, {}});
    ASSERT_EQ(change.size(), 29u);
    ASSERT_EQ(start.size(), 28u);
    // The cuts run from the bare two-byte id to one byte short of complete. Dispatch returns true
    // for a dropped packet as well, so only the empty record list shows that nothing was applied.
    for (size_t cut : {2u, 9u, 28u}) EXPECT_TRUE(Dispatch(std::vector<uint8_t>(change.begin(), change.begin() + cut)));
    for (size_t cut : {2u, 27u}) EXPECT_TRUE(Dispatch(std::vector<uint8_t>(start.begin(), start.begin() + cut)));
    EXPECT_THAT(Records(), IsEmpty());
    // Five cut packets were sent under two ids, and the log may hold one line for each id.
    EXPECT_EQ(std::count_if(LogLines().begin(), LogLines().end(),
                            [](const std::string& l) { return l.find("too short") != std::string::npos; }),
              2) << "once per id";
    // The uncut packet shows that the start id is really handled, and that it gives the same
    // record as a change packet with the same numbers.
    ASSERT_TRUE(Dispatch(start));
    EXPECT_THAT(Records(), ElementsAre(Record{37, kNow + 5000, 0, 8000, 5000}));
}

TEST(StatusChangeTableTest, RowsAreOrderedAndFound) {
    using tal::packets::FindStatusTextRow;
    const auto rows = tal::packets::StatusTextRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_LE(rows[i].first, rows[i].last);
        if (i > 0) {
            // Rows are inclusive ranges in rising order with no overlap, so a status belongs to at
            // most one row. Keep this when adding rows; gaps between them are allowed.
            EXPECT_GT(rows[i].first, rows[i - 1].last) << rows[i].first;
        }
    }
    struct Case { int32_t status; int16_t start, end; };
    // A text number of 0 or -1 still belongs to a listed row, as for 72 and 660, so the lookup
    // must return that row and not null. Start and end texts are independent: 2 and 40 share 463
    // but end with 464 and 210.
    for (const Case c : {Case{2, 463, 464}, Case{40, 463, 210}, Case{1013, 3247, 3247}, Case{72, 0, 0},
                         Case{660, 0, -1}, Case{29, 0, 0}, Case{1167, 0, 0}}) {
        const auto* row = FindStatusTextRow(c.status);
        ASSERT_NE(row, nullptr) << c.status;
        EXPECT_EQ(std::pair(row->startText, row->endText), std::pair(c.start, c.end)) << c.status;
    }
    // Includes a gap inside the table (35), the number just past 1167, and both 64 and the 902 it
    // can turn into, which is why the 64 row above expects neither a line nor a message.
    for (int32_t unlisted : {-1, 35, 64, 902, 1168, 5000}) EXPECT_EQ(FindStatusTextRow(unlisted), nullptr) << unlisted;
}

}  // namespace
