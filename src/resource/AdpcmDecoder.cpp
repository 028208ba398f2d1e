/*
 * Decodes Microsoft and IMA ADPCM wave data into interleaved 16-bit samples. Both decoders check
 * the layout, then walk the data block by block; each block's header restarts the channel state,
 * so blocks do not depend on each other. Within a block, each 4-bit code goes through its
 * channel's Next, which returns a sample and adapts the step for the following code, so codes must
 * be fed in stream order. The result is finally cut to the declared length. On failure, samples is
 * empty and fault holds the reason.
 */
#include "resource/AdpcmDecoder.h"

#include "foundation/ByteReader.h"
#include "resource/AdpcmTables.h"

#include <algorithm>

namespace tal {
namespace {

using namespace tal::adpcm;

// Takes 64 bits so that the sum of a prediction and a scaled step can be limited before it is
// narrowed.
int16_t Clamp16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)); }

// Decoded samples never take more than the 32-bit sizes of a PCM image.
constexpr uint64_t kMaxSamples = (UINT32_MAX - 44u) / 2;

// headerBytes is the header size per channel. The channel limit matches the two-element state
// arrays in the decoders, and the block size check guarantees that the block loops advance and
// that a full block holds data after its header: stereo Microsoft ADPCM needs at least 15 bytes.
bool CommonChecks(const WaveLayout& layout, size_t headerBytes, std::string& fault) {
    if (layout.channels < 1 || layout.channels > 2) {
        fault = "ADPCM with " + std::to_string(layout.channels) + " channels";
        return false;
    }
    if (layout.bitsPerSample != 4) {
        fault = "ADPCM with " + std::to_string(layout.bitsPerSample) + " bits per sample";
        return false;
    }
    if (layout.blockAlign <= headerBytes * layout.channels) {
        fault = "ADPCM block of " + std::to_string(layout.blockAlign) + " bytes";
        return false;
    }
    return true;
}

void TrimToFact(const WaveLayout& layout, std::vector<int16_t>& samples) {
    // The fact count is in frames, so 1000 stereo frames keep 2000 samples. It is widened first so
    // that the product cannot overflow, and a count above what was decoded changes nothing.
    const uint64_t wanted = static_cast<uint64_t>(layout.factFrames) * layout.channels;
    if (layout.hasFact && wanted < samples.size()) samples.resize(static_cast<size_t>(wanted));
}

struct MsChannel {
    // Here this is an index into the coefficient table, not a sample value.
    int predictor = 0;
    int delta = 0;
    int sample1 = 0;
    int sample2 = 0;
    int coef1 = 0;
    int coef2 = 0;

    // Coefficients are fixed point with 256 as 1.0. With sample1 = 100, sample2 = 50 and
    // coefficients 512 and -256, the prediction is (51200 - 12800) >> 8 = 150; nibble 15 means -1,
    // so a delta of 16 gives 134. The nibble must be 0 to 15, as it also indexes the adaptation
    // table unsigned.
    int16_t Next(int nibble) {
        const int signedNibble = nibble & 8 ? nibble - 16 : nibble;
        const int64_t predicted = (int64_t{sample1} * coef1 + int64_t{sample2} * coef2) >> 8;
        const int16_t out = Clamp16(predicted + int64_t{signedNibble} * delta);
        // The older sample must be saved before sample1 is overwritten; the next prediction needs
        // both.
        sample2 = sample1;
        sample1 = out;
        // Held below the point where the next step would overflow.
        delta = std::clamp((kMsAdaptation[nibble] * delta) >> 8, 16, INT32_MAX / 768);
        return out;
    }
};

struct ImaChannel {
    // The last output sample, already clamped, from which the next one is built.
    int predictor = 0;
    int index = 0;

