/*
 * Reads one named stream out of a compound file and builds a compound file around one stream.
 * Reading goes from the header to the list of FAT sectors, then the FAT, then the directory, since
 * each step needs the one before it; the stream is then collected by following sector links.
 * Writing works out every sector count and position first and then emits the bytes strictly in
 * that order. Sector numbers and sizes read from a file are checked before they index or reserve
 * anything, and a failed read leaves its reason in the caller's error text.
 */
#include "spreadsheet/CompoundFile.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <algorithm>

namespace tal::sheet {

namespace {

// Sector ids above this value are marks, not positions, so a chain may never step onto one.
constexpr uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr uint32_t kDifatSector = 0xFFFFFFFC;
constexpr uint32_t kFatSector = 0xFFFFFFFD;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFreeSector = 0xFFFFFFFF;
constexpr uint32_t kNoStream = 0xFFFFFFFF;
constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr size_t kHeaderDifatCount = 109;
constexpr size_t kDirEntrySize = 128;
constexpr size_t kMiniSectorSize = 64;
constexpr uint8_t kTypeStream = 2;
constexpr uint8_t kTypeRoot = 5;

struct DirEntry {
    std::u16string name;
    uint8_t type = 0;
    uint32_t left = kNoStream;
    uint32_t right = kNoStream;
    uint32_t child = kNoStream;
    uint32_t start = kEndOfChain;
    uint64_t size = 0;
};

bool SameName(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

// Parse must succeed before Find is called: Find and ReadStream use entry 0 as the root without
// testing for it. The object keeps a view of the file and a reference to the error text, so both
// must outlive it.
class Container {
public:
    Container(std::span<const uint8_t> file, std::string& error) : file_(file), error_(error) {}

    bool Parse() {
        if (file_.size() < 512) return Fail("file is shorter than a compound file header");
        ByteReader r(file_.data(), 512);
        uint8_t signature[8];
        r.Bytes(signature, sizeof signature);
        if (!std::equal(signature, signature + 8, kSignature)) return Fail("not a compound file");
        r.Skip(16);  // class id
        r.U16();     // minor version
        uint16_t major = r.U16();
        uint16_t byteOrder = r.U16();
        uint16_t sectorShift = r.U16();
        uint16_t miniShift = r.U16();
        r.Skip(6);
        r.U32();  // directory sector count, unused in version 3
        uint32_t fatCount = r.U32();
        uint32_t firstDir = r.U32();
        r.U32();  // transaction signature
        uint32_t cutoff = r.U32();
        uint32_t firstMiniFat = r.U32();
        r.U32();  // mini FAT sector count: the chain says it
        uint32_t firstDifat = r.U32();
        uint32_t difatCount = r.U32();
        if (byteOrder != 0xFFFE) return Fail("compound file has a wrong byte order mark");
        if (major != 3 || sectorShift != 9) return Fail("unsupported compound file version");
        if (miniShift != 6 || cutoff != kMiniStreamCutoff) return Fail("unsupported compound file mini sectors");
        sectorSize_ = size_t{1} << sectorShift;
        if (file_.size() <= sectorSize_) return Fail("compound file holds no sectors");
        // Rounds up so that a short last sector counts. A file of 1100 bytes has 588 after the
        // header, which makes 2 sectors, the second holding 76 bytes.
        sectorCount_ = (file_.size() - sectorSize_ + sectorSize_ - 1) / sectorSize_;
        // The count comes from the file and sizes the reserve below, so it is held to the number
        // of sectors present.
        if (fatCount > sectorCount_) return Fail("FAT is larger than the file");

        // FAT sector ids: the header's first 109, then the DIFAT chain.
        std::vector<uint32_t> fatSectors;
        fatSectors.reserve(fatCount);
        // With a FAT of 200 sectors, 109 ids come from here and the remaining 91 from the DIFAT
        // chain; with 109 or fewer the chain is not read at all.
        for (size_t i = 0; i < kHeaderDifatCount && fatSectors.size() < fatCount; ++i) fatSectors.push_back(r.U32());
        std::vector<bool> seen(sectorCount_, false);
        uint32_t next = firstDifat;
        for (uint32_t n = 0; fatSectors.size() < fatCount; ++n) {
            if (n >= difatCount || next >= sectorCount_) return Fail("DIFAT chain ends before the FAT");
            if (seen[next]) return Fail("DIFAT chain loops");
            seen[next] = true;
            std::span<const uint8_t> sector;
            if (!Sector(next, sector)) return false;
            ByteReader d(sector.data(), sector.size());
            // The last four bytes of a DIFAT sector link to the next one, which leaves room for
            // 127 ids.
            size_t perSector = sectorSize_ / 4 - 1;
            for (size_t i = 0; i < perSector && fatSectors.size() < fatCount; ++i) fatSectors.push_back(d.U32());
            // The id loop stops early once the FAT list is full, so the link is reached by
            // position instead of by reading on.
            d.Seek(sectorSize_ - 4);
            next = d.U32();
            if (!d.Ok()) return Fail("DIFAT sector is cut short");
        }
        fat_.reserve(fatSectors.size() * (sectorSize_ / 4));
        // The tables are appended in list order, which makes an entry's index in fat_ the number
        // of the sector it describes.
        for (uint32_t id : fatSectors) {
            std::span<const uint8_t> sector;
            if (id >= sectorCount_) return Fail("FAT sector lies past the end of the file");
            if (!Sector(id, sector)) return false;
            ByteReader f(sector.data(), sector.size());
            for (size_t i = 0; i < sectorSize_ / 4; ++i) fat_.push_back(f.U32());
            if (!f.Ok()) return Fail("FAT sector is cut short");
        }

        std::vector<uint8_t> dir;
        // ReadChain follows fat_, so the directory can only be read once the whole FAT is in
        // place.
        if (!ReadChain(firstDir, false, UINT64_MAX, dir, "directory")) return false;
        for (size_t at = 0; at + kDirEntrySize <= dir.size(); at += kDirEntrySize) entries_.push_back(ParseEntry(dir.data() + at));
        if (entries_.empty() || entries_[0].type != kTypeRoot) return Fail("compound file has no root entry");

        firstMiniFat_ = firstMiniFat;
        return true;
    }

    bool Find(std::span<const std::u16string> names, std::vector<uint8_t>& out) {
        // The root's children form a tree through left and right links.
        std::vector<bool> seen(entries_.size(), false);
        // Walks the sibling tree with an explicit stack, so a deep or lopsided tree costs no call
        // depth. Children of storages are not followed, which limits the search to streams
        // directly under the root.
        std::vector<uint32_t> todo{entries_[0].child};
        std::vector<const DirEntry*> streams;
        while (!todo.empty()) {
            uint32_t id = todo.back();
            todo.pop_back();
            if (id == kNoStream) continue;
            if (id >= entries_.size()) return Fail("directory link points past the directory");
            // In a proper tree each entry is reached once; a second visit means damaged links, and
            // without this test the walk might not end.
            if (seen[id]) return Fail("directory links loop");
            seen[id] = true;
            if (entries_[id].type == kTypeStream) streams.push_back(&entries_[id]);
            todo.push_back(entries_[id].left);
            todo.push_back(entries_[id].right);
        }
        // Names form the outer loop, so when the file holds several of them the caller's order
        // decides, not the directory's.
        for (const auto& name : names)
            for (const DirEntry* e : streams)
                if (SameName(e->name, name)) return ReadStream(*e, out);
        return Fail("compound file holds no workbook stream");
    }

private:
    bool Fail(const char* message) {
        error_ = message;
        return false;
    }

    // A sector's bytes; the file's last sector may be cut short.
    bool Sector(uint32_t id, std::span<const uint8_t>& out) {
        size_t start = (static_cast<size_t>(id) + 1) * sectorSize_;
        if (id >= sectorCount_ || start >= file_.size()) return Fail("sector lies past the end of the file");
        out = file_.subspan(start, std::min(sectorSize_, file_.size() - start));
        return true;
    }

    DirEntry ParseEntry(const uint8_t* p) {
        ByteReader r(p, kDirEntrySize);
        DirEntry e;
        uint16_t raw[32];
        for (auto& c : raw) c = r.U16();
        uint16_t nameBytes = r.U16();
        // The stored length is in bytes and includes the terminator: 22 gives 22 / 2 - 1 = 10
        // characters. A length outside 2 to 64 yields an empty name, which keeps the copy within
        // the 32 units read.
        size_t chars = nameBytes >= 2 && nameBytes <= 64 ? nameBytes / 2 - 1 : 0;
        e.name.assign(raw, raw + chars);
        e.type = r.U8();
        r.U8();  // colour
        e.left = r.U32();
        e.right = r.U32();
        e.child = r.U32();
        r.Skip(16 + 4 + 8 + 8);
        e.start = r.U32();
        e.size = r.U64();
        // Version 3 writers may leave garbage in the high half.
        e.size &= 0xFFFFFFFFu;
        return e;
    }

    // Reads a chain of regular or mini sectors: `size` bytes of it, or all of
    // it when size is UINT64_MAX.
    bool ReadChain(uint32_t start, bool mini, uint64_t size, std::vector<uint8_t>& out, const char* what) {
        const std::vector<uint32_t>& table = mini ? miniFat_ : fat_;
        size_t unit = mini ? kMiniSectorSize : sectorSize_;
        // Rounding down leaves out a partial mini sector at the end, so the 64-byte subspan taken
        // below stays inside the mini stream.
        size_t units = mini ? miniStream_.size() / kMiniSectorSize : sectorCount_;
        // When the whole chain is wanted, every unit there is serves as the upper limit, as no
        // unit may appear twice.
        uint64_t whole = size == UINT64_MAX ? uint64_t{units} * unit : size;
        // Tested before the reserve, so that a damaged size cannot ask for more memory than the
        // file could fill.
        if (whole > (mini ? miniStream_.size() : file_.size())) return Fail(Message(what, " is larger than the file"));
        out.clear();
        out.reserve(static_cast<size_t>(whole));
        std::vector<bool> seen(units, false);
        uint32_t id = start;
        // A sized read stops as soon as it has its bytes and ignores later links. Size zero never
        // enters the loop, so an empty stream succeeds whatever its start is. A whole-chain read
        // ends only at the end mark.
        while (out.size() < whole || size == UINT64_MAX) {
            if (id == kEndOfChain) {
                if (size == UINT64_MAX) break;
                return Fail(Message(what, " chain ends before its size"));
            }
            // The id indexes seen, the sector data and the link table; the table may be shorter
            // than the number of units, so both limits are needed.
            if (id > kMaxRegularSector || id >= units || id >= table.size())
                return Fail(Message(what, " chain points past the end of the file"));
            if (seen[id]) return Fail(Message(what, " chain loops"));
            seen[id] = true;
            std::span<const uint8_t> bytes;
            if (mini) {
                bytes = std::span<const uint8_t>(miniStream_).subspan(size_t{id} * kMiniSectorSize, kMiniSectorSize);
            } else if (!Sector(id, bytes)) {
                return false;
            }
            // The last unit is usually used in part: 5000 bytes take nine full 512-byte sectors
            // and 392 bytes of the tenth.
            size_t take = std::min<uint64_t>(bytes.size(), whole - out.size());
            // A cut-off sector is accepted only where it still completes the requested size;
            // otherwise later bytes would move up and the stream would be silently wrong.
            if (take < unit && out.size() + take < whole) return Fail(Message(what, " runs past the end of the file"));
            out.insert(out.end(), bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(take));
            id = table[id];
        }
        return true;
    }

    bool ReadStream(const DirEntry& e, std::vector<uint8_t>& out) {
        // The size alone decides where a stream lives, and its start is a regular or a mini sector
        // number accordingly. Mixing the two would read unrelated data.
        if (e.size >= kMiniStreamCutoff) return ReadChain(e.start, false, e.size, out, "stream");
        if (!miniLoaded_) {
            miniLoaded_ = true;
            std::vector<uint8_t> fatBytes;
            // The mini stream is itself an ordinary chain, described by the root entry. It must be
            // loaded before any mini chain is followed: mini sector 3, for instance, is bytes 192
            // to 255 of it.
            if (!ReadChain(entries_[0].start, false, entries_[0].size, miniStream_, "mini stream")) return false;
            if (firstMiniFat_ != kEndOfChain && !ReadChain(firstMiniFat_, false, UINT64_MAX, fatBytes, "mini FAT")) return false;
            ByteReader f(fatBytes.data(), fatBytes.size());
            miniFat_.reserve(fatBytes.size() / 4);
            while (f.Remaining() >= 4) miniFat_.push_back(f.U32());
        }
        return ReadChain(e.start, true, e.size, out, "stream");
    }

    static std::string Message(const char* what, const char* rest) { return std::string(what) + rest; }
    bool Fail(const std::string& message) {
        error_ = message;
        return false;
    }

    std::span<const uint8_t> file_;
    std::string& error_;
    size_t sectorSize_ = 512;
    size_t sectorCount_ = 0;
    uint32_t firstMiniFat_ = kEndOfChain;
    std::vector<uint32_t> fat_;
    std::vector<uint32_t> miniFat_;
    std::vector<uint8_t> miniStream_;
    bool miniLoaded_ = false;
    std::vector<DirEntry> entries_;
};

// Writes exactly 128 bytes, so four calls fill a directory sector. Names are cut to 31 characters
// to leave room for the terminator, which the length counts: 10 characters give 22. An unused
// entry has length 0.
void WriteDirEntry(ByteWriter& w, const std::u16string& name, uint8_t type, uint32_t child, uint32_t start, uint32_t size) {
    size_t chars = std::min<size_t>(name.size(), 31);
    for (size_t i = 0; i < 32; ++i) w.U16(i < chars ? name[i] : 0);
    w.U16(chars == 0 && type == 0 ? 0 : static_cast<uint16_t>((chars + 1) * 2));
    w.U8(type);
    w.U8(1);  // black
    // No siblings to the left or right: the only stream is the root's single child.
    w.U32(kNoStream);
    w.U32(kNoStream);
    w.U32(child);
    w.Zeros(16 + 4 + 8 + 8);
    w.U32(start);
    w.U64(size);
}

size_t CeilDiv(size_t a, size_t b) { return (a + b - 1) / b; }

}  // namespace

bool ReadCompoundStream(std::span<const uint8_t> file, std::span<const std::u16string> names,
                        std::vector<uint8_t>& out, std::string& error) {
    Container c(file, error);
    return c.Parse() && c.Find(names, out);
}

std::vector<uint8_t> WriteCompoundFile(const std::u16string& streamName, std::span<const uint8_t> stream) {
    constexpr size_t kSector = 512;
    constexpr size_t kIdsPerSector = kSector / 4;
    const bool mini = stream.size() < kMiniStreamCutoff;
    const size_t miniSectors = mini ? CeilDiv(stream.size(), kMiniSectorSize) : 0;
    const size_t miniFatSectors = CeilDiv(miniSectors, kIdsPerSector);
    const size_t dataSectors = mini ? CeilDiv(miniSectors * kMiniSectorSize, kSector) : CeilDiv(stream.size(), kSector);
    const size_t dirSectors = 1;

    // The FAT must also map its own sectors and the DIFAT's.
    size_t fatSectors = 1, difatSectors = 0;
    // Adding FAT or DIFAT sectors raises the total they must map, so the counts grow until they
    // cover themselves. A stream of 65024 bytes fills 127 sectors; with one FAT and one directory
    // sector that is 129, more than the 128 one FAT sector maps. The second pass has 2 FAT sectors
    // and 130 in total, which fits.
    for (;;) {
        size_t total = fatSectors + difatSectors + dirSectors + miniFatSectors + dataSectors;
        size_t needFat = CeilDiv(total, kIdsPerSector);
        size_t needDifat = needFat > kHeaderDifatCount ? CeilDiv(needFat - kHeaderDifatCount, kIdsPerSector - 1) : 0;
        if (needFat <= fatSectors && needDifat <= difatSectors) break;
        fatSectors = std::max(fatSectors, needFat);
        difatSectors = std::max(difatSectors, needDifat);
    }
    // Sectors are numbered in the order they are written: FAT from 0, then DIFAT, directory, mini
    // FAT and data. A stream of 100 bytes gets its FAT in sector 0, directory in 1, mini FAT in 2
    // and data in 3. Changing this order means changing the writes below as well.
    const uint32_t firstDifat = static_cast<uint32_t>(fatSectors);
    const uint32_t dirStart = firstDifat + static_cast<uint32_t>(difatSectors);
    const uint32_t miniFatStart = dirStart + dirSectors;
    const uint32_t dataStart = miniFatStart + static_cast<uint32_t>(miniFatSectors);
    const size_t totalSectors = dataStart + dataSectors;

    std::vector<uint32_t> fat(fatSectors * kIdsPerSector, kFreeSector);
    for (size_t i = 0; i < fatSectors; ++i) fat[i] = kFatSector;
    for (size_t i = 0; i < difatSectors; ++i) fat[firstDifat + i] = kDifatSector;
    auto chain = [&fat](uint32_t start, size_t count) {
        // Three sectors from 3 give 3 to 4, 4 to 5 and 5 to the end mark. A count of zero writes
        // nothing.
        for (size_t i = 0; i < count; ++i) fat[start + i] = i + 1 < count ? static_cast<uint32_t>(start + i + 1) : kEndOfChain;
    };
    chain(dirStart, dirSectors);
    chain(miniFatStart, miniFatSectors);
    chain(dataStart, dataSectors);

    ByteWriter w;
    w.Raw(kSignature, sizeof kSignature);
    w.Zeros(16);
    w.U16(0x003E);
    w.U16(3);
    w.U16(0xFFFE);
    w.U16(9);
    w.U16(6);
    w.Zeros(6);
    w.U32(0);
    w.U32(static_cast<uint32_t>(fatSectors));
    w.U32(dirStart);
    w.U32(0);
    w.U32(kMiniStreamCutoff);
    w.U32(miniFatSectors ? miniFatStart : kEndOfChain);
    w.U32(static_cast<uint32_t>(miniFatSectors));
    w.U32(difatSectors ? firstDifat : kEndOfChain);
    w.U32(static_cast<uint32_t>(difatSectors));
    // FAT sectors start at number 0, so each one's id equals its index. These 109 ids follow 76
    // bytes of fields and bring the header to exactly 512.
    for (size_t i = 0; i < kHeaderDifatCount; ++i) w.U32(i < fatSectors ? static_cast<uint32_t>(i) : kFreeSector);
    w.Bytes().reserve((totalSectors + 1) * kSector);

    for (uint32_t id : fat) w.U32(id);
    // DIFAT sectors: 127 FAT sector ids each, then the next DIFAT sector.
    size_t listed = kHeaderDifatCount;
    for (size_t d = 0; d < difatSectors; ++d) {
        for (size_t i = 0; i < kIdsPerSector - 1; ++i, ++listed)
            w.U32(listed < fatSectors ? static_cast<uint32_t>(listed) : kFreeSector);
        w.U32(d + 1 < difatSectors ? static_cast<uint32_t>(firstDifat + d + 1) : kEndOfChain);
    }

    // In the mini stream the only stream begins at mini sector 0, while the root entry carries the
    // regular sector where that data lies. An empty stream has no sectors, so both starts are the
    // end mark.
    const uint32_t streamStart = stream.empty() ? kEndOfChain : mini ? 0 : dataStart;
    const uint32_t rootStart = mini && miniSectors ? dataStart : kEndOfChain;
    // Child 1 is the stream's entry, written next. The root's size counts whole mini sectors, so
    // 100 bytes of stream are recorded here as 128.
    WriteDirEntry(w, u"Root Entry", kTypeRoot, 1, rootStart, static_cast<uint32_t>(miniSectors * kMiniSectorSize));
    WriteDirEntry(w, streamName, kTypeStream, kNoStream, streamStart, static_cast<uint32_t>(stream.size()));
    // Two unused entries fill the directory sector; without them everything after it would be off
    // its sector boundary.
    for (int i = 0; i < 2; ++i) WriteDirEntry(w, u"", 0, kNoStream, 0, 0);

    for (size_t i = 0; i < miniFatSectors * kIdsPerSector; ++i)
        w.U32(i < miniSectors ? (i + 1 < miniSectors ? static_cast<uint32_t>(i + 1) : kEndOfChain) : kFreeSector);

    w.Raw(stream.data(), stream.size());
    // Pads the data to a full sector, mini sector remainder included. For 100 bytes of stream,
    // 2148 bytes are written so far and 412 zeros bring the file to 2560, the header and four
    // sectors.
    w.Zeros((totalSectors + 1) * kSector - w.Size());
    return std::move(w.Bytes());
}

}  // namespace tal::sheet
