#pragma once
// The guild manager. Least seam for the emblem reader: the emblem size and
// the names of emblem files that failed to read; the guild subsystem fills
// this file in place.
#include <cstdint>
#include <set>
#include <string>

class CGuildMgr {
public:
    static CGuildMgr& GetInstance() {
        static CGuildMgr instance;
        return instance;
    }

    // Whether the file-name part of name (after its last '\') is marked bad.
    bool IsBadEmblem(const std::string& name) const { return badEmblems_.count(FileNamePart(name)) != 0; }
    void MarkBadEmblem(const std::string& name) { badEmblems_.insert(FileNamePart(name)); }

    // Bytes of one emblem as the server sends it.
    int32_t emblemSize = 51200;

private:
    static std::string FileNamePart(const std::string& name) {
        const size_t slash = name.rfind('\\');
        return slash == std::string::npos ? name : name.substr(slash + 1);
    }

    std::set<std::string> badEmblems_;
};
