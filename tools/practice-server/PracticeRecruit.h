#pragma once
// The practice server's party applications: an application (0x0AE6) names a
// leader who is on line; the server hands it to him as a join request
// (0x0AE7) and keeps it until his answer (0x0AF8). Only an answer to an
// application he holds counts; an accepted applicant joins his party.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kPartyApply = 0x0AE6;
inline constexpr uint16_t kPartyJoinRequest = 0x0AE7;
inline constexpr uint16_t kPartyJoinAnswer = 0x0AF8;

struct Applicant {
    uint32_t accountId = 0;
    uint32_t charId = 0;
    std::string name;
    uint16_t level = 0;
    uint16_t job = 0;
};

// 0x0AE6: the leader's character and account; false for a short packet.
bool ReadPartyApplication(const uint8_t* packet, int length, uint32_t& leaderChar, uint32_t& leaderAccount);
// 0x0AF8: the applicant's character and account and the answer.
bool ReadJoinAnswer(const uint8_t* packet, int length, uint32_t& charId, uint32_t& accountId, bool& accepted);
std::vector<uint8_t> BuildJoinRequest(const Applicant& applicant);

// The clan every practice character belongs to (0x098A, then its counts
// 0x0988), so the clan page has something to show.
inline constexpr int32_t kPracticeClanId = 7;
std::vector<uint8_t> BuildPracticeClan(const std::string& mapName);
std::vector<uint8_t> BuildPracticeClanCounts(uint16_t online);

// The applications a leader has not answered yet.
class RecruitDesk {
public:
    static constexpr size_t kMaxWaiting = 32;

    // False when the same account waits already or the desk is full.
    bool Add(const Applicant& applicant);
    // Takes the application of that account and character; false when none waits.
    bool Take(uint32_t accountId, uint32_t charId, Applicant& out);
    size_t Waiting() const { return waiting_.size(); }

private:
    std::vector<Applicant> waiting_;
};

}  // namespace tal::practice
