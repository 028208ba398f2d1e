#pragma once
// The navigation snapshot of a replay (chunk 23) as plain values: keyed
// records from tag 8000 to the end tag 8001. Targets and route links stay
// in their record form here; the manager decodes them against its tables.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tal::navi {

inline constexpr uint16_t kSnapshotBegin = 8000;
inline constexpr uint16_t kSnapshotEnd = 8001;

struct NaviSnapshotState {
    uint8_t florinOption = 0;
    uint8_t scrollOption = 0;
    uint8_t airshipOption = 0;
    int32_t passValue = 0;
    std::vector<std::vector<uint8_t>> routeLinks;  // link records, route order
    int32_t windowStateA = -1;
    int32_t windowStateB = -1;
    uint8_t simpleMode = 0;
    int32_t windowView = 0;
    int32_t searchKind = 0;
    int32_t previewMode = 0;
    uint8_t arrows = 0;
    int32_t routeCost = 0;
    uint8_t finalApproach = 0;
    int32_t stepIndex = -1;
    uint8_t hidden = 0;
    int32_t guidanceState = 0;
    std::string searchText;
    std::vector<std::vector<uint8_t>> results;  // target records, list order
    std::vector<uint8_t> selected;              // target record; empty for none
    std::vector<uint8_t> guided;
    bool hasPathEnds = false;
    std::array<int32_t, 4> pathEnds{};  // first x, y, last x, y
    bool sawEnd = false;                // read: the end record was met
};

std::vector<uint8_t> WriteNaviSnapshot(const NaviSnapshotState& state);
// The offset after the end record (the end of the data without one), or -1:
// a snapshot that does not begin with 8000, whose records run past the data,
// or whose value records are not the size of their value is refused whole
// and `out` is left as it was.
int ReadNaviSnapshot(std::span<const uint8_t> bytes, NaviSnapshotState& out);

}  // namespace tal::navi
