/*
 * Builds the leading blocks of a replay file and reads them back from a file held in memory. The
 * Build functions each return one block, which the caller places at its offset. ReadHeader takes
 * the header block, then the directory, then the information chunk; the order matters because
 * ReadChunk finds a chunk through the directory and unscrambles it with the header's date and time
 * words. Tagged values are laid over fields that already hold defaults, so a missing or short
 * value leaves the rest as it was.
 */
#include "network/ReplayFormat.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "network/ReplayScramble.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tal {

namespace {

// Stops at the first zero or at the field's end, so a name that fills its field needs no
// terminator.
std::string FieldText(const uint8_t* field, size_t size) {
    size_t len = 0;
    while (len < size && field[len] != 0) ++len;
    return std::string(reinterpret_cast<const char*>(field), len);
}

// An element is a 16-bit tag, a 32-bit value length and the value, here 10 bytes in all.
void TaggedU32(ByteWriter& w, uint16_t tag, uint32_t value) {
    w.U16(tag);
    w.U32(4);
    w.U32(value);
}

// Copies a value over the start of a byte field, never past its end; the rest
// of the field keeps what it held.
void Overlay(uint8_t* field, size_t width, const uint8_t* value, size_t length) {
    std::memcpy(field, value, std::min(width, length));
}

// Goes through a little-endian copy of the word, so that a short value replaces only the low bytes
// on any host: 0x11223344 with the single byte AA becomes 0x112233AA.
template <typename T>
void OverlayWord(T& word, const uint8_t* value, size_t length) {
    uint8_t bytes[4];
    auto u = static_cast<uint32_t>(word);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(u >> (8 * i));
    Overlay(bytes, 4, value, length);
    u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    word = static_cast<T>(u);
}

// Subtracts instead of adding, since offset plus size could overflow 32 bits. In a 1000-byte file
// an offset of 900 allows a size of up to 100.
bool ChunkInside(const ReplayChunkEntry& entry, size_t fileSize) {
    return entry.offset <= fileSize && entry.size <= fileSize - entry.offset;
}

}  // namespace

std::string ReplayHeader::CharNameText() const { return FieldText(charName.data(), charName.size()); }
std::string ReplayHeader::MapNameText() const { return FieldText(mapName.data(), mapName.size()); }

// 15 March 2024 gives 0x0F0307E8: day 0F, month 03, year 07E8.
uint32_t MakeReplayDateWord(int year, int month, int day) {
    return static_cast<uint32_t>(year & 0xFFFF) | static_cast<uint32_t>(month & 0xFF) << 16 |
           static_cast<uint32_t>(day & 0xFF) << 24;
}

// The low byte stays zero: 12:34:56 gives 0x38220C00.
uint32_t MakeReplayTimeWord(int hour, int minute, int second) {
    return static_cast<uint32_t>(hour & 0xFF) << 8 | static_cast<uint32_t>(minute & 0xFF) << 16 |
           static_cast<uint32_t>(second & 0xFF) << 24;
}

std::vector<uint8_t> BuildReplayTextHeader() {
    char title[48];
    std::snprintf(title, sizeof title, "<< Talvenor Replay File Version 0.%02d >>", replay::kFormatVersion);
    ByteWriter w;
    w.Raw(std::string(title));
    w.Raw(std::string("\r\n \xA1\xD8 Do not modify file! "));
    // Title and warning take 65 bytes, so 30 zeros bring the line break to byte 95. Longer texts
    // must stay within 95 bytes, or this count goes below zero.
    w.Zeros(95 - w.Size());
    w.Raw(std::string("\r\n"));
    w.Zeros(replay::kTextHeaderSize - w.Size());
    return w.Bytes();
}

std::vector<uint8_t> BuildReplayHeaderBlock(const ReplayHeader& header) {
    ByteWriter w;
    // ReadHeader compares this word with the copy in the information chunk to tell whether the
    // recording was closed.
    w.U32(header.signature);
    w.U32(header.dateWord);
    w.U32(header.timeWord);
    return w.Bytes();
}

std::vector<uint8_t> BuildReplayDirectory(const ReplayDirectory& directory) {
    ByteWriter w;
    for (const ReplayChunkEntry& entry : directory) {
        w.U16(entry.id);
        w.U32(entry.size);
        w.U32(entry.offset);
    }
    return w.Bytes();
}

