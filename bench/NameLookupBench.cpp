// A frame's 100 name and 100 card look-ups (half of each known, half still
// asked for) with 1,000 ids waiting in each store's queue, against the same
// look-ups in plain hash maps that answer a copy of the name and the card.
#include "BenchRatio.h"
#include "contents/namecards/CActorNameCardHolder.h"
#include "contents/names/CPlayerNameDictionary.h"
#include "script/MsgStr.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kLookupsPerFrame = 100;
// Known ids run from 0 to 1,999 and pending ones from 1,000,000 to 1,000,999, so the two ranges
// cannot meet.
constexpr uint32_t kKnown = 2000;
constexpr uint32_t kPending = 1000;
constexpr uint32_t kFirstUnknown = 1000000;

std::string BenchName(uint32_t id) { return "Wayfarer " + std::to_string(id); }

// Ids a frame asks for: even steps known, odd steps among the pending ones.
std::vector<uint32_t> FrameIds() {
    std::vector<uint32_t> ids;
    // The same 100 ids come out on each call: i = 2 gives the known id 34, i = 3 the pending id
    // 1,000,021. Neither modulo wraps at this size, as the largest products are 98 * 17 = 1,666
    // and 99 * 7 = 693.
    for (int i = 0; i < kLookupsPerFrame; ++i)
        ids.push_back(i % 2 == 0 ? static_cast<uint32_t>(i * 17) % kKnown : kFirstUnknown + static_cast<uint32_t>(i * 7) % kPending);
    return ids;
}

void BM_NameStoreLookups(benchmark::State& state) {
    LoadMsgStringTable(0);
    CPlayerNameDictionary names;
    CActorNameCardHolder cards;
    for (uint32_t id = 0; id < kKnown; ++id) {
        names.AddName(id, BenchName(id));
        if (id < 400) cards.SetCard(id, BenchName(id), "", "Meadow wayfarers", "guest", "", "", 0);
    }
    // The queues are filled before the timed loop, so the look-ups run against full queues and the
    // filling is not measured.
    for (uint32_t i = 0; i < kPending; ++i) {
        names.RequestName(kFirstUnknown + i);
        cards.GetCard(kFirstUnknown + i);
    }
    const std::vector<uint32_t> ids = FrameIds();
    size_t total = 0;
    for (auto _ : state) {
        for (uint32_t id : ids) {
            total += names.GetName(id).size();
            // Parity tells the halves apart, since even steps give even ids and odd steps odd
            // ones. An even id is folded into the 400 that have cards (1,666 becomes 66); an odd
            // one stays pending.
            total += cards.GetCard(id % 2 == 0 ? id % 400 : id).name.size();
        }
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * kLookupsPerFrame * 2);
}
BENCHMARK(BM_NameStoreLookups);

void BM_PlainMapLookups(benchmark::State& state) {
    LoadMsgStringTable(0);
    std::unordered_map<uint32_t, std::string> names;
    std::unordered_map<uint32_t, CActorNameCard> cards;
    for (uint32_t id = 0; id < kKnown; ++id) {
        names[id] = BenchName(id);
        if (id < 400) cards[id] = {BenchName(id), "", "Meadow wayfarers", "guest", "", "", 0, 1};
    }
    const std::string placeholder = MsgStr(581);
    const CActorNameCard empty;
    const std::vector<uint32_t> ids = FrameIds();
    size_t total = 0;
    for (auto _ : state) {
        for (uint32_t id : ids) {
            auto name = names.find(id);
            // Wrapping both branches in std::string forces a copy; without it the expression would
            // only refer to the stored string.
            total += (name == names.end() ? std::string(placeholder) : std::string(name->second)).size();
            auto card = cards.find(id % 2 == 0 ? id % 400 : id);
            total += (card == cards.end() ? empty : card->second).name.size();
        }
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * kLookupsPerFrame * 2);
}
BENCHMARK(BM_PlainMapLookups);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv, {{"BM_NameStoreLookups", "BM_PlainMapLookups"}});
}
