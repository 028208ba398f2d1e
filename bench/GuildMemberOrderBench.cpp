// The member tab's frames over a guild of 500: each frame one member goes on
// or off line, the tab reloads the roster and orders it (on-line first), and
// a steady frame orders nothing; against std::stable_sort of the 500 prepared
// keys (on-line flag, wide name) in the same run.
#include "BenchRatio.h"
#include "gamestate/GuildRoster.h"
#include "ui/windows/guild_party_mail/guild/GuildMemberSort.h"
#include "ui/windows/guild_party_mail/guild/UIGuildMemberManageWnd.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kMembers = 500;

// Both benchmarks call this first, because the roster is shared and the on-line flags flipped by
// an earlier run would otherwise carry over.
void FillRoster() {
    GuildRoster& roster = GetGuildRoster();
    roster.members.clear();
    for (int i = 0; i < kMembers; ++i) {
        GuildMemberInfo m;
        m.accountId = 2000000 + i;
        m.characterId = 150000 + i;
        // 7919 and 500 share no factor, so the 500 numbers are all different and out of order: i =
        // 1 gives 419, i = 2 gives 338.
        m.name = "Lamplighter " + std::to_string((i * 7919) % kMembers);
        m.positionId = i % 8;
        m.level = 1 + (i * 37) % 99;
        m.online = i % 3 == 0;
        roster.members.push_back(m);
    }
}

void BM_MemberTabFrames(benchmark::State& state) {
    FillRoster();
    GuildRoster& roster = GetGuildRoster();
    UIGuildMemberManageWnd tab;
    // The first load and ordering happen before the timed loop, so start-up work is not counted.
    tab.SendMsg(nullptr, UIGuildWnd::kMsgRefresh);
    tab.ApplyOnlineFirst();
    int frame = 0;
    size_t sortedOnSteadyFrames = 0;
    for (auto _ : state) {
        // A step of 131 shares no factor with 500, so 500 frames in a row touch each member once:
        // 0, 131, 262, 393, 24 and so on.
        GuildMemberInfo& changed = roster.members[static_cast<size_t>((frame * 131) % kMembers)];
        changed.online = changed.online ? 0 : 1;
        tab.SendMsg(nullptr, UIGuildWnd::kMsgRefresh);  // the roster changed
        tab.ApplyOnlineFirst();
        // A steady frame: nothing changed, nothing is ordered.
        const bool dirtyBefore = tab.orderDirty;
        tab.ApplyOnlineFirst();
        sortedOnSteadyFrames += dirtyBefore ? 1 : 0;
        benchmark::DoNotOptimize(tab.members.data());
        ++frame;
    }
    // Prints only if the order was still marked dirty after the first ApplyOnlineFirst of some
    // frame.
    if (sortedOnSteadyFrames) std::printf("steady frames ordered the list %zu times\n", sortedOnSteadyFrames);
    state.SetItemsProcessed(state.iterations() * kMembers);
}
BENCHMARK(BM_MemberTabFrames);

struct PreparedKey {
    int online;
    const std::u16string* name;
    int index;
};

void BM_StableSortOfPreparedKeys(benchmark::State& state) {
    FillRoster();
    std::vector<std::u16string> names;
    // All names are stored before the loop below takes their addresses; a later push_back could
    // reallocate and leave those pointers dangling.
    for (const GuildMemberInfo& m : GetGuildRoster().members) names.push_back(tal::ui::GuildSortKey(m.name));
    std::vector<PreparedKey> prepared;
    for (int i = 0; i < kMembers; ++i)
        prepared.push_back({GetGuildRoster().members[static_cast<size_t>(i)].online, &names[static_cast<size_t>(i)], i});
    int frame = 0;
    for (auto _ : state) {
        PreparedKey& changed = prepared[static_cast<size_t>((frame * 131) % kMembers)];
        changed.online = changed.online ? 0 : 1;
        // Sorting a fresh copy makes each frame start from roster order, not from the last result;
        // the copy is part of the measured time.
        std::vector<PreparedKey> keys = prepared;
        std::stable_sort(keys.begin(), keys.end(), [](const PreparedKey& a, const PreparedKey& b) {
            return a.online != b.online ? a.online > b.online : *a.name < *b.name;
        });
        benchmark::DoNotOptimize(keys.data());
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * kMembers);
}
BENCHMARK(BM_StableSortOfPreparedKeys);

}  // namespace

int main(int argc, char** argv) {
    // These strings must match the function names registered with BENCHMARK.
    return tal::bench::RunWithRatios(argc, argv, {{"BM_MemberTabFrames", "BM_StableSortOfPreparedKeys"}});
}
