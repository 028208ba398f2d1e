#pragma once
// What the emblem reader needs of the guild manager: the server's emblem size
// and the emblem files that failed to read, by their file-name part. They sit
// at this layer because the reader uses them; the guild manager reads and
// writes them through its own operations.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

namespace tal {

class EmblemRecords {
public:
    static EmblemRecords& Get();

    // Whether the part of name after its last '\' is marked bad.
    bool IsBad(const std::string& name) const;
    // Past kMaxBad names a new one is not kept: that emblem is decoded (and
    // shown blank) again on its next load, never grows the set.
    void MarkBad(const std::string& name);
    static constexpr size_t kMaxBad = 4096;
    size_t BadCount() const { return bad_.size(); }

    // Bytes of one emblem as the server sends it.
    int32_t emblemSize = 51200;

private:
    std::set<std::string> bad_;
};

// Whether a cache folder entry is exactly "<prefix><digits>.ebm" (a '-'
// may lead the digits), ASCII case ignored: another world whose name only
// starts like this one, or a name with more after the digits, is not ours.
bool IsEmblemFileOf(const std::string& file, const std::string& prefix);

}  // namespace tal
