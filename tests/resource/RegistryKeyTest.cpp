/*
 * Exercises RegistryKey against a registry kept under a temporary configuration directory. A key
 * object holds at most one handle: Create and Open fill it, and setting or querying values fails
 * while it is empty. Values are stored with a type and a size, and names are matched without
 * regard to case.
 */
#include "resource/RegistryKey.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

using tal::platform::HKEY_CURRENT_USER;
using tal::platform::REG_BINARY;
using tal::platform::REG_DWORD;
using tal::platform::REG_SZ;

class RegistryKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_CONFIG_HOME", dir_.Path().c_str(), 1);
        // Reloading must come after the variable is set, so that the test starts from its own
        // directory and not from entries loaded earlier.
        tal::platform::ReloadRegistry();
    }
    tal::test::TempDir dir_;
};

TEST_F(RegistryKeyTest, EveryOperationFailsWithoutAKey) {
    RegistryKey key;
    uint32_t value = 0, size = 0;
    EXPECT_EQ(key.GetHandle(), 0u);
    EXPECT_FALSE(key.SetValue("v", REG_DWORD, &value, 4));
    EXPECT_FALSE(key.QueryValue("v", REG_DWORD, &value, 4));
    EXPECT_FALSE(key.QuerySize("v", size));
    EXPECT_FALSE(key.Open(HKEY_CURRENT_USER, "Software\\Missing"));
    EXPECT_EQ(key.GetHandle(), 0u);
}

TEST_F(RegistryKeyTest, QueryAnswersOnlyForTheStoredType) {
    RegistryKey key;
    ASSERT_TRUE(key.Create(HKEY_CURRENT_USER, "Software\\Game"));
    // 800 with the low byte first: 0x20 + 3 * 256.
    const uint8_t width[4] = {0x20, 0x03, 0, 0};
    ASSERT_TRUE(key.SetValue("Width", REG_DWORD, width, 4));
    ASSERT_TRUE(key.SetValue("Name", REG_SZ, "abc", 4));

    uint8_t buffer[8] = {};
    EXPECT_TRUE(key.QueryValue("width", REG_DWORD, buffer, sizeof buffer));
    EXPECT_EQ(std::memcmp(buffer, width, 4), 0);

    std::memset(buffer, 0, sizeof buffer);
    EXPECT_FALSE(key.QueryValue("Width", REG_BINARY, buffer, sizeof buffer));
    EXPECT_EQ(std::memcmp(buffer, width, 4), 0);  // read all the same

    char small[3] = {'x', 'x', 'x'};
    // The stored text has 4 bytes with its terminator, one more than the buffer, so nothing may be
    // written.
    EXPECT_FALSE(key.QueryValue("Name", REG_SZ, small, sizeof small));  // does not fit
    EXPECT_EQ(small[0], 'x');
    EXPECT_FALSE(key.QueryValue("Missing", REG_SZ, buffer, sizeof buffer));

    uint32_t size = 0;
    EXPECT_TRUE(key.QuerySize("NAME", size));
    EXPECT_EQ(size, 4u);
    EXPECT_FALSE(key.QuerySize("Missing", size));
}

TEST_F(RegistryKeyTest, OpensSubkeysOfItsOwnKeyAndKeepsValues) {
    {
        RegistryKey key;
        ASSERT_TRUE(key.Create(HKEY_CURRENT_USER, "Software\\Game"));
        // The parent handle is the one this object is about to give up, so it has to stay usable
        // until the subkey exists.
        ASSERT_TRUE(key.Create(key.GetHandle(), "Setup"));  // replaces the key it held
        ASSERT_TRUE(key.SetValue("Bpp", REG_DWORD, "\x20\0\0\0", 4));
    }
    // Reloading after the inner key is gone shows that the value was really stored.
    tal::platform::ReloadRegistry();
    RegistryKey key;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, "software\\game\\setup"));
    uint32_t bpp = 0;
    uint8_t bytes[4];
    ASSERT_TRUE(key.QueryValue("bpp", REG_DWORD, bytes, 4));
    bpp = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t(bytes[3]) << 24;
    EXPECT_EQ(bpp, 32u);
    EXPECT_FALSE(key.Open(HKEY_CURRENT_USER, "software\\nothing"));
    EXPECT_FALSE(key.QueryValue("bpp", REG_DWORD, bytes, 4));  // a failed open holds no key
}

}  // namespace
