#pragma once
// The guild manager. Least seam for the emblem reader, the actors and the
// emblem notices: the emblem size and the names of emblem files that failed
// to read, kept by the resource layer where the reader finds them, the
// emblem versions known per guild and the emblem received in chunks; the
// guild subsystem fills this file in place.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "resource/EmblemRecords.h"

class CGuildMgr {
public:
    static CGuildMgr& GetInstance() {
        static CGuildMgr instance;
        return instance;
    }
    CGuildMgr(const CGuildMgr&) = delete;
    CGuildMgr& operator=(const CGuildMgr&) = delete;

    // Whether the file-name part of name (after its last '\') is marked bad.
    bool IsBadEmblem(const std::string& name) const { return tal::EmblemRecords::Get().IsBad(name); }
    void MarkBadEmblem(const std::string& name) { tal::EmblemRecords::Get().MarkBad(name); }

    // Bytes of one emblem as the server sends it.
    int32_t& emblemSize = tal::EmblemRecords::Get().emblemSize;

    // The emblem version known for a guild (inserted or overwritten); 0 when
    // none is known.
    void SetEmblemVersion(int32_t guildId, int32_t version) { emblemVersions_[guildId] = version; }
    int32_t GetEmblemVersion(int32_t guildId) const {
        auto it = emblemVersions_.find(guildId);
        return it == emblemVersions_.end() ? 0 : it->second;
    }

    // The emblem cache keeps no larger file; an emblem that outgrows it is
    // dropped whole.
    static constexpr size_t kMaxEmblemChunkBytes = 0xFFFF;
    // The emblem arriving in chunks: a start forgets any earlier one; a data
    // chunk of the same guild and version is appended; false for a chunk of
    // another emblem, or one past the cap (the emblem is then dropped).
    void StartEmblemChunks(int32_t guildId, int32_t version);
    bool AppendEmblemChunk(int32_t guildId, int32_t version, const uint8_t* data, size_t size);
    // The assembled bytes when the end names the emblem being assembled.
    bool IsAssemblingEmblem(int32_t guildId, int32_t version) const {
        return assembling_ && emblemGuildId_ == guildId && emblemVersion_ == version;
    }
    const std::vector<uint8_t>& AssembledEmblem() const { return emblemBytes_; }
    void ClearEmblemChunks();
    // Writes an emblem into the cache of the game state.
    void WriteEmblemFile(const uint8_t* data, size_t size, int32_t guildId, int32_t version);

private:
    CGuildMgr() = default;
    std::map<int32_t, int32_t> emblemVersions_;
    bool assembling_ = false;
    int32_t emblemGuildId_ = 0;
    int32_t emblemVersion_ = 0;
    std::vector<uint8_t> emblemBytes_;
};
