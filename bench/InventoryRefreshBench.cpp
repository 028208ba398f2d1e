// 100 item-change packets in one frame with the inventory, storage and cart
// windows open (storage and cart stand in as the window manager's
// placeholders here): each change asks the item windows to rebuild, and the
// inventory rebuilds once, in the frame. Against a baseline of one rebuild of
// the same list, and the cost of rebuilding at every change for comparison.
#include "BenchRatio.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/inventory/UIItemWnd.h"

namespace {

constexpr int kHeld = 150;
constexpr int kChanges = 100;

class RefreshingHost : public tal::GameStateHost {
public:
    void RefreshItemWindows() override { UIWindowMgr::GetInstance().RefreshItemWindows(); }
};

UIItemWnd* OpenWindows() {
    static RefreshingHost host;
    tal::SetGameStateHost(&host);
    CGameState& state = GetGameState();
    state.m_itemLists = {};
    for (int i = 0; i < kHeld; ++i) {
        ItemInfo item;
        item.index = 2 + i, item.count = 5, item.identified = 1, item.type = i % 2 == 0 ? 0 : 3;
        item.SetItemId(7600 + i % 40);
        state.AddInventoryItem(item, false);
    }
    UIWindowMgr::ResetInstance();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.SetScreenSize(1024, 768);
    RegisterInventoryWindows();
    for (int id : {33, 40}) windows.MakeWindow(id);
    auto* inventory = dynamic_cast<UIItemWnd*>(windows.MakeWindow(UIItemWnd::kWindowId));
    if (inventory) inventory->BuildIfPending();
    return inventory;
}

// One change: a stack of the inventory grows by one, as an item-added packet does it.
void Change(int n) {
    ItemInfo item;
    item.index = 2 + n % kHeld, item.count = 1, item.identified = 1, item.type = n % kHeld % 2 == 0 ? 0 : 3;
    item.SetItemId(7600 + n % kHeld % 40);
    GetGameState().AddInventoryItem(item, true);
}

void BM_HundredChangesOneFrame(benchmark::State& state) {
    UIItemWnd* inventory = OpenWindows();
    if (!inventory) return state.SkipWithError("no inventory window");
    for (auto _ : state) {
        for (int n = 0; n < kChanges; ++n) Change(n);
        inventory->OnProcess();
        benchmark::DoNotOptimize(inventory->items.size());
    }
}
BENCHMARK(BM_HundredChangesOneFrame);

void BM_HundredChangesEachRebuilt(benchmark::State& state) {
    UIItemWnd* inventory = OpenWindows();
    if (!inventory) return state.SkipWithError("no inventory window");
    for (auto _ : state) {
        for (int n = 0; n < kChanges; ++n) {
            Change(n);
            inventory->Rebuild();
        }
        benchmark::DoNotOptimize(inventory->items.size());
    }
}
BENCHMARK(BM_HundredChangesEachRebuilt);

void BM_OneRebuildBaseline(benchmark::State& state) {
    UIItemWnd* inventory = OpenWindows();
    if (!inventory) return state.SkipWithError("no inventory window");
    for (auto _ : state) {
        inventory->Rebuild();
        benchmark::DoNotOptimize(inventory->items.size());
    }
}
BENCHMARK(BM_OneRebuildBaseline);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv,
                                     {{"BM_HundredChangesOneFrame", "BM_OneRebuildBaseline"},
                                      {"BM_HundredChangesEachRebuilt", "BM_OneRebuildBaseline"}});
}
