#pragma once
// Points the registry at a fresh temp folder for one test, so the password
// cipher reads its key material from values the test sets (or the built-in
// values when it sets none).
#include "foundation/PasswordKeyMaterial.h"
#include "platform/Registry.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace tal::test {

class PasswordKeySetting : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_CONFIG_HOME", dir_.Path().c_str(), 1);
        platform::ReloadRegistry();
    }

    static void SetValue(const std::string& name, const std::vector<uint8_t>& bytes,
                         uint32_t type = platform::REG_BINARY) {
        platform::RegKey key = 0;
        ASSERT_TRUE(platform::CreateRegistryKey(platform::HKEY_LOCAL_MACHINE, PasswordKeyRegistryPath(), key));
        ASSERT_TRUE(platform::SetRegistryValue(key, name, type, bytes.data(), bytes.size()));
        platform::CloseRegistryKey(key);
    }

    // n bytes first, first + 1, ...
    static std::vector<uint8_t> Counting(size_t n, uint8_t first = 0) {
        std::vector<uint8_t> bytes(n);
        for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(first + i);
        return bytes;
    }

private:
    TempDir dir_;
};

}  // namespace tal::test
