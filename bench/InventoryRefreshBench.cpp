// 100 item-change packets in one frame with the inventory, the storage (with
// a category window and the search window) and the cart open: each change
// marks its window, and the frame's process pass fills each marked window
// once. Against a baseline of one fill of every window, and the cost of
// filling at every change for comparison. The counters give the fills of
// each window per frame.
#include "BenchRatio.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/base/UIItemBaseWnd.h"
#include "ui/windows/items/storage/UIItemStoreWnd.h"

#include <array>

namespace {

constexpr int kHeld = 150;
constexpr int kChanges = 100;
// Inventory, storage, its consumables window, its search window, cart.
constexpr std::array<int, 5> kWindows = {8, 33, 146, 153, 40};
constexpr std::array<const char*, 5> kCounters = {"inventory/frame", "storage/frame", "category/frame",
                                                  "search/frame", "cart/frame"};

class WindowHost : public tal::GameStateHost {
public:
    void SendWindowMsg(int windowId, int message) override {
        if (UIWindow* window = UIWindowMgr::GetInstance().GetWindow(windowId)) window->SendMsg(nullptr, message);
    }
    void RefreshItemWindows() override { UIWindowMgr::GetInstance().RefreshItemWindows(); }
};

ItemInfo Stack(int n, int count) {
    ItemInfo item;
    item.index = 2 + n % kHeld, item.count = count, item.identified = 1, item.type = n % kHeld % 2 == 0 ? 0 : 3;
    item.SetItemId(7600 + n % kHeld % 40);
    return item;
}

std::array<UIItemBaseWnd*, 5> OpenWindows() {
    static WindowHost host;
    tal::SetGameStateHost(&host);
    CGameState& state = GetGameState();
    state.m_itemLists = {};
    for (int i = 0; i < kHeld; ++i) {
        state.AddInventoryItem(Stack(i, 5), false);
        state.AddStorageItem(Stack(i, 5), false);
        state.AddCartItem(Stack(i, 5));
    }
    UIWindowMgr::ResetInstance();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.SetScreenSize(1024, 768);
    RegisterItemFamilyWindows();
    windows.MakeWindow(8);
    windows.MakeWindow(40);
    if (auto* storage = dynamic_cast<UIItemStoreWnd*>(windows.MakeWindow(33))) {
        storage->ready = true;
        storage->SendMsg(nullptr, UIItemBaseWnd::kMsgControl, 146, 1);
        storage->searchEdit->SetText("7");
        storage->SendMsg(nullptr, UIItemBaseWnd::kMsgControl, UIItemStoreWnd::kSearchId);
    }
    std::array<UIItemBaseWnd*, 5> open{};
    for (size_t i = 0; i < kWindows.size(); ++i) open[i] = dynamic_cast<UIItemBaseWnd*>(windows.GetWindow(kWindows[i]));
    windows.ProcessWindows();
    return open;
}

bool AllOpen(const std::array<UIItemBaseWnd*, 5>& open) {
    for (UIItemBaseWnd* window : open)
        if (!window) return false;
    return true;
}

// One change, as an item-added packet makes it: a stack of the inventory,
// the storage or the cart grows by one.
void Change(int n) {
    CGameState& state = GetGameState();
    switch (n % 3) {
        case 0: state.AddInventoryItem(Stack(n, 1), true); break;
        case 1: state.AddStorageItem(Stack(n, 1), true); break;
        default: state.AddCartItem(Stack(n, 1)); break;
    }
}

void ReportFills(benchmark::State& state, const std::array<UIItemBaseWnd*, 5>& open,
                 const std::array<uint32_t, 5>& before) {
    for (size_t i = 0; i < open.size(); ++i)
        state.counters[kCounters[i]] =
            static_cast<double>(open[i]->rebuildCount - before[i]) / static_cast<double>(state.iterations());
}

std::array<uint32_t, 5> Fills(const std::array<UIItemBaseWnd*, 5>& open) {
    std::array<uint32_t, 5> counts{};
    for (size_t i = 0; i < open.size(); ++i) counts[i] = open[i]->rebuildCount;
    return counts;
}

void BM_HundredChangesOneFrame(benchmark::State& state) {
    const auto open = OpenWindows();
    if (!AllOpen(open)) return state.SkipWithError("an item window is missing");
    const auto before = Fills(open);
    for (auto _ : state) {
        for (int n = 0; n < kChanges; ++n) Change(n);
        UIWindowMgr::GetInstance().ProcessWindows();
        benchmark::DoNotOptimize(open[0]->items.size());
    }
    ReportFills(state, open, before);
}
BENCHMARK(BM_HundredChangesOneFrame);

// What it cost when every change filled its windows at once.
void BM_HundredChangesEachRebuilt(benchmark::State& state) {
    const auto open = OpenWindows();
    if (!AllOpen(open)) return state.SkipWithError("an item window is missing");
    const auto before = Fills(open);
    for (auto _ : state) {
        for (int n = 0; n < kChanges; ++n) {
            Change(n);
            for (UIItemBaseWnd* window : open) window->BuildIfPending();
        }
        benchmark::DoNotOptimize(open[0]->items.size());
    }
    ReportFills(state, open, before);
}
BENCHMARK(BM_HundredChangesEachRebuilt);

void BM_OneFillOfEachBaseline(benchmark::State& state) {
    const auto open = OpenWindows();
    if (!AllOpen(open)) return state.SkipWithError("an item window is missing");
    for (auto _ : state) {
        for (int id : {8, 33, 40}) UIWindowMgr::GetInstance().GetWindow(id)->SendMsg(nullptr, UIItemBaseWnd::kMsgRebuild);
        UIWindowMgr::GetInstance().ProcessWindows();
        benchmark::DoNotOptimize(open[0]->items.size());
    }
}
BENCHMARK(BM_OneFillOfEachBaseline);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv,
                                     {{"BM_HundredChangesOneFrame", "BM_OneFillOfEachBaseline"},
                                      {"BM_HundredChangesEachRebuilt", "BM_OneFillOfEachBaseline"}});
}
