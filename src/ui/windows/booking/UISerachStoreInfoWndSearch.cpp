// The store search: the request from the window's fields, the result codes
// the packet handlers send back as message 60, the packets, and the close.
#include "ui/windows/booking/UISerachStoreInfoWnd.h"

#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "network/CConnection.h"
#include "script/ItemTables.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UITextButton.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/WorldHost.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Two bytes each for the id and length, one for the kind, four for each price, and one for each
// count: 2 + 2 + 1 + 4 + 4 + 1 + 1.
constexpr int kSearchHeaderBytes = 15;
constexpr int kSearchMsgSearching = 1102;

// The item table's name search: kind 1 looks at cards and their prefix and suffix names.
std::vector<int32_t> FindItemIdsByName(const std::string& text, int kind, bool containingWord) {
    return SearchItemIdsByText(text, containingWord, kind == 1);
}

}  // namespace

// The ids follow the header with items first, so the two counts are what separates items from
// cards. Five items and two cards make 15 + 28 = 43 bytes. An empty vector means the request was
// refused.
std::vector<uint8_t> UISerachStoreInfoWnd::BuildSearchPacket(int kind, int32_t highest, int32_t lowest,
                                                             const std::vector<int32_t>& items,
                                                             const std::vector<int32_t>& cards) {
    const size_t length = kSearchHeaderBytes + 4 * (items.size() + cards.size());
    // Both limits are needed: 255 ids of each kind would fit the counts but take 2,055 bytes. The
    // test also comes before the casts below, which would cut larger values short.
    if (items.size() > 255 || cards.size() > 255 || length > static_cast<size_t>(kMaxSearchBytes)) return {};
    tal::ByteWriter w;
    w.U16(kSearchId);
    w.U16(static_cast<uint16_t>(length));
    w.U8(static_cast<uint8_t>(kind));
    w.I32(highest);
    w.I32(lowest);
    w.U8(static_cast<uint8_t>(items.size()));
    w.U8(static_cast<uint8_t>(cards.size()));
    for (int32_t id : items) w.I32(id);
    for (int32_t id : cards) w.I32(id);
    return w.Bytes();
}

std::vector<uint8_t> UISerachStoreInfoWnd::BuildOpenStorePacket(int32_t vendorId, int32_t storeId, int32_t itemId) {
    tal::ByteWriter w;
    w.U16(kOpenStoreId);
    w.I32(vendorId);
    w.I32(storeId);
    w.I32(itemId);
    return w.Bytes();
}

std::vector<uint8_t> UISerachStoreInfoWnd::BuildIdOnlyPacket(uint16_t id) {
    tal::ByteWriter w;
    w.U16(id);
    return w.Bytes();
}

// The text is turned into a number and back, and must come out the same. "007" returns as "7" and
// "12a" as "12", so both are refused. Empty text passes, and Search then sends 0 for it.
bool UISerachStoreInfoWnd::IsPlainPrice(const std::string& text) {
    if (text.empty()) return true;
    char again[16];
    std::snprintf(again, sizeof again, "%d", std::atoi(text.c_str()));
    return text == again;
}

void UISerachStoreInfoWnd::SendPacket(const std::vector<uint8_t>& packet) {
    if (packet.size() < 2) return;
    // The id is read low byte first, so bytes 38 08 are 0x0838.
    const uint16_t id = static_cast<uint16_t>(packet[0] | packet[1] << 8);
    // The search is the one request of variable length: it carries its own.
    if (id != kSearchId && CConnection::GetPacketSize(id) != static_cast<int>(packet.size())) return;
    // In play the game mode's own connection carries it.
    if (tal::WorldHost* host = tal::GetWorldHost())
        host->SendToServer(packet.data(), static_cast<int>(packet.size()));
    else
        CTalConnection::GetInstance().Send(static_cast<int>(packet.size()), packet.data());
}

// The setting holds only until the next redraw if the item edit is empty, as OnDraw then disables
// the button again.
void UISerachStoreInfoWnd::SetFindEnabled(bool on) {
    if (!findButton) return;
    findButton->disabled = !on;
    findButton->Invalidate();
}

