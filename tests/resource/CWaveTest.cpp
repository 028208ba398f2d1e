/*
 * Writes sound files into a temporary data directory, loads them through CWave and checks the
 * resulting image. Uncompressed files must stay as read with libraryOwned 0, while ADPCM and MPEG
 * audio must become a 16-bit PCM image with libraryOwned 1. Undecodable content still loads, but
 * leaves no data and logs one notice; a missing file fails and raises a message box. PcmSamples
 * does the format checks for the decoding tests, and the WaveTest fixture supplies the directory
 * and captures the notices.
 */
#include "resource/CWave.h"

#include "WavWriter.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "resource/CResMgr.h"
#include "resource/ResourceFacts.h"
#include "resource/WaveFormat.h"
#include "support/Joined.h"
#include "support/NoticeCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using tal::tools::WavFile;
using tal::test::Joined;

// The samples of a loaded image, checked to be a 16-bit PCM RIFF image.
std::vector<int16_t> PcmSamples(const CWave& wave, uint16_t channels, uint32_t rate) {
    tal::WaveLayout layout;
    std::string fault;
    // EXPECT is used because ASSERT needs a function returning void; after a parse failure the
    // checks below still run on whatever the layout holds.
    EXPECT_TRUE(tal::ParseWave(wave.data.data(), wave.data.size(), layout, fault)) << fault;
    EXPECT_EQ(layout.formatTag, tal::kWavePcm);
    EXPECT_EQ(layout.channels, channels);
    EXPECT_EQ(layout.sampleRate, rate);
    EXPECT_EQ(layout.bitsPerSample, 16);
    EXPECT_EQ(layout.blockAlign, 2 * channels);
    EXPECT_EQ(layout.byteRate, rate * 2u * channels);
    // The samples must reach exactly to the end of the image, with no bytes missing or left over.
    EXPECT_EQ(layout.dataOffset + layout.dataSize, wave.data.size());
    tal::ByteReader r(wave.data.data() + layout.dataOffset, layout.dataSize);
    std::vector<int16_t> samples(layout.dataSize / 2);
    for (int16_t& s : samples) s = r.I16();
    return samples;
}

// Each value takes two bytes and is narrowed to 16 bits, so it serves for block headers and format
// extensions alike.
Bytes Le16(std::initializer_list<int> values) {
    tal::ByteWriter w;
    for (int v : values) w.I16(static_cast<int16_t>(v));
    return w.Bytes();
}

// Two blocks of 8 bytes: a 4-byte header holding the first sample, then 4 bytes with 8 nibbles.
// That makes 9 samples a block and 18 in all.
WavFile HandImaMono() {
    WavFile wav;
    wav.formatTag = 0x11;
    wav.sampleRate = 8000;
    wav.blockAlign = 8;
    wav.bitsPerSample = 4;
    // The extension is 2 bytes long and holds the samples per block, 9.
    wav.extra = Le16({2, 9});
    // Block 1: predictor 0, index 0, nibbles 7 7 0 8 F 1 2 4 (low first).
    // Block 2: predictor 32760 at index 88; the first nibble runs into the clamp.
    wav.data = Joined({Le16({0}), {0, 0, 0x77, 0x80, 0x1F, 0x42}, Le16({32760}), {88, 0, 0x07, 0, 0, 0}});
    return wav;
}

// Two blocks of 9 bytes: a 7-byte header with predictor, delta and two samples, then 2 bytes with
// 4 nibbles. That makes 6 samples a block and 12 in all.
WavFile HandMsMono() {
    WavFile wav;
    wav.formatTag = 2;
    wav.sampleRate = 8000;
    wav.blockAlign = 9;
    wav.bitsPerSample = 4;
    // The extension is 32 bytes long: 6 samples per block, 7 coefficient pairs, then the pairs
    // themselves (2 + 2 + 7 * 4 = 32).
    wav.extra = Le16({32, 6, 7, 256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232});
    // Block 1: coefficients (256, 0), delta 16, samples 100 and 50; nibbles 2 1 F 8 (high first).
    // Block 2: coefficients (512, -256), delta 20, samples 1000 and 900; nibbles 7 0 0 0.
    wav.data = Joined({{0}, Le16({16, 100, 50}), {0x21, 0xF8}, {1}, Le16({20, 1000, 900}), {0x70, 0x00}});
    return wav;
}

