/*
 * Keeps a client's roulette: Spin charges a balance or climbs a row and leaves a win pending in
 * stage and result, and Take turns that win into a bag item and clears both. A result other than
 * kNoResult means a win is pending, and that alone decides whether the next spin is free. The
 * request handlers at the end answer from this state, ignore a client that is not ready, and are
 * hooked up by AddRouletteRequests.
 */
#include "PracticeRoulette.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "SampleRouletteAssets.h"
#include "foundation/ByteWriter.h"
#include "network/ItemPackets.h"

namespace tal::practice {
namespace {

// Row 0 has columns 0 to 8 and each further row has one fewer, so row 6 ends at column 2.
constexpr int kLastColumn = 8;

void PutBalances(tal::ByteWriter& w, const std::array<int32_t, 3>& balances) {
    for (int32_t b : balances) w.I32(b);
}

}  // namespace

uint32_t PracticeRoulette::PrizeAt(int row, int) {
    return static_cast<uint32_t>(tal::tools::kSampleRoulettePrizes[row].itemId);
}

int PracticeRoulette::CountAt(int row, int column) { return tal::tools::SampleRouletteCount(row, column); }

std::vector<uint8_t> PracticeRoulette::State() const {
    tal::ByteWriter w;
    w.U16(kRouletteState);
    w.U8(0);
    w.U32(draws);
    w.U8(static_cast<uint8_t>(stage));
    w.U8(static_cast<uint8_t>(result));
    w.U32(static_cast<uint32_t>(tal::tools::kSampleRouletteTopPrize));
    PutBalances(w, balances);
    return w.Bytes();
}

std::vector<uint8_t> PracticeRoulette::PrizeTable() {
    tal::ByteWriter w;
    w.U16(kRoulettePrizeTable);
    // The header takes 8 bytes (2 + 2 + 4) and each slot 12. The rows hold 9 + 8 + 7 + 6 + 5 + 4 +
    // 3 = 42 slots, which makes 512. Changing kRows or kLastColumn means changing the 42 as well.
    w.U16(8 + 42 * 12);
    w.U32(0);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column <= kLastColumn - row; ++column) {
            w.U16(static_cast<uint16_t>(row));
            w.U16(static_cast<uint16_t>(column));
            w.U32(PrizeAt(row, column));
            w.U16(static_cast<uint16_t>(CountAt(row, column)));
            w.U16(0);
        }
    return w.Bytes();
}

std::vector<uint8_t> PracticeRoulette::Spin() {
    uint8_t code = kSpun;
    // A pending win is tested before the balances, so climbing costs nothing. On row 6 nothing
    // changes and the win stays to be taken.
    if (result != kNoResult) {
        if (stage == kRows - 1)
            code = kTopRow;
        else
            ++stage;
    } else if (balances[2] > 0) {
        balances[2] -= 1;
        stage = 0;
    } else if (balances[1] >= 10) {
        balances[1] -= 10;
        stage = 2;
    } else if (balances[0] >= 10) {
        balances[0] -= 10;
        stage = 4;
    } else {
        code = kNoCoins;
    }
    if (code == kSpun) {
        // A fixed walk over the row's columns: 3, 0, 5, 1, ... within the row.
        ++draws;
        // Row r has 9 - r columns and the modulo keeps the result inside them: draw 1 on row 0
        // gives 8 % 9 = 8, then draw 2 on row 1 gives 13 % 8 = 5.
        result = static_cast<int>((draws * 5 + 3) % static_cast<uint32_t>(kLastColumn - stage + 1));
    }
    tal::ByteWriter w;
    w.U16(kRouletteSpun);
    w.U8(code);
    w.U16(static_cast<uint16_t>(stage));
    // A refused spin sends column 0, since result is then either 255 or the earlier win.
    w.U16(static_cast<uint16_t>(code == kSpun ? result : 0));
    w.U32(static_cast<uint32_t>(tal::tools::kSampleRouletteTopPrize));
    PutBalances(w, balances);
    return w.Bytes();
}

std::vector<uint8_t> PracticeRoulette::Take(PracticeItems& bag, bool& given) {
    given = false;
    tal::ByteWriter w;
    w.U16(kRouletteTaken);
    if (result == kNoResult) {
        w.U8(kNothing);
        w.U32(0);
        return w.Bytes();
    }
    tal::net::ListItem prize;
    prize.itemId = PrizeAt(stage, result);
    prize.type = PracticeItems::kUsableType;
    prize.count = static_cast<int16_t>(CountAt(stage, result));
    bag.Put(prize);
    given = true;
    // Cleared only after PrizeAt and CountAt have used stage and result; a second take then
    // answers kNothing.
    result = kNoResult;
    stage = 0;
    w.U8(kGiven);
    w.U32(static_cast<uint32_t>(tal::tools::kSampleRouletteTopPrize));
    return w.Bytes();
}

// Low byte first: 1E 0A 00. A pending win is left as it is, and State shows it at the next
// opening.
std::vector<uint8_t> PracticeRoulette::Closed() { return {kRouletteClosed & 0xFF, kRouletteClosed >> 8, 0}; }

std::vector<uint8_t> PracticeRoulette::Balance(int n) const {
    tal::ByteWriter w;
    w.U16(kRouletteBalance);
    w.U8(static_cast<uint8_t>(n));
    w.U32(static_cast<uint32_t>(balances[static_cast<size_t>(n)]));
    return w.Bytes();
}

// ---- The roulette's requests of a player on the map ----
namespace {

void RouletteOpen(PracticeServer& server, PracticeServer::Client& client, const MapRequest&) {
    if (!client.ready) return;
    return server.Queue(client, client.roulette.State());
}

void RoulettePrizes(PracticeServer& server, PracticeServer::Client& client, const MapRequest&) {
    if (!client.ready) return;
    return server.Queue(client, PracticeRoulette::PrizeTable());
}

void RouletteSpin(PracticeServer& server, PracticeServer::Client& client, const MapRequest&) {
    if (!client.ready) return;
    return server.Queue(client, client.roulette.Spin());
}

void RouletteTake(PracticeServer& server, PracticeServer::Client& client, const MapRequest&) {
    if (!client.ready) return;
    bool given = false;
    const std::vector<uint8_t> answer = client.roulette.Take(client.items, given);
    // The bag's new lists go out ahead of the answer to the take; without a prize only the answer
    // is sent.
    if (given)
        for (const std::vector<uint8_t>& list : client.items.InventoryLists()) server.Queue(client, list);
    return server.Queue(client, answer);
}

void RouletteClose(PracticeServer& server, PracticeServer::Client& client, const MapRequest&) {
    if (!client.ready) return;
    return server.Queue(client, PracticeRoulette::Closed());
}

}  // namespace

void AddRouletteRequests(RequestTable& table) {
    table.Add(kRouletteOpen, RouletteOpen);
    table.Add(kRoulettePrizeRequest, RoulettePrizes);
    table.Add(kRouletteSpin, RouletteSpin);
    table.Add(kRouletteTake, RouletteTake);
    table.Add(kRouletteClose, RouletteClose);
}

}  // namespace tal::practice
