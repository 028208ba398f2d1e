#pragma once
// Uploads a captcha image to the game server in pieces of at most 1,024
// bytes, one piece per scheduler pass.
#include "foundation/CSchedule.h"

#include <array>
#include <cstdint>
#include <vector>

class CCaptchaUploadSchedule : public CSchedule {
public:
    static constexpr uint16_t kPacketId = 0x0A54;
    static constexpr int32_t kPieceSize = 1024;

    // Copies `size` bytes of the image (none for a negative size or a null
    // image) and the key; interval 1, repeat mode 1.
    CCaptchaUploadSchedule(int32_t startTime, const std::array<uint8_t, 4>& uploadKey, int32_t size,
                           const uint8_t* imageBytes);

    void Execute(int32_t now) override;

    int32_t totalSize = 0;
    std::vector<uint8_t> image;
    std::array<uint8_t, 4> uploadKey{};
    int32_t sentSize = 0;
};
