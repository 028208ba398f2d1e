// trfdump: prints what a replay file (.trf) holds: the header block, the
// information chunk, the chunk directory and one line per record.
//   trfdump [--records N] FILE
// --records limits how many records are listed (all by default). A file that
// cannot be read as a replay, or whose records are damaged, gives a message
// and exit code 1.
#include "network/ReplayFormat.h"
#include "network/ReplayScramble.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace tal;

const char* ChunkContents(int id) {
    switch (id) {
    case 1: return "records";
    case 2: return "information";
    case 3: case 4: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13: return "game state";
    case 14: case 15: case 16: case 17: case 21: case 22: return "game mode";
    case 18: case 19: case 20: return "windows";
    case 23: return "navigation";
    // Id 5 lands here too, as do 0 and anything above 23.
    default: return "unused";
    }
}

const char* ServerTypeName(int32_t type) {
    static const char* const names[] = {"Primary", "Quarin", "Local", "InstantEvent", "PVP", "PK"};
    // The range test comes before the lookup, so a negative or large type from the file never
    // indexes the array. The 6 must follow the number of names.
    return type >= 0 && type < 6 ? names[type] : "unknown";
}

const char* SignatureName(uint32_t signature) {
    return signature == replay::kFinalSignature ? "final" : signature == replay::kProgressSignature ? "in progress" : "invalid";
}

std::string Hex(const uint8_t* bytes, size_t n) {
    std::string out;
    // Room for a space, two hex digits and the terminating null; the first byte gets no space, so
    // 0A FF prints as "0A FF".
    char buf[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%s%02X", i ? " " : "", bytes[i]);
        out += buf;
    }
    return out;
}

void PrintHeader(const ReplayImage& image) {
    const ReplayHeader& h = image.header;
    std::printf("file size     %zu\n", image.bytes.size());
    std::printf("signature     %s\n", SignatureName(h.signature));
    // The date word holds the year in its low 16 bits, then month and day in a byte each:
    // 0x1F0C07E8 gives 2024-12-31. The time word holds hour, minute and second from its second
    // byte up, and its low byte is not printed: 0x2D1E0900 gives 09:30:45.
    std::printf("recorded      %04u-%02u-%02u %02u:%02u:%02u\n", h.dateWord & 0xFFFF, h.dateWord >> 16 & 0xFF,
                h.dateWord >> 24, h.timeWord >> 8 & 0xFF, h.timeWord >> 16 & 0xFF, h.timeWord >> 24);
    std::printf("service type  %d\n", h.serviceType);
    std::printf("server type   %d (%s)\n", h.serverType, ServerTypeName(h.serverType));
    std::printf("sex           %d\n", h.sex);
    std::printf("character     %s\n", h.CharNameText().c_str());
    std::printf("map           %s (value %d, id %d)\n", h.MapNameText().c_str(), h.mapValue, h.mapId);
    std::printf("cell          %d,%d direction %d\n", h.cellX, h.cellY, h.direction);
    // Whole seconds only: 3725900 ms becomes 3725 s and prints as 1:02:05. The remark after it
    // depends on the two signatures differing, not on the time itself.
    uint32_t s = h.playTime / 1000;
    std::printf("play time     %u ms (%u:%02u:%02u)%s\n", h.playTime, s / 3600, s / 60 % 60, s % 60,
                h.signatureCopy != h.signature ? " from the last record: never closed" : "");
    std::printf("records       %u, ending at %u\n", h.recordCount, h.endOffset);
    std::printf("options       %s\n", Hex(h.options.data(), h.options.size()).c_str());
    std::printf("info signature %s\n", SignatureName(h.signatureCopy));
}

