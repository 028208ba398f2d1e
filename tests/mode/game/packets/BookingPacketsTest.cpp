// The party booking answers and notices: the registration answer opens the
// recruiting window with the form's jobs, the search answer files whole
// records only while the list is open, the withdrawal answer's results, and
// the new, changed and withdrawn advertisements.
#include "ShortPacketCheck.h"
#include "foundation/ByteWriter.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "platform/Clock.h"
#include "script/MsgStr.h"
#include "ui/framework/UIModalGate.h"
#include "ui/windows/booking/BookingTestSupport.h"
#include "ui/windows/booking/UISeekPartyListWnd.h"
#include "ui/windows/booking/UISeekPartyMBWnd.h"
#include "ui/windows/booking/UISeekPartyWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace booking_packets_test {

using booking_test::Bytes;

// Builds a fixed four-byte answer, id then signed result, with no length word between them. The
// registration answer (0x0803) and the withdrawal answer (0x0807) share this layout, and four is
// also the minimum the short packet test gives for both.
Bytes BookingResult(uint16_t id, int16_t result) {
    tal::ByteWriter w;
    w.U16(id);
    w.I16(result);
    return w.Bytes();
}

// Fills one advertisement with a fixed registration time and a single job, so two entries differ
// only in the arguments. A slot of -1 holds no job; all six slots are set so that the record is
// written whole.
PartyBookingEntry BookingAdvert(int32_t id, const char* name, int16_t level, int8_t region, uint8_t map) {
    PartyBookingEntry entry;
    entry.id = id;
    entry.leaderName = name;
    entry.registeredAt = 1700000000;
    entry.level = level;
    entry.region = region;
    entry.mapIndex = map;
    entry.jobs = {11, -1, -1, -1, -1, -1};
    return entry;
}

// Writes the length word as zero and patches it, low byte first, after the tail has been cut. A
// cut answer therefore states its true size, and what the handler meets is a partial last record,
// not a wrong length. cutTail must stay below the packet's size, since the subtraction is
// unsigned.
Bytes SearchAnswer(uint8_t more, const std::vector<PartyBookingEntry>& entries, size_t cutTail = 0) {
    tal::ByteWriter w;
    w.U16(0x0805);
    w.U16(0);
    w.U8(more);
    for (const PartyBookingEntry& entry : entries) w.Raw(entry.Bytes().data(), PartyBookingEntry::kBytes);
    Bytes bytes = w.Bytes();
    bytes.resize(bytes.size() - cutTail);
    bytes[2] = static_cast<uint8_t>(bytes.size());
    bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    return bytes;
}

class BookingPacketsTest : public booking_test::BookingWndTest {
protected:
    void SetUp() override {
        BookingWndTest::SetUp();
        // Runs after the base SetUp because it dereferences the game state's Lua manager. The
        // place texts expected below, such as "Southern Wilds thornmere", are looked up from
        // region and map index, so they need this list.
        CPartyBookingList::GetInstance().LoadMapList(*GetGameState().m_luaMgr);
    }
    // As the receive loop does: a handler's boxes open once the packet is done.
    bool Dispatch(const Bytes& packet) {
        const bool handled = mode.DispatchPacket(packet.data(), static_cast<int>(packet.size()));
        UIModalGate::Get().OpenQueued(UIWindowMgr::GetInstance());
        return handled;
    }

    // Declared before mode, which is built from its connection: members are initialised in this
    // order and destroyed in the reverse one.
    tal::test::QueuedConnection queued;
    CGameMode mode{queued.connection};
};

TEST_F(BookingPacketsTest, AcceptedRegistrationOpensTheRecruitingWindowWithTheFormsJobs) {
    InMode([&] {
        auto* form = dynamic_cast<UISeekPartyMBWnd*>(mgr().MakeWindow(UISeekPartyMBWnd::kWindowId));
        ASSERT_NE(form, nullptr);
        // The jobs are read from the open form, so they must be set before the answer is
        // dispatched. Of these six slots 4, 24 and 11 reach the recruiting set, each with the
        // value 1; 30 and the two -1 slots do not.
        form->bookingInfo.jobs = {4, 24, 11, -1, 30, -1};
        EXPECT_TRUE(Dispatch(BookingResult(0x0803, 0)));
        EXPECT_NE(mgr().GetWindow(UISeekPartyWnd::kWindowId), nullptr);
        EXPECT_EQ(mgr().GetWindow(UISeekPartyMBWnd::kWindowId), nullptr);
        // An exact comparison, which holds only while the clock gives the same reading here as it
        // did inside the handler.
        EXPECT_EQ(CPartyBookingList::GetInstance().registeredTick, tal::platform::TimeGetTime());
        EXPECT_EQ(RecruitingJobSet::GetInstance().jobs, (std::map<int16_t, uint8_t>{{4, 1}, {11, 1}, {24, 1}}));
        EXPECT_TRUE(Dispatch(BookingResult(0x0803, 2)));
        EXPECT_TRUE(Dispatch(BookingResult(0x0803, 1)));
    });
    // Three answers leave two boxes, listed in the order they were dispatched; the refusals are
    // results 2 and 1, in that order.
    EXPECT_EQ(boxes, (std::vector<std::string>{MsgStr(1941), MsgStr(1826)}));
}

