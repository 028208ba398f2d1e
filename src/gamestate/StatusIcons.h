#pragma once
// The built-in status images: which image shows a status in which draw
// group when the data scripts name none (code page 949).
#include <cstddef>
#include <cstdint>

namespace tal::status {

// Draw groups 0..5, drawn in this order; group 5 has no built-in images.
inline constexpr int kDrawGroupCount = 6;

struct StatusIcon {
    int32_t id;
    int32_t group;
    const char* image;
};
// Sorted by id; an id has at most one entry.
extern const StatusIcon kStatusIcons[];
extern const size_t kStatusIconCount;

// The table's image of the pair, or null.
const char* FindStatusIcon(int32_t id, int32_t group);

// While the drawn job is one of the spirit-linked jobs, six statuses show
// element images instead; null for every other pair.
bool IsElementIconJob(int job);
const char* FindElementIcon(int32_t id, int32_t group);

}  // namespace tal::status
