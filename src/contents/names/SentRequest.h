#pragma once
// A name or name-card request that went out, and the queues both stores keep
// of ids still to ask for and of requests in flight. Ids come from the
// server without end, so both queues are bounded and answer membership by
// hash rather than by a walk.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <unordered_set>

struct SentRequest {
    uint32_t id = 0;
    uint32_t sentTime = 0;
};

namespace tal {

// First in, first out; no id twice. Past kMaxPendingIds a new id is not kept:
// the reader that wants it asks again on a later frame.
class PendingIdQueue {
public:
    static constexpr size_t kMaxPendingIds = 4096;

    // False when the id was queued already or the queue is full.
    bool Push(uint32_t id) {
        if (queued_.size() >= kMaxPendingIds || !queued_.insert(id).second) return false;
        order_.push_back(id);
        return true;
    }
    bool Empty() const { return order_.empty(); }
    size_t Size() const { return order_.size(); }
    uint32_t Front() const { return order_.front(); }
    void PopFront() {
        queued_.erase(order_.front());
        order_.pop_front();
    }
    bool Contains(uint32_t id) const { return queued_.count(id) != 0; }
    void Clear() {
        order_.clear();
        queued_.clear();
    }

private:
    std::deque<uint32_t> order_;
    std::unordered_set<uint32_t> queued_;
};

// Requests in send order. A record taken out early (its answer came) stays in
// the order list as a husk until it reaches the front; a serial tells a husk
// from a later request for the same id.
class SentRequestQueue {
public:
    static constexpr size_t kMaxSentRequests = 4096;

    void Push(SentRequest request) {
        if (live_.size() >= kMaxSentRequests) return;
        const uint64_t serial = nextSerial_++;
        order_.push_back({request, serial});
        live_[request.id] = serial;
    }
    // Drops the front records whose time is up; only the front is looked at.
    void Expire(uint32_t now, uint32_t timeoutMs) {
        while (!order_.empty()) {
            const Record& front = order_.front();
            if (IsLive(front) && now < front.request.sentTime + timeoutMs) return;
            if (IsLive(front)) live_.erase(front.request.id);
            order_.pop_front();
        }
    }
    bool Contains(uint32_t id) const { return live_.count(id) != 0; }
    void Remove(uint32_t id) { live_.erase(id); }
    size_t Size() const { return live_.size(); }
    void Clear() {
        order_.clear();
        live_.clear();
    }

private:
    struct Record {
        SentRequest request;
        uint64_t serial;
    };
    bool IsLive(const Record& record) const {
        auto it = live_.find(record.request.id);
        return it != live_.end() && it->second == record.serial;
    }

    std::deque<Record> order_;
    std::unordered_map<uint32_t, uint64_t> live_;  // id -> serial of its live record
    uint64_t nextSerial_ = 0;
};

}  // namespace tal