// The searching flag works as a gate: a failed check sets the status text and clears the flag,
// which skips the remaining steps. Such failures end at the bottom, where Find is enabled again. A
// sent request returns early instead.
void UISerachStoreInfoWnd::Search() {
    searching = 1;
    SetFindEnabled(false);
    const std::string cardText = cardEdit ? cardEdit->GetText() : std::string();
    const std::string itemText = itemEdit ? itemEdit->GetText() : std::string();
    std::vector<int32_t> items, cards;
    if (itemText.empty()) {
        statusText = MsgStr(1809);
        searching = 0;
    }
    if (searching) {
        items = FindItemIdsByName(itemText, 0, containingWord != 0);
        if (items.empty()) {
            statusText = MsgStr(1799);
            searching = 0;
        } else if (!cardText.empty()) {
            // Card names are looked up only after the item text has matched something, so a failed
            // item name is reported first.
            cards = FindItemIdsByName(cardText, 1, containingWord != 0);
            if (cards.empty()) {
                statusText = MsgStr(1812);
                searching = 0;
            }
        }
    }
    if (searching && items.size() + cards.size() > static_cast<size_t>(kMaxIds)) {
        // Too many ids are handled like result code 1 from the server: Refresh sets the text,
        // clears the flag and enables Find.
        Refresh(1, 1);
        return;
    }
    if (searching) {
        const std::string fromText = priceFromEdit ? priceFromEdit->GetText() : std::string();
        const std::string toText = priceToEdit ? priceToEdit->GetText() : std::string();
        const int32_t lowest = std::atoi(fromText.c_str()), highest = std::atoi(toText.c_str());
        // An empty upper price reads as 0, so the order is checked only when one was typed. From
        // 100 with no upper price goes out as lowest 100, highest 0.
        if ((!toText.empty() && highest < lowest) || !IsPlainPrice(fromText) || !IsPlainPrice(toText)) {
            statusText = MsgStr(1804);
            searching = 0;
        } else {
            const std::vector<uint8_t> packet = BuildSearchPacket(searchKind, highest, lowest, items, cards);
            if (packet.empty()) {
                searching = 0;
            } else {
                SendPacket(packet);
                // The flag stays set and Find stays disabled until the answer arrives as a refresh
                // message with a result code.
                return;
            }
        }
    }
    SetFindEnabled(true);
    Refresh(0, 0);
}

// With a zero, only the paging buttons and the waiting text are brought up to date. With any other
// value, code is a result to act on, and the search counts as finished unless a message box is
// shown.
void UISerachStoreInfoWnd::Refresh(int a, int code) {
    StoreSearch& search = GetGameState().m_storeSearch;
    if (a != 0) {
        // Cleared first, so a code without a text of its own removes the old status.
        statusText.clear();
        bool stops = false;
        switch (code) {
        case 0:
            // With no results, counter2 at zero and the page at 1, both paging buttons come out
            // disabled below.
            page = 1;
            search.results.clear();
            search.counter2 = 0;
            statusText = MsgStr(1803);
            break;
        case 1: statusText = MsgStr(1784); break;
        case 2: statusText = MsgStr(1798); break;
        case 3:
            stops = true;
            UIWindowMgr::GetInstance().MessageBox(MsgStr(1800));
            break;
        case 4:
            stops = true;
            // Undoes the pick OpenStoreOfRow recorded. It is done before the box, since nothing
            // may touch the window afterwards.
            search.ids[0] = search.ids[1] = -1;
            search.pickedOwnerId = -1;
            UIWindowMgr::GetInstance().MessageBox(MsgStr(1797));
            break;
        // A new answer starts at page 1. Added results fall to the default case, which keeps the
        // page that Next has already raised.
        case kCodeNewAnswer: page = 1; break;
        default: break;
        }
        // The boxes run frames; the window may be gone when they return.
        if (stops) return;
        searching = 0;
        SetFindEnabled(true);
    } else if (search.results.empty() && searching) {
        statusText = MsgStr(kSearchMsgSearching);
    }
    const bool previous = page != 1;
    // Next stays usable while the server has more, even on the last page held here. On page 2 with
    // 20 results, 20 is not below 20, so counter2 alone decides.
    const bool next = search.counter2 != 0 || static_cast<size_t>(page) * kRowsPerPage < search.results.size();
    if (previousButton) previousButton->SetEnabled(previous);
    if (nextButton) nextButton->SetEnabled(next);
    Invalidate();
}

// The search state lives in the game state and would outlast the window, so the pick and the
// results are wiped here.
void UISerachStoreInfoWnd::CloseSearch() {
    SendPacket(BuildIdOnlyPacket(kClosedId));
    StoreSearch& search = GetGameState().m_storeSearch;
    search.ids[0] = search.ids[1] = -1;
    search.pickedOwnerId = -1;
    search.results.clear();
    // Deleting the window comes last, because no member may be used after it.
    UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
}
