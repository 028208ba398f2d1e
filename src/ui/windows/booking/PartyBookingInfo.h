#pragma once
// The booking record of an advertisement (16 bytes: the body of the
// registration request and the tail of every advertisement), the jobs of the
// player's own running advertisement, the job groups both booking windows
// offer, and the requests the booking windows send themselves.
#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

struct PartyBookingEntry;

struct PartyBookingInfo {
    static constexpr size_t kBytes = 16;
    static constexpr int kJobSlots = 6;

    int16_t minLevel = 0;
    uint16_t mapCode = 0;  // (region number - 1) * 256 + map index; 0 any map
    std::array<int16_t, kJobSlots> jobs{-1, -1, -1, -1, -1, -1};

    void Write(std::vector<uint8_t>& out) const;
    static PartyBookingInfo FromEntry(const PartyBookingEntry& entry);
};

// The jobs of the running advertisement in ascending order, each with its
// still-recruiting byte.
class RecruitingJobSet {
public:
    static RecruitingJobSet& GetInstance();
    // The jobs up to the first negative one, at most six, all still recruiting.
    void Fill(std::span<const int16_t> jobs);
    std::map<int16_t, uint8_t> jobs;
};

namespace tal::booking {

inline constexpr uint16_t kRegisterRequest = 0x0802;
inline constexpr uint16_t kRegisterAnswer = 0x0803;
inline constexpr uint16_t kSearchRequest = 0x0804;
inline constexpr uint16_t kSearchAnswer = 0x0805;
inline constexpr uint16_t kWithdrawRequest = 0x0806;
inline constexpr uint16_t kWithdrawAnswer = 0x0807;
inline constexpr uint16_t kJobUpdateRequest = 0x0808;
inline constexpr uint16_t kAdvertAdded = 0x0809;
inline constexpr uint16_t kAdvertJobsChanged = 0x080A;
inline constexpr uint16_t kAdvertRemoved = 0x080B;
inline constexpr int kSearchPageSize = 10;

// One job group of the registration window: its name's message and its numbers.
struct JobGroup {
    int nameMessage;
    int first;
    int count;
};
inline constexpr std::array<JobGroup, 8> kJobGroups{{{1755, 1, 4},
                                                      {1756, 5, 6},
                                                      {1757, 11, 13},
                                                      {1758, 24, 6},
                                                      {1759, 30, 7},
                                                      {1760, 37, 6},
                                                      {1761, 43, 13},
                                                      {1762, 56, 8}}};
// A role (1..4) or job (5..63) name; empty for other numbers.
std::string JobName(int number);

std::vector<uint8_t> BuildRegisterRequest(const PartyBookingInfo& info);
std::vector<uint8_t> BuildSearchRequest(int16_t level, int16_t mapCode, int16_t job, int32_t startId);
std::vector<uint8_t> BuildWithdrawRequest();
std::vector<uint8_t> BuildJobUpdateRequest(const std::array<int16_t, 6>& jobs);
// Straight to the program's connection.
void SendRequest(const std::vector<uint8_t>& packet);
// The modal box of the booking windows (caption "메시지", 280 x 120).
int ShowBox(const std::string& text);

}  // namespace tal::booking
