// The roulette game and the chance confirmation that three packets share.
#include "foundation/ByteWriter.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "network/CConnection.h"
#include "script/ItemDesc.h"
#include "script/ItemTables.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIModalGate.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/roulette/CRoulletteMgr.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace tal::packets {
namespace {

// Carries the server's roulette packets into CRoulletteMgr, the state that the roulette handlers
// share, and then opens or informs the window. RouletteOnState comes first: if the manager has no
// prizes yet it asks for the table, and RouletteOnPrizes opens the window when the table arrives.
// Spins, taken prizes and single values then change the same manager. The chance handlers work
// apart from it and share m_identity.inventoryExpansion, which 0x0B18 sets and 0x0B15 reads. A
// handler returns false only for a packet that is too short; a refusal by the server or a value
// out of range still counts as handled.
constexpr uint16_t kRoulettePrizeRequest = 0x0A1B;
constexpr int kRouletteWnd = 269;
constexpr int kRouletteItemWnd = 8;
// In the state packet's index byte this means that there is no result to show.
constexpr int kRouletteNoResult = 255;
// Row 2, column 2, item id 4, count 2 and two bytes that are skipped.
constexpr int kRoulettePrizeSize = 12;
constexpr int kRoulettePrizeHeader = 8;
constexpr uint32_t kRouletteRed = 0x6464FF;
constexpr uint32_t kRouletteNotice = 0x64FFFF;
constexpr uint32_t kRouletteChanceRed = 0x0000FF;
constexpr uint32_t kRouletteChanceGood = 0xFFFF00;

void RouletteChatLine(int message, uint32_t colour) { UIWindowMgr::GetInstance().SendMsg(1, MsgStr(message), colour, 0); }

UIWindow* RouletteWindow() { return UIWindowMgr::GetInstance().GetWindow(kRouletteWnd); }

// 0x0A1A: the roulette's state when it opens.
bool RouletteOnState(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t result = r.U8();
    const uint32_t coins = r.U32();
    const int stage = r.U8();
    const int index = r.U8();
    const uint32_t prize = r.U32();
    std::array<int32_t, 3> values{};
    for (int32_t& v : values) v = r.I32();
    if (!r.Ok()) return false;
    // Result 1 is refused with a chat line and other results except 0 are ignored silently; the
    // manager is changed in neither case.
    if (result == 1) RouletteChatLine(2632, kRouletteRed);
    if (result != 0) return true;
    // 255 is not a slot, so without a result slot 0 takes its place and only the stage is tested.
    // The test comes before the first change to the manager, so a bad packet leaves the old state
    // whole.
    if (!CRoulletteMgr::IsOnBoard(stage, index == kRouletteNoResult ? 0 : index)) {
        CRoulletteMgr::NoteOffBoard("the state", stage, index);
        return true;
    }

    CRoulletteMgr& roulette = CRoulletteMgr::GetInstance();
    roulette.coins = coins;
    roulette.stage = stage;
    roulette.SelectPrize(prize);
    roulette.displayValues = values;
    // The second argument marks the result as shown, and is true only when the packet carries a
    // real index.
    roulette.SetResult(index, index != kRouletteNoResult, false);
    if (index != kRouletteNoResult) {
        int dx, dy;
        CRoulletteMgr::BoardOffsets(dx, dy);
        // A stage's row starts at the column of the same number: stage 2 with index 3 highlights
        // column 5 of row 2.
        roulette.SetHighlight(CRoulletteMgr::CellX(stage + index), CRoulletteMgr::RowY(stage), dx, dy);
    }
    // Without prizes the window is not opened here. The request is just its two id bytes, and
    // RouletteOnPrizes opens the window when the answer comes.
    if (roulette.prizes.empty()) {
        ByteWriter w;
        w.U16(kRoulettePrizeRequest);
        mode.GetConnection().Send(CConnection::GetPacketSize(kRoulettePrizeRequest), w.Bytes().data());
    } else if (!RouletteWindow()) {
        UIWindowMgr::GetInstance().MakeWindow(kRouletteWnd);
    }
    return true;
}

// 0x0A1C: the prize table. The server sends 42 records; only the records
// the packet holds are read.
bool RouletteOnPrizes(CGameMode&, const uint8_t* packet, int length, int) {
    // The record count is worked out from the bytes after the header, so a shorter packet has to
    // be refused first.
    if (length < kRoulettePrizeHeader) return false;
    // The count is the smaller of what the packet holds and what the manager can take. A full
    // table of 42 records has 8 + 42 * 12 = 512 bytes.
    const int count = std::min<int>(RecordCount(length, kRoulettePrizeHeader, kRoulettePrizeSize),
                                    static_cast<int>(CRoulletteMgr::kMaxPrizes));
    CRoulletteMgr& roulette = CRoulletteMgr::GetInstance();
    ByteReader r = ReaderAt(packet, length, kRoulettePrizeHeader);
    for (int i = 0; i < count; ++i) {
        const int row = r.I16();
        const int column = r.I16();
        const uint32_t itemId = r.U32();
        const int count16 = r.I16();
        r.Skip(2);
        roulette.AddPrize(row, column, itemId, count16);
    }
    // RouletteOnState may have chosen the prize and the result while the table was still empty, so
    // both are set again now that the prizes are in.
    roulette.SelectPrize(roulette.selectedPrize);
    if (roulette.resultShown) roulette.SetResult(roulette.resultIndex, true, false);
    if (!RouletteWindow()) UIWindowMgr::GetInstance().MakeWindow(kRouletteWnd);
    return true;
}

// 0x0A20: the result of a spin.
bool RouletteOnSpin(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t result = r.U8();
    const int stage = r.U16();
    const int index = r.U16();
    const uint32_t prize = r.U32();
    std::array<int32_t, 3> values{};
    for (int32_t& v : values) v = r.I32();
    if (!r.Ok()) return false;
    CRoulletteMgr& roulette = CRoulletteMgr::GetInstance();
    // Results 0 and 3 both start a spin; 3 differs only in the last argument of SetResult.
    if (result == 0 || result == 3) {
        // A slot off the board would give a lap of negative length and a square off the board.
        if (!CRoulletteMgr::IsOnBoard(stage, index)) {
            CRoulletteMgr::NoteOffBoard("a spin", stage, index);
            return true;
        }
        roulette.stage = stage;
        roulette.SelectPrize(prize);
        roulette.displayValues = values;
        // The result is stored but not marked as shown, since the spin that leads to it only
        // starts below.
        roulette.SetResult(index, false, result == 3);
        int dx, dy;
        CRoulletteMgr::BoardOffsets(dx, dy);
        // The highlight sets out from the last column of the stage's row.
        roulette.StartSpin(CRoulletteMgr::CellX(CRoulletteMgr::kLastColumn), CRoulletteMgr::RowY(stage), dx, dy);
        return true;
    }
    int message = 0;
    // The remaining known results are refusals with a chat line each. An unknown one leaves
    // through default, without a line and without touching spinReady.
    switch (result) {
        case 1: message = 2634; break;
        case 2: message = 2635; break;
        case 4: message = 2693; break;
        case 5: message = 2700; break;
        default: return true;
    }
    RouletteChatLine(message, kRouletteNotice);
    // A refusal starts no spin, so spinReady is set right here, but only while the window is open.
    if (RouletteWindow()) roulette.spinReady = true;
    return true;
}

// 0x0A22: the prize was taken.
bool RouletteOnPrizeTaken(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t result = r.U8();
    const uint32_t prize = r.U32();
    if (!r.Ok()) return false;
    if (result == 0) {
        CRoulletteMgr& roulette = CRoulletteMgr::GetInstance();
        roulette.SelectPrize(prize);
        // The result is cleared and the manager reset before the window gets its message, so that
        // the window finds the new state.
        roulette.SetResult(0, false, false);
        roulette.Reset();
        if (UIWindow* window = RouletteWindow()) window->SendMsg(nullptr, 60);
    } else if (result >= 1 && result <= 3) {
        // Results 1 to 3 give messages 2636 to 2638.
        RouletteChatLine(2635 + result, kRouletteRed);
    }
    return true;
}

// 0x0A33: one display value.
bool RouletteOnValue(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t which = r.U8();
    const uint32_t value = r.U32();
    if (!r.Ok()) return false;
    CRoulletteMgr& roulette = CRoulletteMgr::GetInstance();
    // There are three display values. A higher index is dropped, though the window still gets its
    // message.
    if (which < roulette.displayValues.size()) roulette.displayValues[which] = static_cast<int32_t>(value);
    if (UIWindow* window = RouletteWindow()) window->SendMsg(nullptr, 60);
    return true;
}

// The failures 1-4 that 0x0B15 and 0x0B17 share.
void RouletteChanceFailure(int result) {
    // Gives messages 3562 to 3565. Other codes show nothing; 3561 is the question and 3566 the
    // success line.
    if (result >= 1 && result <= 4) RouletteChatLine(3561 + result, kRouletteChanceRed);
}

// 0x0B18: the chance value, which is the inventory's expansion.
bool RouletteOnChanceValue(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    // Read as signed, so that a value with the top bit set fails the range test below as a
    // negative number.
    const int16_t chance = r.I16();
    if (!r.Ok()) return false;
    // Anything outside 0..100 cannot be a chance; the one shown stays.
    if (chance < 0 || chance > 100) return true;
    GetGameState().m_identity.inventoryExpansion = chance;
    // The item window is told after the value is stored, and only if it is open.
    if (UIWindow* items = UIWindowMgr::GetInstance().GetWindow(kRouletteItemWnd)) items->SendMsg(nullptr, 23);
    return true;
}

// 0x0B15: the player confirms a refine at the chance shown.
bool RouletteOnChanceConfirm(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t result = r.U8();
    const int32_t itemId = static_cast<int32_t>(r.U32());
    if (!r.Ok()) return false;
    if (result != 0) {
        RouletteChanceFailure(result);
        return true;
    }
    const ITEM_DESC* entry = GetItemTableEntry(itemId);
    // An item without a table entry or a name still gets its question, with an empty name in it.
    const std::string name = entry && entry->identifiedName ? entry->identifiedName : "";
    const int chance = GetGameState().m_identity.inventoryExpansion;
    // The two numbers are the stored chance plus 100 and plus 110: a chance of 25 shows 125 and
    // 135.
    const std::string text = FormatMessageText(MsgStr(3561), {name, chance + 100, chance + 110});
    // The question opens after the receive pass; its answer is sent then. A
    // box that cannot open (another one is up) answers no, as a busy one did.
    UIWindowMgr::MessageBoxArgs box;
    box.text = text;
    box.kind = 2;
    box.caption = kMessageBoxCaption;
    CMode& asker = mode;
    // The lambda refers to the mode object itself, not to a local of this handler, so it can run
    // after the handler has returned as long as the mode exists.
    const auto answered = [&asker](int answer) {
        // Only answer 172 sends 311. Every other answer, a busy box included, sends 312.
        asker.SendMsg(answer == 172 ? 311 : 312, intptr_t{0}, intptr_t{0}, intptr_t{0}, intptr_t{0});
    };
    if (!UIModalGate::Get().Queue(box, answered)) answered(UIWindowMgr::kModalBusy);
    return true;
}

// 0x0B17: the refine's outcome.
bool RouletteOnChanceResult(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t result = r.U8();
    if (!r.Ok()) return false;
    if (result == 0)
        RouletteChatLine(3566, kRouletteChanceGood);
    else
        RouletteChanceFailure(result);
    return true;
}

}  // namespace

// 0x0A1B has no entry because the client sends it and does not receive it.
void AddRoulettePacketHandlers(PacketTable& table) {
    table.Add(0x0A1A, RouletteOnState);
    table.Add(0x0A1C, RouletteOnPrizes);
    table.Add(0x0A20, RouletteOnSpin);
    table.Add(0x0A22, RouletteOnPrizeTaken);
    table.Add(0x0A33, RouletteOnValue);
    table.Add(0x0B15, RouletteOnChanceConfirm);
    table.Add(0x0B17, RouletteOnChanceResult);
    table.Add(0x0B18, RouletteOnChanceValue);
}

}  // namespace tal::packets
