// Feeds each input to the navigation's result-list reader (the window
// record 911 of a replay) over a small table, then checks that what the
// writer makes of the restored list reads back whole.
#include "FuzzQuiet.h"
#include "ui/windows/navigation/CNaviMgr.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

CNaviMgr& FuzzResultsTables() {
    static CNaviMgr* mgr = [] {
        auto* m = new CNaviMgr;
        m->AddMap(new CNavi_Map(0, "brindle", "Brindle", 100, 100, 5001));
        m->AddMap(new CNavi_Map(1, "lowmarsh_sunken_hall", "Sunken Hall", 100, 100, 5001));
        return m;
    }();
    return *mgr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tal::fuzz::Quiet();
    FuzzResultsTables();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CNaviMgr& mgr = FuzzResultsTables();
    mgr.ClearResults();
    if (!mgr.RestoreResults(std::span<const uint8_t>(data, size))) {
        if (mgr.GetResultCount() != 0) __builtin_trap();
        return 0;
    }
    for (const NaviTarget& result : mgr.Results())
        if (!result.Map() || (result.kind != 0 && result.kind != 1)) __builtin_trap();
    const std::vector<uint8_t> written = mgr.SerializeResults();
    const int count = mgr.GetResultCount();
    if (written.empty() != (count == 0)) __builtin_trap();
    if (count > 0 && (!mgr.RestoreResults(written) || mgr.GetResultCount() != count)) __builtin_trap();
    mgr.BuildResultRows();
    mgr.ClearResults();
    return 0;
}