// GoogleTest builds a new fixture for each test, so the directory and the captured notices start
// fresh.
class WaveTest : public ::testing::Test {
protected:
    bool LoadBytes(CWave& wave, const Bytes& bytes, const std::string& name) {
        // The file goes below data/, but Load gets the name without that prefix.
        dir.Write("data/" + name, bytes);
        return wave.Load(name.c_str());
    }

    tal::test::TempDir dir{true};
    tal::test::NoticeCapture notices;
};

TEST_F(WaveTest, UncompressedFilesAreKeptByteForByte) {
    WavFile eightBit;
    eightBit.channels = 1;
    eightBit.blockAlign = 1;
    eightBit.bitsPerSample = 8;
    eightBit.data = {0x80, 0x90, 0x70};  // odd length: the chunk is padded
    WavFile floats;
    floats.formatTag = 3;
    floats.bitsPerSample = 32;
    floats.blockAlign = 4;
    floats.data = Bytes(16, 0);
    WavFile claimsMore = tal::tools::PcmWav(1, 8000, {1, 2, 3});
    const Bytes cases[] = {
        tal::tools::BuildWav(tal::tools::PcmWav(1, 22050, {0, 1000, -1000, 32767, -32768})),
        tal::tools::BuildWav(tal::tools::PcmWav(2, 44100, tal::tools::TestTone(50, 2))),
        tal::tools::BuildWav(eightBit),
        tal::tools::BuildWav(floats),
    };
    int n = 0;
    for (const Bytes& bytes : cases) {
        SCOPED_TRACE(n);
        CWave wave;
        // The increment comes after SCOPED_TRACE has recorded n, so the trace number and the file
        // name agree.
        ASSERT_TRUE(LoadBytes(wave, bytes, "p" + std::to_string(n++) + ".wav"));
        EXPECT_EQ(wave.data, bytes);
        EXPECT_EQ(wave.libraryOwned, 0);
    }
    // A data chunk that claims more than the file holds is still kept as read.
    Bytes cut = tal::tools::BuildWav(claimsMore);
    // Three samples take 6 bytes; after the cut the chunk still claims 6 but only 4 are there.
    cut.resize(cut.size() - 2);
    CWave wave;
    ASSERT_TRUE(LoadBytes(wave, cut, "cut.wav"));
    EXPECT_EQ(wave.data, cut);
    EXPECT_TRUE(notices.log.empty());
}

