/*
 * Keeps the reference count and last-use time of a resource and reports a failed load.
 */
#include "resource/CRes.h"

#include "foundation/UserNotice.h"
#include "platform/Clock.h"

#include <cstdio>

void CRes::OnLoadError(const char* path) {
    char text[256];
    std::snprintf(text, sizeof text, "ResourceError : Can't find file %s\n", path ? path : "");
    tal::ErrorMsg(text, 0);
}

void CRes::Release() {
    lastUse_ = tal::platform::TimeGetTime();
    // Nothing is deleted at zero; Release only records that one user has gone.
    --refCount_;
}

void CRes::Touch() { lastUse_ = tal::platform::TimeGetTime(); }

void CRes::SetIdentity(const HashedName& name, int slot) {
    name_ = name;
    slot_ = slot;
    lastUse_ = tal::platform::TimeGetTime();
}
