// What the store keeps of a character between sessions: its goods, its
// progress and what it grew to, written at once and read back at its next
// arrival.
#include "PracticeClient.h"
#include "PracticeItemBoxes.h"
#include "PracticeServer.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace tal::practice {

// Runs ahead of a write-back in SaveHoldings, so the stored balance reaches bank_ before the bank
// is asked for it. An account the store has no balance for leaves bank_ as it is.
void PracticeServer::SeedBank(uint32_t accountId) {
    if (const std::optional<int64_t> kept = store_.BankOf(accountId)) bank_.Seed(accountId, *kept);
}

// client.character must be set before the call, since its charId is the key and is read without a
// check. A character with a record gets it copied back and returns early; one without falls
// through to the starter goods.
void PracticeServer::LoadHoldings(Client& client) {
    const uint32_t charId = static_cast<uint32_t>(client.character->charId);
    if (const StoredHoldings* held = store_.HoldingsOf(charId)) {
        client.items = PracticeItems(held->bag);
        client.items.money = held->money;
        client.storage.Restore(held->storage);
        client.stall.cart = PracticeItems(held->cart);
        client.attendance.daysChecked = held->daysChecked;
        client.attendance.lastDay = held->lastDay;
        client.attendance.points = held->points;
        client.welcomed = held->welcomed;
        client.cashShop.cash = held->cash;
        client.cashShop.freeCash = held->freeCash;
        client.roulette.balances = held->spins;
        client.achievements.Restore(held->achievements);
        // A negative statusPoints marks a record that holds no growth: status and skill tree then
        // keep the values they already have, while the goods above are still restored. Zero is a
        // real value, a character with no points left to spend.
        if (held->statusPoints >= 0) {
            client.status.Restore({held->statusPoints, held->jobLevel, held->baseExp, held->jobExp});
            client.skillTree.Restore(held->skillPoints, held->skillLevels);
        }
        client.boxItemsGiven = true;
        return;
    }
    // A character's first session: the starter goods, once.
    client.boxItemsGiven = tal::practice::GiveItemBoxItems(client.items);
    // Saved at once so that the next LoadHoldings finds a record and takes the early return.
    // Without this, a character whose session ended before another save would be given the starter
    // goods again.
    SaveHoldings(client);
}

// Gathers the client's goods and growth into a fresh StoredHoldings, which replaces nothing until
// SetHoldings near the end. A client that has not picked a character has no key to save under and
// is passed over.
void PracticeServer::SaveHoldings(Client& client) {
    if (!client.character) return;
    StoredHoldings held;
    held.money = client.items.money;
    held.bag = client.items.Items();
    held.storage = client.storage.stacks;
    held.cart = client.stall.cart.Items();
    held.daysChecked = client.attendance.daysChecked;
    held.lastDay = client.attendance.lastDay;
    held.points = client.attendance.points;
    held.welcomed = client.welcomed;
    held.cash = client.cashShop.cash;
    held.freeCash = client.cashShop.freeCash;
    held.spins = client.roulette.balances;
    held.achievements = client.achievements.Keep();
    // The level and parameters go into the record the character list shows,
    // the rest of what the character grew to beside the goods.
    const tal::practice::PracticeStatus::Kept grown = client.status.Keep();
    held.statusPoints = grown.points;
    held.jobLevel = grown.jobLevel;
    held.baseExp = grown.baseExp;
    held.jobExp = grown.jobExp;
    held.skillPoints = client.skillTree.Points();
    held.skillLevels = client.skillTree.KeptLevels();
    client.character->baseLevel = static_cast<int16_t>(client.status.baseLevel);
    // Copies by position, so stats needs at least as many entries as parameters, in the same
    // order.
    for (size_t k = 0; k < client.status.parameters.size(); ++k)
        client.character->stats[k] = static_cast<uint8_t>(client.status.parameters[k]);
    // The store holds its own copy of the character's record, so level and stats set on
    // client.character have to be written there too, or the saved record would keep the old ones.
    if (StoredCharacter* stored = store_.FindCharacter(static_cast<uint32_t>(client.character->charId))) {
        stored->record.baseLevel = client.character->baseLevel;
        stored->record.stats = client.character->stats;
    }
    store_.SetHoldings(static_cast<uint32_t>(client.character->charId), held);
    SeedBank(client.accountId);
    store_.SetBank(client.accountId, bank_.BalanceOf(client.accountId));
    SaveStore();
}

bool PracticeServer::SaveStore() {
    std::string error;
    if (store_.Save(error)) return true;
    std::fprintf(stderr, "practice-server: %s\n", error.c_str());
    return false;
}

// Runs a change that must either reach the disk or not happen. The copy covers the whole store, so
// apply may touch several parts of it. When apply returns false nothing is rolled back, so it must
// refuse before it changes anything; the copy is put back only when the save fails.
bool PracticeServer::ChangeStore(const std::function<bool()>& apply) {
    const AccountStore before = store_;
    if (!apply()) return false;
    if (SaveStore()) return true;
    store_ = before;
    return false;
}

}  // namespace tal::practice
