#pragma once
// The table of display devices and the modes each can show, built once at
// start-up for the graphic settings window, which stores the chosen mode for
// CDisplayDevice::Init.
#include "platform/Window.h"

#include <cstdint>
#include <vector>

struct DeviceInfo {
    char name[40] = {};  // at most 39 characters
    int32_t hardware = 0;
    // 1024 x 768 at 16 bits when the device offers it, else all zero.
    tal::platform::DisplayMode defaultMode;
    int32_t defaultModeIndex = 0;
    int32_t canRenderWindowed = 0;
    int32_t driverCanRenderWindowed = 0;
    // Sorted by width, then height, then bits per pixel.
    std::vector<tal::platform::DisplayMode> modes;
    // The display the device shows on.
    int32_t display = 0;
};

constexpr int kMaxDevices = 20;
constexpr int32_t kNoDeviceReported = static_cast<int32_t>(0x81000002);
constexpr int32_t kNoDeviceKept = static_cast<int32_t>(0x81000003);

// A negative answer drops the device.
using ConfirmDevice = int32_t (*)(const DeviceInfo& device);

// Adds one device per display, named after the display, with its modes; 0
// when at least one device is kept. Counters are not reset: the table is
// built once.
int32_t EnumerateDevices(ConfirmDevice confirm);
// The same for one display from a given mode list (no video system needed);
// empty means the device offers no mode. Without a name the device is named
// after the drawing device.
int32_t EnumerateDevicesFrom(const std::vector<tal::platform::DisplayMode>& offered, ConfirmDevice confirm,
                             int display = 0, const char* name = nullptr);
// The display of the kept device number `device`; 0 when there is none.
int DisplayOfDevice(int device);
const DeviceInfo* GetDeviceList();
int GetDeviceCount();
int GetDevicesSeen();
// Frees every record's modes and empties the table.
void FreeDeviceList();
