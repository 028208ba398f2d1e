/*
 * Builds WAV files in memory. The codec functions turn interleaved 16-bit samples into a WavFile
 * description, and BuildWav then lays that description out as RIFF chunks. Both ADPCM writers work
 * alike: they derive how many frames a block of blockAlign bytes holds, store each channel's
 * starting state in the block header and code the remaining frames as 4-bit nibbles. The encoder
 * structs track the state a decoder reaches from the same nibbles, so rounding errors do not pile
 * up within a block.
 */
#include "WavWriter.h"

#include "foundation/ByteWriter.h"
#include "resource/AdpcmTables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace tal::tools {
namespace {

using namespace tal::adpcm;
const auto& kMsCoefficients = kMsStandardCoefficients;

int Clamp16(long v) { return static_cast<int>(std::clamp<long>(v, -32768, 32767)); }

// A read past the end gives 0, which is how the last ADPCM block is filled up with silence. In
// stereo, frame 3 of channel 1 is samples[7].
int16_t SampleAt(const std::vector<int16_t>& samples, size_t frame, size_t channel, size_t channels) {
    const size_t i = frame * channels + channel;
    return i < samples.size() ? samples[i] : 0;
}

struct MsEncoder {
    int coef1 = 256, coef2 = 0, delta = 16, s1 = 0, s2 = 0;

    // With coefficients 256 and 0 the prediction is simply s1. For s1 = 100, delta = 16 and sample
    // 150, the quotient 3.125 rounds to 3 and the reconstructed value is 148.
    int Encode(int sample) {
        const long predicted = (static_cast<long>(s1) * coef1 + static_cast<long>(s2) * coef2) >> 8;
        long q = std::lround(static_cast<double>(sample - predicted) / delta);
        q = std::clamp<long>(q, -8, 7);
        const int out = Clamp16(predicted + q * delta);
        // The history shifts before s1 is replaced, and it takes the reconstructed value rather
        // than the input, since a decoder has nothing else to predict from.
        s2 = s1;
        s1 = out;
        const int nibble = static_cast<int>(q) & 0x0F;
        // The nibble is the two's complement form of q (-1 gives 15) and picks the adaptation
        // factor. The floor of 16 also keeps delta, the divisor of the next call, from reaching
        // zero.
        delta = std::max((kMsAdaptation[nibble] * delta) >> 8, 16);
        return nibble;
    }
};

struct ImaEncoder {
    int predictor = 0, index = 0;

    // Successive approximation against step, step / 2 and step / 4. With step 16 and a difference
    // of 21, delta starts at 2, bit 4 adds 16 and leaves 5, bit 2 is skipped because 5 < 8, and
    // bit 1 adds 4: nibble 5, predictor up by 22.
    int Encode(int sample) {
        const int step = kImaSteps[index];
        int diff = sample - predictor;
        int nibble = 0;
        if (diff < 0) {
            nibble = 8;
            diff = -diff;
        }
        int delta = step >> 3;
        if (diff >= step) {
            nibble |= 4;
            diff -= step;
            delta += step;
        }
        if (diff >= step >> 1) {
            nibble |= 2;
            diff -= step >> 1;
            delta += step >> 1;
        }
        if (diff >= step >> 2) {
            nibble |= 1;
            delta += step >> 2;
        }
        predictor = Clamp16(nibble & 8 ? predictor - delta : predictor + delta);
        // Moves only after the step has been used, so the new index takes effect with the next
        // sample.
        index = std::clamp(index + kImaIndexStep[nibble], 0, 88);
        return nibble;
    }
};

}  // namespace

std::vector<uint8_t> BuildWav(const WavFile& wav) {
    ByteWriter w;
    w.Raw("RIFF", 4);
    const size_t riffSizeAt = w.Size();
    w.U32(0);
    w.Raw("WAVE", 4);
    w.Raw("fmt ", 4);
    // Counts the extra bytes but not the pad byte written after an odd number of them; the data
    // chunk below follows the same rule.
    w.U32(static_cast<uint32_t>(16 + wav.extra.size()));
    w.U16(wav.formatTag);
    w.U16(wav.channels);
    w.U32(wav.sampleRate);
    // For 16-bit stereo at 22050 Hz with blockAlign 4 the derived rate is 88200.
    w.U32(wav.byteRate ? wav.byteRate : wav.sampleRate * wav.blockAlign);
    w.U16(wav.blockAlign);
    w.U16(wav.bitsPerSample);
    w.Raw(wav.extra.data(), wav.extra.size());
    if (wav.extra.size() % 2) w.U8(0);
    if (wav.factFrames) {
        w.Raw("fact", 4);
        w.U32(4);
        w.U32(*wav.factFrames);
    }
    w.Raw("data", 4);
    w.U32(static_cast<uint32_t>(wav.data.size()));
    w.Raw(wav.data.data(), wav.data.size());
    if (wav.data.size() % 2) w.U8(0);
    // Patched last, when the length is final; the RIFF size leaves out its own 8-byte chunk
    // header.
    w.PatchU32(riffSizeAt, static_cast<uint32_t>(w.Size() - 8));
    return w.Bytes();
}

