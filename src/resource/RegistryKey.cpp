/*
 * Owns at most one platform registry key, with 0 for none, and closes it when it is replaced or
 * the object is destroyed. Queries go through a temporary byte vector, and the query and set
 * methods fail while no key is held.
 */
#include "resource/RegistryKey.h"

#include <algorithm>
#include <vector>

RegistryKey::~RegistryKey() { Close(); }

void RegistryKey::Close() {
    if (key_ != 0) tal::platform::CloseRegistryKey(key_);
    key_ = 0;
}

bool RegistryKey::Create(tal::platform::RegKey parent, const std::string& subkey) {
    tal::platform::RegKey made = 0;
    bool ok = tal::platform::CreateRegistryKey(parent, subkey, made);
    // Here and in Open the old key is closed only after the platform call, so parent may be this
    // object's own handle.
    Close();
    key_ = made;
    return ok;
}

bool RegistryKey::Open(tal::platform::RegKey parent, const std::string& subkey) {
    tal::platform::RegKey opened = 0;
    bool ok = tal::platform::OpenRegistryKey(parent, subkey, opened);
    Close();
    key_ = opened;
    return ok;
}

bool RegistryKey::QueryValue(const std::string& name, uint32_t expectedType, void* buffer, uint32_t size) {
    if (key_ == 0 || (!buffer && size > 0)) return false;
    uint32_t type = 0;
    std::vector<uint8_t> data;
    // A value larger than size fails before the copy and leaves buffer untouched.
    if (!tal::platform::QueryRegistryValue(key_, name, type, data) || data.size() > size) return false;
    std::copy(data.begin(), data.end(), static_cast<uint8_t*>(buffer));
    // The bytes are already copied, so a false answer from here comes with a filled buffer.
    return type == expectedType;
}

bool RegistryKey::QuerySize(const std::string& name, uint32_t& outSize) {
    if (key_ == 0) return false;
    uint32_t type = 0;
    std::vector<uint8_t> data;
    if (!tal::platform::QueryRegistryValue(key_, name, type, data)) return false;
    outSize = static_cast<uint32_t>(data.size());
    return true;
}

bool RegistryKey::SetValue(const std::string& name, uint32_t type, const void* data, uint32_t size) {
    return key_ != 0 && tal::platform::SetRegistryValue(key_, name, type, data, size);
}
