#pragma once
// One open key of the registry, with create, open, query and set operations.
#include "platform/Registry.h"

#include <cstdint>
#include <string>

class RegistryKey {
public:
    RegistryKey() = default;
    ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // Both replace the key held before (which is closed); after a failure no
    // key is held.
    bool Create(tal::platform::RegKey parent, const std::string& subkey);
    bool Open(tal::platform::RegKey parent, const std::string& subkey);

    // Reads the value into buffer (at most size bytes). True only when it fits
    // and was stored with expectedType; a value of another type is still read.
    bool QueryValue(const std::string& name, uint32_t expectedType, void* buffer, uint32_t size);
    bool QuerySize(const std::string& name, uint32_t& outSize);
    bool SetValue(const std::string& name, uint32_t type, const void* data, uint32_t size);

    // The open key (0 when none), to open subkeys below it.
    tal::platform::RegKey GetHandle() const { return key_; }

private:
    void Close();

    tal::platform::RegKey key_ = 0;
};
