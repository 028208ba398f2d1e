#pragma once
// The display and sound choices of the setup program, kept in the registry
// under the product key, and the high-resolution counter's configuration.
#include <array>
#include <cstdint>
#include <string>

struct SetupSettings {
    uint32_t isVoodoo = 0;
    uint32_t isVoodooCopy = 0;  // read by the model drawing
    uint32_t showTipsAtStartup = 1;
    uint32_t trilinearFilter = 0;
    std::string deviceName;  // 40 bytes at most
    std::array<uint8_t, 16> guidDevice{};
    std::array<uint8_t, 16> guidDriver{};
    uint32_t soundMode = 0;  // 0 off, 1 2D, 2 3D
    uint32_t speakerType = 0;
    uint32_t digitalRateType = 0;
    uint32_t digitalBitsType = 0;
    uint32_t numSampleType = 0;
    std::string providerName;  // 1,024 bytes at most
};

inline constexpr const char* kSetupProgramKey = "Software\\Vestmar Soft\\VirozAdivu";

SetupSettings& GetSetupSettings();

// False when the setup key or the product key is missing; otherwise reads
// every value present into the settings.
bool ReadSetupRegistry();
// There is no setup program on this system: the keys are made and the
// default values written, so that the next read succeeds.
bool WriteSetupDefaults();

// The first singleton: the high-resolution counter's frequency.
class CConfigMgr {
public:
    static bool CreateInstance();
    static void DestroyInstance();
    static CConfigMgr* GetInstance();

    virtual ~CConfigMgr() = default;
    bool Requery();
    // Microseconds when no high-resolution counter exists.
    void GetCounter(uint64_t& out) const;

    bool valid = false;
    bool hasCounter = true;
    uint64_t frequency = 1000000;
    uint64_t countsPerSixtieth = 1000000 / 60;

private:
    CConfigMgr();
};
