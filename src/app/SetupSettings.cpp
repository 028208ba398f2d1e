/*
 * Moves the setup choices between the registry and one shared SetupSettings record, and holds the
 * singleton that describes the high-resolution counter. ReadSetupRegistry needs two keys to exist;
 * when it answers false, WriteSetupDefaults can make them so that a later read finds them. The
 * small helpers leave their output alone when a value is missing or has the wrong size, so the
 * record's earlier contents serve as defaults.
 */
#include "app/SetupSettings.h"

#include "app/ClientInfo.h"
#include "platform/Clock.h"
#include "platform/Registry.h"

#include <chrono>
#include <cstring>
#include <new>
#include <vector>

using namespace tal::platform;

namespace {

bool KeyExists(const char* path) {
    RegKey key = 0;
    if (!OpenRegistryKey(HKEY_LOCAL_MACHINE, path, key)) return false;
    CloseRegistryKey(key);
    return true;
}

bool ReadDword(RegKey key, const char* name, uint32_t& out) {
    uint32_t type = 0;
    std::vector<uint8_t> data;
    // Only the size is checked, not the registry type.
    if (!QueryRegistryValue(key, name, type, data) || data.size() != 4) return false;
    // The lowest byte comes first: 10 27 00 00 in hex gives 0x2710, which is 10000. The top byte
    // is cast before the shift because 128 or more shifted by 24 does not fit a signed int.
    out = data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24;
    return true;
}

// A text value read into a buffer of `limit` bytes with its terminator.
void ReadText(RegKey key, const char* name, size_t limit, std::string& out) {
    uint32_t type = 0;
    std::vector<uint8_t> data;
    if (!QueryRegistryValue(key, name, type, data) || data.size() > limit) return;
    out.assign(data.begin(), data.end());
    // Cuts the text at its first zero byte, so the stored terminator and anything after it do not
    // count towards the length. c_str() ends in a zero even when the data has none.
    out.resize(std::strlen(out.c_str()));
}

void ReadGuid(RegKey key, const char* name, std::array<uint8_t, 16>& out) {
    uint32_t type = 0;
    std::vector<uint8_t> data;
    // Data shorter than 16 bytes replaces only the front of the array; longer data is ignored.
    if (QueryRegistryValue(key, name, type, data) && data.size() <= out.size())
        std::copy(data.begin(), data.end(), out.begin());
}

bool WriteDword(RegKey key, const char* name, uint32_t value) {
    // Same byte order as ReadDword on any processor.
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    return SetRegistryValue(key, name, REG_DWORD, bytes, 4);
}

CConfigMgr* g_config = nullptr;

}  // namespace

SetupSettings& GetSetupSettings() {
    static SetupSettings settings;
    return settings;
}

bool ReadSetupRegistry() {
    // Checked before anything is changed, so a false answer leaves the settings untouched.
    if (!KeyExists(kSetupProgramKey) || !KeyExists(kProductRegistryKey)) return false;
    SetupSettings& s = GetSetupSettings();
    RegKey key = 0;
    if (OpenRegistryKey(HKEY_LOCAL_MACHINE, kProductRegistryKey, key)) {
        ReadDword(key, "ISVOODOO", s.isVoodoo);
        uint32_t tips = 0;
        // Any non-zero value counts as 1; a missing one keeps the current setting.
        if (ReadDword(key, "SHOWTIPSATSTARTUP", tips)) s.showTipsAtStartup = tips == 0 ? 0 : 1;
        if (!ReadDword(key, "TRILINEARFILTER", s.trilinearFilter)) s.trilinearFilter = 0;
        ReadText(key, "DEVICENAME", 40, s.deviceName);
        ReadGuid(key, "GUIDDEVICE", s.guidDevice);
        ReadGuid(key, "GUIDDRIVER", s.guidDriver);
        CloseRegistryKey(key);
    }
    // Outside the block above, so the copy agrees with isVoodoo even when the key could not be
    // opened.
    s.isVoodooCopy = s.isVoodoo;
    if (!OpenRegistryKey(HKEY_LOCAL_MACHINE, kProductRegistryKey, key)) return true;
    ReadDword(key, "SOUNDMODE", s.soundMode);
    ReadDword(key, "SPEAKERTYPE", s.speakerType);
    ReadDword(key, "DIGITALRATETYPE", s.digitalRateType);
    ReadDword(key, "DIGITALBITSTYPE", s.digitalBitsType);
    // A missing value becomes 2 here, not the record's earlier value.
    if (!ReadDword(key, "NUMSAMPLETYPE", s.numSampleType)) s.numSampleType = 2;
    ReadText(key, "PROVIDERNAME", 1024, s.providerName);
    CloseRegistryKey(key);
    return true;
}

