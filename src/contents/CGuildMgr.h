#pragma once
// The guild manager. Least seam for the emblem reader and the actors: the
// emblem size and the names of emblem files that failed to read, kept by the
// resource layer where the reader finds them, and the emblem versions known
// per guild; the guild subsystem fills this file in place.
#include <cstdint>
#include <map>
#include <string>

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

private:
    CGuildMgr() = default;
    std::map<int32_t, int32_t> emblemVersions_;
};
