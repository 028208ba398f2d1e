/*
 * Builds small archives in memory with BuildDvx, opens them through CVPak and checks what comes
 * back, for intact archives and for damaged ones. MemoryFile serves the image, and ReadBack joins
 * lookup and read into one byte vector that can be compared directly. The damage tests patch
 * header fields at fixed positions (table offset at 30, base at 34, total at 38, version at 42) or
 * replace the packed table through Record and WithTable. Each file is declared before the pak that
 * opens it, so it is destroyed later.
 */
#include "DvxWriter.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "resource/CVPak.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>

namespace {

using tal::tools::BuildDvx;
using tal::tools::DvxEntry;

// An archive image in memory, served like a mapped file.
class MemoryFile : public CMemFile {
public:
    explicit MemoryFile(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    uint32_t GetSize() override { return static_cast<uint32_t>(bytes_.size()); }
    const uint8_t* GetData(uint32_t offset, uint32_t length) override {
        // The sum is taken in 64 bits because a 32-bit one would wrap: offset 0xFFFFFFF0 plus
        // length 0x20 would become 0x10 and pass the check.
        if (static_cast<uint64_t>(offset) + length > bytes_.size()) return nullptr;
        return bytes_.data() + offset;
    }
    std::vector<uint8_t> bytes_;
};

std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(rng());
    return v;
}

// Failures come back as one-byte sentinels: 0xEE when the name is not found, 0xDD when the read is
// refused. A test must not expect a one-byte entry holding either value.
std::vector<uint8_t> ReadBack(CVPak& pak, const std::string& name) {
    VPakEntry e;
    if (!pak.FindEntry(HashedName(name), &e)) return {0xEE};
    // The 8 spare bytes keep data() pointing at real storage for an empty entry. The 0xCC fill
    // exposes bytes the read left unwritten; the spare bytes are cut off unchecked.
    std::vector<uint8_t> out(e.realSize + 8, 0xCC);
    if (!pak.ReadEntry(e, out.data())) return {0xDD};
    out.resize(e.realSize);
    return out;
}

struct RoundTrip {
    uint32_t version;
    uint8_t flags;
};

class ArchiveRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(ArchiveRoundTrip, EveryEntryReadsBackByteIdentical) {
    // Sizes chosen so that the stored sizes have 1 to 7 decimal digits.
    const size_t sizes[] = {0, 8, 5, 60, 160, 999, 4000, 30000, 200000, 1100000};
    std::vector<DvxEntry> entries;
    for (size_t i = 0; i < std::size(sizes); ++i) {
        DvxEntry e;
        e.name = "data\\texture\\File" + std::to_string(i) + (i % 2 ? ".bmp" : ".gnd");
        // Seeding with the index gives each entry its own content, repeated identically on every
        // run.
        e.data = RandomBytes(sizes[i], static_cast<uint32_t>(i));
        e.flags = GetParam().flags;
        entries.push_back(std::move(e));
    }
    MemoryFile file(BuildDvx(entries, GetParam().version));
    CVPak pak;
    ASSERT_TRUE(pak.Open(&file)) << pak.LastError();
    EXPECT_EQ(pak.Entries().size(), entries.size());
    for (const DvxEntry& e : entries) EXPECT_EQ(ReadBack(pak, e.name), e.data) << e.name;
}

INSTANTIATE_TEST_SUITE_P(VersionsAndFlags, ArchiveRoundTrip,
                         ::testing::Values(RoundTrip{0x200, 0x00}, RoundTrip{0x200, 0x01}, RoundTrip{0x200, 0x02},
                                           RoundTrip{0x200, 0x03}, RoundTrip{0x200, 0x04}, RoundTrip{0x200, 0x05},
                                           RoundTrip{0x2FF, 0x01}, RoundTrip{0x100, 0x01}, RoundTrip{0x101, 0x00},
                                           RoundTrip{0x103, 0x01}));

TEST(CVPak, LookupIgnoresCaseOnBothSides) {
    MemoryFile file(BuildDvx({{"Data\\Sprite\\A.SPR", {1, 2, 3}, 0x01}}));
    CVPak pak;
    ASSERT_TRUE(pak.Open(&file));
    VPakEntry e;
    EXPECT_TRUE(pak.FindEntry(HashedName("data\\sprite\\a.spr"), &e));
    EXPECT_EQ(e.realSize, 3u);
    EXPECT_FALSE(pak.FindEntry(HashedName("data\\sprite\\b.spr"), nullptr));
}

TEST(CVPak, VersionOneTablesScrambleByExtension) {
    MemoryFile file(BuildDvx({{"a.GND", {1}, 0x01}, {"b.spr", {2}, 0x01}}, 0x101));
    CVPak pak;
    ASSERT_TRUE(pak.Open(&file));
    VPakEntry e;
    ASSERT_TRUE(pak.FindEntry(HashedName("a.gnd"), &e));
    EXPECT_EQ(e.flags, 0x05);
    ASSERT_TRUE(pak.FindEntry(HashedName("b.spr"), &e));
    EXPECT_EQ(e.flags, 0x03);
}

TEST(CVPak, EntryCountIsTotalLessBaseLessSeven) {
    std::vector<uint8_t> bytes = BuildDvx({{"a", {1}, 0}, {"b", {2}, 0}, {"c", {3}, 0}});
    tal::ByteWriter w;
    w.Bytes() = bytes;
    // Base 0 and total 10 give 10 - 0 - 7 = 3, matching the three records in the table.
    w.PatchU32(34, 0);
    w.PatchU32(38, 10);
    MemoryFile file(w.Bytes());
    CVPak pak;
    ASSERT_TRUE(pak.Open(&file));
    EXPECT_EQ(pak.Entries().size(), 3u);
}

// Rewrites the packed table of a version 0x2xx archive.
std::vector<uint8_t> WithTable(std::vector<uint8_t> bytes, const std::vector<uint8_t>& records,
                               uint32_t declaredUnpacked = 0) {
    tal::ByteReader r(bytes.data(), bytes.size());
    r.Seek(30);
    // The stored table offset counts from the end of the 46-byte header, so 46 is added to get a
    // file position.
    uint32_t table = r.U32() + 46;
    bytes.resize(table);
    uLongf len = compressBound(static_cast<uLong>(records.size()));
    std::vector<uint8_t> packed(len);
    // On entry len is the buffer's capacity; compress replaces it with the packed size, which the
    // table header written below needs.
    compress(packed.data(), &len, records.data(), static_cast<uLong>(records.size()));
    tal::ByteWriter w;
    w.Bytes() = bytes;
    w.U32(static_cast<uint32_t>(len));
    // Zero selects the true size, so a declared size of zero cannot be requested here.
    w.U32(declaredUnpacked ? declaredUnpacked : static_cast<uint32_t>(records.size()));
    w.Raw(packed.data(), len);
    return std::move(w.Bytes());
}

// The name is followed by 17 bytes of fixed fields in this order; offset counts from the end of
// the archive header.
std::vector<uint8_t> Record(const std::string& name, uint32_t compressed, uint32_t aligned, uint32_t real, uint8_t flags,
                            uint32_t offset) {
    tal::ByteWriter w;
    w.ZString(name);
    w.U32(compressed);
    w.U32(aligned);
    w.U32(real);
    w.U8(flags);
    w.U32(offset);
    return std::move(w.Bytes());
}

struct DamagedArchive {
    const char* what;
    std::vector<uint8_t> bytes;
};

// Each case damages a copy of one good two-entry archive in a single respect. Cases that replace
// the table still supply two records, because the header keeps announcing two.
std::vector<DamagedArchive> DamagedArchives() {
    const std::vector<uint8_t> good = BuildDvx({{"data\\a.txt", {'h', 'i'}, 0x01}, {"data\\b.txt", {'y', 'o'}, 0x00}});
    std::vector<DamagedArchive> cases;
    cases.push_back({"empty", {}});
    // One byte less than the 46-byte header.
    cases.push_back({"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 45)});
    auto magic = good;
    magic[15] = '!';  // the magic's zero byte is compared too
    cases.push_back({"wrong magic", magic});
    for (uint32_t version : {0x300u, 0x104u, 0x000u}) {
        auto v = good;
        tal::ByteWriter w;
        w.Bytes() = v;
        w.PatchU32(42, version);
        cases.push_back({"unsupported version", w.Bytes()});
    }
    {
        tal::ByteWriter w;
        w.Bytes() = good;
        // With base 0x11 the count would be 3 - 17 - 7, which wraps to a huge number in unsigned
        // arithmetic.
        w.PatchU32(38, 3);  // total below base + 7
        cases.push_back({"count below zero", w.Bytes()});
    }
    {
        tal::ByteWriter w;
        w.Bytes() = good;
        w.PatchU32(38, 0x11 + 7 + 1000000);
        cases.push_back({"count beyond the table", w.Bytes()});
    }
    {
        tal::ByteWriter w;
        w.Bytes() = good;
        w.PatchU32(30, 0xFFFFFF00);
        cases.push_back({"table offset beyond the file", w.Bytes()});
    }
    cases.push_back({"table cut short", std::vector<uint8_t>(good.begin(), good.end() - 3)});
    {
        auto garbage = good;
        garbage[garbage.size() - 5] ^= 0xFF;
        garbage[garbage.size() - 8] ^= 0xFF;
        cases.push_back({"table does not unpack", garbage});
    }
    {
        auto records = Record("data\\a.txt", 1, 1, 1, 0, 0);
        // The cut takes two bytes of the offset field. The intact record is then put in front, so
        // the fault appears only after one record could already have been accepted.
        records.resize(records.size() - 2);  // last record cut
        auto rec2 = Record("data\\b.txt", 1, 1, 1, 0, 0);
        records.insert(records.begin(), rec2.begin(), rec2.end());
        cases.push_back({"record cut short", WithTable(good, records)});
    }
    {
        auto records = Record(std::string(252, 'n'), 1, 1, 1, 0, 0);
        auto rec2 = Record("x", 1, 1, 1, 0, 0);
        records.insert(records.end(), rec2.begin(), rec2.end());
        cases.push_back({"name of 252 bytes", WithTable(good, records)});
    }
    {
        auto records = Record("a", 1, 1, 1, 0, 0);
        auto rec2 = Record("b", 1, 1, 1, 0, 0);
        records.insert(records.end(), rec2.begin(), rec2.end());
        // The records themselves are valid; only the announced unpacked size, close to 4 GiB, is
        // wrong.
        cases.push_back({"declared table size absurd", WithTable(good, records, 0xFFFFFFF0)});
    }
    return cases;
}

// A refused archive must leave an error text and no entries, not even those parsed before the
// fault was met.
TEST(CVPak, DamagedArchivesAreRefusedAndStayEmpty) {
    for (const DamagedArchive& c : DamagedArchives()) {
        MemoryFile file(c.bytes);
        CVPak pak;
        EXPECT_FALSE(pak.Open(&file)) << c.what;
        EXPECT_FALSE(pak.LastError().empty()) << c.what;
        EXPECT_TRUE(pak.Entries().empty()) << c.what;
        EXPECT_FALSE(pak.FindEntry(HashedName("data\\a.txt"), nullptr)) << c.what;
    }
    CVPak none;
    EXPECT_FALSE(none.Open(nullptr));
}

struct DamagedEntry {
    const char* what;
    uint32_t compressed, aligned, real;
    uint8_t flags;
    uint32_t offset;
};

// Here the header and table are sound, so Open must succeed and the damage may surface only in
// ReadEntry. Getting 0xDD from ReadBack proves that the entry was found and its read refused.
TEST(CVPak, DamagedEntriesFailToReadInsteadOfPassingGarbage) {
    // Entry data at offset 0: a valid zlib stream of "hello" followed by noise.
    uLongf len = 64;
    std::vector<uint8_t> stream(len);
    compress(stream.data(), &len, reinterpret_cast<const Bytef*>("hello"), 5);
    stream.resize(len);
    const uint32_t z = static_cast<uint32_t>(len);
    std::vector<uint8_t> noise = RandomBytes(64, 9);
    // Noise starts at offset z, right after the stream. The sizes 9 and 3 lie on either side of
    // the true 5. A compressed size of z + 40 still lies inside the file, so a bounds check alone
    // would not catch it. Offset 0xFFFFFFF0 plus 46 would wrap to 30 in 32 bits, and z | 1 is odd,
    // hence not a multiple of 8.
    const DamagedEntry cases[] = {
        {"zlib stream of garbage", 64, 64, 5, 0x01, z},
        {"real size larger than the stream gives", z, z, 9, 0x01, 0},
        {"real size smaller than the stream gives", z, z, 3, 0x01, 0},
        {"compressed size larger than the stored size", z + 40, z, 5, 0x01, 0},
        {"stored bytes beyond the file", z, 0x7FFFFFFF, 5, 0x00, 0},
        {"offset beyond the file", z, z, 5, 0x01, 0xFFFFFFF0},
        {"scrambled size not a multiple of 8", z, z | 1, 5, 0x03, 0},
        {"plain entry longer than its stored bytes", 4, 4, 40, 0x00, 0},
    };
    for (const DamagedEntry& c : cases) {
        std::vector<DvxEntry> none;
        std::vector<uint8_t> bytes = BuildDvx(none);
        // Keeps just the header; the empty archive's own table makes way for the entry data.
        bytes.resize(46);
        bytes.insert(bytes.end(), stream.begin(), stream.end());
        bytes.insert(bytes.end(), noise.begin(), noise.end());
        tal::ByteWriter w;
        w.Bytes() = bytes;
        // The table offset must be patched before WithTable runs, since WithTable cuts the image
        // there. Pointing it at the current end keeps the stream and noise.
        w.PatchU32(30, static_cast<uint32_t>(bytes.size() - 46));
        w.PatchU32(38, 0x11 + 7 + 1);
        std::vector<uint8_t> archive = WithTable(w.Bytes(), Record("e.bin", c.compressed, c.aligned, c.real, c.flags, c.offset));
        MemoryFile file(archive);
        CVPak pak;
        ASSERT_TRUE(pak.Open(&file)) << c.what << ": " << pak.LastError();
        EXPECT_EQ(ReadBack(pak, "e.bin"), std::vector<uint8_t>{0xDD}) << c.what;
        EXPECT_FALSE(pak.LastError().empty()) << c.what;
    }
}

}  // namespace
