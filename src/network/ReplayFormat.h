#pragma once
// Layout of a replay file (.trf): a 100-byte text header, a 12-byte header
// block, a 25-entry chunk directory, the chunk bodies and then the records.
// Replay files are passed between players, so every size, offset and length
// read from one is bounded by the file before it is used.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tal {

namespace replay {
constexpr int kFormatVersion = 5;
constexpr size_t kTextHeaderSize = 100;
constexpr size_t kHeaderBlockOffset = 100;
constexpr size_t kDirectoryOffset = 112;
constexpr int kDirectoryEntries = 25;
constexpr size_t kDirectoryEntrySize = 10;
constexpr size_t kDirectorySize = kDirectoryEntries * kDirectoryEntrySize;
constexpr size_t kFirstChunkOffset = kDirectoryOffset + kDirectorySize;  // 362
constexpr size_t kRecordHeaderSize = 10;
constexpr size_t kInfoChunkSize = 254;
constexpr size_t kOptionByteCount = 30;
constexpr size_t kCharNameSize = 64;
constexpr size_t kMapNameSize = 16;

constexpr uint32_t kFinalSignature = 0x54414C05u;     // "\x05LAT"
constexpr uint32_t kProgressSignature = 0x53404B05u;  // "\x05K@S"
constexpr uint16_t kLastEntryId = 111;                // entry 24 of every stored directory

constexpr int kRecordsChunk = 1;
constexpr int kInfoChunk = 2;

// Tags of the information chunk.
constexpr uint16_t kTagBegin = 950;
constexpr uint16_t kTagEnd = 951;
constexpr uint16_t kTagSignature = 960;
constexpr uint16_t kTagServiceType = 961;
constexpr uint16_t kTagServerType = 962;
constexpr uint16_t kTagSex = 963;
constexpr uint16_t kTagCharName = 964;
constexpr uint16_t kTagMap = 965;
constexpr uint16_t kTagMapId = 966;
constexpr uint16_t kTagCellX = 967;
constexpr uint16_t kTagCellY = 968;
constexpr uint16_t kTagDirection = 969;
constexpr uint16_t kTagPlayTime = 970;
constexpr uint16_t kTagRecordCount = 971;
constexpr uint16_t kTagEndOffset = 972;
constexpr uint16_t kTagOptions = 973;
}  // namespace replay

// The header block and the information chunk, kept together.
struct ReplayHeader {
    uint32_t signature = replay::kFinalSignature;
    uint32_t dateWord = 0;  // year | month << 16 | day << 24
    uint32_t timeWord = 0;  // hour << 8 | minute << 16 | second << 24
    int32_t serviceType = 0;
    int32_t serverType = 0;
    int32_t sex = 0;
    std::array<uint8_t, replay::kCharNameSize> charName{};
    std::array<uint8_t, replay::kMapNameSize> mapName{};
    int32_t mapValue = 0;  // the game state's value beside the map name
    int32_t mapId = 0;
    int32_t cellX = 0;
    int32_t cellY = 0;
    int32_t direction = 0;
    uint32_t playTime = 0;  // ms
    uint32_t recordCount = 0;
    uint32_t endOffset = 0;  // just past the last record
    std::array<uint8_t, replay::kOptionByteCount> options{};
    uint32_t signatureCopy = replay::kFinalSignature;

    std::string CharNameText() const;
    std::string MapNameText() const;
};

struct ReplayChunkEntry {
    uint16_t id = 0;
    uint32_t size = 0;
    uint32_t offset = 0;
};
using ReplayDirectory = std::array<ReplayChunkEntry, replay::kDirectoryEntries>;

struct ReplayRecordHeader {
    uint32_t frame = 0;  // frames since recording began
    uint32_t time = 0;   // ms since recording began
    uint16_t length = 0;
};

uint32_t MakeReplayDateWord(int year, int month, int day);
uint32_t MakeReplayTimeWord(int hour, int minute, int second);

// Bytes 0-99.
std::vector<uint8_t> BuildReplayTextHeader();
// Bytes 100-111.
std::vector<uint8_t> BuildReplayHeaderBlock(const ReplayHeader& header);
// Bytes 112-361.
std::vector<uint8_t> BuildReplayDirectory(const ReplayDirectory& directory);
// The 254-byte information chunk, not scrambled.
std::vector<uint8_t> BuildReplayInfo(const ReplayHeader& header);
// Takes the tagged values of an unscrambled information chunk into the
// header; a value longer than its field is cut to the field. False when the
// chunk does not begin with the start tag or an element runs past its end.
bool ParseReplayInfo(const uint8_t* bytes, size_t size, ReplayHeader& header);

// Directory index of a chunk id: entry id first, then every entry in order;
// -1 for ids outside 1-24 and ids without an entry.
int FindReplayChunk(const ReplayDirectory& directory, int id);

// A file read whole, with what its header says.
struct ReplayImage {
    std::vector<uint8_t> bytes;
    ReplayHeader header;
    ReplayDirectory directory{};

    // Reads the header block, the directory and the information chunk. When
    // the information chunk's signature differs from the header block's (a
    // recording never closed), the play time becomes the last record's time.
    // False with a message for a file that is not a readable replay.
    bool ReadHeader(std::string& error);
    // The chunk's bytes unscrambled; empty when there is none or it does not
    // lie inside the file.
    std::vector<uint8_t> ReadChunk(int id) const;
    // The record header at an offset; false when it does not fit in the file.
    bool RecordAt(size_t offset, ReplayRecordHeader& out) const;
};

}  // namespace tal
