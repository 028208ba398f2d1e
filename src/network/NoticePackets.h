#pragma once
// Whispers, the server's own chat lines, the flagged map change and the
// echo the map server asks for: shared by the client and the practice server.
// Layouts in docs/protocol.md.
#include <cstdint>
#include <string>
#include <vector>

namespace tal::net {

inline constexpr uint16_t kWhisperRequest = 0x0096;   // 28+
inline constexpr uint16_t kWhisperReceived = 0x0097;  // 32+
inline constexpr uint16_t kWhisperResult = 0x0098;    // 3
inline constexpr uint16_t kServerText = 0x0B55;       // 4+
inline constexpr uint16_t kFlaggedMapChange = 0x0A4B; // 22
inline constexpr uint16_t kEchoRequest = 0x0A29;      // 6
inline constexpr uint16_t kEchoAnswer = 0x0A2A;       // 6

inline constexpr size_t kWhisperNameField = 24;

// 0x0096: 2 length, 4 char[24] partner name, 28 text.
struct WhisperRequest {
    std::string name;
    std::string text;
};
std::vector<uint8_t> BuildWhisperRequest(const WhisperRequest& request);
bool ReadWhisperRequest(const uint8_t* packet, int length, WhisperRequest& request);

// 0x0097: 2 length, 4 char[24] sender, 28 uint32 flag, 32 text.
struct WhisperReceived {
    std::string sender;
    uint32_t flag = 0;
    std::string text;
};
std::vector<uint8_t> BuildWhisperReceived(const WhisperReceived& whisper);

// 0x0098: 2 uint8 result (0 delivered, 1 nobody of the name, 2 refused,
// 3 the partner refuses every whisper), the answer to each 0x0096 in turn.
std::vector<uint8_t> BuildWhisperResult(uint8_t result);
bool ReadWhisperResult(const uint8_t* packet, int length, uint8_t& result);

// 0x0B55: 2 length, 4 text.
std::vector<uint8_t> BuildServerText(const std::string& text);

// 0x0A4B: 2 char[16] map name, 18 uint16 x, 20 uint16 y.
std::vector<uint8_t> BuildFlaggedMapChange(const std::string& mapName, int x, int y);

}  // namespace tal::net
