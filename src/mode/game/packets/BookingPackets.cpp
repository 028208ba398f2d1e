// The party booking answers and notices: the registration and withdrawal
// answers, the search answer's pages of advertisements, and the new, changed
// and withdrawn advertisements that keep the booking list current.
#include "contents/partybooking/CPartyBookingList.h"
#include "mode/game/packets/PacketTable.h"
#include "platform/Clock.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/booking/PartyBookingInfo.h"
#include "ui/windows/booking/UISeekPartyListWnd.h"
#include "ui/windows/booking/UISeekPartyMBWnd.h"
#include "ui/windows/booking/UISeekPartyWnd.h"

#include <array>
#include <vector>

namespace tal::packets {
namespace {

// Applies the server's party booking answers and notices to the shared booking list and its
// windows. Registration and withdrawal answers open or close the player's own advertisement
// window, while search pages and the added, changed and removed notices edit the list. After an
// edit the list window, if open, is invalidated so that it redraws. Packets that cannot be read
// return false before the list is changed.
constexpr int kBookingAnswerHeader = 5;

// With no list window open this does nothing, so the notices can call it freely after changing the
// list.
void BookingInvalidateList() {
    if (UIWindow* list = UIWindowMgr::GetInstance().GetWindow(UISeekPartyListWnd::kWindowId)) list->Invalidate();
}

// 0x0803: 0 the advertisement stands; 2 it waits; others failed.
bool OnBookingRegistered(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int16_t result = r.I16();
    if (!r.Ok()) return false;
    if (result == 0) {
        UIWindowMgr& mgr = UIWindowMgr::GetInstance();
        CPartyBookingList::GetInstance().registeredTick = tal::platform::TimeGetTime();
        mgr.MakeWindow(UISeekPartyWnd::kWindowId);
        // The wanted jobs are copied out of the form, so this must come before the form is deleted
        // below. If the form is absent or of another type, the cast gives null and the job set
        // keeps its contents.
        if (auto* form = dynamic_cast<UISeekPartyMBWnd*>(mgr.GetWindow(UISeekPartyMBWnd::kWindowId)))
            RecruitingJobSet::GetInstance().Fill(form->bookingInfo.jobs);
        mgr.DeleteWindow(UISeekPartyMBWnd::kWindowId);
    } else {
        // Result 2 shows message 1941; every other nonzero result, negative ones included, shows
        // 1826. The form stays open in both cases.
        booking::ShowBox(MsgStr(result == 2 ? 1941 : 1826));
    }
    return true;
}

// The records of a search answer, counted from its length; a record cut
// short is no record.
std::vector<PartyBookingEntry> BookingEntriesOf(const uint8_t* packet, int length) {
    std::vector<PartyBookingEntry> entries;
    const int count = RecordCount(length, kBookingAnswerHeader, static_cast<int>(PartyBookingEntry::kBytes));
    entries.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Each record gets its own reader at 5 + i * kBytes, so where a record starts does not
        // depend on how much the previous Read consumed.
        ByteReader r = ReaderAt(packet, length, kBookingAnswerHeader + static_cast<size_t>(i) * PartyBookingEntry::kBytes);
        PartyBookingEntry entry;
        // A record that fails to read ends the loop, but those before it are kept.
        if (!PartyBookingEntry::Read(r, entry)) break;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// 0x0805: a page of the search's advertisements and whether more follow.
bool OnBookingSearchAnswer(CGameMode&, const uint8_t* packet, int length, int) {
    // The header must be complete because the next line reads its last byte, at offset 4, directly
    // and not through a checked reader.
    if (length < kBookingAnswerHeader) return false;
    const uint8_t more = packet[4];
    CPartyBookingList& board = CPartyBookingList::GetInstance();
    // Set before the window test, so the answer is marked as received even when the list window
    // has been closed and the records are ignored.
    board.listReceived = 1;
    if (!UIWindowMgr::GetInstance().GetWindow(UISeekPartyListWnd::kWindowId)) return true;
    const std::vector<PartyBookingEntry> entries = BookingEntriesOf(packet, length);
    // An empty page clears morePending whatever the packet's flag says, and leaves the entries
    // already on the board alone. A page whose first record cannot be read ends here too.
    if (entries.empty()) {
        board.morePending = 0;
        booking::ShowBox(MsgStr(1827));
    } else {
        board.AddEntries(entries, more);
    }
    BookingInvalidateList();
    return true;
}

// 0x0807: 0, 1 and 3 end the advertisement; 2 keeps it.
bool OnBookingWithdrawn(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int16_t result = r.I16();
    if (!r.Ok()) return false;
    if (result == 2) {
        booking::ShowBox(MsgStr(1828));
        return true;
    }
    // Codes outside 0 to 3, such as -1 or 4, are accepted without any effect. Since 2 has already
    // returned, only 0, 1 and 3 go on to close the window.
    if (result < 0 || result > 3) return true;
    UIWindowMgr::GetInstance().DeleteWindow(UISeekPartyWnd::kWindowId);
    // Only 3 adds a message; 0 and 1 close the window silently.
    if (result == 3) booking::ShowBox(MsgStr(1829));
    return true;
}

// 0x0809: someone advertised.
bool OnBookingAdvertAdded(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    PartyBookingEntry entry;
    if (!PartyBookingEntry::Read(r, entry)) return false;
    CPartyBookingList::GetInstance().OnEntryAdded(entry);
    BookingInvalidateList();
    return true;
}

// 0x080A: an advertisement's wanted jobs changed.
bool OnBookingJobsChanged(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int32_t id = r.I32();
    std::array<int16_t, PartyBookingEntry::kJobSlots> jobs{};
    // Every slot is read before the check, so a packet with too few jobs is refused whole and the
    // entry is not updated with zeros in the missing slots.
    for (int16_t& job : jobs) job = r.I16();
    if (!r.Ok()) return false;
    CPartyBookingList::GetInstance().UpdateEntryJobs(id, jobs);
    BookingInvalidateList();
    return true;
}

// 0x080B: an advertisement was withdrawn.
bool OnBookingAdvertRemoved(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int32_t id = r.I32();
    if (!r.Ok()) return false;
    // The notice carries only the id, which is all that picks the entry to drop.
    CPartyBookingList::GetInstance().RemoveEntry(id);
    BookingInvalidateList();
    return true;
}

}  // namespace

// No form number is passed for these six, as each handler serves one packet and ignores its last
// parameter.
void AddBookingPacketHandlers(PacketTable& table) {
    table.Add(booking::kRegisterAnswer, OnBookingRegistered);
    table.Add(booking::kSearchAnswer, OnBookingSearchAnswer);
    table.Add(booking::kWithdrawAnswer, OnBookingWithdrawn);
    table.Add(booking::kAdvertAdded, OnBookingAdvertAdded);
    table.Add(booking::kAdvertJobsChanged, OnBookingJobsChanged);
    table.Add(booking::kAdvertRemoved, OnBookingAdvertRemoved);
}

}  // namespace tal::packets
