/*
 * Runs the archive and resource tools by command line and checks their exit status and printed
 * text. Each test first makes its own temporary folder, and the relative paths in the commands
 * then name files in it. The resinfo tests build their input with the other tools, and where they
 * can they work out the expected checksum themselves instead of pinning a number.
 */
#include "RunTool.h"
#include "support/ImageWriters.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

using tal::test::RunTool;
using Result = tal::test::ToolResult;

// The standard fixes the output of mt19937 for a given seed, so each run packs the same bytes. All
// byte values can occur, zero included, which shows up code that treats contents as C strings.
std::string RandomText(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

TEST(DvxTool, PacksListsAndExtractsEveryFileByteIdentical) {
    tal::test::TempDir dir(true);
    // The set covers a name with a capital letter, an empty file, a large file and a name outside
    // ASCII.
    const std::pair<std::string, std::string> files[] = {
        {"in/data/sprite/Hero.spr", RandomText(5000, 1)},
        {"in/data/texture/empty.bmp", ""},
        {"in/data/map.gnd", RandomText(300000, 2)},
        {"in/data/\xEA\xB0\x80.txt", "korean name"},
    };
    for (const auto& [path, bytes] : files) dir.Write(path, bytes);
    for (const char* flags : {"0", "1", "2", "3", "4", "5"}) {
        std::string archive = std::string("out") + flags + ".dvx";
        Result pack = RunTool("dvxtool pack " + archive + " in --flags " + flags);
        ASSERT_EQ(pack.status, 0) << pack.out;
        Result list = RunTool("dvxtool list " + archive);
        ASSERT_EQ(list.status, 0) << list.out;
        // Names come out sorted, in lower case, with backslashes and without the packed folder
        // itself: in/data/sprite/Hero.spr is listed as data\sprite\hero.spr. The order differs
        // from that of the array above, and the non-ASCII name sorts last.
        EXPECT_EQ(list.out, "data\\map.gnd\ndata\\sprite\\hero.spr\ndata\\texture\\empty.bmp\ndata\\\xEA\xB0\x80.txt\n");
        for (const auto& [path, bytes] : files) {
            // Drops the three characters of "in/". The capital in Hero stays, so cat has to find
            // the entry whatever the case of the name.
            std::string name = path.substr(3);
            for (char& c : name) c = c == '/' ? '\\' : c;
            // Single quotes carry the backslashes through the shell unchanged. Names without
            // quotes in the other tests double them instead.
            Result cat = RunTool("dvxtool cat " + archive + " '" + name + "'");
            EXPECT_EQ(cat.status, 0) << name;
            EXPECT_EQ(cat.out, bytes) << name << " flags " << flags;
        }
    }
}

TEST(DvxTool, OldTableVersionsRoundTrip) {
    tal::test::TempDir dir(true);
    dir.Write("in/data/a.act", "action");
    dir.Write("in/data/b.spr", RandomText(100, 3));
    ASSERT_EQ(RunTool("dvxtool pack v1.dvx in --version 101").status, 0);
    // Four backslashes in the source are two in the command, and the shell leaves one. The entry
    // was packed as data/a.act, so this lookup ignores case too.
    EXPECT_EQ(RunTool("dvxtool cat v1.dvx DATA\\\\A.ACT").out, "action");
}

TEST(DvxTool, DamagedArchivesGiveAClearMessageAndFail) {
    tal::test::TempDir dir(true);
    dir.Write("in/data/a.txt", RandomText(4000, 4));
    ASSERT_EQ(RunTool("dvxtool pack good.dvx in").status, 0);
    // The damaged copies are all cut or changed from this one archive, so each differs from a
    // working file in a single way.
    std::string good = dir.Read("good.dvx");

    std::string badMagic = good;
    badMagic[0] = 'X';
    dir.Write("magic.dvx", badMagic);
    std::string badEntry = good;
    // An exclusive or with a nonzero value changes the byte whatever it held, which a plain
    // assignment could not promise.
    badEntry[60] ^= 0x55;  // inside the entry's zlib stream
    dir.Write("entry.dvx", badEntry);
    dir.Write("short.dvx", good.substr(0, 20));
    // Only the last four bytes are missing, so the start of the file is intact and the complaint
    // has to be about the table.
    dir.Write("table.dvx", good.substr(0, good.size() - 4));

    const std::pair<std::string, std::string> cases[] = {
        {"dvxtool list magic.dvx", "wrong magic"},
        {"dvxtool list short.dvx", "too short"},
        {"dvxtool list table.dvx", "table"},
        {"dvxtool list missing.dvx", "cannot be opened"},
        {"dvxtool cat entry.dvx data\\\\a.txt", "damaged"},
        {"dvxtool cat good.dvx data\\\\none.txt", "no such entry"},
        {"dvxtool pack x.dvx nofolder", "not a folder"},
        {"dvxtool", "usage"},
    };
    for (const auto& [args, message] : cases) {
        Result r = RunTool(args);
        EXPECT_NE(r.status, 0) << args;
        // The expected text is a fragment that may stand anywhere in the output, so the rest of a
        // message can change freely.
        EXPECT_NE(r.out.find(message), std::string::npos) << args << " said: " << r.out;
    }
}

}  // namespace

