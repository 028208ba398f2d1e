#pragma once
// The account-limited item tool's form checks and requests, apart from the
// window: which field the form refuses first and why, the two time stamps of
// an accepted form, and the bytes of the search, add and delete requests.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tal::tool {

inline constexpr uint16_t kSearchRequest = 0x0B53;
inline constexpr uint16_t kAddRequest = 0x0B48;
inline constexpr uint16_t kDeleteRequest = 0x0B4A;
inline constexpr uint16_t kCloseRequest = 0x0B51;
inline constexpr size_t kNameField = 50;

inline constexpr int kMsgBadCount = 2508;
inline constexpr int kMsgEmptyField = 2509;
inline constexpr int kMsgBadField = 2510;
inline constexpr int kMsgEmptyName = 2512;

// Edits 0..9: name, count, start month, day, hour, minute, end month, day, hour, minute.
using FormTexts = std::array<std::string, 10>;

struct FormVerdict {
    int edit = -1;    // the refused edit; -1 when the form is accepted
    int message = 0;  // the log message of the refusal
    int32_t count = 0;
    int64_t start = 0;
    int64_t end = 0;
};

// Checks the count and the two dates in the year given, in the order the
// player reads them. A day the month does not have (31 April, 29 February of
// a common year) is refused rather than carried into the next month, and a
// time a 32-bit unsigned stamp cannot hold is refused on its month.
FormVerdict CheckAddForm(const FormTexts& texts, int year);

// The name request; nothing for a name of 50 bytes or more.
std::optional<std::vector<uint8_t>> BuildSearchRequest(const std::string& name);
std::vector<uint8_t> BuildAddRequest(uint32_t itemId, int32_t count, int64_t start, int64_t end);
std::vector<uint8_t> BuildDeleteRequest(uint32_t itemId);

}  // namespace tal::tool
