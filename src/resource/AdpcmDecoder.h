#pragma once
// Decoders of the two ADPCM kinds of sound files, Microsoft ADPCM and IMA
// ADPCM, to interleaved 16-bit PCM samples.
#include "resource/WaveFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal {

// data: the file's data chunk (layout.dataOffset, layout.dataSize). A last
// block cut short gives the samples it holds; a fact chunk's frame count
// trims the padding of the last block. False with the reason when the
// format's parameters cannot be decoded.
bool DecodeMsAdpcm(const WaveLayout& layout, const uint8_t* data, std::vector<int16_t>& samples, std::string& fault);
bool DecodeImaAdpcm(const WaveLayout& layout, const uint8_t* data, std::vector<int16_t>& samples, std::string& fault);

}  // namespace tal
