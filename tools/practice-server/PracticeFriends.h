#pragma once
// The friendships made on the practice server, kept for the run: a request
// waits for the asked player's answer (one at a time, the newest kept), a yes
// befriends both, a removal parts both. A player arriving gets the whole
// list (0x0201, every friend off line), and his friends on the map hear him
// come and go (0x0206).
#include "PracticeParty.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kFriendList = 0x0201;
inline constexpr uint16_t kFriendState = 0x0206;
// The most friends one character keeps; a yes past it befriends neither.
inline constexpr size_t kMostFriends = 40;
// 0x0206's states: 0 on line, 1 off line.
inline constexpr uint8_t kFriendOnLine = 0, kFriendOffLine = 1;

class PracticeFriends {
public:
    struct Friend {
        FriendIds ids;
        std::string name;
    };
    struct Out {
        uint32_t to;  // account id
        std::vector<uint8_t> bytes;
    };

    // The asker's request to the asked account; a later one replaces it.
    void Ask(uint32_t askedAccount, FriendIds asker);
    // The asked player's answer to the asker: true (and both befriended) for
    // a yes when that asker asked and neither list is full; the request is
    // settled either way.
    bool Answer(const Friend& asked, const Friend& asker, bool yes);
    void Part(uint32_t charA, uint32_t charB);
    // A character deleted: gone from every list.
    void Forget(uint32_t charId);
    size_t CountOf(uint32_t charId) const;
    // The character's friends (empty for none).
    std::vector<Friend> FriendsOf(uint32_t charId) const;
    std::vector<uint8_t> List(uint32_t charId) const;
    // 0x0206 to each friend of the character (the server hands them to those on the map).
    std::vector<Out> Tell(const Friend& who, uint8_t state) const;
    static std::vector<uint8_t> StateNotice(const Friend& who, uint8_t state);

private:
    std::map<uint32_t, FriendIds> asks_;                // asked account -> asker
    std::map<uint32_t, std::vector<Friend>> friends_;  // by character id
};

}  // namespace tal::practice
