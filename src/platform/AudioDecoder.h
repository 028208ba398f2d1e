#pragma once
// Decoding of compressed sound files (MPEG audio, alone or inside a WAV
// container) held in memory, to interleaved 16-bit samples.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tal::platform {

// Wav and Mpeg take MPEG audio only; Any probes every container and codec
// the library knows (music files).
enum class AudioContainer { Wav, Mpeg, Any };

// Mono stays mono; everything else comes out as stereo. False with the reason
// when the data is no MPEG audio, cannot be decoded, or would decode to more
// than a 32-bit PCM image holds (the output is then empty).
bool DecodeAudio(const uint8_t* data, size_t size, AudioContainer container, std::vector<int16_t>& samples,
                 uint16_t& channels, uint32_t& sampleRate, std::string& fault);

}  // namespace tal::platform
