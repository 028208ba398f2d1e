#pragma once
// The system registry as the game knows it: keys below predefined root keys,
// each holding typed values. Kept in one text file in the user's config folder
// ($XDG_CONFIG_HOME/talvenor/, else $HOME/.config/talvenor/), rewritten
// atomically on every change. Key and value names ignore ASCII case; names and
// texts are bytes in the service's code page. Safe to call from any thread.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tal::platform {

using RegKey = uint32_t;  // 0 = no key
inline constexpr RegKey HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr RegKey HKEY_CURRENT_USER = 0x80000001u;
inline constexpr RegKey HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr RegKey HKEY_USERS = 0x80000003u;

// Value types, numbered as callers pass them; other numbers are kept as given.
inline constexpr uint32_t REG_SZ = 1;
inline constexpr uint32_t REG_BINARY = 3;
inline constexpr uint32_t REG_DWORD = 4;

// Opens the subkey of an open key, creating it and any missing key on its way
// ("Software\\Game\\Setup"). An empty subkey opens the parent again.
bool CreateRegistryKey(RegKey parent, const std::string& subkey, RegKey& outKey);
// Opens an existing subkey.
bool OpenRegistryKey(RegKey parent, const std::string& subkey, RegKey& outKey);
// Root keys stay open whatever is passed here.
void CloseRegistryKey(RegKey key);

// False when the key or the value does not exist.
bool QueryRegistryValue(RegKey key, const std::string& name, uint32_t& outType, std::vector<uint8_t>& outData);
// True only once the store file holds the new value; on failure nothing changes.
bool SetRegistryValue(RegKey key, const std::string& name, uint32_t type, const void* data, size_t size);

// Many values of one key in one change of the store file (a saved window
// layout holds some three hundred). All or nothing.
struct RegistryWrite {
    std::string name;
    uint32_t type = 0;
    std::vector<uint8_t> data;
};
bool SetRegistryValues(RegKey key, const std::vector<RegistryWrite>& values);

// Where the store lives for the current environment (empty without a home).
std::string RegistryFilePath();
// Forgets the keys held in memory and reads the store again from
// RegistryFilePath(). Open keys stay open and see the new contents.
void ReloadRegistry();

}  // namespace tal::platform
