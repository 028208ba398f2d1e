#pragma once
// The practice storage and its keeper: clicking the keeper opens the
// character's storage (its list and counts); stacks move between storage and
// the inventory on request, each request checked against what is really held
// and the storage's capacity; a close request closes it. "!vault N" opens it
// in the lists of an older server (N 1 to 7, oldest first).
#include "PracticeItems.h"
#include "network/ItemPackets.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint32_t kStorageKeeperGid = 30031;
inline constexpr int kStorageKeeperX = 39;
inline constexpr int kStorageKeeperY = 44;
inline constexpr const char* kStorageKeeperName = "Sefra the Vaultwarden";

// True for a talk request (0x0090) addressed to the storage keeper.
bool IsStorageKeeperTalk(const uint8_t* packet, size_t length);
// True for the storage requests Answer takes.
bool IsStorageRequest(uint16_t id);
// "!vault N": the age asked for (1..7), else 0.
int VaultWordAge(const std::string& line);
inline constexpr int kOldestStorageAge = 1;
inline constexpr int kNewestOlderStorageAge = 7;
// The ids of the two lists of an age (normal, equipment).
struct StorageAgeIds {
    uint16_t normal, equipment;
};
StorageAgeIds StorageListsOfAge(int age);

class PracticeStorage {
public:
    static constexpr uint16_t kCapacity = 600;

    PracticeStorage();
    // The storage list (start, normal items, equipment, end) and the counts.
    std::vector<std::vector<uint8_t>> Open();
    // As Open, in the two lists of an older age (1..7) and the counts.
    std::vector<std::vector<uint8_t>> OpenInAge(int age);
    // A move or the close; what the player is sent, nothing for a refused request.
    std::vector<std::vector<uint8_t>> Answer(PracticeItems& items, const uint8_t* packet, size_t length);

    // The stacks kept from an earlier session.
    void Restore(std::vector<tal::net::ListItem> kept);

    bool open = false;
    std::vector<tal::net::ListItem> stacks;

private:
    std::vector<std::vector<uint8_t>> Store(PracticeItems& items, uint16_t index, uint32_t count);
    std::vector<std::vector<uint8_t>> TakeOut(PracticeItems& items, uint16_t index, uint32_t count);
    std::vector<uint8_t> Counts() const;
    int16_t nextIndex_ = 1;
};

}  // namespace tal::practice