WavFile PcmWav(uint16_t channels, uint32_t sampleRate, const std::vector<int16_t>& samples) {
    WavFile wav;
    wav.channels = channels;
    wav.sampleRate = sampleRate;
    wav.blockAlign = static_cast<uint16_t>(2 * channels);
    ByteWriter w;
    for (int16_t s : samples) w.I16(s);
    wav.data = w.Bytes();
    return wav;
}

WavFile MsAdpcmWav(uint16_t channels, uint32_t sampleRate, uint16_t blockAlign, const std::vector<int16_t>& samples) {
    WavFile wav;
    wav.formatTag = 2;
    wav.channels = channels;
    wav.sampleRate = sampleRate;
    wav.blockAlign = blockAlign;
    wav.bitsPerSample = 4;
    // Each channel's 7 header bytes already carry two samples, and every further byte holds two
    // nibbles. For 512 bytes in stereo: (512 - 14) * 2 / 2 + 2 = 500 frames. blockAlign has to
    // cover the headers, and channels must be 1 or 2 to fit enc below.
    const size_t perBlock = (blockAlign - 7u * channels) * 2 / channels + 2;
    ByteWriter extra;
    // Size of the codec parameters that follow: two 16-bit fields and seven coefficient pairs, 2 +
    // 2 + 28 bytes.
    extra.U16(32);
    extra.U16(static_cast<uint16_t>(perBlock));
    extra.U16(7);
    for (const auto& pair : kMsCoefficients) {
        extra.I16(static_cast<int16_t>(pair[0]));
        extra.I16(static_cast<int16_t>(pair[1]));
    }
    wav.extra = extra.Bytes();
    // Multiplied in 64 bits so that a high rate with large blocks does not wrap before the
    // division.
    wav.byteRate = static_cast<uint32_t>(static_cast<uint64_t>(sampleRate) * blockAlign / perBlock);
    const size_t frames = samples.size() / channels;
    wav.factFrames = static_cast<uint32_t>(frames);
    ByteWriter w;
    for (size_t start = 0; start < frames; start += perBlock) {
        // Fresh encoders for each block: everything a decoder needs stands in the block's own
        // header.
        MsEncoder enc[2];
        for (size_t c = 0; c < channels; ++c) {
            // Predictor 0 (coefficients 256, 0) and a starting step from the first difference.
            const int a = SampleAt(samples, start, c, channels), b = SampleAt(samples, start + 1, c, channels);
            enc[c].delta = std::max(std::abs(b - a) / 4, 16);
            enc[c].s2 = a;
            enc[c].s1 = b;
        }
        for (size_t c = 0; c < channels; ++c) w.U8(0);
        for (size_t c = 0; c < channels; ++c) w.I16(static_cast<int16_t>(enc[c].delta));
        // The newer sample s1 is stored before the older s2, each field for all channels before
        // the next field.
        for (size_t c = 0; c < channels; ++c) w.I16(static_cast<int16_t>(enc[c].s1));
        for (size_t c = 0; c < channels; ++c) w.I16(static_cast<int16_t>(enc[c].s2));
        // High nibble first; in stereo the channels alternate.
        int high = -1;
        // Starts at 2 because the header holds the first two frames. In mono a byte pairs two
        // successive frames, so the pending nibble has to outlive the inner loop.
        for (size_t f = 2; f < perBlock; ++f)
            for (size_t c = 0; c < channels; ++c) {
                const int nibble = enc[c].Encode(SampleAt(samples, start + f, c, channels));
                if (high < 0) {
                    high = nibble;
                } else {
                    w.U8(static_cast<uint8_t>(high << 4 | nibble));
                    high = -1;
                }
            }
    }
    wav.data = w.Bytes();
    return wav;
}

