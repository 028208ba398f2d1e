#pragma once
// The client's cache of character names by character id. A reader always
// gets an answer at once: the stored name, or a placeholder while the
// server is asked; missing and old names are requested in the background,
// at most one request per game-mode frame. Main thread only.
#include "contents/names/SentRequest.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

class CConnection;

struct PlayerNameEntry {
    static constexpr uint32_t kRefreshAgeMs = 600000;

    std::string name;
    uint32_t arrivalTime = 0;
    // The place in the arrival order, for the eviction.
    uint64_t arrivalSerial = 0;

    // Unsigned 32-bit, so the millisecond clock's wrap behaves as it always has.
    bool IsStale(uint32_t now) const { return arrivalTime + kRefreshAgeMs < now; }
};

class CPlayerNameDictionary {
public:
    static constexpr uint32_t kRequestTimeoutMs = 10000;
    static constexpr int kPlaceholderMsg = 581;
    static constexpr uint16_t kNameRequest = 0x0369;
    static constexpr int kNameRequestLength = 6;
    // Names come from the server without end; the oldest arrival gives way
    // past this many.
    static constexpr size_t kMaxNames = 8192;
    // The packets' name fields.
    static constexpr size_t kNameBytes = 24;

    CPlayerNameDictionary();
    virtual ~CPlayerNameDictionary() = default;
    CPlayerNameDictionary(const CPlayerNameDictionary&) = delete;
    CPlayerNameDictionary& operator=(const CPlayerNameDictionary&) = delete;

    static bool CreateInstance();
    static void DestroyInstance();
    // Null before CreateInstance and after DestroyInstance.
    static CPlayerNameDictionary* GetInstancePtr();
    // The instance, made on first use when start-up has not made it (tools
    // and tests that never run start-up).
    static CPlayerNameDictionary& GetInstance();

    // The age of a stored name is judged against the time of the last
    // ProcessRequests (one per frame): names are old after ten minutes, and
    // the frame's look-ups need not each read the clock.
    std::string GetName(uint32_t characterId);
    // The name is cut at its terminator and at kNameBytes.
    void AddName(uint32_t characterId, std::string name);
    void RequestName(uint32_t characterId);
    bool HasName(uint32_t characterId) const;
    void ClearAll();
    // Sends at most one 0x0369.
    void ProcessRequests();

    // Where requests go; null restores the program's connection.
    void SetConnection(CConnection* connection) { connection_ = connection; }
    size_t Size() const { return names.size(); }
    size_t PendingCount() const { return pendingIds.Size(); }

    bool initialised = false;

private:
    std::unordered_map<uint32_t, PlayerNameEntry> names;
    // Every arrival in order, for the eviction: an entry whose id has
    // arrived again since, or was forgotten, is a husk skipped at the front.
    // A crowd names the same characters again and again, and appending is
    // cheaper than moving the id inside a map.
    struct Arrival {
        uint64_t serial;
        uint32_t id;
    };
    std::deque<Arrival> arrivals_;
    bool IsLatestArrival(const Arrival& arrival) const;
    void EvictOldest();
    uint64_t nextSerial_ = 0;
    tal::PendingIdQueue pendingIds;
    tal::SentRequestQueue sentRequests;
    CConnection* connection_ = nullptr;
    uint32_t frameTime_ = 0;
};

// The stored name of a character id, or the placeholder while it is asked for.
std::string GetPlayerName(uint32_t characterId);
