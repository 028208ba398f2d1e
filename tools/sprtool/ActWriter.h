#pragma once
// Writes sprite action (".act") files that the client's action reader takes:
// every version from 0x100 to 0x205, with the clip records, event ids,
// attach points, event names and delays each version holds.
#include <cstdint>
#include <string>
#include <vector>

namespace tal::tools {

struct ActClipSpec {
    int32_t x = 0;
    int32_t y = 0;
    int32_t spriteIndex = -1;
    uint32_t flags = 0;
    uint8_t colour[4] = {255, 255, 255, 255};
    float scaleX = 1.0f;  // versions 0x200-0x203 write this one scale
    float scaleY = 1.0f;
    int32_t angle = 0;
    int32_t spriteType = 0;
    uint32_t width = 0;  // version 0x205: the image size written after the clip
    uint32_t height = 0;
};

struct ActAttachSpec {
    int32_t x = 0;
    int32_t y = 0;
    int32_t attribute = 0;
};

struct ActMotionSpec {
    int32_t range1[4] = {};
    int32_t range2[4] = {};
    std::vector<ActClipSpec> clips;
    int32_t eventId = -1;  // versions 0x200 and later
    std::vector<ActAttachSpec> attachPoints;  // versions 0x203 and later
};

struct ActFile {
    uint16_t version = 0x205;
    std::vector<std::vector<ActMotionSpec>> actions;
    std::vector<std::string> events;  // versions 0x201 and later, cut to 40 bytes
    std::vector<float> delays;        // versions 0x202 and later; missing entries 4.0
};

std::vector<uint8_t> BuildAct(const ActFile& act);

}  // namespace tal::tools
