#pragma once
// Seam: the player-name dictionary, character id to the name the server
// gave for it. Least behaviour: add and look up; the web look-up of names
// it lacks comes with the content managers. Main thread only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class CPlayerNameDictionary {
public:
    // Names come from the server without end; the oldest id gives way past this many.
    static constexpr size_t kMaxNames = 8192;
    static constexpr size_t kNameBytes = 24;

    static CPlayerNameDictionary& GetInstance();

    // A name cut at its terminator and at kNameBytes - 1 bytes; an empty
    // name is not kept.
    void AddName(uint32_t characterId, const std::string& name);
    // Empty when the dictionary has none.
    std::string GetName(uint32_t characterId) const;
    void Clear();
    size_t Size() const { return names_.size(); }

private:
    std::map<uint32_t, std::string> names_;
    std::map<uint64_t, uint32_t> order_;  // arrival serial -> character id
    std::map<uint32_t, uint64_t> serials_;
    uint64_t nextSerial_ = 0;
};

// The cached name of a character id; empty when there is none.
std::string GetPlayerName(uint32_t characterId);
