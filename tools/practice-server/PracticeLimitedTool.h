#pragma once
// The practice server's account-limited item tool: the chat word "!tool"
// opens the tool window, a name of the sample items is answered with its
// id, and an entry per item is kept with its count and its two times. The
// server, not the window, decides: an unknown item, a count below one, an
// end not after the start or a second entry for an item is refused.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kToolOpen = 0x0B50;
inline constexpr uint16_t kToolSearch = 0x0B53;
inline constexpr uint16_t kToolFound = 0x0B54;
inline constexpr uint16_t kToolAdd = 0x0B48;
inline constexpr uint16_t kToolAdded = 0x0B49;
inline constexpr uint16_t kToolDelete = 0x0B4A;
inline constexpr uint16_t kToolDeleted = 0x0B4B;
inline constexpr uint16_t kToolClose = 0x0B51;
inline constexpr uint16_t kToolClosed = 0x0B52;

bool IsToolWord(const std::string& line);

class PracticeLimitedTool {
public:
    // Added-answer kinds: 0 kept, 1 refused, 3 the item has an entry already.
    static constexpr uint16_t kKept = 0, kRefused = 1, kTaken = 3;

    static std::vector<uint8_t> Open();
    // The answers to one of the tool's requests; nothing for a damaged one.
    std::vector<std::vector<uint8_t>> Handle(const uint8_t* packet, size_t length);

    struct Entry {
        uint32_t count = 0;
        uint32_t start = 0;
        uint32_t end = 0;
    };
    std::map<uint32_t, Entry> entries;  // by item id
};

}  // namespace tal::practice
