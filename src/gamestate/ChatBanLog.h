#pragma once
// The chat bans the player has given, as kept in memory and in the log file
// "ProhibitionLog.gd" beside the client.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ChatBanRecord {
    uint32_t targetId = 0;        // the id the world keeps the actor under
    uint32_t targetSecondId = 0;  // the second id that actor holds
    uint32_t banTime = 0;
    uint32_t dateWord = 0;  // (year << 16) | (month << 8) | day, local
    uint32_t timeWord = 0;  // (hour << 16) | (minute << 8) | second, local
    std::array<char, 32> targetName{};  // zero-terminated
    std::array<char, 32> giverName{};   // zero-terminated
};

using ChatBanLog = std::vector<ChatBanRecord>;

namespace tal {

// Reads the log file's bytes: every whole record, in file order, also those
// after a damaged stretch (a length outside 1..32, a name whose only zero is
// not its last byte, too few bytes) and beyond the count. False when the
// file had damage or its count was wrong.
bool ParseProhibitionLog(const uint8_t* data, size_t size, ChatBanLog& out);
std::vector<uint8_t> SerializeProhibitionLog(const ChatBanLog& log);

// A text in a 32-byte name field: at most 31 bytes, never splitting a
// double-byte pair.
void SetChatBanName(std::array<char, 32>& field, const std::string& name);
std::string ChatBanName(const std::array<char, 32>& field);

}  // namespace tal
