// Feeds each input as a web reply body to the party board's and the store
// backup's reply readers, as a completed transfer. The first byte picks the
// reader, the rest is the body.
#include "FuzzQuiet.h"
#include "contents/partyboard/CAdventurerAgencyMgr.h"
#include "contents/storebackup/CMCStoreInfoBackup.h"
#include "ui/framework/UIWindowMgr.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CAdventurerAgencyMgr* board = [] {
        tal::fuzz::Quiet();
        CAdventurerAgencyMgr::CreateInstance();
        return CAdventurerAgencyMgr::GetInstance();
    }();
    if (size < 1) return 0;
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    const AsyncWorkResult done{1, "fuzz", "success", true};
    CMCStoreInfoBackup& store = CMCStoreInfoBackup::GetInstance();
    switch (data[0] % 7) {
    case 0: board->OnRegistered(done, body); break;
    case 1: board->OnPartyList(done, body); break;
    case 2: board->OnMyParty(done, body); break;
    case 3: board->OnStopRecruiting(done, body); break;
    case 4: board->OnChangeMaster(done, body); break;
    case 5: store.OnLoaded(done, body); break;
    default: store.OnSaved(done, body); break;
    }
    UIWindowMgr::GetInstance().DeleteWindow(324);
    UIWindowMgr::GetInstance().DeleteRemovedWindows();
    return 0;
}
