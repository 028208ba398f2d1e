/*
 * Fills the callers' key buffers from the registry, or from built-in bytes when no usable setting
 * exists. Both public loaders go through Load, which handles one named value at a time and reports
 * a malformed one once per setting. Nothing is cached, so each call reads the registry again.
 */
#include "foundation/PasswordKeyMaterial.h"

#include "foundation/Log.h"
#include "foundation/SecureZero.h"
#include "platform/Registry.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace tal {
namespace {

constexpr char kKeyPath[] = "Software\\Vestmar Soft\\Talvenor\\PasswordCipher";

// Built-in defaults, one place for all of them; they must equal our server's.
constexpr uint8_t kDefaultKeyBlock[kPasswordKeyBlockSize] = {
    0xD3, 0x8F, 0xC3, 0x48, 0x5A, 0xBD, 0xE9, 0xAF, 0x9C, 0xB3, 0x94, 0xDF, 0x1A, 0xF3, 0x27, 0xC5,
    0x9B, 0xED, 0x01, 0x6F, 0x53, 0xC2, 0xA7, 0xF4, 0xB8, 0x3A, 0x4E, 0x56, 0xE4, 0x6A, 0x38, 0x1B};
constexpr uint8_t kDefaultChainBlock[kPasswordKeyBlockSize] = {
    0x8B, 0x96, 0xB3, 0x54, 0x07, 0x42, 0xFE, 0x2A, 0x16, 0x24, 0x67, 0xBD, 0x09, 0x57, 0x79, 0xF4,
    0x02, 0x11, 0x4F, 0xC2, 0x7C, 0x9C, 0xC4, 0xBE, 0x5E, 0x5A, 0x0C, 0x61, 0xBB, 0xD1, 0x68, 0x47};
constexpr uint8_t kDefaultAesKeyMaterial[kAesKeyMaterialSize] = {
    0x10, 0xAD, 0x6E, 0xF3, 0x02, 0xF9, 0x1B, 0x7A, 0x29, 0x77, 0x42, 0xA8, 0x7E, 0xE7, 0x2C, 0x6F,
    0x5B, 0x73, 0x8E, 0xF5, 0xA2, 0xE7, 0x40, 0xE1, 0x21, 0x6E, 0x7C, 0x46, 0x9C, 0x03, 0xF0, 0x62,
    0xE3, 0x23, 0xEB, 0xA0, 0x23, 0x13, 0x16, 0xD1, 0x07, 0x43, 0xBE, 0x40, 0xAC, 0xEF, 0x0E, 0x70};

// Copies the registry value `name` into out when it is a binary value of
// exactly `size` bytes, else the default.
void Load(const char* name, const uint8_t* fallback, uint8_t* out, size_t size, std::atomic<bool>& reported) {
    // The default goes in first, so each early return below leaves out completely filled.
    std::memcpy(out, fallback, size);
    platform::RegKey key = 0;
    if (!platform::OpenRegistryKey(platform::HKEY_LOCAL_MACHINE, kKeyPath, key)) return;
    uint32_t type = 0;
    std::vector<uint8_t> data;
    bool found = platform::QueryRegistryValue(key, name, type, data);
    platform::CloseRegistryKey(key);
    if (!found) return;
    // The size must match exactly: a 31-byte KeyBlock is refused as a whole, not padded from the
    // default.
    if (type == platform::REG_BINARY && data.size() == size) {
        std::memcpy(out, data.data(), size);
    } else if (!reported.exchange(true)) {
        Logf("password cipher: setting %s is not %zu binary bytes; the built-in value is used", name, size);
    }
    // The temporary copy may hold key bytes even when it was refused, so it is cleared on both
    // paths.
    SecureZero(data.data(), data.size());
}

// One flag for each setting, so a report about one does not silence the others.
std::atomic<bool> g_keyBlockReported{false};
std::atomic<bool> g_chainBlockReported{false};
std::atomic<bool> g_aesReported{false};

}  // namespace

const char* PasswordKeyRegistryPath() { return kKeyPath; }

void LoadPasswordKeyBlocks(PasswordKeyBlocks& out) {
    // The blocks are loaded independently: a KeyBlock from the registry can end up beside the
    // built-in ChainBlock.
    Load("KeyBlock", kDefaultKeyBlock, out.key, sizeof out.key, g_keyBlockReported);
    Load("ChainBlock", kDefaultChainBlock, out.chain, sizeof out.chain, g_chainBlockReported);
}

void LoadAesKeyMaterial(uint8_t (&out)[kAesKeyMaterialSize]) {
    Load("AesKeyMaterial", kDefaultAesKeyMaterial, out, sizeof out, g_aesReported);
}

}  // namespace tal