bool WriteSetupDefaults() {
    RegKey setup = 0, product = 0;
    if (!CreateRegistryKey(HKEY_LOCAL_MACHINE, kSetupProgramKey, setup)) return false;
    // This key only has to exist, because ReadSetupRegistry tests for it; no values are stored
    // under it here.
    CloseRegistryKey(setup);
    if (!CreateRegistryKey(HKEY_LOCAL_MACHINE, kProductRegistryKey, product)) return false;
    const SetupSettings defaults;
    bool ok = true;
    for (auto [name, value] : {std::pair{"ISVOODOO", defaults.isVoodoo},
                               std::pair{"SHOWTIPSATSTARTUP", defaults.showTipsAtStartup},
                               std::pair{"TRILINEARFILTER", defaults.trilinearFilter},
                               std::pair{"SOUNDMODE", defaults.soundMode},
                               std::pair{"SPEAKERTYPE", defaults.speakerType},
                               std::pair{"DIGITALRATETYPE", defaults.digitalRateType},
                               std::pair{"DIGITALBITSTYPE", defaults.digitalBitsType},
                               std::pair{"NUMSAMPLETYPE", defaults.numSampleType}}) {
        uint32_t type = 0;
        std::vector<uint8_t> data;
        // Values written by hand stay as they are.
        if (!QueryRegistryValue(product, name, type, data)) ok = WriteDword(product, name, value) && ok;
    }
    CloseRegistryKey(product);
    return ok;
}

CConfigMgr::CConfigMgr() {
    Requery();
    valid = true;
}

bool CConfigMgr::Requery() {
    // The steady clock counts in its own period; that period is the frequency.
    using Period = std::chrono::steady_clock::period;
    // A period of 1/1,000,000,000 second gives a frequency of 1,000,000,000 and 16,666,666 counts
    // per sixtieth, the remainder being dropped. Without a usable period the frequency is
    // 1,000,000, matching the fallback in GetCounter.
    hasCounter = Period::num == 1 && Period::den > 1;
    frequency = hasCounter ? static_cast<uint64_t>(Period::den) : 1000000;
    countsPerSixtieth = frequency / 60;
    return true;
}

void CConfigMgr::GetCounter(uint64_t& out) const {
    if (hasCounter)
        out = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    else
        out = static_cast<uint64_t>(TimeGetTime()) * 1000;
}

bool CConfigMgr::CreateInstance() {
    // A second call without DestroyInstance answers false, which ends start-up when it comes from
    // the CConfigMgr step in CreateInstances.
    if (g_config) return false;
    CConfigMgr* created = new (std::nothrow) CConfigMgr;
    if (!created) return false;
    if (!created->valid) {
        delete created;
        return false;
    }
    g_config = created;
    return true;
}

void CConfigMgr::DestroyInstance() {
    delete g_config;
    // Back to null so that CreateInstance can succeed again; deleting a null pointer does nothing,
    // so repeated calls are harmless.
    g_config = nullptr;
}

CConfigMgr* CConfigMgr::GetInstance() { return g_config; }