    int16_t Next(int nibble) {
        const int step = kImaSteps[index];
        // Bits 4, 2 and 1 add the whole, half and quarter step to a base of one eighth; bit 8 is
        // the sign. With a step of 16, nibble 5 gives 2 + 16 + 4 = 22, and nibble 13 gives -22.
        // Shifting each part separately fixes the rounding, so combining them into one
        // multiplication would change the output.
        int diff = step >> 3;
        if (nibble & 4) diff += step;
        if (nibble & 2) diff += step >> 1;
        if (nibble & 1) diff += step >> 2;
        predictor = Clamp16(nibble & 8 ? predictor - diff : predictor + diff);
        // Changed only after the current step was used; the clamp keeps the next table read within
        // 0 to 88.
        index = std::clamp(index + kImaIndexStep[nibble], 0, 88);
        return static_cast<int16_t>(predictor);
    }
};

}  // namespace

bool DecodeMsAdpcm(const WaveLayout& layout, const uint8_t* data, std::vector<int16_t>& samples, std::string& fault) {
    samples.clear();
    if (!CommonChecks(layout, 7, fault)) return false;
    // Coefficient pairs from the format's extra bytes (size, samples per
    // block, pair count, pairs); the standard seven when none are given.
    std::vector<int16_t> coefficients;
    ByteReader extra(layout.extra.data(), layout.extra.size());
    // Passes over the size and samples-per-block fields, two bytes each; neither value is used
    // here.
    extra.Skip(4);
    const uint16_t pairs = extra.U16();
    if (extra.Ok() && pairs > 0) {
        // A pair is two 16-bit values, so 4 bytes. A table that is cut off is an error, while an
        // absent or empty one selects the standard pairs.
        if (!extra.Fits(pairs, 4)) {
            fault = "coefficient table beyond the format chunk";
            return false;
        }
        for (int i = 0; i < pairs * 2; ++i) coefficients.push_back(extra.I16());
    } else {
        for (const auto& pair : kMsStandardCoefficients) coefficients.insert(coefficients.end(), pair, pair + 2);
    }
    const size_t channels = layout.channels;
    const size_t headerBytes = 7 * channels;
    // A short last block is still decoded for the bytes it has; a remainder smaller than a header
    // is ignored.
    for (size_t at = 0; at + headerBytes <= layout.dataSize; at += layout.blockAlign) {
        const size_t blockBytes = std::min<size_t>(layout.blockAlign, layout.dataSize - at);
        const uint8_t* block = data + at;
        ByteReader head(block, headerBytes);
        MsChannel state[2];
        // The header stores each field for all channels before the next field, so these loops
        // cannot be merged into one per channel.
        for (size_t c = 0; c < channels; ++c) state[c].predictor = head.U8();
        for (size_t c = 0; c < channels; ++c) state[c].delta = head.I16();
        for (size_t c = 0; c < channels; ++c) state[c].sample1 = head.I16();
        for (size_t c = 0; c < channels; ++c) state[c].sample2 = head.I16();
        for (size_t c = 0; c < channels; ++c) {
            const size_t pair = state[c].predictor;
            // Two entries per predictor: with seven pairs there are 14 entries, so 6 is the last
            // valid index and 7 is refused.
            if (pair * 2 >= coefficients.size()) {
                fault = "predictor " + std::to_string(pair) + " beyond the coefficient table";
                samples.clear();
                return false;
            }
            state[c].coef1 = coefficients[pair * 2];
            state[c].coef2 = coefficients[pair * 2 + 1];
        }
        // Checked before anything is added. Each byte gives two samples and the header two per
        // channel: a mono block of 256 bytes yields 249 * 2 + 2 = 500.
        if (samples.size() + (blockBytes - headerBytes) * 2 + 2 * channels > kMaxSamples) {
            fault = "decoded sound too long";
            samples.clear();
            return false;
        }
        // sample2 is the older of the two header samples, so it is output first.
        for (size_t c = 0; c < channels; ++c) samples.push_back(static_cast<int16_t>(state[c].sample2));
        for (size_t c = 0; c < channels; ++c) samples.push_back(static_cast<int16_t>(state[c].sample1));
        // High nibble first; in stereo the high nibble is the left channel.
        size_t channel = 0;
        for (size_t i = headerBytes; i < blockBytes; ++i) {
            samples.push_back(state[channel].Next(block[i] >> 4));
            // In mono this stays 0, so both nibbles feed the same channel; in stereo it
            // alternates.
            channel = (channel + 1) % channels;
            samples.push_back(state[channel].Next(block[i] & 0x0F));
            channel = (channel + 1) % channels;
        }
    }
    // Done once after the last block, since padding can only be recognised against the whole
    // length. Data too short for one header succeeds with no samples.
    TrimToFact(layout, samples);
    return true;
}

