// 600 stored items: sorted by drawn name, searched, and the eight category
// windows' lists rebuilt and sorted, against std::stable_sort and strstr over
// the same names prepared once, in the same run.
#include "BenchRatio.h"
#include "gamestate/CGameState.h"
#include "ui/framework/ItemNameParts.h"
#include "ui/windows/items/storage/StorageItemList.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <string>
#include <vector>

namespace {

constexpr int kStored = 600;
// The first of kWords, so it turns up as first or second word in 145 of the 600 names: 75 + 80,
// less the 10 that have it twice.
constexpr const char* kSearch = "Amber";
// Twelve kinds dealt out in turn, so each gets 50 of the 600 items.
constexpr int kKinds[] = {0, 2, 18, 4, 5, 10, 6, 3, 11, 8, 16, 7};
const char* const kWords[] = {"Amber", "Birch", "Cinder", "Dusk", "Ember", "Fallow", "Gloam", "Heron"};

// Id 65 gives "Birch Amber 65". The words repeat every 64 ids and the number every 97, so no two
// of the 600 names are equal and the sort has no ties.
std::string BenchName(int id) {
    return std::string(kWords[id % 8]) + " " + kWords[(id / 8) % 8] + " " + std::to_string(id % 97);
}

void FillStorage() {
    CGameState& state = GetGameState();
    state.ClearStorageList();
    for (int i = 0; i < kStored; ++i) {
        ItemInfo item;
        item.Clear();
        item.index = i + 1;
        // The id carries the item's number: the name builder below takes 20000 off again to get
        // the argument for BenchName.
        item.SetItemId(20000 + i);
        item.type = kKinds[i % std::size(kKinds)];
        item.count = 1 + i % 30;
        item.identified = 1;
        state.AddStorageItem(item, false);
    }
    // The builder is shared by the whole program, so the benchmark that calls FillStorage has to
    // remove it when done.
    tal::ui::SetItemNamePartsBuilder([](UIFrameWnd*, const ItemInfo& item, bool, int, ItemNameParts& out) {
        out.text = BenchName(item.GetItemId() - 20000);
        out.ends = {static_cast<int>(out.text.size())};
    });
}

void BM_StorageSortSearchRebuild(benchmark::State& state) {
    FillStorage();
    size_t total = 0;
    for (auto _ : state) {
        std::list<ItemInfo> all;
        tal::storage::CollectStorageItems(all, tal::storage::kAllCategories);
        tal::storage::SortByNameAscending(all, nullptr);
        // Collected anew because the filter narrows the list it is given, and the sorted list must
        // keep all its items.
        std::list<ItemInfo> found;
        tal::storage::CollectStorageItems(found, tal::storage::kAllCategories);
        tal::storage::FilterByName(found, kSearch, nullptr);
        total += all.size() + found.size();
        for (int category = 0; category < tal::storage::kCategoryCount; ++category) {
            std::list<ItemInfo> listed;
            tal::storage::CollectStorageItems(listed, category);
            tal::storage::SortByNameAscending(listed, nullptr);
            total += listed.size();
        }
    }
    benchmark::DoNotOptimize(total);
    // Takes the bench names out again, so they do not outlast this benchmark.
    tal::ui::SetItemNamePartsBuilder(nullptr);
}
BENCHMARK(BM_StorageSortSearchRebuild);

void BM_StableSortStrstr(benchmark::State& state) {
    struct Row {
        std::string name;
        int kind;
    };
    std::vector<Row> prepared;
    for (int i = 0; i < kStored; ++i) prepared.push_back({BenchName(i), kKinds[i % std::size(kKinds)]});
    size_t total = 0;
    for (auto _ : state) {
        // A fresh copy each pass; sorting the prepared rows in place would hand later passes
        // sorted input.
        std::vector<Row> all = prepared;
        std::stable_sort(all.begin(), all.end(), [](const Row& a, const Row& b) { return a.name < b.name; });
        size_t hits = 0;
        for (const Row& row : prepared) hits += std::strstr(row.name.c_str(), kSearch) != nullptr;
        total += all.size() + hits;
        // Uses the storage code's own CategoryOf to split the rows, so both sides apply one rule
        // for what belongs in a window.
        for (int category = 0; category < tal::storage::kCategoryCount; ++category) {
            std::vector<Row> listed;
            for (const Row& row : prepared)
                if (tal::storage::CategoryOf(row.kind, 0) == category) listed.push_back(row);
            std::stable_sort(listed.begin(), listed.end(), [](const Row& a, const Row& b) { return a.name < b.name; });
            total += listed.size();
        }
    }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_StableSortStrstr);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv, {{"BM_StorageSortSearchRebuild", "BM_StableSortStrstr"}});
}
