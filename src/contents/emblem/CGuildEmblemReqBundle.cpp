#include "contents/emblem/CGuildEmblemReqBundle.h"

#include "contents/emblem/CEmblemDataMgr.h"
#include "platform/Clock.h"

CGuildEmblemReqBundle::CGuildEmblemReqBundle() {
    poster_ = [](int32_t guildId, int32_t version) {
        if (CEmblemDataMgr* service = CEmblemDataMgr::GetInstancePtr()) service->RequestDownload(guildId, version);
    };
}

void CGuildEmblemReqBundle::Push(int32_t guildId, int32_t version) {
    if (pending.size() >= kMaxPending) return;
    if (!pendingKeys_.insert(Key(guildId, version)).second) return;
    pending.push_back({guildId, version});
}

void CGuildEmblemReqBundle::DropOldestSent() {
    auto it = sentKeys_.find(Key(sent.front().guildId, sent.front().version));
    if (it != sentKeys_.end() && --it->second == 0) sentKeys_.erase(it);
    sent.pop_front();
}

void CGuildEmblemReqBundle::Process() { Process(tal::platform::TimeGetTime()); }

void CGuildEmblemReqBundle::Process(uint32_t now) {
    // Unsigned, so a tick that wrapped still expires its records.
    while (!sent.empty() && now - sent.front().time >= kResendMs) DropOldestSent();
    while (!pending.empty()) {
        const Pair pair = pending.front();
        pending.pop_front();
        const uint64_t key = Key(pair.guildId, pair.version);
        pendingKeys_.erase(key);
        if (IsSent(key)) continue;
        if (pair.guildId == 0) return;
        if (poster_) poster_(pair.guildId, pair.version);
        if (sent.size() >= kMaxSent) DropOldestSent();
        sent.push_back({pair.guildId, pair.version, now});
        ++sentKeys_[key];
        return;
    }
}
