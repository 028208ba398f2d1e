/*
 * Opens an archive by checking its header, reading one of two table layouts into entries_ and
 * sorting them by name. Lookups then search that order, and ReadEntry fetches an entry's bytes,
 * descrambles them into the shared workBuffer_ if flagged, and unpacks or copies them to the
 * caller. Open and ReadEntry hold lock_, because they share the buffer, the file and the error
 * text. Open has to succeed before an entry can be read.
 */
#include "resource/CVPak.h"

#include "foundation/ByteReader.h"
#include "foundation/CSyncObject.h"
#include "foundation/Log.h"

#include "resource/ZlibUnpack.h"

#include <algorithm>
#include <cstring>

namespace tal::vpak {

// Digits are produced lowest first and repeated to fill the last four bytes. Record 123 gives
// "TvNm3213", record 0 gives "TvNm0000", and of 12345 only the low four digits count: "TvNm5432".
void MakeV1NameKey(uint32_t recordNumber, uint8_t key[8]) {
    const char fixed[] = "TvNm";
    char digits[16];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + recordNumber % 10);
        recordNumber /= 10;
    } while (recordNumber && n < 16);
    for (int i = 0; i < 8; ++i) key[i] = static_cast<uint8_t>(i < 4 ? fixed[i] : digits[(i - 4) % n]);
}

// The suffix test folds ASCII capitals in the name only, so the extensions passed in must be lower
// case. Four extensions get the leading-blocks flag, every other name the whole-entry flag.
uint8_t V1FlagsForName(const std::string& name) {
    auto endsWith = [&](const char* ext) {
        size_t len = std::strlen(ext);
        if (name.size() < len) return false;
        for (size_t i = 0; i < len; ++i) {
            char c = name[name.size() - len + i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != ext[i]) return false;
        }
        return true;
    };
    if (endsWith(".gnd") || endsWith(".gat") || endsWith(".act") || endsWith(".str")) return kFlagLeadingScrambled;
    return kFlagScrambled;
}

}  // namespace tal::vpak

namespace vpak = tal::vpak;

namespace {

// Largest unpacked table accepted; a real table of a million names stays far below.
constexpr uint32_t kMaxTableSize = 256u << 20;

}  // namespace

// Returns the object to its unopened state, so a half-read table is never searched and ReadEntry
// answers "archive not open". It takes no lock itself, as it runs inside Open, which holds it. The
// constant false lets callers fail in one statement.
bool CVPak::Invalid(const std::string& why) {
    version_ = entryCount_ = tableOffset_ = tableSize_ = 0;
    entries_.clear();
    workBuffer_.clear();
    workBuffer_.shrink_to_fit();
    file_ = nullptr;
    lastError_ = why;
    return false;
}

std::string CVPak::LastError() const {
    CSyncObject sync(&lock_);
    return lastError_;
}

bool CVPak::Open(CMemFile* file) {
    CSyncObject sync(&lock_);
    if (!file) return Invalid("no file");
    file_ = file;
    lastError_.clear();
    const uint8_t* header = file->GetData(0, vpak::kHeaderSize);
    if (!header) return Invalid("file too short for the archive header");
    // Compares 16 bytes: the 15 characters and the terminating zero.
    if (std::memcmp(header, vpak::kMagic, sizeof vpak::kMagic) != 0) return Invalid("not an archive (wrong magic)");
    tal::ByteReader r(header, vpak::kHeaderSize);
    // Four 32-bit values from byte 30 end exactly at the 46-byte header size.
    r.Seek(30);
    uint32_t table = r.U32();
    uint32_t countBase = r.U32();
    uint32_t countTotal = r.U32();
    version_ = r.U32();
    // Tested before subtracting because the values are unsigned and would wrap. A base of 5 and a
    // total of 112 give 100 entries.
    if (countTotal < countBase || countTotal - countBase < 7) return Invalid("entry count below zero");
    entryCount_ = countTotal - countBase - 7;
    // The stored offset counts from the end of the header. The sum is made in 64 bits so that a
    // huge offset cannot wrap past the check.
    if (static_cast<uint64_t>(table) + vpak::kHeaderSize > file->GetSize()) return Invalid("table offset beyond the end of the file");
    tableOffset_ = table + static_cast<uint32_t>(vpak::kHeaderSize);
    bool ok = false;
    // The second-lowest byte picks the table layout; the lowest byte is the minor version.
    switch (version_ & 0xFF00) {
        case 0x100: ok = ReadTableV1(); break;
        case 0x200: ok = ReadTableV2(); break;
        default: return Invalid("unsupported archive version");
    }
    if (!ok) return false;
    FinishTable();
    return true;
}

