/*
 * Loads a sound file into one RIFF image that can be played directly. Load opens the file and lets
 * Decode choose: keep the bytes, decode them to 16-bit samples, or fail. Decoded samples are
 * wrapped into a new PCM image, and a failed decode is reported and leaves the clip empty.
 */
#include "resource/CWave.h"

#include "foundation/UserNotice.h"
#include "platform/AudioDecoder.h"
#include "resource/AdpcmDecoder.h"
#include "resource/BrokenFileReport.h"
#include "resource/CFile.h"
#include "resource/WaveFormat.h"

#include <cstring>
#include <string>

namespace {

// MPEG audio that is not in a WAV container: an ID3 tag or an MPEG frame sync.
bool LooksLikeMpeg(const uint8_t* bytes, size_t size) {
    if (size >= 3 && std::memcmp(bytes, "ID3", 3) == 0) return true;
    // A frame starts with eleven set bits: 0xFF, then a byte whose top three bits are set, such as
    // 0xFB.
    return size >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0;
}

enum class Outcome { Keep, Decoded, Failed };

// Plain PCM and WAV kinds without a decoder here are kept as they are; ADPCM
// and MPEG audio become samples.
Outcome Decode(const uint8_t* bytes, size_t size, std::vector<int16_t>& samples, uint16_t& channels,
               uint32_t& sampleRate, std::string& fault) {
    using tal::platform::AudioContainer;
    tal::WaveLayout layout;
    // A file that is no readable WAV gets a second chance as bare MPEG audio; otherwise the
    // parser's fault text stands.
    if (!tal::ParseWave(bytes, size, layout, fault)) {
        if (!LooksLikeMpeg(bytes, size)) return Outcome::Failed;
        return tal::platform::DecodeAudio(bytes, size, AudioContainer::Mpeg, samples, channels, sampleRate, fault)
                   ? Outcome::Decoded
                   : Outcome::Failed;
    }
    bool decoded = false;
    // The ADPCM decoders return samples only, so these come from the header. DecodeAudio receives
    // both by reference.
    channels = layout.channels;
    sampleRate = layout.sampleRate;
    switch (layout.formatTag) {
        case tal::kWaveMsAdpcm:
            decoded = tal::DecodeMsAdpcm(layout, bytes + layout.dataOffset, samples, fault);
            break;
        case tal::kWaveImaAdpcm:
            decoded = tal::DecodeImaAdpcm(layout, bytes + layout.dataOffset, samples, fault);
            break;
        // The decoder gets the whole file with its container, unlike the ADPCM cases, which start
        // at the data chunk.
        case tal::kWaveMpeg:
        case tal::kWaveMpegLayer3:
            decoded =
                tal::platform::DecodeAudio(bytes, size, AudioContainer::Wav, samples, channels, sampleRate, fault);
            break;
        default:
            return Outcome::Keep;
    }
    return decoded ? Outcome::Decoded : Outcome::Failed;
}

}  // namespace

// Gives a new, empty clip; no sound data is copied.
CRes* CWave::Clone() { return new CWave; }

void CWave::Reset() {
    data.clear();
    // clear alone would keep the memory allocated.
    data.shrink_to_fit();
    libraryOwned = 0;
}

bool CWave::Load(const char* path) {
    const std::string name = path ? path : "";
    CFile file;
    if (!path || !file.Open(name, 0)) {
        tal::ErrorMsg("Wave :: Cannot find File : " + name, 0);
        return false;
    }
    // Placed after the open check, so a missing file leaves the previous clip untouched.
    Reset();
    const uint8_t* bytes = file.Data();
    const size_t size = file.Size();
    std::vector<int16_t> samples;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    std::string fault;
    const Outcome outcome = Decode(bytes, size, samples, channels, sampleRate, fault);
    if (outcome == Outcome::Keep) {
        // Copied because bytes belongs to the local CFile.
        data.assign(bytes, bytes + size);
        return true;
    }
    const bool decoded = outcome == Outcome::Decoded;
    if (decoded) data = tal::BuildPcmWave(channels, sampleRate, samples);
    // Samples can decode and still give no image, hence the two fault texts.
    if (!decoded || data.empty()) {
        // A failed decode is no sound at all, never a half-made image.
        tal::ReportBrokenFile("CWave", name, (decoded ? std::string("decoded sound too long") : fault) + "; no sound");
        Reset();
        return true;
    }
    libraryOwned = 1;
    return true;
}
