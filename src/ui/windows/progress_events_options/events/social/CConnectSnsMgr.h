#pragma once
// The social posting feature's presence: made at start-up, it lets the
// feature's hot key open and close the posting window. Main thread only.
#include <cstdint>

class CConnectSnsMgr {
public:
    // False when it exists already or did not come up valid.
    static bool CreateInstance();
    static void DestroyInstance();
    static CConnectSnsMgr* GetInstance() { return instance_; }

    uint8_t valid = 1;

private:
    CConnectSnsMgr() = default;
    static CConnectSnsMgr* instance_;
};
