/*
 * Builds a resource archive in memory and writes it to disk. BuildDvx reserves the header, appends
 * the entry streams, compressed and scrambled as their flags ask, then the table that describes
 * them, and fills in the header last, when the table's offset is known. Sizes and offsets found
 * while writing the streams are kept in a list parallel to the entries, and the table loops read
 * both by the same index. WriteDvx opens the output file after the bytes are complete.
 */
#include "DvxWriter.h"

#include "foundation/ByteWriter.h"
#include "resource/CVPak.h"
#include "resource/EntryCipher.h"
#include "resource/HashedName.h"

#include <zlib.h>

#include <fstream>

namespace tal::tools {
namespace {

// compressed is the stream's size before padding, aligned its size as written, real the size of
// the original data. offset counts from the end of the header.
struct Stored {
    uint32_t compressed, aligned, real, offset;
    uint8_t flags;
};

std::vector<uint8_t> Compress(const std::vector<uint8_t>& data) {
    // compress2 reads len as the buffer's capacity and replaces it with the size written, hence
    // the resize below.
    uLongf len = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> out(len);
    compress2(out.data(), &len, data.data(), static_cast<uLong>(data.size()), Z_BEST_SPEED);
    out.resize(len);
    return out;
}

}  // namespace

std::vector<uint8_t> BuildDvx(const std::vector<DvxEntry>& entries, uint32_t version) {
    // The low byte does not matter here: 0x100 to 0x1FF take the transformed table, other versions
    // the packed one.
    const bool v1 = (version & 0xFF00) == 0x100;
    ByteWriter w;
    w.Raw(vpak::kMagic, sizeof vpak::kMagic);
    w.Zeros(vpak::kHeaderSize - sizeof vpak::kMagic);

    std::vector<Stored> stored;
    for (const DvxEntry& e : entries) {
        uint8_t flags = e.flags;
        if (v1) flags = static_cast<uint8_t>(flags | vpak::V1FlagsForName(e.name));
        std::vector<uint8_t> stream = (flags & vpak::kFlagZlib) ? Compress(e.data) : e.data;
        // The offset must be taken before this entry's bytes are appended. Aligned starts equal to
        // compressed and changes below if the stream is padded.
        Stored s{static_cast<uint32_t>(stream.size()), static_cast<uint32_t>(stream.size()),
                 static_cast<uint32_t>(e.data.size()), static_cast<uint32_t>(w.Size() - vpak::kHeaderSize), flags};
        if (flags & (vpak::kFlagScrambled | vpak::kFlagLeadingScrambled)) {
            // The block cipher works on eight bytes at a time, so the stream is zero-padded to the
            // next multiple of 8: 13 bytes become 16. s.compressed keeps 13.
            stream.resize((stream.size() + 7) / 8 * 8, 0);
            s.aligned = static_cast<uint32_t>(stream.size());
            // The key comes from the text HashedName holds, not from e.name directly.
            HashedName lowered(e.name);
            uint8_t key[8];
            MakeEntryKey(lowered.text, key);
            EntryCipher cipher;
            cipher.SetKey(key);
            std::vector<uint8_t> scrambled(stream.size());
            // With both scrambling flags set, whole-entry scrambling wins. Its digit count is
            // taken from the unpadded size.
            if (flags & vpak::kFlagScrambled)
                cipher.EncodeBlocks(stream.data(), stream.size(), scrambled.data(), EntryCipher::DecimalDigits(s.compressed));
            else
                cipher.EncodeLeadingBlocks(stream.data(), stream.size(), scrambled.data());
            stream.swap(scrambled);
        }
        w.Raw(stream.data(), stream.size());
        stored.push_back(s);
    }

    const uint32_t tableOffset = static_cast<uint32_t>(w.Size() - vpak::kHeaderSize);
    if (v1) {
        EntryCipher cipher;
        for (size_t i = 0; i < entries.size(); ++i) {
            std::vector<uint8_t> name(entries[i].name.begin(), entries[i].name.end());
            name.push_back(0);
            // Swaps the two halves of each byte, so a backslash, 0x5C, is stored as 0xC5. The
            // terminator stays 0.
            for (uint8_t& c : name) c = static_cast<uint8_t>((c >> 4) | (c << 4));
            if (version >= 0x101) {
                uint8_t key[8];
                // The key depends on the entry's position, so a record cannot be moved in the
                // table without transforming its name again.
                vpak::MakeV1NameKey(static_cast<uint32_t>(i), key);
                cipher.SetKey(key);
                // Whole blocks alone are transformed: of 13 bytes the first 8 are, and the last 5
                // keep just the swapped halves.
                for (size_t b = 0; b + 8 <= name.size(); b += 8) cipher.TransformBlock(&name[b], &name[b]);
            }
            const Stored& s = stored[i];
            w.U32(static_cast<uint32_t>(name.size()));
            w.Raw(name.data(), name.size());
            // real follows unmasked in the same record, so XOR with it and the mask gives
            // compressed back.
            w.U32(s.compressed ^ s.real ^ vpak::kV1CompressedMask);
            w.U32(s.aligned ^ vpak::kV1AlignedMask);
            w.U32(s.real);
            // The flags as given are stored, not s.flags, so bits that come from the name rule
            // alone do not show in the table.
            w.U8(entries[i].flags);
            w.U32(s.offset);
        }
    } else {
        ByteWriter records;
        for (size_t i = 0; i < entries.size(); ++i) {
            const Stored& s = stored[i];
            records.ZString(entries[i].name);
            records.U32(s.compressed);
            records.U32(s.aligned);
            records.U32(s.real);
            records.U8(s.flags);
            records.U32(s.offset);
        }
        // Both table sizes go ahead of the packed bytes, packed size first.
        std::vector<uint8_t> packed = Compress(records.Bytes());
        w.U32(static_cast<uint32_t>(packed.size()));
        w.U32(static_cast<uint32_t>(records.Size()));
        w.Raw(packed.data(), packed.size());
    }

    // The count is stored as total - base - 7, with a base of our choosing.
    const uint32_t countBase = 0x11;
    w.PatchU32(30, tableOffset);
    w.PatchU32(34, countBase);
    // With 3 entries this stores 3 + 17 + 7 = 27.
    w.PatchU32(38, static_cast<uint32_t>(entries.size()) + countBase + 7);
    w.PatchU32(42, version);
    return std::move(w.Bytes());
}

bool WriteDvx(const std::string& diskPath, const std::vector<DvxEntry>& entries, uint32_t version, std::string& error) {
    std::vector<uint8_t> bytes = BuildDvx(entries, version);
    std::ofstream out(diskPath, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot create " + diskPath;
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out errors that buffering would hide until the stream closes. A failed
    // write also ends up here, as the stream stays in its failed state.
    if (!out.flush()) {
        error = "cannot write " + diskPath;
        return false;
    }
    return true;
}

}  // namespace tal::tools
