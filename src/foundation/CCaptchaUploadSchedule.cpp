/*
 * Sends an image piece by piece: the constructor copies the bytes, and each Execute sends what
 * starts at sentSize and moves sentSize on, clearing active once it reaches totalSize.
 */
#include "foundation/CCaptchaUploadSchedule.h"

#include "foundation/ByteWriter.h"
#include "foundation/ScheduleServices.h"

#include <algorithm>

CCaptchaUploadSchedule::CCaptchaUploadSchedule(int32_t startTime, const std::array<uint8_t, 4>& key, int32_t size,
                                               const uint8_t* imageBytes)
    : CSchedule(startTime, 1, 1, CSchedulerIDAlocator::GetInstance().NextId(), 0), uploadKey(key) {
    if (size > 0 && imageBytes) {
        image.assign(imageBytes, imageBytes + size);
        totalSize = size;
    }
}

void CCaptchaUploadSchedule::Execute(int32_t) {
    // With no image both are 0, so the first call ends without a packet.
    if (sentSize == totalSize) {
        active = false;
        return;
    }
    int32_t n = std::min(totalSize - sentSize, kPieceSize);
    tal::ByteWriter packet;
    packet.U16(kPacketId);
    // Adds id, length field and key: 1024 image bytes give 1032.
    packet.U16(static_cast<uint16_t>(n + 8));
    packet.Raw(uploadKey.data(), uploadKey.size());
    packet.Raw(image.data() + sentSize, static_cast<size_t>(n));
    tal::GetScheduleServices().Send(static_cast<int>(packet.Size()), packet.Bytes().data());
    sentSize += n;
    if (sentSize == totalSize) active = false;
}
