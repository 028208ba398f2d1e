// Reading every entry of a 64 MiB archive through the archive layer, against
// two baselines of the same entries from memory: raw zlib uncompress (what
// the archive layer once was) and raw libdeflate (what it can at best be).
#include "BenchRatio.h"
#include "DvxWriter.h"
#include "resource/CFileMgr.h"
#include "support/TempDir.h"

#include <libdeflate.h>
#include <zlib.h>

#include <fstream>
#include <memory>
#include <random>

namespace {

constexpr size_t kEntrySize = 256 * 1024;
// 400 entries of 262,144 bytes come to 104,857,600 bytes unpacked, the amount each benchmark
// counts per iteration.
constexpr size_t kEntries = 400;

struct Fixture {
    // Made first and destroyed last, so the file manager below is gone before the folder is.
    tal::test::TempDir dir{true};
    std::vector<std::string> names;
    std::vector<std::vector<uint8_t>> compressed;
    uint8_t flags;
    CFileMgr files;

    explicit Fixture(uint8_t entryFlags) : flags(entryFlags) {
        // A fixed seed gives the same bytes in every run and in both fixtures, which then differ
        // only in their entry flags.
        std::mt19937 rng(7);
        std::vector<tal::tools::DvxEntry> entries;
        for (size_t i = 0; i < kEntries; ++i) {
            tal::tools::DvxEntry e;
            e.name = "data\\texture\\tile" + std::to_string(i) + ".bmp";
            // Blocks of 64 bytes alternate: bytes 0 to 63 are a run of 0, 64 to 127 are noise. The
            // run's value rises every 4096 bytes, up to 63 at the end of the entry.
            e.data.resize(kEntrySize);
            // Half noise, half runs: compresses to about 60%, like image data.
            for (size_t k = 0; k < kEntrySize; ++k) e.data[k] = (k / 64) % 2 ? static_cast<uint8_t>(rng()) : uint8_t(k / 4096);
            e.flags = flags;
            // compressBound gives the worst-case size, so compress2 has room for noise that does
            // not shrink. len goes in as the capacity and comes back as the real length, to which
            // the buffer is then cut.
            uLongf len = compressBound(kEntrySize);
            std::vector<uint8_t> z(len);
            compress2(z.data(), &len, e.data.data(), kEntrySize, Z_BEST_SPEED);
            z.resize(len);
            compressed.push_back(std::move(z));
            // The name is copied before the entry is moved away on the next line.
            names.push_back(e.name);
            entries.push_back(std::move(e));
        }
        std::string error;
        tal::tools::WriteDvx("data.dvx", entries, 0x200, error);
        files.AddArchive("data.dvx");
    }
};

Fixture& Plain() {
    // Built on the first call and kept until exit, so repeated calls of a benchmark share one
    // archive. The callers fetch it before their timed loop, which keeps the building out of the
    // figures.
    static Fixture f(0x01);
    return f;
}
Fixture& Scrambled() {
    static Fixture f(0x03);
    return f;
}

void ReadAll(benchmark::State& state, Fixture& f) {
    for (auto _ : state) {
        for (const std::string& name : f.names) {
            uint32_t size = 0;
            // The image goes out of scope on each pass, so its release is timed too, as the
            // buffers are in the baselines.
            FileImage image = f.files.ReadFromArchives(name, size);
            benchmark::DoNotOptimize(image.get());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kEntries * kEntrySize));
}

void BM_ArchiveReadAll(benchmark::State& state) { ReadAll(state, Plain()); }
void BM_ArchiveReadAllScrambled(benchmark::State& state) { ReadAll(state, Scrambled()); }

void BM_RawUncompressAll(benchmark::State& state) {
    Fixture& f = Plain();
    for (auto _ : state) {
        for (const auto& z : f.compressed) {
            // Allocating like the archive layer does keeps the comparison fair.
            std::unique_ptr<uint8_t[]> out(new uint8_t[kEntrySize + 8]);
            // Set anew for each entry, because uncompress overwrites it with the size it wrote.
            uLongf len = kEntrySize;
            uncompress(out.get(), &len, z.data(), static_cast<uLong>(z.size()));
            benchmark::DoNotOptimize(out.get());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kEntries * kEntrySize));
}

void BM_RawLibdeflateAll(benchmark::State& state) {
    Fixture& f = Plain();
    // One decompressor serves all entries, so its set-up is not timed.
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    for (auto _ : state) {
        for (const auto& z : f.compressed) {
            std::unique_ptr<uint8_t[]> out(new uint8_t[kEntrySize + 8]);
            // With no place given for the actual size, libdeflate succeeds only if the output is
            // exactly kEntrySize bytes.
            libdeflate_zlib_decompress(decompressor, z.data(), z.size(), out.get(), kEntrySize, nullptr);
            benchmark::DoNotOptimize(out.get());
        }
    }
    libdeflate_free_decompressor(decompressor);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kEntries * kEntrySize));
}

BENCHMARK(BM_RawUncompressAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawLibdeflateAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveReadAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveReadAllScrambled)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Both archive reads are held against both baselines. The baselines unpack Plain's data, which
    // also suits the scrambled run because the contents are equal.
    return tal::bench::RunWithRatios(argc, argv,
                                     {{"BM_ArchiveReadAll", "BM_RawUncompressAll"},
                                      {"BM_ArchiveReadAllScrambled", "BM_RawUncompressAll"},
                                      {"BM_ArchiveReadAll", "BM_RawLibdeflateAll"},
                                      {"BM_ArchiveReadAllScrambled", "BM_RawLibdeflateAll"}});
}
