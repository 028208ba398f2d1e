#pragma once
// The emblem download queue: one download posted per frame, each (guild,
// version) at most once a minute. Main thread only.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <unordered_set>

class CGuildEmblemReqBundle {
public:
    static constexpr uint32_t kResendMs = 60000;
    // Emblems drawn at once are a few hundred; past these the oldest wait
    // is not worth more memory (a pair left out is queued again on a later draw).
    static constexpr size_t kMaxPending = 1024;
    static constexpr size_t kMaxSent = 4096;

    struct Sent {
        int32_t guildId;
        int32_t version;
        uint32_t time;
    };

    CGuildEmblemReqBundle();
    virtual ~CGuildEmblemReqBundle() = default;

    void Push(int32_t guildId, int32_t version);
    void Process();
    void Process(uint32_t now);

    // Where a chosen pair goes: the emblem service's download by default.
    void SetPoster(std::function<void(int32_t, int32_t)> poster) { poster_ = std::move(poster); }

    size_t PendingCount() const { return pending.size(); }
    size_t SentCount() const { return sent.size(); }

private:
    static uint64_t Key(int32_t guildId, int32_t version) {
        return (uint64_t{static_cast<uint32_t>(guildId)} << 32) | static_cast<uint32_t>(version);
    }
    bool IsSent(uint64_t key) const { return sentKeys_.count(key) != 0; }
    // Drops the front record; true when its pair was asked for in `round`.
    bool DropOldestSent(uint64_t round);

    struct Pair {
        int32_t guildId;
        int32_t version;
    };
    std::deque<Pair> pending;
    std::unordered_set<uint64_t> pendingKeys_;
    std::deque<Sent> sent;
    // Per pair in `sent`: its records, and the round in which a display last
    // asked for it. A pair asked for while its download is out is only
    // marked, not queued (no queue churn every frame for every missing
    // emblem); when its record expires and it was asked for since the last
    // round it is queued then, as if it had waited in `pending`.
    struct SentKey {
        uint32_t records = 0;
        uint64_t askedRound = 0;
    };
    std::unordered_map<uint64_t, SentKey> sentKeys_;
    uint64_t round_ = 1;
    std::function<void(int32_t, int32_t)> poster_;
};
