#pragma once
// The practice server's chat rooms: a player opens one where he stands and
// the others see its sign; they join (with the password of a private room),
// talk among themselves, and the owner changes the settings, hands the room
// on or sends someone out. A room closes when its last member leaves.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::practice {

class PracticeChatRooms {
public:
    static constexpr uint16_t kCreate = 0x00D5, kCreated = 0x00D6, kSign = 0x00D7, kClosed = 0x00D8, kJoin = 0x00D9,
                              kRefused = 0x00DA, kMembers = 0x00DB, kEntered = 0x00DC, kLeft = 0x00DD,
                              kChange = 0x00DE, kChanged = 0x00DF, kRole = 0x00E0, kRoleChanged = 0x00E1,
                              kKick = 0x00E2, kLeave = 0x00E3;
    static constexpr size_t kMaxRooms = 64;

    struct Out {
        uint32_t to;
        std::vector<uint8_t> bytes;
    };

    static bool IsRoomPacket(uint16_t id) {
        return id == kCreate || id == kJoin || id == kChange || id == kRole || id == kKick || id == kLeave;
    }
    // A room request of the player (name: his character's); onMap: who sees signs.
    std::vector<Out> Handle(uint32_t from, const std::string& name, const std::vector<uint8_t>& packet,
                            const std::vector<uint32_t>& onMap);
    // The player went away: as if he left his room.
    std::vector<Out> Leave(uint32_t accountId, const std::vector<uint32_t>& onMap);
    // The signs a player entering the map sees.
    std::vector<std::vector<uint8_t>> Signs() const;
    // The members of the speaker's room, the speaker included; empty outside a room.
    std::vector<uint32_t> RoomMatesOf(uint32_t accountId) const;

private:
    struct Member {
        uint32_t accountId = 0;
        std::string name;
    };
    struct Room {
        std::string title;
        std::string password;
        uint8_t isPublic = 1;
        uint16_t limit = 20;
        std::vector<Member> members;  // the owner first
    };
    std::vector<uint8_t> Sign(int32_t id, const Room& room) const;
    std::vector<uint8_t> Settings(int32_t id, const Room& room) const;
    void ToMembers(std::vector<Out>& outs, const Room& room, const std::vector<uint8_t>& bytes) const;
    void ToAll(std::vector<Out>& outs, const std::vector<uint32_t>& onMap, const std::vector<uint8_t>& bytes) const;
    std::vector<Out> Remove(uint32_t accountId, bool kicked, const std::vector<uint32_t>& onMap);

    std::map<int32_t, Room> rooms_;
    std::map<uint32_t, int32_t> roomOf_;
    int32_t nextId_ = 1;
};

}  // namespace tal::practice
