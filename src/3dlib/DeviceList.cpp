/*
 * Fills a fixed table of display devices with the modes each can show and answers lookups on it.
 * EnumerateDevices hands one display at a time to EnumerateDevicesFrom, which sorts the modes and
 * lets AddDevice filter and store them. The table and its counters are shared file state that
 * grows from call to call until FreeDeviceList clears it.
 */
#include "3dlib/DeviceList.h"

#include "foundation/Log.h"
#include "platform/Displays.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <tuple>

using tal::platform::DisplayMode;

namespace {

// The one device of this display: frames are drawn by OpenGL in hardware and
// any offered mode can be shown, full screen or in a window.
constexpr const char* kDeviceName = "OpenGL 3.3";

std::array<DeviceInfo, kMaxDevices> g_devices;
int g_deviceCount = 0;
int g_devicesSeen = 0;
ConfirmDevice g_confirm = nullptr;

bool RenderableDepth(int bits) { return bits == 16 || bits == 24 || bits == 32; }

void AddDevice(const std::vector<DisplayMode>& driverModes, int display, const char* name) {
    ++g_devicesSeen;
    // The table holds 20 records; any further device is dropped.
    if (g_deviceCount >= kMaxDevices) {
        // The seen counter also counts dropped devices, so it equals 21 just once and the message
        // is logged a single time.
        if (g_devicesSeen == kMaxDevices + 1) tal::Logf("Display devices beyond %d are not listed", kMaxDevices);
        return;
    }
    DeviceInfo& device = g_devices[static_cast<size_t>(g_deviceCount)];
    device = DeviceInfo{};
    std::strncpy(device.name, name && *name ? name : kDeviceName, sizeof device.name - 1);
    device.display = display;
    device.hardware = 1;
    device.driverCanRenderWindowed = 1;
    // The callback sees the record before its modes, default mode and canRenderWindowed are filled
    // in. A refused device leaves g_deviceCount alone, so the next one reuses the cleared slot.
    if (g_confirm && g_confirm(device) < 0) {
        device = DeviceInfo{};
        return;
    }
    for (const DisplayMode& mode : driverModes)
        if (RenderableDepth(mode.bitsPerPixel)) device.modes.push_back(mode);
    if (device.modes.empty()) {
        device = DeviceInfo{};
        return;
    }
    for (size_t i = 0; i < device.modes.size(); ++i) {
        const DisplayMode& mode = device.modes[i];
        // The index refers to the filtered, sorted list. Among equal modes the last one wins.
        // Index 0 can also mean no match, so defaultMode has to be checked too.
        if (mode.width == 1024 && mode.height == 768 && mode.bitsPerPixel == 16) {
            device.defaultMode = mode;
            device.defaultModeIndex = static_cast<int32_t>(i);
        }
    }
    device.canRenderWindowed = device.driverCanRenderWindowed;
    ++g_deviceCount;
}

}  // namespace

int32_t EnumerateDevices(ConfirmDevice confirm) {
    std::string error;
    if (!tal::platform::InitVideo(error)) {
        tal::Logf("Display devices: %s", error.c_str());
        g_confirm = confirm;
        return g_devicesSeen == 0 ? kNoDeviceReported : (g_deviceCount == 0 ? kNoDeviceKept : 0);
    }
    int32_t result = kNoDeviceReported;
    for (int display = 0; display < tal::platform::DisplayCount(); ++display) {
        const std::string name = tal::platform::DisplayName(display);
        // Keeping just the last result is enough because the counters are cumulative: if display 0
        // is kept and display 1 is dropped, the answer is still 0.
        result = EnumerateDevicesFrom(tal::platform::EnumerateDisplayModesOf(display), confirm, display, name.c_str());
    }
    return result;
}

int32_t EnumerateDevicesFrom(const std::vector<DisplayMode>& offered, ConfirmDevice confirm, int display,
                             const char* name) {
    g_confirm = confirm;
    std::vector<DisplayMode> sorted = offered;
    // Tuples compare field by field, so 800 x 600 x 32 comes before 1024 x 768 x 16.
    auto key = [](const DisplayMode& m) {
        return std::make_tuple(static_cast<uint32_t>(m.width), static_cast<uint32_t>(m.height),
                               static_cast<uint32_t>(m.bitsPerPixel));
    };
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&key](const DisplayMode& a, const DisplayMode& b) { return key(a) < key(b); });
    AddDevice(sorted, display, name);
    if (g_devicesSeen == 0) return kNoDeviceReported;
    return g_deviceCount == 0 ? kNoDeviceKept : 0;
}

// Only the first GetDeviceCount() records are filled; the rest are blank.
const DeviceInfo* GetDeviceList() { return g_devices.data(); }

int DisplayOfDevice(int device) {
    return device >= 0 && device < g_deviceCount ? g_devices[static_cast<size_t>(device)].display : 0;
}
int GetDeviceCount() { return g_deviceCount; }
int GetDevicesSeen() { return g_devicesSeen; }

void FreeDeviceList() {
    for (DeviceInfo& device : g_devices) device = DeviceInfo{};
    g_deviceCount = 0;
    g_devicesSeen = 0;
}
