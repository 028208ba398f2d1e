#pragma once
// The display choices of the graphic settings window, apart from its
// controls: which modes of a device it lists, where a saved mode lands in
// that list, and what kind of change the current choices make.
#include "3dlib/DeviceList.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct GraphicModeEntry {
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
    bool operator==(const GraphicModeEntry&) const = default;
};

struct GraphicModeList {
    std::vector<std::string> texts;  // "%d x %d x %d"
    std::vector<GraphicModeEntry> modes;
    std::string deviceName;
    std::array<uint8_t, 32> identity{};
    bool deviceFound = false;
};

// A mode the window offers: 664..1440 high, at most 2048 wide, 16 or 32 bits
// (32 only when depth32Only).
bool IsOfferedMode(const tal::platform::DisplayMode& mode, bool depth32Only);

// The modes of the usable device number `device`. When one of its modes is
// the saved one, savedIndex and selected become the last entry listed so
// far (the saved mode's own, or the one before it when it is not offered).
GraphicModeList BuildGraphicModeList(const DeviceInfo* devices, int count, int device, bool depth32Only,
                                     const GraphicModeEntry& saved, int32_t& savedIndex, int32_t& selected);

// The choices of the second tab, as chosen and as saved.
struct GraphicChoices {
    int32_t device = 0;
    int32_t mode = 0;
    bool fullScreen = false;
    int32_t spriteMode = 2;
    int32_t textureMode = 2;
    bool mouseExclusive = false;
    bool trilinear = false;
};

// 0 nothing to apply, 1 quality options changed, 2 device, mode or full
// screen changed (which needs a restart and wins over 1).
int GraphicApplyKind(const GraphicChoices& chosen, const GraphicChoices& saved);

// The texture-reduction divisor of a texture mode (0, 1, 2 give 4, 2, 1).
int TextureDivisorOf(int textureMode);
