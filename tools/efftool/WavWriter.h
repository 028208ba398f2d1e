#pragma once
// Writes RIFF WAVE sound files: any format chunk around given data bytes, or
// 16-bit samples stored as PCM, Microsoft ADPCM or IMA ADPCM (with small
// encoders of our own).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tal::tools {

struct WavFile {
    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint32_t sampleRate = 22050;
    uint32_t byteRate = 0;  // 0: sampleRate x blockAlign
    uint16_t blockAlign = 2;
    uint16_t bitsPerSample = 16;
    // Bytes after the first 16 of the format chunk (codec parameters).
    std::vector<uint8_t> extra;
    std::optional<uint32_t> factFrames;
    std::vector<uint8_t> data;
};

std::vector<uint8_t> BuildWav(const WavFile& wav);

// Interleaved 16-bit samples.
WavFile PcmWav(uint16_t channels, uint32_t sampleRate, const std::vector<int16_t>& samples);
// Encoded in blocks of blockAlign bytes with the standard coefficient table;
// the last block is padded and a fact chunk gives the true length.
WavFile MsAdpcmWav(uint16_t channels, uint32_t sampleRate, uint16_t blockAlign, const std::vector<int16_t>& samples);
WavFile ImaAdpcmWav(uint16_t channels, uint32_t sampleRate, uint16_t blockAlign, const std::vector<int16_t>& samples);

// MPEG-1 Layer I frames at 48 kHz, 64 kbit/s, one channel, 384 samples
// each: subband 0 carries a square wave, the others are silent. loud false
// leaves every subband silent.
std::vector<uint8_t> MpegLayer1Mono(size_t frames, bool loud = true);
// Frames of MPEG audio in a WAV container with the format tag given.
WavFile MpegWav(uint16_t formatTag, const std::vector<uint8_t>& frames);

// A sine sweep of n frames per channel, for encoder round trips.
std::vector<int16_t> TestTone(size_t frames, uint16_t channels);

}  // namespace tal::tools