bool CVPak::ReadTableV2() {
    const uint8_t* head = file_->GetData(tableOffset_, 8);
    if (!head) return Invalid("table header beyond the end of the file");
    tal::ByteReader hr(head, 8);
    uint32_t packed = hr.U32();
    uint32_t unpacked = hr.U32();
    // Bounds the allocation below before anything of that size is requested.
    if (unpacked > kMaxTableSize) return Invalid("table size absurd");
    // Every record holds at least a zero byte and 17 bytes of fields.
    if (static_cast<uint64_t>(entryCount_) * 18 > unpacked) return Invalid("table holds fewer records than the count");
    tableSize_ = packed + 8;
    const uint8_t* src = file_->GetData(tableOffset_ + 8, packed);
    if (!src) return Invalid("table beyond the end of the file");
    std::vector<uint8_t> records(static_cast<size_t>(unpacked) + 8);
    size_t outLen = 0;
    if (!tal::UnpackZlib(src, packed, records.data(), records.size(), &outLen)) return Invalid("table does not unpack");

    entries_.assign(entryCount_, VPakEntry{});
    // Reading is limited to the bytes zlib really produced, not to the size the table declares.
    tal::ByteReader r(records.data(), outLen);
    for (VPakEntry& e : entries_) {
        std::string name = r.ZString(HashedName::kTextSize);
        e.compressedSize = r.U32();
        e.alignedSize = r.U32();
        e.realSize = r.U32();
        e.flags = r.U8();
        e.offset = r.U32();
        if (!r.Ok()) return Invalid("table holds fewer records than the count, or a name of 252 bytes or more");
        e.name.Set(name);
    }
    return true;
}

bool CVPak::ReadTableV1() {
    // The switch in Open looks at one byte only, so this also refuses values with higher bits set.
    if (version_ > 0x103) return Invalid("unsupported archive version");
    uint32_t fileSize = file_->GetSize();
    // This table has no size field and runs to the end of the file. Open has already checked the
    // offset, so the subtraction cannot go below zero.
    tableSize_ = fileSize - tableOffset_;
    const uint8_t* table = file_->GetData(tableOffset_, tableSize_);
    if (!table) return Invalid("table beyond the end of the file");
    // A record with an empty name takes 21 bytes: five 32-bit values and one flag byte.
    if (static_cast<uint64_t>(entryCount_) * 21 > tableSize_) return Invalid("table holds fewer records than the count");
    entries_.assign(entryCount_, VPakEntry{});
    tal::ByteReader r(table, tableSize_);
    EntryCipher cipher;
    uint32_t number = 0;
    for (VPakEntry& e : entries_) {
        uint32_t n = r.U32();
        const uint8_t* field = r.Take(n);
        uint32_t f1 = r.U32();
        uint32_t f2 = r.U32();
        e.realSize = r.U32();
        uint8_t stored = r.U8();
        e.offset = r.U32();
        // Has to come before field is used, since n is an unchecked length from the file.
        if (!r.Ok() || n > HashedName::kTextSize) return Invalid("table holds fewer records than the count, or a name of 252 bytes or more");
        std::vector<uint8_t> name(field, field + n);
        if (version_ >= 0x101) {
            uint8_t key[8];
            vpak::MakeV1NameKey(number, key);
            cipher.SetKey(key);
            // Whole blocks only: of a 20-byte name, the first 16 bytes are transformed and the
            // last 4 stay as stored.
            for (size_t b = 0; b + 8 <= name.size(); b += 8) cipher.TransformBlock(&name[b], &name[b]);
        }
        // Swaps the two halves of each byte, after the cipher step: 0x14 becomes 0x41, 'A'.
        for (uint8_t& c : name) c = static_cast<uint8_t>((c >> 4) | (c << 4));
        // The name ends at its first zero byte; padding behind it is dropped.
        std::string text(name.begin(), std::find(name.begin(), name.end(), uint8_t{0}));
        if (text.size() >= HashedName::kTextSize) return Invalid("a name of 252 bytes or more");
        // XOR with the same values undoes the stored combination. The compressed size is also
        // mixed with realSize, which must therefore be read first.
        e.compressedSize = f1 ^ e.realSize ^ vpak::kV1CompressedMask;
        e.alignedSize = f2 ^ vpak::kV1AlignedMask;
        e.flags = static_cast<uint8_t>(stored | vpak::V1FlagsForName(text));
        e.name.Set(text);
        // Counts records in file order, from 0. The name key depends on it, so names have to be
        // decoded before FinishTable sorts the entries.
        ++number;
    }
    return true;
}

