#pragma once
// The practice server's party booking board: advertisements kept in memory,
// registered, searched five a page, withdrawn and changed; new, changed and
// withdrawn advertisements are told to the other players.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::practice {

class PracticeBooking {
public:
    static constexpr uint16_t kRegister = 0x0802, kRegistered = 0x0803, kSearch = 0x0804, kSearchAnswer = 0x0805,
                              kWithdraw = 0x0806, kWithdrawn = 0x0807, kJobUpdate = 0x0808, kAdded = 0x0809,
                              kJobsChanged = 0x080A, kRemoved = 0x080B;
    static constexpr size_t kPageSize = 5;

    struct Advert {
        int32_t id = 0;
        uint32_t accountId = 0;
        std::string name;
        int32_t time = 0;
        int16_t level = 0;
        uint16_t mapCode = 0;
        std::array<int16_t, 6> jobs{};
    };
    // Where an answer goes: the asking player, the other players, or all of them.
    enum class To { kSelf, kOthers, kAll };
    struct Out {
        To to;
        std::vector<uint8_t> bytes;
    };

    static bool IsBookingPacket(uint16_t id) { return id >= kRegister && id <= kJobUpdate && id % 2 == 0; }
    // A booking request of the player; a packet of the wrong length gets no answer.
    std::vector<Out> Handle(uint32_t accountId, const std::string& name, const std::vector<uint8_t>& packet,
                            int32_t now);
    // The 48 bytes an advertisement travels as.
    static std::vector<uint8_t> EntryBytes(const Advert& advert);
    size_t AdvertCount() const { return adverts_.size(); }
    // The meadow's neighbours advertise too, so that one player alone finds
    // more than a page: their advertisements stand from the first call on
    // (later calls add nothing), and one more neighbour advertises right after
    // the first search answer, while the list is still paging.
    void AddNeighbours(int32_t now);

private:
    std::map<int32_t, Advert> adverts_;
    int32_t nextId_ = 1;
    bool neighbours_ = false;
    bool lateNeighbourPosted_ = false;
};

}  // namespace tal::practice
