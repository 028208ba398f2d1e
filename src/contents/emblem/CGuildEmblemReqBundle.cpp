/*
 * Spreads emblem downloads over frames and keeps a pair from being requested again within a
 * minute. Push queues a pair or, if its download is on record, marks it as still wanted; Process
 * expires old records, requeues the marked ones and posts at most one download.
 */
#include "contents/emblem/CGuildEmblemReqBundle.h"

#include "contents/emblem/CEmblemDataMgr.h"
#include "platform/Clock.h"

CGuildEmblemReqBundle::CGuildEmblemReqBundle() {
    poster_ = [](int32_t guildId, int32_t version) {
        if (CEmblemDataMgr* service = CEmblemDataMgr::GetInstancePtr()) service->RequestDownload(guildId, version);
    };
}

void CGuildEmblemReqBundle::Push(int32_t guildId, int32_t version) {
    const uint64_t key = Key(guildId, version);
    if (auto it = sentKeys_.find(key); it != sentKeys_.end()) {
        it->second.askedRound = round_;
        return;
    }
    if (pending.size() >= kMaxPending) return;
    if (!pendingKeys_.insert(key).second) return;
    pending.push_back({guildId, version});
}

bool CGuildEmblemReqBundle::DropOldestSent(uint64_t round) {
    // Copied because pop_front destroys the element.
    const Sent front = sent.front();
    sent.pop_front();
    auto it = sentKeys_.find(Key(front.guildId, front.version));
    if (it == sentKeys_.end() || --it->second.records > 0) return false;
    const bool asked = it->second.askedRound == round;
    sentKeys_.erase(it);
    return asked;
}

void CGuildEmblemReqBundle::Process() { Process(tal::platform::TimeGetTime()); }

void CGuildEmblemReqBundle::Process(uint32_t now) {
    // Pushes since the last call were stamped with this number; raising round_ now gives later
    // ones the next.
    const uint64_t round = round_++;
    // Unsigned, so a tick that wrapped still expires its records.
    while (!sent.empty() && now - sent.front().time >= kResendMs) {
        const Sent front = sent.front();
        if (DropOldestSent(round)) Push(front.guildId, front.version);
    }
    while (!pending.empty()) {
        const Pair pair = pending.front();
        pending.pop_front();
        const uint64_t key = Key(pair.guildId, pair.version);
        pendingKeys_.erase(key);
        if (IsSent(key)) continue;
        // Guild 0 is dropped and ends this call without a post.
        if (pair.guildId == 0) return;
        if (poster_) poster_(pair.guildId, pair.version);
        // Makes room at the cap; the returned mark is ignored, so nothing is requeued.
        if (sent.size() >= kMaxSent) DropOldestSent(0);
        sent.push_back({pair.guildId, pair.version, now});
        ++sentKeys_[key].records;
        return;
    }
}