void CVPak::FinishTable() {
    // FindEntry's binary search relies on this same Less order.
    std::sort(entries_.begin(), entries_.end(), [](const VPakEntry& a, const VPakEntry& b) { return a.name.Less(b.name); });
    // Entries whose bytes lie outside the file fail when read; they must not
    // size the shared buffer.
    uint32_t largest = 0;
    const uint64_t fileSize = file_->GetSize();
    for (const VPakEntry& e : entries_) {
        if (static_cast<uint64_t>(e.offset) + vpak::kHeaderSize + e.alignedSize <= fileSize) largest = std::max(largest, e.alignedSize);
    }
    // Sized once for the largest entry, so that reads need no allocation for descrambling.
    workBuffer_.assign(largest, 0);
}

bool CVPak::FindEntry(const HashedName& key, VPakEntry* outEntry) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const VPakEntry& e, const HashedName& k) { return e.name.Less(k); });
    // lower_bound yields the first entry not less than the key, which may be a different name or
    // the end. outEntry may be null to test for presence alone.
    if (it == entries_.end() || it->name.NotEqual(key)) return false;
    if (outEntry) *outEntry = *it;
    return true;
}

bool CVPak::ReadEntry(const VPakEntry& entry, uint8_t* destination) {
    CSyncObject sync(&lock_);
    auto fail = [&](const char* why) {
        lastError_ = std::string("entry ") + entry.name.text + " is damaged: " + why;
        tal::LogLine("Archive " + lastError_);
        return false;
    };
    if (!file_) return fail("archive not open");
    // Keeps the 32-bit addition in the next statement from wrapping round to the start of the
    // file.
    if (static_cast<uint64_t>(entry.offset) + vpak::kHeaderSize > 0xFFFFFFFFull) return fail("data beyond the end of the archive");
    const uint8_t* fetched = file_->GetData(entry.offset + static_cast<uint32_t>(vpak::kHeaderSize), entry.alignedSize);
    if (!fetched) return fail("data beyond the end of the archive");

    uint8_t key[8];
    // The key comes from the stored name, so an entry can be decoded only with its name intact.
    MakeEntryKey(entry.name.text, key);
    EntryCipher cipher;
    cipher.SetKey(key);

    const uint8_t* source = fetched;
    uint32_t sourceLength = entry.compressedSize;
    size_t decoded = 0;
    if (entry.flags & (vpak::kFlagScrambled | vpak::kFlagLeadingScrambled)) {
        if (entry.alignedSize % 8 != 0) return fail("scrambled size is not a multiple of 8");
        // The caller may pass any record, while the buffer fits just the entries accepted by
        // FinishTable.
        if (entry.alignedSize > workBuffer_.size()) return fail("data beyond the end of the archive");
        // The whole-entry flag wins if both are set. Its block pattern depends on the digits of
        // the compressed size, not the aligned one: 12345 has five digits, which gives a cycle of
        // 14.
        if (entry.flags & vpak::kFlagScrambled)
            cipher.DecodeBlocks(fetched, entry.alignedSize, workBuffer_.data(), &decoded,
                                EntryCipher::DecimalDigits(entry.compressedSize));
        else
            cipher.DecodeLeadingBlocks(fetched, entry.alignedSize, workBuffer_.data(), &decoded);
        source = workBuffer_.data();
        sourceLength = entry.alignedSize;
    } else if (entry.compressedSize > entry.alignedSize && (entry.flags & vpak::kFlagZlib)) {
        return fail("compressed size larger than the stored size");
    }

    if (entry.flags & vpak::kFlagZlib) {
        // A scrambled stream is padded to 8 bytes, so trailing bytes are normal there.
        if (!tal::UnpackZlib(source, sourceLength, destination, entry.realSize))
            return fail("zlib stream does not unpack to the real size");
    } else {
        // An unpacked entry is copied straight, so its real size must fit within the bytes
        // fetched.
        if (entry.realSize > entry.alignedSize) return fail("real size larger than the stored size");
        std::memcpy(destination, source, entry.realSize);
    }
    lastError_.clear();
    return true;
}