// The size does not depend on the values: 12 bytes for the begin and end tags, 110 for eleven
// four-byte elements, 70 for the character name, 26 for the map and 36 for the options make 254.
// Adding or widening an element means changing kInfoChunkSize as well.
std::vector<uint8_t> BuildReplayInfo(const ReplayHeader& h) {
    using namespace replay;
    ByteWriter w;
    w.U16(kTagBegin);
    w.U32(0);
    TaggedU32(w, kTagServiceType, static_cast<uint32_t>(h.serviceType));
    TaggedU32(w, kTagServerType, static_cast<uint32_t>(h.serverType));
    TaggedU32(w, kTagSex, static_cast<uint32_t>(h.sex));
    w.U16(kTagCharName);
    w.U32(kCharNameSize);
    w.Raw(h.charName.data(), h.charName.size());
    w.U16(kTagMap);
    // One element carries two values, the 16 name bytes and then mapValue; ParseReplayInfo splits
    // them again.
    w.U32(kMapNameSize + 4);
    w.Raw(h.mapName.data(), h.mapName.size());
    w.I32(h.mapValue);
    TaggedU32(w, kTagMapId, static_cast<uint32_t>(h.mapId));
    TaggedU32(w, kTagCellX, static_cast<uint32_t>(h.cellX));
    TaggedU32(w, kTagCellY, static_cast<uint32_t>(h.cellY));
    TaggedU32(w, kTagDirection, static_cast<uint32_t>(h.direction));
    TaggedU32(w, kTagPlayTime, h.playTime);
    TaggedU32(w, kTagRecordCount, h.recordCount);
    TaggedU32(w, kTagEndOffset, h.endOffset);
    w.U16(kTagOptions);
    w.U32(kOptionByteCount);
    w.Raw(h.options.data(), h.options.size());
    TaggedU32(w, kTagSignature, h.signatureCopy);
    w.U16(kTagEnd);
    w.U32(0);
    return w.Bytes();
}

// Elements are applied as they are read, so the header may be partly changed when this answers
// false. When a tag comes twice, the later value is laid over the earlier one.
bool ParseReplayInfo(const uint8_t* bytes, size_t size, ReplayHeader& h) {
    using namespace replay;
    ByteReader r(bytes, size);
    while (r.Remaining() > 0) {
        uint16_t tag = r.U16();
        uint32_t length = r.U32();
        if (!r.Ok()) return false;
        // Position 6 means that the first element's header was just read, so this tests the first
        // tag alone.
        if (r.Position() == 6 && tag != kTagBegin) return false;
        // Checked before the length is used, so an end tag's length does not matter and what
        // follows it is left unread.
        if (tag == kTagEnd) break;
        const uint8_t* v = r.Take(length);
        if (!v) return false;
        switch (tag) {
        case kTagSignature: OverlayWord(h.signatureCopy, v, length); break;
        case kTagServiceType: OverlayWord(h.serviceType, v, length); break;
        case kTagServerType: OverlayWord(h.serverType, v, length); break;
        case kTagSex: OverlayWord(h.sex, v, length); break;
        case kTagCharName: Overlay(h.charName.data(), h.charName.size(), v, length); break;
        case kTagMap:
            Overlay(h.mapName.data(), h.mapName.size(), v, length);
            // Only what lies past the name reaches mapValue: a length of 18 replaces its two low
            // bytes.
            if (length > kMapNameSize) OverlayWord(h.mapValue, v + kMapNameSize, length - kMapNameSize);
            break;
        case kTagMapId: OverlayWord(h.mapId, v, length); break;
        case kTagCellX: OverlayWord(h.cellX, v, length); break;
        case kTagCellY: OverlayWord(h.cellY, v, length); break;
        case kTagDirection: OverlayWord(h.direction, v, length); break;
        case kTagPlayTime: OverlayWord(h.playTime, v, length); break;
        case kTagRecordCount: OverlayWord(h.recordCount, v, length); break;
        case kTagEndOffset: OverlayWord(h.endOffset, v, length); break;
        case kTagOptions: Overlay(h.options.data(), h.options.size(), v, length); break;
        default: break;  // unknown tags are skipped by their length
        }
    }
    // An empty chunk never enters the loop and is refused here.
    return r.Position() >= 6;
}

