/*
 * Keeps one instance at most: a second creation fails and leaves the first in place, and one that
 * comes up invalid is destroyed again.
 */
#include "ui/windows/progress_events_options/events/social/CConnectSnsMgr.h"

CConnectSnsMgr* CConnectSnsMgr::instance_ = nullptr;

bool CConnectSnsMgr::CreateInstance() {
    if (instance_) return false;
    instance_ = new CConnectSnsMgr;
    if (instance_->valid) return true;
    DestroyInstance();
    return false;
}

void CConnectSnsMgr::DestroyInstance() {
    delete instance_;
    instance_ = nullptr;
}
