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
    void DropOldestSent();

    struct Pair {
        int32_t guildId;
        int32_t version;
    };
    std::deque<Pair> pending;
    std::unordered_set<uint64_t> pendingKeys_;
    std::deque<Sent> sent;
    // How many records of each pair `sent` holds: the check runs for every
    // pair that comes up, every frame.
    std::unordered_map<uint64_t, uint32_t> sentKeys_;
    std::function<void(int32_t, int32_t)> poster_;
};