int FindReplayChunk(const ReplayDirectory& directory, int id) {
    // Id 0 is what an unfilled directory entry holds, so it cannot name a chunk.
    if (id < 1 || id >= replay::kDirectoryEntries) return -1;
    // ReadHeader stores each entry in the slot of its own id, so this hits for a directory it
    // read; the scan serves directories filled in another order.
    if (directory[static_cast<size_t>(id)].id == id) return id;
    for (size_t i = 0; i < directory.size(); ++i)
        if (directory[i].id == id) return static_cast<int>(i);
    return -1;
}

bool ReplayImage::ReadHeader(std::string& error) {
    using namespace replay;
    header = ReplayHeader{};
    header.options.fill(0);
    directory = ReplayDirectory{};
    ByteReader r(bytes.data(), bytes.size());
    r.Seek(kHeaderBlockOffset);
    header.signature = r.U32();
    header.dateWord = r.U32();
    header.timeWord = r.U32();
    if (!r.Ok()) {
        error = "file too short for a replay header (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    if (header.signature != kFinalSignature && header.signature != kProgressSignature) {
        error = "not a replay file (bad signature)";
        return false;
    }
    for (int i = 0; i < kDirectoryEntries; ++i) {
        ReplayChunkEntry entry;
        entry.id = r.U16();
        entry.size = r.U32();
        entry.offset = r.U32();
        if (!r.Ok()) {
            error = "chunk directory cut short";
            return false;
        }
        // The id is the index into the table, so one of 25 or more must not be stored. It ends the
        // directory, as the closing entry with id 111 does. An id that comes twice keeps its later
        // entry.
        if (entry.id >= kDirectoryEntries) break;
        directory[entry.id] = entry;
    }
    int info = FindReplayChunk(directory, kInfoChunk);
    if (info < 0 || directory[static_cast<size_t>(info)].size == 0 || directory[static_cast<size_t>(info)].offset == 0) {
        error = "no information chunk (recording interrupted before its first save?)";
        return false;
    }
    if (!ChunkInside(directory[static_cast<size_t>(info)], bytes.size())) {
        error = "information chunk lies outside the file";
        return false;
    }
    // The date and time words must be in the header by now, since ReadChunk unscrambles with them.
    std::vector<uint8_t> infoBytes = ReadChunk(kInfoChunk);
    if (!ParseReplayInfo(infoBytes.data(), infoBytes.size(), header)) {
        error = "damaged information chunk";
        return false;
    }
    if (header.signatureCopy != header.signature) {
        // Never closed: the play time is the last record's.
        int records = FindReplayChunk(directory, kRecordsChunk);
        // Without a records chunk the walk starts at the end of the file, where RecordAt fails at
        // once and the stored play time stays.
        size_t offset = records < 0 ? bytes.size() : directory[static_cast<size_t>(records)].offset;
        ReplayRecordHeader record;
        // Stops at the stored count or at the first record that does not fit, whichever comes
        // first. A record of length 20 at offset 1000 puts the next one at 1030.
        for (uint32_t n = 0; n < header.recordCount && RecordAt(offset, record); ++n) {
            header.playTime = record.time;
            offset += kRecordHeaderSize + record.length;
        }
    }
    return true;
}

std::vector<uint8_t> ReplayImage::ReadChunk(int id) const {
    int index = FindReplayChunk(directory, id);
    if (index < 0) return {};
    const ReplayChunkEntry& entry = directory[static_cast<size_t>(index)];
    // These checks must come before the copy, whose iterators rely on the chunk lying inside the
    // file.
    if (entry.size == 0 || entry.offset == 0 || !ChunkInside(entry, bytes.size())) return {};
    std::vector<uint8_t> out(bytes.begin() + entry.offset, bytes.begin() + entry.offset + entry.size);
    // Works on the copy, so the file's bytes stay scrambled and the chunk can be read again.
    ScrambleReplayBody(out.data(), out.size(), header.dateWord, header.timeWord);
    return out;
}

bool ReplayImage::RecordAt(size_t offset, ReplayRecordHeader& out) const {
    // A larger offset would wrap the subtraction below; one equal to the size leaves nothing to
    // read and fails at the end.
    if (offset > bytes.size()) return false;
    ByteReader r(bytes.data() + offset, bytes.size() - offset);
    out.frame = r.U32();
    out.time = r.U32();
    out.length = r.U16();
    // The body has to fit as well as its header, which lets ReadHeader step over it to the next
    // record. On false, out may already be overwritten.
    return r.Ok() && r.Has(out.length);
}

}  // namespace tal
