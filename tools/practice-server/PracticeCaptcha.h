#pragma once
// The practice server's checks for unattended play. On "!captcha" it puts
// the sample captcha to the player (picture in chunks, then the question once the
// client has it) and judges the answers: a wrong one asks again with fewer
// tries and a shorter limit, the right one lets the player go on, no tries
// left ends the session. Staff register pictures (0x0A52-0x0A55) and see
// the last one again on "!captchapreview". Bot reports are taken and
// confirmed with a chat line; an area report lists the players around a cell.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

constexpr uint16_t kCaptchaRegister = 0x0A52;
constexpr uint16_t kCaptchaRegisterAnswer = 0x0A53;
constexpr uint16_t kCaptchaUpload = 0x0A54;
constexpr uint16_t kCaptchaRegistered = 0x0A55;
constexpr uint16_t kBotReport = 0x0A56;
constexpr uint16_t kCaptchaImage = 0x0A58;
constexpr uint16_t kCaptchaImageChunk = 0x0A59;
constexpr uint16_t kCaptchaImageReceived = 0x0A5A;
constexpr uint16_t kCaptchaPut = 0x0A5B;
constexpr uint16_t kCaptchaAnswer = 0x0A5C;
constexpr uint16_t kCaptchaVerdict = 0x0A5D;
constexpr uint16_t kCaptchaPreview = 0x0A6A;
constexpr uint16_t kCaptchaPreviewChunk = 0x0A6B;
constexpr uint16_t kBotAreaReport = 0x0A6C;
constexpr uint16_t kBotReportList = 0x0A6D;

// A zlib stream of the bytes; empty when zlib fails.
std::vector<uint8_t> ZlibStream(const std::vector<uint8_t>& raw);

bool IsCaptchaWord(const std::string& line);
bool IsCaptchaPreviewWord(const std::string& line);

// Packets of a compressed picture: the announcement, then chunks of at most
// 1,024 bytes.
std::vector<std::vector<uint8_t>> CaptchaImagePackets(uint16_t announceId, uint16_t chunkId,
                                                     const std::array<uint8_t, 4>& key,
                                                     const std::vector<uint8_t>& compressed, bool preview);

class PracticeCaptcha {
public:
    static constexpr int kTries = 3;
    static constexpr int32_t kFirstLimitMs = 60000;
    static constexpr int32_t kRetryLimitMs = 30000;
    // Verdicts: 0 out of time, 1 failed (both end the session), 2 passed.
    static constexpr int32_t kFailed = 1, kPassed = 2;

    // "!captcha": the picture; nothing while a question runs.
    std::vector<std::vector<uint8_t>> Ask();
    // 0x0A5A: the question is put.
    std::vector<uint8_t> PictureReceived();
    // 0x0A5C: the next question or the verdict; ended is set when the
    // verdict ends the session.
    std::vector<uint8_t> Answer(const uint8_t* packet, size_t length, bool& ended);

    // 0x0A52: accepted (0) unless the size is 0 or could not be a captcha.
    std::vector<uint8_t> Register(const uint8_t* packet, size_t length);
    // 0x0A54: a piece; 0x0A55 once the announced size is in.
    std::vector<uint8_t> Upload(const uint8_t* packet, size_t length);
    // "!captchapreview": the last registered picture, or the practice one.
    std::vector<std::vector<uint8_t>> Preview() const;

    bool asking = false;
    int triesLeft = 0;
    std::string registeredAnswer;
    std::vector<uint8_t> registered;  // the last complete registration, compressed
    std::array<uint8_t, 4> uploadKey{};
    size_t uploadSize = 0;
    std::vector<uint8_t> upload;
    uint32_t registrations = 0;
};

// 0x0A56: the reported account id (0 for a packet too short).
uint32_t ReadBotReport(const uint8_t* packet, size_t length);
// 0x0A6C: cell and range; false for a packet too short.
bool ReadBotAreaReport(const uint8_t* packet, size_t length, int& cellX, int& cellY, int& range);
std::vector<uint8_t> BuildBotReportList(const std::vector<uint32_t>& accountIds);

}  // namespace tal::practice
