/*
 * Turns a device's display modes into the list the settings window shows, and compares the chosen
 * settings with the saved ones. Texts and modes are filled in step, so one index serves both. That
 * index is also what GraphicApplyKind compares as the mode.
 */
#include "ui/windows/progress_events_options/options/GraphicModeList.h"

#include "foundation/StringUtils.h"

#include <cstring>

bool IsOfferedMode(const tal::platform::DisplayMode& mode, bool depth32Only) {
    if (mode.height < 664 || mode.height > 1440 || mode.width > 2048) return false;
    return depth32Only ? mode.bitsPerPixel == 32 : mode.bitsPerPixel == 16 || mode.bitsPerPixel == 32;
}

GraphicModeList BuildGraphicModeList(const DeviceInfo* devices, int count, int device, bool depth32Only,
                                     const GraphicModeEntry& saved, int32_t& savedIndex, int32_t& selected) {
    GraphicModeList list;
    int usable = 0;
    for (int i = 0; devices && i < count; ++i) {
        const DeviceInfo& info = devices[i];
        if (!info.hardware) continue;
        // Only hardware devices are numbered: after a software device, two hardware ones are 0 and
        // 1.
        if (usable++ != device) continue;
        list.deviceFound = true;
        // The length is bounded by the array, so a name that fills it without a terminator is
        // still read correctly.
        list.deviceName.assign(info.name, strnlen(info.name, sizeof info.name));
        // This display has no device identifiers: the identity stays zero.
        for (const tal::platform::DisplayMode& mode : info.modes) {
            if (IsOfferedMode(mode, depth32Only)) {
                list.texts.push_back(FormatString("%d x %d x %d", mode.width, mode.height, mode.bitsPerPixel));
                list.modes.push_back({mode.width, mode.height, mode.bitsPerPixel});
            }
            const GraphicModeEntry entry{mode.width, mode.height, mode.bitsPerPixel};
            // The check comes after the push, so an offered saved mode finds its own index.
            // Without a match both outputs keep the caller's values.
            if (entry == saved && !list.modes.empty()) {
                savedIndex = static_cast<int32_t>(list.modes.size()) - 1;
                selected = savedIndex;
            }
        }
        break;
    }
    return list;
}

int GraphicApplyKind(const GraphicChoices& chosen, const GraphicChoices& saved) {
    if (chosen.device != saved.device || chosen.mode != saved.mode || chosen.fullScreen != saved.fullScreen) return 2;
    if (chosen.spriteMode != saved.spriteMode || chosen.textureMode != saved.textureMode ||
        chosen.mouseExclusive != saved.mouseExclusive || chosen.trilinear != saved.trilinear)
        return 1;
    return 0;
}

int TextureDivisorOf(int textureMode) { return textureMode == 0 ? 4 : textureMode == 1 ? 2 : 1; }
