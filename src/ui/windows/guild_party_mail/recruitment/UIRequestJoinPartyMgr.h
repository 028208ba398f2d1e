#pragma once
// The party leader's join requests: applications forwarded by the server,
// shown one at a time in window 326, the rest waiting in arrival order, and
// the accounts the leader blocked, whose requests are dropped. One instance,
// made last at start-up; main thread only.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

struct JoinRequestRecord {
    std::string name;  // at most 23 bytes
    uint32_t GID = 0;
    uint32_t AID = 0;
    uint16_t job = 0;
    uint16_t level = 0;
};

class UIRequestJoinPartyMgr {
public:
    static constexpr int kWindowId = 326;
    static constexpr int kMsgShow = 56;
    static constexpr size_t kNameBytes = 23;
    // A flood of applications must not grow without end: past these the
    // newest request, or the oldest block, is dropped and logged.
    static constexpr size_t kMaxPending = 64;
    static constexpr size_t kMaxBlocked = 256;

    static bool CreateInstance();
    static void DestroyInstance();
    static UIRequestJoinPartyMgr* GetInstance() { return instance_; }
    virtual ~UIRequestJoinPartyMgr() = default;

    void OnJoinRequest(uint32_t AID, uint32_t GID, const std::string& name, uint16_t level, uint16_t job);
    void ShowNextRequest();
    void Block(uint32_t AID);
    bool IsBlocked(uint32_t AID) const;

    const std::deque<JoinRequestRecord>& Pending() const { return pending_; }
    const std::deque<uint32_t>& Blocked() const { return blocked_; }

private:
    UIRequestJoinPartyMgr() : initialised_(true) {}

    std::deque<JoinRequestRecord> pending_;
    std::deque<uint32_t> blocked_;
    bool initialised_ = false;
    inline static UIRequestJoinPartyMgr* instance_ = nullptr;
};
