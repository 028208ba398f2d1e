// Display names of 1,000 items per iteration (cards with repeats, refine,
// slots, made items with maker, element and star), composed from the item
// and card tables, against a baseline that prints the same pieces with
// snprintf from texts found beforehand.
#include "BenchRatio.h"
#include "script/CItemInfoMgr.h"
#include "script/ItemTables.h"
#include "support/TempDir.h"
#include "script/ItemInfo.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Items 0 to 999 take the ids 1100 to 2099. MakeItems and the Lua script in Tables both count to
// this constant, so each item finds its table entry.
constexpr int kItems = 1000;
constexpr int kCards = 100;

// The mix is fixed, so runs are comparable: i % 5 picks the kind, i % 11 the refine from 0 to 10,
// i % 100 the card. Item 7, for example, has id 1107, refine 7 and kind 2.
std::vector<ItemInfo> MakeItems() {
    std::vector<ItemInfo> items(kItems);
    for (int i = 0; i < kItems; ++i) {
        ItemInfo& item = items[size_t(i)];
        item.SetItemId(1100 + i);
        item.identified = 1;
        item.type = 4;
        item.refine = i % 11;
        const int32_t card = 4001 + i % kCards;
        switch (i % 5) {
            case 0:  // a doubled prefix card and a suffix card
                item.cards[0] = item.cards[1] = card;
                item.cards[3] = 4001 + (i + 1) % kCards;
                break;
            case 1:  // a made weapon: star, maker, element
                item.cards[0] = 255;
                // Two values share the slot: the low byte runs from 1 to 4 and the next byte holds
                // 10. Item 1 gets 2 | 2560 = 2562, item 6 gets 2563.
                item.cards[1] = (i % 4 + 1) | (10 << 8);
                item.cards[2] = i;
                item.cards[3] = 1;
                break;
            case 2:  // a made item of another type
                // Replaces the type 4 set above for the whole mix.
                item.type = 0;
                item.cards[0] = 254;
                item.cards[2] = i;
                break;
            case 3:  // four equal cards
                for (int32_t& slot : item.cards) slot = card;
                break;
            default:  // refine and slots only
                break;
        }
    }
    return items;
}

// The constructor writes the text files first and then has the managers read them. The folder is a
// member, so it lives as long as the object.
class Tables {
public:
    Tables() : dir_(true) {
        std::string lua;
        for (int i = 0; i < kItems; ++i) {
            const std::string id = std::to_string(1100 + i);
            // Item 7 becomes AddItem(1107, 'Unknown_1107', 'r', 'Item Name 1107', 'r', 2, 1).
            lua += "AddItem(" + id + ", 'Unknown_" + id + "', 'r', 'Item Name " + id + "', 'r', " +
                   std::to_string(i % 5) + ", 1)\n";
        }
        lua += "function main() return true, 'good' end\n";
        dir_.Write("System/iteminfo_true.lub", lua);
        std::string cards, prefixes, suffixes;
        for (int c = 0; c < kCards; ++c) {
            const std::string id = std::to_string(4001 + c);
            cards += id + "#\r\n";
            prefixes += id + "#Word" + id + "#\r\n";
            // Every third card is listed as a suffix: 4001, 4004 and so on up to 4100, 34 of the
            // 100.
            if (c % 3 == 0) suffixes += id + "#\r\n";
        }
        dir_.Write("data/CardItemNameTable.txt", cards);
        dir_.Write("data/CardPrefixNameTable.txt", prefixes);
        dir_.Write("data/CardPostfixNameTable.txt", suffixes);
        dir_.Write("data/ItemMoveInfoV5.txt", "1 0 0 0 0 0 0 0 0 ");
        CItemInfoMgr::CreateInstance();
        CItemInfoMgr::GetInstance()->Load();
        ItemTextSources sources;
        // Answers at once for any id, so no name lookup enters the timing.
        sources.playerName = [](int32_t) { return std::string("Smith"); };
        SetItemTextSources(sources);
        LoadItemTables();
    }

private:
    tal::test::TempDir dir_;
};

// The library may call a benchmark function several times while it settles the iteration count.
// The static local builds the tables on the first call and shares them from then on.
Tables& SharedTables() {
    static Tables tables;
    return tables;
}

void PerItem(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kItems);
    // The rate flag scales 1,000 items by the iterations and divides by the time; the invert flag
    // turns that into seconds per item. An iteration of 200 microseconds shows as 200 ns. Call it
    // after the timed loop.
    state.counters["per_item"] =
        benchmark::Counter(kItems, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DisplayNames(benchmark::State& state) {
    SharedTables();
    const std::vector<ItemInfo> items = MakeItems();
    // Kept outside the loops so that storage the string has grown can serve the following names.
    std::string name;
    for (auto _ : state) {
        for (const ItemInfo& item : items) {
            item.GetDisplayName(name);
            benchmark::DoNotOptimize(name.data());
        }
    }
    PerItem(state);
}

// The same pieces, looked up once before the loop.
void BM_SnprintfBaseline(benchmark::State& state) {
    SharedTables();
    const std::vector<ItemInfo> items = MakeItems();
    struct Pieces {
        std::string refine, before, name, after, slots;
    };
    std::vector<Pieces> pieces;
    for (const ItemInfo& item : items) {
        Pieces p;
        // Refine 0 leaves the piece empty: item 11 prints none, item 12 prints "+1 ".
        if (item.refine) p.refine = "+" + std::to_string(item.refine) + " ";
        p.before = "Word4001 ";
        // Relies on the tables being loaded, which SharedTables did above. The lookup stays
        // outside the timed loop.
        p.name = GetItemTableEntry(item.GetItemId())->identifiedName;
        p.after = " Word4002";
        p.slots = " [3]";
        pieces.push_back(p);
    }
    std::string name;
    char buffer[128];
    for (auto _ : state) {
        for (const Pieces& p : pieces) {
            name.clear();
            name.reserve(150);
            // The longest text, such as "+10 Word4001 Item Name 2099 Word4002 [3]", has 40
            // characters, far below the buffer's 128.
            std::snprintf(buffer, sizeof buffer, "%s%s%s%s%s", p.refine.c_str(), p.before.c_str(), p.name.c_str(),
                          p.after.c_str(), p.slots.c_str());
            name += buffer;
            benchmark::DoNotOptimize(name.data());
        }
    }
    PerItem(state);
}

BENCHMARK(BM_DisplayNames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnprintfBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The measured benchmark comes first, its baseline second. Both strings must equal the
    // function names that BENCHMARK registers.
    return tal::bench::RunWithRatios(argc, argv, {{"BM_DisplayNames", "BM_SnprintfBaseline"}});
}
