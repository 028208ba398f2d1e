/*
 * Feeds lists of display modes to EnumerateDevicesFrom and checks the device table it builds. A
 * call filters and sorts the offered modes, looks for the default mode, and either adds one device
 * or returns kNoDeviceKept. Table, device count and count of devices seen are shared state that
 * grows from call to call, so the fixture empties them around each test. DisplayOfDevice then maps
 * a place in the table back to the display it came from.
 */
#include "3dlib/DeviceList.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using tal::platform::DisplayMode;

class DeviceListTest : public ::testing::Test {
protected:
    // Clearing on both sides keeps devices left by an earlier test out of the counts here, and
    // these devices out of later tests.
    void SetUp() override { FreeDeviceList(); }
    void TearDown() override { FreeDeviceList(); }
};

std::vector<std::tuple<int, int, int>> Sizes(const std::vector<DisplayMode>& modes) {
    std::vector<std::tuple<int, int, int>> out;
    for (const DisplayMode& m : modes) out.emplace_back(m.width, m.height, m.bitsPerPixel);
    return out;
}

TEST_F(DeviceListTest, ModesAreFilteredSortedAndTheDefaultFound) {
    const std::vector<DisplayMode> offered = {
        {1024, 768, 32, 60}, {800, 600, 16, 60}, {1024, 768, 16, 75}, {640, 480, 8, 60},
        {800, 600, 24, 60},  {1024, 600, 16, 60}, {640, 480, 15, 60}, {800, 600, 32, 60},
    };
    ASSERT_EQ(EnumerateDevicesFrom(offered, nullptr), 0);
    ASSERT_EQ(GetDeviceCount(), 1);
    EXPECT_EQ(GetDevicesSeen(), 1);
    const DeviceInfo& device = GetDeviceList()[0];
    EXPECT_STREQ(device.name, "OpenGL 3.3");
    EXPECT_EQ(device.hardware, 1);
    EXPECT_EQ(device.canRenderWindowed, 1);
    using T = std::tuple<int, int, int>;
    // Sorted by width, then height, then depth. The 8-bit and 15-bit entries at 640 x 480 are
    // gone, while 24-bit stays.
    EXPECT_EQ(Sizes(device.modes), (std::vector<T>{{800, 600, 16}, {800, 600, 24}, {800, 600, 32},
                                                   {1024, 600, 16}, {1024, 768, 16}, {1024, 768, 32}}));
    // Index into the sorted list, not the offered one: 1024 x 768 x 16 was offered third but sorts
    // to place 4.
    EXPECT_EQ(device.defaultModeIndex, 4);
    EXPECT_EQ(device.defaultMode.width, 1024);
    EXPECT_EQ(device.defaultMode.bitsPerPixel, 16);
    EXPECT_EQ(device.defaultMode.refreshRate, 75);
}

TEST_F(DeviceListTest, WithoutThe1024By768By16ModeTheDefaultIsEmpty) {
    ASSERT_EQ(EnumerateDevicesFrom({{1024, 768, 32, 60}, {640, 480, 16, 60}}, nullptr), 0);
    const DeviceInfo& device = GetDeviceList()[0];
    EXPECT_EQ(device.defaultMode.width, 0);
    EXPECT_EQ(device.defaultMode.height, 0);
    EXPECT_EQ(device.defaultMode.bitsPerPixel, 0);
    EXPECT_EQ(device.defaultModeIndex, 0);
}

TEST_F(DeviceListTest, DroppedDevicesLeaveNothingBehind) {
    // Only 8-bit modes: nothing the device can show.
    EXPECT_EQ(EnumerateDevicesFrom({{640, 480, 8, 60}}, nullptr), kNoDeviceKept);
    EXPECT_EQ(EnumerateDevicesFrom({}, nullptr), kNoDeviceKept);
    // The confirmation callback rejects it.
    auto reject = [](const DeviceInfo&) { return -1; };
    EXPECT_EQ(EnumerateDevicesFrom({{800, 600, 16, 60}}, reject), kNoDeviceKept);
    // Two devices without usable modes and one rejected by the callback: dropped devices count as
    // seen.
    EXPECT_EQ(GetDevicesSeen(), 3);
    EXPECT_EQ(GetDeviceCount(), 0);
    EXPECT_TRUE(GetDeviceList()[0].modes.empty());
    EXPECT_STREQ(GetDeviceList()[0].name, "");
    auto accept = [](const DeviceInfo& device) { return device.hardware ? 0 : -1; };
    EXPECT_EQ(EnumerateDevicesFrom({{800, 600, 16, 60}}, accept), 0);
    EXPECT_EQ(GetDeviceCount(), 1);
}

TEST_F(DeviceListTest, TheTableHoldsTwentyDevices) {
    for (int i = 0; i < kMaxDevices + 5; ++i)
        EXPECT_EQ(EnumerateDevicesFrom({{800 + i, 600, 16, 60}}, nullptr), 0) << i;
    // A full table still returns 0 and counts the device as seen, but keeps the earlier entries:
    // the last one holds width 819, from the twentieth call.
    EXPECT_EQ(GetDevicesSeen(), kMaxDevices + 5);
    ASSERT_EQ(GetDeviceCount(), kMaxDevices);
    EXPECT_EQ(GetDeviceList()[kMaxDevices - 1].modes.at(0).width, 800 + kMaxDevices - 1);
    FreeDeviceList();
    EXPECT_EQ(GetDeviceCount(), 0);
    EXPECT_TRUE(GetDeviceList()[0].modes.empty());
}

TEST_F(DeviceListTest, EachDisplayIsADeviceOfItsOwnNameAndPlace) {
    const struct {
        std::vector<DisplayMode> offered;
        int display;
        const char* name;
    } displays[] = {
        {{{1024, 768, 32, 60}}, 0, "Main panel"},
        {{{640, 480, 8, 60}}, 1, "Projector"},  // nothing to show: dropped
        {{{1920, 1080, 32, 60}}, 2, ""},
        {{{1280, 1024, 32, 60}}, 3, "A display whose name runs past the forty bytes of the record"},
    };
    for (const auto& d : displays) EnumerateDevicesFrom(d.offered, nullptr, d.display, d.name);
    ASSERT_EQ(GetDeviceCount(), 3);
    EXPECT_STREQ(GetDeviceList()[0].name, "Main panel");
    EXPECT_STREQ(GetDeviceList()[1].name, "OpenGL 3.3") << "a display without a name";
    EXPECT_EQ(std::string(GetDeviceList()[2].name).size(), 39u);
    // Display 1 was dropped, so devices 0, 1 and 2 stand for displays 0, 2 and 3. Indices past the
    // count, or negative, give display 0.
    const int expected[] = {0, 2, 3, 0, 0};
    for (int device = 0; device < 5; ++device) EXPECT_EQ(DisplayOfDevice(device), expected[device]) << device;
    EXPECT_EQ(DisplayOfDevice(-1), 0);
}

}  // namespace
