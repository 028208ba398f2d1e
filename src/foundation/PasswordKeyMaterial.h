#pragma once
// The fixed key material of the password-field ciphers. The login server
// deciphers the field with the same bytes, so every client and the server
// share them: this is obfuscation of the password on the wire, not
// protection. The built-in values are ours and must match our login server;
// a deployment that uses other values sets them in the registry (binary
// values of exactly the sizes below under PasswordKeyRegistryPath()).
#include <cstddef>
#include <cstdint>

namespace tal {

inline constexpr size_t kPasswordKeyBlockSize = 32;
inline constexpr size_t kAesKeyMaterialSize = 48;

// The Rijndael helpers' key block and, directly after it, their chain block.
struct PasswordKeyBlocks {
    uint8_t key[kPasswordKeyBlockSize];
    uint8_t chain[kPasswordKeyBlockSize];
};

// Under HKEY_LOCAL_MACHINE.
const char* PasswordKeyRegistryPath();

// Fill `out` from the setting, or from the built-in value when the setting is
// missing or not a binary value of the right size (that is logged once).
// Callers clear what they got with SecureZero when done.
void LoadPasswordKeyBlocks(PasswordKeyBlocks& out);
void LoadAesKeyMaterial(uint8_t (&out)[kAesKeyMaterialSize]);

}  // namespace tal
