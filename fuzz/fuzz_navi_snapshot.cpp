// Feeds each input to the navigation snapshot reader (replay chunk 23) and
// to the target, entry and link record readers over a small table, then
// checks that the snapshot the manager writes afterwards reads back whole.
#include "FuzzQuiet.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/NaviSnapshot.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

CNaviMgr& FuzzSnapshotTables() {
    static CNaviMgr* mgr = [] {
        auto* m = new CNaviMgr;
        auto* brindle = new CNavi_Map(0, "brindle", "Brindle", 100, 100, 5001);
        auto* corvane = new CNavi_Map(1, "corvane", "Corvane", 100, 100, 5001);
        m->AddMap(brindle);
        m->AddMap(corvane);
        brindle->AddNpc(new CNavi_Object(101, 7001, "Quill Merchant", "", 10, 11, brindle));
        corvane->AddMonster(new CNavi_Object(300, 1201, "Moss Crawler", "", 0, 0, corvane));
        brindle->AddLink(new CNavi_Link(200, 0, "gate", "", 40, 41, brindle, corvane, 12, 13));
        return m;
    }();
    return *mgr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tal::fuzz::Quiet();
    FuzzSnapshotTables();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CNaviMgr& mgr = FuzzSnapshotTables();
    const std::span<const uint8_t> bytes(data, size);
    tal::navi::NaviSnapshotState state;
    const int read = tal::navi::ReadNaviSnapshot(bytes, state);
    if (read > static_cast<int>(size)) __builtin_trap();
    mgr.DecodeTarget(bytes);
    mgr.DecodeEntry(bytes);
    mgr.DecodeLink(bytes);
    if (mgr.RestoreState(bytes) != read) __builtin_trap();
    for (const NaviTarget& result : mgr.Results())
        if (!result.entry) __builtin_trap();
    const std::vector<uint8_t> written = mgr.SaveState();
    tal::navi::NaviSnapshotState again;
    if (tal::navi::ReadNaviSnapshot(written, again) != static_cast<int>(written.size())) __builtin_trap();
    mgr.ClearResults();
    return 0;
}
