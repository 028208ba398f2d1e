/*
 * Checks where the password key material comes from: built-in bytes by default, or a registry
 * value when its type and size both fit. The fixture adds a log sink to the temporary registry of
 * PasswordKeySetting, so a test can set a value, load the material again and see both the bytes
 * and the lines logged about refused values.
 */
#include "foundation/PasswordKeyMaterial.h"

#include "foundation/Log.h"
#include "PasswordKeySetting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tal {
namespace {

std::vector<std::string> g_keyLog;
void CaptureKeyLog(const std::string& line) { g_keyLog.push_back(line); }

class PasswordKeyMaterial : public test::PasswordKeySetting {
protected:
    void SetUp() override {
        PasswordKeySetting::SetUp();
        SetLogSink(CaptureKeyLog);
    }
    void TearDown() override {
        SetLogSink(nullptr);
        PasswordKeySetting::TearDown();
    }

    // Copies the array into a vector, so that gtest can compare it by content and print it on a
    // mismatch.
    static std::vector<uint8_t> Aes() {
        uint8_t bytes[kAesKeyMaterialSize];
        LoadAesKeyMaterial(bytes);
        return {bytes, bytes + sizeof bytes};
    }
};

TEST_F(PasswordKeyMaterial, BuiltInValuesAreDistinctWithoutASetting) {
    PasswordKeyBlocks blocks;
    LoadPasswordKeyBlocks(blocks);
    std::vector<uint8_t> key(blocks.key, blocks.key + 32);
    std::vector<uint8_t> chain(blocks.chain, blocks.chain + 32);
    EXPECT_NE(key, chain);
    EXPECT_NE(key, std::vector<uint8_t>(32, 0));
    EXPECT_NE(Aes(), std::vector<uint8_t>(48, 0));
    EXPECT_TRUE(g_keyLog.empty());
}

TEST_F(PasswordKeyMaterial, OnlyABinaryValueOfTheExactSizeReplacesTheBuiltInOne) {
    const std::vector<uint8_t> builtIn = Aes();
    // The rows overwrite the same value in turn. A refused row after an accepted one must give the
    // built-in bytes, not the last good ones, and the final row shows that a refusal doesn't
    // stick. The REG_SZ row has the right size, so its type alone rules it out.
    const struct {
        std::vector<uint8_t> value;
        uint32_t type;
        bool used;
    } cases[] = {
        {Counting(48), platform::REG_BINARY, true},
        {Counting(47), platform::REG_BINARY, false},
        {Counting(49), platform::REG_BINARY, false},
        {{}, platform::REG_BINARY, false},
        {Counting(48, 9), platform::REG_SZ, false},
        {Counting(48, 3), platform::REG_BINARY, true},
    };
    for (const auto& c : cases) {
        SetValue("AesKeyMaterial", c.value, c.type);
        EXPECT_EQ(Aes(), c.used ? c.value : builtIn) << c.value.size() << " type " << c.type;
    }
    // Refused values are reported once, not on every read.
    EXPECT_EQ(g_keyLog.size(), 1u);
    EXPECT_NE(g_keyLog[0].find("AesKeyMaterial"), std::string::npos) << g_keyLog[0];
}

TEST_F(PasswordKeyMaterial, KeyAndChainBlocksAreSetApart) {
    PasswordKeyBlocks builtIn;
    LoadPasswordKeyBlocks(builtIn);
    // Sets one of the two blocks, bytes 0x40 to 0x5F; the other must still come from the built-in
    // values.
    SetValue("ChainBlock", Counting(32, 0x40));
    PasswordKeyBlocks blocks;
    LoadPasswordKeyBlocks(blocks);
    EXPECT_EQ(std::vector<uint8_t>(blocks.key, blocks.key + 32), std::vector<uint8_t>(builtIn.key, builtIn.key + 32));
    EXPECT_EQ(std::vector<uint8_t>(blocks.chain, blocks.chain + 32), Counting(32, 0x40));
}

}  // namespace
}  // namespace tal
