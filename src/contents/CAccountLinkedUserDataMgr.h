#pragma once
// Seam: the account-linked user data manager, so far only its count of saves
// posted and not yet completed, which shut-down waits for.
#include <cstdint>

class CAccountLinkedUserDataMgr {
public:
    static CAccountLinkedUserDataMgr& GetInstance();

    int32_t GetPendingSaveCount() const { return pendingSaves_; }
    // Its save, each time it posts a save work.
    void AddPendingSave() { ++pendingSaves_; }
    // The save work's Complete.
    void RemovePendingSave() {
        if (pendingSaves_ > 0) --pendingSaves_;
    }

private:
    int32_t pendingSaves_ = 0;
};