bool DecodeImaAdpcm(const WaveLayout& layout, const uint8_t* data, std::vector<int16_t>& samples, std::string& fault) {
    samples.clear();
    if (!CommonChecks(layout, 4, fault)) return false;
    const size_t channels = layout.channels;
    const size_t headerBytes = 4 * channels;
    // Samples come in groups of four bytes per channel.
    if ((layout.blockAlign - headerBytes) % (4 * channels) != 0) {
        fault = "IMA ADPCM block of " + std::to_string(layout.blockAlign) + " bytes";
        return false;
    }
    for (size_t at = 0; at + headerBytes <= layout.dataSize; at += layout.blockAlign) {
        const size_t blockBytes = std::min<size_t>(layout.blockAlign, layout.dataSize - at);
        const uint8_t* block = data + at;
        ByteReader head(block, headerBytes);
        ImaChannel state[2];
        for (size_t c = 0; c < channels; ++c) {
            state[c].predictor = head.I16();
            const uint8_t index = head.U8();
            // The fourth header byte carries nothing the decoder uses, but must be passed to reach
            // the next channel's header.
            head.Skip(1);
            // Next reads the step table with this index before its own clamp applies, so a bad
            // value must be stopped here.
            if (index > 88) {
                fault = "step index " + std::to_string(index) + " beyond 88";
                samples.clear();
                return false;
            }
            state[c].index = index;
        }
        // Rounds down, so an incomplete group at the end of a short last block is dropped. A
        // stereo block of 1024 bytes has (1024 - 8) / 8 = 127 groups, or 1 + 127 * 8 = 1017
        // frames.
        const size_t groups = (blockBytes - headerBytes) / (4 * channels);
        if (samples.size() + channels * (1 + groups * 8) > kMaxSamples) {
            fault = "decoded sound too long";
            samples.clear();
            return false;
        }
        const size_t first = samples.size();
        // The header's predictor is itself the first frame of the block.
        for (size_t c = 0; c < channels; ++c) samples.push_back(static_cast<int16_t>(state[c].predictor));
        // Sized in advance because eight samples of one channel are decoded before the other's,
        // and each is written straight to its interleaved place.
        samples.resize(first + channels * (1 + groups * 8));
        // Each group: four bytes of each channel in turn, low nibble first.
        for (size_t g = 0; g < groups; ++g)
            for (size_t c = 0; c < channels; ++c) {
                // In stereo, group 1 of channel 1 starts at 8 + (1 * 2 + 1) * 4 = byte 20 of the
                // block.
                const uint8_t* bytes = block + headerBytes + (g * channels + c) * 4;
                for (size_t k = 0; k < 8; ++k) {
                    const int nibble = k % 2 ? bytes[k / 2] >> 4 : bytes[k / 2] & 0x0F;
                    // The 1 skips the header's frame. In stereo, g = 1, k = 0, c = 1 lands at
                    // first + 9 * 2 + 1 = first + 19.
                    samples[first + (1 + g * 8 + k) * channels + c] = state[c].Next(nibble);
                }
            }
    }
    TrimToFact(layout, samples);
    return true;
}

}  // namespace tal
