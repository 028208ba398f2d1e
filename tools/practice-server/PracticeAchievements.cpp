/*
 * Keeps one state per achievement and turns each change into packets for the caller to queue; the
 * claim request at the end is handled for a player on the map. EnterMap and Strike raise a counter
 * through Advance, which answers with an Update, and Claim pays out a completed achievement.
 * Update and List both work out the totals from the states as they stand, so a state must be
 * changed before its packet is built. Restore replaces all states and therefore belongs before the
 * first EnterMap.
 */
#include "PracticeAchievements.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "AccountStore.h"
#include "PracticeItems.h"
#include "SampleAchievements.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <algorithm>

namespace tal::practice {
namespace {

const tal::tools::SampleAchievement* Find(int32_t id) {
    for (const tal::tools::SampleAchievement& a : tal::tools::SampleAchievements())
        if (a.id == id) return &a;
    return nullptr;
}

}  // namespace

// Completed achievements count whether claimed or not, and levels start at 1. With 50 to a level,
// a score of 120 gives level 3, 20 gained within it and 50 needed.
void PracticeAchievements::Totals(ByteWriter& w) const {
    uint32_t score = 0;
    for (const auto& [known, state] : states_)
        if (state.completed)
            if (const auto* a = Find(known)) score += static_cast<uint32_t>(a->score);
    w.U32(score);
    w.U16(static_cast<uint16_t>(1 + score / kExperiencePerLevel));
    w.U32(score % kExperiencePerLevel);
    w.U32(kExperiencePerLevel);
}

namespace {

void StateRecord(ByteWriter& w, int32_t id, uint8_t completed, const int32_t (&counters)[10], int32_t time,
                 uint8_t rewardTaken) {
    w.U32(static_cast<uint32_t>(id));
    w.U8(completed);
    for (int32_t counter : counters) w.U32(static_cast<uint32_t>(counter));
    w.U32(static_cast<uint32_t>(time));
    w.U8(rewardTaken);
}

}  // namespace

// An id without a state is told as a blank one; the lookup adds nothing to the map.
std::vector<uint8_t> PracticeAchievements::Update(int32_t id) const {
    const State state = states_.count(id) ? states_.at(id) : State{};
    ByteWriter w;
    w.U16(kUpdate);
    Totals(w);
    StateRecord(w, id, state.completed, state.counters, state.time, state.rewardTaken);
    return w.Bytes();
}

// Passing 0 leaves nothing out, which relies on no state having id 0.
std::vector<uint8_t> PracticeAchievements::List(int32_t leftOut) const {
    ByteWriter w;
    w.U16(kList);
    w.U16(0);
    w.U32(static_cast<uint32_t>(states_.size() - states_.count(leftOut)));
    Totals(w);
    for (const auto& [id, state] : states_)
        if (id != leftOut) StateRecord(w, id, state.completed, state.counters, state.time, state.rewardTaken);
    std::vector<uint8_t> bytes = w.Bytes();
    // The length was written as 0 and is filled in here, low byte first: 322 bytes (0x0142) become
    // 0x42, 0x01.
    bytes[2] = static_cast<uint8_t>(bytes.size());
    bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    return bytes;
}

PracticeAchievements::Packets PracticeAchievements::Advance(int32_t id, int32_t now) {
    const auto* a = Find(id);
    if (!a || a->lines.empty()) return {};
    // Creates the state at its first progress. The check above comes first, so an unknown id never
    // gets an entry.
    State& state = states_[id];
    if (state.completed) return {};
    state.counters[0] = std::min(state.counters[0] + 1, a->lines[0].target);
    if (state.counters[0] >= a->lines[0].target) {
        state.completed = 1;
        state.time = now;
    }
    return {Update(id)};
}

PracticeAchievements::Packets PracticeAchievements::EnterMap(int32_t now) {
    if (entered_) return {List(0)};
    entered_ = true;
    // Puts the strikes achievement in the first list at zero, but leaves a restored state as it
    // is.
    states_.try_emplace(tal::tools::kSampleAchFirstStrikes);
    // The list goes first: a state the client already holds as completed
    // would not announce itself.
    Packets done = Advance(tal::tools::kSampleAchMeadowEntry, now);
    Packets out = {List(done.empty() ? 0 : tal::tools::kSampleAchMeadowEntry)};
    out.insert(out.end(), done.begin(), done.end());
    return out;
}

PracticeAchievements::Packets PracticeAchievements::Strike(int32_t now) {
    return Advance(tal::tools::kSampleAchFirstStrikes, now);
}

PracticeAchievements::Packets PracticeAchievements::Claim(const uint8_t* packet, size_t length, PracticeItems& items,
                                                          bool& itemsChanged) {
    itemsChanged = false;
    ByteReader r(packet, length);
    r.U16();
    const int32_t id = static_cast<int32_t>(r.U32());
    if (!r.Ok()) return {};
    auto it = states_.find(id);
    const auto* a = Find(id);
    // The order matters: the iterator and the definition are tested before anything is read
    // through them.
    const bool allowed = it != states_.end() && a && it->second.completed && !it->second.rewardTaken &&
                         a->rewardItem > 0;
    ByteWriter w;
    w.U16(kClaimed);
    w.U8(allowed ? 0 : 1);
    w.U32(static_cast<uint32_t>(id));
    if (!allowed) return {w.Bytes()};
    // Set before Update is built, so the answer shows the reward as taken and a second claim is
    // refused.
    it->second.rewardTaken = 1;
    tal::net::ListItem item;
    item.itemId = static_cast<uint32_t>(a->rewardItem);
    item.type = PracticeItems::kUsableType;
    item.count = 1;
    items.Put(item);
    itemsChanged = true;
    return {w.Bytes(), Update(id)};
}

std::vector<StoredAchievement> PracticeAchievements::Keep() const {
    std::vector<StoredAchievement> kept;
    for (const auto& [id, state] : states_) {
        StoredAchievement a;
        a.id = id;
        a.completed = state.completed;
        std::copy(std::begin(state.counters), std::end(state.counters), a.counters.begin());
        a.time = state.time;
        a.rewardTaken = state.rewardTaken;
        kept.push_back(a);
    }
    return kept;
}

// Whatever was held before is dropped, and for an id kept twice the last record wins.
void PracticeAchievements::Restore(const std::vector<StoredAchievement>& kept) {
    states_.clear();
    for (const StoredAchievement& a : kept) {
        // Only what the practice set defines comes back.
        if (!Find(a.id)) continue;
        State& state = states_[a.id];
        state.completed = a.completed;
        std::copy(a.counters.begin(), a.counters.end(), std::begin(state.counters));
        state.time = a.time;
        state.rewardTaken = a.rewardTaken;
    }
}

// ---- The achievements' requests of a player on the map ----
namespace {

// A refused claim is still answered, but neither the bag lists nor a save follow it.
void AchievementClaim(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    bool changed = false;
    for (const std::vector<uint8_t>& answer :
         client.achievements.Claim(r.p, static_cast<size_t>(r.n), client.items, changed))
        server.Queue(client, answer);
    if (!changed) return;
    for (const std::vector<uint8_t>& list : client.items.InventoryLists()) server.Queue(client, list);
    // The claim and its item are kept together, at once.
    server.SaveHoldings(client);
}

}  // namespace

void AddAchievementRequests(RequestTable& table) {
    table.Add(PracticeAchievements::kClaim, AchievementClaim);
}

}  // namespace tal::practice