TEST_F(BookingPacketsTest, TheSearchAnswerFilesWholeRecordsWhileTheListIsOpen) {
    CPartyBookingList& board = CPartyBookingList::GetInstance();
    const std::vector<PartyBookingEntry> page = {BookingAdvert(3, "Mirelda", 30, 1, 0),
                                                 BookingAdvert(5, "Tovan", 12, 2, 2),
                                                 BookingAdvert(9, "Sefa", 40, 1, 1)};
    InMode([&] {
        // The answer is noted as received even with no list window, but its three records are not
        // filed.
        EXPECT_TRUE(Dispatch(SearchAnswer(0, page)));
        EXPECT_EQ(board.listReceived, 1);
        EXPECT_TRUE(board.shownRows.empty()) << "a closed list takes nothing";

        ASSERT_NE(mgr().MakeWindow(UISeekPartyListWnd::kWindowId), nullptr);
        // Cutting 20 bytes leaves records 3 and 5 whole and record 9 partial. The partial one is
        // dropped without refusing the packet, and since the more flag is 1 a further row follows
        // the two.
        EXPECT_TRUE(Dispatch(SearchAnswer(1, page, 20)));  // the third record cut short
        ASSERT_EQ(board.shownRows.size(), 3u) << "two records and the more row";
        EXPECT_EQ(board.shownRows[3].leaderName, "Mirelda");
        EXPECT_EQ(board.shownRows[5].placeText, "Southern Wilds thornmere");
        // The more row sits under the last whole entry's id plus one: 5 + 1 = 6. The size is
        // asserted first because indexing shownRows with a missing key would add it.
        EXPECT_EQ(board.shownRows[6].isMoreRow, 1);
        EXPECT_EQ(board.lastEntryId, 5);

        // An answer without records ends the paging even though its more flag is 1: morePending
        // drops to 0.
        EXPECT_TRUE(Dispatch(SearchAnswer(1, {})));
        EXPECT_EQ(board.morePending, 0);
    });
    EXPECT_EQ(boxes, std::vector<std::string>{MsgStr(1827)});
}

TEST_F(BookingPacketsTest, TheWithdrawalAnswer) {
    struct Case {
        int16_t result;
        bool closes;
        std::vector<std::string> boxes;
    };
    // Results 0, 1 and 3 close the recruiting window, and 3 also says why. Result 2 leaves it open
    // with a box, while the unknown values 4 and -1 change nothing, yet the packet still counts as
    // handled.
    const Case cases[] = {
        {0, true, {}}, {1, true, {}}, {2, false, {MsgStr(1828)}}, {3, true, {MsgStr(1829)}}, {4, false, {}},
        {-1, false, {}},
    };
    for (const Case& c : cases) {
        boxes.clear();
        InMode([&] {
            ASSERT_NE(mgr().MakeWindow(UISeekPartyWnd::kWindowId), nullptr);
            EXPECT_TRUE(Dispatch(BookingResult(0x0807, c.result)));
            EXPECT_EQ(mgr().GetWindow(UISeekPartyWnd::kWindowId) == nullptr, c.closes) << c.result;
            EXPECT_EQ(CPartyBookingList::GetInstance().seekWindowOpen, c.closes ? 0 : 1) << c.result;
            // Results that leave the window open need it deleted here, and the removed windows
            // destroyed, so that the next case starts with a new one.
            mgr().DeleteWindow(UISeekPartyWnd::kWindowId);
            mgr().DeleteRemovedWindows();
        });
        EXPECT_EQ(boxes, c.boxes) << c.result;
    }
}

TEST_F(BookingPacketsTest, NewChangedAndWithdrawnAdvertisements) {
    CPartyBookingList& board = CPartyBookingList::GetInstance();
    InMode([&] {
        auto* list = dynamic_cast<UISeekPartyListWnd*>(mgr().MakeWindow(UISeekPartyListWnd::kWindowId));
        ASSERT_NE(list, nullptr);
        // The same state the search test reaches after an empty answer: no further page is awaited
        // when the new advertisement comes in.
        board.morePending = 0;
        // The id 0x0809, low byte first, with the record straight after it and no length word.
        Bytes added = {0x09, 0x08};
        const Bytes record = BookingAdvert(21, "Orin", 33, 1, 1).Bytes();
        added.insert(added.end(), record.begin(), record.end());
        EXPECT_TRUE(Dispatch(added));
        ASSERT_EQ(board.shownRows.count(21), 1u);
        EXPECT_EQ(board.shownRows[21].placeText, "Valdris Reach valdris_in");

        tal::ByteWriter changed;
        changed.U16(0x080A);
        changed.I32(21);
        // Two bytes of id, four of entry id and six jobs of two bytes make 18, the minimum listed
        // below. Only the two filled slots show up in the text, joined by a comma without a space.
        for (int16_t job : {1, 2, -1, -1, -1, -1}) changed.I16(job);
        EXPECT_TRUE(Dispatch(changed.Bytes()));
        EXPECT_EQ(board.shownRows[21].jobText, MsgStr(1712) + "," + MsgStr(1713));

        tal::ByteWriter removed;
        removed.U16(0x080B);
        removed.I32(21);
        EXPECT_TRUE(Dispatch(removed.Bytes()));
        // Checks the whole board, not just key 21, so a leftover more row would fail here too.
        EXPECT_TRUE(board.shownRows.empty());
    });
}

TEST_F(BookingPacketsTest, ShortPacketsAreRefusedAndLongOnesReadInside) {
    InMode([&] {
        ASSERT_NE(mgr().MakeWindow(UISeekPartyListWnd::kWindowId), nullptr);
        // Each minimum is the packet's fixed part: 0x0805 needs id, length and more flag, 2 + 2 +
        // 1 = 5, and may carry no records at all; 0x080B needs its id and an entry id, 2 + 4 = 6.
        const std::pair<uint16_t, int> minimums[] = {{0x0803, 4}, {0x0805, 5}, {0x0807, 4},
                                                      {0x0809, 50}, {0x080A, 18}, {0x080B, 6}};
        uint8_t seed = 1;
        for (const auto& [id, minimum] : minimums) tal::test::ExpectShortPacketsDropped(mode, id, minimum, seed++);
    });
}

}  // namespace booking_packets_test
