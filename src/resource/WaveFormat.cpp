/*
 * Finds the format and sample data in a RIFF WAVE image and builds plain 16-bit PCM images.
 * Parsing walks the chunks in file order and stops at the first data chunk, so the format must
 * come before it and a later "fact" chunk goes unseen. Building writes a fixed 44-byte header
 * followed by the samples.
 */
#include "resource/WaveFormat.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <cstring>

namespace tal {

bool ParseWave(const uint8_t* bytes, size_t size, WaveLayout& layout, std::string& fault) {
    layout = WaveLayout{};
    ByteReader r(bytes, size);
    const uint8_t* riff = r.Take(4);
    r.Skip(4);  // the RIFF size is often wrong; the chunks themselves are followed
    const uint8_t* wave = r.Take(4);
    if (!riff || !wave || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(wave, "WAVE", 4) != 0) {
        fault = "not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false, haveData = false;
    while (r.Has(8) && !haveData) {
        const uint8_t* id = r.Take(4);
        const uint32_t length = r.U32();
        if (std::memcmp(id, "data", 4) == 0) {
            layout.dataOffset = r.Position();
            // A data chunk claiming 1000 bytes with 600 left gives 600, so a cut-off sound still
            // parses.
            layout.dataSize = length <= r.Remaining() ? length : r.Remaining();
            haveData = true;
            break;
        }
        // Any other chunk that overruns the file ends the walk, and the check after the loop then
        // reports what is missing.
        if (length > r.Remaining()) break;
        ByteReader chunk(r.Take(length), length);
        if (std::memcmp(id, "fmt ", 4) == 0 && !haveFormat) {
            layout.formatTag = chunk.U16();
            layout.channels = chunk.U16();
            layout.sampleRate = chunk.U32();
            layout.byteRate = chunk.U32();
            layout.blockAlign = chunk.U16();
            layout.bitsPerSample = chunk.U16();
            if (!chunk.Ok()) {
                fault = "format chunk shorter than 16 bytes";
                return false;
            }
            // Whatever follows the 16 fixed bytes is kept; a 16-byte chunk leaves this empty.
            layout.extra.assign(chunk.Data() + chunk.Position(), chunk.Data() + chunk.Size());
            haveFormat = true;
        } else if (std::memcmp(id, "fact", 4) == 0 && length >= 4) {
            layout.hasFact = true;
            layout.factFrames = chunk.U32();
        }
        if (length % 2 && r.Remaining() > 0) r.Skip(1);  // chunks are padded to even sizes
    }
    if (!haveFormat || !haveData) {
        fault = haveFormat ? "no data chunk" : "no format chunk before the data";
        return false;
    }
    return true;
}

std::vector<uint8_t> BuildPcmWave(uint16_t channels, uint32_t sampleRate, const std::vector<int16_t>& samples) {
    constexpr uint64_t kHeader = 44;
    const uint64_t dataBytes = static_cast<uint64_t>(samples.size()) * 2;
    // The sum is made in 64 bits, so it cannot wrap before it is compared with the 32-bit limit.
    if (channels == 0 || dataBytes + kHeader > UINT32_MAX) return {};
    ByteWriter w;
    w.Bytes().reserve(static_cast<size_t>(kHeader + dataBytes));
    w.Raw("RIFF", 4);
    // The RIFF size leaves out its own 8-byte chunk header: 100 samples give 200 data bytes and a
    // size of 236.
    w.U32(static_cast<uint32_t>(dataBytes + kHeader - 8));
    w.Raw("WAVE", 4);
    w.Raw("fmt ", 4);
    w.U32(16);
    w.U16(kWavePcm);
    w.U16(channels);
    w.U32(sampleRate);
    // Bytes per second: 22050 Hz in stereo gives 22050 x 2 x 2 = 88200.
    w.U32(static_cast<uint32_t>(static_cast<uint64_t>(sampleRate) * channels * 2));
    w.U16(static_cast<uint16_t>(channels * 2));
    w.U16(16);
    w.Raw("data", 4);
    w.U32(static_cast<uint32_t>(dataBytes));
    for (int16_t s : samples) w.I16(s);
    return std::move(w.Bytes());
}

}  // namespace tal
