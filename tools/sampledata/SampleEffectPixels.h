#pragma once
// Small pixel helpers the generated effect pictures share, and the one way
// a picture goes into the file set.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

inline constexpr float kFxPi = 3.14159265f;

// Texture names as the kinds write them use backslashes; the files below
// "data/" use forward slashes.
inline std::string FxSlashed(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

inline float FxClamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

inline uint32_t FxRgb(float r, float g, float b) {
    auto c = [](float v) { return static_cast<uint32_t>(FxClamp01(v) * 255.0f + 0.5f); };
    return c(r) << 16 | c(g) << 8 | c(b);
}

inline uint32_t FxArgb(float a, float r, float g, float b) {
    return static_cast<uint32_t>(FxClamp01(a) * 255.0f + 0.5f) << 24 | FxRgb(r, g, b);
}

// Distance and angle of pixel (x, y) from the middle of a side x side picture.
inline float FxRadius(int x, int y, int side) {
    const float c = (side - 1) / 2.0f;
    return std::hypot(x - c, y - c);
}
inline float FxAngle(int x, int y, int side) {
    const float c = (side - 1) / 2.0f;
    return std::atan2(y - c, x - c);
}

// A file under its resource name (backslashes), below "data/".
inline void PutEffectFile(std::map<std::string, std::vector<uint8_t>>& files, const std::string& name,
                          std::vector<uint8_t> bytes) {
    files[FxSlashed(name)] = std::move(bytes);
}

}  // namespace tal::tools