namespace {

TEST(ResInfo, PrintsBitmapFactsFromArchivesAndTheDisk) {
    tal::test::TempDir dir(true);
    // Both pixels have full alpha, which a 24-bit bitmap does not store. The checksum below
    // includes that byte, so the reader has to supply 0xFF for it.
    const std::vector<uint32_t> pixels = {0xFF102030, 0xFFFFFFFF};
    dir.Write("game/data/texture/disk.bmp", tal::test::WriteBmp24(2, 1, pixels));
    dir.Write("pack/data/texture/Packed.BMP", tal::test::WriteBmp24(2, 1, pixels));
    ASSERT_EQ(RunTool("dvxtool pack game/data.dvx pack --flags 3").status, 0);
    // Called with a null buffer, crc32 returns its starting value. Feeding four bytes at a time
    // then gives the same result as one pass over the whole picture.
    uLong crc = crc32(0L, Z_NULL, 0);
    for (uint32_t p : pixels) {
        // Lowest byte first, whatever the host's byte order: 0xFF102030 is fed as 30 20 10 FF.
        const Bytef le[4] = {Bytef(p), Bytef(p >> 8), Bytef(p >> 16), Bytef(p >> 24)};
        crc = crc32(crc, le, 4);
    }
    char facts[64];
    std::snprintf(facts, sizeof facts, "bitmap 2x1 alpha=0 crc32=%08lx", crc);

    // One picture lies on the disk and is named without its texture folder, the other lies in the
    // archive and is named with it. Both have the same pixels, so one set of facts serves for the
    // two.
    Result ok = RunTool("resinfo --archive game/data.dvx --data game disk.bmp texture\\\\packed.bmp");
    EXPECT_EQ(ok.status, 0) << ok.out;
    EXPECT_NE(ok.out.find(std::string("disk.bmp: ") + facts), std::string::npos) << ok.out;
    EXPECT_NE(ok.out.find(std::string("texture\\packed.bmp: ") + facts), std::string::npos) << ok.out;

    Result bad = RunTool("resinfo --data game missing.bmp");
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.out.find("missing.bmp: failed to load"), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("Resource File Loading fail"), std::string::npos) << bad.out;
}

