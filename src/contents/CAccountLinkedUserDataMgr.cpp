/*
 * Provides the one shared manager, built on the first GetInstance call.
 */
#include "contents/CAccountLinkedUserDataMgr.h"

CAccountLinkedUserDataMgr& CAccountLinkedUserDataMgr::GetInstance() {
    static CAccountLinkedUserDataMgr instance;
    return instance;
}