void PrintDirectory(const ReplayImage& image) {
    std::printf("chunks:\n");
    for (size_t i = 0; i < image.directory.size(); ++i) {
        const ReplayChunkEntry& e = image.directory[i];
        // Only an entry with all three fields zero is skipped; id 0 with a size or an offset is
        // still listed.
        if (e.id == 0 && e.size == 0 && e.offset == 0) continue;
        // The size is compared with the bytes left after the offset, and the first test keeps that
        // subtraction from wrapping. In a 1000-byte file, offset 900 with size 200 is outside, as
        // 200 exceeds 100, while size 100 just fits.
        bool inside = e.offset <= image.bytes.size() && e.size <= image.bytes.size() - e.offset;
        std::printf("  %2d %-12s size %8u at %8u%s\n", e.id, ChunkContents(e.id), e.size, e.offset,
                    inside ? "" : "  (outside the file)");
    }
}

// False when a record is damaged.
bool PrintRecords(const ReplayImage& image, uint64_t limit) {
    int index = FindReplayChunk(image.directory, replay::kRecordsChunk);
    if (index < 0) {
        std::printf("records: none (no record chunk)\n");
        // A missing chunk is acceptable only if the header counts no records.
        return image.header.recordCount == 0;
    }
    size_t offset = image.directory[static_cast<size_t>(index)].offset;
    std::printf("records:\n");
    // Records are found by walking: each length leads to the next header, and the header's count
    // ends the loop, not the chunk's size.
    for (uint32_t n = 0; n < image.header.recordCount; ++n) {
        ReplayRecordHeader r;
        // This must succeed before r.length is used to slice the file's bytes below.
        if (!image.RecordAt(offset, r)) {
            std::fprintf(stderr, "trfdump: record %u at offset %zu runs past the end of the file\n", n, offset);
            return false;
        }
        // The limit only silences the listing. The walk goes on to the last record, so damage
        // beyond the limit is still reported and the end offset can still be compared.
        if (n < limit) {
            // The body is a copy, so the in-place call below leaves the image's own bytes as they
            // were read.
            std::string body(image.bytes.begin() + static_cast<long>(offset + replay::kRecordHeaderSize),
                             image.bytes.begin() + static_cast<long>(offset + replay::kRecordHeaderSize + r.length));
            auto* b = reinterpret_cast<uint8_t*>(body.data());
            // Works from the header's date and time words, and has to run before the id and the
            // hex bytes are taken from the body.
            ScrambleReplayBody(b, body.size(), image.header.dateWord, image.header.timeWord);
            // The id is the first two bytes, low byte first: 34 12 gives 0x1234. A body shorter
            // than two bytes shows id 0.
            unsigned id = r.length >= 2 ? static_cast<unsigned>(b[0] | b[1] << 8) : 0;
            std::printf("  %6u frame %7u time %9u len %5u id 0x%04X  %s%s\n", n, r.frame, r.time, r.length, id,
                        Hex(b, std::min<size_t>(body.size(), 16)).c_str(), body.size() > 16 ? " ..." : "");
        }
        offset += replay::kRecordHeaderSize + r.length;
    }
    // A mismatch is only noted; the result stays true and the exit code 0.
    if (offset != image.header.endOffset)
        std::printf("note: records end at %zu, the information chunk says %u\n", offset, image.header.endOffset);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Larger than any 32-bit record count, so without the option every record is listed.
    uint64_t limit = UINT64_MAX;
    const char* path = nullptr;
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--records") && i + 1 < argc) {
            // Steps past the number so that it isn't counted as a file. With 0 no record is
            // listed, but all are still walked.
            limit = std::strtoull(argv[++i], nullptr, 10);
        } else {
            path = argv[i];
            ++files;
        }
    }
    if (files != 1) {
        std::fprintf(stderr, "usage: trfdump [--records N] FILE\n");
        return 2;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "trfdump: %s: cannot open\n", path);
        return 1;
    }
    ReplayImage image;
    // The whole file has to be in the image before ReadHeader, and the record walk later reads
    // from the same bytes.
    image.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::string error;
    if (!image.ReadHeader(error)) {
        std::fprintf(stderr, "trfdump: %s: %s\n", path, error.c_str());
        return 1;
    }
    // Header and directory come out before the walk, so they are shown even when a record turns
    // out to be damaged.
    PrintHeader(image);
    PrintDirectory(image);
    return PrintRecords(image, limit) ? 0 : 1;
}
