#pragma once
// The requests of the captcha and bot-report windows, built field by field,
// and the one way they leave: the game connection.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tal::antibot {

inline constexpr uint16_t kRegisterRequest = 0x0A52;
inline constexpr uint16_t kReportRequest = 0x0A56;
inline constexpr uint16_t kImageReceived = 0x0A5A;
inline constexpr uint16_t kAnswerRequest = 0x0A5C;
inline constexpr uint16_t kAreaReportRequest = 0x0A6C;
// Answers travel in 16 bytes, cut or padded with zeros.
inline constexpr size_t kAnswerBytes = 16;

std::vector<uint8_t> BuildRegister(const std::string& answer, uint16_t compressedSize);
std::vector<uint8_t> BuildAnswer(const std::string& answer);
std::vector<uint8_t> BuildReport(uint32_t accountId);
std::vector<uint8_t> BuildAreaReport(int cellX, int cellY, int range);
std::vector<uint8_t> BuildImageReceived();

void Send(const std::vector<uint8_t>& packet);

}  // namespace tal::antibot
