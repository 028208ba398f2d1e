/*
 * Provides the single shared instance, built on the first call.
 */
#include "ui/windows/guild/CTadexSystemMgr.h"

CTadexSystemMgr& CTadexSystemMgr::GetInstance() {
    static CTadexSystemMgr manager;
    return manager;
}
