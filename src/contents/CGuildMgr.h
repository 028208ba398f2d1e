#pragma once
// The guild manager. Least seam for the emblem reader: the emblem size and
// the names of emblem files that failed to read, kept by the resource layer
// where the reader finds them; the guild subsystem fills this file in place.
#include <cstdint>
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

private:
    CGuildMgr() = default;
};