WavFile ImaAdpcmWav(uint16_t channels, uint32_t sampleRate, uint16_t blockAlign, const std::vector<int16_t>& samples) {
    WavFile wav;
    wav.formatTag = 0x11;
    wav.channels = channels;
    wav.sampleRate = sampleRate;
    wav.blockAlign = blockAlign;
    wav.bitsPerSample = 4;
    // After a 4-byte header per channel come groups of 4 bytes per channel, 8 samples each. 512
    // bytes in stereo give 63 groups and 505 frames. blockAlign should be a multiple of 4 *
    // channels, or the blocks come out shorter than it states.
    const size_t groups = (blockAlign - 4u * channels) / (4u * channels);
    const size_t perBlock = groups * 8 + 1;
    ByteWriter extra;
    extra.U16(2);
    extra.U16(static_cast<uint16_t>(perBlock));
    wav.extra = extra.Bytes();
    wav.byteRate = static_cast<uint32_t>(static_cast<uint64_t>(sampleRate) * blockAlign / perBlock);
    const size_t frames = samples.size() / channels;
    wav.factFrames = static_cast<uint32_t>(frames);
    ByteWriter w;
    // Lives across blocks, unlike the MS encoder: the adapted step index carries over and is saved
    // in each header, while the predictor restarts from an exact sample.
    ImaEncoder enc[2];
    for (size_t start = 0; start < frames; start += perBlock) {
        for (size_t c = 0; c < channels; ++c) {
            enc[c].predictor = SampleAt(samples, start, c, channels);
            w.I16(static_cast<int16_t>(enc[c].predictor));
            w.U8(static_cast<uint8_t>(enc[c].index));
            w.U8(0);
        }
        for (size_t g = 0; g < groups; ++g)
            for (size_t c = 0; c < channels; ++c)
                for (size_t k = 0; k < 8; k += 2) {
                    const size_t f = start + 1 + g * 8 + k;
                    const int low = enc[c].Encode(SampleAt(samples, f, c, channels));
                    const int high = enc[c].Encode(SampleAt(samples, f + 1, c, channels));
                    // The earlier sample goes into the low nibble, the reverse of the MS layout.
                    w.U8(static_cast<uint8_t>(high << 4 | low));
                }
    }
    wav.data = w.Bytes();
    return wav;
}

std::vector<uint8_t> MpegLayer1Mono(size_t frames, bool loud) {
    constexpr size_t kFrameBytes = 64;  // 12 x 64000 / 48000 slots of 4 bytes
    std::vector<uint8_t> out;
    for (size_t f = 0; f < frames; ++f) {
        std::vector<uint8_t> frame(kFrameBytes, 0);
        // Sync, MPEG-1, Layer I, no CRC; 64 kbit/s, 48 kHz; one channel.
        frame[0] = 0xFF;
        frame[1] = 0xFF;
        frame[2] = 0x24;
        frame[3] = 0xC0;
        size_t bit = 32;
        // Writes the highest bit first and only ever sets bits, so it relies on the frame being
        // zeroed. Writing starts at bit 32, just behind the header.
        auto put = [&](uint32_t value, int bits) {
            for (int i = bits - 1; i >= 0; --i, ++bit)
                if (value >> i & 1) frame[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
        };
        put(loud ? 3 : 0, 4);                         // subband 0: 4-bit samples
        for (int sb = 1; sb < 32; ++sb) put(0, 4);  // the other subbands: none
        // A subband without allocated bits has neither scale factor nor samples, so a silent frame
        // ends with the allocation. A loud one uses 214 of its 512 bits; the rest stay zero.
        if (loud) {
            put(4, 6);  // scale factor index
            for (int s = 0; s < 12; ++s) put(s % 2 ? 0x1 : 0xE, 4);
        }
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

WavFile MpegWav(uint16_t formatTag, const std::vector<uint8_t>& frames) {
    WavFile wav;
    wav.formatTag = formatTag;
    wav.channels = 1;
    wav.sampleRate = 48000;
    // 64 kbit/s in bytes per second.
    wav.byteRate = 8000;
    wav.blockAlign = 1;
    wav.bitsPerSample = 0;
    wav.extra = {0, 0};
    wav.data = frames;
    return wav;
}

// The time base is fixed at 22050 Hz. Channel c lies 110 Hz higher per step, so channels can be
// told apart: frame 1000 of 2000 in channel 1 uses 220 + 330 + 110 = 660 Hz.
std::vector<int16_t> TestTone(size_t frames, uint16_t channels) {
    std::vector<int16_t> samples;
    for (size_t f = 0; f < frames; ++f)
        for (size_t c = 0; c < channels; ++c) {
            const double t = static_cast<double>(f) / 22050.0;
            const double hz = 220.0 + 660.0 * static_cast<double>(f) / static_cast<double>(frames) + 110.0 * c;
            samples.push_back(static_cast<int16_t>(std::lround(12000.0 * std::sin(2 * std::numbers::pi * hz * t))));
        }
    return samples;
}

}  // namespace tal::tools
