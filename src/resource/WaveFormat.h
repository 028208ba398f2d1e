#pragma once
// The RIFF "WAVE" layout of sound files: where the format and the sample
// data lie, and the plain 16-bit PCM image that decoded sounds become.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tal {

constexpr uint16_t kWavePcm = 0x0001;
constexpr uint16_t kWaveMsAdpcm = 0x0002;
constexpr uint16_t kWaveImaAdpcm = 0x0011;
constexpr uint16_t kWaveMpeg = 0x0050;
constexpr uint16_t kWaveMpegLayer3 = 0x0055;

struct WaveLayout {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    // The format chunk's bytes after its first 16 (codec parameters).
    std::vector<uint8_t> extra;
    size_t dataOffset = 0;
    // Cut to what the file holds when the chunk claims more.
    size_t dataSize = 0;
    // The sample-frame count of a "fact" chunk, when there is one.
    bool hasFact = false;
    uint32_t factFrames = 0;
};

// False with the reason when the bytes are no RIFF WAVE with a format and a
// data chunk.
bool ParseWave(const uint8_t* bytes, size_t size, WaveLayout& layout, std::string& fault);

// A 16-bit PCM RIFF image of interleaved samples; empty when the sizes do not
// fit the format's 32-bit fields.
std::vector<uint8_t> BuildPcmWave(uint16_t channels, uint32_t sampleRate, const std::vector<int16_t>& samples);

}  // namespace tal