TEST(ResInfo, PrintsSpriteActionAndPaletteFacts) {
    tal::test::TempDir dir(true);
    ASSERT_EQ(RunTool("sprtool make-sample game/data/sprite").status, 0);
    ASSERT_EQ(RunTool("sprtool make-sample game/data/palette").status, 0);
    const std::string pal = dir.Read("game/data/palette/sample.pal");
    // A palette is 256 colours of 4 bytes, 1024 in all. The check has to stop the test, since the
    // checksum below reads that many bytes from the string.
    ASSERT_EQ(pal.size(), 1024u);
    char palette[64];
    std::snprintf(palette, sizeof palette, "sample.pal: palette crc32=%08lx",
                  crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(pal.data()), 1024));

    Result r = RunTool("resinfo --data game sample.spr sample.act sample.pal");
    EXPECT_EQ(r.status, 0) << r.out;
    // Four indexed pictures give the four sizes before the slash, and the one truecolour picture
    // gives 8x4 after it. The checksum's value is left open.
    EXPECT_NE(r.out.find("sample.spr: sprite v0x201 indexed=4 truecolour=1 sizes=24x24,24x24,24x24,24x24/8x4 crc32="),
              std::string::npos)
        << r.out;
    // The line break is part of the expected text, so nothing may follow the delays.
    EXPECT_NE(r.out.find("sample.act: action v0x205 actions=1 motions=4 clips=8 maxclips=2 events=1[atk] delays=6\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(palette), std::string::npos) << r.out;
}

TEST(ResInfo, PrintsGifAndEmblemFacts) {
    tal::test::TempDir dir(true);
    ASSERT_EQ(RunTool("giftool make-sample game/data/texture").status, 0);
    ASSERT_EQ(RunTool("giftool make-sample game/_tmpEmblem").status, 0);
    // Frame 0 of the sample: 6 x 6 squares of red and blue.
    uLong crc = crc32(0L, Z_NULL, 0);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            // Squares with an even sum are blue, the others red: at (0, 0) the sum is 0, at (6, 0)
            // it is 1, at (6, 6) it is 2 and blue again.
            const uint32_t p = (x / 6 + y / 6) % 2 ? 0xFFD02020 : 0xFF2060D0;
            const Bytef le[4] = {Bytef(p), Bytef(p >> 8), Bytef(p >> 16), Bytef(p >> 24)};
            crc = crc32(crc, le, 4);
        }
    char facts[96];
    // The checksum covers the first frame alone, although the line reports three. The emblem must
    // show the same facts behind its own prefix.
    std::snprintf(facts, sizeof facts, "gif 24x24 frames=3 loop=4 delays=10,10,25 crc32=%08lx\n",
                  static_cast<unsigned long>(crc));
    Result r = RunTool("resinfo --data game sample.gif sample.ebm");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(std::string("sample.gif: ") + facts), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(std::string("sample.ebm: emblem ") + facts), std::string::npos) << r.out;
}

TEST(ResInfo, PrintsEffectLayerOrderScriptAndSoundFacts) {
    tal::test::TempDir dir(true);
    for (const char* folder : {"texture/effect", "imf", "model", "wav"})
        ASSERT_EQ(RunTool(std::string("efftool make-sample game/data/") + folder).status, 0);
    const std::string pcm = dir.Read("game/data/wav/sample_pcm.wav");
    // 44 bytes of header and 8000 of sound. Two channels of 16 bits take 4 bytes a step, so the
    // data holds 2000 steps.
    ASSERT_EQ(pcm.size(), 8044u);
    char sound[128];
    std::snprintf(sound, sizeof sound,
                  "sample_pcm.wav: sound fmt=1 ch=2 rate=22050 bits=16 decoded=0 bytes=8044 data=8000 crc32=%08lx\n",
                  crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(pcm.data()) + 44, 8000));

    Result r = RunTool("resinfo --data game sample.str str_base_keys.str sample.imf sample.rma sample_pcm.wav "
                       "sample_msadpcm.wav sample_ima.wav");
    EXPECT_EQ(r.status, 0) << r.out;
    // The two ADPCM files must come out as 16-bit PCM of the same size as the plain file, with
    // decoded=1. That coding loses detail, so their checksums are not compared with the plain
    // file's.
    for (const std::string line : {
             "sample.str: effect v148 fps=40 frames=30 layers=2 textures=3 keyframes=2\n",
             "str_base_keys.str: effect v148 fps=60 frames=11 layers=3 textures=3 keyframes=4\n",
             "sample.imf: layer order v1.01 layers=2 actions=4 frames=8\n",
             "sample.rma: action script models=2 actions=4 defined=3 frames=7 interior=1.5,-12,8,0,3 shadow=0.75\n",
             "sample_msadpcm.wav: sound fmt=1 ch=2 rate=22050 bits=16 decoded=1 bytes=8044 data=8000 crc32=",
             "sample_ima.wav: sound fmt=1 ch=2 rate=22050 bits=16 decoded=1 bytes=8044 data=8000 crc32=",
         })
        EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
    EXPECT_NE(r.out.find(sound), std::string::npos) << r.out;
}

}  // namespace
