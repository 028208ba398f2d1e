// Writing the replay chunks of a full game state (an inventory of 800 items,
// 100 skills, a full party, friend and guild list, every other list and set
// filled) and reading them back into the state, against one memcpy of the
// same byte count. The chunks carry neither the skills nor the guild roster:
// they are in the state only so that it is a full one.
#include "BenchRatio.h"
#include "SampleGameState.h"
#include "foundation/Log.h"
#include "foundation/UserNotice.h"
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "gamestate/ReplayStateChunks.h"

#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr int kGuildMembers = 76;

void FillGuildRoster() {
    GuildRoster& roster = GetGuildRoster();
    roster.ClearMembers();
    for (int i = 0; i < kGuildMembers; ++i) {
        GuildMemberInfo m;
        m.accountId = 3000 + i;
        m.characterId = 7000 + i;
        m.name = "Oakward" + std::to_string(i);
        m.level = 40 + i % 60;
        m.positionName = i ? "Warden" : "Keeper";
        m.memo = "On watch at the east gate";
        roster.AddMember(m);
    }
}

CGameState& FullState() {
    static CGameState* state = [] {
        tal::SetLogSink([](const std::string&) {});
        tal::SetNoticeBoxHandler([](const std::string&, const std::string&, int) { return 0; });
        CGameState& s = GetGameState();
        tal::tools::SampleSize size;
        size.inventory = 800;
        size.otherListItems = 20;
        size.skills = 100;
        size.partyMembers = 12;
        size.friends = 40;
        tal::tools::FillSampleGameState(s, size);
        FillGuildRoster();
        return &s;
    }();
    return *state;
}

size_t ChunkBytes() {
    size_t total = 0;
    for (const ReplayStateChunk& c : kReplayStateChunks) total += (FullState().*c.write)().size();
    return total;
}

void EmptyLists(CGameState& s) {
    for (ItemList* list : {&s.m_itemLists.inventory, &s.m_itemLists.npcShop, &s.m_itemLists.purchase,
                           &s.m_itemLists.spare, &s.m_itemLists.sell, &s.m_itemLists.storage, &s.m_itemLists.cart,
                           &s.m_itemLists.viewedVendingShop, &s.m_itemLists.vendingMirror,
                           &s.m_itemLists.myVendingShop, &s.m_itemLists.vendingPurchase, &s.m_itemLists.shopMake,
                           &s.m_itemLists.pendingPurchase})
        list->clear();
    s.m_partyLists.party.clear();
    s.m_partyLists.friends.clear();
}

// The reading appends to the lists, so they are emptied between the writing
// and the reading; timeEmptying says whether freeing the old entries counts.
void WriteAndRead(benchmark::State& state, bool timeEmptying) {
    CGameState& s = FullState();
    std::vector<std::vector<uint8_t>> chunks(std::size(kReplayStateChunks));
    for (auto _ : state) {
        for (size_t i = 0; i < std::size(kReplayStateChunks); ++i) chunks[i] = (s.*kReplayStateChunks[i].write)();
        if (!timeEmptying) state.PauseTiming();
        EmptyLists(s);
        if (!timeEmptying) state.ResumeTiming();
        for (size_t i = 0; i < std::size(kReplayStateChunks); ++i)
            if ((s.*kReplayStateChunks[i].read)(chunks[i]) < 0) state.SkipWithError("a chunk was refused");
    }
    if (s.m_itemLists.inventory.size() != 800) state.SkipWithError("the inventory did not come back");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ChunkBytes()));
}

void BM_ChunksWriteAndRead(benchmark::State& state) { WriteAndRead(state, true); }
void BM_ChunksWriteAndReadNotEmptying(benchmark::State& state) { WriteAndRead(state, false); }

// The writing alone, to tell its share of the round trip.
void BM_ChunksWriteOnly(benchmark::State& state) {
    CGameState& s = FullState();
    std::vector<std::vector<uint8_t>> chunks(std::size(kReplayStateChunks));
    for (auto _ : state)
        for (size_t i = 0; i < std::size(kReplayStateChunks); ++i) chunks[i] = (s.*kReplayStateChunks[i].write)();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ChunkBytes()));
}

// A floor for the reading: every list's entries made again as copies of
// records already in memory and freed, without a byte of the chunks read.
void BM_ListEntriesCopiedAndFreed(benchmark::State& state) {
    CGameState& s = FullState();
    const ItemList* lists[] = {&s.m_itemLists.inventory, &s.m_itemLists.npcShop, &s.m_itemLists.purchase,
                               &s.m_itemLists.spare, &s.m_itemLists.sell, &s.m_itemLists.storage,
                               &s.m_itemLists.cart, &s.m_itemLists.viewedVendingShop, &s.m_itemLists.vendingMirror,
                               &s.m_itemLists.myVendingShop, &s.m_itemLists.vendingPurchase,
                               &s.m_itemLists.shopMake, &s.m_itemLists.pendingPurchase};
    for (auto _ : state) {
        for (const ItemList* list : lists) {
            ItemList copy(*list);
            benchmark::DoNotOptimize(copy);
        }
    }
}

void BM_MemcpyChunkBytes(benchmark::State& state) {
    const size_t bytes = ChunkBytes();
    std::vector<uint8_t> from(bytes, 0x5A), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

BENCHMARK(BM_ChunksWriteAndRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChunksWriteAndReadNotEmptying)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChunksWriteOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListEntriesCopiedAndFreed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyChunkBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::printf("chunk bytes of the full state: %zu\n", ChunkBytes());
    return tal::bench::RunWithRatios(argc, argv, {{"BM_ChunksWriteAndRead", "BM_MemcpyChunkBytes"},
                                                {"BM_ChunksWriteAndReadNotEmptying", "BM_MemcpyChunkBytes"},
                                                {"BM_ListEntriesCopiedAndFreed", "BM_MemcpyChunkBytes"}});
}
