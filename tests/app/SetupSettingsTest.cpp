/*
 * Checks how the setup program's settings are read from the registry, how defaults are written
 * when that program never ran, and the single configuration object with its counter. The registry
 * tests work in a temporary configuration folder, fill in keys and values through small helpers,
 * then read them back into the global settings. Reading needs two keys, the setup program's and
 * the product's, and values that do not fit are passed over in favour of the defaults.
 */
#include "app/ClientInfo.h"
#include "app/SetupSettings.h"
#include "platform/Registry.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace tal::platform;

// Gives each test an empty registry and default settings. SetUp points the configuration folder at
// the temporary one first and reloads after that; in the other order the reload would still use
// the old place.
class SetupSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_CONFIG_HOME", dir_.Path().c_str(), 1);
        ReloadRegistry();
        GetSetupSettings() = SetupSettings{};
    }
    // A failed ASSERT in these helpers leaves the helper alone, not the test that called it.
    static void Key(const char* path) {
        RegKey key = 0;
        ASSERT_TRUE(CreateRegistryKey(HKEY_LOCAL_MACHINE, path, key));
        CloseRegistryKey(key);
    }
    // Creates the product key if it is missing, so a test that sets a value needs no separate Key
    // call for it.
    static void Value(const char* name, uint32_t type, const std::string& bytes) {
        RegKey key = 0;
        ASSERT_TRUE(CreateRegistryKey(HKEY_LOCAL_MACHINE, kProductRegistryKey, key));
        ASSERT_TRUE(SetRegistryValue(key, name, type, bytes.data(), bytes.size()));
        CloseRegistryKey(key);
    }
    // Lays the number out lowest byte first, as a REG_DWORD is stored: 5 becomes 05 00 00 00.
    static std::string Dword(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

    tal::test::TempDir dir_;
};

TEST_F(SetupSettingsTest, MissingKeys) {
    EXPECT_FALSE(ReadSetupRegistry());
    Key(kSetupProgramKey);
    EXPECT_FALSE(ReadSetupRegistry());  // the product key is still missing
    Key(kProductRegistryKey);
    EXPECT_TRUE(ReadSetupRegistry());
    // Both keys exist but hold no values, so these are the built-in defaults.
    const SetupSettings& s = GetSetupSettings();
    EXPECT_EQ(s.numSampleType, 2u);
    EXPECT_EQ(s.trilinearFilter, 0u);
    EXPECT_EQ(s.showTipsAtStartup, 1u);
    EXPECT_EQ(s.soundMode, 0u);
}

TEST_F(SetupSettingsTest, Values) {
    Key(kSetupProgramKey);
    const struct {
        const char* name;
        uint32_t type;
        std::string bytes;
    } values[] = {
        {"SHOWTIPSATSTARTUP", REG_DWORD, Dword(5)},
        {"ISVOODOO", REG_DWORD, Dword(1)},
        {"SOUNDMODE", REG_DWORD, Dword(2)},
        {"NUMSAMPLETYPE", REG_DWORD, "\x01\x00"},  // too short: not read
        {"DEVICENAME", REG_SZ, std::string("Mesa offscreen\0", 15)},
        {"PROVIDERNAME", REG_SZ, std::string(2000, 'p')},  // beyond its buffer: not read
        {"GUIDDEVICE", REG_BINARY, std::string(16, '\x07')},
        {"GUIDDRIVER", REG_BINARY, std::string(40, '\x09')},  // beyond its buffer
    };
    for (const auto& v : values) Value(v.name, v.type, v.bytes);
    ASSERT_TRUE(ReadSetupRegistry());
    const SetupSettings& s = GetSetupSettings();
    // The stored 5 comes back as 1: the setting is treated as a yes or no.
    EXPECT_EQ(s.showTipsAtStartup, 1u);
    EXPECT_EQ(s.isVoodooCopy, 1u);
    EXPECT_EQ(s.soundMode, 2u);
    // The two stored bytes are too few for a number of four, so the default 2 stays.
    EXPECT_EQ(s.numSampleType, 2u);
    // Fifteen bytes were stored, the last a terminator that must not end up in the string.
    EXPECT_EQ(s.deviceName, "Mesa offscreen");
    EXPECT_EQ(s.providerName, "");
    // Sixteen bytes fill the identifier exactly, so its last element is set. The 40 bytes of the
    // other one do not fit and leave it zero.
    EXPECT_EQ(s.guidDevice[15], 7);
    EXPECT_EQ(s.guidDriver[0], 0);
}

// Setting the value creates the product key but not the setup program's. The read succeeds
// afterwards because writing the defaults supplies the missing key. The sample type written is 0,
// unlike the 2 used when the value is absent.
TEST_F(SetupSettingsTest, DefaultsAreWrittenWithoutASetupProgram) {
    Value("SOUNDMODE", REG_DWORD, Dword(1));  // the player's own choice stays
    ASSERT_TRUE(WriteSetupDefaults());
    ASSERT_TRUE(ReadSetupRegistry());
    EXPECT_EQ(GetSetupSettings().soundMode, 1u);
    EXPECT_EQ(GetSetupSettings().numSampleType, 0u);
}

TEST(CConfigMgr, OneInstanceWithAFrequency) {
    ASSERT_TRUE(CConfigMgr::CreateInstance());
    EXPECT_FALSE(CConfigMgr::CreateInstance());
    const CConfigMgr* config = CConfigMgr::GetInstance();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->countsPerSixtieth, config->frequency / 60);
    uint64_t a = 0, b = 0;
    config->GetCounter(a);
    config->GetCounter(b);
    // Two readings may fall within the same tick, so equal values are allowed.
    EXPECT_LE(a, b);
    CConfigMgr::DestroyInstance();
    EXPECT_EQ(CConfigMgr::GetInstance(), nullptr);
}

}  // namespace