TEST_F(WaveTest, HandMadeAdpcmBlocksDecodeExactly) {
    struct Case {
        const char* name;
        WavFile wav;
        std::vector<int16_t> expected;  // the leading samples
        size_t total;
    };
    // In the IMA case the first step is 7 and nibble 7 adds 0 + 7 + 3 + 1 = 11; the next step, 16,
    // adds 2 + 16 + 8 + 4 = 30 and gives 41. In the MS case a block yields its older sample first,
    // 50 then 100; nibble 2 gives 100 + 2 * 16 = 132. In its second block the prediction is 2 *
    // 1000 - 900 = 1100, and nibble 7 adds 7 * 20 to reach 1240.
    const Case cases[] = {
        {"ima", HandImaMono(), {0, 11, 41, 45, 42, -10, 12, 45, 101, 32760, 32767}, 18},
        {"ms", HandMsMono(), {50, 100, 132, 148, 132, 4, 900, 1000, 1240, 1480, 1720, 1960}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWave wave;
        ASSERT_TRUE(LoadBytes(wave, tal::tools::BuildWav(c.wav), std::string(c.name) + ".wav"));
        EXPECT_EQ(wave.libraryOwned, 1);
        const std::vector<int16_t> samples = PcmSamples(wave, 1, 8000);
        ASSERT_EQ(samples.size(), c.total);
        EXPECT_EQ(std::vector<int16_t>(samples.begin(), samples.begin() + static_cast<ptrdiff_t>(c.expected.size())),
                  c.expected);
        // The fact chunk trims the padding of the last block.
        WavFile trimmed = c.wav;
        // Seven frames end inside the first IMA block (9 samples) and just after the start of the
        // second MS block (6 samples each).
        trimmed.factFrames = 7;
        CWave shorter;
        ASSERT_TRUE(LoadBytes(shorter, tal::tools::BuildWav(trimmed), std::string(c.name) + "_fact.wav"));
        EXPECT_EQ(PcmSamples(shorter, 1, 8000), std::vector<int16_t>(samples.begin(), samples.begin() + 7));
        // Reset must drop the decoded image and also clear the ownership mark.
        wave.Reset();
        EXPECT_TRUE(wave.data.empty());
        EXPECT_EQ(wave.libraryOwned, 0);
    }
    EXPECT_TRUE(notices.log.empty());
}

TEST_F(WaveTest, EncodedTonesSurviveTheRoundTrip) {
    struct Case {
        const char* name;
        uint16_t channels;
        std::function<WavFile(const std::vector<int16_t>&)> encode;
        int tolerance;
    };
    const Case cases[] = {
        {"ms1", 1, [](const auto& s) { return tal::tools::MsAdpcmWav(1, 22050, 256, s); }, 1200},
        {"ms2", 2, [](const auto& s) { return tal::tools::MsAdpcmWav(2, 22050, 512, s); }, 1200},
        {"ima1", 1, [](const auto& s) { return tal::tools::ImaAdpcmWav(1, 22050, 256, s); }, 1200},
        {"ima2", 2, [](const auto& s) { return tal::tools::ImaAdpcmWav(2, 22050, 1024, s); }, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Not a whole number of blocks: the last one is padded.
        const std::vector<int16_t> tone = tal::tools::TestTone(3001, c.channels);
        CWave wave;
        ASSERT_TRUE(LoadBytes(wave, tal::tools::BuildWav(c.encode(tone)), std::string(c.name) + ".wav"));
        EXPECT_EQ(wave.libraryOwned, 1);
        const std::vector<int16_t> samples = PcmSamples(wave, c.channels, 22050);
        // Equal length shows that the padding was trimmed. For ms1 a 256-byte block holds 2 + 249
        // * 2 = 500 samples, so 3001 samples need a seventh block with only one real sample. This
        // must be an ASSERT, because the loop indexes samples by the tone's length.
        ASSERT_EQ(samples.size(), tone.size());
        double error = 0, signal = 0;
        int worst = 0;
        for (size_t i = 0; i < tone.size(); ++i) {
            const int d = samples[i] - tone[i];
            // IMA starts from its smallest step and needs a few samples to catch up.
            if (i >= 16u * c.channels) worst = std::max(worst, std::abs(d));
            // Squaring in double avoids int overflow, since a difference can reach 65535.
            error += double(d) * d;
            signal += double(tone[i]) * tone[i];
        }
        EXPECT_LT(worst, c.tolerance);
        // This bounds the error over the whole tone, start included, while the check above bounds
        // single samples.
        EXPECT_GT(signal / error, 300.0);  // above 25 dB
    }
}

TEST_F(WaveTest, MpegAudioIsDecoded) {
    const Bytes loud = tal::tools::MpegLayer1Mono(6);
    // An ID3 header of 10 bytes whose last size byte announces a 10-byte body; the resize to 20
    // supplies that body as zeros, so the audio starts at byte 20.
    Bytes tagged = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 10};
    tagged.resize(20, 0);
    tagged.insert(tagged.end(), loud.begin(), loud.end());
    struct Case {
        const char* name;
        Bytes bytes;
        bool silent;
    };
    const Case cases[] = {
        {"inWavMpeg", tal::tools::BuildWav(tal::tools::MpegWav(0x50, loud)), false},
        {"inWavLayer3Tag", tal::tools::BuildWav(tal::tools::MpegWav(0x55, loud)), false},
        {"raw", loud, false},
        {"rawTagged", tagged, false},
        {"rawSilent", tal::tools::MpegLayer1Mono(6, false), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWave wave;
        ASSERT_TRUE(LoadBytes(wave, c.bytes, std::string(c.name) + ".wav"));
        ASSERT_FALSE(wave.data.empty());
        EXPECT_EQ(wave.libraryOwned, 1);
        const std::vector<int16_t> samples = PcmSamples(wave, 1, 48000);
        EXPECT_EQ(samples.size(), 6u * 384);
        int loudest = 0;
        for (int16_t v : samples) loudest = std::max(loudest, std::abs(int{v}));
        if (c.silent) EXPECT_EQ(loudest, 0);
        else EXPECT_GT(loudest, 100);
    }
    EXPECT_TRUE(notices.log.empty());
    // Cut anywhere: whatever is decoded is a whole PCM image.
    const Bytes wav = tal::tools::BuildWav(tal::tools::MpegWav(0x50, tal::tools::MpegLayer1Mono(2)));
    for (size_t cut = 1; cut < wav.size(); ++cut) {
        CWave wave;
        EXPECT_TRUE(LoadBytes(wave, Bytes(wav.begin(), wav.begin() + static_cast<ptrdiff_t>(cut)), "cutmpeg.wav"));
        if (!wave.data.empty()) PcmSamples(wave, 1, 48000);
    }
}

// Load reports success here although there is nothing to play. The two helpers change one field of
// a working file, so each such case isolates a single fault.
TEST_F(WaveTest, UndecodableFilesLoadWithoutSound) {
    auto ms = [](std::function<void(WavFile&)> change) {
        WavFile wav = HandMsMono();
        change(wav);
        return tal::tools::BuildWav(wav);
    };
    auto ima = [](std::function<void(WavFile&)> change) {
        WavFile wav = HandImaMono();
        change(wav);
        return tal::tools::BuildWav(wav);
    };
    Bytes garbage(700);
    // Neighbouring bytes differ by 37, so 0xFF is followed by 0x24 and no MPEG frame sync can
    // arise by chance.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 37 + 11);
    Bytes shortFormat = tal::tools::BuildWav(tal::tools::PcmWav(1, 8000, {1}));
    // The format body starts at byte 20, so 10 bytes of it remain.
    shortFormat.resize(30);  // inside the format chunk
    Bytes noFormat = {'R', 'I', 'F', 'F', 12, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 0, 0, 0, 0};
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // Several values sit just past a limit: data[9] is the second MS block's predictor, where 7
    // pairs allow at most 6, and data[2] is the IMA step index, which ends at 88. Block sizes 7
    // and 4 are bare headers without nibbles, and 10 leaves 6 data bytes where IMA needs groups of
    // 4. The coefficient case announces 100 pairs but supplies one.
    const Case cases[] = {
        {"garbage", garbage},
        {"id3Only", {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0}},
        {"syncGarbage", {0xFF, 0xFB, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"noFormat", noFormat},
        {"shortFormat", shortFormat},
        {"mp3Garbage", ms([](WavFile& w) { w.formatTag = 0x55; })},
        {"mpegGarbage", ms([](WavFile& w) { w.formatTag = 0x50; })},
        {"msChannels0", ms([](WavFile& w) { w.channels = 0; })},
        {"msChannels3", ms([](WavFile& w) { w.channels = 3; })},
        {"msBits8", ms([](WavFile& w) { w.bitsPerSample = 8; })},
        {"msBlockTooSmall", ms([](WavFile& w) { w.blockAlign = 7; })},
        {"msPredictor7", ms([](WavFile& w) { w.data[9] = 7; })},
        {"msCoefficientsBeyond", ms([](WavFile& w) { w.extra = Le16({32, 6, 100, 256, 0}); })},
        {"imaBits3", ima([](WavFile& w) { w.bitsPerSample = 3; })},
        {"imaBlockOdd", ima([](WavFile& w) { w.blockAlign = 10; })},
        {"imaBlockTooSmall", ima([](WavFile& w) { w.blockAlign = 4; })},
        {"imaStepIndex89", ima([](WavFile& w) { w.data[2] = 89; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the count of one below belongs to this file alone.
        notices.log.clear();
        CWave wave;
        EXPECT_TRUE(LoadBytes(wave, c.bytes, std::string(c.name) + ".wav"));
        EXPECT_TRUE(wave.data.empty());
        EXPECT_EQ(wave.libraryOwned, 0);
        EXPECT_EQ(notices.log.size(), 1u);
    }
    EXPECT_TRUE(notices.boxes.empty());
}

// The cuts pass through the RIFF header, the format chunk, the block headers and the nibbles of
// two stereo files that each span several blocks.
TEST_F(WaveTest, CutFilesNeverReadBeyondTheImage) {
    for (const Bytes& valid : {tal::tools::BuildWav(tal::tools::MsAdpcmWav(2, 8000, 64, tal::tools::TestTone(70, 2))),
                               tal::tools::BuildWav(tal::tools::ImaAdpcmWav(2, 8000, 40, tal::tools::TestTone(70, 2)))}) {
        // An empty file cannot be opened at all; every other length loads.
        for (size_t cut = 1; cut < valid.size(); ++cut) {
            CWave wave;
            EXPECT_TRUE(LoadBytes(wave, Bytes(valid.begin(), valid.begin() + static_cast<ptrdiff_t>(cut)), "cut.wav"));
            // Whatever is decoded is a whole PCM image.
            if (!wave.data.empty()) PcmSamples(wave, 2, 8000);
        }
    }
}

TEST_F(WaveTest, MissingFileIsReported) {
    CWave wave;
    EXPECT_FALSE(wave.Load("wav\\none.wav"));
    EXPECT_EQ(notices.boxes, std::vector<std::string>{"Wave :: Cannot find File : wav\\none.wav"});
}

TEST_F(WaveTest, ResourceManagerCreatesSoundsByExtension) {
    dir.Write("data/wav/hit.wav", tal::tools::BuildWav(HandImaMono()));
    CResMgr& resources = CResMgr::GetInstance();
    // The request differs in case and omits the wav directory, yet must find data/wav/hit.wav. The
    // pointer stays with the manager and must not be used after UnloadAll.
    auto* wave = dynamic_cast<CWave*>(resources.Get("HIT.wav"));
    ASSERT_NE(wave, nullptr);
    const std::vector<int16_t> samples = PcmSamples(*wave, 1, 8000);
    tal::ByteWriter w;
    for (int16_t s : samples) w.I16(s);
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08lx", crc32(crc32(0L, Z_NULL, 0), w.Bytes().data(), static_cast<uInt>(w.Size())));
    // The 18 mono samples take 36 bytes; with 44 bytes of headers the image has 80.
    EXPECT_EQ(tal::DescribeResource(*wave),
              std::string("sound fmt=1 ch=1 rate=8000 bits=16 decoded=1 bytes=80 data=36 crc32=") + crc);
    // Clone yields a new, empty sound for the caller to own, not a copy of the samples.
    std::unique_ptr<CRes> clone(wave->Clone());
    EXPECT_TRUE(static_cast<CWave&>(*clone).data.empty());
    // The manager is a singleton that outlives this test, so its resources are released here.
    resources.UnloadAll();
}

}  // namespace
